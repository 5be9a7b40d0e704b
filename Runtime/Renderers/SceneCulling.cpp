#include "Runtime/Renderers/SceneCulling.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Renderers/SceneLightingHooks.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

SceneLightingHooks s_LightingHooks;
const SeamTableRegistration kSceneCullingSeamTables(s_LightingHooks);

// The far plane among a camera's culling planes; planar layer distances test against its normal.
constexpr int kFarPlane = 5;

// A range holds at least this many candidates, so small lists run as one job.
constexpr size_t kMinimumRenderersPerJob = 256;

bool IsOutsidePlane(const AABB& box, const Vector3f& normal, float distance)
{
    const float centre = normal.x * box.m_Center.x + normal.y * box.m_Center.y + normal.z * box.m_Center.z;
    const float reach = std::fabs(normal.x) * box.m_Extent.x + std::fabs(normal.y) * box.m_Extent.y +
                        std::fabs(normal.z) * box.m_Extent.z;
    return centre + distance + reach < 0.0f;
}

// The layers whose distance test can drop a node that passed the frustum: none without per-layer distances; with
// spherical distances those not 0; with planar ones those whose plane is not the far culling plane itself (the
// frustum test already kept the node inside that plane, by the same sums).
uint32_t LayersWithDistanceTest(const CullingParameters& parameters)
{
    uint32_t layers = 0;
    if (parameters.layerCullMode == kLayerCullSpherical) {
        for (int layer = 0; layer < 32; ++layer)
            layers |= parameters.layerCullDistances[layer] != 0.0f ? 1u << layer : 0u;
    } else if (parameters.layerCullMode == kLayerCullPlanar) {
        if (parameters.cullingPlaneCount <= kFarPlane)
            return ~0u;
        const uint32_t farDistance = std::bit_cast<uint32_t>(parameters.cullingPlanes[kFarPlane].distance);
        for (int layer = 0; layer < 32; ++layer)
            layers |= std::bit_cast<uint32_t>(parameters.layerCullDistances[layer]) != farDistance ? 1u << layer : 0u;
    }
    return layers;
}

// IsNodeCullable, kept inline for the culling loop; the mask and the LOD sets come in locals, which the loop's
// index writes would otherwise make it read again for every node.
inline bool NodeCullable(const SceneNode& node, uint32_t cullingMask, const LODDataSet* lodDataSets)
{
    if ((cullingMask & (1u << uint32_t(node.layer))) == 0 || node.renderer == nullptr || node.disabled != 0)
        return false;
    if (node.lodMask == 0)
        return true;
    if (lodDataSets == nullptr)
        return false;
    const LODDataSet& set = lodDataSets[node.lodDataSet];
    return set.masks != nullptr && (node.lodMask & set.masks[node.lodGroup]) != 0;
}

// The node test of a range, the survivors' indices written from out; answers how many. Plain nodes need only
// their layers tested, and none of them when the mask has every layer: then nothing is written.
int32_t CullNodes(const RendererList& list, const CullingParameters& parameters, int32_t first, int32_t end,
                  int32_t* out)
{
    const SceneNode* nodes = list.nodes;
    const uint32_t cullingMask = uint32_t(parameters.cullingMask);
    int32_t count = 0;
    if (!list.plainNodes) {
        const LODDataSet* lodDataSets = parameters.lodDataSets;
        for (int32_t i = first; i < end; ++i) {
            out[count] = i;
            count += NodeCullable(nodes[i], cullingMask, lodDataSets) ? 1 : 0;
        }
    } else if (cullingMask != ~0u) {
        for (int32_t i = first; i < end; ++i) {
            out[count] = i;
            count += int32_t((cullingMask >> uint32_t(nodes[i].layer)) & 1u);
        }
    } else {
        count = end - first;
    }
    return count;
}

