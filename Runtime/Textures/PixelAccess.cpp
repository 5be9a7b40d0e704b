/*
 * Reads and writes raw texture memory as colours, for single pixels, bilinear samples and whole
 * rectangles. Coordinates are first wrapped, clamped or bounds-checked, then a switch on the
 * format converts between stored bytes and float or 8-bit channels. Compressed formats are only
 * read: the blocks around the request are decoded into a temporary buffer and the wanted part is
 * copied out. A refused single-pixel read gives opaque white; a refused rectangle read returns
 * false and zeroes the output if the rectangle has a positive size. The last function is separate
 * and picks decode constants by usage and colour space.
 */
#include "Runtime/Textures/PixelAccess.h"

#include "Runtime/Foundation/HalfFloat.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Textures/PixelBlitter.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Logged when a write meets a format it does not take, and by the rectangle write for null data as
// well.
const char* const kPixelWriteFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
const char* const kPixelReadFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, "
    "Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";

namespace {

// The answer of single-pixel and bilinear reads that cannot be carried out.
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Maps 0..1 to 0..maximum, rounding to nearest: 0.5 with maximum 255 is 127.5 + 0.5 = 128, with
// maximum 31 it is 16. The result never exceeds maximum, so callers can pack it into a bit field
// without masking.
uint32_t FloatToUnorm(float value, uint32_t maximum)
{
    // Written as a negated comparison because every comparison with NaN is false; value <= 0.0f
    // would let NaN through to the integer conversion below.
    if (!(value > 0.0f))
        return 0;  // below 0, and NaN
    if (value > 1.0f)
        return maximum;
    return uint32_t(value * float(maximum) + 0.5f);
}

uint8_t FloatToByte(float value) { return uint8_t(FloatToUnorm(value, 255)); }
float ByteToFloat(uint32_t value) { return float(value) / 255.0f; }
// The widening helpers stretch a narrow channel to 8 bits by repeating its top bits below, so both
// ends of the range are reached: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A plain
// shift would leave full intensity at 248.
uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }
// Multiplying by 17 repeats the four bits in both halves of the byte: 15 gives 255, 8 gives 136.
uint32_t Widen4(uint32_t v) { return v * 17; }

