#pragma once
// The tests the shadow-caster culling of a shadowed light applies to the cull's renderer lists: whether a node
// may cast a shadow for the light at all (casts shadows, lightmapping, the light's layers, the camera's shadow
// distance for its layer), and the sphere and frustum tests of the light's reach. Safe on worker threads: they
// only read the nodes, their renderers' transform information and the query.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/SceneNode.h"

#include <cstdint>

struct CullingParameters;
struct IndexList;

// One light's caster search.
struct ShadowCasterQuery {
    const ShadowCullingData* shadowCullData = nullptr;
    bool excludeLightmapped = false;  // renderers with a static lightmap cast no shadow for this light
    uint32_t lightCullingMask = ~0u;
    Vector3f lightSphereCenter = Vector3f(0, 0, 0);
    float lightSphereRadius = 0.0f;
    Plane lightPlanes[6] = {};   // the light's frustum in world space, normals inside
    Matrix4x4f lightProjection;  // world to the light's clip space: with a renderer's world matrix, its local planes
};

bool IsShadowCasterCandidate(const ShadowCasterQuery& query, const SceneNode& node, const AABB& bounds);

// Each keeps, in order and in place, the indices of the list (into the renderer list's nodes and bounds) that
// pass its tests.
void CullShadowCasters(const ShadowCasterQuery& query, const RendererList& renderers, IndexList& indices);
// And the light's bounding sphere reaches the box.
void CullShadowCastersInSphere(const ShadowCasterQuery& query, const RendererList& renderers, IndexList& indices);
// And the world box is inside the light's planes, and the renderer's local box inside the planes of the light's
// projection times its world matrix.
void CullShadowCastersInLightFrustum(const ShadowCasterQuery& query, const RendererList& renderers, IndexList& indices);
// The node test and the layer distance test of the parameters.
void CullNodesAndDistance(const CullingParameters& parameters, const RendererList& renderers, IndexList& indices);

// Writes the indices first ... first + count - 1 whose boxes are inside every plane to out; answers how many.
int CullRangeByPlanes(const AABB* bounds, int32_t first, int count, const Plane* planes, int planeCount, int32_t* out);

// How many of the lists hold any renderer.
int CountNonEmptyRendererLists(const RendererList* lists, int listCount);
