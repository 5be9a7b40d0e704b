// libFuzzer target of the script field reads (Tools/RunFuzzer.sh ScriptFieldsFuzzer builds and runs it): stored
// script behaviours of the game's own script classes, read by the native, the byte-swapped or the checked read.
//
// An input is a selector byte, then a behaviour's data as a serialized file stores it (the behaviour's own fields,
// m_GameObject, m_Enabled, m_Script and m_Name, then the script's fields). The selector's low three bits pick the
// script class (kClasses: the font asset and the seven Meadow behaviours of the game's shared assets), the next two
// the read: 0 native; 1 byte-swapped (the script's fields are first reversed by the class's type tree, so the
// read sees the other byte order; a tail the tree cannot walk is read as it stands); 2 checked, against the class's
// type tree; 3 native again. The behaviour's own fields are skipped by a native read of them.
//
// Whatever the bytes: no crash, every bool reached from the object (fields, nested values and objects, arrays)
// holds 0 or 1, and what was read writes out the same after one more native read of its own writing: a read
// leaves nothing that reads back otherwise.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/SwapBytesByTypeTree.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Packages/DistanceFieldText/SdfTextMeshFont.h"
#include "Packages/Meadow/Core/Meadow.h"
#include "Packages/Meadow/Core/MeadowParticles.h"
#include "Packages/Meadow/Core/MeadowPresets.h"

#include "Platform/Transil/Heap.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kScriptClassCount = 8;
constexpr int kDepthLimit = 12;

struct ClassState {
    ScriptingClassPtr klass = nullptr;
    TypeTree tree;  // "Base" holding the script's fields, as the running class declares them
};
ClassState s_Classes[kScriptClassCount];

int QuietScriptFieldsConsole(int, const char*, va_list) { return 0; }

// A behaviour of the class as the loader makes one: its script object bound to it, then constructed, with the
// class's cached command lists.
::TransilBehaviour* NewBehaviour(ScriptingClassPtr klass)
{
    auto* behaviour = static_cast<::TransilBehaviour*>(
        CreateObjectFromClassID(::TransilBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScriptClass(klass, nullptr);
    if (behaviour->GetInstance() == nullptr || behaviour->GetScriptCache() == nullptr)
        __builtin_trap();  // the game's own classes always make an instance
    return behaviour;
}

void StartScriptFieldsFuzzing()
{
    if (getenv("VEXIL_FUZZ_VERBOSE") == nullptr)
        SetConsoleOutputHook(&QuietScriptFieldsConsole);
    StartScriptEngine();
    StartScriptAssemblies({"VexilEngine.dll", "Packages.dll"});
    // In the order of the scripts of the game's shared assets.
    const ScriptingClassPtr classes[kScriptClassCount] = {
        SdfText::SdfTextMeshFont::StaticClass(),   Meadow::MeadowC::StaticClass(),
        Meadow::MeadowParticlesC::StaticClass(),   Meadow::MeadowPresetCircleShotC::StaticClass(),
        Meadow::MeadowPresetLaserC::StaticClass(), Meadow::MeadowSineOverflow::StaticClass(),
        Meadow::MeadowSineRotation::StaticClass(), Meadow::MeadowBrushPresetC::StaticClass(),
    };
    for (int i = 0; i < kScriptClassCount; ++i) {
        ClassState& state = s_Classes[i];
        state.klass = classes[i];
        ::TransilBehaviour* behaviour = NewBehaviour(state.klass);
        TypeTreeTransfer transfer(state.tree, 0, nullptr, 0);
        transfer.EnterField("Base", "TransilBehaviour", nullptr, 0);
        TransferScriptInstance(transfer, behaviour->GetInstance(), state.klass, behaviour->GetScriptCache());
        transfer.LeaveField();
        DeleteObject(behaviour);
    }
}

// ---- The behaviour's own fields ----

struct StoredPPtr {
    SInt32 m_FileID = 0;
    SInt64 m_PathID = 0;
};

// The position where the script's fields begin: after m_GameObject, m_Enabled (aligned), m_Script and m_Name
// (aligned), read natively.
SInt64 SkipBehaviourFields(const std::vector<UInt8>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    StoredPPtr reference;
    UInt8 enabled = 0;
    std::string name;
    for (int i = 0; i < 2; ++i) {
        transfer.Transfer(reference.m_FileID, "m_FileID");
        transfer.Transfer(reference.m_PathID, "m_PathID");
        if (i == 0) {
            transfer.Transfer(enabled, "m_Enabled");
            transfer.AlignTo4();
        }
    }
    transfer.Transfer(name, "m_Name");
    const SInt64 position = transfer.GetCache().AbsolutePosition();
    return position < SInt64(bytes.size()) ? position : SInt64(bytes.size());
}

// ---- The reads ----

void ReadNative(const std::vector<UInt8>& bytes, ::TransilBehaviour& behaviour)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    TransferScriptInstance(transfer, behaviour.GetInstance(), behaviour.GetClass(), behaviour.GetScriptCache());
}

void ReadSwapped(std::vector<UInt8> bytes, const TypeTree& tree, ::TransilBehaviour& behaviour)
{
    // A tail the tree cannot walk to its end is left as it is, partly reversed or not.
    std::vector<UInt8> swapped = bytes;
    if (SwapBytesByTypeTree(tree, swapped))
        bytes.swap(swapped);
    MemoryCacheReader reader(bytes);
    SwappedBinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    TransferScriptInstance(transfer, behaviour.GetInstance(), behaviour.GetClass(), behaviour.GetScriptCache());
}

void ReadChecked(const std::vector<UInt8>& bytes, const TypeTree& tree, ::TransilBehaviour& behaviour)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), 0, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    if (transfer.EnterField("Base", "TransilBehaviour", nullptr, true) == CheckedReadTransfer::kFieldAbsent)
        __builtin_trap();  // the tree is the class's own
    TransferScriptInstance(transfer, behaviour.GetInstance(), behaviour.GetClass(), behaviour.GetScriptCache());
    transfer.LeaveField();
}

