// The meta pass's post-processing: dilation into empty texels from covered neighbours of the same chart, and the
// halvings.
#include "Runtime/GI/GIKit/MetaPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace MetaPassTest {

std::vector<uint8_t> Image(int32_t width, int32_t height)
{
    return std::vector<uint8_t>(size_t(width * height) * 4, 0);
}

void Put(std::vector<uint8_t>& image, int32_t width, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t* texel = &image[(size_t(y) * size_t(width) + size_t(x)) * 4];
    texel[0] = r;
    texel[1] = g;
    texel[2] = b;
    texel[3] = a;
}

const uint8_t* At(const std::vector<uint8_t>& image, int32_t width, int32_t x, int32_t y)
{
    return &image[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

TEST(MetaPassPostProcess, DilationFillsTexelsNextToCoveredOnesAndLeavesTheRest)
{
    // 4 x 1: one covered texel at x 0; x 1 is its neighbour, x 2 and 3 are not.
    std::vector<uint8_t> image = Image(4, 1);
    Put(image, 4, 0, 0, 200, 100, 50, 255);
    std::vector<uint8_t> out = Image(4, 1);
    PostProcessMetaImage(image.data(), 4, 1, 0, 1, out.data(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(At(out, 4, 0, 0), At(out, 4, 0, 0) + 4), (std::vector<uint8_t>{200, 100, 50, 255}));
    // The mean of the covered neighbours weighted by alpha, truncated: 200 / 255 x 255 may come out one below.
    EXPECT_NEAR(At(out, 4, 1, 0)[0], 200, 1);
    EXPECT_NEAR(At(out, 4, 1, 0)[2], 50, 1);
    EXPECT_NEAR(At(out, 4, 1, 0)[3], 255, 1);
    EXPECT_EQ(At(out, 4, 2, 0)[3], 0);
    EXPECT_EQ(At(out, 4, 3, 0)[3], 0);
    // A second pass reaches one texel further.
    PostProcessMetaImage(image.data(), 4, 1, 0, 2, out.data(), nullptr);
    EXPECT_NE(At(out, 4, 2, 0)[3], 0);
    EXPECT_EQ(At(out, 4, 3, 0)[3], 0);
}

TEST(MetaPassPostProcess, AChartMapKeepsChartsApartAndOneOfAnotherSizeIsNotRead)
{
    // 16 x 16 (on the heap): texel (5, 5) covered in chart 1, its neighbour (6, 5) in chart 2, (4, 5) in chart 1.
    const int32_t size = 16;
    std::vector<uint8_t> image = Image(size, size);
    Put(image, size, 5, 5, 255, 255, 255, 255);
    std::vector<int32_t> charts(size_t(size * size), 1);
    charts[size_t(5 * size + 6)] = 2;
    const MetaChartMap map{charts.data(), size, size};
    std::vector<uint8_t> out = Image(size, size);
    PostProcessMetaImage(image.data(), size, size, 0, 1, out.data(), &map);
    EXPECT_NE(At(out, size, 4, 5)[3], 0);
    EXPECT_EQ(At(out, size, 6, 5)[3], 0);

    // A map of the output size (a quarter of the texels) is never indexed at the rendered size: dilation without it.
    std::vector<int32_t> small(size_t(8 * 8), 3);
    const MetaChartMap mismatched{small.data(), 8, 8};
    PostProcessMetaImage(image.data(), size, size, 0, 1, out.data(), &mismatched);
    EXPECT_NE(At(out, size, 6, 5)[3], 0);
    EXPECT_EQ(At(out, size, 15, 15)[3], 0);
}

TEST(MetaPassPostProcess, OneHalvingOfTwiceTheSizeGivesTheSizeAndEmptyStaysZero)
{
    const struct {
        int32_t width, height, downsample;
    } cases[] = {{8, 4, 1}, {6, 10, 1}, {16, 16, 2}, {3, 3, 1}};
    for (const auto& c : cases) {
        std::vector<uint8_t> image(size_t(c.width * c.height) * 4);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = uint8_t(i % 4 == 3 ? 255 : (i * 37) % 256);
        const int32_t w = c.width >> c.downsample;
        const int32_t h = c.height >> c.downsample;
        // One byte past the output's end stays as it was.
        std::vector<uint8_t> out(size_t(w * h) * 4 + 1, 0xAB);
        PostProcessMetaImage(image.data(), c.width, c.height, c.downsample, 1, out.data(), nullptr);
        EXPECT_EQ(out.back(), 0xAB) << c.width << "x" << c.height;
        if (c.downsample == 1) {
            // Texel (0, 0): the truncated mean of its 2 x 2 block.
            const uint32_t sum =
                uint32_t(image[0]) + image[4] + image[size_t(c.width) * 4] + image[size_t(c.width + 1) * 4];
            EXPECT_EQ(out[0], uint8_t(sum >> 2));
        }
    }
    std::vector<uint8_t> empty = Image(8, 8);
    std::vector<uint8_t> out(16 * 4, 7);
    PostProcessMetaImage(empty.data(), 8, 8, 1, 1, out.data(), nullptr);
    for (uint8_t byte : out)
        ASSERT_EQ(byte, 0);
}

// The post-processing as plainly stated, two buffers swapped after each dilation pass (the first written one
// zeroed, the other a copy of the image), then the halvings one channel at a time.
std::vector<uint8_t> PlainPostProcess(const std::vector<uint8_t>& image, int32_t width, int32_t height,
                                      int32_t downsampleCount, int32_t dilationPasses, const int32_t* charts)
{
    std::vector<uint8_t> a = image;
    std::vector<uint8_t> b(image.size(), 0);
    for (int32_t pass = 0; pass < dilationPasses; ++pass) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const size_t index = size_t(y * width + x);
                if (a[index * 4 + 3] != 0) {
                    memcpy(&b[index * 4], &a[index * 4], 4);
                    continue;
                }
                float sum[3] = {0, 0, 0}, weights = 0, count = 0;
                for (int32_t ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                    for (int32_t nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                        const size_t n = size_t(ny * width + nx);
                        if ((charts && charts[n] != charts[index]) || a[n * 4 + 3] == 0)
                            continue;
                        const float w = float(a[n * 4 + 3]) / 255.0f;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += w * float(a[n * 4 + size_t(c)]) / 255.0f;
                        weights += w;
                        count += 1;
                    }
                if (count > 0.5f) {
                    for (int c = 0; c < 3; ++c)
                        b[index * 4 + size_t(c)] = uint8_t(sum[c] / weights * 255.0f);
                    b[index * 4 + 3] = uint8_t(weights / count * 255.0f);
                }
            }
        if (pass == 0)
            a.swap(b), b = image;  // the next pass writes into the image's copy
        else
            a.swap(b);
    }
    int32_t w = width, h = height;
    for (int32_t pass = 0; pass < downsampleCount && w >= 2 && h >= 2; ++pass) {
        std::vector<uint8_t> half(size_t((w / 2) * (h / 2)) * 4);
        for (int32_t y = 0; y < h / 2; ++y)
            for (int32_t x = 0; x < w / 2; ++x)
                for (int c = 0; c < 4; ++c) {
                    const size_t t = (size_t(2 * y * w + 2 * x)) * 4 + size_t(c);
                    const size_t u = t + size_t(w) * 4;
                    half[size_t(y * (w / 2) + x) * 4 + size_t(c)] =
                        uint8_t((uint32_t(a[t]) + a[t + 4] + a[u] + a[u + 4]) >> 2);
                }
        a = half;
        w /= 2;
        h /= 2;
    }
    a.resize(size_t(w * h) * 4);
    return a;
}

// Every pass count, halving count and chart map gives the bytes of the plain two-buffer form, on images small
// enough for the stack and larger, with partial alpha, alpha 0 under colour, and texels no pass reaches.
TEST(MetaPassPostProcess, TheResultIsThatOfThePlainTwoBufferForm)
{
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    for (const auto& [width, height] : {std::pair{10, 10}, {20, 14}, {7, 5}}) {
        std::vector<uint8_t> image(size_t(width * height) * 4);
        std::vector<int32_t> charts(size_t(width * height));
        for (size_t i = 0; i < charts.size(); ++i) {
            const uint8_t alphas[6] = {0, 0, 0, 255, 128, 1};
            for (int c = 0; c < 3; ++c)
                image[i * 4 + size_t(c)] = uint8_t(next());
            image[i * 4 + 3] = alphas[next() % 6];
            charts[i] = int32_t(next() % 2);
        }
        const MetaChartMap map{charts.data(), width, height};
        for (int32_t passes = 0; passes <= 3; ++passes)
            for (int32_t downsample = 0; downsample <= 2; ++downsample)
                for (bool withCharts : {false, true}) {
                    SCOPED_TRACE(testing::Message() << width << "x" << height << " passes " << passes << " halvings "
                                                    << downsample << (withCharts ? " charts" : ""));
                    const std::vector<uint8_t> expected = PlainPostProcess(image, width, height, downsample, passes,
                                                                           withCharts ? charts.data() : nullptr);
                    std::vector<uint8_t> out(expected.size() + 1, 0xAB);
                    PostProcessMetaImage(image.data(), width, height, downsample, passes, out.data(),
                                         withCharts ? &map : nullptr);
                    EXPECT_EQ(out.back(), 0xAB);
                    out.pop_back();
                    EXPECT_EQ(out, expected);
                }
    }
}

}  // namespace MetaPassTest
