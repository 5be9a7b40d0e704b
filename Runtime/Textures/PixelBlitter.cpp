#include "Runtime/Textures/PixelBlitter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Simd.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// ---------------------------------------------------------------------------------------------------------
// Pixel words

template <int N>
inline uint32_t ReadPixel(const uint8_t* p)
{
    if constexpr (N == 1) {
        return p[0];
    } else if constexpr (N == 2) {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    } else if constexpr (N == 3) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    } else {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
}

template <int N>
inline void WritePixel(uint8_t* p, uint32_t v)
{
    if constexpr (N == 1) {
        p[0] = uint8_t(v);
    } else if constexpr (N == 2) {
        const uint16_t w = uint16_t(v);
        memcpy(p, &w, 2);
    } else if constexpr (N == 3) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    } else {
        memcpy(p, &v, 4);
    }
}

inline uint32_t Extract(uint32_t p, const Blitter::Channel& c) { return c.mask & ((p >> c.right) << c.left); }

// ---------------------------------------------------------------------------------------------------------
// Luminance table: bytes blue, green, red weights of each 8-bit value.

struct LuminanceTable {
    uint8_t entry[256][4];
    bool built = false;
};
LuminanceTable g_Luminance;

void BuildLuminanceTable()
{
    if (g_Luminance.built)
        return;
    for (int i = 0; i < 256; ++i) {
        g_Luminance.entry[i][0] = uint8_t(int(float(i) * 0.114f));
        g_Luminance.entry[i][1] = uint8_t(int(float(i) * 0.587f));
        g_Luminance.entry[i][2] = uint8_t(int(float(i) * 0.299f));
        g_Luminance.entry[i][3] = 0;
    }
    g_Luminance.built = true;
}

inline uint32_t Luminance(uint32_t r, uint32_t g, uint32_t b)
{
    return uint32_t(g_Luminance.entry[r & 0xFF][2]) + g_Luminance.entry[g & 0xFF][1] + g_Luminance.entry[b & 0xFF][0];
}

// ---------------------------------------------------------------------------------------------------------
// Known layouts

enum KnownLayout {
    kUnknownLayout = 0,
    kGrey8 = 1,
    kRGB332,
    kRGB565,
    kBGR24,
    kARGB1555,
    kARGB4444,
    kBGRA32,
    kRGB24,
    kRGBA32,
    kRGBA4444,
    kKnownLayoutCount
};

struct KnownLayouts {
    PixelFormatDesc layouts[kKnownLayoutCount];
    KnownLayouts()
    {
        PixelFormatDesc& grey = layouts[kGrey8];
        grey.flags = 8 | kPixelInteger | kPixelGreyLayout;
        grey.blueMask = 0xFF;
        grey.bits[0] = 8;
        grey.top[0] = 7;
        for (int i = 1; i < 4; ++i)
            grey.top[i] = 255;
        layouts[kRGB332].InitFromMasks(8, 0xE0, 0x1C, 0x03, 0, kPixelInteger);
        layouts[kRGB565].InitFromMasks(16, 0xF800, 0x07E0, 0x001F, 0, kPixelInteger);
        layouts[kBGR24].InitFromMasks(24, 0xFF0000, 0xFF00, 0xFF, 0, kPixelInteger);
        layouts[kARGB1555].InitFromMasks(16, 0x7C00, 0x03E0, 0x001F, 0x8000, kPixelInteger);
        layouts[kARGB4444].InitFromMasks(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelInteger);
        layouts[kBGRA32].InitFromMasks(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kPixelInteger);
        layouts[kRGB24].InitFromMasks(24, 0xFF, 0xFF00, 0xFF0000, 0, kPixelInteger);
        layouts[kRGBA32].InitFromMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, kPixelInteger);
        layouts[kRGBA4444].InitFromMasks(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kPixelInteger);
    }
    int Find(const PixelFormatDesc& desc) const
    {
        for (int i = 1; i < kKnownLayoutCount; ++i)
            if (FormatDescEquals(layouts[i], desc))
                return i;
        return kUnknownLayout;
    }
};

const KnownLayouts& GetKnownLayouts()
{
    static const KnownLayouts layouts;
    return layouts;
}

// ---------------------------------------------------------------------------------------------------------
// Generic row functions

template <int S, bool Scaled>
inline const uint8_t* SourcePixel(const BlitSpan& span, size_t i)
{
    if constexpr (Scaled)
        return span.source + size_t((span.xStart + uint32_t(i) * span.xStep) >> 16) * S;
    else
        return span.source + i * S;
}

