/*
 * Checks the pixel views, the owning image and the raw image-memory functions on small buffers
 * whose expected bytes can be worked out by hand. A test runs an operation and then reads the
 * underlying array directly. Buffers prefilled with a marker such as 0x5A or 0xAA show whether
 * bytes that should stay untouched did so.
 */
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/PixelImageView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(PixelImageView, OnlyUncompressedNonEmptyViewsHoldData)
{
    uint8_t bytes[64] = {};
    // The rejected values include those next to the accepted ranges: 0 and 9 bound 1 to 8, 12 and
    // 22 bound 13 to 21.
    for (int32_t format : {10, 12, 30, 34, 47, 48, 0, 9, 22, 23})
        EXPECT_TRUE(PixelImageView(2, 2, 8, TextureFormat(format), bytes).IsEmpty()) << format;
    EXPECT_TRUE(PixelImageView(0, 2, 8, kTexFormatRGBA32, bytes).IsEmpty());
    EXPECT_FALSE(PixelImageView(2, 2, 8, kTexFormatRGBA32, bytes).IsEmpty());

    // Blits into or out of an empty view change nothing.
    std::vector<uint8_t> target(16, 0x5A), source(16, 0x11);
    // Both views are given target, but the DXT5 one drops the pointer, so DXT5 serves first as an
    // empty destination and then as an empty source.
    const PixelImageView dxt(4, 4, 0, kTexFormatDXT5, target.data());
    const PixelImageView rgba(2, 2, 8, kTexFormatRGBA32, target.data());
    dxt.BlitImage(PixelImageView(2, 2, 8, kTexFormatRGBA32, source.data()));
    rgba.BlitImage(PixelImageView(4, 4, 0, kTexFormatDXT5, source.data()));
    EXPECT_EQ(target, std::vector<uint8_t>(16, 0x5A));
}

TEST(PixelImageView, ClipRect)
{
    std::vector<uint8_t> bytes(64 * 64 * 4);
    const PixelImageView view(64, 64, 256, kTexFormatRGBA32, bytes.data());
    struct Case {
        int32_t x, y, w, h;
        int32_t width, height;
        size_t offset;
        bool empty;
    };
    // A negative origin moves to 0 and the size stays 10, not 5. At 60 only 64 - 60 = 4 pixels
    // remain; at 70 the width drops to 0 while the height keeps 4, and the view is empty.
    const Case kCases[] = {
        {-5, 0, 10, 10, 10, 10, 0, false},
        {60, 60, 10, 10, 4, 4, 60 * 256 + 60 * 4, false},
        {70, 0, 4, 4, 0, 4, 0, true},
        {1, 2, 3, 4, 3, 4, 2 * 256 + 4, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const PixelImageView clip = view.ClipRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(clip.GetWidth(), c.width);
        EXPECT_EQ(clip.GetHeight(), c.height);
        EXPECT_EQ(clip.IsEmpty(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(clip.GetData(), bytes.data() + c.offset);
            EXPECT_EQ(clip.GetRowBytes(), 256);
        }
    }
    EXPECT_TRUE(PixelImageView().ClipRect(0, 0, 4, 4).IsEmpty());
}

TEST(PixelImageView, ClearFlipAndPlace)
{
    uint8_t pixels[2 * 2 * 4] = {};
    const PixelImageView view(2, 2, 8, kTexFormatRGBA32, pixels);
    view.ClearImage({0xFF, 0x00, 0x00, 0x80}, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixels[i * 4] | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 3] << 24, 0x800000FF);
    // The clip is row 1, whose colour becomes 10 20 30 while alpha stays 0x80; the flip then
    // brings it to row 0 and moves the red row to byte 8.
    view.ClipRect(0, 1, 2, 1).ClearImage({0x10, 0x20, 0x30, 0x40}, 1);
    view.FlipImageY();
    EXPECT_EQ(pixels[0], 0x10);
    EXPECT_EQ(pixels[3], 0x80);  // alpha kept by the colour-only clear
    EXPECT_EQ(pixels[8], 0xFF);

    uint8_t stamp = 7, canvas[9] = {};
    PixelImageView(3, 3, 3, kTexFormatAlpha8, canvas)
        .BlitImageAt(2, 1, PixelImageView(1, 1, 1, kTexFormatAlpha8, &stamp));
    // Row 1, column 2 of a 3-byte row is byte 1 * 3 + 2 = 5.
    EXPECT_EQ(canvas[5], 7);
}

TEST(PixelImage, BufferReuseAndReformat)
{
    PixelImage image(8, 8, kTexFormatRGBA32);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetData()) % 16, 0u);
    uint8_t* const buffer = image.GetData();
    // The 4x4 image needs 64 bytes and the 8x8 buffer holds 256, so the same pointer stays in use.
    image.SetImageSize(4, 4, kTexFormatRGBA32);
    EXPECT_EQ(image.GetData(), buffer);
    EXPECT_EQ(image.GetRowBytes(), 16);
    image.SetImageSize(4, 4, kTexFormatRGBA32, true);  // exact fit: 4x4 is smaller than what the buffer holds
    EXPECT_NE(image.GetData(), nullptr);
    image.SetImageSize(4, 4, kTexFormatDXT1);
    EXPECT_TRUE(image.IsEmpty());

    PixelImage small(2, 1, kTexFormatRGBA32);
    const uint8_t two[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    memcpy(small.GetData(), two, 8);
    small.Reformat(3, 1, kTexFormatRGBA32, 2);  // bilinear from itself
    EXPECT_EQ(small.GetWidth(), 3);
    // The new middle pixel lies halfway between 0 and 255, and 127.5 is cut to 127.
    EXPECT_EQ(small.GetData()[4], 127);
    EXPECT_EQ(small.GetData()[8], 255);
    small.Reformat(3, 1, kTexFormatRGB24);
    EXPECT_EQ(small.GetRowBytes(), 9);
    EXPECT_EQ(small.GetData()[3], 127);

    PixelImage copy(small);
    EXPECT_NE(copy.GetData(), small.GetData());
    EXPECT_EQ(memcmp(copy.GetData(), small.GetData(), 9), 0);
    PixelImage moved(std::move(copy));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(moved.GetFormat(), kTexFormatRGB24);
}

