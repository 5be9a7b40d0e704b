// The OpenGL ES device's textures and render-surface storage: engine formats to GL formats, uploads of whole
// mip chains (texture storage where there is one, conversion to a format the GPU takes, software decoding of
// compressed formats it cannot sample), colour and depth surfaces, resolves, grabs and read-back.
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GLES/Internal/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GLES/TextureDecoderHooks.h"
#include "Runtime/GraphicsDevice/GLES/TexturesGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Textures/PixelImageView.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Compressed and extension formats, by their registered values.
constexpr GLenum kGLAlpha8 = 0x803C;
constexpr GLenum kGLLuminance8Alpha8 = 0x8045;
// The unsized name serves as the transfer format and as the glTexImage2D internal format, while
// the sized kGLBGRA8 below identifies the format everywhere else in this code.
constexpr GLenum kGLBGRA = 0x80E1;
constexpr GLenum kGLBGRA8 = 0x93A1;
constexpr GLenum kGLDXT1 = 0x83F0;
constexpr GLenum kGLDXT3 = 0x83F2;
constexpr GLenum kGLDXT5 = 0x83F3;
constexpr GLenum kGLSRGBDXT1 = 0x8C4C;
constexpr GLenum kGLSRGBDXT3 = 0x8C4E;
constexpr GLenum kGLSRGBDXT5 = 0x8C4F;
constexpr GLenum kGLPVRTCRGB4 = 0x8C00;
constexpr GLenum kGLPVRTCRGB2 = 0x8C01;
constexpr GLenum kGLPVRTCRGBA4 = 0x8C02;
constexpr GLenum kGLPVRTCRGBA2 = 0x8C03;
// The sRGB values run 2 bits before 4 bits, the linear ones above run 4 before 2, so neither set
// can be computed from the other by adding an offset.
constexpr GLenum kGLSRGBPVRTC2 = 0x8A54;
constexpr GLenum kGLSRGBPVRTC4 = 0x8A55;
constexpr GLenum kGLSRGBAPVRTC2 = 0x8A56;
constexpr GLenum kGLSRGBAPVRTC4 = 0x8A57;
constexpr GLenum kGLATCRGB = 0x8C92;
constexpr GLenum kGLATCRGBA = 0x87EE;
// Uploads take the ETC1 format from the device caps (etc1Format); this value is here so that
// IsCompressedGL recognises it.
constexpr GLenum kGLETC1 = 0x8D64;
constexpr GLenum kGLASTC4x4 = 0x93B0;
constexpr GLenum kGLASTC5x5 = 0x93B2;
constexpr GLenum kGLASTC6x6 = 0x93B4;
constexpr GLenum kGLASTC8x8 = 0x93B7;
constexpr GLenum kGLASTC10x10 = 0x93BB;
constexpr GLenum kGLASTC12x12 = 0x93BD;
constexpr GLenum kGLDepthNonLinear = 0x8E2C;

// The range tests depend on the order of the TextureFormat enum: a format inserted between the two
// ends would be taken for one of the family. All three helpers just pick the name in PlanUpload's
// warning.
bool IsPVRTC(TextureFormat format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }
bool IsDXT(TextureFormat format) { return format >= kTexFormatDXT1 && format <= kTexFormatDXT5; }
bool IsATC(TextureFormat format) { return format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8; }

// Decides between the glCompressedTex calls and the plain ones. A compressed format added to
// TextureInternalFormatGLES has to be listed here too, or its blocks would be sent as RGBA bytes
// through the default of TransferFormatGLES.
bool IsCompressedGL(GLenum format)
{
    switch (format) {
    case kGLDXT1:
    case kGLDXT3:
    case kGLDXT5:
    case kGLSRGBDXT1:
    case kGLSRGBDXT3:
    case kGLSRGBDXT5:
    case kGLPVRTCRGB4:
    case kGLPVRTCRGB2:
    case kGLPVRTCRGBA4:
    case kGLPVRTCRGBA2:
    case kGLSRGBPVRTC2:
    case kGLSRGBPVRTC4:
    case kGLSRGBAPVRTC2:
    case kGLSRGBAPVRTC4:
    case kGLATCRGB:
    case kGLATCRGBA:
    case kGLETC1:
    case GL_COMPRESSED_R11_EAC:
    case GL_COMPRESSED_SIGNED_R11_EAC:
    case GL_COMPRESSED_RG11_EAC:
    case GL_COMPRESSED_SIGNED_RG11_EAC:
    case GL_COMPRESSED_RGB8_ETC2:
    case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2:
    case GL_COMPRESSED_RGBA8_ETC2_EAC:
    case kGLASTC4x4:
    case kGLASTC5x5:
    case kGLASTC6x6:
    case kGLASTC8x8:
    case kGLASTC10x10:
    case kGLASTC12x12:
        return true;
    default:
        return false;
    }
}

// The upload format: what the GPU takes for the format, or RGBA32 when the GPU cannot sample it.
struct UploadPlan {
    // The caller's own format still describes the source bytes, so sizes and offsets in the source
    // are computed from that one and not from this. At most one of the two flags is set; with
    // neither, the source bytes go to GL unchanged.
    TextureFormat format;  // of the bytes sent
    bool decompress = false;
    bool convert = false;
};

// Uploads and partial updates both ask here, so a texture's later updates are sent in the same
// form as its first upload, provided the caller names the same format.
UploadPlan PlanUpload(TextureFormat format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The range test comes first because the format is used as an index into the support table.
    const bool supported = format > 0 && format < kTexFormatCount && caps.textureFormatSupport[format];
    if (IsCompressedTextureFormat(format)) {
        if (supported)
            return {format};
        // Families without a name here, such as ETC2, EAC and ASTC, are decoded without a warning.
        const char* family = IsPVRTC(format)                ? "PVRTC"
                             : IsDXT(format)                ? "DXT"
                             : format == kTexFormatETC_RGB4 ? "ETC"
                             : IsATC(format)                ? "ATC"
                                                            : nullptr;
        if (family != nullptr)
            ConsolePrintf("WARNING: %s texture format is not supported, decompressing texture\n", family);
        return {kTexFormatRGBA32, true, false};
    }
    // The switch is on the integer because some cases are bare numbers. Formats that reach the
    // default are sent as they are, without a look at the support table; a format GL has no form
    // for is caught later by its internal format of 0.
    switch (SInt32(format)) {
    case kTexFormatARGB4444:
        return {kTexFormatRGBA4444, false, true};
    case kTexFormatARGB32:
        return {kTexFormatRGBA32, false, true};
    case 6:
    case kTexFormatBGRA32:
        return supported ? UploadPlan{format} : UploadPlan{kTexFormatRGBA32, false, true};
    case 8:
        return {kTexFormatRGB24, false, true};
    default:
        return {format};
    }
}