// Calls `convert(sourcePixel, destination)` for each pixel of a span: S-byte source pixels read as one word, the
// destination D bytes a pixel.
template <int S, int D, bool Scaled, class Convert>
inline void ForEachSpanPixel(const BlitSpan& span, Convert convert)
{
    uint8_t* d = span.destination;
    for (size_t i = 0; i < span.count; ++i, d += D)
        convert(ReadPixel<S>(SourcePixel<S, Scaled>(span, i)), d);
}

template <int N>
void PointScaleRow(const Blitter&, const BlitSpan& span)
{
    uint8_t* d = span.destination;
    uint32_t x = span.xStart;
    for (size_t i = 0; i < span.count; ++i, d += N, x += span.xStep)
        memcpy(d, span.source + size_t(x >> 16) * N, N);
}

template <int S, int D, bool Scaled>
void ConvertColourRow(const Blitter& b, const BlitSpan& span)
{
    const Blitter::Channel r = b.red, g = b.green, bl = b.blue, a = b.alpha;
    const uint32_t constant = b.constant;
    ForEachSpanPixel<S, D, Scaled>(span, [=](uint32_t p, uint8_t* d) {
        WritePixel<D>(d, Extract(p, r) | Extract(p, g) | Extract(p, bl) | Extract(p, a) | constant);
    });
}

template <int S, int D, bool Scaled>
void ConvertGreyRow(const Blitter& b, const BlitSpan& span)
{
    ForEachSpanPixel<S, D, Scaled>(span, [&](uint32_t p, uint8_t* d) {
        const uint32_t grey = Luminance(Extract(p, b.red), Extract(p, b.green), Extract(p, b.blue));
        WritePixel<D>(d, (((grey >> b.grey.right) << b.grey.left) & b.grey.mask) | Extract(p, b.alpha) | b.constant);
    });
}

// One channel of the generic bilinear scaler: each sample widened to 8 bits, 16-bit weights.
inline uint32_t BilinearChannel(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fx, uint32_t fy,
                                const Blitter::Channel& c)
{
    if (c.mask == 0)
        return 0;
    auto v = [&](uint32_t p) { return ((p >> c.right) << c.left) & 0xFF; };
    const uint32_t upper = (v(p00) * (65536 - fx) + v(p01) * fx) >> 16;
    const uint32_t lower = (v(p10) * (65536 - fx) + v(p11) * fx) >> 16;
    const uint32_t result = uint32_t((uint64_t(upper) * (65536 - fy) + uint64_t(lower) * fy) >> 16);
    return ((result >> c.left) << c.right) & c.mask;
}

// On the last source column the right-hand sample is the column itself, with weight 0.
template <int N, bool Grey>
void BilinearRow(const Blitter& b, const BlitSpan& span)
{
    uint8_t* d = span.destination;
    const size_t lastColumn = b.sourceWidth - 1;
    const uint32_t fy = span.yFraction;
    for (size_t i = 0; i < span.count; ++i, d += N) {
        const uint32_t x = span.xStart + uint32_t(i) * span.xStep;
        const size_t c = x >> 16;
        const size_t c1 = c >= lastColumn ? lastColumn : c + 1;
        const uint32_t fx = c >= lastColumn ? 0 : (x & 0xFFFF);
        const uint32_t p00 = ReadPixel<N>(span.source + c * N), p01 = ReadPixel<N>(span.source + c1 * N);
        const uint32_t p10 = ReadPixel<N>(span.nextSource + c * N), p11 = ReadPixel<N>(span.nextSource + c1 * N);
        uint32_t out;
        if constexpr (Grey) {
            out = BilinearChannel(p00, p01, p10, p11, fx, fy, b.grey) |
                  BilinearChannel(p00, p01, p10, p11, fx, fy, b.alpha);
        } else {
            out = BilinearChannel(p00, p01, p10, p11, fx, fy, b.red) |
                  BilinearChannel(p00, p01, p10, p11, fx, fy, b.green) |
                  BilinearChannel(p00, p01, p10, p11, fx, fy, b.blue) |
                  BilinearChannel(p00, p01, p10, p11, fx, fy, b.alpha);
        }
        WritePixel<N>(d, out);
    }
}

