// Atlas packing of 1,000 readable RGBA32 textures (4 to 64 pixels a side, fixed seed, no padding, maximum 2048,
// no upload) against the least any packer must do: clear an atlas-sized buffer and copy each texture's rows to
// the rectangles the packer found (computed once, outside the timed loop).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The source textures and the one atlas they are packed into. The atlas is reused by every
// PackAtlas call of both benchmarks.
struct AtlasScene {
    std::vector<Texture2D*> textures;
    Texture2D* atlas = nullptr;
};

Texture2D* NewTexture()
{
    Texture2D* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    return texture;
}

// Filled on the first call only; a non-empty texture list marks it as done, and count is ignored
// from then on.
AtlasScene& Scene(int32_t count)
{
    static AtlasScene scene;
    if (!scene.textures.empty())
        return scene;
    StartObjectSystemForBenchmarks(&RegisterTextureObjectClassLifecycles);
    InstallTextureObjectHooks();
    // No device here: the capabilities of a device that takes the whole 2048 maximum.
    GetGraphicsCaps().maxTextureSize = 2048;
    uint32_t state = 2024;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int32_t i = 0; i < count; ++i) {
        Texture2D* texture = NewTexture();
        // The remainder is 0 to 60, so a side is 4 to 64 and averages 34. A thousand textures then
        // cover about 1.16 million pixels, against the 4.19 million of a 2048 x 2048 atlas.
        const int32_t width = 4 + int32_t(next() % 61), height = 4 + int32_t(next() % 61);
        texture->InitTexture(width, height, kTexFormatRGBA32, 0);
        // Sizes and pixels draw from one sequence: filling a texture with more or fewer bytes
        // changes the sizes of all textures after it, and with them the packing.
        uint8_t* data = texture->GetTexData()->GetData();
        for (size_t b = 0; b < texture->GetTexData()->GetDataSize(); ++b)
            data[b] = uint8_t(next());
        scene.textures.push_back(texture);
    }
    // Gets no InitTexture here: its dimensions are read only after PackAtlas has run on it.
    scene.atlas = NewTexture();
    return scene;
}

void BM_AtlasPack(benchmark::State& state)
{
    AtlasScene& scene = Scene(int32_t(state.range(0)));
    std::vector<Rectf> rects(scene.textures.size());
    for (auto _ : state) {
        const bool packed = Texture2D::PackAtlas(scene.atlas, 2048, int32_t(scene.textures.size()),
                                                 scene.textures.data(), rects.data(), 0, false, false);
        benchmark::DoNotOptimize(packed);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AtlasPack)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AtlasCopyBaseline(benchmark::State& state)
{
    AtlasScene& scene = Scene(int32_t(state.range(0)));
    std::vector<Rectf> rects(scene.textures.size());
    // Packs for itself instead of relying on BM_AtlasPack, so the baseline also works when a
    // filter runs it alone.
    Texture2D::PackAtlas(scene.atlas, 2048, int32_t(scene.textures.size()), scene.textures.data(), rects.data(), 0,
                         false, false);
    const int32_t atlasWidth = scene.atlas->GetDataWidth(), atlasHeight = scene.atlas->GetDataHeight();
    std::vector<uint8_t> buffer(size_t(atlasWidth) * size_t(atlasHeight) * 4);
    for (auto _ : state) {
        // Clearing belongs to the timed work, since the rectangles need not cover the whole atlas.
        std::memset(buffer.data(), 0, buffer.size());
        for (size_t i = 0; i < scene.textures.size(); ++i) {
            const Texture2D& texture = *scene.textures[i];
            // The rectangles are fractions of the atlas, turned back into pixels here: an x of
            // 0.25 in an atlas 2048 wide is column 512. Row 3 of the atlas at that column then
            // starts at byte (3 * 2048 + 512) * 4 = 26,624 of the buffer.
            const int32_t x = int32_t(rects[i].x * float(atlasWidth)), y = int32_t(rects[i].y * float(atlasHeight));
            const size_t rowBytes = size_t(texture.GetDataWidth()) * 4;
            const uint8_t* source = texture.GetTexData()->GetData();
            for (int32_t row = 0; row < texture.GetDataHeight(); ++row)
                std::memcpy(buffer.data() + (size_t(y + row) * size_t(atlasWidth) + size_t(x)) * 4,
                            source + size_t(row) * rowBytes, rowBytes);
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    // An item is one texture, not a pixel or a byte, in both benchmarks.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AtlasCopyBaseline)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

VEXIL_BENCHMARK_RATIO("BM_AtlasPack/1000", "BM_AtlasCopyBaseline/1000", 8.0);
