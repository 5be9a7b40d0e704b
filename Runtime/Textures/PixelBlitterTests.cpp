/*
 * Checks the integer blitter with hand-worked pixels, with a per-pixel reference and by sending
 * the same bytes through two routes. View wraps a byte vector as an image and Read turns result
 * bytes back into a pixel word, so expectations are written as little-endian pixel values.
 * ReferencePixel derives a conversion from the channel masks alone, for the test that runs the
 * integer pairs. ByteShufflesMatchGenericRows needs no expected values: it compares BlitPixels
 * with a Blitter that it sets up and drives row by row. The tests share no state and can run in
 * any order.
 */
#include "Runtime/Textures/PixelBlitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// rowBytes 0 means tightly packed rows. The view keeps the vector's data pointer, so the vector
// must not be resized while the view is in use.
PixelBuffer View(std::vector<uint8_t>& bytes, size_t w, size_t h, TextureFormat format, size_t rowBytes = 0)
{
    const PixelFormatDesc desc = GetPixelFormatDesc(format);
    PixelBuffer buffer;
    buffer.Init(w, h, rowBytes ? rowBytes : w * desc.BytesPerPixel(), desc, bytes.data());
    return buffer;
}

// Joins the bytes one by one, lowest first, so 3-byte pixels work and nothing after the pixel is
// read.
uint32_t Read(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// One pixel of `source` in format s converted to format d.
uint32_t ConvertOne(TextureFormat s, uint32_t source, TextureFormat d)
{
    // Four bytes hold the largest integer pixel; a narrower source format uses the low bytes of
    // the word.
    std::vector<uint8_t> src(4), dst(4, 0);
    memcpy(src.data(), &source, 4);
    BlitPixels(View(dst, 1, 1, d), View(src, 1, 1, s), kBlitNoScale);
    return Read(dst.data(), GetPixelFormatDesc(d).BytesPerPixel());
}

TEST(PixelFormatDesc, LayoutsOfTextureFormats)
{
    const PixelFormatDesc rgb565 = GetPixelFormatDesc(kTexFormatRGB565);
    EXPECT_EQ(rgb565.flags, 16u | kPixelInteger | kPixelColourLayout);
    EXPECT_EQ(rgb565.redMask, 0xF800u);
    EXPECT_EQ(rgb565.greenMask, 0x07E0u);
    EXPECT_EQ(rgb565.blueMask, 0x001Fu);
    EXPECT_EQ(rgb565.alphaMask, 0u);
    // top is the number of a channel's highest bit, and 255 stands for a channel that is absent.
    const uint8_t bits[4] = {5, 6, 5, 0}, tops[4] = {4, 10, 15, 255};  // blue, green, red, alpha
    EXPECT_EQ(memcmp(rgb565.bits, bits, 4), 0);
    EXPECT_EQ(memcmp(rgb565.top, tops, 4), 0);

    const PixelFormatDesc alpha8 = GetPixelFormatDesc(kTexFormatAlpha8);
    EXPECT_EQ(alpha8.flags, 8u | kPixelInteger | kPixelGreyLayout);
    EXPECT_EQ(alpha8.alphaMask, 0xFFu);
    EXPECT_EQ(alpha8.top[0], 255);
    EXPECT_EQ(alpha8.bits[3], 8);
    EXPECT_EQ(alpha8.top[3], 7);

    // In float layouts a mask bit numbers an element instead of pixel bits, so alpha mask 1 puts
    // alpha first.
    const PixelFormatDesc argbFloat = GetPixelFormatDesc(TextureFormat(6));
    EXPECT_EQ(argbFloat.flags, 128u | kPixelFloat | kPixelColourLayout);
    EXPECT_EQ(argbFloat.alphaMask, 1u);
    EXPECT_EQ(argbFloat.BytesPerPixel(), 16u);
    EXPECT_EQ(GetPixelFormatDesc(kTexFormatRGHalf).flags, 32u | kPixelHalf | kPixelColourLayout);

    const PixelFormatDesc zero;
    for (int32_t format : {0, 9, 10, 11, 12, 22, 23, 34, 47, 59, 60, -1}) {
        const PixelFormatDesc desc = GetPixelFormatDesc(TextureFormat(format));
        EXPECT_TRUE(FormatDescEquals(desc, zero)) << format;
        // The OR of the two comparisons is 0 only if both arrays match the empty description.
        EXPECT_EQ(memcmp(desc.bits, zero.bits, 4) | memcmp(desc.top, zero.top, 4), 0) << format;
    }
    EXPECT_EQ(MaskBitRange(0x07E0).bits, 6);
    // 0x07E0 covers bits 5 to 10, hence 6 bits with top 10.
    EXPECT_EQ(MaskBitRange(0x07E0).top, 10);
    EXPECT_EQ(MaskBitRange(0).top, 255);
}

TEST(PixelBlitter, ConversionWorkedValues)
{
    struct Case {
        TextureFormat source;
        uint32_t pixel;
        TextureFormat destination;
        uint32_t expected;
    };
    // By default a wider channel gets zero bits below: red 0x1F becomes 0xF8. The replicating
    // pairs repeat the high bits instead: 0x8410 has red 0x10, giving 0x80 | 0x04 = 0x84, and
    // green 0x20, giving 0x80 | 0x02 = 0x82. The last row is not such a pair, so the 4-bit red 0xF
    // becomes 0x1E and the result 0xF000.
    const Case kCases[] = {
        {kTexFormatRGB565, 0xF800, kTexFormatRGBA32, 0xFF0000F8},  // red 0x1F -> 0xF8, alpha from the constant
        {kTexFormatRGB565, 0x07E0, kTexFormatRGBA32, 0xFF00FC00},  // green 0x3F -> 0xFC
        {kTexFormatRGBA32, 0x000000FF, kTexFormatRGB565, 0xF800},  // top 5 bits of red
        {kTexFormatRGBA32, 0x00000007, kTexFormatRGB565, 0x0000},
        {kTexFormatAlpha8, 0x80, kTexFormatRGBA32, 0x80000000},  // no colour, no constant
        {kTexFormatRGBA32, 0x40FFFFFF, kTexFormatAlpha8, 0x40},  // the grey has no place
        {kTexFormatRGB24, 0x000080, kTexFormatRGBA32, 0xFF000080},
        // Replicating pairs.
        {kTexFormatRGB565, 0xFFFF, TextureFormat(8), 0xFFFFFF},
        {kTexFormatRGB565, 0x8410, kTexFormatRGB24, 0x848284},
        {kTexFormatARGB4444, 0xF842, kTexFormatBGRA32, 0xFF884422},
        {kTexFormatARGB4444, 0xF842, kTexFormatRGBA32, 0xFF224488},
        {kTexFormatRGBA4444, 0x842F, kTexFormatRGBA32, 0xFF224488},
        {kTexFormatRGBA4444, 0x842F, kTexFormatBGRA32, 0xFF884422},
        {kTexFormatBGRA32, 0x80FFFFFF, kTexFormatARGB4444, 0x8FFF},
        {kTexFormatARGB4444, 0xFF00, kTexFormatRGB565, 0xF000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.destination << " pixel " << std::hex << c.pixel);
        EXPECT_EQ(ConvertOne(c.source, c.pixel, c.destination), c.expected);
    }
    EXPECT_EQ(BlitterLuminance(255, 255, 255), 254u);
    EXPECT_EQ(BlitterLuminance(0, 0, 0), 0u);
    // 240 * 0.299 is 71.76, and the expected value is cut to 71.
    EXPECT_EQ(BlitterLuminance(0xF0, 0, 0), 71u);
}

// ARGB1555 with a 1-bit alpha: set gives all ones, clear gives 0, pixel by pixel and at any row alignment.
TEST(PixelBlitter, OneBitAlphaWidensPerPixel)
{
    PixelFormatDesc argb1555;
    argb1555.InitFromMasks(16, 0x7C00, 0x03E0, 0x001F, 0x8000, kPixelInteger);
    // The destination starts at 2 - offset, so whenever one side starts at byte 0 of its vector,
    // the other starts at byte 2.
    for (size_t offset : {0u, 2u}) {
        std::vector<uint8_t> src(16, 0), dst(16, 0xAA), bgra(16, 0);
        // Alpha alone, nothing, then alpha with full red. The middle pixel must come out as 0,
        // which the 0xAA fill makes visible. The third gives red 0xF in ARGB4444 but 0xF8 in
        // BGRA32, while its one alpha bit fills the whole channel in both.
        const uint16_t pixels[3] = {0x8000, 0x0000, 0xFC00};
        memcpy(src.data() + offset, pixels, 6);
        PixelBuffer s, d, b;
        s.Init(3, 1, 6, argb1555, src.data() + offset);
        d.Init(3, 1, 6, GetPixelFormatDesc(kTexFormatARGB4444), dst.data() + (2 - offset));
        b.Init(3, 1, 12, GetPixelFormatDesc(kTexFormatBGRA32), bgra.data());
        BlitPixels(d, s, kBlitNoScale);
        BlitPixels(b, s, kBlitNoScale);
        EXPECT_EQ(Read(d.data, 2), 0xF000u);
        EXPECT_EQ(Read(d.data + 2, 2), 0x0000u);
        EXPECT_EQ(Read(d.data + 4, 2), 0xFF00u);
        EXPECT_EQ(Read(b.data, 4), 0xFF000000u);
        EXPECT_EQ(Read(b.data + 8, 4), 0xFFF80000u);
    }
}

TEST(PixelBlitter, PointScaledFormsKeepTheDefaultRule)
{
    // 2 -> 4 pixels, point-scaled: the replicating unscaled pairs do not replicate here.
    std::vector<uint8_t> src(4), dst(12, 0);
    const uint16_t rgb565[2] = {0xFFFF, 0xFFFF};
    memcpy(src.data(), rgb565, 4);
    BlitPixels(View(dst, 4, 1, TextureFormat(8)), View(src, 2, 1, kTexFormatRGB565), kBlitPointScale);
    // Zero bits below give 0xF8, 0xFC and 0xF8, where the unscaled pair gives 0xFFFFFF.
    EXPECT_EQ(Read(dst.data(), 3), 0xF8FCF8u);
    std::vector<uint8_t> dst32(16, 0);
    const uint16_t argb[2] = {0xF842, 0xF842};
    memcpy(src.data(), argb, 4);
    BlitPixels(View(dst32, 4, 1, kTexFormatBGRA32), View(src, 2, 1, kTexFormatARGB4444), kBlitPointScale);
    // Colour nibbles 8, 4 and 2 get zero bits below, but the alpha nibble is still replicated to
    // 0xFF.
    EXPECT_EQ(Read(dst32.data(), 4), 0xFF804020u);
}

TEST(PixelBlitter, SameLayoutCopiesAndClipping)
{
    // Same size: bytes copied, the padding after each row untouched.
    std::vector<uint8_t> src(2 * 12), dst(2 * 12, 0xEE);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i);
    // Each row is 8 pixel bytes and 4 of padding. With equal sizes there is nothing to scale, so
    // the bilinear mode must give a plain copy.
    BlitPixels(View(dst, 2, 2, kTexFormatRGBA32, 12), View(src, 2, 2, kTexFormatRGBA32, 12), kBlitBilinearScale);
    for (size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(memcmp(&dst[row * 12], &src[row * 12], 8), 0);
        EXPECT_EQ(dst[row * 12 + 8], 0xEE);
    }
    // Different sizes, mode 0: only the top-left overlap.
    std::vector<uint8_t> big(3 * 3, 0x11), small(2 * 2, 0x22);
    BlitPixels(View(big, 3, 3, kTexFormatAlpha8), View(small, 2, 2, kTexFormatAlpha8), kBlitNoScale);
    const std::vector<uint8_t> expected = {0x22, 0x22, 0x11, 0x22, 0x22, 0x11, 0x11, 0x11, 0x11};
    EXPECT_EQ(big, expected);

    // Clipped placement: negative offsets cut the source's left and top; outside writes nothing.
    std::vector<uint8_t> canvas(4 * 4, 0), stamp = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // At (-1, -2) the stamp loses its first column and its first two rows, which leaves 8 and 9 of
    // the last row for the canvas's top-left corner.
    BlitPixelsAt(View(canvas, 4, 4, kTexFormatAlpha8), -1, -2, View(stamp, 3, 3, kTexFormatAlpha8));
    const std::vector<uint8_t> placed = {8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(canvas, placed);
    // Both placements touch the canvas edge without overlapping: one starts at column 4, the other
    // ends just before column 0.
    BlitPixelsAt(View(canvas, 4, 4, kTexFormatAlpha8), 4, 0, View(stamp, 3, 3, kTexFormatAlpha8));
    BlitPixelsAt(View(canvas, 4, 4, kTexFormatAlpha8), -3, 0, View(stamp, 3, 3, kTexFormatAlpha8));
    EXPECT_EQ(canvas, placed);
    BlitPixelsAt(View(canvas, 4, 4, kTexFormatAlpha8), 3, 3, View(stamp, 3, 3, kTexFormatAlpha8));
    EXPECT_EQ(canvas[15], 1);

    PixelRect r{};
    // Horizontally 0..10 meets -5..3, leaving 3 columns from 0; vertically 0..10 meets 8..16,
    // leaving 2 rows from 8.
    EXPECT_TRUE(IntersectPixelRects(r, {0, 0, 10, 10}, {-5, 8, 8, 8}));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 8);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
    // Rectangles that merely share an edge have no pixel in common.
    EXPECT_FALSE(IntersectPixelRects(r, {0, 0, 10, 10}, {10, 0, 4, 4}));
}

