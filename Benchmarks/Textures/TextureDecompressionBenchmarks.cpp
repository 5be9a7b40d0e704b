/*
 * Times the engine's DXT1 decoder against a simple per-pixel one on the same random blocks. Each
 * benchmark builds its own copy of the image from a fixed seed, so the inputs are identical.
 * Before timing, the first benchmark runs both decoders and compares their output byte by byte; a
 * mismatch skips the run. The speed-up declared at the end links the two by name.
 */
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A side x side DXT1 image of random blocks; fixed seed.
std::vector<uint8_t> MakeDXT1Image(int side)
{
    // Random endpoints come in either order, so both palette modes below are exercised.
    std::mt19937 random(11);
    std::vector<uint8_t> blocks(size_t(CalculateImageSize(side, side, kTexFormatDXT1)));
    for (uint8_t& b : blocks)
        b = uint8_t(random());
    return blocks;
}

// The plain way: every pixel finds its block and rebuilds that block's palette.
void DecodeDXT1PerPixel(const uint8_t* source, int width, int height, uint8_t* dest)
{
    // Rounds up, so a width of 5 still takes two blocks.
    const int blocksPerRow = (width + 3) / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* block = source + (size_t(y / 4) * blocksPerRow + x / 4) * 8;
            const unsigned c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
            unsigned palette[4][4];
            const unsigned ends[2] = {c0, c1};
            for (int e = 0; e < 2; ++e) {
                const unsigned r = (ends[e] >> 11) & 31, g = (ends[e] >> 5) & 63, b = ends[e] & 31;
                // Repeating the top bits in the low ones stretches 5 bits to the full range: 31
                // becomes 248 | 7 = 255, and 16 becomes 132.
                palette[e][0] = (r << 3) | (r >> 2);
                palette[e][1] = (g << 2) | (g >> 4);
                palette[e][2] = (b << 3) | (b >> 2);
                palette[e][3] = 255;
            }
            for (int c = 0; c < 3; ++c) {
                if (c0 > c1) {
                    // Thirds in 8-bit fixed point, each pair of weights adding up to 256. Ends of
                    // 255 and 0 give 170 and 85. The comparison is exact, so even a change in
                    // rounding here would make it fail.
                    palette[2][c] = (palette[0][c] * 171 + palette[1][c] * 85) >> 8;
                    palette[3][c] = (palette[0][c] * 86 + palette[1][c] * 170) >> 8;
                } else {
                    palette[2][c] = (palette[0][c] + palette[1][c] + 1) >> 1;
                    palette[3][c] = 0;
                }
            }
            palette[2][3] = 255;
            // When c0 is not greater than c1, the fourth entry is transparent black.
            palette[3][3] = c0 > c1 ? 255 : 0;
            const int i = (y % 4) * 4 + x % 4;
            // Each index has two bits, and each row of four pixels one byte. Pixel (5, 6) has i =
            // 9, so it reads bits 2 and 3 of block[6].
            const unsigned index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
            uint8_t* out = dest + (size_t(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t(palette[index][c]);
        }
    }
}

void BM_DecodeDXT1(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::vector<uint8_t> blocks = MakeDXT1Image(side);
    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    DecompressNativeTextureFormat(kTexFormatDXT1, side, side, blocks.data(), side, side, pixels.data());
    // Both decoders must give the same pixels, or the comparison means nothing.
    std::vector<uint8_t> reference(pixels.size());
    DecodeDXT1PerPixel(blocks.data(), side, side, reference.data());
    if (pixels != reference)
        state.SkipWithError("the decoders disagree");
    for (auto _ : state) {
        DecompressNativeTextureFormat(kTexFormatDXT1, side, side, blocks.data(), side, side, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    // Counts decoded RGBA bytes, not compressed input.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_DecodeDXT1)->Arg(1024);

void BM_DecodeDXT1Reference(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::vector<uint8_t> blocks = MakeDXT1Image(side);
    std::vector<uint8_t> pixels(size_t(side) * side * 4);
    DecodeDXT1PerPixel(blocks.data(), side, side, pixels.data());
    for (auto _ : state) {
        DecodeDXT1PerPixel(blocks.data(), side, side, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_DecodeDXT1Reference)->Arg(1024);

VEXIL_BENCHMARK_SPEEDUP("BM_DecodeDXT1/1024", "BM_DecodeDXT1Reference/1024", 4.0);

}  // namespace