// Assembles the word from single bytes, low byte first, so p needs no alignment and the result
// does not depend on the machine's byte order.
uint16_t ReadWord(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void WriteWord(uint8_t* p, uint32_t word)
{
    p[0] = uint8_t(word);
    p[1] = uint8_t(word >> 8);
}

uint16_t ReadHalf(const uint8_t* p) { return ReadWord(p); }
float ReadFloat(const uint8_t* p)
{
    // Copied rather than read through a cast pointer, because pixel memory need not be aligned for
    // a float.
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// Formats the rectangle write takes.
bool IsRectWriteFormat(TextureFormat format)
{
    // Each format listed here must have a case in WritePixel, since SetImagePixels ignores that
    // function's result. WritePixel also takes ARGB4444 and RGBA4444, which therefore work for
    // single pixels but not for rectangles.
    switch (format) {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
        return true;
    default:
        return false;
    }
}

// Formats the rectangle reads take without decoding.
bool IsRectReadFormat(TextureFormat format)
{
    // Each format listed here must have a case in both ReadPixel and ReadPixel32, whose results
    // the rectangle reads ignore. The list differs from the write list: BGRA32 can be read but not
    // written, while the one- and two-channel half and float formats can be written but not read.
    switch (format) {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32:
    case kTexFormatRGB565:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return true;
    default:
        return false;
    }
}

// Writes one converted pixel; false for a format writes do not take.
bool WritePixel(uint8_t* p, TextureFormat format, const ColorRGBAf& c)
{
    // Integer formats clamp each channel to 0..1; half and float formats skip that clamp, so
    // values above 1 are not cut to 1. Channels a format lacks are dropped.
    switch (format) {
    case kTexFormatAlpha8:
        p[0] = FloatToByte(c.a);
        return true;
    case kTexFormatARGB4444:
        // The fields are four bits wide and cannot overlap, so adding them equals combining bits.
        // Opaque red is (15 << 12) + (15 << 8) = 0xFF00, stored as the bytes 00 FF.
        WriteWord(p, (FloatToUnorm(c.a, 15) << 12) + (FloatToUnorm(c.r, 15) << 8) + (FloatToUnorm(c.g, 15) << 4) +
                         FloatToUnorm(c.b, 15));
        return true;
    case kTexFormatRGBA4444:
        WriteWord(p, (FloatToUnorm(c.r, 15) << 12) + (FloatToUnorm(c.g, 15) << 8) + (FloatToUnorm(c.b, 15) << 4) +
                         FloatToUnorm(c.a, 15));
        return true;
    case kTexFormatRGB24:
        p[0] = FloatToByte(c.r);
        p[1] = FloatToByte(c.g);
        p[2] = FloatToByte(c.b);
        return true;
    case kTexFormatRGBA32:
        p[0] = FloatToByte(c.r);
        p[1] = FloatToByte(c.g);
        p[2] = FloatToByte(c.b);
        p[3] = FloatToByte(c.a);
        return true;
    case kTexFormatARGB32:
        p[0] = FloatToByte(c.a);
        p[1] = FloatToByte(c.r);
        p[2] = FloatToByte(c.g);
        p[3] = FloatToByte(c.b);
        return true;
    case kTexFormatRGB565:
        // Red takes the top five bits, green the middle six and blue the low five. Pure green is
        // 63 << 5 = 0x07E0, stored as the bytes E0 07.
        WriteWord(p, (FloatToUnorm(c.r, 31) << 11) + (FloatToUnorm(c.g, 63) << 5) + FloatToUnorm(c.b, 31));
        return true;
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf: {
        // The one- and two-channel formats take a prefix of r, g, b, a, so only the count differs
        // between the three cases.
        const int count = format == kTexFormatRHalf ? 1 : format == kTexFormatRGHalf ? 2 : 4;
        const float channels[4] = {c.r, c.g, c.b, c.a};
        uint16_t halves[4];
        ConvertFloatsToHalfs(count, channels, halves);
        std::memcpy(p, halves, size_t(count) * 2);
        return true;
    }
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat: {
        const int count = format == kTexFormatRFloat ? 1 : format == kTexFormatRGFloat ? 2 : 4;
        const float channels[4] = {c.r, c.g, c.b, c.a};
        std::memcpy(p, channels, size_t(count) * 4);
        return true;
    }
    default:
        return false;
    }
}

// Reads one pixel; false for a format reads do not take.
bool ReadPixel(const uint8_t* p, TextureFormat format, ColorRGBAf& out)
{
    // Channels the format does not store read as 1: Alpha8 comes back as white with its alpha,
    // RGB24 and RGB565 as opaque.
    switch (format) {
    case kTexFormatAlpha8:
        out = ColorRGBAf(1.0f, 1.0f, 1.0f, ByteToFloat(p[0]));
        return true;
    case kTexFormatARGB4444: {
        // The top field needs no mask because the word has only 16 bits; the lower fields are
        // masked after shifting.
        const uint32_t w = ReadWord(p);
        out = ColorRGBAf(ByteToFloat(Widen4((w >> 8) & 15)), ByteToFloat(Widen4((w >> 4) & 15)),
                         ByteToFloat(Widen4(w & 15)), ByteToFloat(Widen4(w >> 12)));
        return true;
    }
    case kTexFormatRGBA4444: {
        const uint32_t w = ReadWord(p);
        out = ColorRGBAf(ByteToFloat(Widen4(w >> 12)), ByteToFloat(Widen4((w >> 8) & 15)),
                         ByteToFloat(Widen4((w >> 4) & 15)), ByteToFloat(Widen4(w & 15)));
        return true;
    }
    case kTexFormatRGB24:
        out = ColorRGBAf(ByteToFloat(p[0]), ByteToFloat(p[1]), ByteToFloat(p[2]), 1.0f);
        return true;
    case kTexFormatRGBA32:
        out = ColorRGBAf(ByteToFloat(p[0]), ByteToFloat(p[1]), ByteToFloat(p[2]), ByteToFloat(p[3]));
        return true;
    case kTexFormatARGB32:
        out = ColorRGBAf(ByteToFloat(p[1]), ByteToFloat(p[2]), ByteToFloat(p[3]), ByteToFloat(p[0]));
        return true;
    case kTexFormatBGRA32:
        out = ColorRGBAf(ByteToFloat(p[2]), ByteToFloat(p[1]), ByteToFloat(p[0]), ByteToFloat(p[3]));
        return true;
    case kTexFormatRGB565: {
        const uint32_t w = ReadWord(p);
        out = ColorRGBAf(ByteToFloat(Widen5(w >> 11)), ByteToFloat(Widen6((w >> 5) & 63)), ByteToFloat(Widen5(w & 31)),
                         1.0f);
        return true;
    }
    case kTexFormatRGBAHalf:
        out = ColorRGBAf(HalfToFloat(ReadHalf(p)), HalfToFloat(ReadHalf(p + 2)), HalfToFloat(ReadHalf(p + 4)),
                         HalfToFloat(ReadHalf(p + 6)));
        return true;
    case kTexFormatRGBAFloat:
        out = ColorRGBAf(ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12));
        return true;
    default:
        return false;
    }
}

ColorRGBA32 ToColor32(const ColorRGBAf& c)
{
    // Half and float images can hold channels outside 0..1, so they are clamped before rounding:
    // 3.0 becomes 255, 0.5 becomes 128.
    auto channel = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ColorRGBA32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool ReadPixel32(const uint8_t* p, TextureFormat format, ColorRGBA32& out)
{
    // Gives 8-bit formats back byte for byte with no trip through float. Unlike ReadPixel, it does
    // not take the 4444 formats.
    switch (format) {
    case kTexFormatAlpha8:
        out = ColorRGBA32{255, 255, 255, p[0]};
        return true;
    case kTexFormatRGB24:
        out = ColorRGBA32{p[0], p[1], p[2], 255};
        return true;
    case kTexFormatRGBA32:
        out = ColorRGBA32{p[0], p[1], p[2], p[3]};
        return true;
    case kTexFormatARGB32:
        out = ColorRGBA32{p[1], p[2], p[3], p[0]};
        return true;
    case kTexFormatBGRA32:
        out = ColorRGBA32{p[2], p[1], p[0], p[3]};
        return true;
    case kTexFormatRGB565: {
        const uint32_t w = ReadWord(p);
        out = ColorRGBA32{uint8_t(Widen5(w >> 11)), uint8_t(Widen6((w >> 5) & 63)), uint8_t(Widen5(w & 31)), 255};
        return true;
    }
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat: {
        ColorRGBAf colour;
        // The result needs no check, since ReadPixel has a case for both formats that get here.
        ReadPixel(p, format, colour);
        out = ToColor32(colour);
        return true;
    }
    default:
        return false;
    }
}

// Decodes the blocks of a compressed image that cover a rectangle and copies the rectangle out as RGBA32 rows of
// w pixels. A rectangle the decoder cannot cover leaves zeros and the read refused.
bool DecodeCompressedRect(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x,
                          int32_t y, int32_t w, int32_t h, ColorRGBA32* out)
{
    const DecompressedImageArea area = DecompressImageArea(data, width, height, format, x, y, w, h);
    if (area.buffer == nullptr || area.blockWidth < 1) {
        // The output is cleared before the error return because GetImagePixels converts it to
        // float colours even when decoding failed.
        std::memset(out, 0, size_t(w) * size_t(h) * sizeof(ColorRGBA32));
        if (area.buffer != nullptr)
            FreeWithLabel(area.buffer, kMemTempAlloc);
        VEXIL_ERROR(kPixelReadFormatMessage);
        return false;
    }
    const size_t stride = size_t(area.decodedWidth) * 4;
    // The decoded area starts on a block boundary, so the rectangle begins at the remainder of x
    // and y within a block. With blockWidth 4 and decodedWidth 8, x = 6 and y = 5 start at (2 + 1
    // * 8) * 4 = 40 bytes.
    const uint8_t* first =
        area.buffer + (size_t(x % area.blockWidth) + size_t(y % area.blockWidth) * size_t(area.decodedWidth)) * 4;
    for (int32_t row = 0; row < h; ++row)
        std::memcpy(out + size_t(row) * size_t(w), first + size_t(row) * stride, size_t(w) * 4);
    // This function owns the buffer the decoder returned and must release it on each path, under
    // the same memory label.
    FreeWithLabel(area.buffer, kMemTempAlloc);
    return true;
}

}  // namespace

// The rectangle checks shared by both reads; logs the last failure found.
bool CheckReadRect(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // A size below 1 returns before the bounds tests. Callers must not clear their output in that
    // case, because a negative size converted to size_t would be enormous.
    VEXIL_FAIL_IF_V(w < 1 || h < 1, false, "Width and height must be positive");
    const char* fault = nullptr;
    char text[256];
    if (x < 0) {
        snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d < 0)", x);
        fault = text;
    }
    if (y < 0) {
        snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d < 0)", y);
        fault = text;
    }
    // The sum is taken in 64 bits so that a large x plus w cannot wrap to a negative number and
    // pass. A later fault replaces an earlier one: x = -1, w = 5 and width 3 reports the right
    // edge, -1 + 5 > 3.
    if (int64_t(x) + w > width) {
        snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d + %d > %d)", x, w, width);
        fault = text;
    }
    if (int64_t(y) + h > height) {
        snprintf(text, sizeof(text), "Texture rectangle is out of bounds (%d + %d > %d)", y, h, height);
        fault = text;
    }
    VEXIL_FAIL_IF_V(fault != nullptr, false, fault);
    return true;
}

