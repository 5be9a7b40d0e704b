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
    for (int32_t format : {0, 10, 22, 30, 48, 59})
        EXPECT_EQ(TextureFormatBytesPerPixel(TextureFormat(format)), 0) << format;
    EXPECT_EQ(TextureFormatRowBytes(5, kTexFormatRGB565), 10);
    EXPECT_TRUE(IsCompressedTextureFormat(kTexFormatETC_RGB4));
    EXPECT_FALSE(IsCompressedTextureFormat(kTexFormatYUY2));
}

}  // namespace