TEST(PixelBlitter, ScalingSamplesAndWeights)
{
    // Point 4 -> 2: columns 1 and 3.
    std::vector<uint8_t> row = {10, 20, 30, 40}, out(2, 0);
    BlitPixels(View(out, 2, 1, kTexFormatAlpha8), View(row, 4, 1, kTexFormatAlpha8), kBlitPointScale);
    EXPECT_EQ(out, (std::vector<uint8_t>{20, 40}));

    // Generic bilinear (RGBA32 has no dedicated scaler), 2 -> 4: positions 0, 0x5555, 0xAAAA, 0xFFFF.
    std::vector<uint8_t> two = {0, 0, 0, 0, 255, 255, 255, 255}, four(16, 0);
    BlitPixels(View(four, 4, 1, kTexFormatRGBA32), View(two, 2, 1, kTexFormatRGBA32), kBlitBilinearScale);
    const uint32_t w[4] = {0, 0x5555, 0xAAAA, 0xFFFF};
    // The product is cut, not rounded, so the last pixel at 0xFFFF is 254, just short of column
    // 1's 255; the middle ones are 84 and 169.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(four[i * 4], uint8_t((255 * w[i]) >> 16)) << i;
    // 4 -> 2 downscale: halfway between columns 0/1 and 2/3.
    std::vector<uint8_t> src4 = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 255, 255, 255, 255}, two2(8);
    BlitPixels(View(two2, 2, 1, kTexFormatRGBA32), View(src4, 4, 1, kTexFormatRGBA32), kBlitBilinearScale);
    // The averages are 50 and 227.5, the second cut to 227.
    EXPECT_EQ(two2[0], 50);
    EXPECT_EQ(two2[4], 227);

    // Dedicated RGB565 bilinear: red 0 and 31 at fraction 0x8000 -> weight 16 of 32 -> 15.
    std::vector<uint8_t> pair(4), mid(6);
    const uint16_t reds[2] = {0x0000, 0xF800};
    memcpy(pair.data(), reds, 4);
    BlitPixels(View(mid, 3, 1, kTexFormatRGB565), View(pair, 2, 1, kTexFormatRGB565), kBlitBilinearScale);
    // The middle pixel is bytes 2 and 3, and the shift by 11 leaves its red: 31 * 16 / 32 = 15.5,
    // cut to 15.
    EXPECT_EQ(Read(mid.data() + 2, 2) >> 11, 15u);
    EXPECT_EQ(Read(mid.data() + 4, 2), 0xF800u);  // the last pixel lies on column 1

    // Different integer layouts with mode 2: point sampling, no blend.
    std::vector<uint8_t> grey2 = {0, 0, 0, 0, 255, 255, 255, 255}, g565(8);
    BlitPixels(View(g565, 4, 1, kTexFormatRGB565), View(grey2, 2, 1, kTexFormatRGBA32), kBlitBilinearScale);
    // The four pixels take columns 0, 0, 1, 1. A blend would give pixels 1 and 2 values between
    // black and white.
    EXPECT_EQ(Read(g565.data() + 2, 2), 0u);
    EXPECT_EQ(Read(g565.data() + 4, 2), 0xFFFFu);
}

