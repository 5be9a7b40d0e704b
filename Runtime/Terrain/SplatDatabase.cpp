/*
 * Builds the two low-detail textures of a terrain, a base colour map and a specular/metallic map,
 * by blending the texture layers with the weights in the alpha maps, four layers to a map.
 * BlendBaseMaps reads textures and fills plain pixel buffers, and FinishBaseMaps turns those
 * buffers into textures. A load may run the blend early in ThreadedAwakeFromLoad; AwakeFromLoad
 * then uses that result if it still fits, or blends again. Later changes set m_BaseMapDirty, which
 * UpdateBaseMapIfDirty acts on. The generated textures are held by instance ID and destroyed in
 * MainThreadCleanup.
 */
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Terrain/SplatBaseMap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/Textures/PixelBlitter.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vexil {

namespace {

constexpr UInt32 kSplatGeneratedHideFlags = 61;
// The largest side of a generated map or blend map, and the most layer texels one regeneration blends (a
// damaged asset's counts and resolutions would otherwise ask for gigabytes).
constexpr int kMaxSplatMapSide = 2048;
// At 2048 x 2048 texels this allows exactly 4 layers (4 x 4194304 = 16777216) and refuses 5; at
// 1024 x 1024 it allows 16.
constexpr double kMaxSplatBlendWork = double(1 << 24);

// Whether the layers over the blend maps (and the base map) are more than one regeneration blends.
bool SplatWorkTooLarge(size_t splats, int alphaResolution, int baseResolution)
{
    // Clamping keeps a zero or negative stored resolution at one texel, and doubles keep the
    // product from overflowing on a damaged splat count.
    const double alpha = double(std::clamp(alphaResolution, 1, kMaxSplatMapSide));
    const double base = double(std::clamp(baseResolution, 1, kMaxSplatMapSide));
    // Only the larger of the two maps counts, since weights are stored per alpha texel and
    // blending is done per base texel.
    return double(std::max<size_t>(splats, 1)) * std::max(alpha * alpha, base * base) > kMaxSplatBlendWork;
}

Texture2D* SplatTexture(SInt32 id) { return PPtr<Texture2D>::FromInstanceID(id); }

// A generated texture of the size, made or resized as needed; null (logged by the caller) when it cannot be.
Texture2D* EnsureGeneratedTexture(SInt32& id, int side)
{
    Texture2D* texture = SplatTexture(id);
    if (texture == nullptr) {
        texture = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemTerrain);
        if (texture == nullptr)
            return nullptr;
        texture->SetHideFlags(kSplatGeneratedHideFlags);
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        // The ID is stored before InitTexture can fail, so a failed attempt leaves a texture that
        // the next call reuses and MainThreadCleanup can still destroy.
        id = texture->GetInstanceID();
    }
    // A texture that already has the right size, format and mips is kept, so a repeated
    // regeneration only rewrites its pixels.
    if (texture->GetDataWidth() == side && texture->GetDataHeight() == side &&
        texture->GetTextureFormat() == kTexFormatRGBA32 && texture->CountMipmaps() > 1)
        return texture;
    if (!texture->InitTexture(side, side, kTexFormatRGBA32, Texture2D::kMipmapFlag))
        return nullptr;
    return texture;
}

// Mip 0 of the texture from side x side RGBA bytes, mips rebuilt and the texture applied.
bool WriteTopLevel(Texture2D& texture, const std::vector<ColorRGBA32>& pixels)
{
    const int side = texture.GetDataWidth();
    PixelImageView image;
    // The pixel count must match the texture exactly, because the blit below does not scale and
    // reads side x side texels from the vector.
    if (size_t(side) * size_t(texture.GetDataHeight()) != pixels.size() || !texture.GetWritableImage(image, 0, 0))
        return false;
    // The view describes the vector's own layout, four bytes per texel in RGBA order, even when
    // the destination is an ARGB32 alpha map. The const_cast only satisfies the view's
    // constructor: the vector is the source of the blit.
    image.BlitImage(PixelImageView(side, side, side * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(pixels.data())),
                    kBlitNoScale);
    texture.ApplySettings();
    texture.Apply(true, false);
    return true;
}

// A stored fraction kept within 0..1 (not a number: 0).
float SplatUnit(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// The terrain's size in x and z, (1, 1) without a grid.
Vector2f SplatTerrainSize(const TerrainData* owner)
{
    // The fallback also matters to AwakeFromLoad: a grid emptied after the threaded blend changes
    // this answer, and the blended pixels are then dropped.
    if (owner == nullptr || owner->GetHeightmap().IsEmpty())
        return Vector2f(1, 1);
    const Vector3f size = owner->GetHeightmap().GetSize();
    return Vector2f(size.x, size.z);
}

// Rounds to the nearest byte, so 0.5 gives 128, and ignores the colour's w: alpha is 255 whatever
// is passed.
ColorRGBA32 SplatColourBytes(const Vector4f& colour)
{
    auto byte = [](float value) { return UInt8(SplatUnit(value) * 255.0f + 0.5f); };
    return ColorRGBA32(byte(colour.x), byte(colour.y), byte(colour.z), 255);
}

}  // namespace

Texture2D* SplatDatabase::GetAlphaTexture(int index) const
{
    if (index < 0 || size_t(index) >= m_AlphaTextures.size())
        return nullptr;
    return m_AlphaTextures[size_t(index)];
}

void SplatDatabase::CreateMissingAlphaMaps()
{
    // Rounds up to whole maps: 4 splats need one, 5 need two. The list only grows here, so maps
    // beyond the needed count stay.
    const size_t needed = (m_Splats.size() + 3) / 4;
    if (m_AlphaTextures.size() < needed)
        m_AlphaTextures.resize(needed);
    // Blend maps for more layers than a base map blends would only take memory: the regeneration refuses them.
    if (SplatWorkTooLarge(m_Splats.size(), m_AlphamapResolution, m_BaseMapResolution))
        return;
    const int side = std::clamp(int(m_AlphamapResolution), 1, kMaxSplatMapSide);
    for (size_t i = 0; i < needed; ++i) {
        // Maps that exist keep their painted weights; only empty slots are filled. A slot whose
        // texture cannot be made stays empty, and BlendBaseMaps logs it on the main thread.
        if (static_cast<Texture2D*>(m_AlphaTextures[i]) != nullptr)
            continue;
        Texture2D* texture = CreateTexture2DFromCode(kInstantiateAwakeFromLoad, kMemTerrain);
        if (texture == nullptr)
            continue;
        if (!texture->InitTexture(side, side, kTexFormatARGB32, Texture2D::kMipmapFlag)) {
            DestroyObjectImmediate(texture);
            continue;
        }
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        // Red in map 0 is the weight of the first layer, so a fresh terrain shows that layer at
        // full weight and later layers start at zero.
        std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side),
                                        i == 0 ? ColorRGBA32(255, 0, 0, 0) : ColorRGBA32(0, 0, 0, 0));
        WriteTopLevel(*texture, pixels);
        texture->SetName(FormatString("SplatAlpha %u", unsigned(m_AlphaTextures.size())).c_str());
        m_AlphaTextures[i] = texture;
        // Remembering the IDs lets MainThreadCleanup destroy the maps made here and leave alone
        // those that came with the asset.
        m_GeneratedAlphaMapIDs.push_back(texture->GetInstanceID());
        m_BaseMapDirty = true;
    }
}