int32_t WrapPixelCoordinate(int32_t coordinate, int32_t size, bool clamp)
{
    // An empty size is answered first, because std::clamp requires its lower bound not to exceed
    // its upper one.
    if (clamp)
        return size < 1 ? 0 : std::clamp(coordinate, 0, size - 1);
    if (size <= 0)
        return 0;
    // 64 bits are needed because the shift below can exceed an int: for the lowest int and size 1
    // it is 2147483649.
    int64_t c = coordinate;
    // The remainder of a negative number is negative in C++, so enough whole sizes are added to
    // make it positive first. For size 4, -1 becomes 3, and -5 becomes -5 + 2 * 4 = 3.
    if (c < 0)
        c += (1 - c / size) * int64_t(size);
    return int32_t(c % size);
}

void SetImagePixel(const PixelImageView& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& colour)
{
    VEXIL_FAIL_IF(image.IsEmpty(), kPixelWriteFormatMessage);
    // Coordinates are brought into the image before the address is formed, so any x and y are
    // accepted here.
    x = WrapPixelCoordinate(x, image.GetWidth(), clamp);
    y = WrapPixelCoordinate(y, image.GetHeight(), clamp);
    const TextureFormat format = image.GetFormat();
    uint8_t* pixel = image.GetRow(y) + size_t(x) * size_t(TextureFormatBytesPerPixel(format));
    if (!WritePixel(pixel, format, colour))
        VEXIL_ERROR(kPixelWriteFormatMessage);
}

