/*
 * Holds at most one entry per light instance ID and the loan of its pooled texture: Insert either
 * takes the texture over or releases it, Find lends a pointer into the map, and Clear ends all
 * loans together.
 */
#include "Runtime/Rendering/ShadowMapCache.h"

#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

const CachedShadowMap* ShadowMapCache::Find(int32_t lightInstanceID) const
{
    const auto it = m_Maps.find(lightInstanceID);
    return it != m_Maps.end() ? &it->second : nullptr;
}

bool ShadowMapCache::Insert(int32_t lightInstanceID, const ShadowCascadeData& cascades, RenderTexture* texture,
                            const Matrix4x4f (&worldToShadow)[4])
{
    // One lookup serves both cases, and a refused insert leaves the entry untouched, so a pointer
    // from Find stays valid until Clear.
    const auto [it, inserted] = m_Maps.try_emplace(lightInstanceID);
    if (!inserted) {
        // Nothing else holds the texture that is not stored: it would never go back to the pool.
        if (texture != nullptr && texture != it->second.texture)
            GetTemporaryRenderTexturePool().Release(texture);
        return false;
    }
    CachedShadowMap& entry = it->second;
    entry.lightInstanceID = lightInstanceID;
    entry.texture = texture;
    for (int i = 0; i < 4; ++i)
        entry.worldToShadow[i] = worldToShadow[i];
    entry.cascades = cascades;
    return true;
}

void ShadowMapCache::Clear()
{
    if (m_Maps.empty())
        return;
    for (auto& [id, entry] : m_Maps) {
        if (entry.texture != nullptr)
            GetTemporaryRenderTexturePool().Release(entry.texture);
    }
    m_Maps.clear();
}
