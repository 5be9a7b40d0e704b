#include "Runtime/Textures/ImageDecoding.h"

#include "Runtime/Textures/TestSupport/ImageFileTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ARGB = std::array<uint8_t, 4>;

// The decoded pixel at (x, y counted from the file's top), as a, r, g, b whichever order was asked for.
ARGB DecodedPixel(const TestDecodeTarget& target, int x, int yFromTop, bool rgbaOrder)
{
    const uint8_t* p = target.Pixel(x, target.height - 1 - yFromTop);
    return rgbaOrder ? ARGB{p[3], p[0], p[1], p[2]} : ARGB{p[0], p[1], p[2], p[3]};
}

struct PNGCase {
    const char* name;
    TestPNG png;
    std::vector<ARGB> expected;  // top row first, as a, r, g, b
};

std::vector<PNGCase> PNGCases()
{
    std::vector<PNGCase> cases;
    {
        // Every pixel distinct, so a flipped or shifted row shows.
        TestPNG png{.width = 3, .height = 2, .colourType = 2};
        png.rows = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52, 60, 61, 62};
        cases.push_back({"rgb",
                         png,
                         {{255, 10, 11, 12},
                          {255, 20, 21, 22},
                          {255, 30, 31, 32},
                          {255, 40, 41, 42},
                          {255, 50, 51, 52},
                          {255, 60, 61, 62}}});
    }
    {
        TestPNG png{.width = 2, .height = 1, .colourType = 6};
        png.rows = {1, 2, 3, 4, 5, 6, 7, 8};
        cases.push_back({"rgba", png, {{4, 1, 2, 3}, {8, 5, 6, 7}}});
    }
    {
        TestPNG png{.width = 2, .height = 2, .colourType = 4};
        png.rows = {100, 7, 150, 0, 200, 255, 50, 128};
        cases.push_back(
            {"grey-alpha", png, {{7, 100, 100, 100}, {0, 150, 150, 150}, {255, 200, 200, 200}, {128, 50, 50, 50}}});
    }
    {
        // 2 bits per index, entry 1 half transparent through tRNS, entries past the tRNS list opaque.
        TestPNG png{.width = 3, .height = 1, .colourType = 3, .bitDepth = 2};
        png.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        png.paletteAlpha = {255, 128};
        png.rows = {0b00011000};
        cases.push_back({"palette-trns", png, {{255, 255, 0, 0}, {128, 0, 255, 0}, {255, 0, 0, 255}}});
    }
    {
        TestPNG png{.width = 2, .height = 1, .colourType = 2};
        png.transparentColour = {9, 8, 7};
        png.rows = {9, 8, 7, 9, 8, 6};
        cases.push_back({"rgb-trns", png, {{0, 9, 8, 7}, {255, 9, 8, 6}}});
    }
    {
        TestPNG png{.width = 2, .height = 1, .colourType = 0};
        png.transparentColour = {33};
        png.rows = {33, 34};
        cases.push_back({"grey-trns", png, {{0, 33, 33, 33}, {255, 34, 34, 34}}});
    }
    {
        TestPNG png{.width = 4, .height = 1, .colourType = 0, .bitDepth = 1};
        png.rows = {0b10100000};
        cases.push_back(
            {"grey-1bit", png, {{255, 255, 255, 255}, {255, 0, 0, 0}, {255, 255, 255, 255}, {255, 0, 0, 0}}});
    }
    {
        // Samples in machine order: only the high byte survives.
        TestPNG png{.width = 1, .height = 1, .colourType = 6, .bitDepth = 16};
        const uint16_t samples[4] = {0x12AB, 0x34CD, 0x56EF, 0x7801};
        png.rows.resize(8);
        std::memcpy(png.rows.data(), samples, 8);
        cases.push_back({"rgba-16bit", png, {{0x78, 0x12, 0x34, 0x56}}});
    }
    {
        // Adam7 puts these pixels in different passes; each must land once, in its place.
        TestPNG png{.width = 5, .height = 5, .colourType = 2, .interlaced = true};
        std::vector<ARGB> expected;
        for (int i = 0; i < 25; ++i) {
            png.rows.insert(png.rows.end(), {uint8_t(i * 10), uint8_t(i), uint8_t(255 - i)});
            expected.push_back({255, uint8_t(i * 10), uint8_t(i), uint8_t(255 - i)});
        }
        cases.push_back({"interlaced", png, expected});
    }
    {
        // File gamma 1/2 against the display's 2.0 corrects nothing; a linear file (1.0) is brightened.
        TestPNG png{.width = 2, .height = 1, .colourType = 0, .gamma = 0.5};
        png.rows = {64, 200};
        cases.push_back({"gamma-neutral", png, {{255, 64, 64, 64}, {255, 200, 200, 200}}});
        png.gamma = 1.0;
        cases.push_back({"gamma-linear", png, {{255, 128, 128, 128}, {255, 226, 226, 226}}});
    }
    return cases;
}

