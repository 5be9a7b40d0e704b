#pragma once
// The bit-mask description of a pixel layout the pixel blitter works on, and the layout of every uncompressed
// texture format.
#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

enum PixelFormatFlags : uint32_t {
    kPixelBitsPerPixelMask = 0xFFFF,
    kPixelGreyLayout = 1u << 27,    // one grey value in the blue slot, optional alpha
    kPixelColourLayout = 1u << 28,  // red, green and blue masks in use
    kPixelFloat = 1u << 29,         // 32-bit float elements; masks give element indices
    kPixelHalf = 1u << 30,          // 16-bit float elements; masks give element indices
    kPixelInteger = 1u << 31,       // channel bits inside the little-endian pixel word
};

// The width and the highest bit of a mask: width 0 and top 255 for an empty mask.
struct MaskBits {
    uint8_t bits;
    uint8_t top;
};
MaskBits MaskBitRange(uint32_t mask);

// Copied by value. bits and top are in blue, green, red, alpha order.
struct PixelFormatDesc {
    uint32_t flags = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    uint8_t bits[4] = {0, 0, 0, 0};
    uint8_t top[4] = {0, 0, 0, 0};

    // A colour layout of the given kind (kPixelInteger, kPixelHalf or kPixelFloat).
    void InitFromMasks(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                       uint32_t kind);

    uint32_t BitsPerPixel() const { return flags & kPixelBitsPerPixelMask; }
    uint32_t BytesPerPixel() const { return (flags & 0xFFF8) >> 3; }
    bool IsInteger() const { return (flags & kPixelInteger) != 0; }
    bool IsHalf() const { return (flags & kPixelHalf) != 0; }
    bool IsFloat() const { return (flags & kPixelFloat) != 0; }
    bool IsGrey() const { return (flags & kPixelGreyLayout) != 0; }
};

// The layout of a texture format; all zero for compressed formats, 9 to 12 and values out of range.
PixelFormatDesc GetPixelFormatDesc(TextureFormat format);
// Flags and masks only; the derived bits and tops are not compared.
bool FormatDescEquals(const PixelFormatDesc& a, const PixelFormatDesc& b);