// The smallest side texture storage keeps for the format's levels.
SInt32 SmallestStorageSide(TextureFormat format, SInt32 dimension)
{
    // Block formats cannot be stored usefully below their block or, for PVRTC, below a larger
    // minimum. The result is compared with the shorter side of each level in AllocateStorage, and
    // a level below it is dropped.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return dimension == 2 ? 8 : 16;
    return IsCompressedTextureFormat(format) ? 4 : 2;
}

// The answer picks the whole upload route: true means immutable storage filled by the Sub calls,
// false means one glTexImage call per level. AllocateStorage and its callers must therefore get
// the same answer for the same internal format.
bool Storable(GLenum internal)
{
    // Texture storage takes no BGRA format (only its own extension's storage would): glTexImage2D holds it.
    if (internal == kGLBGRA8)
        return false;
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // Texture storage accepts sized formats, so alpha and luminance-alpha textures can use it just
    // where the device has their sized forms.
    const bool alphaLuminance = internal == GL_ALPHA || internal == GL_LUMINANCE_ALPHA || internal == kGLAlpha8 ||
                                internal == kGLLuminance8Alpha8;
    return gles.hasTextureStorage && g_GL.glTexStorage2D != nullptr && (!alphaLuminance || gles.hasSizedAlphaLuminance);
}

// Sides below 1 count as 1, so a zero size still gives the count of a 1x1 texture.
SInt32 LevelCount(SInt32 width, SInt32 height, SInt32 depth)
{
    return CalculateMipMapCount(std::max(width, 1), std::max(height, 1), std::max(depth, 1));
}

// Pixels of a cube map go to one face target, whereas binding, parameters and texture storage use
// the cube target from TextureTargetGLES. The six face values are consecutive, from positive X at
// face 0 to negative Z at face 5.
GLenum FaceTarget(SInt32 dimension, SInt32 face)
{
    if (dimension == 4)
        return GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
    return dimension == 3 ? GL_TEXTURE_3D : GL_TEXTURE_2D;
}

}  // namespace

// ---- Formats ----

UInt32 TextureTargetGLES(SInt32 dimension)
{
    // A result of 0 means the dimension has no GL target here; UploadTexture turns such dimensions
    // away before asking.
    switch (dimension) {
    case 2:
        return GL_TEXTURE_2D;
    case 3:
        return GL_TEXTURE_3D;
    case 4:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return 0;
    }
}

// Gives the GL format for an engine format, or 0 when there is none, which the full upload treats
// as a failure. The srgb flag counts for RGB24, RGBA32, DXT and PVRTC, and just where the device
// has the matching capability; otherwise the linear format is returned without notice.
UInt32 TextureInternalFormatGLES(TextureFormat format, bool srgb)
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    switch (SInt32(format)) {
    case kTexFormatAlpha8:
        return gles.hasSizedAlphaLuminance ? kGLAlpha8 : GL_ALPHA;
    // Both orders share one GL format, since PlanUpload has ARGB4444 data rearranged to RGBA4444
    // before it is sent.
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
        return GL_RGBA4;
    case kTexFormatRGB24:
        return srgb && gles.hasSRGB ? gles.srgbFormat : GL_RGB8;
    case kTexFormatRGBA32:
        return srgb && gles.hasSRGB ? gles.srgbAlphaFormat : GL_RGBA8;
    case 6:
    case kTexFormatRGBAFloat:
        return GL_RGBA32F;
    case kTexFormatRGB565:
        return GL_RGB565;
    // The 16-bit value travels as two 8-bit channels, its first byte in luminance and its second
    // in alpha, so a shader has to put the two together.
    case kTexFormatR16:
        return gles.hasSizedAlphaLuminance ? kGLLuminance8Alpha8 : GL_LUMINANCE_ALPHA;
    case kTexFormatDXT1:
        return srgb && gles.hasSRGBDXT ? kGLSRGBDXT1 : kGLDXT1;
    case kTexFormatDXT3:
        return srgb && gles.hasSRGBDXT ? kGLSRGBDXT3 : kGLDXT3;
    case kTexFormatDXT5:
        return srgb && gles.hasSRGBDXT ? kGLSRGBDXT5 : kGLDXT5;
    case kTexFormatBGRA32:
        return kGLBGRA8;
    case kTexFormatRHalf:
        return GL_R16F;
    case kTexFormatRGHalf:
        return GL_RG16F;
    case kTexFormatRGBAHalf:
        return GL_RGBA16F;
    case kTexFormatRFloat:
        return GL_R32F;
    case kTexFormatRGFloat:
        return GL_RG32F;
    case kTexFormatPVRTC_RGB2:
        return srgb && gles.hasSRGBPVRTC ? kGLSRGBPVRTC2 : kGLPVRTCRGB2;
    case kTexFormatPVRTC_RGBA2:
        return srgb && gles.hasSRGBPVRTC ? kGLSRGBAPVRTC2 : kGLPVRTCRGBA2;
    case kTexFormatPVRTC_RGB4:
        return srgb && gles.hasSRGBPVRTC ? kGLSRGBPVRTC4 : kGLPVRTCRGB4;
    case kTexFormatPVRTC_RGBA4:
        return srgb && gles.hasSRGBPVRTC ? kGLSRGBAPVRTC4 : kGLPVRTCRGBA4;
    case kTexFormatETC_RGB4:
        return gles.etc1Format;
    case kTexFormatATC_RGB4:
        return kGLATCRGB;
    case kTexFormatATC_RGBA8:
        return kGLATCRGBA;
    case kTexFormatEAC_R:
        return GL_COMPRESSED_R11_EAC;
    case kTexFormatEAC_R_SIGNED:
        return GL_COMPRESSED_SIGNED_R11_EAC;
    case kTexFormatEAC_RG:
        return GL_COMPRESSED_RG11_EAC;
    case kTexFormatEAC_RG_SIGNED:
        return GL_COMPRESSED_SIGNED_RG11_EAC;
    case kTexFormatETC2_RGB:
        return GL_COMPRESSED_RGB8_ETC2;
    case kTexFormatETC2_RGBA1:
        return GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2;
    case kTexFormatETC2_RGBA8:
        return GL_COMPRESSED_RGBA8_ETC2_EAC;
    default:
        break;
    }
    // GL has no separate ASTC formats for RGB and RGBA, so the two runs of six footprints share
    // one table. An offset of 7 from the first format gives 7 % 6 = 1, the 5x5 entry. This needs
    // both runs to keep the same order of footprints as the table.
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12) {
        static const GLenum kASTC[] = {kGLASTC4x4, kGLASTC5x5, kGLASTC6x6, kGLASTC8x8, kGLASTC10x10, kGLASTC12x12};
        return kASTC[(format - kTexFormatASTC_RGB_4x4) % 6];
    }
    return 0;
}

