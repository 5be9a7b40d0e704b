/*
 * Finds which active lights touch each visible renderer and writes them, strongest first, into one
 * flat array, where entry i's lights run from offsets[i] to offsets[i + 1].
 * ScheduleObjectLightJobs prepares the shared job data on the calling thread and splits the
 * visible entries into ranges. Each range job fills a list of its own, so no locking is needed,
 * and a combine step joins the lists and frees the data. The visible entries, the lights and both
 * output arrays must stay in place until the job group is done.
 */
#include "Runtime/Renderers/ObjectLights.h"

#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/RendererMaterialHooks.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/SceneLightingHooks.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes the fixed arrays of ranges and lists below, so a split must not produce more ranges than
// this.
constexpr int kMaximumObjectLightJobs = 16;

// One cull's per-object light work. Each job grows its own list and writes its entries' offsets (relative to
// its list) straight into the output offsets, which the combine step then rebases; the job data is made per
// cull and freed by the combine step.
struct ObjectLightsJobData {
    JobRange ranges[kMaximumObjectLightJobs];
    int32_t rangeCount = 0;
    dynamic_array<PerObjectLight> lists[kMaximumObjectLightJobs];
    dynamic_array<uint32_t> needsLights{kMemCulling};  // a bit per visible entry
    // Per active light of the spot groups: projection x flip of z x world-to-light, which the renderer's world
    // matrix completes into the light's clip matrix for that renderer.
    dynamic_array<Matrix4x4f> spotClip{kMemCulling};
    VisibleRendererEntry* visible = nullptr;
    size_t visibleCount = 0;
    const ActiveLight* lights = nullptr;
    uint32_t groupCounts[kActiveLightGroupCount] = {};
    int renderPath = 1;
    bool lightProbesPresent = false;
    bool secondLightProbeFlag = false;
    float (*attenuatedImportance)(const ActiveLight&, const Vector3f&) = nullptr;
    dynamic_array<PerObjectLight>* perObjectLights = nullptr;
    int32_t* offsets = nullptr;  // visibleCount + 1 entries
};

bool NeedsLights(const ObjectLightsJobData& data, size_t index)
{
    // Entry 37, for example, is bit 5 of word 1.
    return ((data.needsLights[index >> 5] >> (index & 31)) & 1u) != 0;
}

// The renderer draws its baked lights from a lightmap or from light probes, so a light that is also baked
// would light it twice.
bool SkipsBakedLights(const ObjectLightsJobData& data, const BaseRenderer& renderer)
{
    if (data.renderPath == 0)
        return false;
    // An index from 0 up to the limit names a real lightmap; values outside that range don't count
    // as one here. Probes, tested below, matter just for a renderer without any lightmap.
    if (renderer.GetLightmapIndexInt(0) >= 0 && renderer.GetLightmapIndexInt(0) < kLightmapIndexLimit)
        return true;
    const int32_t usage = renderer.GetLightProbeUsage();
    const bool probes = (usage == 1 && data.lightProbesPresent) || (usage == 2 && data.secondLightProbeFlag);
    return probes && !renderer.HasAnyLightmap();
}

bool SpotLightTouches(const ObjectLightsJobData& data, size_t lightIndex, const ActiveLight& light,
                      const TransformInfo& info)
{
    // The cheap test of world boxes comes first and spares most distant pairs the matrix product
    // and plane extraction.
    if (!IntersectAABBAABB(info.worldAABB, light.bounds))
        return false;
    Matrix4x4f clip;
    // With the renderer's world matrix included, the planes come out in the renderer's local
    // space. The local box can then be tested directly, which is tighter than testing the world
    // box around a rotated renderer.
    MultiplyMatrices4x4(data.spotClip[lightIndex].m_Data, info.worldMatrix.m_Data, clip.m_Data);
    Plane planes[6];
    FrustumPlanesFromMatrix(clip, planes);
    return IntersectAABBFrustum(info.localAABB, planes);
}

