// The tight sprite mesh (automatic detail) of a frame with two large holes, islands inside them, and a band of
// speckled alpha along every edge: many contours, holes that survive the automatic cut (each over a quarter of
// the crop) and jagged outlines of many points. Source pixels per second at 256 x 256, and the same scene at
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

// Opaque inside a frame with two tall holes, each holding three discs; pixels within a band of the edges (an
// eighteenth of the side wide) are opaque by the throw of a fixed-seed coin, so the band scatters into specks
// and ragged edges whose count grows with the pixels.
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
    const float s = float(side), band = s / 18.0f;
    // Signed distance (in pixels, positive inside the opaque part) to the nearest edge of the shape.
    const auto distance = [&](float x, float y) {
        const float outer = std::min(std::min(x - 0.02f * s, 0.98f * s - x), std::min(y - 0.02f * s, 0.98f * s - y));
        float inside = outer;
        for (float holeLeft : {0.08f * s, 0.54f * s}) {
            const float holeRight = holeLeft + 0.38f * s;
            // Outside the hole: the distance to its rectangle; inside it: minus the distance to its sides.
            const float dx = std::max(holeLeft - x, x - holeRight), dy = std::max(0.08f * s - y, y - 0.92f * s);
            const float hole =
                dx > 0.0f || dy > 0.0f ? std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) : std::max(dx, dy);
            float island = -s;
            for (float cy : {0.25f * s, 0.5f * s, 0.75f * s})
                island = std::max(island, 0.07f * s - std::hypot(x - (holeLeft + 0.19f * s), y - cy));
            inside = std::min(inside, std::max(hole, island));
        }
        return inside;
    };
    std::mt19937 random(20240611u);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const float d = distance(float(x) + 0.5f, float(y) + 0.5f);
            const bool coin = (random() & 1u) != 0;
            const bool opaque = std::fabs(d) < band / 2 ? coin : d > 0.0f;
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
}
BENCHMARK(BM_SpriteOutline)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_SpriteOutline/256", 15e6);
VEXIL_BENCHMARK_RATIO("BM_SpriteOutline/512", "BM_SpriteOutline/256", 5.0);
