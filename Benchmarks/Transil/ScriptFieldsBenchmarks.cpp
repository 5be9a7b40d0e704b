// Reading the script fields of 10,000 objects through the native read's command list, against a
// hand-written function that reads the same bytes into the same fields; and through the checked read,
// which looks every field up by name in the stored type tree, against the native read.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Transil/ScriptFieldCommands.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace FieldBench {

using namespace Transil;

struct Vector3 {
    TRANSIL_CLASS(Vector3);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
};
struct Behaviour : Transil::Object {
    TRANSIL_CLASS(Behaviour);
};
// 8 floats, 4 ints, 2 strings, a Vector3.
struct Fields : Behaviour {
    TRANSIL_CLASS(Fields);
    // Keep these eight together and in this order: Setup and ReadHandWritten reach them by index
    // from the address of m_F0, so a field placed between them would shift the ones after it.
    float m_F0, m_F1, m_F2, m_F3, m_F4, m_F5, m_F6, m_F7;
    int32_t m_I0, m_I1, m_I2, m_I3;
    String* m_Name;
    String* m_Tag;
    Vector3 m_Position;
};

TRANSIL_DEFINE_STRUCT(Vector3, "FieldBench", "Vector3", "FieldBench") {}
TRANSIL_DEFINE_CLASS(Behaviour, "FieldBench", "Behaviour", "FieldBench", Transil::Object) {}
// ReadHandWritten reads the fields in the order they are registered here. A field added, removed
// or moved needs the same change there, or the two reads no longer do the same work.
TRANSIL_DEFINE_CLASS(Fields, "FieldBench", "Fields", "FieldBench", Behaviour)
{
    TRANSIL_FIELD(m_F0);
    TRANSIL_FIELD(m_F1);
    TRANSIL_FIELD(m_F2);
    TRANSIL_FIELD(m_F3);
    TRANSIL_FIELD(m_F4);
    TRANSIL_FIELD(m_F5);
    TRANSIL_FIELD(m_F6);
    TRANSIL_FIELD(m_F7);
    TRANSIL_FIELD(m_I0);
    TRANSIL_FIELD(m_I1);
    TRANSIL_FIELD(m_I2);
    TRANSIL_FIELD(m_I3);
    TRANSIL_FIELD(m_Name);
    TRANSIL_FIELD(m_Tag);
    TRANSIL_FIELD(m_Position);
}

}  // namespace FieldBench

namespace {

using FieldBench::Fields;

constexpr int kObjectCount = 10000;

// The image filter handed to every TransferScriptInstance call here. An image without a name is
// rejected before strcmp, which needs two real strings.
bool IsBenchImage(ScriptingImagePtr image)
{
    const char* name = ScriptingImageGetName(image);
    return name != nullptr && std::strcmp(name, "FieldBench") == 0;
}

struct Setup {
    Setup()
    {
        InitializeObjectSystem();
        ScriptingRuntimeInitialize();
        // Only these three classes are filled in; the other entries keep what the empty
        // initialiser gave them. A test field of another engine type may need its entry set here
        // too.
        common.m_TransilBehaviour = Transil::ClassOf<FieldBench::Behaviour>();
        common.m_System_Object = Transil::ClassOf<Transil::Object>();
        common.m_Vector3 = Transil::ClassOf<FieldBench::Vector3>();
        objects = Transil::Array<Fields*>::New(kObjectCount);
        // The array is otherwise held only by this native struct. The handle keeps it alive, and
        // through it the objects stored in the loop below.
        gcHandle = ScriptingGCHandleNew(objects);
        for (int i = 0; i < kObjectCount; ++i)
            (*objects)[i] = static_cast<Fields*>(ScriptingObjectNew(Transil::ClassOf<Fields>()));
        // One object's bytes, read by every object.
        Fields* source = (*objects)[0];
        float* floats = &source->m_F0;
        // Gives 0, 1.5, 3 and so on up to 10.5.
        for (int i = 0; i < 8; ++i)
            floats[i] = float(i) * 1.5f;
        source->m_I0 = 1;
        source->m_I1 = -2;
        source->m_I2 = 3;
        source->m_I3 = -4;
        source->m_Name = Transil::String::New("Player One");
        source->m_Tag = Transil::String::New("enemy");
        source->m_Position = {1.0f, 2.0f, 3.0f};
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0, -2);
        transfer.GetCache().Attach(writer);
        TransferScriptInstance(transfer, source, Transil::ClassOf<Fields>(), &cache, common, &IsBenchImage);
        // The write is completed before anything uses the buffer; ReadAll takes the size of bytes
        // as the length of one object.
        transfer.GetCache().CompleteWriting();
        // The tree stored with those bytes, which the checked read reads against.
        TypeTreeTransfer declare(tree, 0, nullptr, 0);
        // ReadChecked enters the root by these same two names, "Base" and "Fields", so both places
        // must change together.
        declare.EnterField("Base", "Fields", nullptr, 0);
        TransferScriptInstance(declare, source, Transil::ClassOf<Fields>(), &cache, common, &IsBenchImage);
        declare.LeaveField();
    }
    CommonScriptingClasses common{};
    Transil::Array<Fields*>* objects;
    ScriptingGCHandle gcHandle;
    // Starts null and is passed by address to the write, the tree's declaration and the timed
    // native and checked reads, so all of them work with one cache for the class.
    std::atomic<ScriptCommandCache*> cache{nullptr};
    std::vector<UInt8> bytes;
    TypeTree tree;
};

