// The terrain's per-frame and generation paths against plain loops (null device):
// - a camera's cull of four neighbouring 1025 x 1025 terrains, warm (nothing rebuilt): each quad tree's level
//   selection, the neighbours, the stitching and the submission of the drawn patches as one-frame renderers,
//   against a loop over the bounds and error of the patches that cull visits (each root and the children of the
//   patches it splits) with a frustum test and the same screen-space error test writing a selection array, and
//   for each patch it selects the entry a camera's list takes of a drawn patch (the patch and its layer, its
//   bounds), as the cull lists one per drawn patch;
// - the same cull and loop along a camera's flight low over the terrains, a frame per position, where the kept
//   stitched selection is taken back in only some frames (the still camera is its best case);
// - 65 level-0 patches' vertices filled as the patch draw fills them, against a loop writing the same position,
//   normal and uv into an array from the same heights;
// - a 512 x 512 base map blended from 8 splats, against a loop blending the same mips by the same weights.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/Intersection.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Terrain/SplatBaseMap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kTerrainLevels = 6;  // 1025 x 1025
const Vector3f kTerrainScale(1, 200, 1);
constexpr float kPixelError = 5.0f;

SInt16 BenchHeight(int x, int y)
{
    const float h = 0.5f + 0.25f * std::sin(float(x) * 0.013f) * std::cos(float(y) * 0.011f) +
                    0.1f * std::sin(float(x + y) * 0.07f);
    return SInt16(std::clamp(h, 0.0f, 1.0f) * 32766.0f);
}

