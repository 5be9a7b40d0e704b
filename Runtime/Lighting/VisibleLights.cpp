/*
 * Turns the registered lights into the list of records one view renders with. CullLightsForView
 * gathers the relevant lights, writes the directional records, tests the spheres of the spot and
 * point lights against the view's planes, on jobs when there are enough, and gives the survivors a
 * screen rectangle and a record. Records lie in consecutive groups: directional, spot, point,
 * off-screen spot, off-screen point, with the lengths in groupCounts. CullSceneLights wraps this
 * for a scene cull and schedules shadow caster culling in two parts, the directional part
 * overlapping the sphere test. CalculateCameraLightmapFade stands apart and works from a camera
 * and the quality settings.
 */
#include "Runtime/Lighting/VisibleLights.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/ShadowCulling.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Handed to SplitJobRanges as the smallest share for a job; when the split gives one range, the
// test runs on the calling thread.
constexpr size_t kMinimumLightsPerCullJob = 16;

// One range of the sphere test; it writes the slices of the output that start at its range's start.
struct LocalLightCullJobData {
    const LocalLightSphere* spheres;
    const Plane* planes;
    int32_t planeCount;
    JobRange range;
    int32_t* visible;
    int32_t* offScreen;
    float* fades;
    // How many entries this job wrote from startIndex on; CullLocalLightSpheres needs both counts
    // to close the gaps between the slices.
    size_t visibleCount;
    size_t offScreenCount;
};

// The smallest distance by which the point lies behind one of the planes; 0 when it lies in front of all. (A
// light behind several planes counts by the nearest: its screen rectangle then decides.)
float PlanesMinBehindDistance(const Vector3f& point, const Plane* planes, int32_t planeCount)
{
    // Infinity stands for "behind no plane" until the end. A point 3 behind one plane and 7 behind
    // another gives 3.
    float behind = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < planeCount; ++i) {
        const float distance = Dot(planes[i].normal, point) + planes[i].distance;
        if (distance < 0.0f)
            behind = std::min(behind, -distance);
    }
    return std::isinf(behind) ? 0.0f : behind;
}

// Sorts each sphere of the range into visible, off screen with a fade, or dropped. Both tests are
// strict, so a light of radius 0 lands in neither list.
void CullLocalLightsJob(void* userData)
{
    LocalLightCullJobData& job = *static_cast<LocalLightCullJobData*>(userData);
    job.visibleCount = job.offScreenCount = 0;
    const size_t end = job.range.startIndex + job.range.itemCount;
    for (size_t i = job.range.startIndex; i < end; ++i) {
        const LocalLightSphere& sphere = job.spheres[i];
        const float d = PlanesMinBehindDistance(sphere.center, job.planes, job.planeCount);
        if (sphere.radius > d) {
            // The stored value is the index into the whole sphere array, not into the range. A
            // range writes at most itemCount entries to a list, so jobs never touch each other's
            // slices and need no lock.
            job.visible[job.range.startIndex + job.visibleCount++] = int32_t(i);
        } else if (d < 2.0f * sphere.radius) {
            job.offScreen[job.range.startIndex + job.offScreenCount] = int32_t(i);
            // Falls from 1 where the sphere just touches the plane to 0 one radius further out.
            // Radius 4 at distance 6 gives 1 - 2 / 4 = 0.5; from distance 8 on the light is
            // dropped.
            job.fades[job.range.startIndex + job.offScreenCount] = 1.0f - (d - sphere.radius) / sphere.radius;
            ++job.offScreenCount;
        }
    }
}

// The light's five pyramid points: the apex, then the base corners at its range along +Z, in the order
// (-h, -h), (+h, -h), (+h, +h), (-h, +h).
void SpotPyramidPoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f (&points)[5])
{
    const float range = light.GetRange();
    // Dividing by the cotangent multiplies by the tangent of the half angle: range 10 at a half
    // angle of 45 degrees gives h = 10. The square base encloses the cone's round one.
    const float h = range / light.GetCotanHalfSpotAngle();
    points[0] = lightToWorld.MultiplyPoint3(Vector3f(0, 0, 0));
    points[1] = lightToWorld.MultiplyPoint3(Vector3f(-h, -h, range));
    points[2] = lightToWorld.MultiplyPoint3(Vector3f(h, -h, range));
    points[3] = lightToWorld.MultiplyPoint3(Vector3f(h, h, range));
    points[4] = lightToWorld.MultiplyPoint3(Vector3f(-h, h, range));
}