TEST(ImageDecoding, PNGLayoutsDecodeToEightBitARGBOrRGBABottomRowFirst)
{
    for (const PNGCase& c : PNGCases()) {
        const std::vector<uint8_t> file = MakeTestPNG(c.png);
        ASSERT_FALSE(file.empty()) << c.name;
        for (bool rgbaOrder : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (rgbaOrder ? " rgba" : " argb"));
            TestDecodeTarget target;
            ASSERT_TRUE(DecodePNGImage(file.data(), file.size(), rgbaOrder, target));
            EXPECT_EQ(target.format, rgbaOrder ? kTexFormatRGBA32 : kTexFormatARGB32);
            ASSERT_EQ(target.width, c.png.width);
            ASSERT_EQ(target.height, c.png.height);
            for (int y = 0; y < c.png.height; ++y)
                for (int x = 0; x < c.png.width; ++x) {
                    const ARGB expected = c.expected[size_t(y) * c.png.width + x];
                    const ARGB got = DecodedPixel(target, x, y, rgbaOrder);
                    for (int channel = 0; channel < 4; ++channel)
                        EXPECT_NEAR(got[channel], expected[channel], 1) << x << "," << y << " channel " << channel;
                }
        }
    }
}

TEST(ImageDecoding, DataThatIsNotAWholePNGFailsWithoutReadingPastIt)
{
    TestPNG png{.width = 6, .height = 4, .colourType = 6, .interlaced = true};
    for (int i = 0; i < 6 * 4 * 4; ++i)
        png.rows.push_back(uint8_t(i * 37));
    const std::vector<uint8_t> file = MakeTestPNG(png);
    // Every cut, header to the last byte of the end chunk: each copy is exactly as long as the data, so a read
    // past it is caught by the address sanitizer.
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(length));
        TestDecodeTarget target;
        EXPECT_FALSE(DecodePNGImage(cut.data(), cut.size(), false, target));
    }
    TestDecodeTarget whole;
    EXPECT_TRUE(DecodePNGImage(file.data(), file.size(), false, whole));

    std::vector<uint8_t> badSignature = file;
    badSignature[1] = 'Q';
    TestDecodeTarget target;
    EXPECT_FALSE(DecodePNGImage(badSignature.data(), badSignature.size(), false, target));
    EXPECT_EQ(target.prepareCalls, 0);
}

TEST(ImageDecoding, TheFirstByteChoosesTheDecoder)
{
    TestPNG png{.width = 1, .height = 1, .colourType = 2, .rows = {1, 2, 3}};
    const std::vector<uint8_t> pngFile = MakeTestPNG(png);
    const std::vector<uint8_t> jpegFile = MakeTestJPEG(8, 8, std::vector<uint8_t>(8 * 8 * 3, 90));
    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00";
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool decodes;
        TextureFormat format;
    };
    const Case cases[] = {
        {"png", pngFile, true, kTexFormatARGB32},
        {"jpeg", jpegFile, true, kTexFormatRGB24},
        {"gif", std::vector<uint8_t>(gif.begin(), gif.end()), false, TextureFormat(0)},
        {"empty", {}, false, TextureFormat(0)},
        {"one 0x89 byte", {0x89}, false, TextureFormat(0)},
        {"one 0xFF byte", {0xFF}, false, TextureFormat(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDecodeTarget target;
        EXPECT_EQ(DecodeImageData(c.data.data(), c.data.size(), false, target), c.decodes);
        EXPECT_EQ(target.format, c.format);
    }
    TestDecodeTarget target;
    EXPECT_FALSE(DecodeImageData(nullptr, 10, false, target));
}

// The row-order and layout the engine gives a JPEG, against the library's own top-down decode.
void ExpectSameAsReferenceDecode(const std::vector<uint8_t>& file, bool rgbaOrder)
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(DecodeTestJPEG(file, width, height, reference));
    TestDecodeTarget target;
    ASSERT_TRUE(DecodeJPEGImage(file.data(), file.size(), rgbaOrder, target));
    EXPECT_EQ(target.format, rgbaOrder ? kTexFormatRGBA32 : kTexFormatRGB24);
    ASSERT_EQ(target.width, width);
    ASSERT_EQ(target.height, height);
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* expected = reference.data() + (size_t(y) * width + x) * 3;
            const uint8_t* got = target.Pixel(x, height - 1 - y);
            mismatches += std::memcmp(got, expected, 3) != 0 || (rgbaOrder && got[3] != 255);
        }
    EXPECT_EQ(mismatches, 0);
}

