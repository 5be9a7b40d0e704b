// The Metal device's textures, samplers, render surfaces and read-back.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/Metal/Internal/DeviceMetal.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>

namespace {

// How one engine format is stored in Metal. Both pixel formats at Invalid mean that there is no
// mapping.
struct UploadFormat {
    MTL::PixelFormat linear = MTL::PixelFormatInvalid;
    MTL::PixelFormat srgb = MTL::PixelFormatInvalid;
    TextureFormat convertTo = TextureFormat(0);  // 0: uploaded as it is
};

// Formats without an sRGB variant repeat the linear one, so a request for sRGB quietly gets linear
// data. RGB24 in sRGB, for example, becomes RGBA8Unorm_sRGB with its pixels converted to RGBA32
// first.
UploadFormat MapUploadFormat(SInt32 format)
{
    using namespace MTL;
    switch (format) {
    case kTexFormatAlpha8:
        return {PixelFormatA8Unorm, PixelFormatA8Unorm};
    // Both 4444 layouts share this entry. For RGBA4444 the conversion target equals the source,
    // and UploadLevel then skips the conversion.
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
        return {PixelFormatABGR4Unorm, PixelFormatABGR4Unorm, kTexFormatRGBA4444};
    case kTexFormatRGB24:
    case kTexFormatARGB32:
    case 8:
        return {PixelFormatRGBA8Unorm, PixelFormatRGBA8Unorm_sRGB, kTexFormatRGBA32};
    case kTexFormatRGBA32:
        return {PixelFormatRGBA8Unorm, PixelFormatRGBA8Unorm_sRGB};
    case kTexFormatRGB565:
        return {PixelFormatB5G6R5Unorm, PixelFormatB5G6R5Unorm};
    case kTexFormatR16:
        return {PixelFormatR16Unorm, PixelFormatR16Unorm};
    case kTexFormatBGRA32:
        return {PixelFormatBGRA8Unorm, PixelFormatBGRA8Unorm_sRGB};
    case kTexFormatRHalf:
        return {PixelFormatR16Float, PixelFormatR16Float};
    case kTexFormatRGHalf:
        return {PixelFormatRG16Float, PixelFormatRG16Float};
    case kTexFormatRGBAHalf:
        return {PixelFormatRGBA16Float, PixelFormatRGBA16Float};
    case kTexFormatRFloat:
        return {PixelFormatR32Float, PixelFormatR32Float};
    case kTexFormatRGFloat:
        return {PixelFormatRG32Float, PixelFormatRG32Float};
    case kTexFormatRGBAFloat:
    case 6:
        return {PixelFormatRGBA32Float, PixelFormatRGBA32Float};
    case kTexFormatPVRTC_RGB2:
        return {PixelFormatPVRTC_RGB_2BPP, PixelFormatPVRTC_RGB_2BPP_sRGB};
    case kTexFormatPVRTC_RGBA2:
        return {PixelFormatPVRTC_RGBA_2BPP, PixelFormatPVRTC_RGBA_2BPP_sRGB};
    case kTexFormatPVRTC_RGB4:
        return {PixelFormatPVRTC_RGB_4BPP, PixelFormatPVRTC_RGB_4BPP_sRGB};
    case kTexFormatPVRTC_RGBA4:
        return {PixelFormatPVRTC_RGBA_4BPP, PixelFormatPVRTC_RGBA_4BPP_sRGB};
    case kTexFormatEAC_R:
        return {PixelFormatEAC_R11Unorm, PixelFormatEAC_R11Unorm};
    case kTexFormatEAC_R_SIGNED:
        return {PixelFormatEAC_R11Snorm, PixelFormatEAC_R11Snorm};
    case kTexFormatEAC_RG:
        return {PixelFormatEAC_RG11Unorm, PixelFormatEAC_RG11Unorm};
    case kTexFormatEAC_RG_SIGNED:
        return {PixelFormatEAC_RG11Snorm, PixelFormatEAC_RG11Snorm};
    case kTexFormatETC2_RGB:
        return {PixelFormatETC2_RGB8, PixelFormatETC2_RGB8_sRGB};
    case kTexFormatETC2_RGBA1:
        return {PixelFormatETC2_RGB8A1, PixelFormatETC2_RGB8A1_sRGB};
    case kTexFormatETC2_RGBA8:
        return {PixelFormatEAC_RGBA8, PixelFormatEAC_RGBA8_sRGB};
    default:
        return {};
    }
}

// The sRGB flag matters only for the formats that test it here; the others ignore it. An unknown
// format gives Invalid, for which CreateSurface makes a surface without a texture.
MTL::PixelFormat ColorSurfaceFormat(RenderTextureFormat format, bool srgb)
{
    using namespace MTL;
    switch (format) {
    case kRTFormatARGB32:
    case kRTFormatBGRA32:
        return srgb ? PixelFormatBGRA8Unorm_sRGB : PixelFormatBGRA8Unorm;
    case kRTFormatARGBHalf:
        return PixelFormatRGBA16Float;
    case kRTFormatRGB565:
        return PixelFormatB5G6R5Unorm;
    case kRTFormatARGB4444:
        return PixelFormatABGR4Unorm;
    case kRTFormatARGB1555:
        return PixelFormatA1BGR5Unorm;
    case kRTFormatDefault:
        return srgb ? PixelFormatRGBA8Unorm_sRGB : PixelFormatRGBA8Unorm;
    case kRTFormatARGB2101010:
        return PixelFormatRGB10A2Unorm;
    case kRTFormatDefaultHDR:
        return PixelFormatRG11B10Float;
    case kRTFormatARGBFloat:
        return PixelFormatRGBA32Float;
    case kRTFormatRGFloat:
        return PixelFormatRG32Float;
    case kRTFormatRGHalf:
        return PixelFormatRG16Float;
    case kRTFormatRFloat:
        return PixelFormatR32Float;
    case kRTFormatRHalf:
        return PixelFormatR16Float;
    case kRTFormatR8:
        return srgb ? PixelFormatR8Unorm_sRGB : PixelFormatR8Unorm;
    case kRTFormatARGBInt:
        return PixelFormatRGBA32Uint;
    case kRTFormatRGInt:
        return PixelFormatRG32Uint;
    case kRTFormatRInt:
        return PixelFormatR32Uint;
    default:
        return PixelFormatInvalid;
    }
}

// Chooses the layout in which ReadPixels receives the bytes. sRGB and linear share one answer
// because the stored bytes are copied without conversion.
TextureFormat ReadbackFormat(MTL::PixelFormat format)
{
    switch (format) {
    case MTL::PixelFormatRGBA8Unorm:
    case MTL::PixelFormatRGBA8Unorm_sRGB:
        return kTexFormatRGBA32;
    case MTL::PixelFormatRGBA16Float:
        return kTexFormatRGBAHalf;
    case MTL::PixelFormatRGBA32Float:
        return kTexFormatRGBAFloat;
    default:
        return kTexFormatBGRA32;
    }
}

// Relies on the PVRTC formats being consecutive in the enumeration.
bool IsPVRTC(SInt32 format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }

SInt32 FullChain(SInt32 w, SInt32 h) { return CalculateMipMapCount(w, h, 1); }

// The bytes levels of a chain take (each of depth slices), from width x height down.
SInt64 ChainBytes(SInt32 width, SInt32 height, SInt32 depth, TextureFormat format, SInt32 levels)
{
    // The sum is kept in 64 bits because sizes taken from a file could overflow 32. For 4 x 4
    // RGBA32 with depth 1 and three levels it is 64 + 16 + 4 = 84 bytes.
    SInt64 bytes = 0;
    for (SInt32 level = 0; level < levels; ++level) {
        bytes += SInt64(CalculateImageSize(width, height, format)) * depth;
        // Each size is halved but never drops below 1, the same steps the upload loops take, so
        // the check covers exactly the bytes they read.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
    return bytes;
}

// Texture data comes from files: levels the data does not hold are never read.
bool CheckDataSize(SInt64 given, SInt64 needed, TextureID texture)
{
    // Extra data is accepted; only missing data is an error. Callers return on false before they
    // create or change a texture.
    if (given >= needed)
        return true;
    VEXIL_ERROR(FormatString("Metal: texture %i has %lld bytes of data where its levels need %lld", texture,
                             (long long)given, (long long)needed)
                    .c_str());
    return false;
}

}  // namespace

// ---- The texture table ----

GfxDeviceMetal::TextureEntry* GfxDeviceMetal::FindEntry(TextureID texture) const
{
    // Only looks up and never adds an entry, unlike EntryFor. The entry is returned writable
    // although the method is const, so that callers can change its settings.
    auto found = m_Textures.find(texture);
    return found != m_Textures.end() ? const_cast<TextureEntry*>(&found->second) : nullptr;
}

// Adds an empty entry if the id is new.
GfxDeviceMetal::TextureEntry& GfxDeviceMetal::EntryFor(TextureID texture) { return m_Textures[texture]; }

// The entry's texture, also in the process-wide registry, so that GetRegisteredNativeTexture answers it.
void GfxDeviceMetal::SetEntryTexture(TextureID texture, MTL::Ref<MTL::Texture> native)
{
    // The raw pointer is read for the registry before the reference is moved into the entry; the
    // other way round it would be null.
    RegisterGfxNativeTexture(texture, reinterpret_cast<intptr_t>(native.get()));
    EntryFor(texture).texture = std::move(native);
}

MTL::Texture* GfxDeviceMetal::GetTexture(TextureID texture) const
{
    // Null means either an unknown id or an entry whose texture could not be created.
    const TextureEntry* entry = FindEntry(texture);
    return entry != nullptr ? entry->texture.get() : nullptr;
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    // The registry is touched only if this device knew the id. Erasing the entry gives up the
    // table's reference, so the texture lives on only if something else still holds it.
    if (m_Textures.erase(texture) != 0)
        UnregisterGfxNativeTexture(texture);
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    // Takes a reference of its own; the caller keeps the one it has.
    SetEntryTexture(texture, MTL::Ref<MTL::Texture>::Retained(reinterpret_cast<MTL::Texture*>(nativeTexture)));
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture) { DeleteTexture(texture); }

void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture) { return GetTexture(texture); }

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (MTL::Texture* t = GetTexture(texture); t != nullptr && name != nullptr)
        t->setLabel(name);
}

