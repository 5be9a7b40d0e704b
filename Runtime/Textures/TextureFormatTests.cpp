/*
 * Pins the format functions to worked numbers: image sizes, size multiples, mip chains, device
 * sizes and level choice. Most cases sit in small tables whose loops add a trace, so that a
 * failure names its row. The last test walks all format values below kTexFormatCount and compares
 * the predicates with strings of zeros and ones, which catches a range that is off by one at
 * either end.
 */
#include "Runtime/Textures/TextureFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(TextureFormat, ImageSizes)
{
    struct Case {
        int32_t width, height;
        TextureFormat format;
        int32_t bytes;
    };
    // The 1x1 rows show the minimum sizes: one whole DXT1 block of 8 bytes, and for PVRTC 16x8 at
    // 2 bits or 8x8 at 4 bits, both 32 bytes.
    const Case kCases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT5, 64},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {1, 1, kTexFormatPVRTC_RGB4, 32},
        {2, 2, kTexFormatETC_RGB4, 8},
        {6, 6, kTexFormatETC2_RGB, 32},  // four blocks: sides that are no multiple of 4 still fill their blocks
        {6, 6, kTexFormatETC2_RGBA8, 64},
        {13, 13, TextureFormat(50), 144},  // ASTC 6x6
        {4, 4, kTexFormatYUY2, 32},
        {3, 2, kTexFormatRGB24, 18},
        {2, 2, kTexFormatBGRA32, 16},
        {2, 2, kTexFormatRGBAFloat, 64},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes);
    }
}

TEST(TextureFormat, MultiplesAndBytesPerPixel)
{
    EXPECT_EQ(TextureFormatMinimumSizeMultiple(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_EQ(TextureFormatMinimumSizeMultiple(kTexFormatPVRTC_RGB4), 8);
    EXPECT_EQ(TextureFormatMinimumSizeMultiple(kTexFormatETC2_RGBA8), 4);
    EXPECT_EQ(TextureFormatMinimumSizeMultiple(kTexFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(TextureFormatMinimumSizeMultiple(kTexFormatRGBA32), 1);
    // 0 and 22 are unnamed and the others compressed; 59 is also the last table index, which the
    // initialiser does not list.
    for (int32_t format : {0, 10, 22, 30, 48, 59})
        EXPECT_EQ(TextureFormatBytesPerPixel(TextureFormat(format)), 0) << format;
    // Rows carry no padding: 5 pixels of 2 bytes are 10, not rounded up to 12.
    EXPECT_EQ(TextureFormatRowBytes(5, kTexFormatRGB565), 10);
    EXPECT_TRUE(IsCompressedTextureFormat(kTexFormatETC_RGB4));
    EXPECT_FALSE(IsCompressedTextureFormat(kTexFormatYUY2));
}

TEST(TextureFormat, MipChains)
{
    // The longest side alone sets the count, here 256 = 2^8, so 8 + 1 levels.
    EXPECT_EQ(CalculateMipMapCount(256, 64, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(300, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 32), 6);
    EXPECT_EQ(CalculateMipMapOffset(64, 64, kTexFormatRGBA32, 0), 0);
    // An empty image has offset 0 at every level; without the early return the zero width would be
    // raised to 1 from level 0 on and count bytes.
    for (int32_t level : {0, 1, 5})
        EXPECT_EQ(CalculateMipMapOffset(0, 16, kTexFormatRGBA32, level), 0);
    // Level 0 is 8x4 at 4 bytes, 128, and level 1 is 4x2, 32.
    EXPECT_EQ(CalculateMipMapOffset(8, 4, kTexFormatRGBA32, 2), 128 + 32);
    // Levels below 4 texels still take a whole block each.
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatDXT1), 32 + 8 + 8 + 8);
    // 64 + 16 + 4 for the 4x4, 2x2 and 1x1 levels.
    EXPECT_EQ(CalculateImageMipMapSize(4, 4, kTexFormatRGBA32), 84);
    EXPECT_EQ(CalculateImageMipMapSize(4, 1, kTexFormatAlpha8), 4 + 2 + 1);
}

TEST(TextureFormat, DeviceSizesAndLevelChoice)
{
    // Each pair is the non-power-of-two level, then whether compressed formats need powers of two.
    const TextureSizeSupport full{2, false}, restricted{1, true}, none{0, true};
    struct Case {
        int32_t size;
        bool mipmapped;
        TextureFormat format;
        TextureSizeSupport support;
        int32_t expected;
    };
    // The DXT5 rows separate the two roundings: 30 to 32 is only the block, 36 to 64 needs both
    // restricted support and the compressed rule, and 36 stays once that rule is off.
    const Case kCases[] = {
        {100, false, kTexFormatRGBA32, full, 100},   {100, false, kTexFormatRGBA32, restricted, 100},
        {100, false, kTexFormatRGBA32, none, 128},   {100, true, kTexFormatRGBA32, restricted, 128},
        {30, false, kTexFormatDXT5, full, 32},       {36, false, kTexFormatDXT5, full, 36},
        {36, false, kTexFormatDXT5, restricted, 64}, {36, false, kTexFormatDXT5, {1, false}, 36},
        {1, true, kTexFormatRGB24, none, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.size << " mip " << c.mipmapped << " format " << c.format << " npot "
                                        << c.support.nonPowerOfTwo);
        EXPECT_EQ(GetGLTextureSize(c.size, c.mipmapped, c.format, c.support), c.expected);
    }
    EXPECT_EQ(CalculateMipLevelForSize(1024, 512, 256, 256), 2);
    // Enlarging gives 7 - 8 = -1 on both axes, which is held at 0.
    EXPECT_EQ(CalculateMipLevelForSize(100, 100, 200, 200), 0);
    EXPECT_EQ(CalculateMipLevelForSize(100, 30, 50, 4), 3);  // the height decides: 32 -> 4
}

TEST(TextureFormat, FormatSets)
{
    // Value by value against the format tables: compressed, valid, alpha, 32-bit float.
    const char* kCompressed = "000000000011100000000000000000111111100001111111111111111111";
    // The character at index n belongs to format n; 22 is the last valid value before the gap up
    // to 30.
    const char* kValid = "011111111111111111111110000000111111100001111111111111111111";
    const char* kAlpha = "011011100101111001001000000000010100100000000011000000111111";
    for (int32_t value = 0; value < kTexFormatCount; ++value) {
        SCOPED_TRACE(value);
        const TextureFormat format = TextureFormat(value);
        EXPECT_EQ(IsCompressedTextureFormat(format), kCompressed[value] == '1');
        EXPECT_EQ(IsValidTextureFormat(format), kValid[value] == '1');
        EXPECT_EQ(TextureFormatHasAlpha(format), kAlpha[value] == '1');
        EXPECT_EQ(IsFloat32TextureFormat(format), value == 6 || (value >= 18 && value <= 20));
        EXPECT_EQ(UncompressedBytesPerPixel(format),
                  IsCompressedTextureFormat(format) ? 0 : TextureFormatBytesPerPixel(format));
    }
    EXPECT_EQ(UncompressedBytesPerPixel(kTexFormatRGBAHalf), 8);
    EXPECT_EQ(ImageAllocationSlack(), 16);
}

}  // namespace
