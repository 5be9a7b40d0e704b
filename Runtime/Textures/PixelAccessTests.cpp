/*
 * Checks the pixel calls against exact bytes in memory, the colours read back and the text logged.
 * Most tests are tables: a local Case holds one input with its expected result, and a loop runs
 * each row and names it in the failure message. The calls that take a raw pointer get it from a
 * PixelImage's GetData or from a byte vector. For refusals a LogCapture is opened before the call,
 * and Stop hands back the text to search. Random compressed blocks have no hand-written answers,
 * so DecompressNativeTextureFormat's decode of the whole image serves as their reference.
 */
#include "Runtime/Textures/PixelAccess.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The refusal text for writes, spelled out rather than taken from kPixelWriteFormatMessage, so
// rewording that constant makes these tests fail. It is searched for inside the log, so text
// around it does not matter.
const char* const kMessageA =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
// The refusal text for reads; the adjacent literals join into one string, so the space ending the
// first one is part of the match.
const char* const kMessageB =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, "
    "RGBAFloat, RGBAHalf or one of supported compressed formats.";

// Packs the four channel bytes into one integer so that a single comparison covers all channels.
// Both sides of a comparison must come through here, because the number itself depends on the
// machine's byte order.
uint32_t Word(const ColorRGBA32& c)
{
    uint32_t word;
    std::memcpy(&word, &c, 4);
    return word;
}

// EXPECT_FLOAT_EQ allows a few units in the last place, which absorbs rounding in n / 255. The
// checks are not fatal, so one failure still reports the other channels.
void ExpectColour(const ColorRGBAf& c, float r, float g, float b, float a, const std::string& what)
{
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, a) << what;
}

TEST(PixelAccess, WrapRule)
{
    struct Case {
        int32_t coordinate, size;
        bool clamp;
        int32_t expected;
    };
    // Repeating must correct C++'s signed remainder: -5 % 4 is -1, which becomes 3, while -4 % 4
    // is 0 and must stay 0 rather than become 4. A size of 0 has to answer 0 before any remainder
    // is taken, as dividing by zero is undefined.
    const Case cases[] = {
        {-1, 4, false, 3}, {-1, 4, true, 0},  {4, 4, false, 0}, {9, 4, true, 3}, {-4, 4, false, 0},
        {-5, 4, false, 3}, {-9, 4, false, 3}, {2, 0, false, 0}, {2, 0, true, 0}, {7, 1, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapPixelCoordinate(c.coordinate, c.size, c.clamp), c.expected)
            << c.coordinate << " in " << c.size << (c.clamp ? " clamped" : " repeated");
}

TEST(PixelAccess, SetImagePixelWrapsOutOfRangeCoordinates)
{
    for (bool clamp : {false, true}) {
        // Alpha8 is one byte per pixel and the image is one row high, so byte x is pixel x. The
        // untouched pixels are expected to be 0, so the test depends on a new PixelImage being
        // zero-filled.
        PixelImage image(4, 1, kTexFormatAlpha8);
        SetImagePixel(image, -1, 0, clamp, ColorRGBAf(0, 0, 0, 1));
        const int column = clamp ? 0 : 3;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.GetData()[x], x == column ? 255 : 0) << x << (clamp ? " clamped" : " repeated");
    }
}