ColorRGBAf GetUncompressedImagePixel(const PixelImageView& image, int32_t x, int32_t y)
{
    ColorRGBAf colour;
    const TextureFormat format = image.GetFormat();
    // x and y must already lie inside the image, as nothing here wraps them. The empty test comes
    // first so that no address is formed and nothing is read from a view without data.
    VEXIL_FAIL_IF_V(
        image.IsEmpty() ||
            !ReadPixel(image.GetRow(y) + size_t(x) * size_t(TextureFormatBytesPerPixel(format)), format, colour),
        kWhite, kPixelReadFormatMessage);
    return colour;
}

ColorRGBAf GetImagePixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                         int32_t x, int32_t y)
{
    // No data or no size gives white without logging, unlike an unsupported format.
    if (data == nullptr || width < 1 || height < 1)
        return kWhite;
    x = WrapPixelCoordinate(x, width, clamp);
    y = WrapPixelCoordinate(y, height, clamp);
    if (IsCompressedTextureFormat(format)) {
        // Each call decodes the area around this one pixel again, so reading many compressed
        // pixels is cheaper through the rectangle reads.
        ColorRGBA32 pixel;
        if (!DecodeCompressedRect(data, width, height, format, x, y, 1, 1, &pixel))
            return kWhite;
        return ColorRGBAf(ByteToFloat(pixel.r), ByteToFloat(pixel.g), ByteToFloat(pixel.b), ByteToFloat(pixel.a));
    }
    // The view takes a mutable pointer, hence the cast; the pixels are only read through it.
    const PixelImageView view(width, height, TextureFormatRowBytes(width, format), format, const_cast<uint8_t*>(data));
    return GetUncompressedImagePixel(view, x, y);
}