Vexil::TerrainData& MakeBenchTerrainData(int offsetX, int offsetY)
{
    StartObjectSystemForBenchmarks(&RegisterTerrainClassLifecycles);
    auto* data = static_cast<Vexil::TerrainData*>(
        CreateObjectFromClassID(Vexil::TerrainData::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    data->Reset();
    TerrainTest::TerrainDataShape shape;
    shape.levels = kTerrainLevels;
    shape.scale = kTerrainScale;
    const int side = Vexil::Heightmap::kPatchSize << kTerrainLevels;
    shape.height = [=](int x, int y) { return BenchHeight(x + offsetX * side, y + offsetY * side); };
    TerrainTest::FillTerrainData(*data, shape);
    return *data;
}

// Four terrains side by side (2 x 2) and a camera over their shared corner, looking across them.
struct BenchTerrains {
    std::vector<Vexil::TerrainData*> data;
    std::vector<std::unique_ptr<Vexil::TerrainRenderer>> renderers;
    Vexil::TerrainLODView view;
    Plane planes[6];
    Vexil::TerrainRenderer* neighbours[4][4] = {};  // each renderer's left, right, bottom and top

    BenchTerrains()
    {
        const float side = float(Vexil::Heightmap::kPatchSize << kTerrainLevels);
        for (int i = 0; i < 4; ++i) {
            data.push_back(&MakeBenchTerrainData(i & 1, i >> 1));
            renderers.push_back(std::make_unique<Vexil::TerrainRenderer>(
                *data.back(), Vector3f(float(i & 1) * side, 0, float(i >> 1) * side)));
        }
        for (int i = 0; i < 4; ++i) {
            auto at = [&](int x, int y) {
                return x < 0 || x > 1 || y < 0 || y > 1 ? nullptr : renderers[size_t(y * 2 + x)].get();
            };
            const int x = i & 1, y = i >> 1;
            // Left, right, bottom, top: the grid's y runs along the terrains' +z, their top.
            Vexil::TerrainRenderer* const sides[4] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
            std::copy(sides, sides + 4, neighbours[i]);
        }
        LinkNeighbours();
        view.position = Vector3f(side * 0.9f, 150, side * 0.8f);
        view.nearClip = 0.3f;
        view.fieldOfView = 60;
        view.pixelHeight = 640;
        // Along +x+z, slightly down.
        FrustumPlanes(view, Normalize(Vector3f(1, -0.2f, 1)), planes);
    }
    // A 90-degree view along forward, out to 3000.
    static void FrustumPlanes(const Vexil::TerrainLODView& view, const Vector3f& forward, Plane (&planes)[6])
    {
        const Vector3f right = Normalize(Cross(Vector3f(0, 1, 0), forward));
        const Vector3f up = Cross(forward, right);
        const Vector3f normals[6] = {Normalize(forward + right),
                                     Normalize(forward - right),
                                     Normalize(forward + up),
                                     Normalize(forward - up),
                                     forward,
                                     -forward};
        for (int i = 0; i < 6; ++i) {
            const float offset = i == 4 ? -view.nearClip : (i == 5 ? 3000.0f : 0.0f);
            planes[i] = Plane{normals[i], -Dot(normals[i], view.position) + offset};
        }
    }
    // As the terrain manager does each frame, before the stitching.
    void LinkNeighbours()
    {
        for (size_t i = 0; i < renderers.size(); ++i)
            renderers[i]->SetNeighbours(neighbours[i][0], neighbours[i][1], neighbours[i][2], neighbours[i][3]);
    }
    ~BenchTerrains()
    {
        renderers.clear();
        for (Vexil::TerrainData* terrain : data)
            DeleteObject(terrain);
    }
};

// The camera's cull of the four terrains as the terrain manager runs it, into one list of one-frame renderers.
struct BenchCull {
    BenchTerrains& terrains;
    IntermediateRendererList list;
    Vexil::Material* material = nullptr;
    Vexil::TerrainSubmission submission;

    explicit BenchCull(BenchTerrains& culled) : terrains(culled)
    {
        Vexil::TerrainPatchRenderer::CreatePool();
        submission.list = &list;
        submission.passMaterials = &material;
        submission.passMaterialCount = 1;
        submission.castShadows = false;
    }
    ~BenchCull()
    {
        list.Clear();
        terrains.renderers.clear();
        Vexil::TerrainPatchRenderer::DestroyPool();
    }
    // One frame's cull from the view; the patches drawn (the list is cleared after, as the frame's end does).
    size_t Cull(const Vexil::TerrainLODView& view)
    {
        for (auto& renderer : terrains.renderers)
            renderer->UpdateLOD(view, 0, kPixelError, 1000.0f);
        terrains.LinkNeighbours();
        for (auto& renderer : terrains.renderers)
            renderer->ApplyStitching();
        for (auto& renderer : terrains.renderers)
            renderer->SubmitPatches(submission);
        const size_t drawn = list.GetCount();
        list.Clear();
        return drawn;
    }
};

void BM_CullAllTerrains(benchmark::State& state)
{
    BenchTerrains terrains;
    BenchCull cull(terrains);
    cull.Cull(terrains.view);  // warm: the selection settled, nothing rebuilt in the loop
    size_t drawn = 0;
    for (auto _ : state) {
        drawn = cull.Cull(terrains.view);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = double(drawn);
}
BENCHMARK(BM_CullAllTerrains)->Name("BM_CullAllTerrains/4x1025")->UseRealTime();

// A camera flying a closed loop around the four terrains' shared corner, 400 out, low among the hills (their heights
// run from 30 to 170) and rising and falling, looking along its way and a little down: 240 frames of some 10 units
// each. About half of them select other patches than the frame before, where the kept stitched selection cannot be
// taken back (the still camera is its best case); the counter "kept" gives the share of frames that took it back.
struct BenchFlight {
    static constexpr int kFrames = 240;
    Vexil::TerrainLODView views[kFrames];
    Vector3f forwards[kFrames];

    explicit BenchFlight(const Vexil::TerrainLODView& still)
    {
        const float corner = float(Vexil::Heightmap::kPatchSize << kTerrainLevels);
        for (int i = 0; i < kFrames; ++i) {
            const float t = 2.0f * 3.1415927f * float(i) / float(kFrames);
            views[i] = still;
            views[i].position = Vector3f(corner + 400.0f * std::cos(t), 90.0f + 30.0f * std::sin(3.0f * t),
                                         corner + 400.0f * std::sin(t));
            forwards[i] = Normalize(Vector3f(-std::sin(t), -0.2f, std::cos(t)));
        }
    }
};

void BM_CullAllTerrainsMoving(benchmark::State& state)
{
    BenchTerrains terrains;
    const BenchFlight flight(terrains.view);
    BenchCull cull(terrains);
    // Warm: one lap, so every buffer and pool has grown to what the flight needs.
    for (const Vexil::TerrainLODView& view : flight.views)
        cull.Cull(view);
    size_t frame = 0, drawn = 0, kept = 0;
    for (auto _ : state) {
        drawn += cull.Cull(flight.views[frame]);
        kept += terrains.renderers[0]->KeptSettledSelection() ? 1 : 0;
        frame = (frame + 1) % BenchFlight::kFrames;
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = double(drawn) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["kept"] = double(kept) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_CullAllTerrainsMoving)->Name("BM_CullAllTerrains/4x1025/moving")->UseRealTime();

// A patch as the plain loops keep it, and the list entry of a selected one.
struct PlainPatch {
    AABB bounds;
    float error;
};
struct PlainEntry {
    const PlainPatch* patch;
    int layer;
};

// The plain loops' test of one patch: its box inside the frustum and far enough from the camera for its error to
// fall under the pixel error; a selected patch gets its list entry. Inline, as the loops wrote it in place.
template <class Planes>
inline UInt8 SelectPlainPatch(const PlainPatch& patch, const Planes& planes, const Vector3f& camera, float lodScale,
                              std::vector<PlainEntry>& entries, std::vector<AABB>& entryBounds)
{
    const AABB& box = patch.bounds;
    bool inside = true;
    for (const Plane& plane : planes) {
        const Vector3f& n = plane.normal;
        const float reach =
            std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z;
        if (Dot(n, box.m_Center) + plane.distance + reach < 0.0f) {
            inside = false;
            break;
        }
    }
    const Vector3f low = box.GetMin(), high = box.GetMax();
    float d2 = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float p = camera[axis];
        const float d = p < low[axis] ? low[axis] - p : (p > high[axis] ? p - high[axis] : 0.0f);
        d2 += d * d;
    }
    const float allowed = lodScale * patch.error;
    const UInt8 selected = UInt8(inside && d2 > allowed * allowed);
    if (selected != 0) {
        entries.push_back({&patch, 0});
        entryBounds.push_back(box);
    }
    return selected;
}

void BM_PlainPatchBoundsLoop(benchmark::State& state)
{
    BenchTerrains terrains;
    const Vexil::TerrainLODView& view = terrains.view;
    const float halfAngle = view.fieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float lodScale =
        view.nearClip / std::fabs(view.nearClip * std::tan(halfAngle)) / (2.0f * kPixelError / view.pixelHeight);
    // The patches the cull visits: each root and the children of every patch it splits.
    for (auto& renderer : terrains.renderers)
        renderer->UpdateLOD(view, 0, kPixelError, 1000.0f);
    for (auto& renderer : terrains.renderers)
        renderer->ApplyStitching();
    std::vector<PlainPatch> patches;
    for (auto& renderer : terrains.renderers)
        for (const Vexil::TerrainPatch& patch : renderer->GetPatches()) {
            const Vexil::TerrainPatch* parent = patch.level == renderer->GetLevels()
                                                    ? nullptr
                                                    : renderer->GetPatch(patch.x / 2, patch.y / 2, patch.level + 1);
            if (parent == nullptr || parent->state == Vexil::kTerrainPatchSplit)
                patches.push_back({patch.worldBounds, patch.error});
        }
    std::vector<UInt8> selected(patches.size());
    std::vector<PlainEntry> entries;
    std::vector<AABB> entryBounds;
    entries.reserve(patches.size());
    entryBounds.reserve(patches.size());
    size_t listed = 0;
    for (auto _ : state) {
        entries.clear();
        entryBounds.clear();
        for (size_t i = 0; i < patches.size(); ++i) {
            selected[i] = SelectPlainPatch(patches[i], terrains.planes, view.position, lodScale, entries, entryBounds);
        }
        listed = entries.size();
        benchmark::DoNotOptimize(selected.data());
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(entryBounds.data());
    }
    state.counters["patches"] = double(patches.size());
    state.counters["listed"] = double(listed);
}
BENCHMARK(BM_PlainPatchBoundsLoop)->Name("BM_PlainPatchBoundsLoop/4x1025")->UseRealTime();
VEXIL_BENCHMARK_RATIO("BM_CullAllTerrains/4x1025/real_time", "BM_PlainPatchBoundsLoop/4x1025/real_time", 1.5);

// The plain loop of BM_PlainPatchBoundsLoop along the same flight: each frame's patches (those its cull visits,
// found beforehand) tested against that frame's frustum and screen-space error, with the list entries of the
// selected ones.
void BM_PlainPatchBoundsLoopMoving(benchmark::State& state)
{
    BenchTerrains terrains;
    const BenchFlight flight(terrains.view);
    std::vector<PlainPatch> patches;
    for (auto& renderer : terrains.renderers)
        for (const Vexil::TerrainPatch& patch : renderer->GetPatches())
            patches.push_back({patch.worldBounds, patch.error});
    // Each frame's visited patches, by index into all four terrains' patches; and its frustum.
    std::vector<std::vector<UInt32>> visited(BenchFlight::kFrames);
    std::vector<std::array<Plane, 6>> planes(BenchFlight::kFrames);
    for (int frame = 0; frame < BenchFlight::kFrames; ++frame) {
        for (auto& renderer : terrains.renderers)
            renderer->UpdateLOD(flight.views[frame], 0, kPixelError, 1000.0f);
        terrains.LinkNeighbours();
        for (auto& renderer : terrains.renderers)
            renderer->ApplyStitching();
        UInt32 base = 0;
        for (auto& renderer : terrains.renderers) {
            const std::vector<Vexil::TerrainPatch>& own = renderer->GetPatches();
            for (size_t i = 0; i < own.size(); ++i) {
                const Vexil::TerrainPatch& patch = own[i];
                const Vexil::TerrainPatch* parent = patch.level == renderer->GetLevels()
                                                        ? nullptr
                                                        : renderer->GetPatch(patch.x / 2, patch.y / 2, patch.level + 1);
                if (parent == nullptr || parent->state == Vexil::kTerrainPatchSplit)
                    visited[size_t(frame)].push_back(base + UInt32(i));
            }
            base += UInt32(own.size());
        }
        Plane framePlanes[6];
        BenchTerrains::FrustumPlanes(flight.views[frame], flight.forwards[frame], framePlanes);
        std::copy(framePlanes, framePlanes + 6, planes[size_t(frame)].begin());
    }
    const Vexil::TerrainLODView& view = terrains.view;
    const float halfAngle = view.fieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float lodScale =
        view.nearClip / std::fabs(view.nearClip * std::tan(halfAngle)) / (2.0f * kPixelError / view.pixelHeight);
    std::vector<UInt8> selected(patches.size());
    std::vector<PlainEntry> entries;
    std::vector<AABB> entryBounds;
    entries.reserve(patches.size());
    entryBounds.reserve(patches.size());
    size_t frame = 0, listed = 0, tested = 0;
    for (auto _ : state) {
        entries.clear();
        entryBounds.clear();
        const Vector3f& camera = flight.views[frame].position;
        const std::array<Plane, 6>& frustum = planes[frame];
        for (const UInt32 i : visited[frame]) {
            selected[i] = SelectPlainPatch(patches[i], frustum, camera, lodScale, entries, entryBounds);
        }
        listed += entries.size();
        tested += visited[frame].size();
        frame = (frame + 1) % BenchFlight::kFrames;
        benchmark::DoNotOptimize(selected.data());
        benchmark::DoNotOptimize(entries.data());
        benchmark::DoNotOptimize(entryBounds.data());
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["patches"] = double(tested) / iterations;
    state.counters["listed"] = double(listed) / iterations;
}
BENCHMARK(BM_PlainPatchBoundsLoopMoving)->Name("BM_PlainPatchBoundsLoop/4x1025/moving")->UseRealTime();
// Printed only: the moving cull is measured here before it is held to a goal.
VEXIL_BENCHMARK_RATIO_ONLY("BM_CullAllTerrains/4x1025/moving/real_time",
                           "BM_PlainPatchBoundsLoop/4x1025/moving/real_time");

// The 65 level-0 patches of a row of the first terrain's grid.
std::vector<const Vexil::TerrainPatch*> LevelZeroPatches(const Vexil::TerrainRenderer& renderer, int count)
{
    std::vector<const Vexil::TerrainPatch*> patches;
    for (int i = 0; int(patches.size()) < count; ++i)
        patches.push_back(renderer.GetPatch(i % 64, i / 64, 0));
    return patches;
}

void BM_TerrainPatchVertexFill(benchmark::State& state)
{
    Vexil::TerrainData& data = MakeBenchTerrainData(0, 0);
    {
        Vexil::TerrainRenderer renderer(data, Vector3f(0, 0, 0));
        const std::vector<const Vexil::TerrainPatch*> patches = LevelZeroPatches(renderer, int(state.range(0)));
        std::vector<Vexil::TerrainPatchVertex> vertices(patches.size() * Vexil::TerrainRenderer::kPatchVertexCount);
        for (auto _ : state) {
            for (size_t p = 0; p < patches.size(); ++p)
                renderer.FillPatchVertices(*patches[p], &vertices[p * Vexil::TerrainRenderer::kPatchVertexCount]);
            benchmark::DoNotOptimize(vertices.data());
        }
    }
    DeleteObject(&data);
}
BENCHMARK(BM_TerrainPatchVertexFill)->Arg(65)->UseRealTime();

void BM_PlainPatchArrayFill(benchmark::State& state)
{
    Vexil::TerrainData& data = MakeBenchTerrainData(0, 0);
    {
        Vexil::TerrainRenderer renderer(data, Vector3f(0, 0, 0));
        const std::vector<const Vexil::TerrainPatch*> patches = LevelZeroPatches(renderer, int(state.range(0)));
        const Vexil::Heightmap& heightmap = data.GetHeightmap();
        const dynamic_array<SInt16>& heights = heightmap.GetHeights();
        const int side = heightmap.GetWidth();
        const float heightScale = kTerrainScale.y / Vexil::Heightmap::kMaxHeight;
        const float du = 1.0f / float(side - 1);
        constexpr int n = Vexil::TerrainRenderer::kPatchSamples;
        std::vector<Vexil::TerrainPatchVertex> vertices(patches.size() * n * n);
        for (auto _ : state) {
            for (size_t p = 0; p < patches.size(); ++p) {
                const Vexil::TerrainPatch& patch = *patches[p];
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        const int sx = patch.x * 16 + i, sy = patch.y * 16 + j;
                        const auto h = [&](int x, int y) {
                            x = std::clamp(x, 0, side - 1);
                            y = std::clamp(y, 0, side - 1);
                            return float(heights[size_t(y) + size_t(x) * size_t(side)]) * heightScale;
                        };
                        const float gx = (h(sx + 1, sy - 1) + 2 * h(sx + 1, sy) + h(sx + 1, sy + 1)) -
                                         (h(sx - 1, sy - 1) + 2 * h(sx - 1, sy) + h(sx - 1, sy + 1));
                        const float gz = (h(sx - 1, sy + 1) + 2 * h(sx, sy + 1) + h(sx + 1, sy + 1)) -
                                         (h(sx - 1, sy - 1) + 2 * h(sx, sy - 1) + h(sx + 1, sy - 1));
                        Vexil::TerrainPatchVertex& vertex = vertices[p * n * n + size_t(i * n + j)];
                        vertex.position = Vector3f(float(sx) * kTerrainScale.x, h(sx, sy), float(sy) * kTerrainScale.z);
                        vertex.normal = Normalize(Vector3f(-gx / kTerrainScale.x, 8.0f, -gz / kTerrainScale.z));
                        vertex.uv = Vector2f(float(sx) * du, float(sy) * du);
                    }
            }
            benchmark::DoNotOptimize(vertices.data());
        }
    }
    DeleteObject(&data);
}
BENCHMARK(BM_PlainPatchArrayFill)->Arg(65)->UseRealTime();
VEXIL_BENCHMARK_RATIO("BM_TerrainPatchVertexFill/65/real_time", "BM_PlainPatchArrayFill/65/real_time", 1.5);

// Eight 64 x 64 splat mips of flat-ish colours tiled 8 times, a 512 x 512 blend map of weights summing 255.
struct BenchSplats {
    std::vector<std::vector<ColorRGBA32>> mips;
    std::vector<Vexil::SplatLayerPixels> layers;
    std::vector<UInt8> weights;
    static constexpr int kLayers = 8, kMip = 64, kAlpha = 512;
    const Vector2f terrain = Vector2f(1024, 1024);

    BenchSplats() : mips(kLayers), layers(kLayers), weights(size_t(kLayers) * kAlpha * kAlpha)
    {
        for (int s = 0; s < kLayers; ++s) {
            mips[size_t(s)].resize(kMip * kMip);
            for (int t = 0; t < kMip * kMip; ++t)
                mips[size_t(s)][size_t(t)] =
                    ColorRGBA32(UInt8(s * 30 + t % 7), UInt8(200 - s * 20), UInt8((t / kMip) * 3), 255);
            layers[size_t(s)].pixels = mips[size_t(s)].data();
            layers[size_t(s)].width = layers[size_t(s)].height = kMip;
            layers[size_t(s)].tileSize = Vector2f(128, 128);
        }
        for (int p = 0; p < kAlpha * kAlpha; ++p) {
            int left = 255;
            for (int s = 0; s < kLayers; ++s) {
                const int w = s == kLayers - 1 ? left : std::min(left, (p * (s + 3)) % 70);
                weights[size_t(p) * kLayers + size_t(s)] = UInt8(w);
                left -= w;
            }
        }
    }
};

void BM_TerrainBaseMap(benchmark::State& state)
{
    BenchSplats splats;
    const int resolution = 512;
    std::vector<ColorRGBA32> out(size_t(resolution) * resolution);
    for (auto _ : state) {
        Vexil::BlendSplatBaseMap(splats.layers, splats.weights.data(), BenchSplats::kAlpha, splats.terrain, resolution,
                                 out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_TerrainBaseMap)->Name("BM_TerrainBaseMap/8splats512")->UseRealTime();

void BM_PlainSplatBlendLoop(benchmark::State& state)
{
    BenchSplats splats;
    const int resolution = 512;
    std::vector<ColorRGBA32> out(size_t(resolution) * resolution);
    // The same walk: each layer's texel steps (a mip side x tiles over the map), one blend-map texel a texel.
    const int repeat = int(splats.terrain.x / 128.0f);
    for (auto _ : state) {
        for (int row = 0; row < resolution; ++row) {
            for (int column = 0; column < resolution; ++column) {
                const UInt8* w = &splats.weights[(size_t(row) * BenchSplats::kAlpha + size_t(column)) * 8];
                UInt32 sum[4] = {0, 0, 0, 0};
                for (int s = 0; s < BenchSplats::kLayers; ++s) {
                    const int tx = (column * repeat * BenchSplats::kMip / resolution) % BenchSplats::kMip;
                    const int ty = (row * repeat * BenchSplats::kMip / resolution) % BenchSplats::kMip;
                    const ColorRGBA32& c = splats.mips[size_t(s)][size_t(ty * BenchSplats::kMip + tx)];
                    sum[0] += UInt32(c.r) * w[s];
                    sum[1] += UInt32(c.g) * w[s];
                    sum[2] += UInt32(c.b) * w[s];
                    sum[3] += UInt32(c.a) * w[s];
                }
                out[size_t(row) * resolution + size_t(column)] =
                    ColorRGBA32(UInt8(std::min<UInt32>((sum[0] + 127) / 255, 255)),
                                UInt8(std::min<UInt32>((sum[1] + 127) / 255, 255)),
                                UInt8(std::min<UInt32>((sum[2] + 127) / 255, 255)),
                                UInt8(std::min<UInt32>((sum[3] + 127) / 255, 255)));
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainSplatBlendLoop)->Name("BM_PlainSplatBlendLoop/8splats512")->UseRealTime();
VEXIL_BENCHMARK_RATIO("BM_TerrainBaseMap/8splats512/real_time", "BM_PlainSplatBlendLoop/8splats512/real_time", 1.3);

}  // namespace