// Four 8-bit channels moved between the bytes of a 4-byte pixel (RGBA32, ARGB32, BGRA32 and the like): the generic
// shift-and-mask rule on four pixels at a time, the remainder one by one.
void ShuffleBytes32Row(const Blitter& b, const BlitSpan& span)
{
    const Blitter::Channel channels[4] = {b.red, b.green, b.blue, b.alpha};
#if VEXIL_SIMD_SSE2
    __m128i right[4], left[4], mask[4];
    for (int c = 0; c < 4; ++c) {
        right[c] = _mm_cvtsi32_si128(channels[c].right);
        left[c] = _mm_cvtsi32_si128(channels[c].left);
        mask[c] = _mm_set1_epi32(int32_t(channels[c].mask));
    }
#endif
    const uint8_t* s = span.source;
    uint8_t* d = span.destination;
    const size_t count = span.count;
    size_t i = 0;
#if VEXIL_SIMD_SSE2
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        __m128i out = _mm_setzero_si128();
        for (int c = 0; c < 4; ++c)
            out = _mm_or_si128(out, _mm_and_si128(_mm_sll_epi32(_mm_srl_epi32(p, right[c]), left[c]), mask[c]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), out);
    }
#endif
    // The scalar twin, for the last one to three pixels (and every pixel without vectors).
    for (; i < count; ++i) {
        const uint32_t p = ReadPixel<4>(s + i * 4);
        WritePixel<4>(d + i * 4, Extract(p, channels[0]) | Extract(p, channels[1]) | Extract(p, channels[2]) |
                                     Extract(p, channels[3]));
    }
}