namespace {

// A sample position (a coordinate times the image's size) that an int may not hold, brought to one that reads the
// same pixels: wrapped into the image, or clamped to a texel beyond its edge. Below 2^24 a float position is used
// as it is.
float BilinearPosition(float coordinate, int32_t size, bool clamp)
{
    const float position = coordinate * float(size);
    if (std::fabs(position) < 16777216.0f)
        return position;
    // Repeated in double because the float product may have lost its fraction or overflowed to
    // infinity.
    const double exact = double(coordinate) * double(size);
    // From -1 down and from size up, both texels of the pair clamp to the same edge pixel, so
    // moving the position there leaves the sample unchanged.
    if (clamp)
        return float(std::clamp(exact, -1.0, double(size)));
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by one size.
    const double wrapped = std::fmod(exact, double(size));
    return float(wrapped < 0.0 ? wrapped + double(size) : wrapped);
}

}  // namespace

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, bool clamp,
                                 float u, float v)
{
    if (data == nullptr || width < 1 || height < 1)
        return kWhite;
    // A coordinate that is not a finite number reads as 0.
    const float px = BilinearPosition(std::isfinite(u) ? u : 0.0f, width, clamp);
    const float py = BilinearPosition(std::isfinite(v) ? v : 0.0f, height, clamp);
    // The integer conversion cuts toward zero, so negative positions are shifted down first to act
    // as a floor. For -0.25 the shifted value is about -1.25 and x0 is -1, which leaves a weight
    // of 0.75 for pixel 0.
    const int32_t x0 = int32_t(px < 0.0f ? px - 0.99999994f : px);
    const int32_t y0 = int32_t(py < 0.0f ? py - 0.99999994f : py);
    // The weight of the right-hand texel. Positions carry no half-texel offset: with width 4, u =
    // 0.5 is position 2.0 and reads pixel 2 alone, while u = 0.375 is 1.5 and mixes pixels 1 and 2
    // equally.
    const float fx = px - float(x0);
    const float fy = py - float(y0);
    ColorRGBAf samples[4];
    // The order is left to right, then the next row up, the same order in which GetImagePixels
    // fills a 2 x 2 rectangle and in which mix expects its arguments.
    const int32_t xs[4] = {x0, x0 + 1, x0, x0 + 1};
    const int32_t ys[4] = {y0, y0, y0 + 1, y0 + 1};
    if (IsCompressedTextureFormat(format)) {
        // Inside the image a single decode serves all four samples. At an edge, wrapping or
        // clamping can place neighbours far apart, so each one is fetched separately.
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height) {
            if (!GetImagePixels(data, width, height, format, x0, y0, 2, 2, samples))
                return kWhite;
        } else {
            for (int i = 0; i < 4; ++i)
                samples[i] = GetImagePixel(data, width, height, format, clamp, xs[i], ys[i]);
        }
    } else {
        const PixelImageView view(width, height, TextureFormatRowBytes(width, format), format,
                                  const_cast<uint8_t*>(data));
        for (int i = 0; i < 4; ++i) {
            // Wrapping costs a division, so it is left to samples that fall outside the image.
            const int32_t x = xs[i] >= 0 && xs[i] < width ? xs[i] : WrapPixelCoordinate(xs[i], width, clamp);
            const int32_t y = ys[i] >= 0 && ys[i] < height ? ys[i] : WrapPixelCoordinate(ys[i], height, clamp);
            samples[i] = GetUncompressedImagePixel(view, x, y);
        }
    }
    // Blends along x within each row, then along y between the rows. The four weights add up to 1,
    // so equal samples come back unchanged apart from rounding.
    auto mix = [&](float c00, float c10, float c01, float c11) {
        return (c00 * (1.0f - fx) + c10 * fx) * (1.0f - fy) + (c01 * (1.0f - fx) + c11 * fx) * fy;
    };
    return ColorRGBAf(mix(samples[0].r, samples[1].r, samples[2].r, samples[3].r),
                      mix(samples[0].g, samples[1].g, samples[2].g, samples[3].g),
                      mix(samples[0].b, samples[1].b, samples[2].b, samples[3].b),
                      mix(samples[0].a, samples[1].a, samples[2].a, samples[3].a));
}

