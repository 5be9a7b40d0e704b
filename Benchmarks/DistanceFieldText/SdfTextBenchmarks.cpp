// The distance-field text against bare script code doing the least of the same work, in the same run, on the
// DejaVu Sans asset the build makes:
// - BM_SdfGenerateTextMesh/1000: one layout pass of 1,000 characters with colour and bold tags, wrapped at 400
//   units, the mesh handed over, against BM_PlainAdvanceSum/1000, the glyph lookup and advance x scale summed
//   over the same characters. Goal: at most 12x.
// - BM_SdfSetTextUnchanged: SetText with the same format and number again, against BM_OrdinalEqualsBare, the
//   format compared with an equal copy. Goal: at most 3x, and no collected-heap bytes.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"
#include "Benchmarks/Common/AllocationCounter.h"
#include "Benchmarks/Common/ScriptManagerSetup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace SdfText;

// Every benchmark below calls this before it makes a string, font or component. The flag lasts for
// the whole process, so the first benchmark to run does the start, outside its timed loop, and
// later calls return at once.
void SdfBenchStartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine([] {
        RegisterRendererClassLifecycles();
        RegisterMeshClassLifecycles();
        RegisterMeshRendererClassLifecycles();
    });
    StartBenchmarkScriptManager({"VexilEngine.dll", "Packages.dll"});
    // Behaviour managers are made only if none exist yet, so a start that already made them does
    // not end with a second set.
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

// Reads one number from a one-line record by searching for the quoted key, a colon and one space.
// The closing quote is part of the pattern, so the key x does not match xOffset or xAdvance. A
// missing key gives 0; a key followed by something that is not a number makes std::stof throw.
float SdfBenchField(const std::string& line, const char* key)
{
    std::string pattern = std::string("\"") + key + "\": ";
    size_t at = line.find(pattern);
    return at == std::string::npos ? 0.0f : std::stof(line.substr(at + pattern.size()));
}

// The generator's asset source read back (one record per line, as it writes them).
SdfTextMeshFont* SdfBenchDejaVu()
{
    // The font is parsed and built on the first call and shared afterwards, so the mesh benchmark
    // and the plain sum look up the same glyph records.
    static SdfTextMeshFont* s_Font = nullptr;
    if (s_Font != nullptr)
        return s_Font;
    std::ifstream in(VEXIL_SDF_FONT_SOURCE);
    std::string line;
    auto* face = Transil::New<FaceInfo>();
    std::vector<GlyphInfo*> glyphs;
    auto* kerning = Transil::New<KerningTable>();
    // Each line is sorted by a key that marks its kind: face, glyph or kerning pair. Lines with
    // none of the three are skipped, and glyphs keep the order of the file.
    while (std::getline(in, line)) {
        if (line.find("\"m_fontInfo\"") != std::string::npos) {
            face->PointSize = SdfBenchField(line, "PointSize");
            face->Padding = 0;  // the records already hold it
            face->LineHeight = SdfBenchField(line, "LineHeight");
            face->Ascender = SdfBenchField(line, "Ascender");
            face->Descender = SdfBenchField(line, "Descender");
            face->Underline = SdfBenchField(line, "Underline");
            face->AtlasWidth = SdfBenchField(line, "AtlasWidth");
            face->AtlasHeight = SdfBenchField(line, "AtlasHeight");
        } else if (line.find("\"xAdvance\"") != std::string::npos) {
            auto* glyph = Transil::New<GlyphInfo>();
            // The id goes through a float, which is exact for whole numbers up to 16,777,216 and
            // so holds any Unicode code point (at most 1,114,111).
            glyph->id = static_cast<int32_t>(SdfBenchField(line, "id"));
            glyph->x = SdfBenchField(line, "x");
            glyph->y = SdfBenchField(line, "y");
            glyph->width = SdfBenchField(line, "width");
            glyph->height = SdfBenchField(line, "height");
            glyph->xOffset = SdfBenchField(line, "xOffset");
            glyph->yOffset = SdfBenchField(line, "yOffset");
            glyph->xAdvance = SdfBenchField(line, "xAdvance");
            glyphs.push_back(glyph);
        } else if (line.find("\"AscII_Left\"") != std::string::npos) {
            kerning->AddKerningPair(static_cast<int32_t>(SdfBenchField(line, "AscII_Left")),
                                    static_cast<int32_t>(SdfBenchField(line, "AscII_Right")),
                                    SdfBenchField(line, "XadvanceOffset"));
        }
    }
    // The count comes from the glyph records actually read, not from a field in the file, so it
    // matches the array filled below.
    face->CharacterCount = static_cast<int32_t>(glyphs.size());
    s_Font = VexilEngine::ScriptableObject::CreateInstance<SdfTextMeshFont>();
    s_Font->AddFaceInfo(face);
    auto* array = Transil::Array<GlyphInfo*>::New(face->CharacterCount);
    for (int32_t i = 0; i < face->CharacterCount; ++i)
        array->Set(i, glyphs[static_cast<size_t>(i)]);
    s_Font->AddGlyphInfo(array);
    s_Font->AddKerningInfo(kerning);
    // This comes after the face, glyphs and kerning pairs have all been handed over, so that the
    // definition is read from a complete font.
    s_Font->ReadFontDefinition();
    return s_Font;
}

