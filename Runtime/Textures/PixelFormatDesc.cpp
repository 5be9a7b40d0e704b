/*
 * Turns a texture format value into the masks, channel widths and top bits that describe its
 * pixels. GetPixelFormatDesc picks literal masks per format and passes them to InitFromMasks,
 * which runs MaskBitRange on each to derive the per-channel arrays. Alpha8 is filled in by hand
 * because it takes the grey layout instead of the colour one.
 */
#include "Runtime/Textures/PixelFormatDesc.h"

MaskBits MaskBitRange(uint32_t mask)
{
    // Zero must leave early, since the bit-scan builtins below are undefined for it.
    if (mask == 0)
        return {0, 255};
    // Width is the span from lowest to highest set bit, so a mask has to be contiguous. RGB565
    // green, 0x07E0, has top 10 and bottom 5, giving width 6.
    const int top = 31 - __builtin_clz(mask);
    const int bottom = __builtin_ctz(mask);
    return {uint8_t(top - bottom + 1), uint8_t(top)};
}

void PixelFormatDesc::InitFromMasks(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                    uint32_t kind)
{
    flags = bitsPerPixel | kind | kPixelColourLayout;
    redMask = red;
    greenMask = green;
    blueMask = blue;
    alphaMask = alpha;
    // This order fixes the channel index in bits and top: 0 is blue, 3 is alpha.
    const uint32_t masks[4] = {blue, green, red, alpha};
    for (int i = 0; i < 4; ++i) {
        const MaskBits range = MaskBitRange(masks[i]);
        bits[i] = range.bits;
        top[i] = range.top;
    }
}

PixelFormatDesc GetPixelFormatDesc(TextureFormat format)
{
    PixelFormatDesc desc;
    switch (int32_t(format)) {
    case kTexFormatAlpha8:
        desc.flags = 8 | kPixelInteger | kPixelGreyLayout;
        desc.alphaMask = 0xFF;
        // The grey slot is marked empty the way MaskBitRange reports a zero mask, leaving alpha as
        // the one channel present.
        desc.bits[0] = 0;
        desc.top[0] = 255;
        desc.bits[3] = 8;
        desc.top[3] = 7;
        break;
    case kTexFormatARGB4444:
        desc.InitFromMasks(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelInteger);
        break;
    case kTexFormatRGB24:
        desc.InitFromMasks(24, 0xFF, 0xFF00, 0xFF0000, 0, kPixelInteger);
        break;
    case kTexFormatRGBA32:
        desc.InitFromMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, kPixelInteger);
        break;
    case kTexFormatARGB32:
        desc.InitFromMasks(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF, kPixelInteger);
        break;
    case 6:
        // Alpha is element 0 here and red, green and blue follow as elements 1 to 3.
        desc.InitFromMasks(128, 2, 4, 8, 1, kPixelFloat);
        break;
    case kTexFormatRGB565:
        desc.InitFromMasks(16, 0xF800, 0x07E0, 0x001F, 0, kPixelInteger);
        break;
    case 8:
        desc.InitFromMasks(24, 0xFF0000, 0xFF00, 0xFF, 0, kPixelInteger);
        break;
    case kTexFormatRGBA4444:
        desc.InitFromMasks(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kPixelInteger);
        break;
    case kTexFormatBGRA32:
        desc.InitFromMasks(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kPixelInteger);
        break;
    case kTexFormatRHalf:
        desc.InitFromMasks(16, 1, 0, 0, 0, kPixelHalf);
        break;
    case kTexFormatRGHalf:
        desc.InitFromMasks(32, 1, 2, 0, 0, kPixelHalf);
        break;
    case kTexFormatRGBAHalf:
        // For float kinds top becomes the element index: alpha's mask 8 gives top 3.
        desc.InitFromMasks(64, 1, 2, 4, 8, kPixelHalf);
        break;
    case kTexFormatRFloat:
        desc.InitFromMasks(32, 1, 0, 0, 0, kPixelFloat);
        break;
    case kTexFormatRGFloat:
        desc.InitFromMasks(64, 1, 2, 0, 0, kPixelFloat);
        break;
    case kTexFormatRGBAFloat:
        desc.InitFromMasks(128, 1, 2, 4, 8, kPixelFloat);
        break;
    case kTexFormatYUY2:
        desc.InitFromMasks(16, 0xFF00, 0x00FF, 0, 0, kPixelInteger);
        break;
    default:
        break;
    }
    return desc;
}

bool FormatDescEquals(const PixelFormatDesc& a, const PixelFormatDesc& b)
{
    return a.flags == b.flags && a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask &&
           a.alphaMask == b.alphaMask;
}