// Every pair of uncompressed integer formats on fixed patterns, against a per-pixel reference written from the
// channel rules: top bits aligned, truncation or zero bits below, opaque alpha from an alpha-less source, and
// nibble or bit replication for the pairs that replicate.
struct Channels {
    uint32_t mask[4];  // red, green, blue, alpha
};

// The masks come from GetPixelFormatDesc, so the reference tests the conversion and not the masks;
// LayoutsOfTextureFormats checks some of those directly.
Channels ChannelsOf(TextureFormat format)
{
    const PixelFormatDesc d = GetPixelFormatDesc(format);
    return {{d.redMask, d.greenMask, d.blueMask, d.alphaMask}};
}

uint32_t ReferencePixel(TextureFormat s, uint32_t p, TextureFormat d, bool scaled)
{
    const Channels sc = ChannelsOf(s), dc = ChannelsOf(d);
    // These pairs repeat high bits in every channel, but only unscaled; the scaled route falls
    // back to zero bits below.
    const bool replicateAll =
        !scaled && ((s == kTexFormatARGB4444 && (d == kTexFormatBGRA32 || d == kTexFormatRGBA32)) ||
                    (s == kTexFormatRGBA4444 && (d == kTexFormatBGRA32 || d == kTexFormatRGBA32)) ||
                    (s == kTexFormatRGB565 && (d == 8 || d == kTexFormatRGB24)));
    // This pair replicates its alpha when scaled as well.
    const bool replicateAlpha = s == kTexFormatARGB4444 && d == kTexFormatBGRA32;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t sm = sc.mask[c];
        const uint32_t dm = dc.mask[c];
        if (dm == 0)
            continue;
        // A colour channel missing from the source stays 0; a missing alpha becomes all ones.
        if (sm == 0) {
            if (c == 3)
                out |= dm;  // opaque
            continue;
        }
        // Counting bits gives a channel's width and the trailing zeros its position, which
        // requires each mask to be one unbroken run of bits.
        const int sw = __builtin_popcount(sm), dw = __builtin_popcount(dm);
        uint32_t v = (p & sm) >> __builtin_ctz(sm);
        // A narrower channel keeps the top bits: 0x07 from 8 to 5 bits is 0. Replication from 5 to
        // 8 bits turns 0x10 into 0x80 | (0x10 >> 2) = 0x84, and from 4 to 8 turns 8 into 0x88. One
        // repeat is enough only while the new width is at most twice the old.
        uint32_t wide;
        if (dw <= sw)
            wide = v >> (sw - dw);
        else if (replicateAll || (replicateAlpha && c == 3))
            wide = ((v << (dw - sw)) | (v >> (2 * sw - dw))) & ((1u << dw) - 1);
        else
            wide = v << (dw - sw);
        out |= wide << __builtin_ctz(dm);
    }
    return out;
}

