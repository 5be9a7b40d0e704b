#pragma once
// Culling of one camera's view: the candidate renderer lists are tested on jobs (layer, disabled and LOD test,
// frustum, per-layer distance, an optional custom test), the culling callbacks see the raw index lists, and the
// visible entries the render loops draw come out in list order and, within a list, in ascending node index.
// The camera fills the parameters (planes, layer mask, position ...) and owns the results on its stack.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/SceneNode.h"

#include <cstdint>

class IntermediateRendererList;

// The candidate lists, always in this order.
enum RendererListIndex : int {
    kRendererListReserved = 0,  // never filled here
    kRendererListScene = 1,
    kRendererListSceneIntermediate = 2,
    kRendererListCameraIntermediate = 3,
    kRendererListTerrain = 4,
    kRendererListCount = 5,
};

constexpr int kMaxCullingPlanes = 10;

// Layer cull distance modes.
enum LayerCullMode : int32_t {
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,     // the distance is a far-plane distance term
    kLayerCullSpherical = 2,  // around the position; 0 means no limit
};

// One candidate list's survivors (node indices).
struct IndexList {
    int32_t* indices = nullptr;
    int32_t size = 0;
    int32_t reservedSize = 0;
};

struct CullingOutput {
    IndexList visible[kRendererListCount];
};

// The LOD state of one set of LOD groups: per group, the mask of its active levels and its fade.
struct LODDataSet {
    const uint8_t* masks = nullptr;
    const float* fades = nullptr;
};

// Called on a job with one range's survivors; it may shrink the list.
typedef void (*CustomCullingCallback)(const SceneNode* nodes, const AABB* bounds, IndexList& visible, void* userData);

// What every cull tests against (the shadow-caster culls too).
struct CullingParameters {
    Plane cullingPlanes[kMaxCullingPlanes];  // normals inside; a camera gives left, right, bottom, top, near, far
    int32_t cullingPlaneCount = 0;
    int32_t cullingMask = ~0;  // bit per layer
    float layerCullDistances[32] = {};
    int32_t layerCullMode = kLayerCullNone;
    PlaneGroup planeGroups[(kMaxCullingPlanes + 3) / 4];  // the planes four at a time (SetCullingPlanes)
    int32_t planeGroupCount = 0;
    Matrix4x4f worldToClip;
    Vector3f position;  // spherical layer distances
    RendererList renderers[kRendererListCount];
    const LODDataSet* lodDataSets = nullptr;
};

struct SceneCullingParameters : CullingParameters {
    bool orthographic = false;
    Vector3f viewPosition;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    int32_t pixelHeight = 0;
    bool forwardPath = true;
    bool cullLights = false;
    // The camera's view for the light culling: its forward axis and clip distances.
    Vector3f viewForward = Vector3f(0, 0, 1);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int32_t renderPath = 1;  // 0 vertex-lit, 1 forward, 2 light pre-pass, 3 deferred
    CullingOutput* output = nullptr;
    CustomCullingCallback customCull = nullptr;
    void* customCullData = nullptr;
    // Shadow casters: whether the light culling also finds each shadowed light's casters; whether lights whose
    // shadows are baked leave lightmapped casters out; the camera's own per-layer distances (0: no limit); its
    // pixel width, aspect and world-to-camera matrix (its standard projection when a custom one is odd).
    bool cullShadowCasters = false;
    bool excludeLightmappedCasters = false;
    float shadowLayerCullDistances[32] = {};
    int32_t pixelWidth = 0;
    float aspect = 1.0f;
    Matrix4x4f worldToCamera = Matrix4x4f().SetIdentity();
};

// A light job's share of one candidate list: its ranges and how many each kept, then the combine step packs them.
struct ShadowCasterCullingJob {
    ShadowedLight* shadowedLight = nullptr;
    int32_t listIndex = 0;
    JobRange ranges[16];
    int32_t rangeCounts[16] = {};
    int32_t rangeCount = 0;
};