void GfxDeviceMetal::RegisterPlaceholderTexture(TextureID texture)
{
    // One small texture serves every placeholder id and is kept for the life of the process. If
    // creation fails the reference stays empty, and the next call tries again.
    static MTL::Ref<MTL::Texture> s_Placeholder;
    if (!s_Placeholder) {
        if (auto desc = MTL::New<MTL::TextureDescriptor>(m_Classes[13])) {
            desc->pixelFormat = MTL::PixelFormatBGRA8Unorm;
            desc->width = desc->height = 4;
            s_Placeholder = m_Device->newTextureWithDescriptor(desc.get());
        }
    }
    SetEntryTexture(texture, s_Placeholder);
    TextureEntry& entry = EntryFor(texture);
    // The bytes from index 4 on are filter, wrap, anisotropy and the mipmap mark. Here that is
    // linear filtering, clamping, anisotropy 1 and no mipmaps.
    const UInt8 settings[8] = {0, 0, 0, 0, 1, 1, 1, 0};
    std::memcpy(entry.settings, settings, 8);
}

// Stores the settings as bytes and creates no sampler; BindTexture asks GetSampler for one when
// the texture is bound. An unknown id is ignored.
void GfxDeviceMetal::SetTextureParams(TextureID texture, TextureDimension, TextureFilterMode filter,
                                      TextureWrapMode wrap, SInt32 anisotropy, bool hasMipMaps, TextureColorSpace)
{
    TextureEntry* entry = FindEntry(texture);
    if (entry == nullptr)
        return;
    entry->settings[4] = UInt8(filter);
    entry->settings[5] = UInt8(wrap);
    // Clamped to what a byte can hold, as 256 would otherwise be stored as 0. The limit of the
    // hardware is applied later, in GetSampler.
    entry->settings[6] = UInt8(std::clamp(anisotropy, 0, 255));
    entry->settings[7] = hasMipMaps ? 1 : 0;
}