const Matrix4x4f& LightToWorldNoScale(const Light& light) { return light.GetLightToWorldMatrix(); }

// Starts inside out, so the first vertex sets all four sides. If no vertex is added it stays
// inside out, which LightScreenRect reports as false.
struct ScreenBounds {
    float minX = std::numeric_limits<float>::infinity(), minY = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity(), maxY = -std::numeric_limits<float>::infinity();
};

// Clips the polygon to the near side and adds its projected vertices to the bounds.
void AddClippedPolygon(const Vector3f* polygon, int count, const Vector3f& normal, float limit,
                       const Matrix4x4f& worldToClip, ScreenBounds& bounds)
{
    // Clipping a convex polygon by one plane adds at most one vertex, so the triangles and quads
    // passed in stay well within 8.
    Vector3f clipped[8];
    int clippedCount = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3f& a = polygon[i];
        const Vector3f& b = polygon[(i + 1) % count];
        const float da = Dot(normal, a) - limit, db = Dot(normal, b) - limit;
        if (da >= 0.0f)
            clipped[clippedCount++] = a;
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The signs differ here, so the divisor cannot be 0. With da = 3 and db = -1, t is
            // 0.75, three quarters of the way from a to b.
            const float t = da / (da - db);
            clipped[clippedCount++] = a + (b - a) * t;
        }
    }
    for (int i = 0; i < clippedCount; ++i) {
        const Vector3f& p = clipped[i];
        // Only the x, y and w rows are needed, since the bounds ignore depth.
        const float x = worldToClip.Get(0, 0) * p.x + worldToClip.Get(0, 1) * p.y + worldToClip.Get(0, 2) * p.z +
                        worldToClip.Get(0, 3);
        const float y = worldToClip.Get(1, 0) * p.x + worldToClip.Get(1, 1) * p.y + worldToClip.Get(1, 2) * p.z +
                        worldToClip.Get(1, 3);
        const float w = worldToClip.Get(3, 0) * p.x + worldToClip.Get(3, 1) * p.y + worldToClip.Get(3, 2) * p.z +
                        worldToClip.Get(3, 3);
        // A w this close to 0 would throw the bounds out to infinity or NaN, so such a vertex
        // counts as the middle of the screen.
        const float px = std::fabs(w) <= 1e-7f ? 0.0f : x / w;
        const float py = std::fabs(w) <= 1e-7f ? 0.0f : y / w;
        bounds.minX = std::min(bounds.minX, px);
        bounds.minY = std::min(bounds.minY, py);
        bounds.maxX = std::max(bounds.maxX, px);
        bounds.maxY = std::max(bounds.maxY, py);
    }
}

// Gives 0, 1 or 2. An area light is 2 before its lightmapped state is even asked. Class 1 has an
// effect below: SetupLocalActiveLight takes such a light off the screen once its shadows are out
// of reach.
int32_t LightBakeType(const Light& light)
{
    if (light.GetType() == kLightTypeArea)
        return 2;
    if (!light.GetActuallyLightmapped())
        return 0;
    return light.GetLightmapping() == kLightmappingRealtimeOnly ? 1 : 2;
}