void SplatDatabase::MainThreadCleanup()
{
    for (SInt32* id : {&m_BaseMapID, &m_SpecularMetallicMapID}) {
        if (Texture2D* texture = SplatTexture(*id))
            DestroyObjectImmediate(texture);
        *id = 0;
    }
    for (SInt32 id : m_GeneratedAlphaMapIDs)
        if (Texture2D* texture = SplatTexture(id))
            DestroyObjectImmediate(texture);
    m_GeneratedAlphaMapIDs.clear();
    // The generated maps are gone, so the next UpdateBaseMapIfDirty has to build them again.
    m_BaseMapDirty = true;
}

void SplatDatabase::SetMaterialRequiresMetallic(bool required)
{
    // Only a real change marks the map dirty, so setting the same value repeatedly causes no new
    // blend.
    if (m_MaterialRequiresMetallic != required)
        m_BaseMapDirty = true;
    m_MaterialRequiresMetallic = required;
}

void SplatDatabase::SetMaterialRequiresSmoothness(bool required)
{
    if (m_MaterialRequiresSmoothness != required)
        m_BaseMapDirty = true;
    m_MaterialRequiresSmoothness = required;
}

void SplatDatabase::UpdateBaseMapIfDirty()
{
    if (m_BaseMapDirty)
        RegenerateBaseMap();
}

Texture2D* SplatDatabase::GetBaseMap()
{
    // Only a colour space change since the last blend regenerates here. Other pending changes wait
    // for UpdateBaseMapIfDirty, and if the regeneration fails the previous texture, if there is
    // one, is returned.
    if (m_ColorSpace != GetActiveColorSpace())
        RegenerateBaseMap();
    return SplatTexture(m_BaseMapID);
}