// One shadow-casting active light of the camera: its caster planes and, per candidate list, the indices of the
// nodes that may throw a shadow into the view (written by the light's job batch; wait for it before reading).
// Its jobs read only this record and the nodes, bounds and renderers of the lists.
struct ShadowedLight {
    int32_t activeLightIndex = -1;
    int32_t lightType = 0;
    ShadowCullingData cullData;
    CullingParameters parameters;                 // the camera's lists and layers (with the light's), the caster planes
    Vector3f lightDirection = Vector3f(0, 0, 0);  // towards a directional light
    bool excludeLightmapped = false;
    // A spot light's frustum (world planes and world-to-clip) and a point light's sphere.
    Plane spotPlanes[6] = {};
    Matrix4x4f spotProjection = Matrix4x4f().SetIdentity();
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    float sphereRadius = 0.0f;
    CustomCullingCallback customCull = nullptr;
    void* customCullData = nullptr;
    IndexList casters[kRendererListCount];
    ShadowCasterCullingJob jobs[kRendererListCount];
    JobGroupRef jobGroup;
};

// The render loops' view of one visible renderer.
struct VisibleRendererEntry {
    TransformInfo transformInfo;
    BaseRenderer* renderer;
    float lodFade;
    uint8_t hasAdditionalLights;
};

// One entry of a visible renderer's light list.
struct PerObjectLight {
    int32_t activeLightIndex;
    float sortKey;
};

// One list's share of the culling jobs.
struct RendererCullingJob {
    const SceneCullingParameters* parameters = nullptr;
    RendererList list;
    IndexList* visible = nullptr;
    int32_t listIndex = 0;
    uint32_t distanceTestedLayers = 0;  // the layers whose distance test can drop a node the frustum kept
    JobRange ranges[16];
    int32_t rangeCount = 0;
};

struct CullResults {
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // The light and shadow jobs; the camera waits before it renders.
    void WaitForJobs();

    JobGroupRef cullingJobs;
    CullingOutput output;
    dynamic_array<VisibleRendererEntry> visibleRenderers;
    dynamic_array<BaseRenderer*> cullCallbackRenderers;  // receive "OnWillRenderObject"
    ActiveLights activeLights;                           // filled by the light culling (SceneLightingHooks)
    JobGroupRef objectLightJobs;
    dynamic_array<PerObjectLight> perObjectLights;
    dynamic_array<int32_t> perObjectLightOffsets;  // visible count + 1 once lights were assigned
    SceneCullingParameters parameters;
    dynamic_array<SceneNode> terrainNodes;  // list 4, filled by the terrain
    dynamic_array<AABB> terrainBounds;
    RendererCullingJob jobRecords[kRendererListCount];
    // The camera's shadow culling data and its shadowed lights (the active lights point into the array, which
    // is reserved before any is added). The casters' indices of the directional lights share one block, those
    // of the spot and point lights another, each sized before its jobs start.
    ShadowCullingData shadowCullData;
    dynamic_array<ShadowedLight> shadowedLights;
    dynamic_array<int32_t> shadowCasterStorage[2];
    bool culled = false;

private:
    dynamic_array<int32_t> m_IndexStorage;  // the five index lists, back to back
    friend void InitCullingOutput(CullResults& results);
};

// Stores the planes and rebuilds their four-at-a-time blocks.
void SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int count);
// The five candidate lists: the scene's nodes, the scene-wide one-frame renderers and the camera's own (null:
// none); the terrain list stays as the caller set it.
void SetSceneRendererLists(SceneCullingParameters& parameters, const IntermediateRendererList* cameraRenderers);
// Index lists sized to their candidate counts; no active lights. Call after the lists are set.
void InitCullingOutput(CullResults& results);
// The cull: jobs when the job scheduler exists, inline otherwise, with the same result. Main thread. The caller
// has flushed the renderer scene's dirty bounds.
void CullScene(CullResults& results);

// The per-node tests, shared with the shadow-caster culling.
bool IsNodeCullable(const SceneNode& node, const CullingParameters& parameters);
bool IsWithinLayerCullDistance(const AABB& bounds, int layer, const CullingParameters& parameters);