TEST(ImageMemory, MipMaps)
{
    // 4x1 RGBA32: levels 2x1 and 1x1 follow level 0.
    std::vector<uint8_t> chain(CalculateImageMipMapSize(4, 1, kTexFormatRGBA32), 0xEE);
    const uint8_t level0[16] = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 255, 255, 255, 255};
    memcpy(chain.data(), level0, 16);
    CreateMipMaps(chain.data(), 4, 1, 1, kTexFormatRGBA32);
    // Bytes 16 and 20 start the two pixels of the 2x1 level: (0 + 100) / 2 = 50, and (200 + 255) /
    // 2 = 227 after the half is dropped.
    EXPECT_EQ(chain[16], 50);
    EXPECT_EQ(chain[20], 227);
    EXPECT_EQ(chain[24], 138);  // halfway between 50 and 227

    // 2x2x3 Alpha8 volume: one 1x1 slice, the floor of the mean of reduced slices 0 and 1; slice 2 takes no part.
    std::vector<uint8_t> volume = {10, 20, 30, 40, 100, 100, 101, 101, 255, 255, 255, 255, 0xEE};
    CreateMipMaps(volume.data(), 2, 2, 3, kTexFormatAlpha8);
    // Slice 1 sums to 402, and 402 / 4 is cut to 100; the two slices then give 125 >> 1 = 62. Byte
    // 12 follows the 2 * 2 * 3 bytes of level 0.
    EXPECT_EQ(volume[12], (25 + 100) >> 1);

    std::vector<uint8_t> dxt(CalculateImageMipMapSize(8, 8, kTexFormatDXT1), 0x33);
    CreateMipMaps(dxt.data(), 8, 8, 1, kTexFormatDXT1);
    EXPECT_EQ(dxt, std::vector<uint8_t>(dxt.size(), 0x33));
}

TEST(ImageMemory, BlockCopiesAndPadding)
{
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8}, wide[32];
    ExpandDXT1ToDXT5(block, 4, 4, wide, 8);
    const uint8_t expected[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(memcmp(wide, expected, 16), 0);

    // One 8-byte ETC block into a 2x2-block image: the rest zeroed.
    std::vector<uint8_t> padded(32, 0xAA);
    CopyBlockRowsPadded(kTexFormatETC_RGB4, block, 4, 4, padded.data(), 8, 8, true);
    EXPECT_EQ(memcmp(padded.data(), block, 8), 0);
    EXPECT_EQ(std::count(padded.begin() + 8, padded.end(), 0), 24);
    std::vector<uint8_t> kept(64, 0xAA);
    const std::vector<uint8_t> dxt5(16, 9);
    CopyBlockRowsPadded(kTexFormatDXT5, dxt5.data(), 4, 4, kept.data(), 8, 8, false);
    // A DXT5 block takes 16 bytes, so byte 15 ends the copied block and byte 16 begins the next
    // one, which stays as it was without zeroFill.
    EXPECT_EQ(kept[15], 9);
    EXPECT_EQ(kept[16], 0xAA);

    // 2x2 content inside 4x3: last column, then last row repeated.
    uint8_t image[12] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
    PadImageEdges(PixelImageView(4, 3, 4, kTexFormatAlpha8, image), 2, 2);
    // Columns are filled before rows: the last row repeats row 1 after that was widened to 3 4 4
    // 4, which also fills the corner.
    const uint8_t padImage[12] = {1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4};
    EXPECT_EQ(memcmp(image, padImage, 12), 0);
}

}  // namespace