// ---- Samplers and binding ----

MTL::SamplerState* GfxDeviceMetal::GetSampler(const UInt8 settings[8])
{
    // The eight setting bytes are the key, so textures with equal settings share a sampler. They
    // are copied with memcpy because the byte array need not be aligned for a 64-bit read.
    UInt64 key;
    std::memcpy(&key, settings, 8);
    auto found = m_Samplers.find(key);
    if (found != m_Samplers.end())
        return found->second.get();
    MTL::Ref<MTL::SamplerState> state;
    if (auto desc = MTL::New<MTL::SamplerDescriptor>(m_Classes[9])) {
        const SInt32 filter = settings[4], wrap = settings[5], anisotropy = settings[6];
        // Filter 0 is nearest throughout, 1 is linear within a level but picks the nearest level,
        // and 2 also blends between levels.
        desc->minFilter = desc->magFilter =
            filter == 0 ? MTL::SamplerMinMagFilterNearest : MTL::SamplerMinMagFilterLinear;
        desc->mipFilter = filter == 2 ? MTL::SamplerMipFilterLinear : MTL::SamplerMipFilterNearest;
        // Metal accepts 1 to 16. Zero keeps the descriptor's default, and a stored 200 becomes 16.
        if (anisotropy != 0)
            desc->maxAnisotropy = UInt64(std::min(anisotropy, 16));
        desc->sAddressMode = desc->tAddressMode = desc->rAddressMode =
            wrap == 0 ? MTL::SamplerAddressModeRepeat : MTL::SamplerAddressModeClampToEdge;
        desc->samplerLabel = FormatString("Sampler_flt%i_wrap%i", filter, wrap);
        state = m_Device->newSamplerStateWithDescriptor(desc.get());
    }
    // A sampler that could not be created is remembered as null and not tried again.
    return m_Samplers.emplace(key, state).first->second.get();
}

// Puts a texture and its sampler on the open encoder. Only the fragment and vertex stages have
// bindings here; other stages are accepted and do nothing. The sampler has its own index, which
// may differ from the texture's.
void GfxDeviceMetal::BindTexture(SInt32 stage, SInt32 unit, SInt32 samplerIndex, TextureID texture)
{
    TextureEntry* entry = FindEntry(texture);
    if (entry == nullptr || !m_Encoder)
        return;
    MTL::SamplerState* sampler = GetSampler(entry->settings);
    if (stage == kShaderFragment) {
        m_Encoder->setFragmentTexture(entry->texture.get(), UInt64(unit));
        m_Encoder->setFragmentSamplerState(sampler, UInt64(samplerIndex));
    } else if (stage == kShaderVertex) {
        m_Encoder->setVertexTexture(entry->texture.get(), UInt64(unit));
        m_Encoder->setVertexSamplerState(sampler, UInt64(samplerIndex));
    }
}

void GfxDeviceMetal::SetTexture(ShaderType stage, SInt32 unit, SInt32 samplerUnit, TextureID texture, TextureDimension,
                                float)
{
    // The limits are those of m_BoundTextures, six stages with 32 units each, and protect the
    // array access below.
    if (stage < 0 || stage >= 6 || unit < 0 || unit >= 32)
        return;
    // The same texture on the same unit needs no new call.
    if (texture == m_BoundTextures[stage][unit])
        return;
    if (FindEntry(texture) == nullptr)
        return;  // an unknown id is neither bound nor recorded
    // Recorded with or without an encoder, because DrawBuffers goes through this table when
    // m_TexturesDirty is set.
    m_BoundTextures[stage][unit] = texture;
    if (m_Encoder)
        BindTexture(stage, unit, samplerUnit, texture);
    else
        m_TexturesDirty = true;  // bound when the next pass draws
}

