#pragma once
// The pixel blitter: copies a rectangle of pixels from one bit-mask layout and size into another, converting
// layouts and scaling by point sampling or bilinear filtering. Integer layouts go through row functions chosen
// once per blit; float and half layouts through the float path.
#include "Runtime/Textures/PixelFormatDesc.h"

#include <cstddef>
#include <cstdint>

// The blitter's view of an image; it does not own the pixels. data is the first byte of the top row.
struct PixelBuffer {
    size_t width = 0;
    size_t height = 0;
    size_t rowBytes = 0;
    PixelFormatDesc format;
    uint8_t* data = nullptr;

    void Init(size_t w, size_t h, size_t rb, const PixelFormatDesc& f, void* d);
    void Reset() { *this = PixelBuffer(); }
    bool IsEmpty() const { return width == 0 || height == 0 || data == nullptr; }
};

// A pixel buffer owning tightly packed pixels, with one spare pixel after the last row.
class TempPixelBuffer : public PixelBuffer {
public:
    TempPixelBuffer(size_t w, size_t h, const PixelFormatDesc& f);
    ~TempPixelBuffer();
    TempPixelBuffer(const TempPixelBuffer&) = delete;
    TempPixelBuffer& operator=(const TempPixelBuffer&) = delete;
};

struct PixelRect {
    int32_t x, y, width, height;
};

enum BlitOperation : uint32_t { kBlitScale = 1, kBlitConvert = 2, kBlitBilinear = 4 };
enum BlitMode : int32_t { kBlitNoScale = 0, kBlitPointScale = 1, kBlitBilinearScale = 2 };

// The arguments of one row function call. Positions are 16.16 fixed point.
struct BlitSpan {
    uint8_t* destination;
    const uint8_t* source;
    const uint8_t* nextSource;  // the lower row of bilinear filtering
    size_t count;
    uint32_t xStart;
    uint32_t xStep;
    uint32_t yFraction;  // 0..65535
};

struct Blitter;
typedef void (*BlitRowFunction)(const Blitter& blitter, const BlitSpan& span);

// The per-blit set-up of the integer path: a shift pair and a mask per channel and the chosen row function.
struct Blitter {
    struct Channel {
        int32_t left = 0, right = 0;
        uint32_t mask = 0;
    };
    Channel red, green, blue, alpha, grey;
    uint32_t constant = 0;  // ORed into every destination pixel
    PixelFormatDesc destination, source;
    uint32_t operations = 0;
    BlitRowFunction row = nullptr;  // none when nothing can be done
    size_t sourceWidth = 0;         // bilinear filtering's last column

    static void Setup(Blitter& blitter, const PixelFormatDesc& destination, const PixelFormatDesc& source,
                      uint32_t operations);
};

// Mode 0 copies or converts the overlapping top-left area, 1 point-scales, 2 scales bilinearly (other values
// act as 0). Layouts that differ are never filtered bilinearly: they are point-scaled.
void BlitPixels(const PixelBuffer& destination, const PixelBuffer& source, int mode);
// Unscaled blit of the whole source with its top-left pixel at (x, y), clipped to the destination.
void BlitPixelsAt(const PixelBuffer& destination, int x, int y, const PixelBuffer& source);
bool IntersectPixelRects(PixelRect& out, const PixelRect& a, const PixelRect& b);

// The 8-bit luminance of r, g, b by the blitter's table (0..254).
uint32_t BlitterLuminance(uint32_t r, uint32_t g, uint32_t b);

// The float and half path, for layouts that are not both integer layouts.
void BlitFloatPixels(const PixelBuffer& destination, const PixelBuffer& source, int mode);
// Half precision: float to half rounds half up on the magnitude; half to float is exact.
uint16_t FloatToHalf(float value);
float HalfToFloat(uint16_t half);

// Fills the selected channels with one colour word (blue in bits 0-7, green, red, alpha in 24-31). Flags: bit 0
// the colour (or grey) channels, bit 1 alpha. Float and half images are refused with an error.
void ClearPixels(const PixelBuffer& buffer, uint32_t colour, uint32_t flags);
// Turns the image upside down in place; bytes after each row's pixels are not moved.
void FlipPixelsVertically(const PixelBuffer& buffer);
