/*
 * Turns a pixel format and a texture's sides into byte sizes, mip layouts and the side lengths a
 * device accepts. The range checks and the bytes-per-pixel table answer questions about one
 * format; CalculateImageSize builds on them to pick block, PVRTC, ASTC or plain per-pixel
 * arithmetic. The mip functions then sum its results level by level, and the device size rounds a
 * side by block first and by power of two second. No state is kept, so calls may come in any
 * order.
 */
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>

namespace {

// Indexed by format value. The initialiser stops at 23, so 24 to 59 are zero-initialised and read
// as having no per-pixel size.
const uint8_t kBytesPerPixel[kTexFormatCount] = {
    0,  1, 2, 3,  4, 4, 16, 2, 3, 2,  // 0-9
    0,  0, 0, 2,  4, 2, 4,  8, 4, 8,  // 10-19
    16, 2, 0, 12,                     // 20-23; the rest are compressed or unnamed
};

// Valid only for ASTC formats, because the index is not checked. The RGB and RGBA ranges list the
// same six sides in the same order: 50 gives 50 - 48 = 2, side 6, and 58 gives 58 - 54 = 4, side
// 10.
int32_t ASTCBlockSide(TextureFormat format)
{
    static const int32_t kSides[6] = {4, 5, 6, 8, 10, 12};
    const int32_t index =
        format >= kTexFormatASTC_RGBA_4x4 ? format - kTexFormatASTC_RGBA_4x4 : format - kTexFormatASTC_RGB_4x4;
    return kSides[index];
}

bool IsASTC(TextureFormat format) { return format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12; }

// Zero is handled apart because __builtin_clz(0) is undefined; -1 lets callers tell it from 1,
// whose highest bit is 0.
int32_t HighestBit(uint32_t value) { return value == 0 ? -1 : 31 - __builtin_clz(value); }

// ceil(log2(x)) for x >= 1; 0 for smaller values.
int32_t CeilLog2(int32_t value) { return value <= 1 ? 0 : HighestBit(uint32_t(value - 1)) + 1; }

// Powers of two stay as they are: 64 gives 64, while 100 gives CeilLog2 7 and so 128.
int32_t NextPowerOfTwo(int32_t value) { return value <= 1 ? 1 : int32_t(1u << CeilLog2(value)); }

}  // namespace

int32_t TextureFormatBytesPerPixel(TextureFormat format)
{
    if (format == kTexFormatBGRA32)
        return 4;
    // Formats can be cast from arbitrary integers, so the bounds are checked before the table is
    // read.
    if (format < 0 || format >= kTexFormatCount)
        return 0;
    return kBytesPerPixel[format];
}

int32_t UncompressedBytesPerPixel(TextureFormat format)
{
    return IsCompressedTextureFormat(format) ? 0 : TextureFormatBytesPerPixel(format);
}

bool IsValidTextureFormat(TextureFormat format)
{
    // The first range runs through 22, which has no name and 0 bytes per pixel, so a valid format
    // can still have no pixel size.
    return (format >= kTexFormatAlpha8 && format <= 22) || IsCompressedTextureFormat(format);
}

bool TextureFormatHasAlpha(TextureFormat format)
{
    // Switches on the plain integer because 6 has no enumerator.
    switch (int32_t(format)) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 17:
    case 20:
    case 31:
    case 33:
    case 36:
    case 46:
    case 47:
        return true;
    default:
        return format >= kTexFormatASTC_RGBA_4x4 && format <= kTexFormatASTC_RGBA_12x12;
    }
}

bool IsFloat32TextureFormat(TextureFormat format)
{
    return format == 6 || format == kTexFormatRFloat || format == kTexFormatRGFloat || format == kTexFormatRGBAFloat;
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatEAC_R && format <= kTexFormatASTC_RGBA_12x12);
}