// 1,000 visible characters: words of five letters, every fourth word coloured and every seventh bold.
std::string SdfBenchText(int count, std::string* plain)
{
    // The tagged text is returned, while the same characters without tags are appended to plain,
    // which must not be null and is not cleared first. Spaces count as visible: for 1,000, 166
    // words with their spaces make 996 characters and a last word of four letters, efgh, completes
    // it.
    std::string text;
    int visible = 0;
    for (int word = 0; visible < count; ++word) {
        // Word 0 meets both conditions and becomes <#ff8000><b>abcde</b></color>; word 4 is only
        // coloured and word 7 only bold. The bold tag opens last and closes first, so the tags
        // stay properly nested.
        bool coloured = word % 4 == 0;
        bool bold = word % 7 == 0;
        if (coloured)
            text += "<#ff8000>";
        if (bold)
            text += "<b>";
        for (int k = 0; k < 5 && visible < count; ++k, ++visible) {
            // The start letter moves by three per word and wraps after z: word 0 is abcde, word 1
            // defgh, and word 8 starts at 24 and reads yzabc.
            char c = static_cast<char>('a' + (word * 3 + k) % 26);
            text += c;
            *plain += c;
        }
        if (bold)
            text += "</b>";
        if (coloured)
            text += "</color>";
        // No space is added once the count is reached, so the text never runs one character over.
        if (visible < count) {
            text += ' ';
            *plain += ' ';
            ++visible;
        }
    }
    return text;
}

// Builds a text object with its own container, on the shared font. The engine must be running
// already. A width of 0 or less leaves the container's own width as it is.
SdfTextMesh* SdfBenchMakeText(float width)
{
    auto* owner = Transil::New<VexilEngine::GameObject>(Transil::String::New("Bench Text"));
    auto* box = owner->AddComponent<TextContainer>();
    box->set_anchorPosition(TextContainerAnchors::TopLeft);
    if (width > 0)
        box->set_width(width);
    box->set_isAutoFitting(false);
    auto* text = owner->AddComponent<SdfTextMesh>();
    text->set_font(SdfBenchDejaVu());
    text->set_isOrthographic(true);
    text->set_enableWordWrapping(true);
    return text;
}

