/*
 * Finds the renderers that may throw a shadow into a camera's view, separately for the shadowed
 * lights. PrepareShadowCullData has to fill the results' shadow cull data first, because every
 * light's record copies it. ScheduleShadowCasterCulling then carves one index block per light out
 * of a shared storage, builds the light's caster planes and submits its jobs. A job culls one
 * range of one renderer list into its own part of the block, and a combine step closes the gaps
 * between ranges. The lists may be read only after WaitForShadowCasterCulling, and the records and
 * the storage must stay in place until then.
 */
#include "Runtime/Lighting/ShadowCulling.h"

#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ShadowMaps.h"
#include "Runtime/Renderers/ShadowCasterCulling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A list of fewer nodes runs as one job.
constexpr size_t kMinimumCastersPerJob = 4096;

// The order in which the side planes follow one another around the frustum: left, bottom, right, top.
constexpr int kShadowSideCycle[4] = {0, 2, 1, 3};

// Plane i's axis in clip space: -X, +X, -Y, +Y, -Z, +Z.
Vector3f ShadowClipAxis(int plane)
{
    // The low bit picks the end of the axis and the remaining bits pick the axis: plane 3 gives a
    // positive sign and 3 >> 1 = 1, so (0, 1, 0), the top. Two such axes added together name a
    // frustum edge, and a third one, subtracted or added, names its two ends.
    const float sign = (plane & 1) != 0 ? 1.0f : -1.0f;
    switch (plane >> 1) {
    case 0:
        return Vector3f(sign, 0, 0);
    case 1:
        return Vector3f(0, sign, 0);
    default:
        return Vector3f(0, 0, sign);
    }
}

// What the edges of one BuildShadowCasterCullPlanes call have in common. The matrix is only
// pointed to, so a context must not outlive that call's arguments. lightVector is a direction when
// directional is set and a position otherwise.
struct ShadowEdgeContext {
    bool orthographic;
    const Matrix4x4f* clipToWorld;
    Vector3f cameraPosition;
    float nearFraction;
    float farFraction;
    bool directional;
    Vector3f lightVector;
};

// A clip-space point in world space (w 0: the origin), moved along its ray from the camera for a perspective view.
Vector3f ShadowEdgeEndpoint(const ShadowEdgeContext& context, const Vector3f& clip)
{
    const Matrix4x4f& m = *context.clipToWorld;
    float p[4];
    for (int row = 0; row < 4; ++row)
        p[row] = m.Get(row, 0) * clip.x + m.Get(row, 1) * clip.y + m.Get(row, 2) * clip.z + m.Get(row, 3);
    // A w of 0 has no finite point, so the division is avoided and the origin stands in for it.
    Vector3f world = p[3] == 0.0f ? Vector3f(0, 0, 0) : Vector3f(p[0] / p[3], p[1] / p[3], p[2] / p[3]);
    if (!context.orthographic) {
        // Clip z is -1 at the near plane and 1 at the far plane, so its sign tells which end this
        // is. With a far fraction of 0.5 a far corner at depth 100 slides along its ray to depth
        // 50. Orthographic points stay where the matrix puts them.
        const float t = clip.z < 0.0f ? context.nearFraction : context.farFraction;
        world = context.cameraPosition + (world - context.cameraPosition) * t;
    }
    return world;
}

