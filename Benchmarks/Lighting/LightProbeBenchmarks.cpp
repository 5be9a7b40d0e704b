// Renderers lit by light probes against a plain blend: 10,000 renderers moving a little each frame through a
// probe set of 512 probes (an 8 x 8 x 8 grid, six cells a grid cube), each one's SH found by GetRendererLightProbeSH
// from its last cell through the scene's lightmap settings; against one loop over the same positions that knows
// which cell holds each (the grid cube and the order of its fractions) and blends that cell's four probes by
// their barycentric weights.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/TestSupport/LightProbeSetBuilder.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/BaseRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

VEXIL_BENCHMARK_RATIO("BM_LightProbeSH/10000", "BM_PlainTetrahedronBlend/10000", 2.0);

constexpr int kProbeGrid = 8;

class ProbeBenchRenderer : public BaseRenderer {
public:
    ProbeBenchRenderer() : BaseRenderer(kRendererMesh) { SetLightProbeUsage(1); }
    void Render(int, const ShaderChannelAssignment&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
};

// The renderers' positions inside the grid and their steps, the same for both benchmarks: each frame every
// position moves by its step, turning back at the grid's sides.
struct ProbeBenchMotion {
    std::vector<Vector3f> positions, steps;

    explicit ProbeBenchMotion(int count)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> inside(0.05f, float(kProbeGrid - 1) - 0.05f);
        std::uniform_real_distribution<float> step(-0.02f, 0.02f);
        for (int i = 0; i < count; ++i) {
            positions.push_back(Vector3f(inside(random), inside(random), inside(random)));
            steps.push_back(Vector3f(step(random), step(random), step(random)));
        }
    }
    void Advance()
    {
        const float high = float(kProbeGrid - 1) - 0.01f;
        for (size_t i = 0; i < positions.size(); ++i)
            for (int axis = 0; axis < 3; ++axis) {
                float& p = positions[i][axis];
                p += steps[i][axis];
                if (p < 0.01f || p > high) {
                    steps[i][axis] = -steps[i][axis];
                    p = std::clamp(p, 0.01f, high);
                }
            }
    }
};

// The scene's lightmap settings holding the grid's probe set, in their slot while the benchmark runs, in linear
// colour space (as the plain blend, no gamma conversion).
struct ProbeBenchScene {
    LightmapSettings* settings = nullptr;
    ProbeBenchScene()
    {
        StartObjectSystemForBenchmarks(&RegisterLightingModule);
        settings = static_cast<LightmapSettings*>(
            CreateObjectFromClassID(LightmapSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        settings->SetLightProbes(LightingTest::BuildLightProbeSet(LightingTest::GridLightProbeSource(kProbeGrid)));
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, settings);
        SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    }
    ~ProbeBenchScene()
    {
        SetActiveColorSpaceHook(nullptr);
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        DeleteObject(settings);
    }
};

void BM_LightProbeSH(benchmark::State& state)
{
    ProbeBenchScene scene;
    ProbeBenchMotion motion(int(state.range(0)));
    std::vector<ProbeBenchRenderer> renderers(motion.positions.size());
    SphericalHarmonicsL2 sh;
    float sum = 0.0f;
    // Warm-up: every renderer finds its cell once.
    for (size_t i = 0; i < renderers.size(); ++i)
        GetRendererLightProbeSH(renderers[i], motion.positions[i], sh);
    int64_t found = 0;
    for (auto _ : state) {
        motion.Advance();
        for (size_t i = 0; i < renderers.size(); ++i) {
            found += GetRendererLightProbeSH(renderers[i], motion.positions[i], sh) ? 1 : 0;
            sum += sh.sh[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    // Every renderer is inside the grid: each look-up blends a cell.
    state.counters["found"] = double(found) / double(std::max<int64_t>(state.iterations() * state.range(0), 1));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LightProbeSH)->Arg(10000);

void BM_PlainTetrahedronBlend(benchmark::State& state)
{
    const LightingTest::LightProbeSetSource source = LightingTest::GridLightProbeSource(kProbeGrid);
    const std::vector<SphericalHarmonicsL2>& probes = source.coefficients;
    ProbeBenchMotion motion(int(state.range(0)));
    float sum = 0.0f;
    for (auto _ : state) {
        motion.Advance();
        for (const Vector3f& p : motion.positions) {
            // The grid cube, and the cell of the order of the fractions: its corners step along the axes from the
            // largest fraction to the smallest.
            int corner[3];
            float f[3];
            int order[3] = {0, 1, 2};
            for (int axis = 0; axis < 3; ++axis) {
                corner[axis] = std::min(int(p[axis]), kProbeGrid - 2);
                f[axis] = p[axis] - float(corner[axis]);
            }
            std::sort(order, order + 3, [&](int a, int b) { return f[a] > f[b]; });
            const float weights[4] = {1.0f - f[order[0]], f[order[0]] - f[order[1]], f[order[1]] - f[order[2]],
                                      f[order[2]]};
            float out[27] = {};
            for (int k = 0; k < 4; ++k) {
                const int index = corner[0] + kProbeGrid * (corner[1] + kProbeGrid * corner[2]);
                const float* coefficients = probes[size_t(index)].sh;
                for (int c = 0; c < 27; ++c)
                    out[c] += coefficients[c] * weights[k];
                if (k < 3)
                    ++corner[order[k]];
            }
            sum += out[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainTetrahedronBlend)->Arg(10000);

}  // namespace