// Each format written from floats, its bytes, and what reading them gives back.
TEST(PixelAccess, FormatsWriteAndReadTheirChannels)
{
    struct Case {
        // Here `out` differs from `in` where the format rounds, clamps or lacks a channel. An
        // empty `bytes` skips the comparison of memory, as the RGBAFloat row does.
        TextureFormat format;
        ColorRGBAf in;
        std::vector<uint8_t> bytes;
        ColorRGBAf out;
    };
    // What 0.5 becomes in four bits: 0.5 * 15 = 7.5 is stored as 8, and 8 widens to 0x88, which is
    // 136 of 255.
    const float h = 136.0f / 255.0f;
    // The 16-bit formats are listed low byte first: ARGB4444 for (1, 0.5, 0, 1) is 0xFF80, so 0x80
    // comes before 0xFF. Byte channels clamp and round, so -1 gives 0, 2 gives 255 and 0.25 gives
    // 63.75, stored as 64. Half and float channels keep -2. Formats without alpha read back alpha
    // 1 whatever was written, and Alpha8 reads back white.
    const Case cases[] = {
        {kTexFormatAlpha8, {0.2f, 0.3f, 0.4f, 128.0f / 255.0f}, {128}, {1, 1, 1, 128.0f / 255.0f}},
        {kTexFormatARGB4444, {1, 0.5f, 0, 1}, {0x80, 0xFF}, {1, h, 0, 1}},
        {kTexFormatRGBA4444, {1, 0.5f, 0, 1}, {0x0F, 0xF8}, {1, h, 0, 1}},
        {kTexFormatRGB24, {1, 0.5f, 0, 0.2f}, {255, 128, 0}, {1, 128.0f / 255.0f, 0, 1}},
        {kTexFormatRGBA32, {-1, 2, 0.25f, 1}, {0, 255, 64, 255}, {0, 1, 64.0f / 255.0f, 1}},
        {kTexFormatARGB32, {1, 0, 0.5f, 0}, {0, 255, 0, 128}, {1, 0, 128.0f / 255.0f, 0}},
        {kTexFormatRGB565, {1, 0, 0, 1}, {0x00, 0xF8}, {1, 0, 0, 1}},
        {kTexFormatRGB565, {0, 1, 1, 0}, {0xFF, 0x07}, {0, 1, 1, 1}},
        {kTexFormatRGBAHalf, {1, -2, 0.5f, 0}, {0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38, 0x00, 0x00}, {1, -2, 0.5f, 0}},
        {kTexFormatRGBAFloat, {1.5f, -2, 0.25f, 3}, {}, {1.5f, -2, 0.25f, 3}},
    };
    for (const Case& c : cases) {
        const std::string name = "format " + std::to_string(c.format);
        PixelImage image(1, 1, c.format);
        SetImagePixel(image, 0, 0, true, c.in);
        if (!c.bytes.empty()) {
            EXPECT_EQ(std::vector<uint8_t>(image.GetData(), image.GetData() + c.bytes.size()), c.bytes) << name;
        }
        ExpectColour(GetImagePixel(image.GetData(), 1, 1, c.format, true, 0, 0), c.out.r, c.out.g, c.out.b, c.out.a,
                     name);
    }
    // BGRA32 is read, not written.
    PixelImage bgra(1, 1, kTexFormatBGRA32);
    // Blue comes first in memory, so 10 must come back as blue and 30 as red.
    const uint8_t bytes[4] = {10, 20, 30, 40};
    std::memcpy(bgra.GetData(), bytes, 4);
    ExpectColour(GetUncompressedImagePixel(bgra, 0, 0), 30 / 255.0f, 20 / 255.0f, 10 / 255.0f, 40 / 255.0f, "BGRA32");
    // Opened after the read above, so the text found can only come from the refused write. The
    // memcmp then shows that the refusal left the pixel as it was.
    LogCapture log;
    SetImagePixel(bgra, 0, 0, true, ColorRGBAf(1, 1, 1, 1));
    EXPECT_NE(log.Stop().find(kMessageA), std::string::npos);
    EXPECT_EQ(std::memcmp(bgra.GetData(), bytes, 4), 0);
}

