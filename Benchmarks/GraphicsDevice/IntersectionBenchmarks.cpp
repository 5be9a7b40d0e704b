// Culling boxes against a camera's six planes: four planes a step against one plane at a time.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/Intersection.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// The frustum planes of a 60-degree camera looking down -z from the origin, near 0.3, far 1000.
void CameraPlanes(Plane planes[6])
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i & 1) != 0 ? -1.0f : 1.0f;
        Vector3f n(projection.Get(3, 0) + sign * projection.Get(row, 0),
                   projection.Get(3, 1) + sign * projection.Get(row, 1),
                   projection.Get(3, 2) + sign * projection.Get(row, 2));
        float d = projection.Get(3, 3) + sign * projection.Get(row, 3);
        const float length = Magnitude(n);
        planes[i] = Plane{n / length, d / length};
    }
}

// Boxes spread in front of the camera, most of them inside the frustum (fixed seed).
std::vector<AABB> Boxes(int count)
{
    std::vector<AABB> boxes;
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    };
    for (int i = 0; i < count; ++i) {
        const float z = -5.0f - next() * 200.0f;
        // A little wider and taller than the view at that depth (half-width 1.03, half-height 0.58 per unit).
        const float x = (next() - 0.5f) * 2.0f * 1.1f * -z;
        const float y = (next() - 0.5f) * 2.0f * 0.62f * -z;
        boxes.emplace_back(Vector3f(x, y, z), Vector3f(0.5f + next(), 0.5f + next(), 0.5f + next()));
    }
    return boxes;
}

void BM_IntersectAABBPlanes(benchmark::State& state)
{
    Plane planes[6];
    CameraPlanes(planes);
    const std::vector<AABB> boxes = Boxes(int(state.range(0)));
    int visible = 0;
    for (auto _ : state) {
        visible = 0;
        for (const AABB& box : boxes)
            visible += IntersectAABBPlanes(box, planes, 6);
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = double(visible) / double(boxes.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(boxes.size()));
}

void BM_IntersectAABBPlaneGroups(benchmark::State& state)
{
    Plane planes[6];
    CameraPlanes(planes);
    PlaneGroup groups[2];
    const int groupCount = PreparePlaneGroups(planes, 6, groups);
    const std::vector<AABB> boxes = Boxes(int(state.range(0)));
    int visible = 0;
    for (auto _ : state) {
        visible = 0;
        for (const AABB& box : boxes)
            visible += IntersectAABBPlaneGroups(box, groups, groupCount);
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = double(visible) / double(boxes.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(boxes.size()));
}

BENCHMARK(BM_IntersectAABBPlanes)->Arg(10000);
BENCHMARK(BM_IntersectAABBPlaneGroups)->Arg(10000);
VEXIL_BENCHMARK_RATIO("BM_IntersectAABBPlaneGroups/10000", "BM_IntersectAABBPlanes/10000", 1.0);

}  // namespace
