#include "Runtime/Textures/PixelImage.h"

#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// A 3 x 2 image whose every pixel is distinct, so a flipped or shifted row shows.
PixelImage MakeTestImage()
{
    PixelImage image(3, 2, kTexFormatRGBA32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* pixel = image.GetRow(y) + x * 4;
            pixel[0] = uint8_t(10 + x);
            pixel[1] = uint8_t(20 + y);
            pixel[2] = uint8_t(30 + x + 3 * y);
            pixel[3] = uint8_t(100 + x);
        }
    return image;
}

TEST(PixelImage, ConvertsRGBA32ToRGB24AndBackDroppingOnlyAlpha)
{
    const PixelImage image = MakeTestImage();
    const PixelImage rgb = image.ConvertTo(kTexFormatRGB24);
    ASSERT_EQ(rgb.GetWidth(), 3);
    ASSERT_EQ(rgb.GetHeight(), 2);
    EXPECT_EQ(rgb.GetRowBytes(), 9);
    const PixelImage back = rgb.ConvertTo(kTexFormatRGBA32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint8_t* a = image.GetRow(y) + x * 4;
            const uint8_t* b = back.GetRow(y) + x * 4;
            EXPECT_EQ(rgb.GetRow(y)[x * 3 + 2], a[2]);
            EXPECT_EQ(b[0], a[0]);
            EXPECT_EQ(b[1], a[1]);
            EXPECT_EQ(b[2], a[2]);
            EXPECT_EQ(b[3], 255);
        }
}

TEST(PixelImage, InvalidSizesGiveAnEmptyImage)
{
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}}) {
        const PixelImage image(w, h);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

// The file writes go through the engine's file system.
class PixelImageFile : public FileSystemTest {};

TEST_F(PixelImageFile, DecodesToTheSamePixelsWithTheTopRowFirst)
{
    const std::string path = Path("shot.png");
    const PixelImage image = MakeTestImage();
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatRGB24}) {
        SCOPED_TRACE(int(format));
        ASSERT_TRUE(image.ConvertTo(format).WritePNGToFile(path));
        DecodedPNG decoded;
        ASSERT_TRUE(DecodePNGFile(path, decoded));
        ASSERT_EQ(decoded.width, 3);
        ASSERT_EQ(decoded.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const uint8_t* expected = image.GetRow(1 - y) + x * 4;  // bottom row first in memory
                const uint8_t* got = decoded.Pixel(x, y);
                EXPECT_EQ(got[0], expected[0]);
                EXPECT_EQ(got[1], expected[1]);
                EXPECT_EQ(got[2], expected[2]);
                EXPECT_EQ(got[3], format == kTexFormatRGBA32 ? expected[3] : 255);
            }
    }
}

TEST_F(PixelImageFile, WritingToAnUnwritablePathLogsAndFails)
{
    const std::string path = Path("missing-folder/shot.png");
    LogCapture capture;
    EXPECT_FALSE(MakeTestImage().WritePNGToFile(path));
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("Could not write PNG file"), std::string::npos) << log;
    EXPECT_FALSE(TestPathExists(path));
}

TEST(PixelImage, AnEmptyImageIsNotEncoded)
{
    std::vector<uint8_t> png{1, 2, 3};
    LogCapture capture;
    EXPECT_FALSE(PixelImage().EncodePNG(png));
    EXPECT_TRUE(png.empty());
    EXPECT_NE(capture.Stop().find("empty image"), std::string::npos);
}

}  // namespace