TEST(PixelAccess, FloatWritesOfHalvesTruncate)
{
    // Near 1 a half steps by 1/1024. The second value is exactly one step up, giving 0x3C01. The
    // third is three quarters of a step up, where rounding to nearest would also give 0x3C01 but
    // truncation gives 0x3C00. Negative zero keeps its sign bit, and 65504 is the largest finite
    // half.
    const float values[] = {1.0f, 1.0f + 1.0f / 1024.0f, 1.0f + 1.0f / 2048.0f + 1.0f / 4096.0f, -0.0f, 65504.0f};
    const uint16_t expected[] = {0x3C00, 0x3C01, 0x3C00, 0x8000, 0x7BFF};
    uint16_t halves[5];
    ConvertFloatsToHalfs(5, values, halves);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(halves[i], expected[i]) << values[i];
}

TEST(PixelAccess, BilinearReadsAtTexelCornersWithoutHalfTexelOffset)
{
    // 2x2 RGBA32: red channel 0, 64, 128, 255 at (0,0), (1,0), (0,1), (1,1).
    PixelImage image(2, 2, kTexFormatRGBA32);
    const uint8_t reds[4] = {0, 64, 128, 255};
    // Only the red byte of each four-byte pixel is set. Indexing by i * 4 across both rows relies
    // on the rows having no padding between them.
    for (int i = 0; i < 4; ++i)
        image.GetData()[i * 4] = reds[i];
    auto red = [&](float u, float v, bool clamp) {
        return GetImagePixelBilinear(image.GetData(), 2, 2, kTexFormatRGBA32, clamp, u, v).r * 255.0f;
    };
    // 0.5 * 2 = 1.0 lands exactly on pixel (1,1), so no neighbour contributes; a half-texel offset
    // would blend in others.
    EXPECT_FLOAT_EQ(red(0.5f, 0.5f, false), 255.0f);
    EXPECT_FLOAT_EQ(red(0.0f, 0.0f, false), 0.0f);
    // (1.5, 1.5): (1,1) and the wrapped (0,1), (1,0), (0,0) in equal parts.
    EXPECT_NEAR(red(0.75f, 0.75f, false), (0 + 64 + 128 + 255) / 4.0f, 1e-3);
    // At (1.5, 1.5) the neighbours in column 2 and row 2 clamp back to 1, so all four samples are
    // the same 255.
    EXPECT_FLOAT_EQ(red(0.75f, 0.75f, true), 255.0f);
    // (0.5, 1.0) lies midway between (0,1) and (1,1) and exactly on row 1, giving 191.5.
    EXPECT_NEAR(red(0.25f, 0.5f, false), (128 + 255) / 2.0f, 1e-3);
    // Below zero the sample rounds down: (-0.5, 0) mixes the wrapped column 1 with column 0.
    EXPECT_NEAR(red(-0.25f, 0.0f, false), (64 + 0) / 2.0f, 1e-3);
}

// The sample's int casts never see what they cannot hold: a coordinate that is not finite reads as 0, and one that
// is finite but far out reads the pixels it would wrap or clamp to.
TEST(PixelAccess, BilinearReadsACoordinateThatIsNotFiniteAsZeroAndAFarOneWithinTheImage)
{
    PixelImage image(2, 2, kTexFormatRGBA32);
    const uint8_t reds[4] = {0, 64, 128, 255};
    for (int i = 0; i < 4; ++i)
        image.GetData()[i * 4] = reds[i];
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float u, v;
        bool clamp;
        float red;
    };
    // Only the bad coordinate turns to 0: (nan, 0.5) still reads row 1, hence 128. Infinity counts
    // as 0 too, not as the far edge, so the clamped inf row expects 0 and not 64. 1.5e9 * 2 is
    // beyond int32_t but even, so it repeats to column 0. 3e38 is finite although 3e38 * 2
    // overflows a float; clamped, it must still reach column 1 and read 64.
    const Case kCases[] = {
        {nan, nan, false, 0}, {nan, 0.5f, false, 128}, {inf, 0, true, 0},         {-inf, 0.5f, false, 128},
        {1e30f, 0, true, 64}, {-1e30f, 0, true, 0},    {1e30f, 0, false, 0},      {1.5e9f, 0.5f, false, 128},
        {3e38f, 0, true, 64}, {3e38f, 0, false, 0},    {-3e38f, 0.5f, true, 128}, {0.5f, 1e20f, true, 255},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "u " << c.u << ", v " << c.v << (c.clamp ? ", clamped" : ", repeated"));
        const ColorRGBAf colour = GetImagePixelBilinear(image.GetData(), 2, 2, kTexFormatRGBA32, c.clamp, c.u, c.v);
        EXPECT_FLOAT_EQ(colour.r * 255.0f, c.red);
    }
}

