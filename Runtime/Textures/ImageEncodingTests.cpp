/*
 * Encodes small generated images as PNG and JPEG, decodes the results again and compares pixels,
 * sizes and header bytes with what the source image holds. Images keep their bottom row at row 0
 * while files start with the top row, so the checks flip rows wherever they address a file's
 * pixels directly. The failure tests capture the log around the call and expect both a false
 * result and the logged message. The append helper that both encoders write through is also
 * checked on its own for capacity growth and kept contents.
 */
#include "Runtime/Textures/ImageEncoding.h"

#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/TestSupport/ImageFileTestSupport.h"
#include "Runtime/Textures/TestSupport/PNGTestSupport.h"
#include "Runtime/Textures/TestSupport/PixelImageTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The file writes go through the engine's file system.
class ImageEncodingFile : public FileSystemTest {};

TEST_F(ImageEncodingFile, AStoredPNGHoldsTheSamePixelsWithTheTopRowFirst)
{
    const std::string path = Path("shot.png");
    const PixelImage image = MakeTestImage();
    // One format with alpha and one without, so both colour types the encoder can write go through
    // a real file.
    for (TextureFormat format : {kTexFormatRGBA32, kTexFormatRGB24}) {
        SCOPED_TRACE(int(format));
        ASSERT_TRUE(StoreImageAsPNGFile(image.ConvertTo(format), path.c_str()));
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
                // An RGB24 file stores no alpha, so the decoded pixel must read as fully opaque.
                EXPECT_EQ(got[3], format == kTexFormatRGBA32 ? expected[3] : 255);
            }
    }
}

TEST_F(ImageEncodingFile, WritingToAnUnwritablePathLogsAndFails)
{
    // The image itself encodes without trouble and this test never creates the folder, so the
    // failure has to come from the file write and carry its message.
    const std::string path = Path("missing-folder/shot.png");
    LogCapture capture;
    EXPECT_FALSE(StoreImageAsPNGFile(MakeTestImage(), path.c_str()));
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("Could not write PNG file"), std::string::npos) << log;
    EXPECT_FALSE(TestPathExists(path));
}

TEST(ImageEncoding, AnEmptyImageIsNotEncoded)
{
    // Both arrays start with three bytes, so finding them empty at the end shows that a refused
    // encode still clears earlier contents.
    const uint8_t old[3] = {1, 2, 3};
    dynamic_array<uint8_t> png;
    dynamic_array<uint8_t> jpg;
    ASSERT_TRUE(AppendBytesToArray(png, old, 3));
    ASSERT_TRUE(AppendBytesToArray(jpg, old, 3));
    LogCapture capture;
    EXPECT_FALSE(EncodeImageToPNG(PixelImage(), png));
    EXPECT_FALSE(EncodeImageToJPG(PixelImage(), jpg, 75));
    EXPECT_TRUE(png.empty());
    EXPECT_TRUE(jpg.empty());
    // Each encoder words its message differently, but both contain this phrase, hence one match
    // per call.
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "empty image"), 2);
}

// Bytes that differ per pixel and channel in every format: converted formats lose only what they cannot hold.
PixelImage PatternImage(TextureFormat format, int width, int height)
{
    PixelImage rgba(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = rgba.GetRow(y) + x * 4;
            // Each channel has its own x and y factors, so a swapped channel or a flipped row
            // changes the bytes. Pixel (1, 2) gets 55, 131, 210, 136. Larger sums wrap to a byte:
            // red at (6, 4) is 274, stored as 18.
            pixel[0] = uint8_t(x * 41 + y * 7);
            pixel[1] = uint8_t(x * 13 + y * 59);
            pixel[2] = uint8_t(x * 5 + y * 97 + 11);
            pixel[3] = uint8_t(x * 71 + y * 31 + 3);
        }
    return rgba.ConvertTo(format);
}