namespace {

// Calls visit(pixel, colour) for each pixel of the rectangle (x, y, w, h) of an uncompressed image, row by row
// from the bottom, with the colour at the same place in a w-wide array.
template <class Byte, class Colour, class Visit>
void ForEachRectPixel(Byte* data, int32_t width, TextureFormat format, int32_t x, int32_t y, int32_t w, int32_t h,
                      Colour* colours, Visit visit)
{
    // Callers must have checked the rectangle, the data pointer and the format already; nothing is
    // tested here. Offsets are computed in size_t so that large images do not overflow an int.
    const size_t pixelBytes = size_t(TextureFormatBytesPerPixel(format));
    const size_t rowBytes = size_t(TextureFormatRowBytes(width, format));
    for (int32_t row = 0; row < h; ++row) {
        Byte* pixel = data + size_t(y + row) * rowBytes + size_t(x) * pixelBytes;
        Colour* line = colours + size_t(row) * size_t(w);
        for (int32_t i = 0; i < w; ++i, pixel += pixelBytes)
            visit(pixel, line[i]);
    }
}

}  // namespace

bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
                    int32_t h, int32_t arraySize, const ColorRGBAf* colours)
{
    // All checks run before the first write, so a refused call leaves the image untouched.
    VEXIL_FAIL_IF_V(IsCompressedTextureFormat(format), false, kPixelWriteFormatMessage);
    VEXIL_FAIL_IF_V(w < 1 || h < 1, false, "Width and height must be positive");
    // arraySize counts colours, not bytes: a 3 x 2 rectangle needs 6. The product is taken in 64
    // bits because 65536 * 65536 would not fit an int.
    VEXIL_FAIL_IF_V(int64_t(arraySize) < int64_t(w) * int64_t(h) || colours == nullptr, false,
                    "Array size must be at least width*height");
    VEXIL_FAIL_IF_V(x < 0 || y < 0 || int64_t(x) + w > width || int64_t(y) + h > height, false,
                    "Texture rectangle is out of bounds");
    VEXIL_FAIL_IF_V(!IsRectWriteFormat(format) || data == nullptr, false, kPixelWriteFormatMessage);
    ForEachRectPixel(data, width, format, x, y, w, h, colours,
                     [format](uint8_t* pixel, const ColorRGBAf& colour) { WritePixel(pixel, format, colour); });
    return true;
}

bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                    int32_t w, int32_t h, ColorRGBAf* colours)
{
    if (!CheckReadRect(width, height, x, y, w, h)) {
        // A rectangle of positive size that is out of bounds still clears the output, so colours
        // must have room for w * h entries even when the call fails.
        if (w > 0 && h > 0)
            std::fill_n(colours, size_t(w) * size_t(h), ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
        return false;
    }
    const size_t count = size_t(w) * size_t(h);
    if (IsCompressedTextureFormat(format)) {
        // The decoder delivers 8-bit colours, so they pass through a temporary array before
        // becoming floats. After a failed decode that array holds zeros, and the caller gets zeros
        // along with false.
        std::vector<ColorRGBA32> decoded(count);
        const bool ok = DecodeCompressedRect(data, width, height, format, x, y, w, h, decoded.data());
        for (size_t i = 0; i < count; ++i)
            colours[i] = ColorRGBAf(ByteToFloat(decoded[i].r), ByteToFloat(decoded[i].g), ByteToFloat(decoded[i].b),
                                    ByteToFloat(decoded[i].a));
        return ok;
    }
    if (!IsRectReadFormat(format) || data == nullptr) {
        std::fill_n(colours, count, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
        VEXIL_ERROR(kPixelReadFormatMessage);
        return false;
    }
    ForEachRectPixel(data, width, format, x, y, w, h, colours,
                     [format](const uint8_t* pixel, ColorRGBAf& colour) { ReadPixel(pixel, format, colour); });
    return true;
}

bool GetImagePixels32(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
                      int32_t w, int32_t h, ColorRGBA32* colours)
{
    if (!CheckReadRect(width, height, x, y, w, h)) {
        if (w > 0 && h > 0)
            std::memset(colours, 0, size_t(w) * size_t(h) * sizeof(ColorRGBA32));
        return false;
    }
    // The decoder's output type matches the caller's array, so it writes there directly and clears
    // it itself on failure.
    if (IsCompressedTextureFormat(format))
        return DecodeCompressedRect(data, width, height, format, x, y, w, h, colours);
    if (!IsRectReadFormat(format) || data == nullptr) {
        std::memset(colours, 0, size_t(w) * size_t(h) * sizeof(ColorRGBA32));
        VEXIL_ERROR(kPixelReadFormatMessage);
        return false;
    }
    ForEachRectPixel(data, width, format, x, y, w, h, colours,
                     [format](const uint8_t* pixel, ColorRGBA32& colour) { ReadPixel32(pixel, format, colour); });
    return true;
}

void ConvertFloatsToHalfs(int32_t count, const float* floats, uint16_t* halves)
{
    // Tested before the cast, since a negative count would become a huge size_t. A count of zero
    // or less writes nothing.
    if (count > 0)
        FloatsToHalf(GetHalfFloatTables(), size_t(count), floats, halves);
}

Vector4f TextureDecodeValuesForEncoding(int32_t usage, bool linearColorSpace, float intensity)
{
    // A straight line near zero, a power curve up to 1 and a plain 2.2 power from 1 upwards, so
    // intensities above 1 are accepted. The two upper pieces meet at 1, where both give 1.
    auto gammaToLinear = [](float x) {
        if (x <= 0.04045f)
            return x / 12.92f;
        if (x < 1.0f)
            return std::pow((x + 0.055f) / 1.055f, 2.4f);
        return std::pow(x, 2.2f);
    };
    // The colour space matters only for usages 0, 2 and 5. Usage 4 and the default ignore the
    // intensity too.
    switch (usage) {
    case 0:
        return Vector4f(linearColorSpace ? gammaToLinear(intensity) : intensity, 0.01f, 0.0f, 0.0f);
    case 1:
    case 7:
        // Scaled the same way in either colour space: intensity 1.5 gives 3.
        return Vector4f(2.0f * intensity, 0.01f, 0.0f, 0.0f);
    case 2:
    case 5:
        // Here the colour space changes the second component as well as the first, so the two must
        // be used as a pair. Intensity 1 gives (34.493244, 2.2) in linear space and (5, 1)
        // otherwise.
        if (linearColorSpace)
            return Vector4f(gammaToLinear(intensity) * 34.493244f, 2.2f, 0.0f, 0.0f);
        return Vector4f(5.0f * intensity, 1.0f, 0.0f, 0.0f);
    case 4:
        return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
    default:
        return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}
