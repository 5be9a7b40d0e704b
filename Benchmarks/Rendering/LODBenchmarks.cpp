// One camera's LOD selection for 10,000 three-level groups with cross-fade bands: the manager's masks and
// fades against a plain loop that scales the same squared distances and compares them with the same squared
// switch distances, writing only the level bit.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Renderers/LODGroupManager.h"
#include "Runtime/Renderers/SceneCulling.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct BenchGroups {
    LODGroup group;
    LODGroupManager manager{kMemRenderer};
    std::vector<Vector3f> points;
    SceneCullingParameters camera;

    explicit BenchGroups(size_t count)
    {
        const float heights[3] = {0.5f, 0.2f, 0.05f};
        for (float h : heights) {
            LODLevel level;
            level.screenRelativeHeight = h;
            level.fadeMode = kLODFadeCrossFade;
            level.fadeTransitionWidth = 0.3f;
            group.levels.push_back(level);
        }
        camera.fieldOfView = 60.0f;
        camera.viewPosition = Vector3f(0, 0, 0);
        // Spread so that every level, the bands and the culled range all occur. Fixed seed.
        std::mt19937 random(99);
        std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
        manager.Reserve(count + 1);
        for (size_t i = 0; i < count; ++i) {
            const Vector3f point(coordinate(random), coordinate(random), coordinate(random));
            points.push_back(point);
            manager.AddLODGroup(group, point, 2.0f);
        }
        manager.SetForcedMask(7, 0b100);
    }
};

void BM_LODGroups(benchmark::State& state)
{
    BenchGroups groups(size_t(state.range(0)));
    std::vector<uint8_t> masks(groups.manager.GetRecordCount());
    std::vector<float> fades(groups.manager.GetRecordCount());
    for (auto _ : state) {
        groups.manager.CalculateLODMasks(groups.camera, masks.data(), fades.data());
        benchmark::DoNotOptimize(masks.data());
        benchmark::DoNotOptimize(fades.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LODGroups)->Arg(10000)->UseRealTime();

void BM_LODPlainLoop(benchmark::State& state)
{
    BenchGroups groups(size_t(state.range(0)));
    const size_t count = groups.points.size();
    std::vector<float> thresholds;  // squared switch distances, three per group
    for (size_t i = 1; i <= count; ++i)
        for (int level = 0; level < 3; ++level) {
            const float d = groups.manager.GetRecord(int32_t(i)).switchDistances[level];
            thresholds.push_back(d * d);
        }
    const float k = 2.0f * std::tan(groups.camera.fieldOfView / 360.0f * 3.14159265f);
    const float scaleSquared = k * k;
    std::vector<uint8_t> masks(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            const Vector3f offset = groups.points[i] - groups.camera.viewPosition;
            const float distanceSquared = Dot(offset, offset) * scaleSquared;
            const float* t = &thresholds[i * 3];
            masks[i] = distanceSquared < t[0] ? 1 : (distanceSquared < t[1] ? 2 : (distanceSquared < t[2] ? 4 : 0));
        }
        benchmark::DoNotOptimize(masks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LODPlainLoop)->Arg(10000)->UseRealTime();

}  // namespace

VEXIL_BENCHMARK_RATIO("BM_LODGroups/10000/real_time", "BM_LODPlainLoop/10000/real_time", 2.0);