// Render textures have no sRGB forms here; CreateSurface swaps in the sRGB format when its flag
// asks for it. An unlisted format gives 0.
UInt32 RenderTextureInternalFormatGLES(RenderTextureFormat format)
{
    switch (format) {
    case kRTFormatARGB32:
    case kRTFormatARGB64:
        return GL_RGBA8;
    case kRTFormatARGBHalf:
        return GL_RGBA16F;
    case kRTFormatRGB565:
        return GL_RGB565;
    case kRTFormatARGB4444:
        return GL_RGBA4;
    case kRTFormatARGB1555:
        return GL_RGB5_A1;
    case kRTFormatARGB2101010:
        return GL_RGB10_A2;
    // Packed floats with no alpha channel: a target that needs HDR colour and alpha has to ask for
    // one of the ARGB float formats.
    case kRTFormatDefaultHDR:
        return GL_R11F_G11F_B10F;
    case kRTFormatARGBFloat:
        return GL_RGBA32F;
    case kRTFormatRGFloat:
        return GL_RG32F;
    case kRTFormatRGHalf:
        return GL_RG16F;
    case kRTFormatRFloat:
        return GL_R32F;
    case kRTFormatRHalf:
        return GL_R16F;
    case kRTFormatR8:
        return GL_R8;
    case kRTFormatARGBInt:
        return GL_RGBA32I;
    case kRTFormatRGInt:
        return GL_RG32I;
    case kRTFormatRInt:
        return GL_R32I;
    case kRTFormatBGRA32:
        return kGLBGRA8;
    default:
        return 0;
    }
}

// A 24-bit request takes the first that the device offers: depth packed with stencil, then plain
// 24-bit depth. With neither it falls through to the 16-bit choices, so a caller can get less
// depth than asked for and no stencil.
UInt32 DepthInternalFormatGLES(DepthBufferFormat format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (format == kDepthFormatNone)
        return 0;
    if (format == kDepthFormat24) {
        if (caps.hasRenderTargetStencil)
            return GL_DEPTH24_STENCIL8;
        if (caps.gles.hasDepth24)
            return GL_DEPTH_COMPONENT24;
    }
    return caps.gles.hasNonLinearDepth ? kGLDepthNonLinear : GL_DEPTH_COMPONENT16;
}