// The plane through the edge of planes a and b (its ends on axis c) and the light; false when there is none.
bool BuildShadowEdgePlane(const ShadowEdgeContext& context, const Plane* planes, int a, int b, int c, Plane& out)
{
    // For a = 0 (left), b = 2 (bottom) and c = 5 (far) the sum is (-1, -1, 0), and the ends become
    // (-1, -1, -1) and (-1, -1, 1): the near and the far corner of the left-bottom edge.
    const Vector3f ab = ShadowClipAxis(a) + ShadowClipAxis(b);
    const Vector3f first = ShadowEdgeEndpoint(context, ab - ShadowClipAxis(c));
    const Vector3f second = ShadowEdgeEndpoint(context, ab + ShadowClipAxis(c));
    // The normals of the frustum planes point into the view, so their sum tells which side of the
    // new plane has to be kept. A cross product alone leaves that sign open, since it depends on
    // the order of the edge's ends.
    const Vector3f outward = planes[a].normal + planes[b].normal;
    Vector3f edge = second - first;
    if (context.directional) {
        const float length = Magnitude(edge);
        // An edge too short to have a direction becomes zero, its cross product is then zero too,
        // and the length test below rejects it.
        edge = length > 1e-5f ? edge / length : Vector3f(0, 0, 0);
        Vector3f normal = Cross(edge, context.lightVector);
        const float normalLength = Magnitude(normal);
        // With a unit edge and a unit light direction this length is the sine of the angle between
        // them, so an edge nearly parallel to the light gives no plane.
        if (normalLength < 0.001f)
            return false;
        normal = normal / normalLength;
        if (Dot(normal, outward) < 0.0f)
            normal = -normal;
        out = {normal, -Dot(normal, first)};
        return true;
    }
    const Vector3f toLight = context.lightVector - first;
    Vector3f normal = Cross(edge, toLight);
    // The light on the edge's line (or a degenerate edge): no plane divides the edge from the light.
    const float normalLength = Magnitude(normal);
    // The limit scales with both vectors, so it bounds the sine of their angle whatever the size
    // of the scene. Written as a negated comparison it also rejects NaN and a zero edge (0 > 0 is
    // false); an infinite length would pass it, hence the second test.
    if (!(normalLength > 1e-6f * Magnitude(edge) * Magnitude(toLight)) || !std::isfinite(normalLength))
        return false;
    normal = normal / normalLength;
    float distance = -Dot(normal, first);
    if (Dot(normal, outward) < 0.0f) {
        normal = -normal;
        distance = -distance;
    }
    out = {normal, distance};
    return true;
}

// A plane beyond the array's capacity is dropped. That can only keep more casters than needed, as
// each plane just removes some.
void AddShadowCullPlane(ShadowCasterCullPlanes& out, const Plane& plane)
{
    if (out.count < kMaxShadowCasterCullPlanes)
        out.planes[out.count++] = plane;
}

// Keeps the indices the test passes, in order.
template <class Test>
int32_t KeepShadowCasterIndices(int32_t* indices, int32_t count, Test test)
{
    // Works in place: kept never runs ahead of k, so no index is overwritten before it has been
    // read.
    int32_t kept = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = indices[k];
        if (test(i))
            indices[kept++] = i;
    }
    return kept;
}

// One range of one list: the caster planes, the node test, the caster filter with the light's own reach, then
// the camera's custom test. The survivors are written from the range's start.
void CullShadowCasterRangeJob(void* data, unsigned index)
{
    ShadowCasterCullingJob& job = *static_cast<ShadowCasterCullingJob*>(data);
    const ShadowedLight& light = *job.shadowedLight;
    const CullingParameters& parameters = light.parameters;
    const RendererList& list = parameters.renderers[job.listIndex];
    const JobRange& range = job.ranges[index];
    // The indices count from the start of the whole list, not of the range, which is why they can
    // index list.nodes directly and need no correction when the ranges are joined. A range cannot
    // keep more than itemCount indices, so it stays clear of the next range's part.
    int32_t* out = light.casters[job.listIndex].indices + range.startIndex;
    int32_t count = CullRangeByPlanes(list.bounds, int32_t(range.startIndex), int32_t(range.itemCount),
                                      parameters.cullingPlanes, parameters.cullingPlaneCount, out);
    count = KeepShadowCasterIndices(out, count, [&](int32_t i) { return IsNodeCullable(list.nodes[i], parameters); });

    ShadowCasterQuery query;
    query.shadowCullData = &light.cullData;
    query.excludeLightmapped = light.excludeLightmapped;
    // Already the layers shared by the light and the camera, as SetupShadowedLight stored them.
    query.lightCullingMask = uint32_t(parameters.cullingMask);
    query.lightSphereCenter = light.sphereCenter;
    query.lightSphereRadius = light.sphereRadius;
    // Only a spot light's record has these planes and the projection filled in, and only the spot
    // case below calls the frustum test.
    std::memcpy(query.lightPlanes, light.spotPlanes, sizeof(query.lightPlanes));
    query.lightProjection = light.spotProjection;
    IndexList slice{out, count, int32_t(range.itemCount)};
    switch (light.lightType) {
    case kLightTypeSpot:
        CullShadowCastersInLightFrustum(query, list, slice);
        break;
    case kLightTypePoint:
        CullShadowCastersInSphere(query, list, slice);
        break;
    default:
        CullShadowCasters(query, list, slice);
        break;
    }
    // Runs inside the job, possibly on several threads at once for different ranges, and sees just
    // this range's survivors. It may shorten the slice, so the count is taken after it.
    if (light.customCull != nullptr)
        light.customCull(list.nodes, list.bounds, slice, light.customCullData);
    job.rangeCounts[index] = slice.size;
}

