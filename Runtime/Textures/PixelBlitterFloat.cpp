// The float and half path of the pixel blitter: integer <-> float or half conversion through the 8-bit-channel
// layouts, copies between float and half layouts, and bilinear scaling of RGBA float images.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Textures/PixelBlitter.h"

#include <algorithm>
#include <cstring>

namespace {

// Several refusals below share these texts, and PixelBlitterFloatTests.cpp compares them word for
// word.
const char* const kDifferentFormats = "Bilinear floating-point blitter is not supported for different pixel formats";
const char* const kOnlyRGBAFloat = "Bilinear floating-point blitter is only supported for RGBA float formats";

// One ready float bit pattern for each of the 65536 halves, and one half base for each sign and
// exponent of a float. A base of 0 marks exponents that FloatToHalf must leave to FloatBitsToHalf;
// usable entries have a half exponent of at least 1, so they cannot be 0.
struct HalfTables {
    uint32_t halfToFloat[65536];
    uint16_t floatToHalfBase[512];
    HalfTables()
    {
        for (uint32_t h = 0; h < 65536; ++h) {
            const uint32_t sign = (h & 0x8000) << 16, exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
            uint32_t f;
            if (exponent == 0) {
                if (mantissa == 0) {
                    f = sign;
                } else {  // subnormal: normalise
                    // A subnormal half counts units of 2^-24 without a leading one, which the
                    // float needs. For h = 1 the loop shifts ten times until bit 10 is set and e
                    // ends at 9, so the float exponent is 127 - 15 - 9 = 103, or 2^-24. The mask
                    // then drops the leading one.
                    uint32_t m = mantissa;
                    int32_t e = -1;
                    do {
                        ++e;
                        m <<= 1;
                    } while ((m & 0x400) == 0);
                    f = sign | uint32_t(127 - 15 - e) << 23 | (m & 0x3FF) << 13;
                }
            } else if (exponent == 31) {
                f = sign | 0x7F800000 | mantissa << 13;
            } else {
                f = sign | (exponent + 112) << 23 | mantissa << 13;
            }
            halfToFloat[h] = f;
        }
        // The index is a float's top nine bits, sign then exponent. Exponents 113 to 141 give half
        // exponents 1 to 29; 142 is left out because rounding there can carry into infinity, which
        // FloatBitsToHalf handles.
        for (uint32_t i = 0; i < 512; ++i) {
            const uint32_t sign = i >> 8, exponent = i & 0xFF;
            floatToHalfBase[i] =
                exponent >= 113 && exponent <= 141 ? uint16_t(sign << 15 | (exponent - 112) << 10) : uint16_t(0);
        }
    }
};

// Built at start-up, before any image work.
const HalfTables g_HalfTables;

inline uint32_t FloatBits(float v)
{
    uint32_t f;
    memcpy(&f, &v, 4);
    return f;
}

inline float BitsFloat(uint32_t f)
{
    float v;
    memcpy(&v, &f, 4);
    return v;
}

// Values too small for a normal half, the largest exponent and beyond, infinities and NaNs.
uint16_t FloatBitsToHalf(uint32_t f)
{
    const uint32_t s = (f >> 16) & 0x8000;
    int32_t e = int32_t((f >> 23) & 0xFF) - 112;
    uint32_t m = f & 0x7FFFFF;
    if (e <= 0) {
        if (e < -10)
            return 0;
        // Puts the implicit one back and shifts so that bit 13 counts units of 2^-24. For 2^-25, e
        // is -10 and 0x800000 >> 11 is 0x1000, just the rounding bit, so the result is 0x0001. A
        // carry past ten bits lands in the exponent field as the smallest normal half.
        m = (m | 0x800000) >> (1 - e);
        if (m & 0x1000)
            m += 0x2000;
        return uint16_t(s | (m >> 13));
    }
    if (e == 255 - 112)
        return uint16_t(m == 0 ? s | 0x7C00 : s | 0x7C00 | (m >> 13));
    // Bit 12 is half of the last kept bit, so ties round away from zero. 65520 has mantissa
    // 0x7FF000 and e 30: the sum 0x801000 carries into bit 23, leaving mantissa 0 and e 31, which
    // is infinity.
    if (m & 0x1000) {
        m += 0x2000;
        if (m & 0x800000) {
            m = 0;
            e += 1;
        }
    }
    if (e >= 31) {
        volatile float big = 1e10f;  // raise the floating-point overflow flag
        // The variable is volatile so that the compiler cannot fold the squares away; the second
        // one, 1e20 squared, already leaves the float range.
        for (int i = 0; i < 10; ++i)
            big = big * big;
        return uint16_t(s | 0x7C00);
    }
    return uint16_t(s | uint32_t(e) << 10 | m >> 13);
}

// These layouts have whole-byte channels, which OffsetsOf can address. Index 0, BGRA32, also
// serves as the temporary for the other integer layouts, so it must stay one with all four
// channels.
const PixelFormatDesc& DirectLayout(int index)
{
    static const PixelFormatDesc kLayouts[4] = {
        GetPixelFormatDesc(kTexFormatBGRA32), GetPixelFormatDesc(kTexFormatARGB32),
        GetPixelFormatDesc(TextureFormat(8)), GetPixelFormatDesc(kTexFormatRGB24)};
    return kLayouts[index];
}

bool IsDirectLayout(const PixelFormatDesc& desc)
{
    for (int i = 0; i < 4; ++i)
        if (FormatDescEquals(desc, DirectLayout(i)))
            return true;
    return false;
}

// The mask must not be 0, for which __builtin_clz is undefined; OffsetsOf skips missing channels
// first.
inline int HighestSetBit(uint32_t mask) { return 31 - __builtin_clz(mask); }

// Offsets of red, green, blue, alpha within a pixel (bytes); -1 for a missing channel.
struct ChannelOffsets {
    int offset[4];
    bool grey;
};

ChannelOffsets OffsetsOf(const PixelFormatDesc& desc)
{
    const uint32_t masks[4] = {desc.redMask, desc.greenMask, desc.blueMask, desc.alphaMask};
    ChannelOffsets o{{-1, -1, -1, -1}, desc.IsGrey()};
    // Float and half masks hold one bit per element, so alpha mask 1 means element 0. Integer
    // masks cover the pixel's bits: the top bit of 0xFF0000 is 23, and 23 / 8 gives byte 2. That
    // division needs whole-byte channels, so callers pass integer layouts only if they are direct
    // ones.
    const int elementBytes = desc.IsFloat() ? 4 : desc.IsHalf() ? 2 : 0;
    for (int c = 0; c < 4; ++c) {
        if (masks[c] == 0)
            continue;
        o.offset[c] = elementBytes ? HighestSetBit(masks[c]) * elementBytes : HighestSetBit(masks[c]) / 8;
    }
    return o;
}

// Element access for half and float layouts.
inline float ReadElement(const uint8_t* p, bool half)
{
    if (half) {
        uint16_t h;
        memcpy(&h, p, 2);
        return HalfToFloat(h);
    }
    float v;
    memcpy(&v, p, 4);
    return v;
}

inline void WriteElement(uint8_t* p, bool half, float v)
{
    if (half) {
        const uint16_t h = FloatToHalf(v);
        memcpy(p, &h, 2);
    } else {
        memcpy(p, &v, 4);
    }
}

// Red, green, blue, alpha of one float or half pixel; a missing channel reads 1.0, a grey layout gives its grey
// (blue slot) to red, green and blue.
inline void ReadFloatPixel(const uint8_t* p, const ChannelOffsets& o, bool half, float out[4])
{
    for (int c = 0; c < 4; ++c)
        out[c] = o.offset[c] < 0 ? 1.0f : ReadElement(p + o.offset[c], half);
    if (o.grey) {
        out[0] = out[1] = out[2] = o.offset[2] < 0 ? 1.0f : out[2];
    }
}

// Calls `convert(sourcePixel, destinationPixel)` for every pixel of the area the two buffers share.
template <class Convert>
void ForEachSharedPixel(const PixelBuffer& destination, const PixelBuffer& source, Convert convert)
{
    const size_t sb = source.format.BytesPerPixel(), db = destination.format.BytesPerPixel();
    const size_t w = std::min(source.width, destination.width), h = std::min(source.height, destination.height);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* s = source.data + y * source.rowBytes;
        uint8_t* d = destination.data + y * destination.rowBytes;
        for (size_t x = 0; x < w; ++x, s += sb, d += db)
            convert(s, d);
    }
}

