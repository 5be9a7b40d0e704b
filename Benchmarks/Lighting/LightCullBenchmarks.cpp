// A camera's light culling against a plain loop: 1,024 point and spot lights scattered around a perspective
// camera, culled through the seam the camera's cull calls (gathering from the light registry, the sphere test,
// the screen rectangles, the records), with no job scheduler; against one loop over a plain array of the same
// lights doing the same relevance test, the sphere test against the six planes and, for the lights that reach
// into the view, the same clip of their volume at the near plane and projection, into a plain array.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/SceneLightingHooks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

// Both strings have to match the names the benchmark library builds from the function name and its
// Arg, so renaming a function or changing 1024 below means changing them here too.
VEXIL_BENCHMARK_RATIO("BM_CullLights/1024", "BM_PlainLightCullLoop/1024", 1.5);

template <class T>
T* MakeBenchmarkObject()
{
    // The cast has no runtime check; it holds because the class ID comes from the same T.
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// The camera: at the origin looking along +Z, 60 degrees of view, 16:9, clipping at 0.3 and 200.
struct CullBenchCamera {
    Matrix4x4f worldToClip;
    Plane planes[6];
    Vector3f position = Vector3f(0, 0, 0), forward = Vector3f(0, 0, 1);
    // These defaults are set before the constructor body runs, so the projection can already read
    // them.
    float nearClip = 0.3f, farClip = 200.0f;

    CullBenchCamera()
    {
        Matrix4x4f projection, flip;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, nearClip, farClip);
        // The camera sits at the origin unrotated, so its whole view transform is this mirror of
        // Z: a point at z = 10 reaches the projection at z = -10.
        flip.SetScale(Vector3f(1, 1, -1));
        worldToClip = projection;
        worldToClip *= flip;
        // The planes come from the same matrix that later projects the lights, so the sphere test
        // and the screen rectangles describe one view.
        FrustumPlanesFromMatrix(worldToClip, planes);
    }
};

// One light as the plain loop keeps it.
struct PlainLight {
    Matrix4x4f lightToWorld;
    Vector3f position;
    float range;
    // Dividing the range by this gives the half width of the spot volume's base.
    float cotanHalfSpotAngle;
    // Multiplying the range by this gives the length of the cone's slanted side, used as the
    // radius of the light's sphere.
    float invCosHalfSpotAngle;
    float intensity;
    uint32_t cullingMask;
    int32_t type;
    bool lightmapped;
};

struct PlainLightRecord {
    Rectf screenRect;
    Vector3f position;
    float range;
    // Position of the light in the plain array, not in the list of records.
    int32_t index;
};

// The scene: lights in a box around the camera (a third of them spot lights turned at random), each of range 1
// to 8; about two thirds of them are on screen, and a few more just outside it.
struct CullBenchScene {
    std::vector<Vexil::GameObject*> objects;
    std::vector<PlainLight> plain;

    bool ok = false;  // false: the engine could not start

    explicit CullBenchScene(int count)
    {
        // Leaves ok false and both vectors empty, so callers must test ok before measuring; the
        // destructor then has nothing to destroy.
        if (!GetLightingBenchmarkEngine().ok)
            return;
        ok = true;
        // The fixed seed gives both benchmarks the same lights, without which their times could
        // not be compared.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(-80.0f, 80.0f), range(1.0f, 8.0f), angle(10.0f, 120.0f),
            unit(-1.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            auto* gameObject = MakeBenchmarkObject<Vexil::GameObject>();
            auto* transform = MakeBenchmarkObject<Transform>();
            transform->Reset();
            gameObject->AddComponentInternal(transform);
            auto* light = MakeBenchmarkObject<Light>();
            light->Reset();
            // With 1,024 lights, i = 0, 3, ... 1023 makes 342 spot lights and 682 point lights.
            light->SetType(i % 3 == 0 ? kLightTypeSpot : kLightTypePoint);
            light->SetRange(range(random));
            light->SetSpotAngle(angle(random));
            gameObject->AddComponentInternal(light);
            // Heights are squeezed to -20..20 and depths shifted to -20..140, so most lights lie
            // ahead of the camera and some behind it.
            const Vector3f position(coordinate(random), coordinate(random) * 0.25f, coordinate(random) + 60.0f);
            // The offset keeps w at 0.5 or more, so the length is never zero in the division
            // below.
            Quaternionf rotation(unit(random), unit(random), unit(random), unit(random) + 1.5f);
            const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                           rotation.w * rotation.w);
            rotation = Quaternionf(rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length);
            transform->SetPositionAndRotation(position, rotation);
            gameObject->Activate();
            light->AwakeFromLoad(kDefaultAwakeFromLoad);
            objects.push_back(gameObject);

            PlainLight copy;
            // The copy is taken after the light has been placed, so its matrix and position are
            // the final ones.
            Matrix4x4f::InvertAffine(light->GetWorldToLightMatrix(), copy.lightToWorld);
            copy.position = light->GetWorldPosition();
            copy.range = light->GetRange();
            copy.cotanHalfSpotAngle = light->GetCotanHalfSpotAngle();
            copy.invCosHalfSpotAngle = light->GetInvCosHalfSpotAngle();
            copy.intensity = light->GetIntensity();
            copy.cullingMask = light->GetCullingMask();
            copy.type = light->GetType();
            copy.lightmapped = light->GetActuallyLightmapped() && light->GetLightmapping() != kLightmappingRealtimeOnly;
            plain.push_back(copy);
        }
    }
    ~CullBenchScene()
    {
        // The library may call a benchmark function several times, and each call builds its own
        // scene. Lights left over from an earlier call would fail the registry count check in
        // BM_CullLights.
        for (Vexil::GameObject* gameObject : objects)
            DestroyObjectImmediate(gameObject);  // with its components
    }
};