// A record with the fields every record takes from its light; the rest as a directional light has them. Built
// straight into its slot of the list (see AppendActiveLight), never default-made and copied: a copy read back
// the identity matrices just written, which stalled every record.
ActiveLight CommonActiveLight(Light& light)
{
    Texture* cookie = light.GetCookie();  // a lookup through the object table: once
    const float infinity = std::numeric_limits<float>::infinity();
    // For a directional light these values are final: endless bounds, the whole screen and
    // localIndex -1. SetupLocalActiveLight overwrites them for spot and point lights. Designated
    // initialisers must follow the declaration order of ActiveLight, so fields reordered there
    // must be reordered here.
    return ActiveLight{
        .light = &light,
        .shadowedLight = nullptr,
        .shadowsVisible = 1,
        .onScreen = 1,
        .lightMixClass = LightBakeType(light),
        .cullingMask = light.GetCullingMask(),
        .bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity)),
        .sphereCenter = Vector3f(0, 0, 0),
        .sphereRadius = infinity,
        .importance = LightImportance(light),
        .renderMode = light.GetRenderMode(),
        .castsShadows = light.GetShadows().m_Type != 0,
        .shadowStrength = light.GetShadows().m_Strength,
        .range = light.GetRange(),
        .spotCotangent = light.GetCotanHalfSpotAngle(),
        .worldToLight = light.GetWorldToLightMatrix(),
        .type = light.GetType(),
        .hasCookie = cookie != nullptr,
        .intersectsNear = 0,
        .intersectsFar = 0,
        .localIndex = -1,
        .position = Vector3f(0, 0, 0),
        .screenRect = Rectf(0, 0, 1, 1),
        .offScreen = 0,
        .fade = 1.0f,
        .color = light.GetFinalColor(),
        .cookie = cookie,
        .cookieSize = light.GetCookieSize(),
        .lightToWorld = light.GetLightToWorldMatrix(),
    };
}

// A new record at the end of the list, made from its light in place; null when memory ran out (the list is
// reserved for every gathered light, so only a failed reserve gets there).
ActiveLight* AppendActiveLight(ActiveLights& activeLights, Light& light)
{
    // The returned pointer holds only while the list does not reallocate, which the reserve in
    // CullLightsForView ensures.
    void* slot = activeLights.lights.push_back_uninitialized();
    return slot != nullptr ? new (slot) ActiveLight(CommonActiveLight(light)) : nullptr;
}

// pyramid: a spot light's five points (SpotPyramidPoints), when the caller has them; null to compute them here.
// record: CommonActiveLight's.
void SetupLocalActiveLight(ActiveLight& record, Light& light, const LightCullingView& view, const Rectf& rect,
                           bool onScreen, int32_t localIndex, float fade, const Vector3f (*pyramid)[5] = nullptr)
{
    record.onScreen = onScreen;
    record.screenRect = rect;
    record.fade = fade;
    // The light's index in the gathered local lights and their spheres, not its place in the
    // record list.
    record.localIndex = localIndex;
    record.position = light.GetWorldPosition();
    // Keeps the caller's answer; the cases below that clear onScreen leave it alone.
    record.offScreen = !onScreen;
    const float range = light.GetRange();
    // With this offset, Dot(forward, p) + viewPlane is how far p lies ahead of the view position:
    // an eye at 5 along the axis and a light at 17 give a depth of 12.
    const float viewPlane = -Dot(view.forward, view.position);
    const float depth = Dot(view.forward, record.position) + viewPlane;
    float nearestDepth;
    if (light.GetType() == kLightTypePoint) {
        record.bounds = AABB(record.position, Vector3f(range, range, range));
        // The widened range errs towards "intersects". Near clip 0.3, depth 12 and range 10 give
        // 12 - 12.7 = -0.7, so the flag is set although the sphere itself starts at depth 2.
        record.intersectsNear = view.nearClip * 1.001f >= depth - 1.27f * range;
        record.intersectsFar = view.farClip * 0.999f <= depth + 1.27f * range;
        nearestDepth = depth - range;
        record.sphereCenter = record.position;
        record.sphereRadius = range;
    } else {
        Vector3f computed[5];
        if (pyramid == nullptr)
            SpotPyramidPoints(light, LightToWorldNoScale(light), computed);
        // Both sources end up behind one reference, so the loop below does not care who computed
        // the points.
        const Vector3f(&points)[5] = pyramid != nullptr ? *pyramid : computed;
        float minDepth = std::numeric_limits<float>::infinity(), maxDepth = -minDepth;
        Vector3f low = points[0], high = points[0];
        for (const Vector3f& p : points) {
            const float d = Dot(view.forward, p) + viewPlane;
            minDepth = std::min(minDepth, d);
            maxDepth = std::max(maxDepth, d);
            low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        record.intersectsNear = view.nearClip * 1.001f >= minDepth;
        record.intersectsFar = view.farClip * 0.999f <= maxDepth;
        // Both values are lower limits for the lit cone's depth, so the larger is the tighter one.
        // A tilted pyramid's corners can reach nearer than the range does.
        nearestDepth = std::max(depth - range, minDepth);
        if (view.farClip < nearestDepth) {
            // The record stays in its group with an empty rectangle, so groupCounts still includes
            // it.
            record.onScreen = 0;
            record.screenRect = Rectf(0, 0, 0, 0);
        }
        record.bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
        record.sphereCenter = record.position;
        // Reaches from the apex to the rim of the cone: range 10 at a half angle of 60 degrees
        // gives 20. The gathered cull sphere uses the same radius.
        record.sphereRadius = range * light.GetInvCosHalfSpotAngle();
    }
    // Shadows count only if the light's nearest point is within the shadow distance. Depth 70 with
    // range 10 is 60 away, so a shadow distance of 50 turns them off. A distance not beyond the
    // near clip turns them off for every light.
    if (nearestDepth >= view.shadowDistance)
        record.shadowsVisible = 0;
    else
        record.shadowsVisible = view.shadowDistance > view.nearClip;
    if (record.lightMixClass == 1 && record.shadowsVisible == 0) {
        record.onScreen = 0;
        record.screenRect = Rectf(0, 0, 0, 0);
    }
}

}  // namespace