// The tests of one range, survivors written from the range's own start. Each test is a pass over what the one
// before kept (the tests do not depend on each other, so the survivors are the same as testing node by node):
// the frustum pass then holds the planes in registers for the whole range.
void CullRendererRange(const RendererCullingJob& job, JobRange& range)
{
    const CullingParameters& parameters = *job.parameters;
    const SceneNode* nodes = job.list.nodes;
    const AABB* bounds = job.list.bounds;
    int32_t* out = job.visible->indices + range.startIndex;
    const int32_t first = int32_t(range.startIndex);
    const int32_t end = first + int32_t(range.itemCount);
    int32_t count = CullNodes(job.list, parameters, first, end, out);
    // With every node of the range left, the frustum pass takes them in order, without the index list.
    if (count == end - first)
        count =
            FilterAABBRangeByPlaneGroups(bounds, first, count, parameters.planeGroups, parameters.planeGroupCount, out);
    else
        count = FilterAABBsByPlaneGroups(bounds, out, count, parameters.planeGroups, parameters.planeGroupCount, out);
    if (const uint32_t distanceTested = job.distanceTestedLayers; distanceTested != 0) {
        int32_t kept = 0;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t i = out[k];
            const int layer = nodes[i].layer;
            if ((distanceTested & (1u << uint32_t(layer))) == 0 ||
                IsWithinLayerCullDistance(bounds[i], layer, parameters))
                out[kept++] = i;
        }
        count = kept;
    }
    if (job.parameters->customCull != nullptr) {
        IndexList slice;
        slice.indices = out;
        slice.size = count;
        slice.reservedSize = int32_t(range.itemCount);
        job.parameters->customCull(nodes, bounds, slice, job.parameters->customCullData);
        count = slice.size;
    }
    range.itemCount = size_t(count);
}

void CullRendererRangeJob(void* data, unsigned index)
{
    RendererCullingJob& job = *static_cast<RendererCullingJob*>(data);
    CullRendererRange(job, job.ranges[index]);
}

// Ranges 1, 2 ... moved down behind range 0, in order: survivors in ascending node index.
void CombineRendererRangesJob(void* data)
{
    RendererCullingJob& job = *static_cast<RendererCullingJob*>(data);
    int32_t* indices = job.visible->indices;
    size_t total = job.rangeCount > 0 ? job.ranges[0].itemCount : 0;
    for (int32_t r = 1; r < job.rangeCount; ++r) {
        const JobRange& range = job.ranges[r];
        if (range.itemCount != 0 && range.startIndex != total)
            std::memmove(indices + total, indices + range.startIndex, range.itemCount * sizeof(int32_t));
        total += range.itemCount;
    }
    job.visible->size = int32_t(total);
}

// One list's visible entries, appended. Answers whether some entry still needs its transform information (from a
// renderer with a dirty byte or a cull callback, which may move it): the others have theirs copied here, in the
// same pass. Plain nodes have no cull callback or LOD fade to look up.
template <bool kPlainNodes>
bool MergeVisibleList(CullResults& results, const SceneNode* nodes, const IndexList& visible)
{
    const LODDataSet* lodDataSets = results.parameters.lodDataSets;
    const int32_t* indices = visible.indices;
    const int32_t size = visible.size;
    // Entries are written in place.
    const size_t first = results.visibleRenderers.size();
    results.visibleRenderers.resize_uninitialized(first + size_t(size));
    VisibleRendererEntry* entries = results.visibleRenderers.data() + first;
    bool needsTransforms = false;
    for (int32_t i = 0; i < size; ++i) {
        const SceneNode& node = nodes[indices[i]];
        BaseRenderer* renderer = node.renderer;
        VisibleRendererEntry& entry = entries[i];
        if (!kPlainNodes && node.needsCullCallback != 0) {
            results.cullCallbackRenderers.push_back(renderer);
            needsTransforms = true;
        } else if ((int(renderer->IsTransformDirty()) | int(renderer->IsBoundsDirty())) != 0) {  // one branch
            needsTransforms = true;
        } else {
            entry.transformInfo = renderer->GetTransformInfo();
        }
        entry.renderer = renderer;
        entry.lodFade = 0.0f;
        if (!kPlainNodes && node.lodMask != 0 && lodDataSets != nullptr) {
            const LODDataSet& set = lodDataSets[node.lodDataSet];
            if (set.fades != nullptr && set.masks != nullptr)
                entry.lodFade = ComputeLODFade(node.lodGroup, node.lodMask, set.masks, set.fades);
        }
        entry.hasAdditionalLights = 0;
    }
    return needsTransforms;
}

