// Fuzz target: a font asset's records as data gives them (face info, glyph records and kerning pairs, every
// number any 32 bits: NaN, infinities, zero and negative sizes, duplicate and missing codes), read by the asset
// and used by a text laying out a rich string with the input's options (style, wrapping, kerning, alignment,
// overflow, auto-size). The asset is refused or read, and the text laid out or refused, without a crash and
// without a script exception escaping the layout.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/TestSupport/FuzzInputReader.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Renderers/RenderersRegistration.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace SdfText;

// Returns 0 for each message without formatting it, so a long run isn't slowed or flooded by
// engine output.
int FontFuzzQuietConsole(int, const char*, va_list) { return 0; }

// The engine is started once per process and then shared by all inputs, so whatever an input
// creates must be destroyed before the next one.
void FontFuzzStartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Setting the variable to any value, even an empty one, keeps the console, since getenv
    // returns null only when it is unset.
    if (getenv("VEXIL_FUZZ_VERBOSE") == nullptr)
        SetConsoleOutputHook(&FontFuzzQuietConsole);
    StartScriptEngine([] {
        RegisterRendererClassLifecycles();
        RegisterMeshClassLifecycles();
    });
    StartScriptAssemblies({"VexilEngine.dll", "Packages.dll"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontFuzzStartEngine();
    FuzzInputReader in(data, size);

    // The order of the reads below is the input format. An added or moved read shifts the meaning
    // of all later bytes, so saved inputs would then exercise something else.
    auto* face = Transil::New<FaceInfo>();
    face->Name = Transil::String::New("Fuzzed");
    face->PointSize = in.Number();
    face->Padding = in.Number();
    face->LineHeight = in.Number();
    face->Ascender = in.Number();
    face->Descender = in.Number();
    face->Underline = in.Number();
    face->UnderlineThickness = in.Number();
    face->SubSize = in.Number();
    face->SuperscriptOffset = in.Number();
    face->SubscriptOffset = in.Number();
    face->AtlasWidth = in.Number();
    face->AtlasHeight = in.Number();
    // Gives 0 to 47 glyphs, so an empty font is among the cases.
    const int32_t glyphCount = in.Byte() % 48;
    auto* glyphs = GlyphInfoList::New();
    for (int32_t i = 0; i < glyphCount; ++i) {
        auto* glyph = Transil::New<GlyphInfo>();
        const uint8_t code = in.Byte();
        // A byte below 128 is the code itself, so glyphs often match plain text: 65 gives "A". A
        // larger byte draws a fresh number of 17 bits, up to 131071, which goes beyond one UTF-16
        // unit.
        glyph->id = code < 128 ? code : int32_t(in.Bits() & 0x1FFFF);
        glyph->x = in.Number();
        glyph->y = in.Number();
        glyph->width = in.Number();
        glyph->height = in.Number();
        glyph->xOffset = in.Number();
        glyph->yOffset = in.Number();
        glyph->xAdvance = in.Number();
        glyphs->Add(glyph);
    }
    face->CharacterCount = glyphCount;
    auto* kerning = Transil::New<KerningTable>();
    const int32_t pairCount = in.Byte() % 16;
    for (int32_t i = 0; i < pairCount; ++i) {
        // Both codes are read into locals first because C++ doesn't fix the order in which
        // arguments are evaluated; only one read is left inside the call.
        const int32_t left = in.Byte();
        const int32_t right = in.Byte();
        kerning->kerningPairs->Add(Transil::New<KerningPair>(left, right, in.Number()));
    }

    // Each bit switches one option. For example 45 is 32 + 8 + 4 + 1: the three joined styles,
    // kerning, wrapping and a box of the input's size.
    const uint8_t flags = in.Byte();
    const uint8_t alignment = in.Byte() % 16;
    const uint8_t overflow = in.Byte() % 6;
    const float fontSize = in.Number();
    const float width = in.Number();
    const float height = in.Number();
    // The text is taken last, so the fixed fields before it keep their places whatever its length.
    const std::string text = in.Rest(400);

    try {
        auto* font = VexilEngine::ScriptableObject::CreateInstance<SdfTextMeshFont>();
        font->m_fontInfo = face;
        font->m_glyphInfoList = glyphs;
        font->m_kerningInfo = kerning;
        // The records are set directly on the fields, so this call has to come after them and
        // before the text takes the font.
        font->ReadFontDefinition();

        auto* owner = Transil::New<VexilEngine::GameObject>(Transil::String::New("Fuzzed Text"));
        auto* box = owner->AddComponent<TextContainer>();
        box->set_anchorPosition(TextContainerAnchors::TopLeft);
        if ((flags & 1) != 0) {
            box->set_width(width);
            box->set_height(height);
        }
        box->set_isAutoFitting(false);
        auto* mesh = owner->AddComponent<SdfTextMesh>();
        mesh->set_font(font);
        mesh->set_isOrthographic((flags & 2) != 0);
        mesh->set_enableWordWrapping((flags & 4) != 0);
        mesh->set_enableKerning((flags & 8) != 0);
        mesh->set_enableAutoSizing((flags & 16) != 0);
        // Bold, italic and underline together; small caps too.
        const int32_t style = ((flags & 32) != 0 ? 7 : 0) | ((flags & 128) != 0 ? 32 : 0);
        // With bits 32 and 128 both set the style is 7 | 32 = 39.
        mesh->set_fontStyle(static_cast<FontStyles>(style));
        mesh->set_alignment(static_cast<TextAlignmentOptions>(alignment));
        mesh->set_OverflowMode(static_cast<TextOverflowModes>(overflow));
        mesh->set_fontSize(fontSize);
        mesh->set_text(Transil::String::New(text));
        mesh->ForceMeshUpdate();
        // Passes two raw face numbers through the number formatting, so NaN and infinities reach
        // it too. With the bit clear, the second update lays out the same text again.
        if ((flags & 64) != 0)
            mesh->SetText2(Transil::String::New("{0:2} of {1}"), face->Ascender, face->PointSize);
        mesh->ForceMeshUpdate();
        // The text's object goes before the font, so no live text still refers to a destroyed
        // font.
        VexilEngine::Object::DestroyImmediate(owner, false);
        VexilEngine::Object::DestroyImmediate(font, false);
    } catch (const Transil::ScriptException& raised) {
        std::fprintf(stderr, "SdfFontAssetFuzzer: a script exception escaped: %s\n", raised.what());
        // A caught exception would otherwise look like a normal run; the trap ends the process so
        // that the fuzzer records the input as a crash.
        __builtin_trap();
    }
    return 0;
}