// Fills the output with indices in ascending order, whatever the number of jobs, because the
// slices are joined in range order. The overlap runs exactly once on each path.
void CullLocalLightSpheres(const LocalLightSphere* spheres, size_t count, const Plane* planes, int32_t planeCount,
                           LocalLightCullOutput& output, const LightCullingOverlap& overlap)
{
    // Full size up front: each job writes at its range's own offset, and the raw pointers handed
    // to the jobs must stay valid until they are done.
    output.visible.resize_uninitialized(count);
    output.offScreen.resize_uninitialized(count);
    output.fades.resize_uninitialized(count);
    if (count == 0) {
        output.visible.clear();
        output.offScreen.clear();
        output.fades.clear();
        overlap.Run();
        return;
    }
    // The three arrays share one fixed size, so the split must not yield more than 16 ranges. They
    // live on this stack frame, which is why the jobs must finish before the function returns.
    JobRange ranges[16];
    const int32_t rangeCount = SplitJobRanges(ranges, count, kMinimumLightsPerCullJob);
    LocalLightCullJobData jobs[16];
    JobFunctionAndData calls[16];
    for (int32_t r = 0; r < rangeCount; ++r) {
        jobs[r] = {
            spheres, planes, planeCount, ranges[r], output.visible.data(), output.offScreen.data(), output.fades.data(),
            0,       0};
        calls[r] = {&CullLocalLightsJob, &jobs[r]};
    }
    // The overlap sits between schedule and wait, so the calling thread does useful work while the
    // jobs test spheres. Nothing in it may touch the output arrays.
    if (GetJobScheduler() != nullptr && rangeCount > 1) {
        JobGroupRef group;
        ScheduleJobGroup(group, calls, rangeCount, kJobFlagKick);
        overlap.Run();
        WaitForJobGroup(group);
    } else {
        overlap.Run();
        for (int32_t r = 0; r < rangeCount; ++r)
            CullLocalLightsJob(&jobs[r]);
    }
    // The slices together, in range order.
    size_t visible = 0, offScreen = 0;
    // Joining in place works because the write position never passes the read position. With
    // ranges starting at 0 and 20 and 5 and 3 visible lights, entries 20 to 22 move to 5 to 7.
    for (int32_t r = 0; r < rangeCount; ++r) {
        const size_t start = jobs[r].range.startIndex;
        for (size_t i = 0; i < jobs[r].visibleCount; ++i)
            output.visible[visible++] = output.visible[start + i];
        for (size_t i = 0; i < jobs[r].offScreenCount; ++i) {
            output.offScreen[offScreen] = output.offScreen[start + i];
            output.fades[offScreen++] = output.fades[start + i];
        }
    }
    output.visible.resize_uninitialized(visible);
    output.offScreen.resize_uninitialized(offScreen);
    output.fades.resize_uninitialized(offScreen);
}

