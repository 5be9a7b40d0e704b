// libFuzzer target of bitmap text (Tools/RunFuzzer.sh BitmapTextFuzzer builds and runs it): a font's glyph and
// kerning records as data gives them (any count, codes in array or dictionary form, every number any 32 bits:
// NaN, infinities, zero and negative sizes; null glyphs, short gradient coordinates, any channel and gradient
// count) and a text mesh over it with the input's settings (anchor, scale, spacing, wrapping, inline styling,
// maxChars) showing the rest of the input as its text, with inline commands. The text is wrapped, counted, laid
// out and committed without a crash.
#include "Packages/SpriteToolkit/Text/TextMesh.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/TestSupport/FuzzInputReader.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Platform/Transil/String.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace SpriteToolkit;

int BitmapTextFuzzQuietConsole(int, const char*, va_list) { return 0; }

void BitmapTextFuzzStartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (getenv("VEXIL_FUZZ_VERBOSE") == nullptr)
        SetConsoleOutputHook(&BitmapTextFuzzQuietConsole);
    // Meshes, mesh filters and renderers among the runtime's classes.
    StartScriptEngine([] { RegisterRuntimeClassLifecycles(); });
    StartScriptAssemblies({"VexilEngine.dll", "Packages.dll"});
}

// Three numbers of the input.
Vector3 BitmapTextFuzzPoint(FuzzInputReader& in) { return Vector3{in.Number(), in.Number(), in.Number()}; }

sk2dFontChar* BitmapTextFuzzGlyph(FuzzInputReader& in)
{
    if (in.Byte() == 255)
        return nullptr;
    auto* glyph = Transil::New<sk2dFontChar>();
    glyph->p0 = BitmapTextFuzzPoint(in);
    glyph->p1 = BitmapTextFuzzPoint(in);
    glyph->uv0 = BitmapTextFuzzPoint(in);
    glyph->uv1 = BitmapTextFuzzPoint(in);
    glyph->flipped = (in.Byte() & 1) != 0;
    int32_t gradients = in.Byte() % 6;
    glyph->gradientUv = Transil::Array<Vector2>::New(gradients);
    for (int32_t k = 0; k < gradients; ++k)
        (*glyph->gradientUv)[k] = Vector2{in.Number(), in.Number()};
    glyph->advance = in.Number();
    glyph->channel = int32_t(in.Bits());
    return glyph;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BitmapTextFuzzStartEngine();
    FuzzInputReader in(data, size);

    auto* fontObject = Transil::New<VexilEngine::GameObject>(Transil::String::New("Font"));
    auto* font = fontObject->AddComponent<sk2dFontData>();
    const uint8_t flags = in.Byte();
    font->version = int32_t(in.Byte() % 4);
    font->lineHeight = in.Number();
    font->useDictionary = (flags & 1) != 0;
    font->isPacked = (flags & 2) != 0;
    font->textureGradients = (flags & 4) != 0;
    font->premultipliedAlpha = (flags & 8) != 0;
    font->gradientCount = int32_t(in.Bits());
    font->texelSize = Vector2{in.Number(), in.Number()};
    const int32_t glyphCount = in.Byte() % 140;
    if (font->useDictionary) {
        font->charDictKeys = Transil::List<int32_t>::New();
        font->charDictValues = Transil::List<sk2dFontChar*>::New();
        for (int32_t i = 0; i < glyphCount; ++i) {
            font->charDictKeys->Add(in.Byte() < 128 ? int32_t(in.Byte()) : int32_t(in.Bits()));
            font->charDictValues->Add(BitmapTextFuzzGlyph(in));
        }
        if ((flags & 16) != 0)
            font->charDictKeys->Add(10);  // lists of unequal length
    } else {
        font->chars = Transil::Array<sk2dFontChar*>::New(glyphCount);
        for (int32_t i = 0; i < glyphCount; ++i)
            (*font->chars)[i] = BitmapTextFuzzGlyph(in);
    }
    const int32_t pairs = in.Byte() % 8;
    font->kerning = Transil::Array<sk2dFontKerning*>::New(pairs);
    for (int32_t i = 0; i < pairs; ++i) {
        auto* pair = Transil::New<sk2dFontKerning>();
        pair->c0 = in.Byte();
        pair->c1 = in.Byte();
        pair->amount = in.Number();
        (*font->kerning)[i] = pair;
    }

    auto* go = Transil::New<VexilEngine::GameObject>(Transil::String::New("Text"));
    go->AddComponent<VexilEngine::MeshFilter>();
    go->AddComponent<VexilEngine::MeshRenderer>();
    auto* text = go->AddComponent<sk2dTextMesh>();
    const uint8_t settings = in.Byte();
    text->set_font(font);
    text->set_anchor(VexilEngine::TextAnchor(int32_t(in.Bits() % 12) - 1));
    text->set_scale(BitmapTextFuzzPoint(in));
    text->set_kerning((settings & 1) != 0);
    text->set_inlineStyling((settings & 2) != 0);
    text->set_formatting((settings & 4) != 0);
    text->set_useGradient((settings & 8) != 0);
    text->set_wordWrapWidth(int32_t(in.Bits() % 256) - 8);
    text->set_Spacing(in.Number());
    text->set_LineSpacing(in.Number());
    text->set_textureGradient(int32_t(in.Bits()));
    text->set_maxChars((settings & 16) != 0 ? int32_t(in.Bits()) : int32_t(in.Byte() % 80));
    text->set_text(Transil::String::New(in.Rest(512)));
    text->ForceBuild();
    text->set_color(VexilEngine::Color{in.Number(), 1, 1, 1});
    text->Commit();
    (void)text->NumTotalCharacters();
    (void)text->NumDrawnCharacters();
    (void)text->GetEstimatedMeshBoundsForString(text->get_text());
    VexilEngine::Object::DestroyImmediate(go);
    VexilEngine::Object::DestroyImmediate(fontObject);
    return 0;
}
