// One camera's cull of 10,000 renderers, a third of them in view: the scene cull on jobs (tests, callbacks,
// the visible entries with their transform copies) against a one-thread loop over the same bounds with the
// same planes and layer test that only appends indices.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Gives each node a renderer to point at: it draws nothing and has one empty material. The layer
// tested is the node's, not the constant 0 here.
struct BenchRenderer : BaseRenderer {
    BenchRenderer() : BaseRenderer(kRendererIntermediate) { ClearDirtyBytes(); }
    void Render(int, const ShaderChannelAssignment&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
};

// Boxes spread over x in [-30, 30] against a view of |x| <= 10: a third in view. Fixed seed; layers 0-3.
struct BenchScene {
    // The nodes hold raw pointers into this vector, so it is sized once by the constructor and
    // must not reallocate afterwards. Entry i of all three arrays describes the same object.
    std::vector<BenchRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    // Normals point into the view: a point is inside when dot(normal, point) + distance is not
    // negative. The first plane keeps x >= -10, the second x <= 10; the other four reject no box
    // of this scene.
    Plane planes[6] = {{Vector3f(1, 0, 0), 10},    {Vector3f(-1, 0, 0), 10}, {Vector3f(0, 1, 0), 1000},
                       {Vector3f(0, -1, 0), 1000}, {Vector3f(0, 0, 1), 0},   {Vector3f(0, 0, -1), 1000}};

    explicit BenchScene(size_t count) : renderers(count), nodes(count), bounds(count)
    {
        std::mt19937 random(1234);
        // A box reaches half a unit beyond its centre, so it is in view up to |x| = 10.5: 21 of
        // the 61 units drawn from, about 34%.
        std::uniform_real_distribution<float> x(-30.5f, 30.5f), y(-100, 100), z(1, 900);
        for (size_t i = 0; i < count; ++i) {
            nodes[i].renderer = &renderers[i];
            nodes[i].layer = int(i % 4);
            bounds[i] = AABB(Vector3f(x(random), y(random), z(random)), Vector3f(0.5f, 0.5f, 0.5f));
        }
    }
};

constexpr int32_t kCullingMask = 0xF;

void BM_CullScene(benchmark::State& state)
{
    BenchScene scene(size_t(state.range(0)));
    CreateJobScheduler();
    size_t visible = 0;
    for (auto _ : state) {
        // Built anew for each cull, so filling the parameters and preparing the output are timed
        // too.
        CullResults results;
        SetCullingPlanes(results.parameters, scene.planes, 6);
        results.parameters.cullingMask = kCullingMask;
        results.parameters.renderers[kRendererListScene] = {scene.bounds.data(), scene.nodes.data(),
                                                            uint32_t(scene.nodes.size())};
        InitCullingOutput(results);
        CullScene(results);
        visible = results.visibleRenderers.size();
        benchmark::DoNotOptimize(results.visibleRenderers.data());
    }
    DestroyJobScheduler();
    state.counters["visible"] = double(visible);
}
BENCHMARK(BM_CullScene)->Arg(10000)->UseRealTime();

void BM_CullPlainLoop(benchmark::State& state)
{
    BenchScene scene(size_t(state.range(0)));
    std::vector<int32_t> indices;
    indices.reserve(scene.nodes.size());
    for (auto _ : state) {
        indices.clear();
        for (size_t i = 0; i < scene.nodes.size(); ++i) {
            if ((kCullingMask & (1 << scene.nodes[i].layer)) == 0)
                continue;
            const AABB& box = scene.bounds[i];
            bool inside = true;
            for (const Plane& plane : scene.planes) {
                const Vector3f& n = plane.normal;
                const float d = n.x * box.m_Center.x + n.y * box.m_Center.y + n.z * box.m_Center.z + plane.distance;
                // The box's half-size along the normal. Only a box wholly behind the plane is
                // rejected: against the first plane a centre at x = -10.4 gives -0.4 + 0.5 = 0.1
                // and stays, while -10.6 gives -0.1 and goes.
                const float r =
                    std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z;
                if (d + r < 0) {
                    inside = false;
                    break;
                }
            }
            if (inside)
                indices.push_back(int32_t(i));
        }
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["visible"] = double(indices.size());
}
BENCHMARK(BM_CullPlainLoop)->Arg(10000)->UseRealTime();

// The names must match the registered ones in full: Arg adds /10000 and UseRealTime adds
// /real_time.
VEXIL_BENCHMARK_RATIO("BM_CullScene/10000/real_time", "BM_CullPlainLoop/10000/real_time", 2.0);

}  // namespace