TEST(PixelAccess, RectangleChecksAndMessages)
{
    PixelImage image(4, 4, kTexFormatRGBA32);
    std::vector<ColorRGBAf> colours(4, ColorRGBAf(1, 0, 0, 1));
    PixelImage bgra(4, 4, kTexFormatBGRA32);
    PixelImage argb4444(4, 4, kTexFormatARGB4444);
    std::vector<uint8_t> dxt(CalculateImageSize(4, 4, kTexFormatDXT1));
    ColorRGBAf out[4];
    // The lambdas capture the images and arrays above by reference, so those locals must outlive
    // the table. `message` need only be part of the logged text.
    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* message;
    };
    // Several rows fail more than one check and so pin the order of checks. The read at (-1, 3)
    // breaks both axes and must report the later one, 3 + 2 > 4. The DXT1 write also has no size
    // and no array, yet must report its format.
    const Case cases[] = {
        {"write out of bounds",
         [&] { return SetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, 3, 0, 2, 2, 4, colours.data()); },
         "Texture rectangle is out of bounds"},
        {"read out of bounds", [&] { return GetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, 3, 0, 2, 2, out); },
         "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {"read left of the image",
         [&] { return GetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, -1, 0, 2, 2, out); },
         "Texture rectangle is out of bounds (-1 < 0)"},
        {"read, last failing condition names it",
         [&] { return GetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, -1, 3, 2, 2, out); },
         "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {"write with a short array",
         [&] { return SetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, 0, 0, 2, 2, 3, colours.data()); },
         "Array size must be at least width*height"},
        {"write of no width",
         [&] { return SetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, 0, 0, 0, 2, 4, colours.data()); },
         "Width and height must be positive"},
        {"read of no height", [&] { return GetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, 0, 0, 2, 0, out); },
         "Width and height must be positive"},
        {"write of BGRA32",
         [&] { return SetImagePixels(bgra.GetData(), 4, 4, kTexFormatBGRA32, 0, 0, 2, 2, 4, colours.data()); },
         kMessageA},
        {"write of ARGB4444",
         [&] { return SetImagePixels(argb4444.GetData(), 4, 4, kTexFormatARGB4444, 0, 0, 2, 2, 4, colours.data()); },
         kMessageA},
        {"write of compressed pixels, refused before the other checks",
         [&] { return SetImagePixels(dxt.data(), 4, 4, kTexFormatDXT1, 0, 0, 0, 0, 0, colours.data()); }, kMessageA},
        {"read of ARGB4444",
         [&] { return GetImagePixels(argb4444.GetData(), 4, 4, kTexFormatARGB4444, 0, 0, 2, 2, out); }, kMessageB},
        {"write overflowing the sum",
         [&] {
             // x + w does not fit in int32_t here. A sum that wrapped to a negative number would
             // pass a test against the width of 4 and let the write run far outside the image.
             return SetImagePixels(image.GetData(), 4, 4, kTexFormatRGBA32, 0x7FFFFFFF, 0, 2, 2, 4, colours.data());
         },
         "Texture rectangle is out of bounds"},
    };
    for (const Case& c : cases) {
        // Covers the whole image, 4 * 4 pixels of four bytes, and is taken afresh for each row so
        // that a stray write is blamed on the call that made it.
        const std::vector<uint8_t> before(image.GetData(), image.GetData() + 64);
        LogCapture log;
        EXPECT_FALSE(c.call()) << c.name;
        const std::string text = log.Stop();
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
        // A rectangle refusal must be logged exactly once, even when both axes fail, and the other
        // refusals must not mention the rectangle at all.
        EXPECT_EQ(LogCapture::CountOccurrences(text, "Texture rectangle"),
                  std::string(c.message).find("rectangle") != std::string::npos ? 1 : 0)
            << c.name;
        EXPECT_EQ(std::vector<uint8_t>(image.GetData(), image.GetData() + 64), before) << c.name;
    }
}

