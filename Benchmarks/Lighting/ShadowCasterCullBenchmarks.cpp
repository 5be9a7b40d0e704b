// The shadow casters of a camera's four shadowed lights (directional, spot, two point) among 20,000 scene
// nodes, culled through the seam the camera's cull calls (the lights, their caster planes, one job batch per
// light, the combine steps, waited for): with 0 workers against one plain loop over the same nodes and lights
// doing the same caster filter and plane, sphere or frustum test into a plain array; and with the default
// workers, whose speed-up over 0 workers per thread is the counter Efficiency (the 0-worker cull timed again just
// before, in the same run).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/ShadowCulling.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SceneCulling.h"
#include "Runtime/Renderers/SceneLightingHooks.h"
#include "Runtime/Renderers/ShadowCasterCulling.h"
#include "Runtime/Renderers/TestSupport/PlainRendererTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace {

// The jobs machinery with 0 workers against the plain loop.
VEXIL_BENCHMARK_RATIO("BM_CullShadowCasters_Serial/20000", "BM_PlainCasterBoundsLoop/20000", 1.3);

template <class T>
T* MakeShadowBenchObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

struct ShadowBenchCaster : RendererTest::PlainRenderer {
    ShadowBenchCaster() : PlainRenderer(kRendererMesh) { SetCastShadows(kShadowCastingOn); }
};

// A camera at the origin looking along +Z (60 degrees, 16:9, 0.3 to 200), shadows to 50; nodes of half size 0.5
// in a box around the view; the four lights over the view (a quarter of the nodes cast no shadows).
struct ShadowCullBenchScene {
    std::deque<ShadowBenchCaster> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<Vexil::GameObject*> objects;
    std::vector<Light*> lights;
    QualitySettings* quality = nullptr;
    std::optional<ScopedBenchmarkManager> qualityInSlot;  // the scene's level current while it lives
    Matrix4x4f worldToClip;
    Plane planes[6];

    explicit ShadowCullBenchScene(int count)
    {
        StartObjectSystemForBenchmarks([] {
            RegisterLightingModule();
            RegisterQualitySettingsClassLifecycle();
        });
        quality = MakeShadowBenchObject<QualitySettings>();
        if (quality != nullptr) {
            quality->GetQualitySettings().resize(1);
            quality->GetQualitySettings()[0].shadows = 2;
            quality->GetQualitySettings()[0].shadowDistance = 50.0f;
            qualityInSlot.emplace(ManagerContext::kQualitySettings, quality);
        }
        std::mt19937 random(3);
        std::uniform_real_distribution<float> coordinate(-60.0f, 60.0f), depth(-20.0f, 120.0f);
        for (int i = 0; i < count; ++i) {
            renderers.emplace_back();
            const Vector3f p(coordinate(random), coordinate(random) * 0.3f, depth(random));
            TransformInfo& info = renderers.back().GetWritableTransformInfo();
            info.worldMatrix.SetTranslate(p);
            info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
            info.worldAABB = AABB(p, Vector3f(0.5f, 0.5f, 0.5f));
            bounds.push_back(info.worldAABB);
            if (i % 4 == 3)
                renderers.back().SetCastShadows(kShadowCastingOff);
        }
        nodes.resize(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i)
            nodes[i].renderer = &renderers[i];

        AddLight(kLightTypeDirectional, Vector3f(0, 0, 0), Quaternionf(0.3826834f, 0, 0, 0.9238795f), 10);
        AddLight(kLightTypeSpot, Vector3f(0, 10, 20), Quaternionf(0.3826834f, 0, 0, 0.9238795f), 30);
        AddLight(kLightTypePoint, Vector3f(10, 0, 15), Quaternionf(0, 0, 0, 1), 20);
        AddLight(kLightTypePoint, Vector3f(-10, 0, 25), Quaternionf(0, 0, 0, 1), 25);

        Matrix4x4f projection, flip;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
        flip.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection.m_Data, flip.m_Data, worldToClip.m_Data);
        FrustumPlanesFromMatrix(worldToClip, planes);
    }
    ~ShadowCullBenchScene()
    {
        for (Vexil::GameObject* gameObject : objects)
            DestroyObjectImmediate(gameObject);  // with its components
        qualityInSlot.reset();                   // the level that was current before the scene
        if (quality != nullptr)
            DestroyObjectImmediate(quality);
    }
    void AddLight(LightType type, const Vector3f& position, const Quaternionf& rotation, float range)
    {
        auto* gameObject = MakeShadowBenchObject<Vexil::GameObject>();
        auto* transform = MakeShadowBenchObject<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        auto* light = MakeShadowBenchObject<Light>();
        light->Reset();
        light->SetType(type);
        light->SetRange(range);
        light->SetSpotAngle(60.0f);
        light->GetWritableShadows().m_Type = 1;
        gameObject->AddComponentInternal(light);
        transform->SetPositionAndRotation(position, rotation);
        gameObject->Activate();
        light->AwakeFromLoad(kDefaultAwakeFromLoad);
        objects.push_back(gameObject);
        lights.push_back(light);
    }
    void Prepare(CullResults& results) const
    {
        SceneCullingParameters& parameters = results.parameters;
        parameters.renderers[kRendererListScene] = {bounds.data(), nodes.data(), uint32_t(nodes.size())};
        SetCullingPlanes(parameters, planes, 6);
        parameters.worldToClip = worldToClip;
        parameters.viewPosition = parameters.position = Vector3f(0, 0, 0);
        parameters.viewForward = Vector3f(0, 0, 1);
        parameters.nearClip = 0.3f;
        parameters.farClip = 200.0f;
        parameters.fieldOfView = 60.0f;
        parameters.aspect = 16.0f / 9.0f;
        parameters.worldToCamera.SetScale(Vector3f(1, 1, -1));
        parameters.cullLights = true;
        parameters.cullShadowCasters = true;
    }
};