TEST(PixelBlitter, EveryIntegerPairMatchesTheReference)
{
    const TextureFormat kColour[] = {kTexFormatARGB4444, kTexFormatRGB24,  kTexFormatRGBA32,
                                     kTexFormatARGB32,   kTexFormatRGB565, TextureFormat(8),
                                     kTexFormatRGBA4444, kTexFormatBGRA32, kTexFormatYUY2};
    const uint32_t kPatterns[] = {0x00000000, 0xFFFFFFFF, 0x12345678, 0x89ABCDEF, 0x80808080,
                                  0x7F7F7F7F, 0x0F0F0F0F, 0xF0F0F0F0, 0xDEADBEEF, 0x01020304};
    const size_t kWidth = std::size(kPatterns);
    for (TextureFormat s : kColour) {
        for (TextureFormat d : kColour) {
            // Equal layouts are copied rather than converted; SameLayoutCopiesAndClipping covers
            // them.
            if (s == d)
                continue;
            const size_t sb = GetPixelFormatDesc(s).BytesPerPixel(), db = GetPixelFormatDesc(d).BytesPerPixel();
            std::vector<uint8_t> src(kWidth * sb), dst(kWidth * db, 0);
            for (size_t i = 0; i < kWidth; ++i)
                for (size_t k = 0; k < sb; ++k)
                    src[i * sb + k] = uint8_t(kPatterns[i] >> (8 * k));
            BlitPixels(View(dst, kWidth, 1, d), View(src, kWidth, 1, s), kBlitNoScale);
            for (size_t i = 0; i < kWidth; ++i) {
                // Read back from the source bytes, because a narrow format holds just the low part
                // of the pattern.
                const uint32_t p = Read(&src[i * sb], int(sb));
                EXPECT_EQ(Read(&dst[i * db], int(db)), ReferencePixel(s, p, d, false))
                    << s << " -> " << d << " pixel " << std::hex << p;
            }
            // Point-scaled 10 -> 5 samples columns 1, 3, 5, 7, 9.
            std::vector<uint8_t> half(5 * db, 0);
            BlitPixels(View(half, 5, 1, d), View(src, kWidth, 1, s), kBlitPointScale);
            for (size_t i = 0; i < 5; ++i) {
                // Destination pixel i takes column 2 * i + 1, the middle of the two source pixels
                // it covers, and the reference is told that the blit is scaled.
                const uint32_t p = Read(&src[(2 * i + 1) * sb], int(sb));
                EXPECT_EQ(Read(&half[i * db], int(db)), ReferencePixel(s, p, d, true))
                    << s << " -> " << d << " scaled, pixel " << std::hex << p;
            }
        }
    }
}

