// Text layout of 1,000 characters of DejaVu Sans at size 16 (words of 2 to 9 letters, fixed seed), every glyph
// already in the atlas, wrapped at 400 pixels, every quad's vertices written, against the least any layout over
// FreeType must do for the same text: look up each character's glyph and its advance (FT_Get_Char_Index and
// FT_Get_Advance, summed).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TextRenderingPrivate::Font;

// An absolute path, so the benchmark depends on the font being installed there. If the file cannot
// be read, fontData stays empty and BM_FreeTypeAdvances ends with its error message.
constexpr const char* kTextBenchmarkFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Shared by both benchmarks, so they work on the same characters. fontData outlives the set-up
// because FT_New_Memory_Face reads the caller's buffer without copying it: the bytes must stay in
// place and unchanged while a face is open.
struct TextBenchmarkScene {
    std::vector<char> fontData;
    Font* font = nullptr;
    std::u16string text;
};

void RegisterTextBenchmarkClasses()
{
    RegisterTextureObjectClassLifecycles();
    RegisterGUILayerClassLifecycles();
    RegisterTextClassLifecycles();
}

std::u16string MakeBenchmarkText(int32_t count)
{
    uint32_t state = 59;
    const auto next = [&state] {
        // A linear congruential step modulo 2^32. The lowest bits of such a generator repeat after
        // short periods, so the shift drops eight of them and leaves 24 bits for the remainders
        // taken below.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::u16string text;
    while (int32_t(text.size()) < count) {
        const int32_t letters = 2 + int32_t(next() % 8);
        // Both loops test the length, so the text has exactly count characters: a nine-letter word
        // starting at position 995 of 1,000 stops after five. Only a word's first letter draws the
        // extra number that makes about one in four a capital.
        for (int32_t i = 0; i < letters && int32_t(text.size()) < count; ++i)
            text.push_back(char16_t((i == 0 && next() % 4 == 0 ? 'A' : 'a') + next() % 26));
        if (int32_t(text.size()) < count)
            text.push_back(u' ');
    }
    return text;
}

// Builds the scene on the first call and returns that same one afterwards. A later call with
// another count still gets the first text, so both registrations must pass the same argument.
TextBenchmarkScene& Scene(int32_t count)
{
    static TextBenchmarkScene scene;
    if (scene.font != nullptr)
        return scene;
    StartObjectSystemForBenchmarks(&RegisterTextBenchmarkClasses);
    InstallTextureObjectHooks();
    GetGraphicsCaps().maxTextureSize = 4096;
    std::ifstream in(kTextBenchmarkFontPath, std::ios::binary);
    scene.fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Font* font =
        static_cast<Font*>(CreateObjectFromClassID(Font::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = Font::kDynamicFont;
    // The same 16 appears in the glyph request, the layout settings and FreeType's pixel size.
    // Change them together, or the two benchmarks no longer measure the same text at the same
    // size.
    font->m_FontSize = 16;
    font->m_FontData.assign(scene.fontData.begin(), scene.fontData.end());
    font->m_FontNames = {"DejaVu Sans"};
    auto* atlas = static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    atlas->Reset();
    atlas->InitTexture(256, 256, kTexFormatAlpha8, 0);
    font->m_Texture = atlas;
    font->AwakeFromLoad(0);
    // A non-null font is what tells later calls that the scene is built.
    scene.font = font;
    scene.text = MakeBenchmarkText(count);
    // Every glyph in the atlas before the timing.
    font->RequestCharactersInTexture(scene.text.data(), int32_t(scene.text.size()), 16, 0);
    return scene;
}

void BM_TextLayout(benchmark::State& state)
{
    TextBenchmarkScene& scene = Scene(int32_t(state.range(0)));
    TextRenderingPrivate::TextLayoutSettings settings;
    settings.font = scene.font;
    settings.fontSize = 16;
    // The height is far more than 1,000 characters can fill at this size, so only the width shapes
    // the lines.
    settings.extents = Vector2f(400.0f, 100000.0f);
    // Declared outside the loop, so the iterations share one vector, while the generator is built
    // anew each time and its construction is timed.
    std::vector<UIVertex> vertices;
    int32_t written = 0, lines = 0;
    for (auto _ : state) {
        TextRenderingPrivate::TextMeshGenerator generator(scene.text, settings, vertices);
        generator.Setup();
        generator.Generate();
        written = generator.GetVertexCount();
        lines = int32_t(generator.GetLines().size());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = double(written);
    state.counters["lines"] = double(lines);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TextLayout)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeAdvances(benchmark::State& state)
{
    TextBenchmarkScene& scene = Scene(int32_t(state.range(0)));
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(scene.fontData.data()),
                           FT_Long(scene.fontData.size()), 0, &face) != 0) {
        state.SkipWithError("FreeType cannot open the font");
        return;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, 16);
    for (auto _ : state) {
        FT_Fixed sum = 0;
        for (char16_t c : scene.text) {
            FT_Fixed advance = 0;
            // Scaled, unhinted advances come back in 16.16 fixed point: 10 pixels are 655,360. A
            // character the font lacks has index 0 and adds the advance of glyph 0.
            FT_Get_Advance(face, FT_Get_Char_Index(face, FT_ULong(c)), FT_LOAD_NO_HINTING, &advance);
            sum += advance;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeAdvances)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Google Benchmark forms these names from the function and its argument, so a change to Arg(1000)
// must be repeated here.
VEXIL_BENCHMARK_RATIO("BM_TextLayout/1000", "BM_FreeTypeAdvances/1000", 2.0);
