/*
 * Checks format conversion through ConvertTo and the handling of unusable sizes by the
 * constructor. The first test sends a 3x2 image from RGBA32 to RGB24 and back, comparing pixels by
 * byte offset.
 */
#include "Runtime/Textures/PixelImage.h"

#include "Runtime/Textures/TestSupport/PixelImageTestSupport.h"

#include <gtest/gtest.h>

namespace PixelImageTestsFile {

namespace {

TEST(PixelImage, ConvertsRGBA32ToRGB24AndBackDroppingOnlyAlpha)
{
    const PixelImage image = MakeTestImage();
    const PixelImage rgb = image.ConvertTo(kTexFormatRGB24);
    ASSERT_EQ(rgb.GetWidth(), 3);
    ASSERT_EQ(rgb.GetHeight(), 2);
    // Rows are tightly packed: 3 pixels of 3 bytes.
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
            // RGB24 stores no alpha, so the way back is expected to fill in opaque.
            EXPECT_EQ(b[3], 255);
        }
}

TEST(PixelImage, InvalidSizesGiveAnEmptyImage)
{
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}}) {
        const PixelImage image(w, h);
        EXPECT_TRUE(image.IsEmpty());
        // The requested size must not survive a failed construction.
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

}  // namespace

}  // namespace PixelImageTestsFile