// The ranges 1, 2 ... moved down behind range 0, in order.
void CombineShadowCasterRangesJob(void* data)
{
    // Must run after all of the list's ranges, since it reads their counts. With ranges starting
    // at 0, 5000 and 10000 that kept 100, 0 and 30 indices, the last 30 move from 10000 to 100 and
    // the size becomes 130.
    ShadowCasterCullingJob& job = *static_cast<ShadowCasterCullingJob*>(data);
    IndexList& casters = job.shadowedLight->casters[job.listIndex];
    int32_t total = 0;
    for (int32_t r = 0; r < job.rangeCount; ++r) {
        const int32_t start = int32_t(job.ranges[r].startIndex);
        const int32_t count = job.rangeCounts[r];
        // total never exceeds start, because earlier ranges kept at most what they were given;
        // moving in ascending order therefore never destroys a later range. Source and target may
        // overlap, so memmove is needed.
        if (count != 0 && start != total)
            std::memmove(casters.indices + total, casters.indices + start, size_t(count) * sizeof(int32_t));
        total += count;
    }
    casters.size = total;
}

bool ExcludesLightmappedCasters(const Light& light, const SceneCullingParameters& parameters)
{
    return light.GetType() != kLightTypeArea && light.GetActuallyLightmapped() &&
           light.GetLightmapping() == kLightmappingRealtimeOnly && parameters.excludeLightmappedCasters;
}

// The record of one light, its planes and lists; its index blocks start at storage.
void SetupShadowedLight(CullResults& results, ShadowedLight& shadowed, int32_t activeLightIndex, int32_t* storage)
{
    const SceneCullingParameters& camera = results.parameters;
    const ActiveLight& active = results.activeLights.lights[size_t(activeLightIndex)];
    const Light& light = *active.light;
    shadowed.activeLightIndex = activeLightIndex;
    shadowed.lightType = light.GetType();
    // The light gets its own copy, and the jobs' queries point to that copy rather than to the
    // results.
    shadowed.cullData = results.shadowCullData;
    const ShadowCullingData& cull = shadowed.cullData;

    CullingParameters& parameters = shadowed.parameters;
    parameters = static_cast<const CullingParameters&>(camera);
    // A caster's layer must be in both masks: a light that leaves out layer 5 drops those nodes
    // even when the camera draws them.
    parameters.cullingMask = int32_t(light.GetCullingMask() & uint32_t(camera.cullingMask));
    parameters.layerCullMode = kLayerCullNone;  // the caster filter measures the layers' shadow distances
    parameters.worldToClip = cull.worldToClip;
    parameters.position = cull.position;
    const Vector3f lightVector =
        shadowed.lightType == kLightTypeDirectional ? light.GetWorldDirection() : light.GetWorldPosition();
    ShadowCasterCullPlanes planes;
    const uint8_t noSkip[6] = {};
    // cullingPlanes already has its far plane at the shadow distance, while the inverse matrix
    // still yields corners at the far clip. The ratio brings the edges' far ends back to that
    // plane: 50 / 100 = 0.5 halves the ray.
    BuildShadowCasterCullPlanes(cull.orthographic, cull.cullingPlanes, cull.cullingMatrixInverse, cull.position,
                                shadowed.lightType, lightVector, planes, noSkip, 1.0f, cull.shadowDistanceRatio);
    SetCullingPlanes(parameters, planes.planes, planes.count);
    // Turned round, so that it points towards the light; zero for lights that have a position.
    shadowed.lightDirection = shadowed.lightType == kLightTypeDirectional ? -lightVector : Vector3f(0, 0, 0);
    shadowed.excludeLightmapped = ExcludesLightmappedCasters(light, camera);
    shadowed.sphereCenter = light.GetWorldPosition();
    shadowed.sphereRadius = light.GetRange();
    if (shadowed.lightType == kLightTypeSpot) {
        Matrix4x4f projection, flip, view;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 1e-4f, light.GetRange());
        // The light shines along its +Z while the projection looks along -Z, so z is mirrored
        // between the two matrices.
        flip.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection.m_Data, flip.m_Data, view.m_Data);
        MultiplyMatrices4x4(view.m_Data, light.GetWorldToLightMatrix().m_Data, shadowed.spotProjection.m_Data);
        FrustumPlanesFromMatrix(shadowed.spotProjection, shadowed.spotPlanes);
    }
    shadowed.customCull = camera.customCull;
    shadowed.customCullData = camera.customCullData;
    size_t offset = 0;
    for (int list = 0; list < kRendererListCount; ++list) {
        const uint32_t count = parameters.renderers[list].count;
        // Starts empty with room for every node of the list; the size stays 0 until the combine
        // step sets it. The blocks follow one another, so together they take exactly the sum of
        // the lists' counts.
        shadowed.casters[list] = {storage + offset, 0, int32_t(count)};
        offset += count;
        ShadowCasterCullingJob& job = shadowed.jobs[list];
        job.shadowedLight = &shadowed;
        job.listIndex = list;
        // Zero ranges mark an empty list, which SubmitShadowedLight then passes over.
        job.rangeCount = count == 0 ? 0 : SplitJobRanges(job.ranges, count, kMinimumCastersPerJob);
    }
}