TEST(PixelAccess, RectanglesWriteAndReadRowByRow)
{
    PixelImage image(4, 3, kTexFormatRGB24);
    std::vector<ColorRGBAf> colours;
    // Each colour carries its own index as its red byte, so a misplaced pixel shows which source
    // element landed there.
    for (int i = 0; i < 6; ++i)
        colours.push_back(ColorRGBAf(i / 255.0f, 0, 0, 1));
    ASSERT_TRUE(SetImagePixels(image.GetData(), 4, 3, kTexFormatRGB24, 1, 1, 3, 2, 6, colours.data()));
    // Byte 3 is column 1 and byte 9 is column 3, at three bytes per pixel. Row 2 must start with
    // colour 3, because the source advances by the rectangle's width of 3 and not by the image's
    // 4. Row 0 lies above the rectangle and stays 0.
    EXPECT_EQ(image.GetRow(1)[3], 0);
    EXPECT_EQ(image.GetRow(1)[9], 2);
    EXPECT_EQ(image.GetRow(2)[3], 3);
    EXPECT_EQ(image.GetRow(0)[3], 0);
    ColorRGBAf read[6];
    ASSERT_TRUE(GetImagePixels(image.GetData(), 4, 3, kTexFormatRGB24, 1, 1, 3, 2, read));
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(read[i].r * 255.0f, float(i));
}

TEST(PixelAccess, Pixels32ReorderAndFillChannels)
{
    struct Case {
        TextureFormat format;
        std::vector<uint8_t> pixel;
        uint32_t word;  // r in the low byte
    };
    // Floats out of range must clamp on the way to bytes: 2 gives 0xFF, 0.5 gives 0x80 and -1
    // gives 0. With alpha 1 on top the word reads 0xFF0080FF.
    const float floats[4] = {2.0f, 0.5f, -1.0f, 1.0f};
    std::vector<uint8_t> floatBytes(16);
    std::memcpy(floatBytes.data(), floats, 16);
    const Case cases[] = {
        {kTexFormatAlpha8, {0x40}, 0x40FFFFFFu},        {kTexFormatRGB24, {1, 2, 3}, 0xFF030201u},
        {kTexFormatRGB565, {0x1F, 0xF8}, 0xFFFF00FFu},  {kTexFormatRGBA32, {1, 2, 3, 4}, 0x04030201u},
        {kTexFormatARGB32, {4, 1, 2, 3}, 0x04030201u},  {kTexFormatBGRA32, {3, 2, 1, 4}, 0x04030201u},
        {kTexFormatRGBAFloat, floatBytes, 0xFF0080FFu},
    };
    for (const Case& c : cases) {
        ColorRGBA32 out;
        ASSERT_TRUE(GetImagePixels32(c.pixel.data(), 1, 1, c.format, 0, 0, 1, 1, &out)) << c.format;
        uint32_t word;
        // The expected words have r lowest, which matches the copied bytes only on a little-endian
        // machine.
        std::memcpy(&word, &out, 4);
        EXPECT_EQ(word, c.word) << "format " << c.format;
    }
}