// The sphere holds the whole box (its farthest corner lies within the radius).
bool SphereHoldsAABB(const AABB& box, const Vector3f& center, float radius)
{
    // Adds up, per axis, the squared distance from the centre to the box's far side. For a box of
    // extents 1 at the origin and a centre at (1, 0, 0) that is 4 + 1 + 1 = 6, so radius 2.5
    // (6.25) holds the box and 2.4 (5.76) does not.
    float farthest = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = std::fabs(center[i] - box.m_Center[i]) + box.m_Extent[i];
        farthest += d * d;
    }
    return farthest < radius * radius;
}

// A sphere that holds the world bounds holds the renderer's own box within them: the box test would only say so.
bool PointLightTouches(const ActiveLight& light, const TransformInfo& info)
{
    return IntersectSphereAABB(info.worldAABB, light.sphereCenter, light.sphereRadius) &&
           (SphereHoldsAABB(info.worldAABB, light.sphereCenter, light.sphereRadius) ||
            IntersectSphereTransformedAABB(info.localAABB, info.worldMatrix, int(info.transformType),
                                           light.sphereCenter, light.sphereRadius));
}

void AddEntryLights(const ObjectLightsJobData& data, VisibleRendererEntry& entry, dynamic_array<PerObjectLight>& list)
{
    // The list already holds the lights of earlier entries in the range; the sort at the end must
    // start here, or it would mix them with this entry's.
    const size_t first = list.size();
    const BaseRenderer& renderer = *entry.renderer;
    const TransformInfo& info = entry.transformInfo;
    const uint32_t layerBit = 1u << uint32_t(renderer.GetLayer() & 31);
    const bool skipsBaked = SkipsBakedLights(data, renderer);
    bool additional = false;
    // Runs on across the groups, since the lights are stored group after group. It is also the
    // index written to the output, so a skipped light still has to advance it.
    size_t lightIndex = 0;
    for (int group = 0; group < kActiveLightGroupCount; ++group) {
        const size_t end = lightIndex + data.groupCounts[group];
        for (; lightIndex < end; ++lightIndex) {
            const ActiveLight& light = data.lights[lightIndex];
            if ((light.cullingMask & layerBit) == 0 || (skipsBaked && light.lightMixClass == 1))
                continue;
            float key;
            switch (group) {
            case kActiveLightsDirectional:
                // A shadow-casting directional light of importance 1 gets 16 and so sorts ahead of
                // one without shadows at importance 10.
                key = light.castsShadows != 0 ? light.importance * 16.0f : light.importance;
                break;
            case kActiveLightsSpot:
            case kActiveLightsAdditionalSpot:
                if (!SpotLightTouches(data, lightIndex, light, info))
                    continue;
                key = data.attenuatedImportance(light, info.worldAABB.m_Center);
                break;
            default:
                if (!PointLightTouches(light, info))
                    continue;
                key = data.attenuatedImportance(light, info.worldAABB.m_Center);
                break;
            }
            list.push_back(PerObjectLight{int32_t(lightIndex), key + LightRenderModeBias(light.renderMode)});
            // Relies on the order of the group constants: the additional spot group and whatever
            // groups follow it count as additional lights.
            additional |= group >= kActiveLightsAdditionalSpot;
        }
    }
    // Sorts by descending key. The sort isn't stable, so lights with equal keys have no guaranteed
    // order.
    std::sort(list.begin() + first, list.end(),
              [](const PerObjectLight& a, const PerObjectLight& b) { return a.sortKey > b.sortKey; });
    entry.hasAdditionalLights = additional ? 1 : 0;
}