// The text is set once and only the forced update is timed, so each iteration lays out the same
// source again. The plain copy is not used here.
void BM_SdfGenerateTextMesh(benchmark::State& state)
{
    SdfBenchStartEngine();
    std::string plain;
    std::string source = SdfBenchText(static_cast<int>(state.range(0)), &plain);
    SdfTextMesh* text = SdfBenchMakeText(400);
    text->set_text(Transil::String::New(source));
    // One untimed pass first, so that work done only on the first layout stays out of the
    // measurement.
    text->ForceMeshUpdate();
    for (auto _ : state) {
        text->ForceMeshUpdate();
        benchmark::DoNotOptimize(text->get_textInfo()->lineCount);
    }
    // Reports the line count beside the time, which shows whether the text really wrapped at the
    // given width.
    state.counters["lines"] = text->get_textInfo()->lineCount;
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SdfGenerateTextMesh)->Arg(1000);

// Uses only the untagged copy, so its lookups cover the characters the mesh benchmark shows,
// without the tag characters.
void BM_PlainAdvanceSum(benchmark::State& state)
{
    SdfBenchStartEngine();
    std::string plain;
    SdfBenchText(static_cast<int>(state.range(0)), &plain);
    SdfTextMeshFont* font = SdfBenchDejaVu();
    GlyphDictionary* glyphs = font->m_characterDictionary;
    // Advances are stored at the font's own point size; a font made at 72 points would give a
    // scale of 0.5 here.
    float scale = 36.0f / font->m_fontInfo->PointSize;
    for (auto _ : state) {
        float sum = 0;
        for (char c : plain) {
            GlyphInfo* glyph = nullptr;
            // The cast keeps a char above 127 from becoming a negative key where char is signed. A
            // character without a glyph adds nothing to the sum.
            if (glyphs->TryGetValue(static_cast<unsigned char>(c), glyph))
                sum += glyph->xAdvance * scale;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PlainAdvanceSum)->Arg(1000);

// The two strings have equal contents but are separate objects, so comparing pointers is not
// enough to find that the format is unchanged.
void BM_SdfSetTextUnchanged(benchmark::State& state)
{
    SdfBenchStartEngine();
    SdfTextMesh* text = SdfBenchMakeText(0);
    Transil::String* format = Transil::String::New("Gold {0} of {1}");
    Transil::String* same = Transil::String::New("Gold {0} of {1}");
    // The first call stores the format and numbers, so that every timed call is a repeat.
    text->SetText2(format, 125.0f, 300.0f);
    // Created after the strings and the first call, so that their allocations come before the
    // counted part.
    AllocationCounter allocations;
    for (auto _ : state) {
        text->SetText2(same, 125.0f, 300.0f);
        benchmark::DoNotOptimize(text->m_charArray_Length);
    }
    allocations.Report(state);
}
BENCHMARK(BM_SdfSetTextUnchanged);

void BM_OrdinalEqualsBare(benchmark::State& state)
{
    SdfBenchStartEngine();
    Transil::String* format = Transil::String::New("Gold {0} of {1}");
    Transil::String* same = Transil::String::New("Gold {0} of {1}");
    for (auto _ : state) {
        // Passing both pointers through DoNotOptimize makes the compiler treat them as unknown in
        // each iteration, so it cannot move the comparison out of the loop.
        benchmark::DoNotOptimize(format);
        benchmark::DoNotOptimize(same);
        // Lengths are compared first, so memcmp never reads past the shorter string. Here both
        // have 15 characters, so 30 bytes are compared.
        bool equal = format->Length() == same->Length() &&
                     std::memcmp(format->Chars(), same->Chars(), sizeof(char16_t) * size_t(format->Length())) == 0;
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_OrdinalEqualsBare);

}  // namespace

// The names must match the registered ones, including the /1000 that Arg(1000) adds; a changed
// argument has to be changed here too.
VEXIL_BENCHMARK_RATIO("BM_SdfGenerateTextMesh/1000", "BM_PlainAdvanceSum/1000", 12.0);
VEXIL_BENCHMARK_RATIO("BM_SdfSetTextUnchanged", "BM_OrdinalEqualsBare", 3.0);