// Integer (direct layout) into float or half, the overlapping area.
void BytesToFloat(const PixelBuffer& destination, const PixelBuffer& source)
{
    const ChannelOffsets so = OffsetsOf(source.format), dO = OffsetsOf(destination.format);
    const bool half = destination.format.IsHalf();
    ForEachSharedPixel(destination, source, [&](const uint8_t* s, uint8_t* d) {
        uint32_t v[4];
        for (int c = 0; c < 4; ++c)
            v[c] = so.offset[c] < 0 ? 255 : s[so.offset[c]];
        if (dO.grey) {
            // Grey is stored in the blue slot. Float sums round at each step, so regrouping these
            // additions can change the last bit.
            const float grey =
                float(v[0]) / 255.0f * 0.299f + (float(v[1]) / 255.0f * 0.587f + float(v[2]) / 255.0f * 0.114f);
            if (dO.offset[2] >= 0)
                WriteElement(d + dO.offset[2], half, grey);
            if (dO.offset[3] >= 0)
                WriteElement(d + dO.offset[3], half, float(v[3]) / 255.0f);
        } else {
            for (int c = 0; c < 4; ++c)
                if (dO.offset[c] >= 0)
                    WriteElement(d + dO.offset[c], half, float(v[c]) * 0.003921569f);
        }
    });
}

