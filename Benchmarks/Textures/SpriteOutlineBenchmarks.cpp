// The tight sprite mesh of a soft-edged disc with a hole (automatic detail): source pixels per second at 256 x 256,
// and the same scene at twice the size against it.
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
#include <vector>

namespace {

// Alpha falls off over the outer and inner eighth of the ring: a soft edge the tolerance cuts through.
Texture2D* MakeDisc(int32_t side)
{
    StartObjectSystemForBenchmarks(&RegisterTextureObjectClassLifecycles);
    InstallTextureObjectHooks();
    GetGraphicsCaps().maxTextureSize = 4096;
    Texture2D* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(side, side, kTexFormatRGBA32, 0);
    uint8_t* data = texture->GetTexData()->GetData();
    const float centre = float(side) / 2, outer = float(side) * 0.45f, inner = float(side) * 0.2f;
    const float soft = float(side) / 16;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const float d = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            const float alpha = std::clamp(std::min(outer - d, d - inner) / soft, 0.0f, 1.0f);
            uint8_t* p = data + (size_t(y) * size_t(side) + size_t(x)) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(alpha * 255);
        }
    return texture;
}

void BM_SpriteOutline(benchmark::State& state)
{
    const int32_t side = int32_t(state.range(0));
    Texture2D* texture = MakeDisc(side);
    const Rectf rect(0, 0, float(side), float(side));
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector4f uvTransform;
    GenerateSpriteOutline(texture, rect, Vector2f(0, 0), 0, true, 0, nullptr, 100, -1, &vertices, &indices,
                          &textureRect, &uvTransform);
    for (auto _ : state) {
        GenerateSpriteOutline(texture, rect, Vector2f(0, 0), 0, true, 0, nullptr, 100, -1, &vertices, &indices,
                              &textureRect, &uvTransform);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
    state.counters["vertices"] = double(vertices.size());
}
BENCHMARK(BM_SpriteOutline)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_SpriteOutline/256", 15e6);
VEXIL_BENCHMARK_RATIO("BM_SpriteOutline/512", "BM_SpriteOutline/256", 5.0);