void SubmitShadowedLight(ShadowedLight& shadowed)
{
    // The batch is told beforehand how many entries it gets, so this count and the Add loop below
    // must use the same condition.
    int32_t lists = 0;
    for (const ShadowCasterCullingJob& job : shadowed.jobs)
        lists += job.rangeCount > 0 ? 1 : 0;
    if (lists == 0)
        return;
    if (GetJobScheduler() == nullptr) {
        for (ShadowCasterCullingJob& job : shadowed.jobs) {
            // The same order as with jobs: all ranges of a list first, then its combine step, so
            // both ways give identical lists.
            for (int32_t r = 0; r < job.rangeCount; ++r)
                CullShadowCasterRangeJob(&job, unsigned(r));
            if (job.rangeCount > 0)
                CombineShadowCasterRangesJob(&job);
        }
        return;
    }
    JobBatch::Begin(shadowed.jobGroup, lists);
    for (ShadowCasterCullingJob& job : shadowed.jobs) {
        if (job.rangeCount > 0)
            JobBatch::Add(shadowed.jobGroup, &CullShadowCasterRangeJob, &job, job.rangeCount, JobGroupRef(),
                          &CombineShadowCasterRangesJob);
    }
    JobBatch::Submit(shadowed.jobGroup, kJobFlagKick);
}

}  // namespace

