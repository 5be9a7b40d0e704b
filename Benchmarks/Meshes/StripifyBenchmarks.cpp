// The stripper on square grids of two triangles per cell: 128 x 128 cells (32,768 triangles) and 256 x 256
// (131,072). Four times the triangles may take at most six times as long. Items are triangles.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Mesh/TriangleStripper.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
std::vector<UInt32> Grid(UInt32 cells)
{
    std::vector<UInt32> list;
    list.reserve(size_t(cells) * cells * 6);
    const UInt32 row = cells + 1;
    for (UInt32 y = 0; y < cells; ++y)
        for (UInt32 x = 0; x < cells; ++x) {
            const UInt32 v = y * row + x;
            list.insert(list.end(), {v, v + 1, v + row, v + 1, v + row + 1, v + row});
        }
    return list;
}

void BM_Stripify_Grid(benchmark::State& state)
{
    const std::vector<UInt32> list = Grid(UInt32(state.range(0)));
    std::vector<UInt32> strip;
    for (auto _ : state) {
        if (!Stripify(list.data(), UInt32(list.size()), strip))
            state.SkipWithError("the grid did not strip");
        benchmark::DoNotOptimize(strip.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size() / 3));
}
BENCHMARK(BM_Stripify_Grid)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

VEXIL_BENCHMARK_RATIO("BM_Stripify_Grid/256", "BM_Stripify_Grid/128", 6.0);
}  // namespace