// The plain loop's clip of one polygon at the near plane and the projection of what is left.
void PlainClipAndProject(const Vector3f* polygon, int count, const Vector3f& forward, float limit, const Matrix4x4f& m,
                         float (&bounds)[4])
{
    // Cutting a convex polygon with one plane adds at most one corner, so a quad leaves at most
    // five and the array has room to spare.
    Vector3f clipped[8];
    int clippedCount = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3f& a = polygon[i];
        const Vector3f& b = polygon[(i + 1) % count];
        // Signed distances along the view direction from the clip plane; zero or more means the
        // corner is kept.
        const float da = Dot(forward, a) - limit, db = Dot(forward, b) - limit;
        if (da >= 0.0f)
            clipped[clippedCount++] = a;
        // An edge that crosses the plane adds its crossing point. With da = -0.2 and db = 0.6 the
        // factor is 0.25, a quarter of the way from a to b. The signs differ here, so da - db
        // cannot be zero.
        if ((da >= 0.0f) != (db >= 0.0f))
            clipped[clippedCount++] = a + (b - a) * (da / (da - db));
    }
    for (int i = 0; i < clippedCount; ++i) {
        const Vector3f& p = clipped[i];
        const float x = m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3);
        const float y = m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3);
        const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
        // A w close to zero would throw the point towards infinity and ruin the bounds, so such a
        // point counts as the screen centre.
        const float px = std::fabs(w) <= 1e-7f ? 0.0f : x / w, py = std::fabs(w) <= 1e-7f ? 0.0f : y / w;
        // The bounds only grow, as min x, min y, max x, max y, so one array gathers all the faces
        // of a volume over several calls.
        bounds[0] = std::min(bounds[0], px);
        bounds[1] = std::min(bounds[1], py);
        bounds[2] = std::max(bounds[2], px);
        bounds[3] = std::max(bounds[3], py);
    }
}

// Clips and projects each face of the light's volume, a cube for a point light and a pyramid for
// any other, and turns the joint bounds into a 0..1 screen rectangle. Working by faces matters
// when the volume crosses the near plane: the cut points then shape the outline, which the corners
// alone would miss. If nothing is left after clipping, the bounds stay infinite and the result is
// false, so rect must not be used.
bool PlainScreenRect(const PlainLight& light, const CullBenchCamera& camera, Rectf& rect)
{
    const Vector3f& forward = camera.forward;
    const float c = Dot(forward, camera.position + forward * camera.nearClip);
    // Moves the cut slightly past the near plane, here from 0.3 to 0.30003, so the points that are
    // kept have a w clear of zero.
    const float limit = c + std::fabs(c) * 0.0001f;
    float bounds[4] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    if (light.type == kLightTypePoint) {
        const Vector3f p = light.position;
        const float r = light.range;
        Vector3f corners[8];
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            corners[i] = p + Vector3f(i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r);
        // Each face lists its corners around its edge, neighbours differing in one bit. The clip
        // walks consecutive corners, so a crossed order would cut along diagonals.
        static const int kPlainFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& face : kPlainFaces) {
            const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
            PlainClipAndProject(quad, 4, forward, limit, camera.worldToClip, bounds);
        }
    } else {
        // For a 90 degree spot the cotangent is 1, so a range of 4 gives a base reaching 4 to each
        // side of the axis.
        const float h = light.range / light.cotanHalfSpotAngle;
        const Vector3f apex = light.lightToWorld.MultiplyPoint3(Vector3f(0, 0, 0));
        const Vector3f base[4] = {light.lightToWorld.MultiplyPoint3(Vector3f(-h, -h, light.range)),
                                  light.lightToWorld.MultiplyPoint3(Vector3f(h, -h, light.range)),
                                  light.lightToWorld.MultiplyPoint3(Vector3f(h, h, light.range)),
                                  light.lightToWorld.MultiplyPoint3(Vector3f(-h, h, light.range))};
        PlainClipAndProject(base, 4, forward, limit, camera.worldToClip, bounds);
        // The four sides join the apex to each base edge and, with the base, close the pyramid.
        for (int i = 0; i < 4; ++i) {
            const Vector3f side[3] = {apex, base[i], base[(i + 1) % 4]};
            PlainClipAndProject(side, 3, forward, limit, camera.worldToClip, bounds);
        }
    }
    // Clamped to the screen before conversion: x from -0.5 to 1.7 becomes -0.5 to 1, giving a
    // rectangle at 0.25 with width 0.75.
    bounds[0] = std::max(bounds[0], -1.0f);
    bounds[1] = std::max(bounds[1], -1.0f);
    bounds[2] = std::min(bounds[2], 1.0f);
    bounds[3] = std::min(bounds[3], 1.0f);
    rect = Rectf((bounds[0] + 1.0f) * 0.5f, (bounds[1] + 1.0f) * 0.5f, (bounds[2] - bounds[0]) * 0.5f,
                 (bounds[3] - bounds[1]) * 0.5f);
    // True when either extent is positive, so the caller still has to check width and height
    // separately.
    return bounds[0] < bounds[2] || bounds[1] < bounds[3];
}