// One cull of the lights and their casters, waited for; answers how many casters the lights kept.
size_t CullShadowBenchCasters(CullResults& results)
{
    GetSceneLightingHooks().cullLights(results);
    WaitForShadowCasterCulling(results);
    size_t casters = 0;
    for (const ShadowedLight& light : results.shadowedLights)
        casters += size_t(light.casters[kRendererListScene].size);
    return casters;
}

void RunShadowCasterCull(benchmark::State& state, int32_t workers)
{
    ShadowCullBenchScene scene(int(state.range(0)));
    if (scene.quality == nullptr) {
        state.SkipWithError("quality settings class not registered (run this file's benchmarks alone)");
        return;
    }
    CullResults results;
    scene.Prepare(results);
    DestroyJobScheduler();
    if (workers != 0) {
        // The serial reference of the efficiency, 64 culls with 0 workers timed just before the loop.
        RecordBenchmarkSerialTimeOf("CullShadowCastersHere", 64,
                                    [&] { benchmark::DoNotOptimize(CullShadowBenchCasters(results)); });
    }
    CreateJobScheduler(workers);
    size_t casters = CullShadowBenchCasters(results);  // warm-up: the records' and lists' storage
    const BenchmarkWallClock clock;
    for (auto _ : state) {
        casters = CullShadowBenchCasters(results);
        benchmark::DoNotOptimize(casters);
        benchmark::ClobberMemory();
    }
    const double perIteration = clock.SecondsPerIteration(state);
    const int threads = GetJobScheduler()->GetWorkerCount() + 1;
    if (workers != 0)
        ReportBenchmarkEfficiency(state, "CullShadowCastersHere", perIteration, threads);
    state.counters["casters"] = double(casters);
    state.counters["threads"] = double(threads);
    state.SetItemsProcessed(state.iterations() * state.range(0) * int64_t(results.shadowedLights.size()));
    DestroyJobScheduler();
}

void BM_CullShadowCasters_Serial(benchmark::State& state) { RunShadowCasterCull(state, 0); }
BENCHMARK(BM_CullShadowCasters_Serial)->Arg(20000);