// GL checks the pair of format and type against the internal format and refuses a mismatch, so a
// new internal format needs its entry here. Anything not listed, 0 included, is taken as four
// unsigned bytes per pixel.
GLTransferFormatGLES TransferFormatGLES(UInt32 internal)
{
    // The half-float type comes from the caps because core OpenGL ES 3.0 and the OpenGL ES 2.0
    // extension give it different values.
    const GLenum half = GetGraphicsCaps().gles.halfFloatVertexType;
    switch (internal) {
    case GL_ALPHA:
    case kGLAlpha8:
        return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case GL_LUMINANCE_ALPHA:
    case kGLLuminance8Alpha8:
        return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    case GL_RGB8:
    case GL_SRGB8:
    case 0x8C40:  // GL_SRGB_EXT
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case GL_RGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case GL_R11F_G11F_B10F:
        return {GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case GL_RGBA4:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case GL_RGB5_A1:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case GL_RGB10_A2:
        return {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case GL_RGBA16F:
        return {GL_RGBA, half};
    case GL_RGBA32F:
        return {GL_RGBA, GL_FLOAT};
    case GL_R8:
        return {GL_RED, GL_UNSIGNED_BYTE};
    case GL_R16F:
        return {GL_RED, half};
    case GL_R32F:
        return {GL_RED, GL_FLOAT};
    case GL_RG16F:
        return {GL_RG, half};
    case GL_RG32F:
        return {GL_RG, GL_FLOAT};
    case GL_R32I:
        return {GL_RED_INTEGER, GL_INT};
    case GL_RG32I:
        return {GL_RG_INTEGER, GL_INT};
    case GL_RGBA32I:
        return {GL_RGBA_INTEGER, GL_INT};
    case GL_DEPTH_COMPONENT16:
    // Non-linear depth is another 16-bit encoding, so it transfers like ordinary 16-bit depth.
    case kGLDepthNonLinear:
        return {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    case GL_DEPTH_COMPONENT24:
        return {GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    case GL_DEPTH24_STENCIL8:
        return {GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case kGLBGRA8:
        return {kGLBGRA, GL_UNSIGNED_BYTE};
    default:  // RGBA8 and the sRGB alpha formats
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

namespace {

// The internal-format argument of glTexImage2D: the sized format where GL takes one.
GLint TexImageInternalFormat(GLenum internal)
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (internal == kGLBGRA8)
        return GLint(kGLBGRA);  // the base format must match the BGRA transfer format
    // Where sized formats are not accepted, GL wants the internal format to equal the transfer
    // format, so that one is passed.
    return gles.acceptsSizedInternalFormats ? GLint(internal) : GLint(TransferFormatGLES(internal).format);
}

// Storage for the levels; answers the levels kept (all of them without texture storage).
SInt32 AllocateStorage(GLenum target, GLenum internal, TextureFormat format, SInt32 dimension, SInt32 width,
                       SInt32 height, SInt32 depth, SInt32 levels)
{
    // Without texture storage nothing is allocated at this point; each glTexImage call of
    // UploadLevel then makes its own level.
    if (!Storable(internal))
        return levels;
    // Stays 0 when the query function is missing, in which case the storage is made below.
    GLint immutable = 0;
    if (g_GL.glGetTexParameteriv != nullptr)
        g_GL.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    // No kept level is smaller than the smallest side the format stores (the first level always stays).
    const SInt32 side = SmallestStorageSide(format, dimension);
    // The shorter side decides. A 64x64 DXT1 texture with 7 levels has a smallest side of 4, so
    // the sides 32, 16, 8 and 4 pass and 2 does not: 5 levels are kept. A 256x16 RGBA32 texture
    // with 9 levels keeps 4, its sides 16, 8, 4 and 2. Depth plays no part.
    const SInt32 shortest = std::min(width, height);
    SInt32 kept = 1;
    while (kept < levels && (shortest >> kept) >= side)
        ++kept;
    // GL refuses a second texture-storage call on the same texture. UploadTexture has by then
    // replaced a texture whose storage has another shape, so what exists fits and just the count
    // is needed.
    if (immutable != 0)
        return kept;
    if (dimension == 3 && g_GL.glTexStorage3D != nullptr)
        g_GL.glTexStorage3D(target, levels, internal, width, height, depth);
    else
        g_GL.glTexStorage2D(target, levels, internal, width, height);
    // Storage was made for all the levels, but the uploads stop at the kept ones. The limit keeps
    // sampling away from the levels whose contents were not filled in.
    if (GetGraphicsCaps().hasMipMaxLevel)
        g_GL.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, kept - 1);
    return kept;
}

// Sends one level to the texture bound on the active unit. With storage the level already exists
// and immutable storage takes no glTexImage call, so the Sub forms fill it; without storage the
// same call creates the level and fills it.
void UploadLevel(GLenum target, SInt32 dimension, SInt32 level, GLenum internal, bool storage, SInt32 width,
                 SInt32 height, SInt32 depth, const UInt8* pixels, SInt32 size)
{
    // Compressed data is the one case that passes size to GL, which checks it against the level's
    // dimensions and block size. The other calls work out the bytes from the transfer pair and the
    // unpack alignment.
    if (IsCompressedGL(internal)) {
        if (storage)
            g_GL.glCompressedTexSubImage2D(target, level, 0, 0, width, height, internal, size, pixels);
        else
            g_GL.glCompressedTexImage2D(target, level, internal, width, height, 0, size, pixels);
        return;
    }
    const GLTransferFormatGLES transfer = TransferFormatGLES(internal);
    if (dimension == 3) {
        if (storage)
            g_GL.glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, transfer.format, transfer.type, pixels);
        else
            g_GL.glTexImage3D(target, level, TexImageInternalFormat(internal), width, height, depth, 0, transfer.format,
                              transfer.type, pixels);
        return;
    }
    if (storage)
        g_GL.glTexSubImage2D(target, level, 0, 0, width, height, transfer.format, transfer.type, pixels);
    else
        g_GL.glTexImage2D(target, level, TexImageInternalFormat(internal), width, height, 0, transfer.format,
                          transfer.type, pixels);
}

}  // namespace

// ---- Uploads ----

void GfxDeviceGLES::UploadTexture(TextureID texture, SInt32 dimension, const UInt8* data, SInt32 dataSize,
                                  SInt32 faceSize, SInt32 width, SInt32 height, SInt32 depth, TextureFormat format,
                                  SInt32 mipCount, bool srgb)
{
    // All full uploads end here. The source holds the faces one after another, faceSize bytes
    // apart, and in each face the levels from largest to smallest without gaps.
    if (dimension != 2 && dimension != 3 && dimension != 4)
        return;
    VEXIL_FAIL_IF(data == nullptr || width <= 0 || height <= 0 || depth <= 0,
                  "Texture upload without pixels or of an empty size");
    const UploadPlan plan = PlanUpload(format);
    BindTextureID(texture, dimension);
    m_Units[0].name = ~0u;  // bound around the unit records
    m_ActiveUnit = 0;
    // Source rows are packed without padding. With GL's default alignment of 4, a 5 pixel wide
    // RGB24 row of 15 bytes would be read as 16 and each later row would be shifted.
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The format comes from the plan, so a compressed sRGB texture that has to be decoded becomes
    // an sRGB RGBA texture where the device has one.
    const GLenum internal = TextureInternalFormatGLES(plan.format, srgb);
    VEXIL_FAIL_IF(internal == 0, FormatString("Texture format %d has no OpenGL ES form", int(format)).c_str());
    // Never more levels than the size has.
    const SInt32 levels = std::clamp(mipCount, 1, LevelCount(width, height, dimension == 3 ? depth : 1));
    const GLenum bindTarget = TextureTargetGLES(dimension);
    const bool storage = Storable(internal);
    if (storage) {
        // Storage made by texture storage cannot change: a texture uploaded again at another size or format gets
        // a new GL texture, or every level upload would fail.
        GLuint name = GLuint(GetGfxRegisteredNativeTexture(texture));
        // Records what the storage was made with. The level count belongs to it as well: the same
        // size with more levels needs new storage.
        const StorageShape shape{internal, width, height, depth, levels};
        GLint immutable = 0;
        g_GL.glGetTexParameteriv(bindTarget, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        // The iterator must not be used after DeleteTexture below, which erases this entry from
        // the map.
        const auto known = m_ImmutableStorage.find(name);
        // Immutable storage without a record counts as different too. A texture that CreateSurface
        // gave storage is such a case, as its shape is not entered in the map.
        if (immutable != 0 && (known == m_ImmutableStorage.end() || !(known->second == shape))) {
            DeleteTexture(texture);
            BindTextureID(texture, dimension);
            m_Units[0].name = ~0u;
            // The replacement has its own GL name, and the shape has to be recorded under that
            // one.
            name = GLuint(GetGfxRegisteredNativeTexture(texture));
        }
        m_ImmutableStorage[name] = shape;
    }
    // From here on kept, not levels, bounds the work: the levels past it get no pixels.
    const SInt32 kept = AllocateStorage(bindTarget, internal, plan.format, dimension, width, height, depth, levels);
    const SInt32 faces = dimension == 4 ? 6 : 1;
    // The limit is per face, because the offset below starts again at 0 for each face. For a cube
    // it is the smaller of the face stride and a sixth of the data.
    const SInt32 available = dimension == 4 ? std::min(faceSize, dataSize / 6) : dataSize;
    // Kept outside the loops so that the levels and faces reuse one allocation; the first level,
    // being the largest, sets its size.
    std::vector<UInt8> scratch;
    for (SInt32 face = 0; face < faces; ++face) {
        // Faces are found by their stride and not by the running offset, so levels dropped at the
        // end of one face do not shift the next.
        const UInt8* faceData = data + size_t(face) * size_t(faceSize);
        SInt32 offset = 0;
        for (SInt32 level = 0; level < kept; ++level) {
            // The shorter side stops at 1 while the longer one goes on shrinking: 8x2 is followed
            // by 4x1, 2x1 and 1x1.
            const SInt32 w = std::max(width >> level, 1), h = std::max(height >> level, 1);
            const SInt32 d = dimension == 3 ? std::max(depth >> level, 1) : 1;
            // Measured in the caller's format even when something else is sent, since this also
            // moves the offset through the source. A 4x4 DXT1 level is 8 bytes here, though it is
            // uploaded as 64 bytes of RGBA.
            const SInt32 size = CalculateImageSize(w, h, format) * d;
            // Checked before the level's pixels are read. The check runs level by level, so the
            // levels before a short one have already gone to GL.
            VEXIL_FAIL_IF(size <= 0 || offset + size > available,
                          FormatString("Texture data ends before mip level %d (%d bytes of %d needed)", int(level),
                                       int(available), int(offset + size))
                              .c_str());
            const UInt8* pixels = faceData + offset;
            const GLenum target = FaceTarget(dimension, face);
            if (plan.decompress) {
                // The decoder writes whole blocks, so the scratch image is rounded up to the block
                // size: with a multiple of 4 a width of 10 gives (10 + 3) / 4 * 4 = 12. A multiple
                // below 1 is raised to 1 to keep the division valid.
                const SInt32 multiple = std::max(TextureFormatMinimumSizeMultiple(format), 1);
                const SInt32 dw = (w + multiple - 1) / multiple * multiple,
                             dh = (h + multiple - 1) / multiple * multiple;
                scratch.assign(size_t(dw) * size_t(dh) * 4 * size_t(d), 0);
                VEXIL_FAIL_IF(
                    !GetTextureDecoderHooks().decompressTextureLevel(format, w, h, pixels, scratch.data(), dw, dh),
                    FormatString("Texture format %d could not be decoded: nothing uploaded", int(format)).c_str());
                // GL is told the width w, so the rows must lie w pixels apart. With w = 10 and dw
                // = 12, row 1 moves from byte 48 to byte 40, overlapping itself, hence memmove.
                // Going from the top down, a row does not overwrite one that has yet to move. Row
                // 0 is in place already, and surplus rows at the bottom are not sent.
                if (dw != w) {
                    // Rows of the decoded width: keep the level's own width.
                    for (SInt32 row = 1; row < h; ++row)
                        std::memmove(scratch.data() + size_t(row) * w * 4, scratch.data() + size_t(row) * dw * 4,
                                     size_t(w) * 4);
                }
                UploadLevel(target, dimension, level, internal, storage, w, h, d, scratch.data(), w * h * 4 * d);
            } else if (plan.convert) {
                // This works because rows of uncompressed pixels do not depend on each other, and
                // the slices lie one after another in both images.
                const SInt32 planes = h * d;  // 3D slices convert as one tall image
                scratch.assign(size_t(CalculateImageSize(w, planes, plan.format)), 0);
                // The view takes a pointer it could write through, so the const is cast away; this
                // view serves as the source of the blit.
                const PixelImageView source(w, planes, TextureFormatRowBytes(w, format), format,
                                            const_cast<UInt8*>(pixels));
                const PixelImageView destination(w, planes, TextureFormatRowBytes(w, plan.format), plan.format,
                                                 scratch.data());
                destination.BlitImage(source);
                UploadLevel(target, dimension, level, internal, storage, w, h, d, scratch.data(),
                            SInt32(scratch.size()));
            } else {
                UploadLevel(target, dimension, level, internal, storage, w, h, d, pixels, size);
            }
            // Moves by the source size in all three branches, whatever size was sent to GL.
            offset += size;
        }
    }
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dimension, const UInt8* data, SInt32 dataSize,
                                    SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount, UInt32,
                                    TextureUsageMode, TextureColorSpace colorSpace)
{
    // A 2D texture is a single face, so the size of the data is also the size of the face.
    UploadTexture(texture, dimension, data, dataSize, dataSize, width, height, 1, format, mipCount,
                  colorSpace == kTexColorSpaceSRGB);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const UInt8* data, SInt32 totalSize, SInt32 faceDataSize,
                                      SInt32 size, TextureFormat format, SInt32 mipCount, UInt32,
                                      TextureColorSpace colorSpace)
{
    // Faces are square, so one size serves as width and height.
    UploadTexture(texture, 4, data, totalSize, faceDataSize, size, size, 1, format, mipCount,
                  colorSpace == kTexColorSpaceSRGB);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 width, SInt32 height,
                                    SInt32 depth, TextureFormat format, SInt32 mipCount, UInt32)
{
    // Volume textures are uploaded as linear: this call carries no colour space.
    UploadTexture(texture, 3, data, dataSize, dataSize, width, height, depth, format, mipCount, false);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 mipLevel,
                                           SInt32 x, SInt32 y, SInt32 width, SInt32 height, TextureFormat format,
                                           TextureColorSpace colorSpace)
{
    // An empty rectangle is nothing to do, not a failure, unlike in UploadTexture.
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    // Compared in the caller's format, before any conversion. The rectangle's rows are expected to
    // be packed, with no stride of a larger image.
    VEXIL_FAIL_IF(CalculateImageSize(width, height, format) > dataSize,
                  "Texture data is smaller than the rectangle it is for");
    const UploadPlan plan = PlanUpload(format);
    BindTextureID(texture, 2);
    // Unit 0 was bound without going through SetTexture. The value ~0u marks its record as
    // unknown, so that the old name is not taken for the one still bound.
    m_Units[0].name = ~0u;
    m_ActiveUnit = 0;
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Format and colour space must be the ones the texture was uploaded with, because GL refuses a
    // compressed update whose format differs from that of the level.
    const GLenum internal = TextureInternalFormatGLES(plan.format, colorSpace == kTexColorSpaceSRGB);
    // Such a texture is held as RGBA on this device, and this path has no decoding step for a
    // rectangle of blocks.
    VEXIL_FAIL_IF(plan.decompress, "Texture format cannot be updated in part on this device");
    if (IsCompressedGL(internal)) {
        // GL takes compressed updates in whole blocks: the offsets must be multiples of the block
        // size, and so must the sides unless they reach the edge of the level. With 4x4 blocks an
        // x of 6 is refused.
        g_GL.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, internal,
                                       CalculateImageSize(width, height, format), data);
        return;
    }
    const GLTransferFormatGLES transfer = TransferFormatGLES(internal);
    if (!plan.convert) {
        g_GL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, transfer.format, transfer.type, data);
        return;
    }
    // Just the rectangle is converted, into packed rows of the format the texture was created
    // with.
    std::vector<UInt8> scratch(size_t(CalculateImageSize(width, height, plan.format)));
    const PixelImageView source(width, height, TextureFormatRowBytes(width, format), format, const_cast<UInt8*>(data));
    PixelImageView(width, height, TextureFormatRowBytes(width, plan.format), plan.format, scratch.data())
        .BlitImage(source);
    g_GL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, transfer.format, transfer.type, scratch.data());
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    // Read before the registration is dropped at the end, as the ID is the one way to the GL name.
    // A texture without a name needs no work.
    GLuint name = GLuint(GetGfxRegisteredNativeTexture(texture));
    if (name == 0)
        return;
    g_GL.glDeleteTextures(1, &name);
    // GL may hand the same name out again for another texture. Records left under it would give
    // the new texture the old one's storage shape and sampling parameters.
    m_ImmutableStorage.erase(name);
    ForgetTextureParams(name);
    // Bounded by the record array and by the units the device has; the lower limit of 1 makes sure
    // that unit 0 is looked at even if the caps report none.
    for (SInt32 unit = 0; unit < kTextureUnits && unit < std::max(GetGraphicsCaps().maxTextureUnits, 1); ++unit)
        if (m_Units[unit].name == name)
            m_Units[unit].name = ~0u;
    UnregisterGfxNativeTexture(texture);
}

// ---- Render surfaces ----

RenderSurfaceBase* GfxDeviceGLES::CreateSurface(bool color, TextureID texture, SInt32 width, SInt32 height,
                                                SInt32 samples, SInt32 dimension, GLenum internal, UInt32 flags)
{
    // Makes a colour or a depth surface. The record comes first, then its GL storage: a
    // renderbuffer when there is no texture ID, else a texture that can be sampled later.
    const RenderSurfaceDesc desc{width, height, samples, 0};
    RenderSurfaceBase* surface = InitRenderSurfaceGLES(nullptr, color, dimension, texture, 0, internal, flags, desc);
    // A placeholder gets no GL storage at all, so code that receives a surface has to test for it
    // before using its names.
    if (surface->IsPlaceholder())
        return surface;
    // The record and the local format change together. Storage is made from the local one, and
    // ResolvedCopyOfTarget later reads the record to make a copy of the same format.
    if (color && (flags & kSurfaceCreateSRGB) != 0)
        surface->glFormat = internal = GetGraphicsCaps().gles.srgbAlphaFormat;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (texture == 0) {
        g_GL.glGenRenderbuffers(1, &surface->renderbuffer);
        g_GL.glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        // Multisampling exists for renderbuffers alone here; the texture path below does not use
        // the sample count. A device without the function gets a single-sampled renderbuffer.
        if (surface->samples > 1 && caps.hasMultiSample && g_GL.glRenderbufferStorageMultisample != nullptr)
            g_GL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, internal, width, height);
        else
            g_GL.glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
        return surface;
    }
    // Puts the texture on unit 0, where the storage and parameter calls below will find it.
    SetTexture(kShaderFragment, 0, 0, texture, TextureDimension(dimension), 0.0f);
    const GLenum target = TextureTargetGLES(dimension == 4 ? 4 : 2);
    // With the mipmap flag the whole chain is made: 256x128 gives 9 levels, down to 1x1.
    const SInt32 levels = (flags & kSurfaceCreateMipmap) != 0 ? LevelCount(width, height, 1) : 1;
    const bool storage = Storable(internal);
    if (storage) {
        // One call on the cube target allocates all six faces, so there is no loop over faces as
        // in the other branch.
        g_GL.glTexStorage2D(target, levels, internal, width, height);
    } else {
        const GLTransferFormatGLES transfer = TransferFormatGLES(internal);
        // The null pointer allocates the level without filling it, so its contents are undefined
        // until something is drawn.
        for (SInt32 face = 0; face < (dimension == 4 ? 6 : 1); ++face)
            g_GL.glTexImage2D(FaceTarget(dimension, face), 0, TexImageInternalFormat(internal), width, height, 0,
                              transfer.format, transfer.type, nullptr);
        // Needed on this path alone, where just level 0 exists so far: generating the mipmaps is
        // what creates the others.
        if ((flags & kSurfaceCreateMipmap) != 0)
            g_GL.glGenerateMipmap(target);
    }
    // GL's default minification filter reads mipmaps, which would make a mutable texture with one
    // level incomplete. GL_LINEAR reads level 0 alone.
    if (dimension == 2) {
        g_GL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g_GL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g_GL.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g_GL.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // With the comparison on, a shadow sampler returns the result of the test and not the depth: a
    // reference of 0.4 against a stored 0.5 passes, 0.6 does not.
    if (!color && (flags & kSurfaceCreateShadowmap) != 0) {
        g_GL.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        g_GL.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    ForgetTextureParams(GLuint(GetGfxRegisteredNativeTexture(texture)));  // set here, around SetTextureParams
    return surface;
}

RenderSurfaceBase* GfxDeviceGLES::CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                           SInt32 samples, SInt32, TextureDimension dimension,
                                                           RenderTextureFormat format, UInt32 flags)
{
    // The linear format is passed even for an sRGB surface; CreateSurface replaces it according to
    // the flags.
    return CreateSurface(true, texture, width, height, samples, dimension, RenderTextureInternalFormatGLES(format),
                         flags);
}

RenderSurfaceBase* GfxDeviceGLES::CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                           SInt32 samples, TextureDimension dimension,
                                                           DepthBufferFormat format, UInt32 flags)
{
    return CreateSurface(false, texture, width, height, samples, dimension, DepthInternalFormatGLES(format), flags);
}

void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // The back buffer is not destroyed through here, and the caller's pointer to it is left as it
    // was.
    if (surface == nullptr || surface->backBuffer)
        return;
    // Comes before the deletions, while the surface and its GL names still exist.
    ForgetSurface(surface);
    // The surface owns its texture: destroying the surface deletes the texture and unregisters its
    // ID too.
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    if (surface->renderbuffer != 0)
        g_GL.glDeleteRenderbuffers(1, &surface->renderbuffer);
    FreeRenderSurfaceGLES(surface);
    // The pointer is taken by reference so that the caller is not left holding a freed surface.
    surface = nullptr;
}