// Reads of compressed images decode only the blocks they touch; what they answer is the whole image's decode.
TEST(PixelAccess, CompressedReadsMatchTheWholeImageDecode)
{
    const TextureFormat formats[] = {kTexFormatDXT1,       kTexFormatDXT5,        kTexFormatETC_RGB4,
                                     kTexFormatETC2_RGBA8, kTexFormatEAC_RG,      kTexFormatATC_RGBA8,
                                     kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA2, kTexFormatASTC_RGBA_4x4};
    // A square power of two, as PVRTC commonly requires, and several blocks in each direction, so
    // that a rectangle can touch some blocks and miss others.
    const int32_t size = 16;
    for (TextureFormat format : formats) {
        const std::string name = "format " + std::to_string(format);
        std::vector<uint8_t> blocks(size_t(CalculateImageSize(size, size, format)));
        // A fixed seed gives the same blocks on every run, and adding the format gives each one
        // its own sequence. Unsigned arithmetic wraps by definition, and the top byte is used
        // because the low bits of such a generator repeat quickly.
        uint32_t seed = 0x1234567u + uint32_t(format);
        for (uint8_t& b : blocks) {
            seed = seed * 1664525u + 1013904223u;
            b = uint8_t(seed >> 24);
        }
        std::vector<ColorRGBA32> whole(size * size);
        ASSERT_TRUE(DecompressNativeTextureFormat(format, size, size, blocks.data(), size, size,
                                                  reinterpret_cast<uint8_t*>(whole.data())))
            << name;
        // Does no range check, so callers must bring x and y into 0..15 first.
        auto at = [&](int32_t x, int32_t y) { return whole[size_t(y * size + x)]; };

        // Columns 3..9 and rows 5..10 start and end inside 4x4 blocks, so the read has to cut
        // partial blocks on every side.
        std::vector<ColorRGBA32> rect(7 * 6);
        ASSERT_TRUE(GetImagePixels32(blocks.data(), size, size, format, 3, 5, 7, 6, rect.data())) << name;
        std::vector<ColorRGBAf> rectf(7 * 6);
        ASSERT_TRUE(GetImagePixels(blocks.data(), size, size, format, 3, 5, 7, 6, rectf.data())) << name;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 7; ++x) {
                const ColorRGBA32 expected = at(3 + x, 5 + y);
                EXPECT_EQ(Word(rect[size_t(y * 7 + x)]), Word(expected)) << name << " " << x << "," << y;
                EXPECT_FLOAT_EQ(rectf[size_t(y * 7 + x)].g * 255.0f, float(expected.g)) << name;
            }
        for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 9}, std::pair{15, 15}, std::pair{-1, 2}}) {
            const ColorRGBAf c = GetImagePixel(blocks.data(), size, size, format, false, x, y);
            // Adding the size before the remainder turns -1 into 15; -1 % 16 alone would be -1 and
            // index outside the reference.
            const ColorRGBA32 expected = at((x + size) % size, y);
            EXPECT_FLOAT_EQ(c.r * 255.0f, float(expected.r)) << name << " " << x << "," << y;
            EXPECT_FLOAT_EQ(c.a * 255.0f, float(expected.a)) << name << " " << x << "," << y;
        }
        // Inside the image the four samples come from one rectangle read; at the edge from single reads.
        for (auto [u, v] : {std::pair{0.40625f, 0.65625f}, std::pair{0.99f, 0.0f}}) {
            const ColorRGBAf c = GetImagePixelBilinear(blocks.data(), size, size, format, false, u, v);
            // The first pair gives (6.5, 10.5), well inside the image, with all four samples
            // weighted equally. The second gives x = 15.84, whose right neighbour is column 16 and
            // wraps to 0.
            const float px = u * size, py = v * size;
            // The cast truncates, which equals rounding down only because neither coordinate is
            // negative here.
            const int32_t x0 = int32_t(px), y0 = int32_t(py);
            const float fx = px - x0, fy = py - y0;
            auto red = [&](int32_t x, int32_t y) { return float(at(x % size, y % size).r) / 255.0f; };
            const float expected = (red(x0, y0) * (1 - fx) + red(x0 + 1, y0) * fx) * (1 - fy) +
                                   (red(x0, y0 + 1) * (1 - fx) + red(x0 + 1, y0 + 1) * fx) * fy;
            EXPECT_NEAR(c.r, expected, 1e-5f) << name << " at " << u << "," << v;
        }
    }
}

