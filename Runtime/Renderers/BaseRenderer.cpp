/*
 * Holds the state and default answers shared by the renderer kinds. A derived class supplies the
 * transform and bounds through UpdateTransformInfo, which GetWorldAABB runs only while a dirty
 * byte is set; the constructor sets both, so the first query computes the box.
 */
#include "Runtime/Renderers/BaseRenderer.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapIndex(kNoLightmapIndex),
      m_LightmapIndexDynamic(kNoLightmapIndex),
      m_RendererType(type),
      m_CastShadows(kShadowCastingOn),
      m_ReceiveShadows(1),
      m_IsVisibleInScene(0),
      m_TransformDirty(1),
      m_BoundsDirty(1),
      m_ReflectionProbeUsage(0),
      m_CustomProperties(nullptr),
      m_SortKey(kDefaultRendererSortKey),
      m_LightProbeUsage(0),
      m_LightProbeSearchHint(-1),
      m_LightmapST(1.0f, 1.0f, 0.0f, 0.0f),
      m_LightmapSTDynamic(1.0f, 1.0f, 0.0f, 0.0f),
      m_TransformInfo{}
{
}

BaseRenderer::~BaseRenderer() { delete m_CustomProperties; }

// Batching is opt-in: a class that returns true here must override RenderBatch too, since the
// default below draws nothing.
bool BaseRenderer::CanRenderBatch() const { return false; }
void BaseRenderer::RenderBatch(const BatchGroup&, const ShaderChannelAssignment&) {}
void BaseRenderer::BecameVisible() { m_IsVisibleInScene = 1; }
void BaseRenderer::BecameInvisible() { m_IsVisibleInScene = 0; }
uint32_t BaseRenderer::GetMeshBatchKey() const { return 0; }

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty != 0 || m_BoundsDirty != 0) {
        UpdateTransformInfo();
        ClearDirtyBytes();
    }
    return m_TransformInfo.worldAABB;
}

void BaseRenderer::SetLightmapIndexInt(int value, int which)
{
    // Starting from the sentinel covers the rejected values: 12 is stored as 12, -1 becomes 65535
    // silently, and 70000 is logged and becomes 65535.
    uint16_t stored = kNoLightmapIndex;
    if (value >= 0 && value <= int(kNoLightmapIndex)) {
        stored = uint16_t(value);
    } else if (value != -1) {
        VEXIL_ERROR(FormatString("Lightmap index must be less than %d", int(kNoLightmapIndex)).c_str());
    }
    (which == 0 ? m_LightmapIndex : m_LightmapIndexDynamic) = stored;
}

void BaseRenderer::SetLightmapST(const Vector4f& scaleOffset, int which)
{
    (which == 0 ? m_LightmapST : m_LightmapSTDynamic) = scaleOffset;
}