// Whether the four masks are four different whole bytes of a 32-bit word.
bool IsByteShuffleLayout(const PixelFormatDesc& f)
{
    if (f.BitsPerPixel() != 32 || !f.IsInteger() || f.IsGrey())
        return false;
    uint32_t seen = 0;
    for (const uint32_t m : {f.redMask, f.greenMask, f.blueMask, f.alphaMask}) {
        if (m == 0 || (m != 0xFFu && m != 0xFF00u && m != 0xFF0000u && m != 0xFF000000u) || (seen & m) != 0)
            return false;
        seen |= m;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Dedicated converters: the pairs whose arithmetic differs from the generic shift-and-mask rule (bit or nibble
// replication, a 1-bit alpha widened to all ones). Every other known pair has exactly the generic arithmetic.

inline uint32_t Replicate5(uint32_t v) { return v << 3 | v >> 2; }
inline uint32_t Replicate6(uint32_t v) { return v << 2 | v >> 4; }

template <bool Scaled>
void RGB565ToBGR24Replicated(const Blitter&, const BlitSpan& span)
{
    ForEachSpanPixel<2, 3, Scaled>(span, [](uint32_t p, uint8_t* d) {
        d[0] = uint8_t(Replicate5(p & 0x1F));
        d[1] = uint8_t(Replicate6((p >> 5) & 0x3F));
        d[2] = uint8_t(Replicate5(p >> 11));
    });
}

void RGB565ToRGB24(const Blitter&, const BlitSpan& span)
{
    ForEachSpanPixel<2, 3, false>(span, [](uint32_t p, uint8_t* d) {
        d[0] = uint8_t(Replicate5(p >> 11));
        d[1] = uint8_t(Replicate6((p >> 5) & 0x3F));
        d[2] = uint8_t(Replicate5(p & 0x1F));
    });
}

template <bool Scaled>
void ARGB1555ToARGB4444(const Blitter&, const BlitSpan& span)
{
    ForEachSpanPixel<2, 2, Scaled>(span, [](uint32_t p, uint8_t* d) {
        const uint32_t out =
            ((p & 0x8000) ? 0xF000u : 0u) | ((p >> 3) & 0x0F00) | ((p >> 2) & 0x00F0) | ((p >> 1) & 0x000F);
        WritePixel<2>(d, out);
    });
}

template <bool Scaled>
void ARGB1555ToBGRA32(const Blitter&, const BlitSpan& span)
{
    ForEachSpanPixel<2, 4, Scaled>(span, [](uint32_t p, uint8_t* d) {
        const uint32_t out =
            ((p & 0x8000) ? 0xFF000000u : 0u) | ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) | ((p & 0x001F) << 3);
        WritePixel<4>(d, out);
    });
}

template <bool Scaled>
void ARGB4444ToBGRA32(const Blitter&, const BlitSpan& span)
{
    ForEachSpanPixel<2, 4, Scaled>(span, [](uint32_t p, uint8_t* d) {
        const uint32_t a = (p >> 12) * 0x11, r = (p >> 8) & 0xF, g = (p >> 4) & 0xF, b = p & 0xF;
        const uint32_t out =
            Scaled ? (a << 24 | r << 20 | g << 12 | b << 4) : (a << 24 | (r * 0x11) << 16 | (g * 0x11) << 8 | b * 0x11);
        WritePixel<4>(d, out);
    });
}

// Nibbles a, r, g, b at the given shifts of the source word; output bytes red, green, blue, alpha or blue, green,
// red, alpha; every nibble replicated.
template <int RShift, int GShift, int BShift, int AShift, bool BGRA>
void Nibbles16ToBytes(const Blitter&, const BlitSpan& span)
{
    ForEachSpanPixel<2, 4, false>(span, [](uint32_t p, uint8_t* d) {
        const uint8_t r = uint8_t(((p >> RShift) & 0xF) * 0x11), g = uint8_t(((p >> GShift) & 0xF) * 0x11);
        const uint8_t b = uint8_t(((p >> BShift) & 0xF) * 0x11), a = uint8_t(((p >> AShift) & 0xF) * 0x11);
        d[0] = BGRA ? b : r;
        d[1] = g;
        d[2] = BGRA ? r : b;
        d[3] = a;
    });
}

BlitRowFunction DedicatedConverter(int source, int destination, bool scaled)
{
    if (source == kRGB565 && destination == kBGR24)
        return scaled ? nullptr : &RGB565ToBGR24Replicated<false>;  // the scaled form is the generic rule
    if (source == kRGB565 && destination == kRGB24)
        return scaled ? nullptr : &RGB565ToRGB24;
    if (source == kARGB1555 && destination == kARGB4444)
        return scaled ? &ARGB1555ToARGB4444<true> : &ARGB1555ToARGB4444<false>;
    if (source == kARGB1555 && destination == kBGRA32)
        return scaled ? &ARGB1555ToBGRA32<true> : &ARGB1555ToBGRA32<false>;
    if (source == kARGB4444 && destination == kBGRA32)
        return scaled ? &ARGB4444ToBGRA32<true> : &ARGB4444ToBGRA32<false>;
    if (source == kARGB4444 && destination == kRGBA32)
        return scaled ? nullptr : &Nibbles16ToBytes<8, 4, 0, 12, false>;
    if (source == kRGBA4444 && destination == kBGRA32)
        return scaled ? nullptr : &Nibbles16ToBytes<12, 8, 4, 0, true>;
    if (source == kRGBA4444 && destination == kRGBA32)
        return scaled ? nullptr : &Nibbles16ToBytes<12, 8, 4, 0, false>;
    return nullptr;
}

// Dedicated bilinear scalers: weights of Bits bits (the top bits of the fractions), channels blended at their
// own width. Channel list: shift and width of each blended channel; the ARGB1555 alpha bit is copied from the
// upper-left sample.
struct BlendChannel {
    int shift, width;
};

template <int N, int Bits, int Count, bool CopyTopBit>
void DedicatedBilinearRow(const Blitter& b, const BlitSpan& span, const BlendChannel (&channels)[Count])
{
    constexpr uint32_t W = 1u << Bits;
    uint8_t* d = span.destination;
    const size_t lastColumn = b.sourceWidth - 1;
    const uint32_t v = span.yFraction >> (16 - Bits);
    for (size_t i = 0; i < span.count; ++i, d += N) {
        const uint32_t x = span.xStart + uint32_t(i) * span.xStep;
        const size_t c = x >> 16;
        const size_t c1 = c >= lastColumn ? lastColumn : c + 1;
        const uint32_t w = c >= lastColumn ? 0 : (x & 0xFFFF) >> (16 - Bits);
        const uint32_t p00 = ReadPixel<N>(span.source + c * N), p01 = ReadPixel<N>(span.source + c1 * N);
        const uint32_t p10 = ReadPixel<N>(span.nextSource + c * N), p11 = ReadPixel<N>(span.nextSource + c1 * N);
        uint32_t out = CopyTopBit ? (p00 & 0x8000) : 0;
        for (const BlendChannel& ch : channels) {
            const uint32_t mask = (1u << ch.width) - 1;
            auto at = [&](uint32_t p) { return (p >> ch.shift) & mask; };
            const uint32_t upper = ((at(p00) * (W - w) + at(p01) * w) >> Bits) & mask;
            const uint32_t lower = ((at(p10) * (W - w) + at(p11) * w) >> Bits) & mask;
            out |= (((upper * (W - v) + lower * v) >> Bits) & mask) << ch.shift;
        }
        WritePixel<N>(d, out);
    }
}

const BlendChannel kGrey8Channels[1] = {{0, 8}};
const BlendChannel kRGB565Channels[3] = {{11, 5}, {5, 6}, {0, 5}};
const BlendChannel kBGR24Channels[3] = {{0, 8}, {8, 8}, {16, 8}};
const BlendChannel kARGB1555Channels[3] = {{10, 5}, {5, 5}, {0, 5}};
const BlendChannel kARGB4444Channels[4] = {{12, 4}, {8, 4}, {4, 4}, {0, 4}};
const BlendChannel kBGRA32Channels[4] = {{0, 8}, {8, 8}, {16, 8}, {24, 8}};

void BilinearGrey8(const Blitter& b, const BlitSpan& s) { DedicatedBilinearRow<1, 8, 1, false>(b, s, kGrey8Channels); }
void BilinearRGB565(const Blitter& b, const BlitSpan& s)
{
    DedicatedBilinearRow<2, 5, 3, false>(b, s, kRGB565Channels);
}
void BilinearBGR24(const Blitter& b, const BlitSpan& s) { DedicatedBilinearRow<3, 8, 3, false>(b, s, kBGR24Channels); }
void BilinearARGB1555(const Blitter& b, const BlitSpan& s)
{
    DedicatedBilinearRow<2, 5, 3, true>(b, s, kARGB1555Channels);
}
void BilinearARGB4444(const Blitter& b, const BlitSpan& s)
{
    DedicatedBilinearRow<2, 4, 4, false>(b, s, kARGB4444Channels);
}
void BilinearBGRA32(const Blitter& b, const BlitSpan& s)
{
    DedicatedBilinearRow<4, 8, 4, false>(b, s, kBGRA32Channels);
}

BlitRowFunction DedicatedBilinear(int layout)
{
    switch (layout) {
    case kGrey8:
        return &BilinearGrey8;
    case kRGB565:
        return &BilinearRGB565;
    case kBGR24:
        return &BilinearBGR24;
    case kARGB1555:
        return &BilinearARGB1555;
    case kARGB4444:
        return &BilinearARGB4444;
    case kBGRA32:
        return &BilinearBGRA32;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Tables of generic row functions by pixel sizes (index size - 1).

template <int S, bool Scaled, bool Grey>
constexpr BlitRowFunction ConvertFor(int destinationBytes)
{
    if constexpr (Grey) {
        constexpr BlitRowFunction table[4] = {&ConvertGreyRow<S, 1, Scaled>, &ConvertGreyRow<S, 2, Scaled>,
                                              &ConvertGreyRow<S, 3, Scaled>, &ConvertGreyRow<S, 4, Scaled>};
        return table[destinationBytes - 1];
    } else {
        constexpr BlitRowFunction table[4] = {&ConvertColourRow<S, 1, Scaled>, &ConvertColourRow<S, 2, Scaled>,
                                              &ConvertColourRow<S, 3, Scaled>, &ConvertColourRow<S, 4, Scaled>};
        return table[destinationBytes - 1];
    }
}

template <bool Scaled, bool Grey>
BlitRowFunction GenericConverter(int sourceBytes, int destinationBytes)
{
    switch (sourceBytes) {
    case 1:
        return ConvertFor<1, Scaled, Grey>(destinationBytes);
    case 2:
        return ConvertFor<2, Scaled, Grey>(destinationBytes);
    case 3:
        return ConvertFor<3, Scaled, Grey>(destinationBytes);
    default:
        return ConvertFor<4, Scaled, Grey>(destinationBytes);
    }
}

BlitRowFunction GenericPointScaler(int bytes)
{
    constexpr BlitRowFunction table[4] = {&PointScaleRow<1>, &PointScaleRow<2>, &PointScaleRow<3>, &PointScaleRow<4>};
    return table[bytes - 1];
}

BlitRowFunction GenericBilinear(int bytes, bool grey)
{
    constexpr BlitRowFunction colour[4] = {&BilinearRow<1, false>, &BilinearRow<2, false>, &BilinearRow<3, false>,
                                           &BilinearRow<4, false>};
    constexpr BlitRowFunction greys[4] = {&BilinearRow<1, true>, &BilinearRow<2, true>, &BilinearRow<3, true>,
                                          &BilinearRow<4, true>};
    return grey ? greys[bytes - 1] : colour[bytes - 1];
}

inline int TopBit(uint32_t mask) { return 31 - __builtin_clz(mask); }

// Source channel Ms into destination channel Md, top bits aligned.
Blitter::Channel AlignChannel(uint32_t ms, uint32_t md)
{
    Blitter::Channel c;
    if (ms == 0 || md == 0)
        return c;
    const int shift = TopBit(md) - TopBit(ms);
    c.left = shift > 0 ? shift : 0;
    c.right = shift > 0 ? 0 : -shift;
    c.mask = md & ((ms >> c.right) << c.left);
    return c;
}

// Source channel Ms brought to 8 bits (for the luminance).
Blitter::Channel EightBitChannel(uint32_t ms)
{
    Blitter::Channel c;
    if (ms == 0)
        return c;
    const int shift = 7 - TopBit(ms);
    c.left = shift > 0 ? shift : 0;
    c.right = shift > 0 ? 0 : -shift;
    c.mask = ((ms >> c.right) << c.left) & 0xFF;
    return c;
}

// A channel of one layout as an 8-bit value whose bit 7 is the channel's top bit (generic bilinear).
Blitter::Channel BilinearParameters(uint32_t mask)
{
    Blitter::Channel c;
    if (mask == 0) {
        c.right = 32;
        return c;
    }
    const int k = 7 - TopBit(mask);
    c.left = k > 0 ? k : 0;
    c.right = k > 0 ? 0 : -k;
    c.mask = mask & ((0xFFu >> c.left) << c.right);
    return c;
}

uint32_t Step(size_t source, size_t destination) { return uint32_t((uint64_t(source) << 16) / destination); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------

void PixelBuffer::Init(size_t w, size_t h, size_t rb, const PixelFormatDesc& f, void* d)
{
    width = w;
    height = h;
    rowBytes = rb;
    format = f;
    data = static_cast<uint8_t*>(d);
}

TempPixelBuffer::TempPixelBuffer(size_t w, size_t h, const PixelFormatDesc& f)
{
    const size_t bytes = f.BytesPerPixel();
    Init(w, h, w * bytes, f, new uint8_t[bytes + w * bytes * h]);
}

TempPixelBuffer::~TempPixelBuffer() { delete[] data; }

uint32_t BlitterLuminance(uint32_t r, uint32_t g, uint32_t b)
{
    BuildLuminanceTable();
    return Luminance(r, g, b);
}

void Blitter::Setup(Blitter& blitter, const PixelFormatDesc& destination, const PixelFormatDesc& source,
                    uint32_t operations)
{
    const size_t sourceWidth = blitter.sourceWidth;
    blitter = Blitter();
    blitter.sourceWidth = sourceWidth;
    const KnownLayouts& known = GetKnownLayouts();
    if (destination.BitsPerPixel() > 32 || source.BitsPerPixel() > 32)
        return;
    const int sourceBytes = int(source.BytesPerPixel()), destinationBytes = int(destination.BytesPerPixel());
    if (sourceBytes < 1 || destinationBytes < 1)
        return;
    blitter.destination = destination;
    blitter.source = source;
    blitter.operations = operations;
    const int sourceIndex = known.Find(source), destinationIndex = known.Find(destination);

    if (operations == kBlitScale) {
        blitter.row = GenericPointScaler(sourceBytes);
        return;
    }
    if (operations == (kBlitScale | kBlitBilinear)) {
        if ((blitter.row = DedicatedBilinear(sourceIndex)) != nullptr)
            return;
        const bool grey = source.IsGrey();
        if (grey) {
            blitter.grey = BilinearParameters(source.blueMask);
        } else {
            blitter.red = BilinearParameters(source.redMask);
            blitter.green = BilinearParameters(source.greenMask);
            blitter.blue = BilinearParameters(source.blueMask);
        }
        blitter.alpha = BilinearParameters(source.alphaMask);
        blitter.row = GenericBilinear(sourceBytes, grey);
        return;
    }
    if ((operations & kBlitConvert) == 0)
        return;
    const bool scaled = (operations & kBlitScale) != 0;
    if ((blitter.row = DedicatedConverter(sourceIndex, destinationIndex, scaled)) != nullptr)
        return;

    const uint32_t sourceRed = source.IsGrey() ? source.blueMask : source.redMask;
    const uint32_t sourceGreen = source.IsGrey() ? source.blueMask : source.greenMask;
    blitter.alpha = AlignChannel(source.alphaMask, destination.alphaMask);
    blitter.constant = source.alphaMask == 0 ? destination.alphaMask : 0;
    if (destination.IsGrey()) {
        blitter.red = EightBitChannel(sourceRed);
        blitter.green = EightBitChannel(sourceGreen);
        blitter.blue = EightBitChannel(source.blueMask);
        const uint32_t mg = destination.blueMask;
        if (mg != 0) {
            const int n = TopBit(mg) + 1;
            blitter.grey.left = n > 8 ? n - 8 : 0;
            blitter.grey.right = n > 8 ? 0 : 8 - n;
            blitter.grey.mask = mg & ((0xFFu >> blitter.grey.right) << blitter.grey.left);
        }
        blitter.row = scaled ? GenericConverter<true, true>(sourceBytes, destinationBytes)
                             : GenericConverter<false, true>(sourceBytes, destinationBytes);
    } else {
        blitter.red = AlignChannel(sourceRed, destination.redMask);
        blitter.green = AlignChannel(sourceGreen, destination.greenMask);
        blitter.blue = AlignChannel(source.blueMask, destination.blueMask);
        if (!scaled && IsByteShuffleLayout(source) && IsByteShuffleLayout(destination))
            blitter.row = &ShuffleBytes32Row;
        else
            blitter.row = scaled ? GenericConverter<true, false>(sourceBytes, destinationBytes)
                                 : GenericConverter<false, false>(sourceBytes, destinationBytes);
    }
}

void BlitPixels(const PixelBuffer& destination, const PixelBuffer& source, int mode)
{
    BuildLuminanceTable();
    if (destination.IsEmpty() || source.IsEmpty())
        return;
    const bool equal = FormatDescEquals(source.format, destination.format);
    const bool resized = source.width != destination.width || source.height != destination.height;
    uint32_t operations = equal ? 0u : uint32_t(kBlitConvert);
    if (resized && mode == kBlitPointScale)
        operations |= kBlitScale;
    else if (resized && mode == kBlitBilinearScale)
        operations |= kBlitScale | kBlitBilinear;

    if (operations == 0) {
        const size_t rows = std::min(source.height, destination.height);
        const size_t bytes = std::min(source.width, destination.width) * source.format.BytesPerPixel();
        const uint8_t* s = source.data;
        uint8_t* d = destination.data;
        for (size_t y = 0; y < rows; ++y, s += source.rowBytes, d += destination.rowBytes)
            memmove(d, s, bytes);
        return;
    }
    if (!source.format.IsInteger() || !destination.format.IsInteger()) {
        BlitFloatPixels(destination, source, mode);
        return;
    }
    if (operations & kBlitConvert)
        operations &= ~uint32_t(kBlitBilinear);
    Blitter blitter;
    blitter.sourceWidth = source.width;
    Blitter::Setup(blitter, destination.format, source.format, operations);
    if (blitter.row == nullptr)
        return;

    BlitSpan span{destination.data, source.data, source.data, 0, 0, 0, 0};
    if ((operations & kBlitScale) == 0) {
        span.count = std::min(source.width, destination.width);
        const size_t rows = std::min(source.height, destination.height);
        for (size_t y = 0; y < rows; ++y) {
            blitter.row(blitter, span);
            span.destination += destination.rowBytes;
            span.source += source.rowBytes;
        }
        return;
    }

    uint32_t yStart, yStep;
    if (operations & kBlitBilinear) {
        auto axis = [](size_t s, size_t d, uint32_t& start, uint32_t& step) {
            if (d < s) {
                step = Step(s, d);
                start = (step >> 1) - 0x8000;
            } else {
                start = 0;
                step = uint32_t(((uint64_t(s) << 16) - 0x10000) / (d == 1 ? 1 : d - 1));
            }
        };
        axis(source.width, destination.width, span.xStart, span.xStep);
        axis(source.height, destination.height, yStart, yStep);
    } else {
        span.xStep = Step(source.width, destination.width);
        span.xStart = (span.xStep >> 1) & 0x7FFFFFFF;
        yStep = Step(source.height, destination.height);
        yStart = (yStep >> 1) & 0x7FFFFFFF;
    }
    span.count = destination.width;
    const uint8_t* lastRow = source.data + (source.height - 1) * source.rowBytes;
    uint32_t y = yStart;
    for (size_t row = 0; row < destination.height; ++row, y += yStep) {
        span.source = source.data + size_t(y >> 16) * source.rowBytes;
        span.nextSource = span.source + source.rowBytes > lastRow ? span.source : span.source + source.rowBytes;
        span.yFraction = y & 0xFFFF;
        blitter.row(blitter, span);
        span.destination += destination.rowBytes;
    }
}

bool IntersectPixelRects(PixelRect& out, const PixelRect& a, const PixelRect& b)
{
    if (!(b.x < a.x + a.width && b.y < a.y + a.height && a.x <= b.x + b.width - 1 && a.y <= b.y + b.height - 1))
        return false;
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    const int32_t right = std::min(b.x + b.width - 1, a.x + a.width - 1);
    const int32_t bottom = std::min(b.y + b.height - 1, a.y + a.height - 1);
    if (right < out.x || bottom < out.y)
        return false;
    out.width = right - out.x + 1;
    out.height = bottom - out.y + 1;
    return true;
}

void BlitPixelsAt(const PixelBuffer& destination, int x, int y, const PixelBuffer& source)
{
    PixelRect r;
    const PixelRect a{0, 0, int32_t(destination.width), int32_t(destination.height)};
    const PixelRect b{x, y, int32_t(source.width), int32_t(source.height)};
    if (destination.IsEmpty() || source.IsEmpty() || !IntersectPixelRects(r, a, b))
        return;
    PixelBuffer d, s;
    d.Init(size_t(r.width), size_t(r.height), destination.rowBytes, destination.format,
           destination.data + size_t(r.y) * destination.rowBytes + size_t(r.x) * destination.format.BytesPerPixel());
    s.Init(size_t(r.width), size_t(r.height), source.rowBytes, source.format,
           source.data + size_t(r.y - y) * source.rowBytes + size_t(r.x - x) * source.format.BytesPerPixel());
    BlitPixels(d, s, kBlitNoScale);
}

// ---------------------------------------------------------------------------------------------------------
// Clear and vertical flip

namespace {

template <int N>
void FillRowMasked(uint8_t* row, size_t count, uint32_t value, uint32_t keep)
{
    for (size_t i = 0; i < count; ++i, row += N)
        WritePixel<N>(row, value | (keep & ReadPixel<N>(row)));
}

// The colour word's channel at mask R placed on layout mask M, top bits aligned.
uint32_t PlaceChannel(uint32_t m, uint32_t r, uint32_t colour)
{
    if (m == 0)
        return 0;
    const int shift = TopBit(m) - TopBit(r);
    const int left = shift > 0 ? shift : 0, right = shift > 0 ? 0 : -shift;
    return m & ((r >> right) << left) & ((colour >> right) << left);
}

template <int N>
void SwapRows(uint8_t* a, uint8_t* b, size_t bytes)
{
    uint8_t element[N];
    for (size_t i = 0; i + N <= bytes; i += N) {
        memcpy(element, a + i, N);
        memcpy(a + i, b + i, N);
        memcpy(b + i, element, N);
    }
}

}  // namespace

void ClearPixels(const PixelBuffer& buffer, uint32_t colour, uint32_t flags)
{
    const PixelFormatDesc& f = buffer.format;
    VEXIL_FAIL_IF(!f.IsInteger(), "Clearing float images not supported in player");
    if (buffer.IsEmpty())
        return;
    BuildLuminanceTable();
    uint32_t write = 0, value = 0;
    if (f.IsGrey()) {
        if (flags & 1)
            write |= f.blueMask;
        const uint32_t grey = Luminance(colour >> 16, colour >> 8, colour);
        if (f.blueMask != 0) {
            const int n = TopBit(f.blueMask) + 1;
            const int left = n > 8 ? n - 8 : 0, right = n > 8 ? 0 : 8 - n;
            value |= f.blueMask & ((0xFFu >> right) << left) & ((grey >> right) << left);
        }
    } else {
        if (flags & 1)
            write |= f.redMask | f.greenMask | f.blueMask;
        value |= PlaceChannel(f.redMask, 0xFF0000, colour) | PlaceChannel(f.greenMask, 0xFF00, colour) |
                 PlaceChannel(f.blueMask, 0xFF, colour);
    }
    if (flags & 2)
        write |= f.alphaMask;
    if (f.alphaMask != 0) {
        const int right = 32 - (TopBit(f.alphaMask) + 1);
        value |= f.alphaMask & (0xFF000000u >> right) & (colour >> right);
    }
    value &= write;
    const uint32_t keep = ~write;
    const uint32_t bytes = f.BytesPerPixel();
    if (bytes == 0 || bytes > 4)
        return;
    constexpr void (*kFills[4])(uint8_t*, size_t, uint32_t, uint32_t) = {&FillRowMasked<1>, &FillRowMasked<2>,
                                                                         &FillRowMasked<3>, &FillRowMasked<4>};
    uint8_t* row = buffer.data;
    for (size_t y = 0; y < buffer.height; ++y, row += buffer.rowBytes)
        kFills[bytes - 1](row, buffer.width, value, keep);
}

void FlipPixelsVertically(const PixelBuffer& buffer)
{
    if (buffer.IsEmpty() || buffer.height == 1)
        return;
    const PixelFormatDesc& f = buffer.format;
    const size_t bytes = buffer.width * f.BytesPerPixel();
    void (*swap)(uint8_t*, uint8_t*, size_t) = nullptr;
    if (f.IsHalf())
        swap = &SwapRows<2>;
    else if (f.IsFloat())
        swap = &SwapRows<4>;
    else if (f.IsInteger() && f.BytesPerPixel() != 0 && f.BytesPerPixel() <= 4) {
        constexpr void (*kSwaps[4])(uint8_t*, uint8_t*, size_t) = {&SwapRows<1>, &SwapRows<2>, &SwapRows<3>,
                                                                   &SwapRows<4>};
        swap = kSwaps[f.BytesPerPixel() - 1];
    } else {
        return;
    }
    uint8_t* top = buffer.data;
    uint8_t* bottom = buffer.data + buffer.rowBytes * (buffer.height - 1);
    for (; top < bottom; top += buffer.rowBytes, bottom -= buffer.rowBytes)
        swap(top, bottom, bytes);
}