std::vector<uint8_t> GradientRGB(int width, int height)
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), {uint8_t(x * 255 / width), uint8_t(y * 255 / height), uint8_t((x + y) * 3)});
    return rgb;
}

TEST(ImageDecoding, JPEGDecodesBottomRowFirstLikeTheLibrary)
{
    const int width = 37;
    const int height = 21;
    for (bool progressive : {false, true})
        for (bool rgbaOrder : {false, true}) {
            SCOPED_TRACE(testing::Message() << (progressive ? "progressive" : "baseline") << rgbaOrder);
            ExpectSameAsReferenceDecode(MakeTestJPEG(width, height, GradientRGB(width, height), 90, progressive),
                                        rgbaOrder);
        }
}

TEST(ImageDecoding, ACutJPEGDecodesToTheEndAsIfItWereComplete)
{
    const int width = 48;
    const int height = 48;
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const std::vector<uint8_t> file = MakeTestJPEG(width, height, GradientRGB(width, height), 90, progressive);
        // Halfway through the first scan's data: between its start-of-scan marker and the next marker.
        auto nextMarker = [&file](size_t from, uint8_t wanted) {
            for (size_t i = from; i + 1 < file.size(); ++i)
                if (file[i] == 0xFF && file[i + 1] != 0 && (wanted == 0 ? file[i + 1] != 0xFF : file[i + 1] == wanted))
                    return i;
            return file.size();
        };
        const size_t scan = nextMarker(2, 0xDA);
        const size_t cutAt = (scan + nextMarker(scan + 2, 0)) / 2;
        const std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(cutAt));
        // The whole height is written and matches what the library's own memory source makes of the cut data.
        ExpectSameAsReferenceDecode(cut, false);
    }
    // Cut inside the header there is no image to decode.
    const std::vector<uint8_t> file = MakeTestJPEG(8, 8, GradientRGB(8, 8));
    const std::vector<uint8_t> header(file.begin(), file.begin() + 40);
    TestDecodeTarget target;
    EXPECT_FALSE(DecodeJPEGImage(header.data(), header.size(), false, target));
    EXPECT_EQ(target.prepareCalls, 0);
}