namespace {

// The screen rectangle of ComputeLightScreenRect; pyramid: a spot light's points, which the caller computed.
bool LightScreenRect(const Light& light, const LightCullingView& view, const Vector3f (*pyramid)[5], Rectf& rect)
{
    const Vector3f& n = view.forward;
    const float c = Dot(n, view.position + n * view.nearClip);
    // Moves the clip plane slightly forward of the near plane; the absolute value keeps the shift
    // forward when c is negative. An eye at the origin with near clip 0.3 clips at 0.30003.
    const float limit = c + std::fabs(c) * 0.0001f;
    ScreenBounds bounds;
    if (light.GetType() == kLightTypePoint) {
        const Vector3f p = light.GetWorldPosition();
        const float r = light.GetRange();
        // The cube around the sphere stands in for it. Bits 0, 1 and 2 of the index pick the sign
        // of x, y and z, so corner 5 is (+r, -r, +r).
        Vector3f corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = p + Vector3f(i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r);
        // Each face lists its corners around the edge, neighbours differing in one bit; a crossed
        // order would clip along the diagonals.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& face : kFaces) {
            const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
            AddClippedPolygon(quad, 4, n, limit, view.worldToClip, bounds);
        }
    } else {
        // The pyramid is read only on this path; for a point light the caller's array may hold
        // nothing useful.
        const Vector3f(&points)[5] = *pyramid;
        const Vector3f base[4] = {points[1], points[2], points[3], points[4]};
        AddClippedPolygon(base, 4, n, limit, view.worldToClip, bounds);
        for (int i = 0; i < 4; ++i) {
            const Vector3f side[3] = {points[0], points[1 + i], points[1 + (i + 1) % 4]};
            AddClippedPolygon(side, 3, n, limit, view.worldToClip, bounds);
        }
    }
    // Cuts to the screen, then maps -1..1 to 0..1: x from -0.5 to 1 becomes a start of 0.25 and a
    // width of 0.75.
    bounds.minX = std::max(bounds.minX, -1.0f);
    bounds.minY = std::max(bounds.minY, -1.0f);
    bounds.maxX = std::min(bounds.maxX, 1.0f);
    bounds.maxY = std::min(bounds.maxY, 1.0f);
    rect = Rectf((bounds.minX + 1.0f) * 0.5f, (bounds.minY + 1.0f) * 0.5f, (bounds.maxX - bounds.minX) * 0.5f,
                 (bounds.maxY - bounds.minY) * 0.5f);
    // False only when both axes are empty, as when the whole shape lies behind the clip plane.
    // With one axis empty it is still true, so a caller must check the width and height as well.
    return bounds.minX < bounds.maxX || bounds.minY < bounds.maxY;
}

}  // namespace

// The rectangle for a single light, for callers without pyramid points; any type but point is
// treated as a spot.
bool ComputeLightScreenRect(const Light& light, const LightCullingView& view, Rectf& rect)
{
    Vector3f points[5];
    if (light.GetType() != kLightTypePoint)
        SpotPyramidPoints(light, LightToWorldNoScale(light), points);
    return LightScreenRect(light, view, &points, rect);
}

