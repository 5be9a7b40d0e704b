#pragma once
// A camera's shadow maps of one frame, by light: the first pass that needs a light's map renders it and stores
// it here with its world-to-shadow matrices and cascade values; later passes of the same camera reuse it. The
// maps are temporary render textures; the clear at the end of the camera's render gives each back to the pool
// once. Main thread.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector4.h"

#include <cstdint>
#include <map>

class RenderTexture;

// The cascade values a directional light's map was rendered with, as its receivers read them: the view
// distances where the cascades start and end (cascade k from split k to split k + 1) and each cascade's sphere
// (centre, radius squared).
struct ShadowCascadeData {
    float splitDistances[5] = {};
    Vector4f splitSpheres[4] = {Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0), Vector4f(0, 0, 0, 0)};
    int32_t cascadeCount = 1;
};

struct CachedShadowMap {
    int32_t lightInstanceID = 0;
    RenderTexture* texture = nullptr;  // a temporary render texture of the pool
    Matrix4x4f worldToShadow[4];       // the first is the receivers' matrix
    ShadowCascadeData cascades;
};

class ShadowMapCache {
public:
    ShadowMapCache() = default;
    ~ShadowMapCache() { Clear(); }
    ShadowMapCache(const ShadowMapCache&) = delete;
    ShadowMapCache& operator=(const ShadowMapCache&) = delete;

    // The light's entry, or null.
    const CachedShadowMap* Find(int32_t lightInstanceID) const;
    // Stores the map for the light. A light that has one keeps it: the texture offered is then given back to
    // the pool at once (unless it is the stored one), and false is returned.
    bool Insert(int32_t lightInstanceID, const ShadowCascadeData& cascades, RenderTexture* texture,
                const Matrix4x4f (&worldToShadow)[4]);
    // Gives every stored texture back to the pool, in light order, and forgets the entries.
    void Clear();
    size_t GetCount() const { return m_Maps.size(); }

private:
    std::map<int32_t, CachedShadowMap> m_Maps;
};