// ---- Uploads ----

MTL::Ref<MTL::Texture> GfxDeviceMetal::MakeUploadTexture(TextureID id, MTL::TextureType type, SInt32 width,
                                                         SInt32 height, SInt32 depth, TextureFormat format,
                                                         SInt32 levels, bool srgb)
{
    // Returns the texture that upload data goes into, either the entry's present one or a new one.
    // Reusing it keeps the native pointer that other code may have fetched for this id.
    const UploadFormat mapped = MapUploadFormat(format);
    const MTL::PixelFormat pixelFormat = srgb ? mapped.srgb : mapped.linear;
    TextureEntry& entry = EntryFor(id);
    // An entry's texture is reused only for data of its own shape: another size or format needs a new one.
    MTL::Texture* existing = entry.texture.get();
    // The level count must match too, since an upload writes every level. Depth is compared for 3D
    // textures only.
    if (existing != nullptr && existing->width() == UInt64(width) && existing->height() == UInt64(height) &&
        existing->pixelFormat() == pixelFormat && existing->textureType() == type &&
        existing->mipmapLevelCount() == UInt64(levels) &&
        (type != MTL::TextureType3D || existing->depth() == UInt64(depth)))
        return entry.texture;
    MTL::Ref<MTL::Texture> texture;
    if (auto desc = MTL::New<MTL::TextureDescriptor>(m_Classes[13])) {
        desc->textureType = type;
        desc->width = UInt64(width);
        desc->height = UInt64(height);
        desc->depth = UInt64(depth);
        desc->pixelFormat = pixelFormat;
        // A cube map also has array length 1; its six faces come with the texture type.
        desc->arrayLength = 1;
        desc->mipmapLevelCount = UInt64(std::max(levels, 1));
        texture = m_Device->newTextureWithDescriptor(desc.get());
    }
    // Settings are cleared only when the entry had no texture. One that is replaced by another
    // size keeps the filter and wrap modes chosen for it.
    if (existing == nullptr)
        std::memset(entry.settings, 0, sizeof(entry.settings));
    // If creation failed, the entry now holds no texture, and UploadLevel ignores the data passed
    // for it.
    SetEntryTexture(id, texture);
    return texture;
}

// Writes one image: a mip level of a 2D texture, of a cube face (slice) or of one depth layer (z).
void GfxDeviceMetal::UploadLevel(MTL::Texture* texture, const UInt8* data, SInt32 width, SInt32 height, SInt32 level,
                                 SInt32 slice, SInt32 z, TextureFormat format)
{
    if (texture == nullptr || data == nullptr)
        return;
    const UploadFormat mapped = MapUploadFormat(format);
    // Declared outside the branch because data may point into it until replaceRegion has copied
    // the bytes.
    std::vector<UInt8> converted;
    TextureFormat uploaded = format;
    // Metal has no matching pixel format for some engine formats, such as RGB24, so those are
    // converted to the layout of the texture first.
    if (mapped.convertTo != 0 && mapped.convertTo != format) {
        uploaded = mapped.convertTo;
        const SInt32 rowBytes = TextureFormatRowBytes(width, uploaded);
        converted.resize(size_t(rowBytes) * size_t(height));
        // The view takes a writable pointer, but this one is only the source of the copy, so the
        // caller's data is not changed.
        const PixelImageView source(width, height, TextureFormatRowBytes(width, format), format,
                                    const_cast<UInt8*>(data));
        const PixelImageView target(width, height, rowBytes, uploaded, converted.data());
        target.BlitImage(source);
        data = converted.data();
    }
    // Metal expects 0 for both sizes with PVRTC, whose blocks are not stored in rows.
    const bool pvrtc = IsPVRTC(format);
    const UInt64 rowBytes = pvrtc ? 0 : UInt64(TextureFormatRowBytes(width, uploaded));
    const UInt64 imageBytes = pvrtc ? 0 : UInt64(CalculateImageSize(width, height, uploaded));
    texture->replaceRegion(MTL::Region{{0, 0, UInt64(z)}, {UInt64(width), UInt64(height), 1}}, UInt64(level),
                           UInt64(slice), data, rowBytes, imageBytes);
}