bool MergeVisibleRenderers(CullResults& results)
{
    bool needsTransforms = false;
    for (int list = 0; list < kRendererListCount; ++list) {
        const RendererList& candidates = results.parameters.renderers[list];
        const IndexList& visible = results.output.visible[list];
        if (visible.size == 0)
            continue;
        needsTransforms |= candidates.plainNodes ? MergeVisibleList<true>(results, candidates.nodes, visible)
                                                 : MergeVisibleList<false>(results, candidates.nodes, visible);
    }
    return needsTransforms;
}

// Returns whether any job was scheduled.
bool PrepareRendererCullingJobs(CullResults& results)
{
    const uint32_t distanceTested = LayersWithDistanceTest(results.parameters);
    bool any = false;
    for (int list = 0; list < kRendererListCount; ++list) {
        // Field by field: the ranges past the count are never read.
        RendererCullingJob& job = results.jobRecords[list];
        job.parameters = &results.parameters;
        job.list = results.parameters.renderers[list];
        job.visible = &results.output.visible[list];
        job.listIndex = list;
        job.distanceTestedLayers = distanceTested;
        job.rangeCount = 0;
        job.visible->size = 0;
        if (job.list.count == 0)
            continue;
        job.rangeCount = SplitJobRanges(job.ranges, job.list.count, kMinimumRenderersPerJob);
        any = true;
    }
    return any;
}

void ScheduleRendererCullingJobs(CullResults& results)
{
    int32_t listCount = 0;
    for (const RendererCullingJob& job : results.jobRecords)
        listCount += job.rangeCount > 0 ? 1 : 0;
    if (listCount == 0)
        return;
    JobBatch::Begin(results.cullingJobs, listCount);
    for (RendererCullingJob& job : results.jobRecords) {
        if (job.rangeCount > 0)
            JobBatch::Add(results.cullingJobs, &CullRendererRangeJob, &job, job.rangeCount, JobGroupRef(),
                          &CombineRendererRangesJob);
    }
    JobBatch::Submit(results.cullingJobs, kJobFlagKick);
}

void SendWillRenderObject(CullResults& results)
{
    if (results.cullCallbackRenderers.empty())
        return;
    // Locked: a handler that destroys or enables renderers leaves the node arrays as the cull saw them.
    const bool scene = IsRendererSceneCreated();
    if (scene)
        GetRendererScene().SetPreventAddRemove(true);
    for (BaseRenderer* renderer : results.cullCallbackRenderers) {
        // Intermediate renderers have no game object to tell.
        if (renderer->GetRendererType() == kRendererIntermediate)
            continue;
        MessageData data;
        RendererFromBase(*renderer).SendMessageToGameObject(kOnWillRenderObject, data);
    }
    if (scene)
        GetRendererScene().SetPreventAddRemove(false);
}

}  // namespace

const SceneLightingHooks& GetSceneLightingHooks() { return s_LightingHooks; }
void SetSceneLightingHooks(const SceneLightingHooks& hooks, const char* owner)
{
    InstallSeamTable(s_LightingHooks, hooks, owner);
}

bool IsNodeCullable(const SceneNode& node, const CullingParameters& parameters)
{
    return NodeCullable(node, uint32_t(parameters.cullingMask), parameters.lodDataSets);
}

bool IsWithinLayerCullDistance(const AABB& bounds, int layer, const CullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[layer];
    switch (parameters.layerCullMode) {
    case kLayerCullSpherical: {
        if (distance == 0.0f)
            return true;
        const Vector3f d = bounds.m_Center - parameters.position;
        return d.x * d.x + d.y * d.y + d.z * d.z <= distance * distance;
    }
    case kLayerCullPlanar:
        return !IsOutsidePlane(bounds, parameters.cullingPlanes[kFarPlane].normal, distance);
    default:
        return true;
    }
}

CullResults::CullResults() = default;

CullResults::~CullResults()
{
    WaitForJobGroup(cullingJobs);
    WaitForJobs();
}

void CullResults::WaitForJobs()
{
    for (ShadowedLight& light : shadowedLights)
        WaitForJobGroup(light.jobGroup);
    WaitForJobGroup(objectLightJobs);
}