Texture2D* SplatDatabase::GetSpecularMetallicBaseMap() const { return SplatTexture(m_SpecularMetallicMapID); }

bool SplatDatabase::RegenerateBaseMap()
{
    SplatBaseMapPixels pixels;
    // The blend goes to a local buffer first, so a refusal here leaves the existing textures
    // untouched.
    if (!BlendBaseMaps(false, pixels))
        return false;
    m_BaseMapFromLoadingThread = false;
    return FinishBaseMaps(pixels);
}

// Prepares pixels only and creates no texture. When an input is not ready the blend gives up
// without logging, the partial buffers are freed, and AwakeFromLoad does the work.
void SplatDatabase::ThreadedAwakeFromLoad()
{
    m_HasThreadedPixels = BlendBaseMaps(true, m_ThreadedPixels);
    if (!m_HasThreadedPixels)
        m_ThreadedPixels = SplatBaseMapPixels();
}

void SplatDatabase::AwakeFromLoad()
{
    // Comes before any blend on the main thread, which would otherwise log each missing alpha map
    // and give its layers no weight.
    CreateMissingAlphaMaps();
    // What the loading thread blended holds while the settings it was blended for do (the heightmap's check on
    // the main thread may have emptied a damaged grid since, the colour space may have changed).
    SplatBaseMapPixels pixels = std::move(m_ThreadedPixels);
    // The flag and the buffers are cleared whether or not the pixels are used, so they serve one
    // load at most and their memory is released.
    const bool threaded = std::exchange(m_HasThreadedPixels, false);
    m_ThreadedPixels = SplatBaseMapPixels();
    if (threaded && pixels.colorSpace == GetActiveColorSpace() && pixels.terrainSize == SplatTerrainSize(m_Owner)) {
        m_BaseMapFromLoadingThread = true;
        FinishBaseMaps(pixels);
        return;
    }
    RegenerateBaseMap();
}

