/*
 * Times the lookup of 100,000 integer IDs in InstanceIDMap against the same lookups in a
 * std::unordered_map. Both benchmarks derive the same ID list and the same shuffled order from a
 * fixed seed, and fill their map in list order before the timed loop. Each pass sums the pointers
 * it finds and hands the sum to DoNotOptimize, so the lookups cannot be dropped as unused.
 */
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Objects/InstanceIDMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {
// Runtime instance IDs as the engine hands them out: -12, -14, -16 ...
std::vector<SInt32> MakeInstanceIDs(size_t count)
{
    std::vector<SInt32> ids(count);
    for (size_t i = 0; i < count; ++i)
        ids[i] = -12 - 2 * SInt32(i);
    return ids;
}

std::vector<SInt32> ShuffledCopy(const std::vector<SInt32>& ids)
{
    std::vector<SInt32> order = ids;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    return order;
}

// Distinct non-null values 16 bytes apart (i = 3 gives 0x100030). No object lives there, so they
// may be compared or summed but not dereferenced.
Object* FakeObject(size_t i) { return reinterpret_cast<Object*>(uintptr_t(0x100000) + i * 16); }
}  // namespace

// Every present ID looked up once, in an order unrelated to insertion, through the lock-free read path.
static void BM_InstanceIDFind(benchmark::State& state)
{
    const std::vector<SInt32> ids = MakeInstanceIDs(size_t(state.range(0)));
    const std::vector<SInt32> order = ShuffledCopy(ids);
    InstanceIDMap map(0x20000);  // the engine's starting size
    for (size_t i = 0; i < ids.size(); ++i)
        map.Insert(ids[i], FakeObject(i));
    for (auto _ : state) {
        uintptr_t sum = 0;
        for (SInt32 id : order)
            sum += reinterpret_cast<uintptr_t>(map.FindObject(id));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_InstanceIDFind)->Arg(100000);

static void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<SInt32> ids = MakeInstanceIDs(size_t(state.range(0)));
    const std::vector<SInt32> order = ShuffledCopy(ids);
    std::unordered_map<SInt32, Object*> map;
    map.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        map.emplace(ids[i], FakeObject(i));
    for (auto _ : state) {
        uintptr_t sum = 0;
        // The result of find() is used without a check against end(): order is a permutation of
        // the inserted IDs, so each one is present.
        for (SInt32 id : order)
            sum += reinterpret_cast<uintptr_t>(map.find(id)->second);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnorderedMapFind)->Arg(100000);

VEXIL_BENCHMARK_RATIO("BM_InstanceIDFind/100000", "BM_UnorderedMapFind/100000", 1.2);
