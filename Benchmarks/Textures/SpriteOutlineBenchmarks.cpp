// The tight sprite mesh (automatic detail) of a frame with two large holes, islands inside them, and a band of
// speckled alpha along every edge: many contours, holes that survive the automatic cut (each over a quarter of
// the crop) and frayed outlines of many points. Source pixels per second at 256 x 256, and the same scene at
// twice the size against it: four times the pixels should cost about four times as much.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/SpriteOutline.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Opaque inside a frame with two tall holes (each over a quarter of the crop), each hole holding three discs.
// Within a band along every edge (a sixteenth of the side wide) the pixels are opaque by a fixed-seed throw: one
// in two on the inner side, one in eight on the outer, so the edges fray and scatter specks that stay islands
// of their own; their count, like the edges' points, grows with the pixels.
Texture2D* MakeFrame(int32_t side)
{
    StartObjectSystemForBenchmarks(&RegisterTextureObjectClassLifecycles);
    InstallTextureObjectHooks();
    GetGraphicsCaps().maxTextureSize = 4096;
    Texture2D* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(side, side, kTexFormatRGBA32, 0);
    uint8_t* data = texture->GetTexData()->GetData();
    const float s = float(side), band = s / 16.0f;
    // Signed distance (in pixels, positive inside the opaque part) to the nearest edge of the shape.
    const auto distance = [&](float x, float y) {
        const float outer = std::min(std::min(x - 0.02f * s, 0.98f * s - x), std::min(y - 0.02f * s, 0.98f * s - y));
        float inside = outer;
        for (float holeLeft : {0.05f * s, 0.52f * s}) {
            const float holeRight = holeLeft + 0.43f * s;
            // Outside the hole: the distance to its rectangle; inside it: minus the distance to its sides.
            const float dx = std::max(holeLeft - x, x - holeRight), dy = std::max(0.05f * s - y, y - 0.95f * s);
            const float hole =
                dx > 0.0f || dy > 0.0f ? std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) : std::max(dx, dy);
            float island = -s;
            for (float cy : {0.22f * s, 0.5f * s, 0.78f * s})
                island = std::max(island, 0.06f * s - std::hypot(x - (holeLeft + 0.215f * s), y - cy));
            inside = std::min(inside, std::max(hole, island));
        }
        return inside;
    };
    std::mt19937 random(20240611u);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const float d = distance(float(x) + 0.5f, float(y) + 0.5f);
            const uint32_t coin = random();
            const bool opaque = std::fabs(d) < band / 2 ? (d > 0.0f ? (coin & 1u) != 0 : (coin & 7u) == 0) : d > 0.0f;
            uint8_t* p = data + (size_t(y) * size_t(side) + size_t(x)) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = opaque ? uint8_t(64 + (random() & 127u)) : 0;
        }
    return texture;
}

void BM_SpriteOutline(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    Texture2D* texture = MakeFrame(side);
    const Rectf rect(0, 0, float(side), float(side));
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector4f uvTransform;
    Polygon2DPaths paths;
    // The collider's outline of the same pixels counts the contours the mesh is made of.
    GenerateSpriteOutline(texture, rect, Vector2f(0, 0), 0, true, 0, &paths, 100, -1, nullptr, nullptr, nullptr,
                          nullptr);
    GenerateSpriteOutline(texture, rect, Vector2f(0, 0), 0, true, 0, nullptr, 100, -1, &vertices, &indices,
                          &textureRect, &uvTransform);
    for (auto _ : state) {
        GenerateSpriteOutline(texture, rect, Vector2f(0, 0), 0, true, 0, nullptr, 100, -1, &vertices, &indices,
                              &textureRect, &uvTransform);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
    state.counters["vertices"] = double(vertices.size());
    state.counters["contours"] = double(paths.size());
    state.counters["holes"] = double(std::count_if(paths.begin(), paths.end(), [](const dynamic_array<Vector2f>& path) {
        double area = 0;
        for (size_t i = 0; i < path.size(); ++i)
            area +=
                double(path[i].x) * path[(i + 1) % path.size()].y - double(path[i].y) * path[(i + 1) % path.size()].x;
        return area < 0;
    }));
}
BENCHMARK(BM_SpriteOutline)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

// The frayed edges make this outline far costlier per pixel than a clean one's.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_SpriteOutline/256", 10e6);
VEXIL_BENCHMARK_RATIO("BM_SpriteOutline/512", "BM_SpriteOutline/256", 5.0);