void PrepareShadowCullData(const SceneCullingParameters& parameters, float shadowDistance, ShadowCullingData& out)
{
    out.position = parameters.viewPosition;
    const float forwardLength = Magnitude(parameters.viewForward);
    // A forward vector too short to normalize gives a zero direction, which later steps test for
    // instead of dividing by almost nothing.
    out.viewDirection = forwardLength > 1e-5f ? parameters.viewForward / forwardLength : Vector3f(0, 0, 0);
    out.orthographic = parameters.orthographic;
    out.pixelWidth = parameters.pixelWidth;
    out.pixelHeight = parameters.pixelHeight;
    out.worldToClip = parameters.worldToClip;
    out.nearClip = parameters.nearClip;
    out.farClip = parameters.farClip;
    // Shadows never reach past the far clip: a distance of 200 with a far clip of 100 becomes 100,
    // with a ratio of 1.
    out.shadowDistance = std::min(parameters.farClip, shadowDistance);
    out.shadowDistanceRatio = parameters.farClip != 0.0f ? out.shadowDistance / parameters.farClip : 0.0f;

    // A side edge from a near corner to its far corner should lie on the ray from the camera (extended by far /
    // near); a custom projection that misses by more than a tenth of the edge culls with the standard one.
    Matrix4x4f clipToWorld;
    Matrix4x4f::Invert(parameters.worldToClip, clipToWorld);
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    bool standard = false;
    const float extend = parameters.nearClip != 0.0f ? parameters.farClip / parameters.nearClip : 0.0f;
    for (int i = 0; i < 4 && !standard; ++i) {
        // Corners 0 to 3 are near and 4 to 7 are the far ones in the same order. With clips of 1
        // and 100, a near corner (-1, -1, 1) seen from the origin extends to (-100, -100, 100).
        const Vector3f extended = out.position + (corners[i] - out.position) * extend;
        const float miss = SqrMagnitude(extended - corners[i + 4]);
        // Both lengths are squared, so 0.01 stands for a tenth. Parallel sides fail as well: an
        // orthographic corner 5 units off the axis extends to 500 instead of 5, so such a view
        // usually takes the SetOrtho branch.
        standard = miss > 0.01f * SqrMagnitude(corners[i + 4] - corners[i]);
    }
    if (standard) {
        Matrix4x4f projection;
        if (parameters.orthographic) {
            const float size = parameters.orthographicSize, width = size * parameters.aspect;
            projection.SetOrtho(-width, width, -size, size, parameters.nearClip, parameters.farClip);
        } else {
            projection.SetPerspective(parameters.fieldOfView, parameters.aspect, parameters.nearClip,
                                      parameters.farClip);
        }
        MultiplyMatrices4x4(projection.m_Data, parameters.worldToCamera.m_Data, out.cullingMatrix.m_Data);
        Matrix4x4f::Invert(out.cullingMatrix, out.cullingMatrixInverse);
    } else {
        out.cullingMatrix = parameters.worldToClip;
        out.cullingMatrixInverse = clipToWorld;
    }
    FrustumPlanesFromMatrix(out.cullingMatrix, out.cullingPlanes);
    // Has to follow the extraction of the planes, whose far plane it replaces. For a camera at z =
    // 10 looking along +Z with a shadow distance of 50, the plane's distance is 60 and points up
    // to z = 60 are inside. Without a view direction the matrix's far plane remains.
    if (out.viewDirection != Vector3f(0, 0, 0))
        out.cullingPlanes[5] = {-out.viewDirection, Dot(out.viewDirection, out.position) + out.shadowDistance};

    for (int layer = 0; layer < 32; ++layer)
        out.layerCullDistances[layer] = parameters.shadowLayerCullDistances[layer];
    out.layerCullSpherical = parameters.layerCullMode == kLayerCullSpherical;
    out.farPlaneNormal = -out.viewDirection;
    // This plane passes through the camera itself; the shadow distance is added where a reach is
    // needed, as for the shadow region below.
    out.farPlaneDistance = Dot(out.viewDirection, out.position);

    // Receivers take shadows within the fade sphere under stable fit, else on the near side of the shadow
    // distance's plane; their shadows fade towards its edge.
    float radius = 0.0f;
    out.fadeSphere = ComputeShadowFadeSphere(out.position, out.viewDirection, out.farClip, out.orthographic,
                                             parameters.fieldOfView, out.fadeCenter, radius);
    // Reset first, since the record may be filled again and the two branches set different
    // members.
    out.shadowRegion = ForwardLightData();
    if (out.fadeSphere) {
        out.fadeDistance = radius;
        out.shadowRegion.point = true;
        out.shadowRegion.position = out.fadeCenter;
        out.shadowRegion.radius = radius;
    } else {
        // Replaces whatever the sphere computation left in the centre: without a sphere, fading is
        // measured from the camera.
        out.fadeCenter = out.position;
        out.fadeDistance = out.shadowDistance;
        out.shadowRegion.plane = {out.farPlaneNormal, out.farPlaneDistance + out.shadowDistance};
    }
}

