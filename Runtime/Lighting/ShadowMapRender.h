#pragma once
// Rendering a shadowed light's map for one camera: the map's size, format and temporary texture, the casters'
// shadow passes gathered from the light's caster lists (and the modules' callbacks), drawn from the light (a
// spot light's view, a point light's six cube faces, a directional light's cascades in the map's tiles), sorted
// and batched, and the world-to-shadow matrices and cascade values the receivers read. Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Lighting/ShadowCascades.h"
#include "Runtime/Rendering/ShadowMapCache.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <cstdint>

class GfxDevice;
class RenderTexture;
class Shader;
struct ActiveLight;
namespace Tessary {
struct GlobalProperties;
}
namespace Vexil {
class Material;
}

// What the map of each light of a camera's render is drawn for.
struct ShadowRenderContext {
    const ShadowCullingData* cullData = nullptr;  // the camera's (pixel size, clip and shadow distances, planes)
    ShadowCascadeCamera cascadeCamera;            // for directional lights
    Shader* replacementShader = nullptr;          // the camera's replacement shader, with its tag (-1: none)
    int32_t replacementTag = -1;
};

// One material of a caster whose shader has a shadow pass.
struct ShadowCasterPassRecord {
    int32_t subMeshIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Vexil::Material* material = nullptr;
};

// One renderer that casts into the map: its draw entry (transform and LOD fade), the cascades it is drawn into
// (bit k: cascade k) and its pass records [passBegin, passEnd).
struct ShadowCasterRecord {
    VisibleRendererEntry entry;
    uint32_t cascadeMask = 1;
    uint32_t passBegin = 0;
    uint32_t passEnd = 0;
};

struct ShadowMapOutput {
    Matrix4x4f worldToShadow[4];  // the first is the receivers'
    ShadowCascadeData cascades;
};

// The light's map, or null (nothing left taken from the pool): empty receivers, no usable format or size, a
// texture that cannot be made, or no caster with a shadow pass. The map is a temporary texture of the pool
// that the caller gives back (the camera's shadow map cache does).
RenderTexture* RenderShadowMap(const ShadowRenderContext& context, const ActiveLight& light,
                               const MinMaxAABB& receivers, ShadowMapOutput& out);

// Draws the shadow passes of the casters whose mask holds the cascade, seen through the device's view and
// projection: sorted by their keys (two-sided casters first, then material, renderer and depth under
// lightViewProjection), consecutive passes of one material, property block and LOD fade batched. The device's
// view and world matrices come back as they were. The number of passes drawn.
size_t RenderShadowCasters(int cascade, const dynamic_array<ShadowCasterRecord>& casters,
                           const dynamic_array<ShadowCasterPassRecord>& passes, const Matrix4x4f& lightViewProjection,
                           GfxDevice& device, Tessary::GlobalProperties& globals);