void BM_CullShadowCasters(benchmark::State& state) { RunShadowCasterCull(state, -1); }
BENCHMARK(BM_CullShadowCasters)->Arg(20000);

// The same work, one light and node after another: the light's planes, then for each node the renderer and
// layer test, the planes, the caster filter and the light's reach (a point light's sphere, a spot light's
// frustum with its renderer-local test), survivors into a plain array.
void BM_PlainCasterBoundsLoop(benchmark::State& state)
{
    ShadowCullBenchScene scene(int(state.range(0)));
    if (scene.quality == nullptr) {
        state.SkipWithError("quality settings class not registered (run this file's benchmarks alone)");
        return;
    }
    DestroyJobScheduler();
    CullResults setup;
    scene.Prepare(setup);
    PrepareShadowCullData(setup.parameters, 50.0f, setup.shadowCullData);
    const ShadowCullingData& cull = setup.shadowCullData;
    struct PlainShadowLight {
        ShadowCasterCullPlanes planes;
        ShadowCasterQuery query;
        int32_t type;
    };
    std::vector<PlainShadowLight> lights;
    for (const Light* light : scene.lights) {
        PlainShadowLight plain;
        plain.type = light->GetType();
        const uint8_t noSkip[6] = {};
        BuildShadowCasterCullPlanes(
            false, cull.cullingPlanes, cull.cullingMatrixInverse, cull.position, plain.type,
            plain.type == kLightTypeDirectional ? light->GetWorldDirection() : light->GetWorldPosition(), plain.planes,
            noSkip, 1.0f, cull.shadowDistanceRatio);
        plain.query.shadowCullData = &cull;
        plain.query.lightCullingMask = light->GetCullingMask();
        plain.query.lightSphereCenter = light->GetWorldPosition();
        plain.query.lightSphereRadius = light->GetRange();
        Matrix4x4f projection, flip, view;
        projection.SetPerspectiveCotan(light->GetCotanHalfSpotAngle(), 1e-4f, light->GetRange());
        flip.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection.m_Data, flip.m_Data, view.m_Data);
        MultiplyMatrices4x4(view.m_Data, light->GetWorldToLightMatrix().m_Data, plain.query.lightProjection.m_Data);
        FrustumPlanesFromMatrix(plain.query.lightProjection, plain.query.lightPlanes);
        lights.push_back(plain);
    }
    const size_t count = scene.nodes.size();
    std::vector<int32_t> out(count * lights.size());
    size_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (const PlainShadowLight& light : lights) {
            for (size_t i = 0; i < count; ++i) {
                const SceneNode& node = scene.nodes[i];
                const AABB& box = scene.bounds[i];
                if (node.renderer == nullptr || node.disabled != 0 ||
                    !IntersectAABBPlanes(box, light.planes.planes, light.planes.count) ||
                    !IsShadowCasterCandidate(light.query, node, box))
                    continue;
                if (light.type == kLightTypePoint &&
                    !IntersectSphereAABB(box, light.query.lightSphereCenter, light.query.lightSphereRadius))
                    continue;
                if (light.type == kLightTypeSpot) {
                    if (!IntersectAABBFrustum(box, light.query.lightPlanes))
                        continue;
                    const TransformInfo& info = node.renderer->GetTransformInfo();
                    Matrix4x4f clip;
                    MultiplyMatrices4x4(light.query.lightProjection.m_Data, info.worldMatrix.m_Data, clip.m_Data);
                    Plane local[6];
                    FrustumPlanesFromMatrix(clip, local);
                    if (!IntersectAABBFrustum(info.localAABB, local))
                        continue;
                }
                out[kept++] = int32_t(i);
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["casters"] = double(kept);
    state.SetItemsProcessed(state.iterations() * state.range(0) * int64_t(lights.size()));
}
BENCHMARK(BM_PlainCasterBoundsLoop)->Arg(20000);

}  // namespace