// Clamping comes first because the cast needs a value that fits; then 0.5 gives 127.5 + 0.5 = 128.
inline uint8_t ToByte(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return uint8_t(int(v * 255.0f + 0.5f));
}

void FloatToBytes(const PixelBuffer& destination, const PixelBuffer& source)
{
    const ChannelOffsets so = OffsetsOf(source.format), dO = OffsetsOf(destination.format);
    const bool half = source.format.IsHalf();
    ForEachSharedPixel(destination, source, [&](const uint8_t* s, uint8_t* d) {
        float v[4];
        ReadFloatPixel(s, so, half, v);
        for (int c = 0; c < 4; ++c)
            if (dO.offset[c] >= 0)
                d[dO.offset[c]] = ToByte(v[c]);
    });
}

// A layout that is not direct is first unpacked to BGRA32 by the integer path, whose rules then
// fill the missing channels: Alpha8 arrives with colour 0, not 1.0.
void ConvertIntegerToFloatPixels(const PixelBuffer& destination, const PixelBuffer& source)
{
    if (IsDirectLayout(source.format)) {
        BytesToFloat(destination, source);
        return;
    }
    TempPixelBuffer temporary(source.width, source.height, DirectLayout(0));
    BlitPixels(temporary, source, kBlitNoScale);
    BytesToFloat(destination, temporary);
}

void ConvertFloatToIntegerPixels(const PixelBuffer& destination, const PixelBuffer& source)
{
    if (IsDirectLayout(destination.format)) {
        FloatToBytes(destination, source);
        return;
    }
    TempPixelBuffer temporary(destination.width, destination.height, DirectLayout(0));
    FloatToBytes(temporary, source);
    BlitPixels(destination, temporary, kBlitNoScale);
}

// Values travel as floats even between two half layouts; finite halves survive that, except that
// negative zero becomes plain zero.
void CopyFloatChannels(const PixelBuffer& destination, const PixelBuffer& source)
{
    const ChannelOffsets so = OffsetsOf(source.format), dO = OffsetsOf(destination.format);
    const bool sourceHalf = source.format.IsHalf(), destinationHalf = destination.format.IsHalf();
    ForEachSharedPixel(destination, source, [&](const uint8_t* s, uint8_t* d) {
        float v[4];
        ReadFloatPixel(s, so, sourceHalf, v);
        // The luminance takes over the blue slot, and the c >= 2 test below then writes just that
        // slot and alpha.
        if (!so.grey && dO.grey)
            v[2] = v[0] * 0.299f + (v[1] * 0.587f + v[2] * 0.114f);
        for (int c = 0; c < 4; ++c)
            if (dO.offset[c] >= 0 && (!dO.grey || c >= 2))
                WriteElement(d + dO.offset[c], destinationHalf, v[c]);
    });
}

// Gives 16.16 positions along one axis. Shrinking centres the samples: 4 to 2 has step 0x20000 and
// start 0x8000, so positions 0.5 and 2.5. Otherwise the ends are aligned: 2 to 3 has step 0x8000,
// so positions 0, 0.5 and 1. Both sizes must be at least 1.
void BilinearAxis(size_t s, size_t d, uint32_t& start, uint32_t& step)
{
    if (d < s) {
        step = uint32_t((uint64_t(s) << 16) / d);
        start = (step >> 1) - 0x8000;
    } else {
        start = 0;
        step = uint32_t(((uint64_t(s) << 16) - 0x10000) / std::max<size_t>(d - 1, 1));
    }
}

