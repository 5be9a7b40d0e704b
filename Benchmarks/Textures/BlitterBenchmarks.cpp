// The pixel blitter on a 1024 x 1024 image: a same-layout blit against a plain memcpy of the same 4 MiB, and
// the RGBA32 to RGB565 conversion, whose throughput counts source bytes.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Textures/PixelBlitter.h"
#include "Runtime/Textures/PixelFormatDesc.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Pixels of a fixed pattern (fixed seed), so that no run meets a page of zeros.
std::vector<uint8_t> PatternBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

PixelBuffer Buffer(std::vector<uint8_t>& bytes, size_t side, TextureFormat format)
{
    PixelBuffer buffer;
    buffer.Init(side, side, side * size_t(TextureFormatBytesPerPixel(format)), GetPixelFormatDesc(format),
                bytes.data());
    return buffer;
}

void BM_MemcpyImage(benchmark::State& state)
{
    const size_t side = size_t(state.range(0));
    std::vector<uint8_t> source = PatternBytes(side * side * 4);
    std::vector<uint8_t> destination(source.size());
    std::memcpy(destination.data(), source.data(), source.size());  // warm-up: pages touched
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_MemcpyImage)->Arg(1024);

void BM_BlitSameFormat(benchmark::State& state)
{
    const size_t side = size_t(state.range(0));
    std::vector<uint8_t> sourceBytes = PatternBytes(side * side * 4);
    std::vector<uint8_t> destinationBytes(sourceBytes.size());
    const PixelBuffer source = Buffer(sourceBytes, side, kTexFormatRGBA32);
    const PixelBuffer destination = Buffer(destinationBytes, side, kTexFormatRGBA32);
    BlitPixels(destination, source, kBlitNoScale);
    for (auto _ : state) {
        BlitPixels(destination, source, kBlitNoScale);
        benchmark::DoNotOptimize(destinationBytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sourceBytes.size()));
}
BENCHMARK(BM_BlitSameFormat)->Arg(1024);

void BM_BlitRGBA32ToRGB565(benchmark::State& state)
{
    const size_t side = size_t(state.range(0));
    std::vector<uint8_t> sourceBytes = PatternBytes(side * side * 4);
    std::vector<uint8_t> destinationBytes(side * side * 2);
    const PixelBuffer source = Buffer(sourceBytes, side, kTexFormatRGBA32);
    const PixelBuffer destination = Buffer(destinationBytes, side, kTexFormatRGB565);
    BlitPixels(destination, source, kBlitNoScale);
    for (auto _ : state) {
        BlitPixels(destination, source, kBlitNoScale);
        benchmark::DoNotOptimize(destinationBytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sourceBytes.size()));
    // The throughput goal reads items: here an item is a source byte.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sourceBytes.size()));
}
BENCHMARK(BM_BlitRGBA32ToRGB565)->Arg(1024);

VEXIL_BENCHMARK_RATIO("BM_BlitSameFormat/1024", "BM_MemcpyImage/1024", 1.5);
// The conversion's goal is its throughput; its time against the plain copy is shown beside it.
VEXIL_BENCHMARK_RATIO_ONLY("BM_BlitRGBA32ToRGB565/1024", "BM_MemcpyImage/1024");
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_BlitRGBA32ToRGB565/1024", 1e9);

}  // namespace
