#pragma once
// The shadow-caster culling of a camera: its shadow culling data, each shadowed light's caster planes (the
// camera's frustum within the shadow distance, extended towards the light) and the per-light job batches that
// find the nodes able to throw a shadow into the view. The jobs only read nodes, bounds, renderers and the
// light's record; each writes its own range of one light's list, and the list's combine step packs the ranges.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <cstdint>

constexpr int kMaxShadowCasterCullPlanes = 10;

struct ShadowCasterCullPlanes {
    Plane planes[kMaxShadowCasterCullPlanes];
    int32_t count = 0;
};

// The camera's record from its cull parameters: position, axis, clip matrix as the culling matrix (its standard
// projection instead when the clip matrix's side edges do not run from the camera through the far corners), its
// planes with the far plane at min(far clip, shadowDistance), the clip distances and the layer distances.
void PrepareShadowCullData(const SceneCullingParameters& parameters, float shadowDistance, ShadowCullingData& out);

// The caster planes for a light vector (a directional light's +Z, else its position) from the camera's six
// planes (left, right, bottom, top, near, far) and the matrix they come from: the planes that face the light
// (a point-like light within 0.01 outside one keeps it, moved to pass through the light, and no edge on it),
// then the silhouette edges between a facing and a non-facing plane, each a plane through the edge and the
// light. Planes whose skip byte is set are left out; for a perspective view the edges' near endpoints are moved
// from the camera to nearFraction and the far ones to farFraction of their distance. Never more than ten
// planes. An edge the light lies on the line of gives no plane.
void BuildShadowCasterCullPlanes(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld,
                                 const Vector3f& cameraPosition, int32_t lightType, const Vector3f& lightVector,
                                 ShadowCasterCullPlanes& out, const uint8_t skip[6], float nearFraction,
                                 float farFraction);

// Fills a shadowed-light record for each shadow-casting active light of [first, end) whose shadows can be seen
// and submits its job batch: one entry per non-empty candidate list, in ranges of at least 4096 nodes (inline
// without a job scheduler). Nothing when the parameters ask for no casters. The results' shadowed lights were
// reserved for every light (the active lights point into them); storage takes the lights' caster indices.
void ScheduleShadowCasterCulling(CullResults& results, int32_t first, int32_t end, dynamic_array<int32_t>& storage);

// The lights' casters with every job waited for (the results' own wait does the same).
void WaitForShadowCasterCulling(CullResults& results);
