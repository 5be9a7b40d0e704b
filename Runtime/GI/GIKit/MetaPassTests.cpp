// The meta pass's post-processing: dilation into empty texels from covered neighbours of the same chart, and the
// halvings.
#include "Runtime/GI/GIKit/MetaPass.h"

#include <gtest/gtest.h>

#include <cstring>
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

}  // namespace MetaPassTest