int32_t TextureFormatBlockSize(TextureFormat format)
{
    // The second range starts just past the PVRTC values and the third ends just before ASTC, so
    // both families fall through to 1.
    const bool block4 = (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
                        (format >= kTexFormatETC_RGB4 && format <= kTexFormatATC_RGBA8) ||
                        (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8);
    return block4 ? 4 : 1;
}

int32_t TextureFormatMinimumSizeMultiple(TextureFormat format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return TextureFormatBlockSize(format);
}

int32_t TextureFormatRowBytes(int32_t width, TextureFormat format)
{
    return width * TextureFormatBytesPerPixel(format);
}

int32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format)
{
    // Partial blocks are rounded up: 5x5 gives 2 * 2 = 4 blocks, which is 64 bytes at 16 bytes
    // each.
    const int32_t blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format) {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return blocks * 16;
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return blocks * 8;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // The format has a smallest image of 16x8 texels. At 2 bits each, 1x1 costs (8 * 16 * 2 +
        // 7) / 8 = 32 bytes; the 7 rounds bits up to whole bytes.
        return (std::max(height, 8) * std::max(width, 16) * 2 + 7) / 8;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return (std::max(height, 8) * std::max(width, 8) * 4 + 7) / 8;
    case kTexFormatYUY2:
        return width * height * 2;
    default:
        break;
    }
    if (IsASTC(format)) {
        // Every footprint takes 16 bytes, so only the side varies: 13x13 with side 6 needs 3 * 3
        // blocks, 144 bytes.
        const int32_t side = ASTCBlockSide(format);
        return ((width + side - 1) / side) * ((height + side - 1) / side) * 16;
    }
    return height * TextureFormatRowBytes(width, format);
}

int32_t CalculateMipMapCount(int32_t width, int32_t height, int32_t depth)
{
    // Negative sides become 0 before the unsigned cast, which would otherwise turn on the top bit
    // and report 32 levels. All sides empty gives -1, raised below to one level.
    const int32_t bit = std::max({HighestBit(uint32_t(std::max(width, 0))), HighestBit(uint32_t(std::max(height, 0))),
                                  HighestBit(uint32_t(std::max(depth, 0)))});
    return std::max(bit, 0) + 1;
}

int32_t CalculateMipMapOffset(int32_t width, int32_t height, TextureFormat format, int32_t level)
{
    if (width <= 0 || height <= 0 || level <= 0)
        return 0;
    int32_t offset = 0;
    // The shift stops at 31 because shifting by 32 or more is undefined, and sides stop at 1.
    // Levels past the chain therefore keep adding 1x1 images.
    for (int32_t i = 0; i < level; ++i)
        offset +=
            CalculateImageSize(std::max(width >> std::min(i, 31), 1), std::max(height >> std::min(i, 31), 1), format);
    return offset;
}

int32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format)
{
    // The offset of the level just past the last one is the sum of all levels.
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount(width, height, 1));
}

int32_t CalculateMipLevelForSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight)
{
    // The axis that needs the larger reduction decides, and 0 keeps an enlargement on the top
    // level. 1024x512 to 256x256 gives max(0, 10 - 8, 9 - 8) = 2.
    return std::max({0, CeilLog2(srcWidth) - CeilLog2(dstWidth), CeilLog2(srcHeight) - CeilLog2(dstHeight)});
}

bool HasNonPowerOfTwoSupport(const TextureSizeSupport& support, bool mipmapped)
{
    return support.nonPowerOfTwo >= (mipmapped ? 2 : 1);
}

int32_t GetGLTextureSize(int32_t size, bool mipmapped, TextureFormat format, const TextureSizeSupport& support)
{
    const int32_t block = TextureFormatBlockSize(format);
    // Whole blocks come first, so 30 becomes 32 for DXT5 even on a device with full support.
    size = (size + block - 1) / block * block;
    // Applies without mipmaps too: with restricted support 36 becomes 64, although an uncompressed
    // side would stay. The rounding below leaves a power of two unchanged.
    if (IsCompressedTextureFormat(format) && support.nonPowerOfTwo < 2 && support.compressedNeedsPowerOfTwo)
        size = NextPowerOfTwo(size);
    return HasNonPowerOfTwoSupport(support, mipmapped) ? size : NextPowerOfTwo(size);
}