// ---- Copies from the current target ----

void GfxDeviceGLES::BlitBetween(UInt32 source, UInt32 destination, SInt32 width, SInt32 height, UInt32 mask)
{
    ClearDeferredDepthStencil();
    // A resolve or copy is of the whole surface: the caller's scissor (GL scissors a blit as it does a draw)
    // must not cut it, and GL's test is put back as the device last sent it.
    if (m_GLScissorTest)
        g_GL.glDisable(GL_SCISSOR_TEST);
    // Reading and drawing are bound apart, so the device's one record of the bound framebuffer is
    // untrue until the end of this method.
    g_GL.glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    g_GL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // Both rectangles are the same and the filter is GL_NEAREST, which suits every use: a
    // multisampled source may not be scaled or moved, and depth takes no other filter.
    g_GL.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, mask, GL_NEAREST);
    if (m_GLScissorTest)
        g_GL.glEnable(GL_SCISSOR_TEST);
    // The copy may have changed the depth of the current target, so what was noted about it no
    // longer holds.
    if (destination == m_BoundFramebuffer)
        m_DepthAtFar = false;
    // Binding GL_FRAMEBUFFER sets the read and the draw binding at once, which makes the record
    // true again.
    g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
    m_GLFramebuffer = m_BoundFramebuffer;
}