Setup& GetSetup()
{
    static Setup setup;
    return setup;
}

// The baseline: no field lookup and no command list, just one read per value in stored order. It
// makes two new script strings per object, so one iteration over 10,000 objects creates 20,000 of
// them.
void ReadHandWritten(BinaryReadTransfer& transfer, Fields& fields)
{
    CacheStreamReader& cache = transfer.GetCache();
    float* floats = &fields.m_F0;
    for (int i = 0; i < 8; ++i)
        cache.Read(floats[i]);
    cache.Read(fields.m_I0);
    cache.Read(fields.m_I1);
    cache.Read(fields.m_I2);
    cache.Read(fields.m_I3);
    std::string text;
    transfer.VisitString(text);
    // A string can end off a four-byte boundary ("enemy" has five characters), so the position is
    // aligned before the next value is read.
    transfer.AlignTo4();
    fields.m_Name = static_cast<Transil::String*>(ScriptingStringNew(text.c_str()));
    transfer.VisitString(text);
    transfer.AlignTo4();
    fields.m_Tag = static_cast<Transil::String*>(ScriptingStringNew(text.c_str()));
    // The struct is stored as its three floats in a row, with nothing before them.
    cache.Read(fields.m_Position.x);
    cache.Read(fields.m_Position.y);
    cache.Read(fields.m_Position.z);
}

// The checked read starts on the stored root, as a load does.
void ReadChecked(Setup& setup, Fields* fields, MemoryCacheReader& reader, SInt64 size)
{
    CheckedReadTransfer transfer(setup.tree.Root(), 0, size, 0, kMemDefault);
    transfer.GetCache().Attach(reader, 0, size);
    // If the stored root does not match, the object keeps its old values. LeaveField is skipped
    // because no field was entered.
    if (transfer.EnterField("Base", "Fields", nullptr, true) == CheckedReadTransfer::kFieldAbsent)
        return;
    TransferScriptInstance(transfer, fields, Transil::ClassOf<Fields>(), &setup.cache, setup.common, &IsBenchImage);
    transfer.LeaveField();
}

enum class ReadKind { kHandWritten, kNative, kChecked };

// The kind is a template argument, so the choice of read is made at compile time and adds no
// branch to the timed loop.
template <ReadKind kKind>
void ReadAll(benchmark::State& state)
{
    Setup& setup = GetSetup();
    MemoryCacheReader reader(setup.bytes);
    const SInt64 size = SInt64(setup.bytes.size());
    for (auto _ : state) {
        for (int i = 0; i < kObjectCount; ++i) {
            Fields* fields = (*setup.objects)[i];
            if constexpr (kKind == ReadKind::kChecked) {
                ReadChecked(setup, fields, reader, size);
            } else {
                // A fresh transfer is attached at offset 0 for each object, as ReadChecked also
                // does. Every object therefore reads the same bytes from the start, and the cost
                // of setting up a transfer is part of all three results.
                BinaryReadTransfer transfer(0);
                transfer.GetCache().Attach(reader, 0, size);
                if constexpr (kKind == ReadKind::kHandWritten)
                    ReadHandWritten(transfer, *fields);
                else
                    TransferScriptInstance(transfer, fields, Transil::ClassOf<Fields>(), &setup.cache, setup.common,
                                           &IsBenchImage);
            }
            benchmark::DoNotOptimize(fields);
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void BM_ScriptFieldsRead_Native(benchmark::State& state) { ReadAll<ReadKind::kNative>(state); }
void BM_ScriptFieldsRead_HandWritten(benchmark::State& state) { ReadAll<ReadKind::kHandWritten>(state); }
void BM_ScriptFieldsRead_Checked(benchmark::State& state) { ReadAll<ReadKind::kChecked>(state); }

}  // namespace

BENCHMARK(BM_ScriptFieldsRead_HandWritten);
BENCHMARK(BM_ScriptFieldsRead_Native);
BENCHMARK(BM_ScriptFieldsRead_Checked);
// The names must match the registered benchmarks. With a hand-written read of 1 ms, the native
// read may take 2 ms; the checked read is held to 8 times the native time, not the hand-written
// one.
VEXIL_BENCHMARK_RATIO("BM_ScriptFieldsRead_Native", "BM_ScriptFieldsRead_HandWritten", 2.0);
VEXIL_BENCHMARK_RATIO("BM_ScriptFieldsRead_Checked", "BM_ScriptFieldsRead_Native", 8.0);