void ObjectLightsJob(void* userData, unsigned index)
{
    ObjectLightsJobData& data = *static_cast<ObjectLightsJobData*>(userData);
    const JobRange& range = data.ranges[index];
    dynamic_array<PerObjectLight>& list = data.lists[index];
    const size_t end = range.startIndex + range.itemCount;
    for (size_t i = range.startIndex; i < end; ++i) {
        // Written for entries without lights as well; their offset equals the next one, which
        // makes an empty run.
        data.offsets[i] = int32_t(list.size());
        VisibleRendererEntry& entry = data.visible[i];
        if (!NeedsLights(data, i)) {
            entry.hasAdditionalLights = 0;
            continue;
        }
        AddEntryLights(data, entry, list);
    }
}

// Must run after the last range job, since it reads all the lists. If two lists hold 5 and 3
// lights, the first range's offsets stay as they are and the second's grow by 5, so its local
// offsets 0 and 2 become 5 and 7.
void CombineObjectLightsJob(void* userData)
{
    ObjectLightsJobData* data = static_cast<ObjectLightsJobData*>(userData);
    size_t total = 0;
    for (int32_t r = 0; r < data->rangeCount; ++r)
        total += data->lists[r].size();
    dynamic_array<PerObjectLight>& out = *data->perObjectLights;
    out.resize_uninitialized(total);
    size_t before = 0;
    for (int32_t r = 0; r < data->rangeCount; ++r) {
        const dynamic_array<PerObjectLight>& list = data->lists[r];
        std::copy(list.begin(), list.end(), out.begin() + before);
        const JobRange& range = data->ranges[r];
        for (size_t i = range.startIndex; i < range.startIndex + range.itemCount; ++i)
            data->offsets[i] += int32_t(before);
        before += list.size();
    }
    // The closing offset gives the last entry its end, so readers need no special case for it.
    data->offsets[data->visibleCount] = int32_t(total);
    VexilDelete(data, kMemCulling);
}

}  // namespace

int32_t SplitObjectLightRanges(JobRange* ranges, size_t lightCount, size_t visibleCount)
{
    // Rounds the light-renderer pairs up to whole jobs. If they fill 4 jobs, 100 visible entries
    // give ranges of at least 25. No pairs gives 1 without dividing by zero, and more jobs than
    // entries is raised from 0 to 1.
    const size_t pairJobs = (lightCount * visibleCount + kObjectLightPairsPerJob - 1) / kObjectLightPairsPerJob;
    const size_t minimum = pairJobs == 0 ? 1 : std::max<size_t>(visibleCount / pairJobs, 1);
    return SplitJobRanges(ranges, visibleCount, minimum);
}

// The bias is added to the importance key and outweighs it while keys stay well below 1000: an
// important light at 0.1 gets 1000.1, a default one at 5 stays 5, and a not important one at 50
// drops to -950.
float LightRenderModeBias(int32_t renderMode)
{
    switch (renderMode) {
    case kLightRenderModeImportant:
        return 1000.0f;
    case kLightRenderModeNotImportant:
        return -1000.0f;
    default:
        return 0.0f;
    }
}