// No bytes of a refused read are left for the caller to meet: the output is zero-filled.
TEST(PixelAccess, RefusedReadsHandOutZeros)
{
    std::vector<uint8_t> dxt1(CalculateImageSize(8, 8, kTexFormatDXT1), 0xAB);
    // Filled with 7 so that the zeros checked at the end can only have been written by the refused
    // call.
    std::vector<ColorRGBAf> out(4, ColorRGBAf(7, 7, 7, 7));
    LogCapture log;
    // The columns fit, 6 + 2 = 8, but the rows do not, 7 + 2 > 8.
    EXPECT_FALSE(GetImagePixels(dxt1.data(), 8, 8, kTexFormatDXT1, 6, 7, 2, 2, out.data()));  // out of bounds
    std::vector<ColorRGBA32> out32(4, ColorRGBA32{7, 7, 7, 7});
    PixelImage argb4444(2, 2, kTexFormatARGB4444);
    // This rectangle is in bounds, so the format alone causes the refusal: ARGB4444 can be read
    // pixel by pixel but not as a rectangle.
    EXPECT_FALSE(GetImagePixels32(argb4444.GetData(), 2, 2, kTexFormatARGB4444, 0, 0, 2, 2, out32.data()));
    log.Stop();
    for (const ColorRGBAf& c : out)
        EXPECT_EQ(c.r, 0.0f);
    for (const ColorRGBA32& c : out32)
        EXPECT_EQ(c.r, 0);
}

TEST(PixelAccess, DecodeValuesForEncodings)
{
    struct Case {
        int32_t usage;
        bool linear;
        float intensity;
        Vector4f expected;
    };
    // For usage 0 in linear space the intensity is converted from sRGB: 0.04 takes the straight
    // part, / 12.92, 0.5 takes the curve to 0.214, and 2, being above 1, uses a plain power of
    // 2.2. Usage 2 scales by 5: 5 * 0.5 = 2.5 in gamma space, and 5 to the power 2.2 = 34.49 in
    // linear. Usage 4's 2 and -1 stretch 0..1 to -1..1. The unknown value 42 gets the same neutral
    // result as 3 and 6, whatever the intensity.
    const Case cases[] = {
        {0, false, 0.5f, {0.5f, 0.01f, 0, 0}},
        {0, true, 0.5f, {0.21404114f, 0.01f, 0, 0}},
        {0, true, 0.04f, {0.04f / 12.92f, 0.01f, 0, 0}},
        {0, true, 2.0f, {std::pow(2.0f, 2.2f), 0.01f, 0, 0}},
        {1, true, 0.5f, {1.0f, 0.01f, 0, 0}},
        {7, false, 3.0f, {6.0f, 0.01f, 0, 0}},
        {2, false, 0.5f, {2.5f, 1.0f, 0, 0}},
        {2, true, 1.0f, {34.493244f, 2.2f, 0, 0}},
        {5, true, 1.0f, {34.493244f, 2.2f, 0, 0}},
        {4, true, 9.0f, {2.0f, 0.01f, -1.0f, 0}},
        {3, false, 9.0f, {1.0f, 0.01f, 0, 0}},
        {6, true, 9.0f, {1.0f, 0.01f, 0, 0}},
        {42, true, 9.0f, {1.0f, 0.01f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector4f v = TextureDecodeValuesForEncoding(c.usage, c.linear, c.intensity);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-5f)
                << "usage " << c.usage << " linear " << c.linear << " [" << i << "]";
    }
}

}  // namespace
