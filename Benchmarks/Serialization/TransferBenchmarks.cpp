// Reading a standard array of 1M {x, y, z} float records: the native read against a plain memcpy of the
// same bytes, and the checked read (through the stored type tree) against the native read.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
// Three floats take 12 bytes without padding, which lets the memcpy baseline copy whole records.
// The type string is what the type tree stores for an element, and it differs from the struct's
// own name.
struct Vector3 {
    float x = 0, y = 0, z = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    // One template serves writing, reading and building the type tree, so the order of these calls
    // sets the order of the fields in the data.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

struct Vector3Array {
    std::vector<Vector3> m_Vertices;
    static const char* GetTypeString() { return "Vector3Array"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // This name is part of the path by which the by-field benchmark finds the element node;
        // renaming it here means changing that path too.
        transfer.Transfer(m_Vertices, "m_Vertices");
    }
};

// 1048576 records, or 12582912 bytes of floats.
constexpr size_t kCount = size_t(1) << 20;

// The serialized bytes and the type tree that describes them, both made from one source array.
struct Fixture {
    std::vector<UInt8> bytes;
    TypeTree tree;
};

// Built on the first call and shared afterwards. The count matters on that call alone: a later
// call with another count would get the first array back, so the benchmarks all pass kCount.
const Fixture& GetFixture(size_t count)
{
    static Fixture fixture;
    if (fixture.bytes.empty()) {
        Vector3Array source;
        source.m_Vertices.resize(count);
        // Record 3 becomes {3, 1.5, -3}. Indices stay below 2^20, so the float conversions are
        // exact.
        for (size_t i = 0; i < count; ++i)
            source.m_Vertices[i] = {float(i), float(i) * 0.5f, -float(i)};
        MemoryCacheWriter writer(fixture.bytes);
        BinaryWriteTransfer transfer(0, -2);
        transfer.GetCache().Attach(writer);
        transfer.TransferRoot(source, "Vector3Array");
        // Ends the write before any benchmark reads fixture.bytes.
        transfer.GetCache().CompleteWriting();
        TypeTreeTransfer treeTransfer(fixture.tree, 0, &source, sizeof(source));
        treeTransfer.TransferRoot(source, "Vector3Array");
    }
    return fixture;
}

void BM_Memcpy_Vector3Array(benchmark::State& state)
{
    const Fixture& fixture = GetFixture(kCount);
    std::vector<Vector3> destination(kCount);
    for (auto _ : state) {
        // The copy starts 4 bytes in, at the first record, and covers the records alone.
        memcpy(destination.data(), fixture.bytes.data() + 4, destination.size() * sizeof(Vector3));
        // Together these two calls make the compiler treat the copied data as read, so the memcpy
        // can't be dropped as a dead store.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}

void BM_BinaryRead_Vector3Array(benchmark::State& state)
{
    const Fixture& fixture = GetFixture(kCount);
    MemoryCacheReader reader(fixture.bytes);
    // Kept outside the loop so the vector's storage can carry over between iterations, as the
    // memcpy destination does; otherwise allocation would weigh on each read.
    Vector3Array target;
    for (auto _ : state) {
        // A new transfer for each iteration, attached at offset 0 over the full length, so each
        // pass reads the whole array from its start.
        BinaryReadTransfer transfer;
        transfer.GetCache().Attach(reader, 0, SInt64(fixture.bytes.size()));
        transfer.TransferRoot(target, "Vector3Array");
        transfer.GetCache().AbsolutePosition();
        benchmark::DoNotOptimize(target.m_Vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}

void BM_CheckedRead_Vector3Array(benchmark::State& state)
{
    const Fixture& fixture = GetFixture(kCount);
    MemoryCacheReader reader(fixture.bytes);
    Vector3Array target;
    for (auto _ : state) {
        // The stored tree came from the same Transfer functions, so its type names agree with
        // those of the target.
        CheckedReadTransfer transfer(fixture.tree.Root(), 0, SInt64(fixture.bytes.size()), 0, kMemDefault);
        transfer.GetCache().Attach(reader, 0, SInt64(fixture.bytes.size()));
        transfer.TransferRoot(target, "Vector3Array");
        transfer.GetCache().AbsolutePosition();
        benchmark::DoNotOptimize(target.m_Vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}
// The same data under a stored element type name of another build: every field is looked up by name.
void BM_CheckedReadByField_Vector3Array(benchmark::State& state)
{
    const Fixture& fixture = GetFixture(kCount);
    // The rename is made on a copy, since the fixture is const and the other checked benchmark
    // needs the matching name.
    TypeTree renamed = fixture.tree;
    // This path leads from the member through its array to the element node. Its type name was
    // "Vector3f" and no longer equals what GetTypeString returns, while the names x, y and z and
    // the bytes stay as they were.
    renamed.SetTypeName(renamed.Root().FindByPath("m_Vertices.Array.data"), "Vector3");
    MemoryCacheReader reader(fixture.bytes);
    Vector3Array target;
    for (auto _ : state) {
        CheckedReadTransfer transfer(renamed.Root(), 0, SInt64(fixture.bytes.size()), 0, kMemDefault);
        transfer.GetCache().Attach(reader, 0, SInt64(fixture.bytes.size()));
        transfer.TransferRoot(target, "Vector3Array");
        transfer.GetCache().AbsolutePosition();
        benchmark::DoNotOptimize(target.m_Vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fixture.bytes.size()));
}
}  // namespace

// These benchmarks take no argument, so the "/1M" suffix is written by hand; the ratio below has
// to use the same strings.
BENCHMARK(BM_Memcpy_Vector3Array)->Name("BM_Memcpy_Vector3Array/1M")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryRead_Vector3Array)->Name("BM_BinaryRead_Vector3Array/1M")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckedRead_Vector3Array)->Name("BM_CheckedRead_Vector3Array/1M")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckedReadByField_Vector3Array)
    ->Name("BM_CheckedReadByField_Vector3Array/1M")
    ->Unit(benchmark::kMillisecond);

VEXIL_BENCHMARK_RATIO("BM_CheckedRead_Vector3Array/1M", "BM_BinaryRead_Vector3Array/1M", 8.0);
