/*
 * Narrows index lists in place to the renderers that pass a light's or the camera's tests, and
 * tests ranges of boxes against planes. The three caster culls share one candidate test and differ
 * in the light-shape tests that follow it. They and the camera's cull run through one compaction
 * helper, so survivors keep their order. Nodes, bounds and queries are only read.
 */
#include "Runtime/Renderers/ShadowCasterCulling.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/SceneCulling.h"

namespace {

// Keeps the indices the test passes, in order.
template <class Test>
void KeepIndices(IndexList& indices, Test test)
{
    int32_t kept = 0;
    for (int32_t k = 0; k < indices.size; ++k) {
        // The write position never passes k, so storing a survivor overwrites only entries already
        // read.
        const int32_t i = indices.indices[k];
        if (test(i))
            indices.indices[kept++] = i;
    }
    indices.size = kept;
}

}  // namespace

bool IsShadowCasterCandidate(const ShadowCasterQuery& query, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer& renderer = *node.renderer;
    if (renderer.GetCastShadows() == kShadowCastingOff)
        return false;
    // Only -1 counts as not lightmapped, so an index such as 65534 is excluded as well.
    if (query.excludeLightmapped && renderer.GetLightmapIndexInt(0) != -1)
        return false;
    // Masked to 0-31 so that the shift and the distance lookup both stay in range.
    const uint32_t layer = uint32_t(node.layer) & 31;
    if ((query.lightCullingMask & (1u << layer)) == 0)
        return false;
    const ShadowCullingData& cull = *query.shadowCullData;
    const float d = cull.layerCullDistances[layer];
    // Zero means the layer has no distance limit.
    if (d == 0.0f)
        return true;
    // The sphere measures the box centre only: with d 10, a centre at 10.01 fails even if its box
    // reaches back inside. The plane below tests the whole box.
    if (cull.layerCullSpherical) {
        const Vector3f offset = bounds.m_Center - cull.position;
        return offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= d * d;
    }
    // Adding d moves the plane outward: normal (0, 0, -1), distance 0 and d 10 keep z <= 10.
    const Plane plane = {cull.farPlaneNormal, cull.farPlaneDistance + d};
    return IntersectAABBPlanes(bounds, &plane, 1);
}

void CullShadowCasters(const ShadowCasterQuery& query, const RendererList& renderers, IndexList& indices)
{
    KeepIndices(indices,
                [&](int32_t i) { return IsShadowCasterCandidate(query, renderers.nodes[i], renderers.bounds[i]); });
}

void CullShadowCastersInSphere(const ShadowCasterQuery& query, const RendererList& renderers, IndexList& indices)
{
    KeepIndices(indices, [&](int32_t i) {
        const AABB& bounds = renderers.bounds[i];
        return IsShadowCasterCandidate(query, renderers.nodes[i], bounds) &&
               IntersectSphereAABB(bounds, query.lightSphereCenter, query.lightSphereRadius);
    });
}

void CullShadowCastersInLightFrustum(const ShadowCasterQuery& query, const RendererList& renderers, IndexList& indices)
{
    KeepIndices(indices, [&](int32_t i) {
        const AABB& bounds = renderers.bounds[i];
        if (!IsShadowCasterCandidate(query, renderers.nodes[i], bounds) ||
            !IntersectAABBFrustum(bounds, query.lightPlanes))
            return false;
        // A rotated renderer's world box can be looser than its local box, so the local box is
        // tested too. The light's projection times the world matrix yields planes already in local
        // space.
        const TransformInfo& info = renderers.nodes[i].renderer->GetTransformInfo();
        Matrix4x4f clip;
        MultiplyMatrices4x4(query.lightProjection.m_Data, info.worldMatrix.m_Data, clip.m_Data);
        Plane local[6];
        FrustumPlanesFromMatrix(clip, local);
        return IntersectAABBFrustum(info.localAABB, local);
    });
}

void CullNodesAndDistance(const CullingParameters& parameters, const RendererList& renderers, IndexList& indices)
{
    KeepIndices(indices, [&](int32_t i) {
        const SceneNode& node = renderers.nodes[i];
        return IsNodeCullable(node, parameters) &&
               IsWithinLayerCullDistance(renderers.bounds[i], node.layer, parameters);
    });
}

int CullRangeByPlanes(const AABB* bounds, int32_t first, int count, const Plane* planes, int planeCount, int32_t* out)
{
    // The output needs room for up to count entries, which are indices into bounds, not offsets
    // from first.
    int kept = 0;
    for (int32_t i = first; i < first + count; ++i)
        if (IntersectAABBPlanes(bounds[i], planes, planeCount))
            out[kept++] = i;
    return kept;
}

int CountNonEmptyRendererLists(const RendererList* lists, int listCount)
{
    int count = 0;
    for (int i = 0; i < listCount; ++i)
        count += lists[i].count != 0 ? 1 : 0;
    return count;
}