// Creates or reuses the texture, then walks the levels, which lie one after another in data. Null
// data only creates the texture and leaves its contents unset.
void GfxDeviceMetal::UploadTexture2D(TextureID texture, TextureDimension, const UInt8* data, SInt32 dataSize,
                                     SInt32 width, SInt32 height, TextureFormat format, SInt32 mipCount, UInt32,
                                     TextureUsageMode, TextureColorSpace colorSpace)
{
    if (width <= 0 || height <= 0)
        return;
    // A count of 0 or less is treated as a single level.
    mipCount = std::max(mipCount, 1);
    if (data != nullptr && !CheckDataSize(dataSize, ChainBytes(width, height, 1, format, mipCount), texture))
        return;
    MTL::Ref<MTL::Texture> t = MakeUploadTexture(texture, MTL::TextureType2D, width, height, 1, format, mipCount,
                                                 colorSpace == kTexColorSpaceSRGB);
    for (SInt32 level = 0; level < mipCount && data != nullptr; ++level) {
        UploadLevel(t.get(), data, width, height, level, 0, 0, format);
        // Moves on by the size of the level just read, so it has to happen before width and height
        // are halved. An 8 x 2 image continues as 4 x 1 and then 2 x 1.
        data += CalculateImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const UInt8* data, SInt32, SInt32 mipLevel, SInt32 x,
                                            SInt32 y, SInt32 width, SInt32 height, TextureFormat format,
                                            TextureColorSpace)
{
    MTL::Texture* t = GetTexture(texture);
    // Negative positions would turn into huge values in the unsigned region, so they are refused
    // along with empty rectangles.
    if (t == nullptr || data == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0)
        return;
    t->replaceRegion(MTL::Region{{UInt64(x), UInt64(y), 0}, {UInt64(width), UInt64(height), 1}}, UInt64(mipLevel), data,
                     UInt64(TextureFormatRowBytes(width, format)));
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const UInt8* data, SInt32 totalSize, SInt32 faceDataSize,
                                       SInt32 size, TextureFormat format, SInt32 mipCount, UInt32,
                                       TextureColorSpace colorSpace)
{
    if (size <= 0)
        return;
    // Levels smaller than the format's smallest block are dropped.
    const SInt32 m = (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
                         ? 16
                         : TextureFormatMinimumSizeMultiple(format);
    // Counts the levels from the smallest block size down to 1; all but the first of these are
    // dropped. For 4-bit PVRTC m is 16 and g is 5, so a 64 x 64 face with 7 levels keeps 7 - 5 + 1
    // = 3 of them: 64, 32 and 16.
    const SInt32 g = FullChain(m, m);
    const SInt32 levels = mipCount < g ? 1 : mipCount - g + 1;
    // Two checks are needed: one face must hold all its kept levels, and the whole data must hold
    // six faces, since faceDataSize is the distance between faces.
    if (data != nullptr && (!CheckDataSize(faceDataSize, ChainBytes(size, size, 1, format, levels), texture) ||
                            !CheckDataSize(totalSize, SInt64(faceDataSize) * 6, texture)))
        return;
    MTL::Ref<MTL::Texture> t = MakeUploadTexture(texture, MTL::TextureTypeCube, size, size, 1, format, levels,
                                                 colorSpace == kTexColorSpaceSRGB);
    if (data == nullptr)
        return;
    for (SInt32 face = 0; face < 6; ++face) {
        // Each face starts at its own multiple of faceDataSize, so the dropped small levels at the
        // end of a face are skipped.
        const UInt8* level = data + size_t(face) * size_t(faceDataSize);
        SInt32 s = size;
        for (SInt32 l = 0; l < levels; ++l) {
            UploadLevel(t.get(), level, s, s, l, face, 0, format);
            level += CalculateImageSize(s, s, format);
            s = std::max(s / 2, 1);
        }
    }
}

// Like the 2D upload, but each level holds depth images in a row, and depth is halved along with
// the other sizes: 8 x 8 x 4 is followed by 4 x 4 x 2 and 2 x 2 x 1. Volumes are always created
// with the linear format.
void GfxDeviceMetal::UploadTexture3D(TextureID texture, const UInt8* data, SInt32 dataSize, SInt32 width, SInt32 height,
                                     SInt32 depth, TextureFormat format, SInt32 mipCount, UInt32)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return;
    mipCount = std::max(mipCount, 1);
    if (data != nullptr && !CheckDataSize(dataSize, ChainBytes(width, height, depth, format, mipCount), texture))
        return;
    MTL::Ref<MTL::Texture> t =
        MakeUploadTexture(texture, MTL::TextureType3D, width, height, depth, format, mipCount, false);
    for (SInt32 level = 0; level < mipCount && data != nullptr; ++level) {
        for (SInt32 z = 0; z < depth; ++z) {
            UploadLevel(t.get(), data, width, height, level, 0, z, format);
            data += CalculateImageSize(width, height, format);
        }
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        depth = std::max(depth / 2, 1);
    }
}

// ---- Surfaces ----

RenderSurfaceMetal* GfxDeviceMetal::CreateSurface(bool color, TextureID texture, SInt32 width, SInt32 height,
                                                  SInt32 samples, SInt32 dimension, MTL::PixelFormat format,
                                                  UInt32 flags, bool stencil)
{
    // Always returns a surface that the caller owns, even when no texture could be made for it.
    // Its textures therefore have to be tested before use.
    auto* surface = new RenderSurfaceMetal;
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::clamp(samples, 1, 4);
    surface->flags = flags;
    surface->colorSurface = color ? 1 : 0;
    surface->dimension = dimension;
    // Such a surface carries only sizes and flags, and no memory is spent on a texture.
    if ((flags & kSurfaceCreateNeverUsed) != 0 || format == MTL::PixelFormatInvalid)
        return surface;
    auto desc = MTL::New<MTL::TextureDescriptor>(m_Classes[13]);
    if (!desc)
        return surface;
    // The cube type takes precedence over the sample count.
    desc->textureType = dimension == kTexDimCUBE ? MTL::TextureTypeCube
                        : surface->samples > 1   ? MTL::TextureType2DMultisample
                                                 : MTL::TextureType2D;
    desc->width = UInt64(width);
    desc->height = UInt64(height);
    desc->depth = 1;
    desc->pixelFormat = format;
    desc->arrayLength = 1;
    desc->mipmapLevelCount = (flags & kSurfaceCreateMipmap) != 0 ? UInt64(FullChain(width, height)) : 1;
    desc->sampleCount = UInt64(surface->samples);
    surface->texture = m_Device->newTextureWithDescriptor(desc.get());
    // Id 0 means that the surface is not visible as a texture, so nothing is registered.
    if (surface->texture && texture != 0)
        SetEntryTexture(texture, surface->texture);
    // The second texture has two meanings. For multisampled color it is the single-sample texture
    // the samples are resolved into, the one ReadPixels and ResolveColorSurface use; for depth it
    // is the stencil texture, with the same size and sample count.
    if (color && surface->samples > 1) {
        MTL::Ref<MTL::TextureDescriptor> resolve = desc->copy();
        resolve->sampleCount = 1;
        resolve->textureType = MTL::TextureType2D;
        surface->secondTexture = m_Device->newTextureWithDescriptor(resolve.get());
    } else if (stencil) {
        MTL::Ref<MTL::TextureDescriptor> stencilDesc = desc->copy();
        stencilDesc->pixelFormat = MTL::PixelFormatStencil8;
        surface->secondTexture = m_Device->newTextureWithDescriptor(stencilDesc.get());
    }
    return surface;
}

RenderSurfaceBase* GfxDeviceMetal::CreateColorRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                            SInt32 samples, SInt32, TextureDimension dimension,
                                                            RenderTextureFormat format, UInt32 flags)
{
    return CreateSurface(true, texture, width, height, samples, dimension,
                         ColorSurfaceFormat(format, (flags & kSurfaceCreateSRGB) != 0), flags, false);
}