void CullLightsForView(const LightCullingView& view, ActiveLights& activeLights, const LightCullingOverlap& overlap)
{
    activeLights.Clear();
    LightRegistry* registry = GetLightRegistryPtr();
    if (registry == nullptr || registry->First() == nullptr)
        return;

    // Gather: the directional lights, and the spot and point lights with their spheres.
    dynamic_array<Light*> directional(kMemTempAlloc);
    dynamic_array<Light*> local(kMemTempAlloc);
    dynamic_array<LocalLightSphere> spheres(kMemTempAlloc);
    // The local lights' types beside them: the passes over the culled lights by type read these, not the lights.
    dynamic_array<uint8_t> localTypes(kMemTempAlloc);
    // An upper limit for each list, so the gathering loop never reallocates.
    const size_t lightCount = registry->Count();
    directional.reserve(lightCount);
    local.reserve(lightCount);
    spheres.reserve(lightCount);
    localTypes.reserve(lightCount);
    for (Light* light = registry->First(); light != nullptr; light = registry->Next(*light)) {
        if (!IsLightRelevant(*light, view.cullingMask))
            continue;
        switch (light->GetType()) {
        case kLightTypeDirectional:
            directional.push_back(light);
            break;
        case kLightTypeSpot:
        case kLightTypePoint: {
            float radius = light->GetRange();
            // Must match the sphere radius SetupLocalActiveLight stores: the cone's rim lies
            // further from the apex than the range.
            if (light->GetType() == kLightTypeSpot)
                radius *= light->GetInvCosHalfSpotAngle();
            // The spheres, lights and types are pushed together, so one index serves all three.
            spheres.push_back({light->GetWorldPosition(), radius});
            local.push_back(light);
            localTypes.push_back(uint8_t(light->GetType()));
            break;
        }
        default:
            VEXIL_ERROR_OBJECT("Unsupported light type", light->GetInstanceID());
            break;
        }
    }
    // Each gathered light gets at most one record, so this is enough for all groups. Records
    // already written therefore stay in place while local ones are appended, also for shadow
    // culling started by the overlap.
    activeLights.lights.reserve(directional.size() + local.size());

    // The directional lights, the main light first.
    const int main = FindMostImportantLight(directional.data(), directional.size());
    // A negative index means there is no main light; otherwise it is record 0, and the loop below
    // skips it.
    if (main >= 0) {
        AppendActiveLight(activeLights, *directional[size_t(main)]);
    }
    activeLights.hasMainLight = main >= 0;
    for (size_t i = 0; i < directional.size(); ++i) {
        // Tested before the main light is skipped, so its shadows count too.
        if (directional[i]->GetShadows().m_Type != 0)
            activeLights.hasShadowedDirectional = true;
        if (int(i) == main)
            continue;
        AppendActiveLight(activeLights, *directional[i]);
    }
    // Taken before any local light is added, so the list size is exactly the directional count.
    activeLights.groupCounts[kActiveLightsDirectional] = uint32_t(activeLights.lights.size());
    if (local.empty()) {
        // The sphere test, which would otherwise run the overlap, is not reached on this path.
        overlap.Run();
        return;
    }

    LocalLightCullOutput culled;
    culled.visible.set_memory_label(kMemTempAlloc);
    CullLocalLightSpheres(spheres.data(), spheres.size(), view.planes, view.planeCount, culled, overlap);

    // One pass per type keeps each group contiguous, spots before points, and keeps the gathered
    // order within a group.
    for (LightType type : {kLightTypeSpot, kLightTypePoint}) {
        uint32_t count = 0;
        for (int32_t index : culled.visible) {
            if (localTypes[size_t(index)] != type)
                continue;
            Light& light = *local[size_t(index)];
            // A spot light's pyramid serves both its rectangle and its record's bounds.
            Vector3f pyramid[5];
            if (type == kLightTypeSpot)
                SpotPyramidPoints(light, LightToWorldNoScale(light), pyramid);
            Rectf rect;
            // The sphere passed the planes, but nothing of the shape is left in front of the clip
            // plane. The light moves to the off-screen list at full fade, and the second pair of
            // passes gives it its record.
            if (!LightScreenRect(light, view, &pyramid, rect)) {
                culled.offScreen.push_back(index);
                culled.fades.push_back(1.0f);
                continue;
            }
            // A sliver or an axis turned inside out gets no record at all, unlike the case above.
            if (rect.width <= 1e-5f || rect.height <= 1e-5f)
                continue;
            ActiveLight* record = AppendActiveLight(activeLights, light);
            if (record == nullptr)
                break;
            SetupLocalActiveLight(*record, light, view, rect, true, index, 1.0f,
                                  type == kLightTypeSpot ? &pyramid : nullptr);
            ++count;
        }
        activeLights.groupCounts[type == kLightTypeSpot ? kActiveLightsSpot : kActiveLightsPoint] = count;
    }
    // Runs after both visible passes because they can still add to the off-screen list. These
    // records get an empty rectangle and the fade of the sphere test.
    for (LightType type : {kLightTypeSpot, kLightTypePoint}) {
        uint32_t count = 0;
        for (size_t i = 0; i < culled.offScreen.size(); ++i) {
            const int32_t index = culled.offScreen[i];
            if (localTypes[size_t(index)] != type)
                continue;
            Light& light = *local[size_t(index)];
            ActiveLight* record = AppendActiveLight(activeLights, light);
            if (record == nullptr)
                break;
            SetupLocalActiveLight(*record, light, view, Rectf(0, 0, 0, 0), false, index, culled.fades[i]);
            ++count;
        }
        activeLights.groupCounts[type == kLightTypeSpot ? kActiveLightsAdditionalSpot : kActiveLightsAdditionalPoint] =
            count;
    }
}