void BM_CullLights(benchmark::State& state)
{
    CullBenchScene scene(int(state.range(0)));
    const CullBenchCamera camera;
    CullResults results;
    SetCullingPlanes(results.parameters, camera.planes, 6);
    results.parameters.worldToClip = camera.worldToClip;
    results.parameters.viewPosition = camera.position;
    results.parameters.viewForward = camera.forward;
    results.parameters.nearClip = camera.nearClip;
    results.parameters.farClip = camera.farClip;
    // The cull reads the whole registry: a light another benchmark of the program left there would be culled too
    // and the two loops would no longer do the same work.
    if (!scene.ok) {
        state.SkipWithError("no OpenGL ES device for the engine");
        return;
    }
    const LightRegistry* registry = GetLightRegistryPtr();
    if (registry == nullptr || registry->Count() != scene.objects.size()) {
        state.SkipWithError("the light registry holds lights that are not this scene's");
        return;
    }
    const SceneLightingHooks& hooks = GetSceneLightingHooks();
    hooks.cullLights(results);  // warm-up: the temporary allocator's blocks and the records' storage
    for (auto _ : state) {
        hooks.cullLights(results);
        benchmark::DoNotOptimize(results.activeLights.lights.data());
        benchmark::ClobberMemory();
    }
    // Counted once after timing, from the last cull. Records can also hold lights that are not on
    // screen, so the list's size would not do.
    uint32_t onScreen = 0;
    for (const ActiveLight& record : results.activeLights.lights)
        onScreen += record.onScreen ? 1 : 0;
    state.counters["visible"] = double(onScreen);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullLights)->Arg(1024);

void BM_PlainLightCullLoop(benchmark::State& state)
{
    CullBenchScene scene(int(state.range(0)));
    if (!scene.ok) {
        state.SkipWithError("no OpenGL ES device for the engine");
        return;
    }
    const CullBenchCamera camera;
    const std::vector<PlainLight>& lights = scene.plain;
    std::vector<PlainLightRecord> records;
    // Room for every light is reserved up front and clear() keeps it, so the timed loop never
    // allocates.
    records.reserve(lights.size());
    for (auto _ : state) {
        records.clear();
        for (size_t i = 0; i < lights.size(); ++i) {
            const PlainLight& light = lights[i];
            if (light.lightmapped || (light.cullingMask & ~0u) == 0 || light.intensity < 0.001f || light.range < 0.001f)
                continue;
            const float radius = light.type == kLightTypeSpot ? light.range * light.invCosHalfSpotAngle : light.range;
            // Stays infinite while the centre is behind no plane, and is then read as 0, so any
            // positive radius passes.
            float behind = std::numeric_limits<float>::infinity();
            for (const Plane& plane : camera.planes) {
                const float distance = Dot(plane.normal, light.position) + plane.distance;
                if (distance < 0.0f)
                    behind = std::min(behind, -distance);
            }
            // A centre 2 units behind one plane passes with radius 3 but not with radius 2. The
            // negated form also drops a NaN radius.
            if (!(radius > (std::isinf(behind) ? 0.0f : behind)))
                continue;
            PlainLightRecord record;
            // The return value is tested first because the rectangle means nothing without it. A
            // light wholly to the right, with x from 1.3 to 1.6, gets a negative width after
            // clamping and is dropped here.
            if (!PlainScreenRect(light, camera, record.screenRect) || record.screenRect.width <= 1e-5f ||
                record.screenRect.height <= 1e-5f)
                continue;
            record.position = light.position;
            record.range = light.range;
            record.index = int32_t(i);
            records.push_back(record);
        }
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
    // Each pass rebuilds the same list, so the last one stands for all; the count can be set
    // beside the other benchmark's.
    state.counters["visible"] = double(records.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLightCullLoop)->Arg(1024);

}  // namespace