// Any format but none gives a 32-bit float depth texture. Only kDepthFormat24 asks for a stencil
// texture beside it.
RenderSurfaceBase* GfxDeviceMetal::CreateDepthRenderSurface(TextureID texture, SInt32 width, SInt32 height,
                                                            SInt32 samples, TextureDimension dimension,
                                                            DepthBufferFormat format, UInt32 flags)
{
    return CreateSurface(false, texture, width, height, samples, dimension,
                         format == kDepthFormatNone ? MTL::PixelFormatInvalid : MTL::PixelFormatDepth32Float, flags,
                         format == kDepthFormat24);
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Back buffers belong to the platform layer, which frees them through MetalFreeSurface.
    if (surface == nullptr || surface->backBuffer != 0)
        return;
    auto* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (metal->textureID != 0)
        DeleteTexture(metal->textureID);
    // The current targets are plain pointers, so each one that names this surface is cleared
    // before the delete.
    for (RenderSurfaceMetal*& current : m_Setup.color)
        if (current == metal)
            current = nullptr;
    if (m_Setup.depth == metal)
        m_Setup.depth = nullptr;
    delete metal;
    // The pointer is passed by reference, so the caller's copy is cleared as well.
    surface = nullptr;
}

// Copies no pixels: the destination takes a shared reference to the source's resolved texture. Its
// id is then registered again, so that lookups by id find the new texture.
void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    auto* from = static_cast<RenderSurfaceMetal*>(source);
    auto* to = static_cast<RenderSurfaceMetal*>(destination);
    if (from == nullptr || to == nullptr)
        return;
    to->texture = from->secondTexture;
    if (to->textureID != 0)
        SetEntryTexture(to->textureID, to->texture);
}

// Texture and second texture get the same label. Placeholders are skipped.
void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    auto* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (metal == nullptr || name == nullptr || metal->IsPlaceholder())
        return;
    if (metal->texture)
        metal->texture->setLabel(name);
    if (metal->secondTexture)
        metal->secondTexture->setLabel(name);
}

// ---- Read-back ----

// The pass ends for a copy of the target: the surfaces' one-shot requests are dropped, the surfaces stay current.
void GfxDeviceMetal::EndEncoderKeepingTargets()
{
    for (RenderSurfaceMetal* surface : {m_Setup.color[0], m_Setup.depth})
        if (surface != nullptr)
            surface->loadAction = surface->storeAction = 0;
    // Metal allows only one open encoder per command buffer, so this one has to end before a blit
    // or a commit.
    if (m_Encoder) {
        m_Encoder->endEncoding();
        m_Encoder = nullptr;
    }
}

void GfxDeviceMetal::FinishCommandBufferForReadback()
{
    // The order matters: the render encoder must end before mipmap generation can encode its own
    // work, and both must be in the buffer before it is committed. Waiting makes the results
    // readable by the CPU.
    EndEncoderKeepingTargets();
    EncodeMipGeneration();
    if (m_CommandBuffer) {
        m_CommandBuffer->commit();
        m_CommandBuffer->waitUntilCompleted();
        // No command buffer exists after this, so callers go through EnsureCommandBuffer before
        // they encode again.
        m_CommandBuffer = nullptr;
    }
}

