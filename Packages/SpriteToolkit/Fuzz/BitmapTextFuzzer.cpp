// libFuzzer target of bitmap text (Tools/RunFuzzer.sh BitmapTextFuzzer builds and runs it): a font's glyph and
// kerning records as data gives them (any count, codes in array or dictionary form, every number any 32 bits:
// NaN, infinities, zero and negative sizes; null glyphs, short gradient coordinates, any channel and gradient
// count) and a text mesh over it with the input's settings (anchor, scale, spacing, wrapping, inline styling,
// maxChars) showing the rest of the input as its text, with inline commands. The text is wrapped, counted, laid
// out and committed without a crash.
#include "Packages/SpriteToolkit/Text/TextMesh.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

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
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterObjectModelClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    RegisterRuntimeClassLifecycles();  // meshes, mesh filters and renderers among them
    InitializeClassRegistry();
    InitializeMessageHandlers();
    SetMainThreadID(CurrentThreadID());
    RegisterHeadlessKeyboardInternalCalls();
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    RegisterScriptingAPIClasses();
    ScriptingRuntimeInitialize();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    GetManagerContext().InitializeClassIDs();
    auto* manager = static_cast<TransilManager*>(
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("Packages.dll");
    manager->AwakeFromLoad(kDidLoadFromDisk);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

// The input read front to back; past its end every value is 0.
class BitmapTextFuzzReader {
public:
    BitmapTextFuzzReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    uint32_t Bits()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(Byte()) << (8 * i);
        return value;
    }
    // Small whole numbers most of the time (a font's metrics), any 32 bits now and then.
    float Number()
    {
        const uint8_t kind = Byte();
        if (kind < 200)
            return float(int(Byte()) - 64);
        const uint32_t bits = Bits();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    Vector3 Point() { return Vector3{Number(), Number(), Number()}; }
    std::string Rest(size_t most)
    {
        std::string text;
        while (m_At < m_Size && text.size() < most)
            text += char(m_Data[m_At++]);
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

sk2dFontChar* BitmapTextFuzzGlyph(BitmapTextFuzzReader& in)
{
    if (in.Byte() == 255)
        return nullptr;
    auto* glyph = Transil::New<sk2dFontChar>();
    glyph->p0 = in.Point();
    glyph->p1 = in.Point();
    glyph->uv0 = in.Point();
    glyph->uv1 = in.Point();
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
    BitmapTextFuzzReader in(data, size);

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
    text->set_scale(in.Point());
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