std::vector<UInt8> Write(::TransilBehaviour& behaviour)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    TransferScriptInstance(transfer, behaviour.GetInstance(), behaviour.GetClass(), behaviour.GetScriptCache());
    if (!transfer.GetCache().CompleteWriting())
        __builtin_trap();
    return bytes;
}

// ---- Bools ----

bool IsPackageClass(ScriptingClassPtr klass)
{
    ScriptingImagePtr image = klass != nullptr ? ScriptingClassGetImage(klass) : nullptr;
    const char* name = image != nullptr ? ScriptingImageGetName(image) : nullptr;
    return name != nullptr && std::strcmp(name, "Packages") == 0;
}

bool FieldsHoldBools(ScriptingClassPtr klass, const char* base, bool isObject, int depth);

bool ElementsHoldBools(ScriptingArrayPtr array, ScriptingClassPtr elementClass, int depth)
{
    if (array == nullptr || elementClass == nullptr)
        return true;
    const SInt32 length = ScriptingArrayLength(array);
    const int kind = ScriptingTypeGetKind(ScriptingClassGetType(elementClass));
    if (kind == kScriptTypeBoolean) {
        for (SInt32 i = 0; i < length; ++i)
            if (*static_cast<const UInt8*>(ScriptingArrayElementAddress(array, i, 1)) > 1)
                return false;
    } else if (kind == kScriptTypeValueType && !ScriptingClassIsEnum(elementClass) && IsPackageClass(elementClass)) {
        const int size = ScriptingClassGetValueSize(elementClass);
        for (SInt32 i = 0; i < length; ++i)
            if (!FieldsHoldBools(elementClass, static_cast<const char*>(ScriptingArrayElementAddress(array, i, size)),
                                 false, depth + 1))
                return false;
    } else if (kind == kScriptTypeClass) {
        for (SInt32 i = 0; i < length; ++i) {
            ScriptingObjectPtr element = ScriptingArrayGetObject(array, i);
            if (element != nullptr && IsPackageClass(ScriptingObjectGetClass(element)) &&
                !FieldsHoldBools(ScriptingObjectGetClass(element), reinterpret_cast<const char*>(element), true,
                                 depth + 1))
                return false;
        }
    }
    return true;
}

