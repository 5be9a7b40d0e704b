#include <benchmark/benchmark.h>

#include <cstdlib>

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