UInt32 GfxDeviceGLES::FramebufferOfColor(RenderSurfaceBase* color)
{
    // A setup with colour and no depth, so the framebuffer's attachments cannot disagree in size
    // or sample count.
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, nullptr);
    return FramebufferForSetup(setup);
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface) {
        VEXIL_WARNING("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    // The source has to be a renderbuffer, the multisampled kind of surface, and the destination
    // one with a registered texture.
    if (source->renderbuffer == 0 || GetGfxRegisteredNativeTexture(destination->textureID) == 0) {
        VEXIL_WARNING("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // Without framebuffer blits the destination keeps its old contents, and no warning is given.
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer || g_GL.glBlitFramebuffer == nullptr)
        return;
    // BlitBetween ends by binding m_BoundFramebuffer, so a target change still waiting has to be
    // applied before it.
    ApplyTargets();
    // The smaller width and height are used, since a multisampled blit cannot scale one surface to
    // the size of the other.
    BlitBetween(FramebufferOfColor(source), FramebufferOfColor(destination),
                std::min(source->width, destination->width), std::min(source->height, destination->height),
                GL_COLOR_BUFFER_BIT);
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Both surfaces describe the destination. The source is the current target, whatever it is.
    if (color == nullptr || depth == nullptr || !GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    ApplyTargets();
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, color, depth);
    // Depth alone is copied, without stencil. GL wants the depth formats of the two framebuffers
    // to match.
    BlitBetween(m_BoundFramebuffer, FramebufferForSetup(setup), depth->width, depth->height, GL_DEPTH_BUFFER_BIT);
}

// A single-sample copy of the current target when reading it needs one (a multisampled target), else null.
RenderSurfaceBase* GfxDeviceGLES::ResolvedCopyOfTarget()
{
    // Works on the bound setup, so callers run ApplyTargets first; otherwise the copy would be of
    // the previous target. A returned copy belongs to the caller, who has to destroy it.
    RenderSurfaceBase* color = m_BoundSetup.colorCount > 0 ? m_BoundSetup.color[0] : nullptr;
    if (color == nullptr || !GetGraphicsCaps().gles.hasBlitFramebuffer)
        return nullptr;
    GLint samples = 0;
    // For the back buffer GL is asked about the framebuffer bound now, not the surface record. For
    // other surfaces a count of 1 is turned into 0, so that both cases read 0 as single-sampled.
    if (color->backBuffer)
        g_GL.glGetIntegerv(GL_SAMPLES, &samples);
    else
        samples = color->samples > 1 ? color->samples : 0;
    if (samples <= 0)
        return nullptr;
    // A multisampled blit needs the same format on both sides, so the copy takes the target's own,
    // with RGBA8 when none is recorded.
    const GLenum format = color->glFormat != 0 ? color->glFormat : GL_RGBA8;
    // No texture ID and one sample: a plain renderbuffer, which is enough to read from.
    RenderSurfaceBase* copy = CreateSurface(true, 0, color->width, color->height, 1, 2, format, 0);
    BlitBetween(m_BoundFramebuffer, FramebufferOfColor(copy), color->width, color->height, GL_COLOR_BUFFER_BIT);
    return copy;
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, SInt32 x, SInt32 y,
                                          SInt32 width, SInt32 height)
{
    if (color == nullptr || color->backBuffer || color->IsPlaceholder())
        return;
    ApplyTargets();
    // GL cannot copy or read pixels from a multisampled framebuffer object, so these are taken
    // from the resolved copy when there is one.
    RenderSurfaceBase* copy = ResolvedCopyOfTarget();
    if (copy != nullptr) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOfColor(copy));
        // Matches no framebuffer, which makes the test at the end bind the real target again.
        m_GLFramebuffer = ~0u;
    }
    SetTexture(kShaderFragment, 0, 0, color->textureID, kTexDim2D, 0.0f);
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Copies from the framebuffer now bound, from (x, y) to the corner of level 0. The texture
    // keeps its format and size; its other levels are not touched.
    g_GL.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    if (copy != nullptr)
        DestroyRenderSurface(copy);
    if (m_GLFramebuffer != m_BoundFramebuffer) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
        m_GLFramebuffer = m_BoundFramebuffer;
    }
}