// Reads a rectangle, given from the bottom left, into tightly packed rows, and reports the clipped
// size and format. On false the pixels are not to be used.
bool GfxDeviceMetal::ReadPixels(RenderSurfaceMetal* surface, SInt32 x, SInt32 y, SInt32 width, SInt32 height,
                                std::vector<UInt8>& pixels, TextureFormat& format, SInt32& outWidth, SInt32& outHeight)
{
    // Runs before any test, so the pass and the command buffer are finished on failure too. That
    // is why callers restore them whatever the result.
    FinishCommandBufferForReadback();
    if (surface == nullptr)
        return false;
    // The second texture is preferred because a multisampled color texture cannot be read
    // directly; its resolved copy can.
    MTL::Texture* source = surface->secondTexture ? surface->secondTexture.get() : surface->texture.get();
    if (source == nullptr)
        return false;
    // The region is clipped to the surface: a read outside it has nothing to read.
    const SInt32 x0 = std::max(x, 0), y0 = std::max(y, 0);
    // On a surface 256 wide, x = -10 with width 30 runs from 0 to 20, so 20 columns are read.
    // Callers shift the result by the clipped part.
    const SInt32 x1 = std::min(x + width, surface->width), y1 = std::min(y + height, surface->height);
    if (x1 <= x0 || y1 <= y0)
        return false;
    outWidth = x1 - x0;
    outHeight = y1 - y0;
    format = ReadbackFormat(source->pixelFormat());
    const SInt32 rowBytes = outWidth * TextureFormatBytesPerPixel(format);
    pixels.assign(size_t(rowBytes) * size_t(outHeight), 0);
    // The bottom-based y is turned into Metal's top-based one: with a height of 128, 32 rows
    // starting at y = 0 are read from row 96.
    source->getBytes(pixels.data(), UInt64(rowBytes),
                     MTL::Region{{UInt64(x0), UInt64(surface->height - y0 - outHeight), 0},
                                 {UInt64(outWidth), UInt64(outHeight), 1}},
                     0);
    // Metal's first row is the top one; the engine's is the bottom one.
    PixelImageView(outWidth, outHeight, rowBytes, format, pixels.data()).FlipImageY();
    return true;
}

// Reads the back buffer, whatever target is current, and converts it to RGBA32.
bool GfxDeviceMetal::CaptureScreenshot(SInt32 x, SInt32 y, SInt32 width, SInt32 height, UInt8* rgba32)
{
    std::vector<UInt8> pixels;
    TextureFormat format;
    SInt32 w = 0, h = 0;
    // Cleared first, so parts of the request outside the surface, or a failed read, come out as
    // zeros.
    if (rgba32 != nullptr && width > 0 && height > 0)
        std::memset(rgba32, 0, size_t(width) * size_t(height) * 4);
    const bool read = ReadPixels(&m_BackColor, x, y, width, height, pixels, format, w, h);
    if (read && rgba32 != nullptr) {
        const PixelImageView source(w, h, w * TextureFormatBytesPerPixel(format), format, pixels.data());
        const PixelImageView target(width, height, width * 4, kTexFormatRGBA32, rgba32);
        // A negative x or y was clipped away, so the pixels go that far into the output: x = -10
        // starts at column 10.
        target.BlitImageAt(std::max(-x, 0), std::max(-y, 0), source);
    }
    EnsureCommandBuffer();
    m_PassState = 0;  // the pass ended: the next draw opens one again on the same targets
    return true;
}

// Copies from the current first color target into the image at destX, destY. If nothing could be
// read, the image is unchanged and the result is still true.
bool GfxDeviceMetal::ReadbackImage(PixelImageView& image, SInt32 left, SInt32 bottom, SInt32 width, SInt32 height,
                                   SInt32 destX, SInt32 destY)
{
    std::vector<UInt8> pixels;
    TextureFormat format;
    SInt32 w = 0, h = 0;
    if (ReadPixels(m_Setup.color[0], left, bottom, width, height, pixels, format, w, h)) {
        // Describes the buffer with the clipped size, which can be smaller than the requested one.
        const PixelImageView source(w, h, w * TextureFormatBytesPerPixel(format), format, pixels.data());
        image.BlitImageAt(destX + std::max(-left, 0), destY + std::max(-bottom, 0), source);
    }
    m_PassState = 0;
    EnsureCommandBuffer();
    // The next pass has a new encoder on which nothing is set, so remembered state must be sent
    // again.
    InvalidateState();
    return true;
}