bool ValueHoldsBools(ScriptingTypePtr type, const char* address, int depth)
{
    const int kind = ScriptingTypeGetKind(type);
    ScriptingClassPtr klass = ScriptingTypeToClass(type);
    if (kind == kScriptTypeBoolean)
        return *reinterpret_cast<const UInt8*>(address) <= 1;
    if (kind == kScriptTypeValueType)
        return klass == nullptr || ScriptingClassIsEnum(klass) || !IsPackageClass(klass) ||
               FieldsHoldBools(klass, address, false, depth + 1);
    if (kind != kScriptTypeClass && kind != kScriptTypeGenericInstance && kind != kScriptTypeSZArray)
        return true;
    ScriptingObjectPtr object = *reinterpret_cast<ScriptingObjectPtr const*>(address);
    if (object == nullptr || klass == nullptr)
        return true;
    if (kind == kScriptTypeSZArray)
        return ElementsHoldBools(static_cast<ScriptingArrayPtr>(object),
                                 ScriptingTypeToClass(ScriptingClassGetElementType(klass)), depth + 1);
    ScriptingClassPtr objectClass = ScriptingObjectGetClass(object);
    if (IsGenericListClass(objectClass)) {
        ScriptingFieldPtr items = GetGenericListItemsField(objectClass);
        ScriptingClassPtr itemsClass = ScriptingTypeToClass(ScriptingFieldGetType(items));
        const char* listBase = reinterpret_cast<const char*>(object);
        return ElementsHoldBools(*reinterpret_cast<ScriptingArrayPtr const*>(listBase + ScriptingFieldGetOffset(items)),
                                 ScriptingTypeToClass(ScriptingClassGetElementType(itemsClass)), depth + 1);
    }
    return !IsPackageClass(objectClass) ||
           FieldsHoldBools(objectClass, reinterpret_cast<const char*>(object), true, depth + 1);
}

// Every instance field of the class and its parents: a bool holds 0 or 1, and the values, objects and arrays of
// the package's classes hold such bools too. A struct's fields lie at their offset less the object header.
bool FieldsHoldBools(ScriptingClassPtr klass, const char* base, bool isObject, int depth)
{
    if (depth > kDepthLimit)
        return true;
    std::vector<ScriptingFieldPtr> fields;
    for (ScriptingClassPtr k = klass; k != nullptr; k = ScriptingClassGetParent(k)) {
        fields.clear();
        ScriptingClassGetFields(k, fields);
        for (ScriptingFieldPtr field : fields) {
            if ((ScriptingFieldGetFlags(field) & 0x10) != 0)  // static
                continue;
            const char* address = base + ScriptingFieldGetOffset(field) - (isObject ? 0 : 16);
            if (!ValueHoldsBools(ScriptingFieldGetType(field), address, depth))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartScriptFieldsFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const ClassState& state = s_Classes[data[0] % kScriptClassCount];
    const int read = (data[0] >> 3) & 3;
    const std::vector<UInt8> stored(data + 1, data + size);
    const SInt64 start = SkipBehaviourFields(stored);
    const std::vector<UInt8> fields(stored.begin() + start, stored.end());

    ::TransilBehaviour* behaviour = NewBehaviour(state.klass);
    if (read == 1)
        ReadSwapped(fields, state.tree, *behaviour);
    else if (read == 2)
        ReadChecked(fields, state.tree, *behaviour);
    else
        ReadNative(fields, *behaviour);
    if (!FieldsHoldBools(state.klass, reinterpret_cast<const char*>(behaviour->GetInstance()), true, 0))
        __builtin_trap();

    const std::vector<UInt8> written = Write(*behaviour);
    ::TransilBehaviour* again = NewBehaviour(state.klass);
    ReadNative(written, *again);
    if (Write(*again) != written)
        __builtin_trap();
    DeleteObject(again);
    DeleteObject(behaviour);
    Transil::Heap::RunPendingFinalizers();
    return 0;
}
