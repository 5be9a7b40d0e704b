#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Pixel = std::array<uint8_t, 4>;

// A decoded image: width x height RGBA32 pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    Pixel At(int x, int y) const
    {
        const uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Decodes into a destination of exactly destWidth x destHeight pixels; the source must hold the image's size
// exactly (the sanitizer builds catch reads past it).
Image Decode(TextureFormat format, int width, int height, const std::vector<uint8_t>& source, int destWidth = 0,
             int destHeight = 0)
{
    EXPECT_EQ(source.size(), size_t(CalculateImageSize(width, height, format)));
    Image image;
    image.width = destWidth > 0 ? destWidth : width;
    image.height = destHeight > 0 ? destHeight : height;
    image.bytes.assign(size_t(image.width) * image.height * 4, 0xCD);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, source.data(), image.width, image.height,
                                              image.bytes.data()));
    return image;
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

void ExpectAll(const Image& image, Pixel expected)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(image.At(x, y), expected) << "pixel (" << x << ", " << y << ")";
}

// ---- The front end ----

TEST(TextureDecompression, RefusalsZeroFillTheDestination)
{
    const std::vector<uint8_t> source(256, 0x5A);
    struct Case {
        const char* what;
        TextureFormat format;
        int width, height;
        const uint8_t* source;
    };
    const Case kCases[] = {
        {"uncompressed RGBA32", kTexFormatRGBA32, 4, 4, source.data()},
        {"uncompressed Alpha8", kTexFormatAlpha8, 4, 4, source.data()},
        {"value 0", TextureFormat(0), 4, 4, source.data()},
        {"value 22", TextureFormat(22), 4, 4, source.data()},
        {"value 37", TextureFormat(37), 4, 4, source.data()},
        {"past the last format", kTexFormatCount, 4, 4, source.data()},
        {"negative format", TextureFormat(-1), 4, 4, source.data()},
        {"zero width", kTexFormatDXT1, 0, 4, source.data()},
        {"negative height", kTexFormatETC2_RGB, 4, -4, source.data()},
        {"huge side", kTexFormatDXT5, 1 << 20, 4, source.data()},
        {"no source", kTexFormatDXT1, 4, 4, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> dest(4 * 4 * 4, 0xCD);
        EXPECT_FALSE(DecompressNativeTextureFormat(c.format, c.width, c.height, c.source, 4, 4, dest.data()));
        EXPECT_EQ(dest, std::vector<uint8_t>(dest.size(), 0));
    }
    // No destination: nothing to fill, still refused.
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatDXT1, 4, 4, source.data(), 4, 4, nullptr));
}

