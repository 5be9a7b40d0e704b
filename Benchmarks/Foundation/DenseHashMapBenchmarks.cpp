/*
 * Compares successful lookups in DenseHashMap with std::unordered_map on the same data. Fixed
 * seeds give both benchmarks the same keys, insertion order and lookup order, and both maps use
 * the same hash, so the difference lies in the maps themselves. Filling the map is not timed.
 */
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/DenseHashMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {
// Pre-hashed 64-bit keys, as the collision cache uses them: both maps slice the key instead of hashing it.
struct UpperHalfHash {
    // The key 0x0000000500000009 hashes to 5; the lower half has no influence.
    size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
};

std::vector<uint64_t> MakeKeys(size_t count)
{
    std::mt19937_64 random(42);
    std::vector<uint64_t> keys(count);
    // 0 and 1 are drawn again because the dense map reserves them as its empty and deleted
    // markers; this check and the two Set calls below must agree.
    for (uint64_t& key : keys) {
        do
            key = random();
        while (key == 0 || key == 1);
    }
    return keys;
}

std::vector<uint64_t> ShuffledCopy(const std::vector<uint64_t>& keys)
{
    std::vector<uint64_t> order = keys;
    std::shuffle(order.begin(), order.end(), std::mt19937_64(7));
    return order;
}
}  // namespace

// Looks up every key once, in an order unrelated to insertion.
static void BM_DenseHashMap_Find(benchmark::State& state)
{
    const std::vector<uint64_t> keys = MakeKeys(static_cast<size_t>(state.range(0)));
    const std::vector<uint64_t> order = ShuffledCopy(keys);
    DenseHashMap<uint64_t, int64_t, UpperHalfHash> map;
    // Both markers are set before the first insert, as the table needs them to tell free slots
    // from used ones.
    map.SetEmptyKey(0);
    map.SetDeletedKey(1);
    for (size_t i = 0; i < keys.size(); ++i)
        map.Insert({keys[i], static_cast<int64_t>(i)});
    for (auto _ : state) {
        int64_t sum = 0;
        // The result is used without a check for a miss, which holds because the order is a
        // permutation of the inserted keys.
        for (uint64_t key : order)
            sum += map.Find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DenseHashMap_Find)->Arg(100000);

static void BM_UnorderedMap_Find(benchmark::State& state)
{
    const std::vector<uint64_t> keys = MakeKeys(static_cast<size_t>(state.range(0)));
    const std::vector<uint64_t> order = ShuffledCopy(keys);
    std::unordered_map<uint64_t, int64_t, UpperHalfHash> map;
    for (size_t i = 0; i < keys.size(); ++i)
        map.emplace(keys[i], static_cast<int64_t>(i));
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint64_t key : order)
            sum += map.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnorderedMap_Find)->Arg(100000);

// A limit of 1.0 means the dense map may take no longer than the standard one.
VEXIL_BENCHMARK_RATIO("BM_DenseHashMap_Find/100000", "BM_UnorderedMap_Find/100000", 1.0);