// Fills out with both maps' pixels and the settings they were blended for. The two modes treat bad
// input differently: the loading thread returns false at the first texture it cannot use, without
// logging, while the main thread logs it, substitutes something and carries on. There, an unusable
// alpha map gives its layers zero weight, a missing splat texture samples white and an unreadable
// one samples transparent black.
bool SplatDatabase::BlendBaseMaps(bool threaded, SplatBaseMapPixels& out)
{
    const SInt32 ownerID = threaded || m_Owner == nullptr ? 0 : m_Owner->GetInstanceID();
    const int resolution = std::clamp(int(m_BaseMapResolution), 1, kMaxSplatMapSide);
    // The specular map needs less detail: a quarter of the base map's side, but no finer than the
    // alpha maps. A 1024 base with 512 alpha maps gives 256; a base of 2 would give 0 and is
    // raised to 1.
    const int specularSide = std::clamp(std::min(int(m_AlphamapResolution), resolution / 4), 1, kMaxSplatMapSide);
    const int alphaSide = std::clamp(int(m_AlphamapResolution), 1, kMaxSplatMapSide);
    if (SplatWorkTooLarge(m_Splats.size(), m_AlphamapResolution, m_BaseMapResolution)) {
        if (threaded)
            return false;
        // Not retried: the same counts would be refused at every cull.
        VEXIL_ERROR_OBJECT(
            FormatString("Unable to create base map: %zu splats over %dx%d texels are too many", m_Splats.size(),
                         std::max(int(alphaSide), resolution), std::max(int(alphaSide), resolution))
                .c_str(),
            ownerID);
        // GetBaseMap compares the colour space and UpdateBaseMapIfDirty reads the flag, so both
        // must be settled to stop the retries.
        m_ColorSpace = GetActiveColorSpace();
        m_BaseMapDirty = false;
        return false;
    }
    // The loading thread only looks textures up: one not loaded yet is left to the main thread.
    auto lookUp = [threaded](const PPtr<Texture2D>& texture) -> Texture2D* {
        if (!threaded)
            return texture;
        return dynamic_cast<Texture2D*>(InstanceIDToObject(texture.GetInstanceID(), kInstanceIDToObjectNoLoad));
    };
    const Vector2f terrainSize = SplatTerrainSize(m_Owner);

    // The alpha maps' weights, splat count bytes per alpha texel.
    const size_t splatCount = m_Splats.size();
    const size_t alphaMapCount = (splatCount + 3) / 4;
    // The loading thread does not add alpha maps; that is left to CreateMissingAlphaMaps in
    // AwakeFromLoad.
    if (threaded && m_AlphaTextures.size() < alphaMapCount)
        return false;
    for (size_t i = 0; i < alphaMapCount; ++i) {
        Texture2D* alpha = i < m_AlphaTextures.size() ? lookUp(m_AlphaTextures[i]) : nullptr;
        if (threaded && (alpha == nullptr || alpha->GetDataWidth() != m_AlphamapResolution))
            return false;
        if (alpha == nullptr) {
            VEXIL_ERROR_OBJECT(FormatString("splatdatabase alphamap %d is null", int(i)).c_str(), ownerID);
        } else if (alpha->GetDataWidth() != m_AlphamapResolution) {
            if (i == 0) {
                VEXIL_WARNING_OBJECT(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap "
                                                  "resolution setting: please resave the terrain asset.",
                                                  0)
                                         .c_str(),
                                     ownerID);
                // Map 0 decides the resolution, and later maps are compared with the new value.
                // With 512 stored and map 0 at 256, a second map of 256 passes and one of 512 is
                // logged. The loading thread has already returned on a mismatch, so this member is
                // written on the main thread only.
                m_AlphamapResolution = alpha->GetDataWidth();
            } else {
                VEXIL_ERROR_OBJECT(
                    FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap "
                                 "textures.",
                                 int(i))
                        .c_str(),
                    ownerID);
            }
        }
    }
    // Read again because the loop above may have changed m_AlphamapResolution.
    const int alphaResolution = std::clamp(int(m_AlphamapResolution), 1, kMaxSplatMapSide);
    const size_t alphaTexels = size_t(alphaResolution) * size_t(alphaResolution);
    // Starts at zero, so a layer whose alpha map is skipped below adds nothing to the blend.
    std::vector<UInt8> weights(splatCount * alphaTexels, 0);
    std::vector<ColorRGBA32> alphaPixels(alphaTexels);
    for (size_t i = 0; i < alphaMapCount; ++i) {
        Texture2D* alpha = i < m_AlphaTextures.size() ? lookUp(m_AlphaTextures[i]) : nullptr;
        // Index p has to mean the same place in every alpha map, so a map of another size cannot
        // be used, even in part.
        if (alpha == nullptr || alpha->GetDataWidth() != alphaResolution || alpha->GetDataHeight() != alphaResolution ||
            !alpha->GetPixels32(0, alphaPixels.data(), int32_t(alphaTexels))) {
            if (threaded)
                return false;
            VEXIL_ERROR_OBJECT(FormatString("splatdatabase alphamap %d is invalid", int(i)).c_str(), ownerID);
            continue;
        }
        // The last map may be partly used: with 5 splats only the red channel of map 1 is read.
        for (size_t channel = 0; channel < 4 && i * 4 + channel < splatCount; ++channel) {
            const size_t s = i * 4 + channel;
            for (size_t p = 0; p < alphaTexels; ++p) {
                const ColorRGBA32& c = alphaPixels[p];
                // Weights of one texel lie side by side, as BlendSplatBaseMap reads them. With 6
                // splats, splat 5 (map 1, green) at texel 10 is byte 10 * 6 + 5 = 65.
                weights[p * splatCount + s] = channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
            }
        }
    }

    // Each splat's pixels at the mip that gives about one texel per base-map texel.
    std::vector<std::vector<ColorRGBA32>> mips(splatCount);
    // The layers hold raw pointers into mips, which has its full size from the start and must
    // outlive the blend.
    std::vector<SplatLayerPixels> layers(splatCount);
    bool anySRGB = false;
    for (size_t s = 0; s < splatCount; ++s) {
        const SplatPrototype& splat = m_Splats[s];
        SplatLayerPixels& layer = layers[s];
        layer.tileSize = splat.tileSize;
        layer.tileOffset = splat.tileOffset;
        Texture2D* texture = lookUp(splat.texture);
        if (texture == nullptr) {
            if (threaded)
                return false;
            VEXIL_ERROR_OBJECT(FormatString("TerrainData is missing splat texture %d.", int(s)).c_str(), ownerID);
            // The layer's pixels stay null, which the blend samples as white.
            continue;
        }
        // One texture that is not linear is enough to mark the whole base map as sRGB.
        anySRGB = anySRGB || texture->GetColorSpace() != kTexColorSpaceLinear;
        const int level = ChooseSplatMipLevel(texture->GetDataWidth(), texture->GetDataHeight(), terrainSize,
                                              splat.tileSize, resolution, texture->CountMipmaps());
        // A long, thin texture runs out of one side first: 1024 x 16 at level 5 is 32 x 1, not 32
        // x 0.
        const int w = std::max(texture->GetDataWidth() >> level, 1), h = std::max(texture->GetDataHeight() >> level, 1);
        std::vector<ColorRGBA32>& pixels = mips[s];
        pixels.assign(size_t(w) * size_t(h), ColorRGBA32(0, 0, 0, 0));
        if (!texture->GetPixels32(level, pixels.data(), int32_t(pixels.size()))) {
            if (threaded)
                return false;
            VEXIL_ERROR_OBJECT("Failed to get pixels of splat texture", ownerID);
            // The single texel matches the layer's default size of 1 x 1, which is left unchanged
            // on this path.
            pixels.assign(1, ColorRGBA32(0, 0, 0, 0));
            layer.pixels = pixels.data();
            continue;
        }
        // Such a texture has no smoothness of its own, so the splat's value is put in alpha and
        // blended with the colour. It is truncated: 0.5 becomes 127.
        if (m_MaterialRequiresSmoothness && !TextureFormatHasAlpha(texture->GetTextureFormat())) {
            const UInt8 smoothness = UInt8(SplatUnit(splat.smoothness) * 255.0f);
            for (ColorRGBA32& texel : pixels)
                texel.a = smoothness;
        }
        layer.pixels = pixels.data();
        layer.width = w;
        layer.height = h;
    }
    out.resolution = resolution;
    out.specularSide = specularSide;
    out.terrainSize = terrainSize;
    out.sRGB = anySRGB;
    out.colorSpace = GetActiveColorSpace();
    // Linear blending needs both an sRGB source and the linear colour space; otherwise the stored
    // bytes are summed as they are.
    const bool linear = anySRGB && out.colorSpace == kLinearColorSpace;

    out.base.assign(size_t(resolution) * size_t(resolution), ColorRGBA32(0, 0, 0, 0));
    BlendSplatBaseMap(layers, weights.data(), alphaResolution, terrainSize, resolution, out.base.data(), linear);

    // The specular/metallic map: every splat one flat colour, blended by the same weights.
    std::vector<ColorRGBA32> specularColours(splatCount);
    std::vector<SplatLayerPixels> flatLayers(splatCount);
    for (size_t s = 0; s < splatCount; ++s) {
        const Vector4f& value = m_Splats[s].specularMetallic;
        // For a metallic material w is copied to red, green and blue; otherwise the splat's x, y
        // and z are used.
        specularColours[s] = m_MaterialRequiresMetallic ? SplatColourBytes(Vector4f(value.w, value.w, value.w, 1))
                                                        : SplatColourBytes(value);
        // Width and height stay at 1, so tiling has no effect and only the weights shape the
        // result.
        flatLayers[s].pixels = &specularColours[s];
    }
    out.specular.assign(size_t(specularSide) * size_t(specularSide), ColorRGBA32(0, 0, 0, 0));
    // Without splats the blend would fill the map with white, which is right for the base map but
    // would make this one fully specular, so it stays zero.
    if (splatCount != 0)
        BlendSplatBaseMap(flatLayers, weights.data(), alphaResolution, terrainSize, specularSide, out.specular.data());
    return true;
}