uint32_t ChunkCRC(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header declares another size: all a decoder reads before it asks for the pixels.
std::vector<uint8_t> PNGWithSize(uint32_t width, uint32_t height)
{
    TestPNG small{.width = 1, .height = 1, .colourType = 6, .rows = {1, 2, 3, 4}};
    std::vector<uint8_t> file = MakeTestPNG(small);
    // The header chunk's type is bytes 12 to 15, width and height 16 to 23, its CRC (over type and data) 29 to 32.
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = uint8_t(width >> (24 - 8 * i));
        file[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    const uint32_t crc = ChunkCRC(file.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        file[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

// The same for a JPEG: the frame header's height and width (a baseline or a progressive frame).
std::vector<uint8_t> JPEGWithSize(uint16_t width, uint16_t height, bool progressive = false)
{
    std::vector<uint8_t> file = MakeTestJPEG(8, 8, GradientRGB(8, 8), 90, progressive);
    const uint8_t frameMarker = progressive ? 0xC2 : 0xC0;
    for (size_t i = 2; i + 9 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == frameMarker) {
            file[i + 5] = uint8_t(height >> 8);
            file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8);
            file[i + 8] = uint8_t(width);
            break;
        }
    return file;
}

TEST(ImageDecoding, AnImageAboveTheSizeCapFailsWithAnErrorBeforeAnythingIsAllocated)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"png 16384 x 16384", PNGWithSize(16384, 16384)},
        {"png 1000000 x 100", PNGWithSize(1000000, 100)},
        {"jpeg 60000 x 60000", JPEGWithSize(60000, 60000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDecodeTarget target;
        LogCapture capture;
        EXPECT_FALSE(DecodeImageData(c.file.data(), c.file.size(), false, target));
        const std::string log = capture.Stop();
        EXPECT_EQ(LogCapture::CountOccurrences(log, "too large to decode"), 1) << log;
        EXPECT_EQ(target.prepareCalls, 0);
    }
    // The cap itself is allowed: 8192 x 8192 ARGB is exactly 256 MiB.
    LogCapture capture;
    EXPECT_TRUE(CheckDecodeTargetSize(kMaxDecodedImageBytes, 8192, 8192));
    EXPECT_FALSE(CheckDecodeTargetSize(kMaxDecodedImageBytes + 1, 8192, 8193));
    EXPECT_NE(capture.Stop().find("Image of 8192 x 8193 pixels is too large to decode"), std::string::npos);
}

// A side above the largest a texture takes is refused as soon as the header is read, even when the image's
// bytes stay under the cap: a few hundred bytes of progressive JPEG declaring 60000 x 1118 would otherwise have
// the library allocate some 200 MiB of coefficients before the target could refuse the width.
TEST(ImageDecoding, AJPEGSideAboveTheLimitFailsRightAfterTheHeader)
{
    struct Case {
        const char* name;
        uint16_t width, height;
        bool progressive;
    };
    const Case cases[] = {
        {"progressive 60000 x 1118", 60000, 1118, true},
        {"baseline 1118 x 60000", 1118, 60000, false},
        {"one past the limit wide", uint16_t(kMaxDecodedImageSide + 1), 8, true},
        {"one past the limit high", 8, uint16_t(kMaxDecodedImageSide + 1), false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = JPEGWithSize(c.width, c.height, c.progressive);
        ASSERT_LT(file.size(), 2048u);
        for (bool rgbaOrder : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rgbaOrder ? " rgba" : " rgb"));
            TestDecodeTarget target;
            LogCapture capture;
            EXPECT_FALSE(DecodeJPEGImage(file.data(), file.size(), rgbaOrder, target));
            const std::string log = capture.Stop();
            EXPECT_EQ(LogCapture::CountOccurrences(log, "too large to decode"), 1) << log;
            EXPECT_NE(log.find(std::to_string(c.width) + " x " + std::to_string(c.height)), std::string::npos) << log;
            EXPECT_EQ(target.prepareCalls, 0);
        }
    }
    // The limit itself is a side a texture takes: the decode goes on to ask for the pixels.
    const std::vector<uint8_t> file = JPEGWithSize(uint16_t(kMaxDecodedImageSide), 8, true);
    TestDecodeTarget target;
    target.refuse = true;
    LogCapture capture;
    EXPECT_FALSE(DecodeJPEGImage(file.data(), file.size(), false, target));
    EXPECT_EQ(capture.Stop().find("too large to decode"), std::string::npos);
    EXPECT_EQ(target.prepareCalls, 1);
}

TEST(ImageDecoding, ARefusedTargetFailsTheDecode)
{
    TestPNG png{.width = 2, .height = 2, .colourType = 2, .rows = std::vector<uint8_t>(12, 7)};
    const std::vector<std::vector<uint8_t>> files = {MakeTestPNG(png), MakeTestJPEG(8, 8, GradientRGB(8, 8))};
    for (const std::vector<uint8_t>& file : files) {
        TestDecodeTarget target;
        target.refuse = true;
        EXPECT_FALSE(DecodeImageData(file.data(), file.size(), false, target));
        EXPECT_EQ(target.prepareCalls, 1);
    }
}

// A mismatched view (a target that ignores the size asked for) would have rows written past its end.
class WrongSizeTarget : public ImageDecodeTarget {
public:
    PixelImageView Prepare(TextureFormat format, int32_t width, int32_t height) override
    {
        return PixelImageView(1, 1, 4, format, m_Pixel);
    }
    uint8_t m_Pixel[16] = {};
};

TEST(ImageDecoding, AViewOfAnotherSizeIsRefused)
{
    TestPNG png{.width = 4, .height = 4, .colourType = 2, .rows = std::vector<uint8_t>(48, 7)};
    const std::vector<std::vector<uint8_t>> files = {MakeTestPNG(png), MakeTestJPEG(8, 8, GradientRGB(8, 8))};
    for (const std::vector<uint8_t>& file : files) {
        WrongSizeTarget target;
        EXPECT_FALSE(DecodeImageData(file.data(), file.size(), false, target));
    }
}

TEST(ImageDecoding, ThePlaceholderIsARedQuestionMarkOnWhite)
{
    // Top row first as it shows.
    const char* const kShown[8] = {"..####..", ".##..##.", ".##..##.", "....##..",
                                   "...##...", "........", "...##...", "...##..."};
    const uint8_t* pixels = GetImagePlaceholderPixels();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint8_t* pixel = pixels + ((7 - y) * 8 + x) * 3;
            const bool red = kShown[y][x] == '#';
            EXPECT_EQ(pixel[0], 255);
            EXPECT_EQ(pixel[1], red ? 0 : 255);
            EXPECT_EQ(pixel[2], red ? 0 : 255);
        }
}

}  // namespace