TEST(TextureDecompression, WritesOnlyTheDestinationsPixels)
{
    // One ETC2 block: 16 opaque pixels, of which a 3x2 destination takes the top-left ones, and no byte more.
    const std::vector<uint8_t> block = RandomBytes(8, 1);
    const Image whole = Decode(kTexFormatETC2_RGB, 4, 4, block);
    std::vector<uint8_t> dest(3 * 2 * 4 + 16, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, 4, 4, block.data(), 3, 2, dest.data()));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(std::memcmp(&dest[(y * 3 + x) * 4], &whole.bytes[(y * 4 + x) * 4], 4), 0);
            EXPECT_EQ(dest[(y * 3 + x) * 4 + 3], 255);
        }
    for (size_t i = 3 * 2 * 4; i < dest.size(); ++i)
        ASSERT_EQ(dest[i], 0xCD) << "byte " << i;

    // A destination larger than the image's blocks: the pixels no block reaches are zero, never left as found.
    const Image padded = Decode(kTexFormatDXT1, 4, 4, {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}, 6, 5);
    EXPECT_EQ(padded.At(3, 3), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(padded.At(4, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(padded.At(0, 4), (Pixel{0, 0, 0, 0}));
}

TEST(TextureDecompression, BlocksAreStoredRowMajor)
{
    // DXT1 blocks of flat colours: red, green, blue, white in storage order, on an 8x8 image (2x2 blocks) and
    // on a 16x4 one (4x1 blocks).
    const std::vector<uint8_t> blocks = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0,
                                         0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    const Pixel kColours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const Image square = Decode(kTexFormatDXT1, 8, 8, blocks);
    const Image row = Decode(kTexFormatDXT1, 16, 4, blocks);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(square.At(i % 2 * 4 + 1, i / 2 * 4 + 2), kColours[i]);
        EXPECT_EQ(row.At(i * 4 + 3, 1), kColours[i]);
    }
    // Sides that are no multiple of the block: a 6x6 image is 2x2 blocks.
    EXPECT_EQ(Decode(kTexFormatDXT1, 6, 6, blocks).At(5, 5), kColours[3]);
}

// ---- DXT ----

TEST(TextureDecompression, DXTPalettes)
{
    // End colours red (0xF800) and blue (0x001F); pixel i takes index i % 4, so row 0 shows the whole palette.
    const uint8_t kIndices[4] = {0xE4, 0xE4, 0xE4, 0xE4};
    auto colourBlock = [&](uint16_t c0, uint16_t c1) {
        return std::vector<uint8_t>{uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8),
                                    kIndices[0], kIndices[1],      kIndices[2], kIndices[3]};
    };
    // Four colours (first end above the second): the thirds, as GPUs weigh them.
    Image four = Decode(kTexFormatDXT1, 4, 4, colourBlock(0xF800, 0x001F));
    EXPECT_EQ(four.At(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(four.At(1, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(four.At(2, 0), (Pixel{170, 0, 84, 255}));
    EXPECT_EQ(four.At(3, 0), (Pixel{85, 0, 169, 255}));
    // Three colours and transparent black (first end not above the second).
    Image three = Decode(kTexFormatDXT1, 4, 4, colourBlock(0x001F, 0xF800));
    EXPECT_EQ(three.At(2, 0), (Pixel{128, 0, 128, 255}));
    EXPECT_EQ(three.At(3, 0), (Pixel{0, 0, 0, 0}));

    // DXT3 and DXT5 colour halves always have four colours; the alpha halves come first, and the bytes stay
    // r, g, b, a.
    std::vector<uint8_t> dxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};  // alpha nibbles 0..15
    const std::vector<uint8_t> colours = colourBlock(0x001F, 0xF800);
    dxt3.insert(dxt3.end(), colours.begin(), colours.end());
    const Image explicitAlpha = Decode(kTexFormatDXT3, 4, 4, dxt3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(explicitAlpha.At(i % 4, i / 4)[3], i * 17) << "pixel " << i;
    EXPECT_EQ(explicitAlpha.At(3, 0), (Pixel{169, 0, 85, 51}));
    EXPECT_EQ(explicitAlpha.At(0, 0), (Pixel{0, 0, 255, 0}));

    // DXT5 alpha: pixel i takes index i % 8. Eight steps when the first end is above the second, else six
    // steps, 0 and 255.
    auto alphaBlock = [&](uint8_t a0, uint8_t a1) {
        std::vector<uint8_t> block = {a0, a1, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA};
        block.insert(block.end(), colours.begin(), colours.end());
        return block;
    };
    const Image eight = Decode(kTexFormatDXT5, 4, 4, alphaBlock(255, 0));
    const Image six = Decode(kTexFormatDXT5, 4, 4, alphaBlock(0, 255));
    const uint8_t kEight[8] = {255, 0, 219, 183, 146, 110, 73, 37};
    const uint8_t kSix[8] = {0, 255, 50, 101, 152, 203, 0, 255};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(eight.At(i % 4, i / 4)[3], kEight[i]) << "index " << i;
        EXPECT_EQ(six.At(i % 4, i / 4)[3], kSix[i]) << "index " << i;
    }
}

// ---- ETC and EAC ----

// Big-endian 64-bit block words.
std::vector<uint8_t> Word(uint64_t word)
{
    std::vector<uint8_t> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[size_t(i)] = uint8_t(word >> (56 - 8 * i));
    return bytes;
}

TEST(TextureDecompression, ETCModes)
{
    // Pixel indices: most significant bits in 31-16, least in 15-0, pixel (x, y) at bit x * 4 + y.
    const uint64_t pixel10Index3 = (uint64_t(1) << (16 + 4)) | (uint64_t(1) << 4);  // pixel (1, 0): index 3
    struct Case {
        const char* mode;
        TextureFormat format;
        uint64_t word;
        Pixel at00, at10;  // pixel (0, 0) has index 0
    };
    const Case kCases[] = {
        // Individual: 4-bit bases 0x8 (left) and 0x4, table 0 (+2, +8, -2, -8).
        {"individual",
         kTexFormatETC2_RGB,
         0x8484840000000000ull | pixel10Index3,
         {138, 138, 138, 255},
         {128, 128, 128, 255}},
        // Differential: base 16 (132), difference 0, table 1 (+5, +17, -5, -17).
        {"differential",
         kTexFormatETC2_RGB,
         0x8080800600000000ull | (uint64_t(1) << 37) | pixel10Index3,
         {137, 137, 137, 255},
         {115, 115, 115, 255}},
        // The same block is ETC1 data.
        {"ETC1",
         kTexFormatETC_RGB4,
         0x8080800600000000ull | (uint64_t(1) << 37) | pixel10Index3,
         {137, 137, 137, 255},
         {115, 115, 115, 255}},
        // T: red overflows (base 31 + 3). Colour 1 = 0xF, 0x0, 0x0 (red bits 60-59 and 57-56); colour 2 =
        // 0x0, 0xF, 0x0; distance index 0 (3). Index 0 is colour 1, index 3 is colour 2 - 3.
        {"T",
         kTexFormatETC2_RGB,
         (uint64_t(0xFB) << 56) | (uint64_t(0x0F) << 40) | (uint64_t(1) << 33) | pixel10Index3,
         {255, 0, 0, 255},
         {0, 252, 0, 255}},
        // H: green underflows (0 - 4, bit 50). Colour 1 = 0xF, 0, 0 (bits 62-59), colour 2 = 0, 0, 0xF (bits
        // 38-35); colour 1 is the larger, so the distance index is 1 (6). Index 0 is colour 1 + 6, index 3
        // colour 2 - 6.
        {"H",
         kTexFormatETC2_RGB,
         (uint64_t(0xF) << 59) | (uint64_t(1) << 50) | (uint64_t(0xF) << 35) | (uint64_t(1) << 33) | pixel10Index3,
         {255, 6, 6, 255},
         {0, 0, 249, 255}},
        // Planar: blue underflows (0 - 4, bit 42). Origin black, horizontal red 63 (bits 38-34 and 32),
        // vertical green 127 (bits 12-6): red grows along x by a quarter of 255 per pixel.
        {"planar",
         kTexFormatETC2_RGB,
         (uint64_t(1) << 42) | (uint64_t(0x1F) << 34) | (uint64_t(1) << 33) | (uint64_t(1) << 32) | (0x7Full << 6),
         {0, 0, 0, 255},
         {64, 0, 0, 255}},
        // Punch-through, opaque flag clear: index 2 is transparent black, index 0 has no modifier.
        {"punch-through",
         kTexFormatETC2_RGBA1,
         0x8080800000000000ull | (uint64_t(1) << (16 + 4)),
         {132, 132, 132, 255},
         {0, 0, 0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        const Image image = Decode(c.format, 4, 4, Word(c.word));
        EXPECT_EQ(image.At(0, 0), c.at00);
        EXPECT_EQ(image.At(1, 0), c.at10);
    }
}

TEST(TextureDecompression, EACChannels)
{
    // Base 128, multiplier 2, table 0 (-3 -6 -9 -15 2 5 8 14); pixel (x, y) takes the 3-bit index at bits
    // 45 - 3 (x * 4 + y): pixel (0, 0) index 7 (+14), pixel (1, 0) index 3 (-15).
    const uint64_t indices = (uint64_t(7) << 45) | (uint64_t(3) << (45 - 12));
    const std::vector<uint8_t> alpha = Word((uint64_t(128) << 56) | (uint64_t(0x20) << 48) | indices);
    std::vector<uint8_t> rgba8 = alpha;
    const std::vector<uint8_t> colour = Word(0x8080800200000000ull);  // differential, flat 132 (+2: index 0)
    rgba8.insert(rgba8.end(), colour.begin(), colour.end());
    const Image withAlpha = Decode(kTexFormatETC2_RGBA8, 4, 4, rgba8);
    EXPECT_EQ(withAlpha.At(0, 0), (Pixel{134, 134, 134, 156}));
    EXPECT_EQ(withAlpha.At(1, 0), (Pixel{134, 134, 134, 98}));
    EXPECT_EQ(withAlpha.At(2, 0)[3], 122);  // index 0: -3 x 2

    // R11: base x 8 + 4 + modifier x multiplier x 8, scaled from 11 bits; RG11 is two of them.
    const Image red = Decode(kTexFormatEAC_R, 4, 4, alpha);
    EXPECT_EQ(red.At(0, 0), (Pixel{(((128 * 8 + 4 + 14 * 16) * 255 + 1023) / 2047), 0, 0, 255}));
    std::vector<uint8_t> rg = alpha;
    const std::vector<uint8_t> green = Word(uint64_t(255) << 56);  // base 255, multiplier 0: 2044 - 3
    rg.insert(rg.end(), green.begin(), green.end());
    const Image redGreen = Decode(kTexFormatEAC_RG, 4, 4, rg);
    EXPECT_EQ(redGreen.At(1, 0), (Pixel{(((128 * 8 + 4 - 15 * 16) * 255 + 1023) / 2047), 254, 0, 255}));

    // Signed: base -100 (0x9C); below zero reads as 0. Base -128 counts as -127.
    const Image negative = Decode(kTexFormatEAC_R_SIGNED, 4, 4, Word((uint64_t(0x9C) << 56) | (uint64_t(0x20) << 48)));
    EXPECT_EQ(negative.At(0, 0), (Pixel{0, 0, 0, 255}));
    const Image positive = Decode(kTexFormatEAC_RG_SIGNED, 4, 4, [&] {
        std::vector<uint8_t> b = Word((uint64_t(100) << 56) | (uint64_t(0x10) << 48) | indices);
        const std::vector<uint8_t> g = Word(uint64_t(0x80) << 56);
        b.insert(b.end(), g.begin(), g.end());
        return b;
    }());
    EXPECT_EQ(positive.At(0, 0), (Pixel{uint8_t(((100 * 8 + 14 * 8) * 255 + 511) / 1023), 0, 0, 255}));
}

// ---- ATC ----

TEST(TextureDecompression, ATCPalettes)
{
    // First colour RGB555 white-ish red (31, 0, 0), second RGB565 blue; row 0 shows indices 0..3.
    auto block = [](uint16_t c0, uint16_t c1) {
        return std::vector<uint8_t>{uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0xE4, 0xE4, 0xE4,
                                    0xE4};
    };
    const Image plain = Decode(kTexFormatATC_RGB4, 4, 4, block(0x7C00, 0x001F));
    EXPECT_EQ(plain.At(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(plain.At(1, 0), (Pixel{159, 0, 95, 255}));  // 5/8 first + 3/8 second
    EXPECT_EQ(plain.At(2, 0), (Pixel{95, 0, 159, 255}));
    EXPECT_EQ(plain.At(3, 0), (Pixel{0, 0, 255, 255}));
    // The top bit selects black, first - second / 4, first, second.
    const Image alternative = Decode(kTexFormatATC_RGB4, 4, 4, block(0x8000 | 0x7C00 | 0x1F, 0x001F));
    EXPECT_EQ(alternative.At(0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(alternative.At(1, 0), (Pixel{255, 0, 192, 255}));
    EXPECT_EQ(alternative.At(2, 0), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(alternative.At(3, 0), (Pixel{0, 0, 255, 255}));

    // ATC_RGBA8: an interpolated alpha block first.
    std::vector<uint8_t> withAlpha = {40, 40, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> colour = block(0x7C00, 0x001F);
    withAlpha.insert(withAlpha.end(), colour.begin(), colour.end());
    EXPECT_EQ(Decode(kTexFormatATC_RGBA8, 4, 4, withAlpha).At(3, 0), (Pixel{0, 0, 255, 40}));
}

// ---- PVRTC ----

// An 8-byte PVRTC block: the modulation word, then the colour word.
std::vector<uint8_t> PVRTCBlock(uint32_t modulation, uint32_t colour)
{
    std::vector<uint8_t> bytes(8);
    for (int i = 0; i < 4; ++i) {
        bytes[size_t(i)] = uint8_t(modulation >> (8 * i));
        bytes[size_t(4 + i)] = uint8_t(colour >> (8 * i));
    }
    return bytes;
}

// Opaque colour A (5, 5, 4 bits, bits 1-15) and B (5, 5, 5 bits, bits 16-31), mode bit clear.
uint32_t OpaqueColours(uint32_t ar, uint32_t ag, uint32_t ab4, uint32_t br, uint32_t bg, uint32_t bb)
{
    return 0x80008000u | (ar << 10) | (ag << 5) | (ab4 << 1) | (br << 26) | (bg << 21) | (bb << 16);
}

TEST(TextureDecompression, PVRTCFlatColoursAndModulation)
{
    struct Case {
        const char* what;
        TextureFormat format;
        int width, height;
        uint32_t modulation, colour;
        Pixel expected;
    };
    const uint32_t redAndBlue = OpaqueColours(31, 0, 0, 0, 0, 31);
    const Case kCases[] = {
        // 4 bits per pixel: weights 0, 3, 5, 8 for indices 0..3.
        {"4 bpp index 0", kTexFormatPVRTC_RGB4, 8, 8, 0x00000000, redAndBlue, {255, 0, 0, 255}},
        {"4 bpp index 1", kTexFormatPVRTC_RGB4, 8, 8, 0x55555555, redAndBlue, {159, 0, 95, 255}},
        {"4 bpp index 2", kTexFormatPVRTC_RGBA4, 8, 8, 0xAAAAAAAA, redAndBlue, {95, 0, 159, 255}},
        {"4 bpp index 3", kTexFormatPVRTC_RGBA4, 8, 8, 0xFFFFFFFF, redAndBlue, {0, 0, 255, 255}},
        // A 4x4 image still has a 2x2 grid (32 bytes).
        {"4 bpp, 4x4", kTexFormatPVRTC_RGB4, 4, 4, 0xFFFFFFFF, redAndBlue, {0, 0, 255, 255}},
        // Punch-through (mode bit): index 2 is half-way and transparent, index 1 half-way.
        {"punch-through index 2", kTexFormatPVRTC_RGBA4, 8, 8, 0xAAAAAAAA, redAndBlue | 1, {127, 0, 127, 0}},
        {"punch-through index 1", kTexFormatPVRTC_RGBA4, 8, 8, 0x55555555, redAndBlue | 1, {127, 0, 127, 255}},
        // Translucent colours: alpha 3 bits (x2, then 4 to 8 bits), colours 4 and 3 bits widened.
        {"translucent A", kTexFormatPVRTC_RGBA4, 8, 8, 0, 0x80007FFEu, {255, 255, 255, 238}},
        // 2 bits per pixel, 1-bit modulation: B for set bits.
        {"2 bpp bits clear", kTexFormatPVRTC_RGB2, 16, 8, 0x00000000, redAndBlue, {255, 0, 0, 255}},
        {"2 bpp bits set", kTexFormatPVRTC_RGBA2, 16, 8, 0xFFFFFFFF, redAndBlue, {0, 0, 255, 255}},
        {"2 bpp, 8x8", kTexFormatPVRTC_RGB2, 8, 8, 0xFFFFFFFF, redAndBlue, {0, 0, 255, 255}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> source;
        const std::vector<uint8_t> block = PVRTCBlock(c.modulation, c.colour);
        for (int i = 0; i < 4; ++i)  // a 2x2 grid
            source.insert(source.end(), block.begin(), block.end());
        const Image image = Decode(c.format, c.width, c.height, source);
        ExpectAll(image, c.expected);
    }
}

TEST(TextureDecompression, PVRTCMortonOrder)
{
    // Each block has its own flat colour A (red = storage index); a block's centre pixel shows its colour
    // alone. Grids of 4x2, 2x4 and 4x4 blocks: y in the lowest bit, x above it, the longer side's rest on top.
    struct Case {
        int width, height;
    };
    const Case kCases[] = {{16, 8}, {8, 16}, {16, 16}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const int blocksX = c.width / 4, blocksY = c.height / 4;
        std::vector<uint8_t> source;
        for (int i = 0; i < blocksX * blocksY; ++i) {
            const std::vector<uint8_t> block = PVRTCBlock(0, OpaqueColours(uint32_t(i), 0, 0, 0, 0, 0));
            source.insert(source.end(), block.begin(), block.end());
        }
        const Image image = Decode(kTexFormatPVRTC_RGB4, c.width, c.height, source);
        for (int by = 0; by < blocksY; ++by)
            for (int bx = 0; bx < blocksX; ++bx) {
                int index = 0;
                if (blocksX == blocksY)
                    index = (by & 1) | ((bx & 1) << 1) | ((by & 2) << 1) | ((bx & 2) << 2);
                else if (blocksX > blocksY)
                    index = (by & 1) | ((bx & 1) << 1) | ((bx >> 1) << 2);
                else
                    index = (by & 1) | ((bx & 1) << 1) | ((by >> 1) << 2);
                const uint8_t red = uint8_t((index << 3) | (index >> 2));
                EXPECT_EQ(image.At(bx * 4 + 2, by * 4 + 2), (Pixel{red, 0, 0, 255})) << "block " << bx << ", " << by;
            }
    }
}

TEST(TextureDecompression, PVRTCTwoBitInterpolatedModes)
{
    // Checkerboard values 3 (weight 8) in rows 0 and 2, 0 in rows 1 and 3; the pixels off the checkerboard
    // take the mean of their horizontal neighbours (8), of their vertical ones (0) or of all four (4). Bit 0
    // says "one direction", bit 20 "vertical"; their values repeat the bit above.
    struct Case {
        const char* mode;
        uint32_t modulation;
        Pixel offCheckerboardRow0;
    };
    const uint32_t blackAndWhite = OpaqueColours(0, 0, 0, 31, 31, 31) | 1;
    const Case kCases[] = {
        {"horizontal", 0x00EF00FF, {255, 255, 255, 255}},
        {"vertical", 0x00FF00FF, {0, 0, 0, 255}},
        {"all four", 0x00FF00FE, {127, 127, 127, 255}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        const std::vector<uint8_t> block = PVRTCBlock(c.modulation, blackAndWhite);
        std::vector<uint8_t> source;
        for (int i = 0; i < 4; ++i)
            source.insert(source.end(), block.begin(), block.end());
        const Image image = Decode(kTexFormatPVRTC_RGB2, 16, 8, source);
        EXPECT_EQ(image.At(0, 0), (Pixel{255, 255, 255, 255}));  // on the checkerboard
        EXPECT_EQ(image.At(1, 1), (Pixel{0, 0, 0, 255}));
        EXPECT_EQ(image.At(1, 0), c.offCheckerboardRow0);
        EXPECT_EQ(image.At(8, 4), (Pixel{255, 255, 255, 255}));  // the next block, across its edges
        EXPECT_EQ(image.At(9, 4), c.offCheckerboardRow0);
    }
}

// ---- ASTC ----

// A void-extent block: one RGBA16 colour over the whole footprint.
std::vector<uint8_t> ConstantASTCBlock(uint16_t r, uint16_t g, uint16_t b, uint16_t a, bool hdr = false)
{
    std::vector<uint8_t> bytes(16, 0xFF);
    bytes[0] = 0xFC;
    bytes[1] = hdr ? 0xFF : 0xFD;  // bit 8 set (0x1FC), bit 9 the HDR flag, bits 10-11 set
    const uint16_t colour[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        bytes[size_t(8 + 2 * i)] = uint8_t(colour[i]);
        bytes[size_t(9 + 2 * i)] = uint8_t(colour[i] >> 8);
    }
    return bytes;
}

TEST(TextureDecompression, ASTCFootprints)
{
    // Every footprint, as RGB and RGBA formats, on an image that is no multiple of it: 2x2 blocks of a
    // constant colour, then a reserved block (error colour) and an HDR one, which the LDR profile refuses.
    const int kSides[6] = {4, 5, 6, 8, 10, 12};
    for (int i = 0; i < 12; ++i) {
        const TextureFormat format = TextureFormat(kTexFormatASTC_RGB_4x4 + i);
        const int side = kSides[i % 6];
        SCOPED_TRACE(testing::Message() << "format " << format);
        std::vector<uint8_t> source = ConstantASTCBlock(0xFFFF, 0x8000, 0x0000, 0x4000);
        const std::vector<uint8_t> reserved(16, 0);
        const std::vector<uint8_t> hdr = ConstantASTCBlock(0x3C00, 0x3C00, 0x3C00, 0x3C00, true);
        source.insert(source.end(), reserved.begin(), reserved.end());
        source.insert(source.end(), hdr.begin(), hdr.end());
        const std::vector<uint8_t> last = ConstantASTCBlock(0, 0xFFFF, 0, 0xFFFF);
        source.insert(source.end(), last.begin(), last.end());
        const int size = side + 1;
        const Image image = Decode(format, size, size, source);
        EXPECT_EQ(image.At(side - 1, side - 1), (Pixel{255, 128, 0, 64}));
        EXPECT_EQ(image.At(side, 0), (Pixel{255, 0, 255, 255}));
        EXPECT_EQ(image.At(0, side), (Pixel{255, 0, 255, 255}));
        EXPECT_EQ(image.At(side, side), (Pixel{0, 255, 0, 255}));
    }
}

// ---- Area decoding ----

TEST(TextureDecompression, AreaDecodingMatchesTheWholeImage)
{
    struct Case {
        TextureFormat format;
        int width, height;
        int x, y, w, h;
        int blockWidth, decodedWidth;
    };
    const Case kCases[] = {
        {kTexFormatETC2_RGBA8, 16, 16, 5, 6, 1, 1, 4, 4},  // the block at (4, 4); the pixel at byte 36
        {kTexFormatDXT1, 16, 12, 3, 2, 6, 7, 4, 12},
        {kTexFormatEAC_RG_SIGNED, 12, 12, 0, 0, 12, 12, 4, 12},
        {kTexFormatATC_RGB4, 10, 10, 9, 9, 1, 1, 4, 4},
        {TextureFormat(kTexFormatASTC_RGB_4x4 + 1), 23, 17, 6, 4, 9, 8, 5, 10},  // 5x5 footprints
        {TextureFormat(kTexFormatASTC_RGBA_12x12), 30, 30, 13, 25, 2, 5, 12, 12},
        // PVRTC decodes whole; the larger side as block width keeps rows right in images taller than wide.
        {kTexFormatPVRTC_RGB4, 8, 16, 3, 10, 2, 3, 16, 8},
        {kTexFormatPVRTC_RGBA2, 32, 8, 20, 1, 4, 4, 32, 32},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", rectangle " << c.x << ", " << c.y);
        const std::vector<uint8_t> source =
            RandomBytes(size_t(CalculateImageSize(c.width, c.height, c.format)), uint32_t(c.format));
        const Image whole = Decode(c.format, c.width, c.height, source);
        const DecompressedImageArea area =
            DecompressImageArea(source.data(), c.width, c.height, c.format, c.x, c.y, c.w, c.h);
        ASSERT_NE(area.buffer, nullptr);
        EXPECT_EQ(area.blockWidth, c.blockWidth);
        EXPECT_EQ(area.decodedWidth, c.decodedWidth);
        const int s = area.blockWidth;
        const uint8_t* first = area.buffer + ((c.x % s) + (c.y % s) * area.decodedWidth) * 4;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const uint8_t* p = first + (size_t(y) * area.decodedWidth + x) * 4;
                ASSERT_EQ((Pixel{p[0], p[1], p[2], p[3]}), whole.At(c.x + x, c.y + y)) << x << ", " << y;
            }
        FreeWithLabel(area.buffer, kMemTempAlloc);
    }
}

TEST(TextureDecompression, AreaDecodingOfOtherFormatsAndOtherRectangles)
{
    const std::vector<uint8_t> source(16 * 16 * 4, 0x77);
    // Uncompressed formats are not decoded here: a zero-filled buffer, never uninitialised bytes.
    const DecompressedImageArea plain = DecompressImageArea(source.data(), 16, 16, kTexFormatRGBA32, 2, 3, 4, 5);
    ASSERT_NE(plain.buffer, nullptr);
    EXPECT_EQ(plain.blockWidth, 1);
    EXPECT_EQ(plain.decodedWidth, 4);
    for (int i = 0; i < 4 * 5 * 4; ++i)
        ASSERT_EQ(plain.buffer[i], 0) << i;
    FreeWithLabel(plain.buffer, kMemTempAlloc);

    // Rectangles outside the image, or empty, give no buffer at all.
    struct Case {
        int x, y, w, h;
    };
    const Case kOutside[] = {{-1, 0, 1, 1}, {0, -1, 1, 1}, {15, 0, 2, 1},        {0, 16, 1, 1},
                             {0, 0, 0, 1},  {0, 0, 1, -1}, {4, 4, 0x7FFFFFFF, 1}};
    for (const Case& c : kOutside) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        EXPECT_EQ(DecompressImageArea(source.data(), 16, 16, kTexFormatDXT5, c.x, c.y, c.w, c.h).buffer, nullptr);
    }
}

}  // namespace
