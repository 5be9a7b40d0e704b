// Allocation pairs (allocate, then free) of 64 bytes through the label front end and the allocators,
// against raw malloc and free in the same run.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/DynamicHeapAllocator.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/Thread.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {
// The engine's start-up, before any benchmark runs: the main thread is recorded, the main allocators are
// created and the main thread gets its temporary stack.
const bool s_EngineMemoryReady = [] {
    SetMainThreadID(CurrentThreadID());
    MemorySystem::Get().InitializeThreadTempAllocator(0);
    return MemorySystem::Get().IsInitialized();
}();

// Benchmark threads other than the main one are started like engine threads: with a stack of their own.
class EngineThreadScope {
public:
    EngineThreadScope() { MemorySystem::Get().InitializeThreadTempAllocator(0); }
    ~EngineThreadScope()
    {
        if (!CurrentThreadIsMainThread())
            MemorySystem::Get().ReleaseThreadTempAllocator();
    }
    EngineThreadScope(const EngineThreadScope&) = delete;
    EngineThreadScope& operator=(const EngineThreadScope&) = delete;
};

// The label is a constant, as at the engine's call sites, so the front end's choice of path folds away.
template <MemoryLabel label>
void LabelPair(benchmark::State& state)
{
    EngineThreadScope thread;
    if (!s_EngineMemoryReady)
        state.SkipWithError("memory system not initialised");
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = MallocWithLabel(size, 16, label);
        benchmark::DoNotOptimize(p);
        FreeWithLabel(p, label);
    }
}

// The TLSF dynamic heap as the fallback allocator is built (1 MiB pools, one pool list), used by one
// thread, so with locking off: an uncontended lock and unlock are two locked instructions, more than a whole
// malloc and free pair on their own. One block stays live throughout so that the pool is not returned and taken
// again on every pair.
void TlsfPair(benchmark::State& state, int liveBlocks)
{
    DynamicHeapAllocator heap(1024 * 1024, 0, false, nullptr, "bench");
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> live;
    for (int i = 0; i < liveBlocks; ++i)
        live.push_back(heap.Allocate(size, 16));
    for (auto _ : state) {
        void* p = heap.Allocate(size, 16);
        benchmark::DoNotOptimize(p);
        heap.Deallocate(p);
    }
    for (void* p : live)
        heap.Deallocate(p);
}

// Objects made after as many were destroyed, in the fallback heap's shape: a wave of node-sized blocks fills
// part of a pool, all of them are freed, and the next wave comes. The emptied pool is kept, so a wave does not
// take a fresh pool from the system and fault its pages in. (Glibc's own heap hides the cost by keeping freed
// pools once its mapping threshold has risen; run with MALLOC_MMAP_THRESHOLD_=131072 to see a system heap that
// gives pool-sized blocks back.)
void CreateAfterDestroy(benchmark::State& state)
{
    DynamicHeapAllocator heap(1024 * 1024, 0, true, nullptr, "bench");
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(count);
    for (auto _ : state) {
        for (void*& p : blocks) {
            p = heap.Allocate(96, 16);
            static_cast<char*>(p)[0] = 1;
        }
        benchmark::DoNotOptimize(blocks.data());
        for (void* p : blocks)
            heap.Deallocate(p);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
}  // namespace

// Raw malloc and free, whatever the engine's allocation routing: the baseline of the allocator benchmarks.
static void BM_Malloc_Pair(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_Malloc_Pair)->Arg(64);
BENCHMARK(BM_Malloc_Pair)->Arg(64)->Threads(8);

static void BM_TempAlloc_Pair(benchmark::State& state) { LabelPair<kMemTempAlloc>(state); }
BENCHMARK(BM_TempAlloc_Pair)->Arg(64);
BENCHMARK(BM_TempAlloc_Pair)->Arg(64)->Threads(8);

static void BM_TempJobAlloc_Pair(benchmark::State& state) { LabelPair<kMemTempJobAlloc>(state); }
BENCHMARK(BM_TempJobAlloc_Pair)->Arg(64);
BENCHMARK(BM_TempJobAlloc_Pair)->Arg(64)->Threads(8);

static void BM_DefaultAlloc_Pair(benchmark::State& state) { LabelPair<kMemDefault>(state); }
BENCHMARK(BM_DefaultAlloc_Pair)->Arg(64);

static void BM_TLSF_Pair(benchmark::State& state) { TlsfPair(state, 1); }
BENCHMARK(BM_TLSF_Pair)->Arg(64);
static void BM_TLSF_Pair_Filled(benchmark::State& state) { TlsfPair(state, 100000); }
BENCHMARK(BM_TLSF_Pair_Filled)->Arg(64);

static void BM_CreateAfterDestroy(benchmark::State& state) { CreateAfterDestroy(state); }
BENCHMARK(BM_CreateAfterDestroy)->Arg(1000);

VEXIL_BENCHMARK_RATIO("BM_TempAlloc_Pair/64", "BM_Malloc_Pair/64", 0.25);
VEXIL_BENCHMARK_RATIO("BM_TempAlloc_Pair/64/threads:8", "BM_Malloc_Pair/64/threads:8", 0.25);
VEXIL_BENCHMARK_RATIO("BM_TempJobAlloc_Pair/64", "BM_Malloc_Pair/64", 1.0);
VEXIL_BENCHMARK_RATIO("BM_TempJobAlloc_Pair/64/threads:8", "BM_Malloc_Pair/64/threads:8", 1.0);
VEXIL_BENCHMARK_RATIO("BM_DefaultAlloc_Pair/64", "BM_Malloc_Pair/64", 1.5);
VEXIL_BENCHMARK_RATIO("BM_TLSF_Pair/64", "BM_Malloc_Pair/64", 1.5);
VEXIL_BENCHMARK_RATIO("BM_TLSF_Pair_Filled/64", "BM_TLSF_Pair/64", 1.2);
