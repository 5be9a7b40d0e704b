#pragma once
// Pixel formats of textures and render textures, and the size rules that follow from them. Pure functions.
#include <cstdint>

typedef int32_t TextureID;  // a device texture, handed out by the device; 0 is none

// Values without a script name are referred to by number.
enum TextureFormat : int32_t {
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGB565 = 7,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatYUY2 = 21,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatCount = 60,
};

enum RenderTextureFormat : int32_t {
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatARGB2101010 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGB64 = 10,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatBGRA32 = 20,
    kRTFormatCount = 22,
};

enum DepthBufferFormat : int32_t { kDepthFormatNone = 0, kDepthFormat16 = 1, kDepthFormat24 = 2 };

// 0 unknown, 1 none, 2 2D, 3 3D, 4 cube, 5 any (a declared dimension that accepts every texture).
enum TextureDimension : int32_t {
    kTexDimUnknown = 0,
    kTexDimNone = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
    kTexDimAny = 5,
};

enum TextureFilterMode : int32_t { kTexFilterNearest = 0, kTexFilterBilinear = 1, kTexFilterTrilinear = 2 };
enum TextureWrapMode : int32_t { kTexWrapRepeat = 0, kTexWrapClamp = 1 };
enum TextureColorSpace : int32_t { kTexColorSpaceLinear = 0, kTexColorSpaceSRGB = 1 };
// How a texture's pixels are meant (lightmap encodings and the like); 0 is a plain texture.
enum TextureUsageMode : int32_t { kTexUsageNone = 0 };

int32_t TextureFormatBytesPerPixel(TextureFormat format);  // 0 for compressed and unnamed formats
// 0 for compressed formats, else the bytes per pixel: the one-pixel slack pixel stores keep after their images.
int32_t UncompressedBytesPerPixel(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
bool IsValidTextureFormat(TextureFormat format);
bool TextureFormatHasAlpha(TextureFormat format);
bool IsFloat32TextureFormat(TextureFormat format);
// Extra bytes allocated after the pixels of every owned pixel image.
inline int32_t ImageAllocationSlack() { return 16; }
// 4 for the 4x4-block formats, 1 for every other.
int32_t TextureFormatBlockSize(TextureFormat format);
// The smallest size multiple a compressed format allows: 16 for PVRTC 2 bpp, 8 for PVRTC 4 bpp, 4 for the
// 4x4-block formats, 1 for the others (ASTC included).
int32_t TextureFormatMinimumSizeMultiple(TextureFormat format);
int32_t TextureFormatRowBytes(int32_t width, TextureFormat format);
// Bytes of one image: block formats by whole blocks (ETC and EAC counted in 4x4 blocks, so that sides that
// are no multiple of 4 still cover their last blocks), PVRTC with its minimum sizes, ASTC by footprint.
int32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format);
// floor(log2(max(width, height, depth))) + 1.
int32_t CalculateMipMapCount(int32_t width, int32_t height, int32_t depth);
// Bytes before mip level `level`; 0 for level 0 and for an empty image.
int32_t CalculateMipMapOffset(int32_t width, int32_t height, TextureFormat format, int32_t level);
// Bytes of a whole mip chain.
int32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format);
// The source level whose size, rounded up to powers of two, matches the destination's.
int32_t CalculateMipLevelForSize(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight);

// What the device reports about texture sizes; the device fills it from its capabilities.
struct TextureSizeSupport {
    int32_t nonPowerOfTwo = 2;  // 0 none, 1 restricted, 2 full
    bool compressedNeedsPowerOfTwo = false;
};
// Mipmapped textures need full support, others at least restricted support.
bool HasNonPowerOfTwoSupport(const TextureSizeSupport& support, bool mipmapped);
// The size a texture side gets on the device.
int32_t GetGLTextureSize(int32_t size, bool mipmapped, TextureFormat format, const TextureSizeSupport& support);

inline int32_t TextureFormatImageSize(int32_t width, int32_t height, TextureFormat format)
{
    return CalculateImageSize(width, height, format);
}