// Creates and writes textures, so it is called from the main-thread paths only, after a successful
// BlendBaseMaps.
bool SplatDatabase::FinishBaseMaps(const SplatBaseMapPixels& pixels)
{
    const SInt32 ownerID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    Texture2D* baseMap = EnsureGeneratedTexture(m_BaseMapID, pixels.resolution);
    Texture2D* specularMap =
        baseMap != nullptr ? EnsureGeneratedTexture(m_SpecularMetallicMapID, pixels.specularSide) : nullptr;
    if (baseMap == nullptr || specularMap == nullptr) {
        VEXIL_ERROR_OBJECT("Unable to create base map", ownerID);
        return false;
    }
    // Set before WriteTopLevel, which applies the texture.
    baseMap->SetColorSpaceNoApply(pixels.sRGB ? kTexColorSpaceSRGB : kTexColorSpaceLinear);
    if (!WriteTopLevel(*baseMap, pixels.base) || !WriteTopLevel(*specularMap, pixels.specular)) {
        VEXIL_ERROR_OBJECT("Unable to create base map", ownerID);
        return false;
    }
    // Reached only when both maps are written. After a failure the dirty flag keeps its value, so
    // a pending update is tried again. The recorded colour space is the one the pixels were
    // blended for, which GetBaseMap compares with the active one.
    m_ColorSpace = pixels.colorSpace;
    m_BaseMapDirty = false;
    return true;
}

}  // namespace Vexil