// The 4-byte channel shuffles against the generic row function (reached through the scaled converter at a step of
// one source pixel), over widths around the four-pixel groups, padded rows and a source that starts one pixel in
// (unaligned rows). A layout without alpha or with a 3-byte pixel must keep the generic result, alpha constant
// included. Bytes after each row's pixels must be left alone.
TEST(PixelBlitter, ByteShufflesMatchGenericRows)
{
    PixelFormatDesc xrgb;  // blue, green, red, unused byte
    xrgb.InitFromMasks(32, 0xFF0000, 0xFF00, 0xFF, 0, kPixelInteger);
    PixelFormatDesc abgr;  // alpha, blue, green, red
    abgr.InitFromMasks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, kPixelInteger);
    const PixelFormatDesc rgba = GetPixelFormatDesc(kTexFormatRGBA32), argb = GetPixelFormatDesc(kTexFormatARGB32);
    const PixelFormatDesc bgra = GetPixelFormatDesc(kTexFormatBGRA32), rgb = GetPixelFormatDesc(kTexFormatRGB24);
    struct Pair {
        PixelFormatDesc source, destination;
    };
    const Pair kPairs[] = {{rgba, argb}, {argb, rgba}, {rgba, bgra}, {bgra, rgba}, {argb, bgra}, {bgra, argb},
                           {abgr, argb}, {rgba, abgr}, {xrgb, rgba}, {rgba, xrgb}, {rgb, argb},  {argb, rgb}};
    // Below, at and above multiples of four, so that both whole groups and leftover pixels are
    // exercised.
    const size_t kWidths[] = {1, 3, 4, 5, 7, 8, 13, 31};
    // An odd padding of 7 makes successive rows start at different alignments.
    const size_t kRows = 3, kPadding = 7, kSkip = 1;
    for (size_t pair = 0; pair < std::size(kPairs); ++pair) {
        const PixelFormatDesc& sf = kPairs[pair].source;
        const PixelFormatDesc& df = kPairs[pair].destination;
        const size_t sb = sf.BytesPerPixel(), db = df.BytesPerPixel();
        for (const size_t width : kWidths) {
            const size_t sourceRow = (width + kSkip) * sb + kPadding, destinationRow = width * db + kPadding;
            std::vector<uint8_t> src(sourceRow * kRows);
            // 37 is odd, so any 256 neighbouring bytes are all different and a swapped channel or
            // shifted pixel shows up.
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = uint8_t(i * 37 + pair * 11 + 5);
            // Both outputs start with the same fill and are compared whole, so a write into the
            // padding by just one route fails too.
            std::vector<uint8_t> fast(destinationRow * kRows, 0xA5), generic = fast;
            PixelBuffer source, destination;
            source.Init(width, kRows, sourceRow, sf, src.data() + kSkip * sb);
            destination.Init(width, kRows, destinationRow, df, fast.data());
            BlitPixels(destination, source, kBlitNoScale);

            Blitter blitter;
            // Set by hand, because Setup's other arguments carry layouts and operations but no
            // sizes.
            blitter.sourceWidth = width;
            // Asking for scaling selects the scaled converter even though the sizes are equal.
            Blitter::Setup(blitter, df, sf, kBlitConvert | kBlitScale);
            ASSERT_NE(blitter.row, nullptr) << pair;
            for (size_t y = 0; y < kRows; ++y) {
                // Start 0 and step 0x10000, which is 1.0 in 16.16, make pixel i read source pixel
                // i. The null lower row and zero fraction matter only to bilinear filtering, which
                // was not requested.
                const BlitSpan span{
                    generic.data() + y * destinationRow, source.data + y * sourceRow, nullptr, width, 0, 0x10000, 0};
                blitter.row(blitter, span);
            }
            EXPECT_EQ(fast, generic) << "pair " << pair << " width " << width;
        }
    }
}

}  // namespace