void BuildShadowCasterCullPlanes(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld,
                                 const Vector3f& cameraPosition, int32_t lightType, const Vector3f& lightVector,
                                 ShadowCasterCullPlanes& out, const uint8_t skip[6], float nearFraction,
                                 float farFraction)
{
    out.count = 0;
    const bool directional = lightType == kLightTypeDirectional;
    bool facing[6], valid[6];
    Plane moved[6];
    // Every plane is classified, skipped ones included, because the edge loops below compare a
    // plane with its neighbours. Skipping only keeps the plane itself out of the result.
    for (int i = 0; i < 6; ++i) {
        moved[i] = planes[i];
        const Vector3f& n = planes[i].normal;
        if (directional) {
            // The light comes from the side its direction points away from. For a light along (0,
            // 0, 1) the far plane with normal (0, 0, -1) faces it, while the near plane does not.
            facing[i] = Dot(n, lightVector) < 0.0f;
            valid[i] = true;
        } else {
            // The light's signed distance from the plane, positive inside. At -0.005 the plane
            // counts as facing and is moved out by 0.005 to touch the light; at 0.005 it is facing
            // and stays. Neither is valid for edges, as an edge plane through a light that close
            // would be poorly defined.
            const float s = planes[i].distance + Dot(n, lightVector);
            facing[i] = s > -0.01f;
            valid[i] = s <= -0.01f || s >= 0.01f;
            if (facing[i] && s < 0.0f)
                moved[i].distance -= s;
        }
        if (facing[i] && skip[i] == 0)
            AddShadowCullPlane(out, moved[i]);
    }

    const ShadowEdgeContext context = {orthographic, &clipToWorld, cameraPosition, nearFraction,
                                       farFraction,  directional,  lightVector};
    Plane edge;
    // The four edges that run from near to far, each between neighbouring sides. An edge belongs
    // to the silhouette when just one of its planes faces the light.
    for (int k = 0; k < 4; ++k) {
        const int a = kShadowSideCycle[k], b = kShadowSideCycle[(k + 1) % 4];
        if (skip[a] != 0 || facing[a] == facing[b] || !valid[a] || !valid[b])
            continue;
        if (BuildShadowEdgePlane(context, moved, a, b, 5, edge))
            AddShadowCullPlane(out, edge);
    }
    for (int a = 4; a < 6; ++a) {
        if (skip[a] != 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            // The next side in the cycle only supplies the axis along which the edge's ends lie:
            // far with left uses bottom, giving the corners (-1, 1, 1) and (-1, -1, 1). The side's
            // skip byte is not consulted, so a slice with all sides skipped still gets its near
            // and far edges.
            const int side = kShadowSideCycle[k], next = kShadowSideCycle[(k + 1) % 4];
            if (facing[a] == facing[side] || !valid[a] || !valid[side])
                continue;
            if (BuildShadowEdgePlane(context, moved, a, side, next, edge))
                AddShadowCullPlane(out, edge);
        }
    }
}

void ScheduleShadowCasterCulling(CullResults& results, int32_t first, int32_t end, dynamic_array<int32_t>& storage)
{
    if (!results.parameters.cullShadowCasters)
        return;
    ActiveLights& activeLights = results.activeLights;
    end = std::min(end, int32_t(activeLights.lights.size()));
    // Counted with the same condition as the loop below, so that the storage holds a block for
    // every light that loop takes.
    int32_t count = 0;
    for (int32_t i = first; i < end; ++i) {
        const ActiveLight& active = activeLights.lights[size_t(i)];
        count += active.castsShadows != 0 && active.shadowsVisible != 0 ? 1 : 0;
    }
    if (count == 0)
        return;
    size_t nodes = 0;
    for (const RendererList& list : results.parameters.renderers)
        nodes += list.count;
    // Sized once before any job starts, because the records and jobs keep pointers into it and
    // growing it later could move them. With 20000 nodes and 4 lights it holds 80000 indices, the
    // third light's block starting at 40000.
    storage.resize_uninitialized(nodes * size_t(count));
    int32_t* block = storage.data();
    for (int32_t i = first; i < end; ++i) {
        ActiveLight& active = activeLights.lights[size_t(i)];
        if (active.castsShadows == 0 || active.shadowsVisible == 0)
            continue;
        // Reserved for every light beforehand: the records never move while jobs point into them.
        if (results.shadowedLights.size() == results.shadowedLights.capacity())
            return;
        results.shadowedLights.push_back(ShadowedLight());
        ShadowedLight& shadowed = results.shadowedLights.back();
        SetupShadowedLight(results, shadowed, i, block);
        block += nodes;
        active.shadowedLight = &shadowed;
        // Comes last: a worker may read the record as soon as it is submitted, so it must be
        // complete by then.
        SubmitShadowedLight(shadowed);
    }
}

void WaitForShadowCasterCulling(CullResults& results)
{
    for (ShadowedLight& light : results.shadowedLights)
        WaitForJobGroup(light.jobGroup);
}