TEST(ImageEncoding, PNGEncodeThenDecodeGivesTheSamePixels)
{
    struct Case {
        TextureFormat format;
        int colourType;  // RGB 2, RGBA 6
    };
    // RGBA32 and RGB24 reach the PNG writer directly; the others are converted first. Alpha8
    // expects type 6 because having alpha is what selects RGBA.
    const Case cases[] = {
        {kTexFormatRGBA32, 6}, {kTexFormatRGB24, 2},  {kTexFormatARGB32, 6},   {kTexFormatBGRA32, 6},
        {kTexFormatRGB565, 2}, {kTexFormatAlpha8, 6}, {kTexFormatARGB4444, 6}, {kTexFormatRGBAFloat, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const PixelImage image = PatternImage(c.format, 7, 5);
        dynamic_array<uint8_t> png;
        ASSERT_TRUE(EncodeImageToPNG(image, png));
        // A PNG opens with an 8-byte signature, then 4 bytes of chunk length, 4 of chunk type, 4
        // of width and 4 of height. Bit depth is therefore byte 24 and colour type byte 25, and
        // the size check keeps both reads inside the array.
        ASSERT_GT(png.size(), 26u);
        EXPECT_EQ(png[25], c.colourType);  // the header's colour type byte
        EXPECT_EQ(png[24], 8);             // bit depth

        TestDecodeTarget decoded;
        ASSERT_TRUE(DecodePNGImage(png.data(), png.size(), false, decoded));
        // What the file holds: the view's pixels in 8-bit RGB or RGBA, which the decoder gives back exactly.
        const PixelImage expected =
            image.ConvertTo(c.colourType == 6 ? kTexFormatRGBA32 : kTexFormatRGB24).ConvertTo(kTexFormatARGB32);
        ASSERT_EQ(decoded.width, 7);
        ASSERT_EQ(decoded.height, 5);
        // One comparison covers the whole buffer, so the decoder must also have put the bottom row
        // first again, as the expected image has it.
        EXPECT_EQ(std::memcmp(decoded.pixels.data(), expected.GetData(), decoded.pixels.size()), 0);
    }
}

TEST(ImageEncoding, JPEGHoldsTheImageTopRowFirst)
{
    // Top half red, bottom half blue, in memory bottom first.
    PixelImage image(16, 16, kTexFormatARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* pixel = image.GetRow(y) + x * 4;
            const bool top = y >= 8;
            // ARGB32 keeps alpha in byte 0 and red in byte 1. The opaque alpha is dropped when the
            // encoder converts to RGB24.
            pixel[0] = 255;
            pixel[1] = top ? 250 : 0;
            pixel[2] = 0;
            pixel[3] = top ? 0 : 250;
        }
    dynamic_array<uint8_t> jpg;
    ASSERT_TRUE(EncodeImageToJPG(image, jpg, 95));
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(DecodeTestJPEG(std::vector<uint8_t>(jpg.begin(), jpg.end()), width, height, rgb));
    ASSERT_EQ(width, 16);
    ASSERT_EQ(height, 16);
    // JPEG is lossy and blurs colour across the edge between rows 7 and 8, so only rows away from
    // it are sampled, with a tolerance of 8.
    for (int y : {0, 3, 12, 15})
        for (int x : {0, 9, 15}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint8_t* pixel = rgb.data() + (y * 16 + x) * 3;  // top row first
            EXPECT_NEAR(pixel[0], y < 8 ? 250 : 0, 8);
            EXPECT_NEAR(pixel[1], 0, 8);
            EXPECT_NEAR(pixel[2], y < 8 ? 0 : 250, 8);
        }
}

TEST(ImageEncoding, AJPEGLargerThanTheEncoderBufferArrivesWhole)
{
    // Noise barely compresses: at quality 100 this is several times the 65535-byte buffer.
    const int size = 384;
    PixelImage image(size, size, kTexFormatRGB24);
    uint32_t seed = 12345;
    for (int i = 0; i < size * size * 3; ++i) {
        // Unsigned arithmetic wraps, and the fixed seed gives the same image on every run. The top
        // byte is used because the low bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        image.GetData()[i] = uint8_t(seed >> 24);
    }
    dynamic_array<uint8_t> jpg;
    ASSERT_TRUE(EncodeImageToJPG(image, jpg, 100));
    // More than three buffers' worth means at least three full flushes plus the final partial
    // append, so both ways bytes reach the output are covered.
    ASSERT_GT(jpg.size(), 3u * 65535u);
    // A JPEG starts with the marker FF D8 and ends with FF D9; finding the end marker shows that
    // the last partial buffer was appended.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    EXPECT_EQ(jpg[jpg.size() - 2], 0xFF);
    EXPECT_EQ(jpg[jpg.size() - 1], 0xD9);
    // The bytes are those the library's own memory destination collects for the same image and settings.
    std::vector<uint8_t> rgbTopFirst;
    for (int y = size - 1; y >= 0; --y)
        rgbTopFirst.insert(rgbTopFirst.end(), image.GetRow(y), image.GetRow(y) + size * 3);
    const std::vector<uint8_t> reference = MakeTestJPEG(size, size, rgbTopFirst, 100);
    ASSERT_EQ(jpg.size(), reference.size());
    EXPECT_EQ(std::memcmp(jpg.data(), reference.data(), reference.size()), 0);
}

// The view is not empty and is already RGB24, so the refusal arises inside the library and returns
// through the error jump. The checks after the call run only if that jump replaced the library's
// process exit.
TEST(ImageEncoding, ALibraryRefusalFailsTheEncodeWithAnErrorInsteadOfEndingTheProcess)
{
    // The format's sides stop at 65500 pixels.
    const PixelImage wide(70000, 1, kTexFormatRGB24);
    dynamic_array<uint8_t> jpg;
    LogCapture capture;
    EXPECT_FALSE(EncodeImageToJPG(wide, jpg, 75));
    EXPECT_TRUE(jpg.empty());
    EXPECT_NE(capture.Stop().find("JPEG encoding failed"), std::string::npos);
}

TEST(ImageEncoding, AppendingGrowsTheCapacityByHalfOrToWhatIsNeeded)
{
    struct Case {
        size_t capacity, size, count, expectedCapacity;
    };
    // The new capacity is the larger of the needed size and one and a half times the old one: 110
    // against 150 gives 150, 180 against 150 gives 180. From zero capacity, half again is still 0,
    // so the needed 5 wins.
    const Case cases[] = {
        {100, 100, 10, 150},  // half again is enough
        {100, 100, 80, 180},  // more than half again is needed
        {100, 50, 50, 100},   // fits: unchanged
        {0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " " << c.size << " " << c.count);
        dynamic_array<uint8_t> array;
        if (c.capacity != 0) {
            ASSERT_TRUE(array.reserve(c.capacity));
        }
        ASSERT_TRUE(array.resize_initialized(c.size, 1));
        std::vector<uint8_t> bytes(c.count);
        // The appended values start at 2 while the existing bytes are all 1, so a misplaced copy
        // shows up on either side of the join.
        for (size_t i = 0; i < c.count; ++i)
            bytes[i] = uint8_t(i + 2);
        ASSERT_TRUE(AppendBytesToArray(array, bytes.data(), bytes.size()));
        EXPECT_EQ(array.capacity(), c.expectedCapacity);
        ASSERT_EQ(array.size(), c.size + c.count);
        for (size_t i = 0; i < c.size; ++i)
            EXPECT_EQ(array[i], 1);
        EXPECT_EQ(std::memcmp(array.data() + c.size, bytes.data(), c.count), 0);
    }
}

}  // namespace