namespace {

struct ReadPair {
    GLenum format, type;
};

// The GL format and type of an image's own bytes; {0, 0} when GL has none for it.
ReadPair ImageReadPair(TextureFormat format, GLenum half)
{
    switch (SInt32(format)) {
    case kTexFormatAlpha8:
        return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case kTexFormatRGB24:
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case kTexFormatRGBA32:
        return {GL_RGBA, GL_UNSIGNED_BYTE};
    case kTexFormatRGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // If the device has no half-float type both members become 0, the same answer as for a format
    // GL cannot read.
    case kTexFormatRGBAHalf:
        return {half != 0 ? GLenum(GL_RGBA) : GLenum(0), half};
    case kTexFormatRGBAFloat:
        return {GL_RGBA, GL_FLOAT};
    default:
        return {0, 0};
    }
}

}  // namespace

bool GfxDeviceGLES::ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height,
                                  SInt32 destX, SInt32 destY)
{
    // Formats outside this list are refused before any GL state changes. ARGB32 and 6 pass
    // although ImageReadPair has no pair for them: they are read as RGBA and converted on the way
    // into the image.
    switch (SInt32(image.GetFormat())) {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case 6:
    case kTexFormatRGB565:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        break;
    default:
        return false;
    }
    if (image.IsEmpty() || width <= 0 || height <= 0)
        return false;
    ApplyTargets();
    RenderSurfaceBase* copy = ResolvedCopyOfTarget();
    if (copy != nullptr) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOfColor(copy));
        m_GLFramebuffer = ~0u;
    }
    // Both routes below expect packed rows; with GL's default alignment of 4, rows of RGB24 or
    // Alpha8 could be padded.
    g_GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads a colour buffer with the pair it prefers, and besides with GL_RGBA and GL_UNSIGNED_BYTE from a
    // fixed-point buffer or GL_RGBA and GL_FLOAT from a floating-point one: any other pair is an error.
    GLint preferredFormat = 0, preferredType = 0;
    // The answers depend on the framebuffer being read, so they are asked for after the resolved
    // copy is bound.
    g_GL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &preferredFormat);
    g_GL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &preferredType);
    const GLenum half = GLenum(GetGraphicsCaps().gles.halfFloatVertexType);
    // The preferred type is the sign of a floating-point target. Half counts as well as full
    // float, as both may be read as GL_FLOAT.
    const bool floatTarget = GLenum(preferredType) == GL_FLOAT || (half != 0 && GLenum(preferredType) == half);
    const ReadPair own = ImageReadPair(image.GetFormat(), half);
    ReadPair direct{0, 0};
    // The image's own pair is used if it is the preferred one. A float image can besides take a
    // floating-point target directly, as GL allows that pair there. Everything else leaves format
    // 0 and goes through the scratch buffer.
    if (own.format != 0 && GLenum(preferredFormat) == own.format && GLenum(preferredType) == own.type)
        direct = own;
    else if (image.GetFormat() == kTexFormatRGBAFloat && floatTarget)
        direct = ReadPair{GL_RGBA, GL_FLOAT};
    const bool fits =
        destX >= 0 && destY >= 0 && destX + width <= image.GetWidth() && destY + height <= image.GetHeight();
    const SInt32 pixelBytes = TextureFormatBytesPerPixel(image.GetFormat());
    // GL writes packed rows and does not clip, so the rectangle must fit and span the image's full
    // width without padding. An RGB24 image 101 pixels wide has to have rows of 303 bytes; with
    // 304 the scratch route is taken. Equal widths and a fit also mean that destX is 0.
    if (direct.format != 0 && fits && image.GetWidth() == width && image.GetRowBytes() == width * pixelBytes) {
        g_GL.glReadPixels(left, bottom, width, height, direct.format, direct.type,
                          image.GetRow(destY) + size_t(destX) * size_t(pixelBytes));
    } else {
        // Read in a pair GL always takes (floats from a floating-point buffer, so nothing is clamped), then
        // placed (clipped to the image) and converted.
        const TextureFormat scratchFormat = floatTarget ? kTexFormatRGBAFloat : kTexFormatRGBA32;
        const SInt32 scratchPixel = floatTarget ? 16 : 4;
        std::vector<UInt8> scratch(size_t(width) * size_t(height) * size_t(scratchPixel));
        g_GL.glReadPixels(left, bottom, width, height, GL_RGBA, floatTarget ? GL_FLOAT : GL_UNSIGNED_BYTE,
                          scratch.data());
        image.BlitImageAt(destX, destY,
                          PixelImageView(width, height, width * scratchPixel, scratchFormat, scratch.data()));
    }
    // The copy goes after the pixels have been read, and before the real target is bound again
    // below.
    if (copy != nullptr)
        DestroyRenderSurface(copy);
    if (m_GLFramebuffer != m_BoundFramebuffer) {
        g_GL.glBindFramebuffer(GL_FRAMEBUFFER, m_BoundFramebuffer);
        m_GLFramebuffer = m_BoundFramebuffer;
    }
    return true;
}

