/*
 * Exercises the half conversions, the float and half blits through BlitPixels, and the clearing
 * and flipping of images against worked values. View wraps a caller's array as a tightly packed
 * image, so results are read straight from that array. Refusals are seen through the log: while a
 * LogCapture lives, Record appends messages to g_Logged, which the test then compares. The capture
 * must therefore exist before the call it watches, and it starts from an empty list.
 */
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Textures/PixelBlitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace PixelBlitterFloatTestsFile {

namespace {

std::vector<std::string> g_Logged;

void Record(const std::string& message, std::string&, std::string&, int, std::string&, int&, int32_t, int32_t)
{
    g_Logged.push_back(message);
}

// The destructor sets a null preprocessor, not the earlier one, so an inner capture would end the
// recording of an outer one.
struct LogCapture {
    LogCapture()
    {
        g_Logged.clear();
        SetLogPreprocessor(&Record);
    }
    ~LogCapture() { SetLogPreprocessor(nullptr); }
};

// The view points into bytes, which must outlive it.
PixelBuffer View(void* bytes, size_t w, size_t h, TextureFormat format)
{
    const PixelFormatDesc desc = GetPixelFormatDesc(format);
    PixelBuffer buffer;
    buffer.Init(w, h, w * desc.BytesPerPixel(), desc, bytes);
    return buffer;
}

float Bits(uint32_t f)
{
    float v;
    memcpy(&v, &f, 4);
    return v;
}

TEST(HalfFloat, Conversions)
{
    struct Case {
        float value;
        uint16_t half;
    };
    // The rows cover both routes of FloatToHalf. 1.0 and 2^-14 use the table (exponent 113 gives
    // base 0x0400), while 65504, the largest finite half, has exponent 142 and takes the slow
    // route, as do the subnormals, infinities and NaNs.
    const Case kCases[] = {
        {1.0f, 0x3C00},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00},  // rounds into overflow
        {-0.0f, 0x0000},
        {std::ldexp(1.0f, -25), 0x0001},
        {std::ldexp(1.0f, -26), 0x0000},
        {1.0f + std::ldexp(1.0f, -11), 0x3C01},  // ties away from zero
        {-2.0f, 0xC000},
        {std::ldexp(1.0f, -14), 0x0400},  // smallest normal
        {Bits(0x7F800001), 0x7C00},       // a NaN without high mantissa bits
        {Bits(0x7FC00000), 0x7E00},
        {Bits(0xFF800000), 0xFC00},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    // Compared by sign bit, because -0.0 == 0.0 holds.
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    // Every finite half survives the round trip.
    for (uint32_t h = 0; h < 65536; ++h) {
        // Exponent 31 (infinities and NaNs) is left out as not finite, and 0x8000 because
        // FloatToHalf turns negative zero into 0x0000.
        if ((h & 0x7C00) != 0x7C00 && h != 0x8000) {
            ASSERT_EQ(FloatToHalf(HalfToFloat(uint16_t(h))), h) << std::hex << h;
        }
    }
}

TEST(PixelBlitterFloat, IntegerAndFloat)
{
    // RGBA32 (through the BGRA32 temporary) to RGBAFloat.
    uint8_t rgba[8] = {0, 51, 255, 128, 1, 2, 3, 4};
    float floats[8] = {};
    BlitPixels(View(floats, 2, 1, kTexFormatRGBAFloat), View(rgba, 2, 1, kTexFormatRGBA32), kBlitNoScale);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(floats[i], float(rgba[i]) * 0.003921569f) << i;
    // 255 * 0.003921569f rounds to exactly 1.0f, so full intensity is not lost.
    EXPECT_EQ(floats[2], 1.0f);

    // The first two values are clamped; 0.5 gives 127.5 + 0.5 = 128, and 0.2 gives 51.5, cut to
    // 51.
    float back[4] = {-0.5f, 1.5f, 0.5f, 0.2f};
    uint8_t bytes[4] = {};
    BlitPixels(View(bytes, 1, 1, kTexFormatRGBA32), View(back, 1, 1, kTexFormatRGBAFloat), kBlitNoScale);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 128);
    EXPECT_EQ(bytes[3], 51);
    // Into RGB565 through the temporary.
    uint16_t rgb565 = 0;
    float white[4] = {1, 1, 1, 1};
    BlitPixels(View(&rgb565, 1, 1, kTexFormatRGB565), View(white, 1, 1, kTexFormatRGBAFloat), kBlitNoScale);
    EXPECT_EQ(rgb565, 0xFFFF);

    // Alpha8 to RGBAFloat: (0, 0, 0, a).
    uint8_t alpha = 255;
    // The 9s would expose a channel left unwritten. Colour is 0 because the BGRA32 temporary gets
    // no colour from Alpha8, unlike a channel missing from a float source.
    float fromAlpha[4] = {9, 9, 9, 9};
    BlitPixels(View(fromAlpha, 1, 1, kTexFormatRGBAFloat), View(&alpha, 1, 1, kTexFormatAlpha8), kBlitNoScale);
    EXPECT_EQ(fromAlpha[0], 0.0f);
    EXPECT_EQ(fromAlpha[2], 0.0f);
    EXPECT_EQ(fromAlpha[3], 1.0f);

    // RHalf into RGBAFloat: missing channels read 1.0.
    uint16_t half = FloatToHalf(0.25f);
    float wide[4] = {};
    BlitPixels(View(wide, 1, 1, kTexFormatRGBAFloat), View(&half, 1, 1, kTexFormatRHalf), kBlitNoScale);
    EXPECT_EQ(wide[0], 0.25f);
    EXPECT_EQ(wide[1], 1.0f);
    EXPECT_EQ(wide[3], 1.0f);
    // Format 6 holds alpha first.
    float argb[4] = {};
    BlitPixels(View(argb, 1, 1, TextureFormat(6)), View(rgba, 1, 1, kTexFormatRGBA32), kBlitNoScale);
    // Element 0 is the source's alpha 128, and element 3 its blue 255.
    EXPECT_EQ(argb[0], 128 * 0.003921569f);
    EXPECT_EQ(argb[3], 1.0f);
}

TEST(PixelBlitterFloat, BilinearAndRefusals)
{
    // Asks for point scaling but gets the bilinear filter: the step is 0x8000, so the middle pixel
    // is half of (1, 2, 3, 4) and the last one lies exactly on column 1.
    float two[8] = {0, 0, 0, 0, 1, 2, 3, 4}, three[12] = {};
    BlitPixels(View(three, 3, 1, kTexFormatRGBAFloat), View(two, 2, 1, kTexFormatRGBAFloat), kBlitPointScale);
    EXPECT_EQ(three[4], 0.5f);
    EXPECT_EQ(three[7], 2.0f);
    EXPECT_EQ(three[11], 4.0f);

    struct Case {
        TextureFormat source, destination;
        const char* message;
    };
    // Integer to half and half to integer are refused as half to half scales. RGFloat passes the
    // layout comparison but has 64-bit pixels, not 128.
    const Case kCases[] = {
        {kTexFormatRGBAHalf, kTexFormatRGBAHalf,
         "Bilinear floating-point blitter is only supported for RGBA float formats"},
        {kTexFormatRGBA32, kTexFormatRGBAHalf,
         "Bilinear floating-point blitter is only supported for RGBA float formats"},
        {kTexFormatRGFloat, kTexFormatRGFloat,
         "Bilinear floating-point blitter is only supported for RGBA float formats"},
        {kTexFormatRHalf, kTexFormatRFloat,
         "Bilinear floating-point blitter is not supported for different pixel formats"},
        {kTexFormatRGBAHalf, kTexFormatRGBA32,
         "Bilinear floating-point blitter is only supported for RGBA float formats"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.destination);
        // Sixteen bytes per pixel is enough for the largest format here; the 0xAB fill shows that
        // a refusal writes nothing.
        std::vector<uint8_t> src(4 * 16, 0x3C), dst(2 * 16, 0xAB);
        LogCapture capture;
        BlitPixels(View(dst.data(), 2, 1, c.destination), View(src.data(), 4, 1, c.source), kBlitBilinearScale);
        ASSERT_EQ(g_Logged.size(), 1u);
        EXPECT_EQ(g_Logged[0], c.message);
        EXPECT_EQ(dst, std::vector<uint8_t>(2 * 16, 0xAB));
    }
}

TEST(PixelClearAndFlip, ClearsSelectedChannels)
{
    struct Case {
        TextureFormat format;
        uint32_t before, colour, flags, after;
    };
    // In the colour word red is bits 16-23, but in RGBA32 it is the low byte, so 0x80FF0000
    // becomes 0x800000FF. For RGB565, 0x00848208 keeps the top bits: red 0x10, green 0x20 and blue
    // 1 make 0x8401. Alpha8 has no place for colour, so flag 1 leaves it alone.
    const Case kCases[] = {
        {kTexFormatRGBA32, 0x11223344, 0x80FF0000, 3, 0x800000FF},
        {kTexFormatRGBA32, 0x11223344, 0x80FF0000, 1, 0x110000FF},
        {kTexFormatRGBA32, 0x11223344, 0x80FF0000, 2, 0x80223344},
        {kTexFormatRGBA32, 0x11223344, 0x80FF0000, 0, 0x11223344},
        {kTexFormatRGB565, 0x0000, 0xFFFFFFFF, 1, 0xFFFF},
        {kTexFormatRGB565, 0x0000, 0x00848208, 1, 0x8401},
        {kTexFormatAlpha8, 0x00, 0x7F000000, 2, 0x7F},
        {kTexFormatAlpha8, 0x00, 0x7FFFFFFF, 1, 0x00},
        {kTexFormatARGB4444, 0x0000, 0xF0FF0000, 3, 0xFF00},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.format << " flags " << c.flags);
        uint32_t pixels[3] = {c.before, c.before, c.before};
        const int bytes = TextureFormatBytesPerPixel(c.format);
        uint8_t row[12] = {};
        for (int i = 0; i < 3; ++i)
            memcpy(row + i * bytes, &pixels[i], bytes);
        ClearPixels(View(row, 3, 1, c.format), c.colour, c.flags);
        for (int i = 0; i < 3; ++i) {
            uint32_t v = 0;
            memcpy(&v, row + i * bytes, bytes);
            EXPECT_EQ(v, c.after) << i;
        }
    }
    // A grey layout takes the luminance of white.
    PixelFormatDesc grey;
    // The grey lies in the blue mask. White gives 254 because the luminance table ends there.
    grey.flags = 8 | kPixelInteger | kPixelGreyLayout;
    grey.blueMask = 0xFF;
    uint8_t g = 0;
    PixelBuffer buffer;
    buffer.Init(1, 1, 1, grey, &g);
    ClearPixels(buffer, 0xFFFFFFFF, 1);
    EXPECT_EQ(g, 254);

    uint16_t halves[4] = {1, 2, 3, 4};
    LogCapture capture;
    ClearPixels(View(halves, 1, 1, kTexFormatRGBAHalf), 0xFFFFFFFF, 3);
    ASSERT_EQ(g_Logged.size(), 1u);
    EXPECT_EQ(g_Logged[0], "Clearing float images not supported in player");
    EXPECT_EQ(halves[0], 1);
}

TEST(PixelClearAndFlip, FlipsRows)
{
    // Three BGR24 rows of two pixels with two bytes of padding: rows 0 and 2 swap, padding stays.
    uint8_t image[3 * 8];
    // Each byte holds its own index, so a moved byte tells where it came from.
    for (int i = 0; i < 24; ++i)
        image[i] = uint8_t(i);
    PixelBuffer buffer;
    buffer.Init(2, 3, 8, GetPixelFormatDesc(TextureFormat(8)), image);
    FlipPixelsVertically(buffer);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image[i], 16 + i);
        EXPECT_EQ(image[8 + i], 8 + i);
        EXPECT_EQ(image[16 + i], i);
    }
    EXPECT_EQ(image[6], 6);
    EXPECT_EQ(image[22], 22);
    float floats[4] = {1, 2, 3, 4};
    // With an even row count there is no middle row, and both pairs swap.
    FlipPixelsVertically(View(floats, 1, 4, kTexFormatRFloat));
    EXPECT_EQ(floats[0], 4.0f);
    EXPECT_EQ(floats[1], 3.0f);
}

}  // namespace

}  // namespace PixelBlitterFloatTestsFile