void SetCullingPlanes(CullingParameters& parameters, const Plane* planes, int count)
{
    count = count < 0 ? 0 : (count > kMaxCullingPlanes ? kMaxCullingPlanes : count);
    for (int i = 0; i < count; ++i)
        parameters.cullingPlanes[i] = planes[i];
    parameters.cullingPlaneCount = count;
    parameters.planeGroupCount = count == 0 ? 0 : PreparePlaneGroups(planes, count, parameters.planeGroups);
}

void SetSceneRendererLists(SceneCullingParameters& parameters, const IntermediateRendererList* cameraRenderers)
{
    RendererScene& scene = GetRendererScene();
    parameters.renderers[kRendererListReserved] = RendererList();
    parameters.renderers[kRendererListScene] = {scene.GetBounds(), scene.GetNodes(), uint32_t(scene.GetNodeCount())};
    parameters.renderers[kRendererListSceneIntermediate] = scene.GetIntermediateRenderers().GetRendererList();
    parameters.renderers[kRendererListCameraIntermediate] =
        cameraRenderers != nullptr ? cameraRenderers->GetRendererList() : RendererList();
}

void InitCullingOutput(CullResults& results)
{
    size_t total = 0;
    for (const RendererList& list : results.parameters.renderers)
        total += list.count;
    results.m_IndexStorage.resize_uninitialized(total);
    size_t offset = 0;
    for (int list = 0; list < kRendererListCount; ++list) {
        IndexList& visible = results.output.visible[list];
        visible.indices = results.m_IndexStorage.data() + offset;
        visible.size = 0;
        visible.reservedSize = int32_t(results.parameters.renderers[list].count);
        offset += results.parameters.renderers[list].count;
    }
    results.activeLights.Clear();
    results.parameters.output = &results.output;
}

void CullScene(CullResults& results)
{
    SceneCullingParameters& parameters = results.parameters;
    const bool onJobs = GetJobScheduler() != nullptr && PrepareRendererCullingJobs(results);
    if (onJobs) {
        ScheduleRendererCullingJobs(results);
    } else {
        // Without a scheduler the same steps run here, in the same order.
        PrepareRendererCullingJobs(results);
        for (RendererCullingJob& job : results.jobRecords) {
            for (int32_t r = 0; r < job.rangeCount; ++r)
                CullRendererRange(job, job.ranges[r]);
            if (job.rangeCount > 0)
                CombineRendererRangesJob(&job);
        }
    }
    if (parameters.cullLights)
        s_LightingHooks.cullLights(results);
    WaitForJobGroup(results.cullingJobs);
    GetGlobalCallbacks().afterCulling.Invoke(static_cast<CullingParameters&>(parameters), results.output);
    // The merge runs here rather than as a job depending on the culling jobs: the hand-over to a worker cost
    // more than the merge itself (twice the plain loop's time against 1.3 times, 10,000 renderers).
    const bool needsTransforms = MergeVisibleRenderers(results);
    // The shadow casters' jobs read renderers, which the callbacks and the transform refresh below may change.
    if (needsTransforms || !results.cullCallbackRenderers.empty())
        for (ShadowedLight& light : results.shadowedLights)
            WaitForJobGroup(light.jobGroup);
    SendWillRenderObject(results);
    // After the callbacks, which may move renderers: every entry then takes its renderer's fresh transform.
    if (needsTransforms) {
        for (VisibleRendererEntry& entry : results.visibleRenderers) {
            BaseRenderer& renderer = *entry.renderer;
            if (renderer.IsTransformDirty() || renderer.IsBoundsDirty()) {
                renderer.UpdateTransformInfo();
                renderer.ClearDirtyBytes();
            }
            entry.transformInfo = renderer.GetTransformInfo();
        }
    }
    if (parameters.cullLights && !results.visibleRenderers.empty() && results.activeLights.GetTotalCount() != 0)
        ScheduleObjectLightJobs(results.objectLightJobs, parameters.renderPath, results.visibleRenderers,
                                results.activeLights, results.perObjectLights, results.perObjectLightOffsets);
    results.culled = true;
}