// ---- Default render-texture formats ----

RenderTextureFormat GfxDeviceGLES::GetDefaultRTFormat() const
{
    // Looks at the targets that were asked for, which may not have been applied to GL yet.
    const RenderSurfaceBase* color = m_PendingSetup.colorCount > 0 ? m_PendingSetup.color[0] : nullptr;
    RenderTextureFormat format = kRTFormatARGB32;
    if (color == nullptr || color->IsPlaceholder()) {
        format = kRTFormatARGB32;
    } else if (!color->backBuffer) {
        // Matches the storage format back to a render-texture format. Formats not listed, such as
        // RGBA8 or the packed HDR floats, keep ARGB32.
        switch (color->glFormat) {
        case GL_RGBA4:
            format = kRTFormatARGB4444;
            break;
        case GL_RGB5_A1:
            format = kRTFormatARGB1555;
            break;
        case GL_RGB10_A2:
            format = kRTFormatARGB2101010;
            break;
        case GL_R8:
            format = kRTFormatR8;
            break;
        case GL_R16F:
            format = kRTFormatRHalf;
            break;
        case GL_R32F:
            format = kRTFormatRFloat;
            break;
        case GL_RG16F:
            format = kRTFormatRGHalf;
            break;
        case GL_RG32F:
            format = kRTFormatRGFloat;
            break;
        case GL_R32I:
            format = kRTFormatRInt;
            break;
        case GL_RG32I:
            format = kRTFormatRGInt;
            break;
        case GL_RGBA32F:
            format = kRTFormatARGBFloat;
            break;
        case GL_RGBA16F:
            format = kRTFormatARGBHalf;
            break;
        case GL_RGB565:
            format = kRTFormatRGB565;
            break;
        case GL_RGBA32I:
            format = kRTFormatARGBInt;
            break;
        case kGLBGRA8:
            format = kRTFormatBGRA32;
            break;
        default:
            break;
        }
    } else if (color->glFormat == GL_RGB565) {
        format = kRTFormatRGB565;
    } else if (color->glFormat == GL_RGBA4) {
        format = kRTFormatARGB4444;
    } else if (color->glFormat == GL_RGB5_A1) {
        format = kRTFormatARGB1555;
    }
    // A format the device cannot render to is replaced by the enum's value 0, which is not itself
    // tested.
    return GetGraphicsCaps().renderTextureFormatSupport[format] ? format : RenderTextureFormat(0);
}

RenderTextureFormat GfxDeviceGLES::GetDefaultHDRRTFormat() const
{
    // Without half-float targets the HDR default is simply the ordinary one, which follows the
    // current target.
    return GetGraphicsCaps().renderTextureFormatSupport[kRTFormatARGBHalf] ? kRTFormatARGBHalf : GetDefaultRTFormat();
}