// Copies part of the current target into a texture. Equal pixel formats are copied on the GPU;
// otherwise the pixels take the slower way through the CPU and are converted.
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, SInt32 x, SInt32 y,
                                           SInt32 width, SInt32 height)
{
    auto* destination = static_cast<RenderSurfaceMetal*>(color);
    RenderSurfaceMetal* current = m_Setup.color[0];
    // Works only while a pass is open. A return here changes nothing and is not counted in the
    // statistics.
    if (m_PassState != 1 || destination == nullptr || !destination->texture || current == nullptr)
        return;
    MTL::Texture* source = current->secondTexture ? current->secondTexture.get() : current->texture.get();
    if (source == nullptr)
        return;
    // A Metal blit copies bytes without conversion, so it can be used only when the formats agree.
    if (source->pixelFormat() == destination->texture->pixelFormat()) {
        // Ends the render encoder but keeps the command buffer, so the copy runs after the draws
        // already encoded.
        EndEncoderKeepingTargets();
        if (m_CommandBuffer)
            if (MTL::Ref<MTL::BlitCommandEncoder> blit = m_CommandBuffer->blitCommandEncoder()) {
                blit->copyFromTexture(source, 0, 0, MTL::Origin{UInt64(x), UInt64(y), 0},
                                      MTL::Size{UInt64(width), UInt64(height), 1}, destination->texture.get(), 0, 0,
                                      MTL::Origin{0, 0, 0});
                blit->endEncoding();
            }
    } else {
        std::vector<UInt8> pixels;
        TextureFormat format;
        SInt32 w = 0, h = 0;
        // Rows stay in the order they were read in.
        if (ReadPixels(current, x, y, width, height, pixels, format, w, h)) {
            const SInt32 sourceRow = w * TextureFormatBytesPerPixel(format);
            // Undoes the flip made in ReadPixels, since replaceRegion expects the top row first.
            PixelImageView(w, h, sourceRow, format, pixels.data()).FlipImageY();
            const SInt32 rowBytes = w * TextureFormatBytesPerPixel(kTexFormatRGBAHalf);
            std::vector<UInt8> half(size_t(rowBytes) * size_t(h));
            PixelImageView(w, h, rowBytes, kTexFormatRGBAHalf, half.data())
                .BlitImage(PixelImageView(w, h, sourceRow, format, pixels.data()));
            destination->texture->replaceRegion(MTL::Region{{0, 0, 0}, {UInt64(w), UInt64(h), 1}}, 0, 0, half.data(),
                                                UInt64(rowBytes), UInt64(rowBytes) * UInt64(h));
        }
        // ReadPixels used up the command buffer; the blit path above still has its own.
        EnsureCommandBuffer();
    }
    ++m_Stats.renderTextureGrabs;
    // The pass is over in both paths, so the next draw has to open one and set its state again.
    m_PassState = 0;
    InvalidateState();
}

// ---- The platform layer's surfaces ----

RenderSurfaceBase* MetalCreatePlaceholderSurface(bool color, const SInt32 size[4])
{
    // Has a size but no textures, because of the never-used flag.
    return MetalInitSurface(nullptr, color, 0, 0, kSurfaceCreateNeverUsed, size);
}

RenderSurfaceBase* MetalInitSurface(RenderSurfaceBase* surface, bool color, SInt32 textureID, UInt32, UInt32 flags,
                                    const SInt32 size[4])
{
    // A given surface is filled in again in place, so pointers to it stay valid; otherwise a new
    // one is made, which the caller frees with MetalFreeSurface.
    auto* metal = surface != nullptr ? static_cast<RenderSurfaceMetal*>(surface) : new RenderSurfaceMetal;
    metal->textureID = textureID;
    metal->width = size[0];
    metal->height = size[1];
    // size holds width, height, sample count and the back-buffer mark, in this order. The sample
    // count is kept within 1 to 4.
    metal->samples = std::clamp(size[2], 1, 4);
    metal->flags = flags;
    metal->colorSurface = color ? 1 : 0;
    metal->backBuffer = size[3] != 0 ? 1 : 0;
    metal->dimension = kTexDim2D;
    metal->loadAction = metal->storeAction = 0;
    // Without this flag a reused surface keeps its present textures until MetalSetSurfaceTextures
    // replaces them.
    if ((flags & kSurfaceCreateNeverUsed) != 0) {
        metal->texture = nullptr;
        metal->secondTexture = nullptr;
    }
    return metal;
}

// Gives a surface a texture id when it first has a texture, and points that id at the texture
// passed in.
SInt32 MetalSurfaceTextureID(RenderSurfaceBase* surface, MTL::Texture* texture)
{
    if (surface == nullptr)
        return 0;
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    // Ids also have to be available before a device exists; they then come from the process-wide
    // allocator.
    if (surface->textureID == 0 && texture != nullptr)
        surface->textureID = device != nullptr ? device->AllocateTextureID() : AllocateGfxTextureID();
    // Registered on every call and not only for a new id, so the id follows the surface when its
    // texture changes. A null texture leaves the registration alone.
    if (device != nullptr && surface->textureID != 0 && texture != nullptr)
        device->RegisterNativeTexture(surface->textureID, reinterpret_cast<intptr_t>(texture));
    return surface->textureID;
}

void MetalSetSurfaceTextures(RenderSurfaceBase* surface, MTL::Texture* texture, MTL::Texture* second)
{
    if (surface == nullptr)
        return;
    auto* metal = static_cast<RenderSurfaceMetal*>(surface);
    // The surface takes references of its own and gives up those it held before. Null is allowed
    // for either texture, as for a color surface without a resolve texture.
    metal->texture = MTL::Ref<MTL::Texture>::Retained(texture);
    metal->secondTexture = MTL::Ref<MTL::Texture>::Retained(second);
}

// Deletes through the concrete type, so that the texture references it holds are released. Unlike
// DestroyRenderSurface, it leaves the device's targets and texture table untouched.
void MetalFreeSurface(RenderSurfaceBase* surface) { delete static_cast<RenderSurfaceMetal*>(surface); }