// Returns false with nothing written when the layouts differ or a pixel is not 128 bits. Elements
// are filtered by position, so alpha-first pixels work too. Rows are accessed as floats, so data
// and rowBytes must keep them 4-byte aligned.
bool ScaleRGBAFloatBilinear(const PixelBuffer& destination, const PixelBuffer& source)
{
    VEXIL_FAIL_IF_V(!FormatDescEquals(destination.format, source.format), false, kDifferentFormats);
    VEXIL_FAIL_IF_V(source.format.BitsPerPixel() != 128, false, kOnlyRGBAFloat);
    uint32_t xStart, xStep, yStart, yStep;
    BilinearAxis(source.width, destination.width, xStart, xStep);
    BilinearAxis(source.height, destination.height, yStart, yStep);
    const size_t lastColumn = source.width - 1;
    uint32_t y = yStart;
    for (size_t row = 0; row < destination.height; ++row, y += yStep) {
        const size_t upperIndex = y >> 16;
        const float* upper = reinterpret_cast<const float*>(source.data + upperIndex * source.rowBytes);
        // On the last row the upper row stands in for the lower one, so nothing past the image is
        // read.
        const float* lower = upperIndex + 1 < source.height
                                 ? reinterpret_cast<const float*>(source.data + (upperIndex + 1) * source.rowBytes)
                                 : upper;
        const float t = float(y & 0xFFFF) * (1.0f / 65536.0f);
        float* d = reinterpret_cast<float*>(destination.data + row * destination.rowBytes);
        for (size_t i = 0; i < destination.width; ++i, d += 4) {
            const uint32_t x = xStart + uint32_t(i) * xStep;
            const size_t c = x >> 16;
            // The right neighbour stops at the last column in the same way, with weight 0.
            const size_t c1 = c >= lastColumn ? lastColumn : c + 1;
            const float u = c >= lastColumn ? 0.0f : float(x & 0xFFFF) * (1.0f / 65536.0f);
            for (int e = 0; e < 4; ++e) {
                d[e] = (1.0f - t) * (upper[c * 4 + e] * (1.0f - u) + upper[c1 * 4 + e] * u) +
                       t * (lower[c * 4 + e] * (1.0f - u) + lower[c1 * 4 + e] * u);
            }
        }
    }
    return true;
}

// The text depends on whether the two layouts match, so passing one buffer twice selects the RGBA
// float message.
void RefuseHalfBilinear(const PixelBuffer& destination, const PixelBuffer& source)
{
    VEXIL_ERROR(FormatDescEquals(destination.format, source.format) ? kOnlyRGBAFloat : kDifferentFormats);
}

bool IsFloatOrHalf(const PixelFormatDesc& d) { return d.IsFloat() || d.IsHalf(); }

}  // namespace

float HalfToFloat(uint16_t half) { return BitsFloat(g_HalfTables.halfToFloat[half]); }

uint16_t FloatToHalf(float value)
{
    const uint32_t f = FloatBits(value);
    // Both zeros give 0x0000, so the sign of -0.0 is dropped.
    if ((f & 0x7FFFFFFF) == 0)
        return 0;
    const uint16_t base = g_HalfTables.floatToHalfBase[f >> 23];
    // Adding 0x1000 rounds half up, and a carry out of the mantissa moves base to the next
    // exponent, at most 30 and so never infinity. For 1 + 2^-11 this is 0x3C00 + (0x2000 >> 13) =
    // 0x3C01.
    if (base != 0)
        return uint16_t(base + (((f & 0x7FFFFF) + 0x1000) >> 13));
    return FloatBitsToHalf(f);
}

void BlitFloatPixels(const PixelBuffer& destination, const PixelBuffer& source, int mode)
{
    const PixelFormatDesc &s = source.format, &d = destination.format;
    if (!(s.IsInteger() || IsFloatOrHalf(s)) || !(d.IsInteger() || IsFloatOrHalf(d)))
        return;
    // Both scaling modes end in the same bilinear filter here. Equal sizes or any other mode
    // convert the overlapping area.
    const bool resizing = (source.width != destination.width || source.height != destination.height) &&
                          (mode == kBlitPointScale || mode == kBlitBilinearScale);
    if (s.IsInteger()) {
        if (!resizing) {
            ConvertIntegerToFloatPixels(destination, source);
        } else if (d.IsHalf()) {
            RefuseHalfBilinear(destination, destination);  // the scale would run between two half images
        } else {
            // Conversion comes before scaling because the filter needs the same layout on both
            // sides.
            TempPixelBuffer temporary(source.width, source.height, d);
            ConvertIntegerToFloatPixels(temporary, source);
            ScaleRGBAFloatBilinear(destination, temporary);
        }
        return;
    }
    if (d.IsInteger()) {
        if (!resizing) {
            ConvertFloatToIntegerPixels(destination, source);
        } else if (s.IsHalf()) {
            RefuseHalfBilinear(source, source);  // likewise
        } else {
            // Here scaling comes first, in the source's layout. A refused scale leaves the
            // temporary unfilled, so it must not be converted into the destination.
            TempPixelBuffer temporary(destination.width, destination.height, s);
            if (ScaleRGBAFloatBilinear(temporary, source))
                ConvertFloatToIntegerPixels(destination, temporary);
        }
        return;
    }
    if (!resizing) {
        CopyFloatChannels(destination, source);
    } else if (s.IsHalf() && d.IsHalf()) {
        RefuseHalfBilinear(destination, source);
    } else if (s.IsHalf() != d.IsHalf()) {
        VEXIL_ERROR(kDifferentFormats);
    } else {
        ScaleRGBAFloatBilinear(destination, source);
    }
}