// Builds the view from the culling parameters, then fills the active lights and starts their
// shadow culling. Results may be reused: the work of an earlier cull is waited for before its
// lists are cleared.
void CullSceneLights(CullResults& results)
{
    const SceneCullingParameters& parameters = results.parameters;
    LightCullingView view;
    view.planes = parameters.cullingPlanes;
    view.planeCount = parameters.cullingPlaneCount;
    view.worldToClip = parameters.worldToClip;
    view.position = parameters.viewPosition;
    view.forward = parameters.viewForward;
    view.nearClip = parameters.nearClip;
    view.farClip = parameters.farClip;
    QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality levels the distance is 0, which leaves local lights without visible shadows
    // for any near clip of 0 or more.
    view.shadowDistance =
        quality != nullptr && !quality->GetQualitySettings().empty() ? quality->GetShadowDistance() : 0.0f;
    view.cullingMask = uint32_t(parameters.cullingMask);

    // The shadowed lights of an earlier cull into the same results are done with.
    WaitForShadowCasterCulling(results);
    results.shadowedLights.clear();
    LightCullingOverlap overlap;
    if (parameters.cullShadowCasters) {
        // Prepared before any culling is scheduled, since the overlap can start the first part
        // from within CullLightsForView.
        PrepareShadowCullData(parameters, view.shadowDistance, results.shadowCullData);
        size_t shadowed = 0;
        if (LightRegistry* registry = GetLightRegistryPtr()) {
            for (Light* light = registry->First(); light != nullptr; light = registry->Next(*light))
                shadowed += light->GetShadows().m_Type != 0 ? 1 : 0;
        }
        // Counts every registered light with shadows, relevant to this view or not, so it is an
        // upper limit.
        results.shadowedLights.reserve(shadowed);
        // When this runs the list holds only directional records, so its size ends the first part.
        // With 2 directional and 5 local records this part covers 0 to 2 and the later one 2 to 7,
        // each with its own storage.
        overlap.function = [](void* data) {
            CullResults& culling = *static_cast<CullResults*>(data);
            ScheduleShadowCasterCulling(culling, 0, int32_t(culling.activeLights.lights.size()),
                                        culling.shadowCasterStorage[0]);
        };
        overlap.userData = &results;
    }
    CullLightsForView(view, results.activeLights, overlap);
    if (parameters.cullShadowCasters)
        ScheduleShadowCasterCulling(results, int32_t(results.activeLights.groupCounts[kActiveLightsDirectional]),
                                    int32_t(results.activeLights.lights.size()), results.shadowCasterStorage[1]);
}

// Derives the fade from the shadow distance, limited by the far clip, and from the radius of the
// shadow fade sphere when there is one.
Vector4f CalculateCameraLightmapFade(const Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float qualityDistance =
        quality != nullptr && !quality->GetQualitySettings().empty() ? quality->GetCurrent().shadowDistance : 0.0f;
    const float farClip = camera.GetFar();
    // Shadows cannot reach past the far clip: far 50 with a quality distance of 150 gives 50.
    const float shadowDistance = std::min(farClip, qualityDistance);
    float fadeDistance = shadowDistance;
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The camera looks along its negative Z axis, hence the minus on the matrix's third column.
    const Vector3f forward =
        -Normalize(Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2)));
    Vector3f center;
    float radius = 0.0f;
    // If no sphere is found, the fade distance stays the shadow distance; the centre is not used
    // here.
    if (ComputeShadowFadeSphere(camera.GetPosition(), forward, farClip, camera.GetOrthographic(),
                                camera.GetFieldOfView(), center, radius))
        fadeDistance = radius;
    // A damaged distance fades nothing rather than spreading NaN into every lightmapped pass.
    if (!std::isfinite(shadowDistance) || !std::isfinite(fadeDistance))
        fadeDistance = 0.0f;
    return CalculateLightShadowFade(farClip, 1.0f, shadowDistance, fadeDistance);
}