void ScheduleObjectLightJobs(JobGroupRef& group, int renderPath, dynamic_array<VisibleRendererEntry>& visible,
                             const ActiveLights& activeLights, dynamic_array<PerObjectLight>& perObjectLights,
                             dynamic_array<int32_t>& perObjectLightOffsets)
{
    // Jobs of an earlier call on this group may still be writing to the output arrays, so they
    // must finish before the arrays are cleared.
    WaitForJobGroup(group);
    const size_t visibleCount = visible.size();
    const size_t lightCount = std::min<size_t>(activeLights.GetTotalCount(), activeLights.lights.size());
    perObjectLights.clear();
    perObjectLightOffsets.clear();
    // Both outputs are then empty, without even the closing offset, so a reader has to check for
    // that before indexing. The entries' hasAdditionalLights is left as it was.
    if (visibleCount == 0 || lightCount == 0)
        return;
    if (!perObjectLightOffsets.resize_uninitialized(visibleCount + 1))
        return;
    ObjectLightsJobData* data = VexilNew<ObjectLightsJobData>(kMemCulling);
    data->visible = visible.data();
    data->visibleCount = visibleCount;
    data->lights = activeLights.lights.data();
    // Counts past the records the list holds are cut off (the last groups first).
    size_t left = lightCount;
    for (int g = 0; g < kActiveLightGroupCount; ++g) {
        // With 10 records and group counts of 6, 3 and 4, the third becomes 1 and later groups 0,
        // which keeps the jobs' light index inside the list.
        data->groupCounts[g] = uint32_t(std::min<size_t>(activeLights.groupCounts[g], left));
        left -= data->groupCounts[g];
    }
    data->renderPath = renderPath;
    const SceneLightingHooks& hooks = GetSceneLightingHooks();
    data->lightProbesPresent = hooks.lightProbesPresent();
    data->secondLightProbeFlag = hooks.secondLightProbeFlag();
    // Called from the range jobs, possibly several at a time, so the hook has to be safe to run in
    // parallel.
    data->attenuatedImportance = hooks.attenuatedImportance;
    data->perObjectLights = &perObjectLights;
    data->offsets = perObjectLightOffsets.data();

    // Which entries need lights: all of them unless a deferred path draws them itself. Asked here, on the main
    // thread, since the answer looks at materials.
    data->needsLights.resize_initialized((visibleCount + 31) / 32, 0u);
    const bool deferred = renderPath == 2 || renderPath == 3;
    const RendererMaterialHooks& materials = GetRendererMaterialHooks();
    for (size_t i = 0; i < visibleCount; ++i) {
        if (!deferred || materials.drawnForwardUnderDeferredPath(*visible[i].renderer, renderPath))
            data->needsLights[i >> 5] |= 1u << (i & 31);
    }

    // The spot lights' frusta up to the renderer's matrix, once per light.
    data->spotClip.resize_uninitialized(lightCount);
    size_t lightIndex = 0;
    for (int g = 0; g < kActiveLightGroupCount; ++g) {
        for (uint32_t k = 0; k < data->groupCounts[g]; ++k, ++lightIndex) {
            if (g != kActiveLightsSpot && g != kActiveLightsAdditionalSpot)
                continue;
            const ActiveLight& light = data->lights[lightIndex];
            // The near plane follows the range but stays at least 0.0001: a range of 100 gives
            // 0.001, a range of 1 gives 0.0001.
            const float zNear = std::max(light.range * 0.00001f, 0.0001f);
            Matrix4x4f projection, flipZ, projected;
            projection.SetPerspectiveCotan(light.spotCotangent, zNear, light.range);
            flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            MultiplyMatrices4x4(projection.m_Data, flipZ.m_Data, projected.m_Data);
            MultiplyMatrices4x4(projected.m_Data, light.worldToLight.m_Data, data->spotClip[lightIndex].m_Data);
        }
    }

    data->rangeCount = SplitObjectLightRanges(data->ranges, lightCount, visibleCount);
    // Without a scheduler the same steps run here in order, and the output is complete on return.
    if (GetJobScheduler() == nullptr) {
        for (int32_t r = 0; r < data->rangeCount; ++r)
            ObjectLightsJob(data, unsigned(r));
        CombineObjectLightsJob(data);
        return;
    }
    // From here on the job data belongs to the jobs and may already be freed, so it must not be
    // touched after this call.
    ScheduleJobForEach(group, &ObjectLightsJob, data, data->rangeCount, &CombineObjectLightsJob, kJobFlagKick);
}

bool DoesLightAffectBounds(const ForwardLightData& light, const AABB& bounds)
{
    // A light that isn't a point light is described by a single plane, and the box is tested
    // against that alone.
    if (!light.point)
        return IntersectAABBPlanes(bounds, &light.plane, 1);
    const Vector3f d = bounds.m_Center - light.position;
    // A box centre within the inner radius settles the answer early; otherwise the full sphere
    // against the box decides.
    if (d.x * d.x + d.y * d.y + d.z * d.z < light.sqrInnerRadius)
        return true;
    return IntersectSphereAABB(bounds, light.position, light.radius);
}
