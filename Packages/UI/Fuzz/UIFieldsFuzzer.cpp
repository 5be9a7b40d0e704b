// libFuzzer target of the UI graphics' serialized fields (Tools/RunFuzzer.sh UIFieldsFuzzer builds and runs it): the
// runs of UIFieldsRun.h and UITextFieldsRun.h on an overlay canvas, the texts in DejaVu Sans, then the controls and
// layout run of UIControlsFieldsRun.h on the same bytes. Whatever the bytes: no crash, no hang, no graphic's own
// vertex list above the canvas's limit and no rectangle that is not a finite number.
#include "Packages/UI/Fuzz/UIControlsFieldsRun.h"
#include "Packages/UI/Fuzz/UIFieldsRun.h"
#include "Packages/UI/Fuzz/UITextFieldsRun.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Heap.h"

#include <fstream>
#include <iterator>

namespace {
VexilEngine::Transform* s_Root = nullptr;
VexilEngine::Texture2D* s_Texture = nullptr;
VexilEngine::Font* s_Font = nullptr;

// DejaVu Sans at size 16 over a 256 x 256 atlas (null when the face is not installed: the texts then have none).
VexilEngine::Font* MakeFuzzFont()
{
    using NativeFont = TextRenderingPrivate::Font;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    if (!in)
        return nullptr;
    auto* font = static_cast<NativeFont*>(
        CreateObjectFromClassID(NativeFont::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = NativeFont::kDynamicFont;
    font->m_FontSize = 16;
    font->m_FontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->m_FontNames = {"Arial"};
    auto* atlas = static_cast<::Texture2D*>(
        CreateObjectFromClassID(::Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    atlas->Reset();
    atlas->InitTexture(256, 256, kTexFormatAlpha8, 0);
    font->m_Texture = atlas;
    font->AwakeFromLoad(0);
    return static_cast<VexilEngine::Font*>(GetOrCreateScriptingObject(font));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        StartScriptEngine([] {
            RegisterMeshClassLifecycles();
            RegisterRenderingClassLifecycles();
            RegisterTextureObjectClassLifecycles();
            RegisterCanvasClassLifecycles();
            RegisterTextClassLifecycles();
        });
        TextRenderingPrivate::Font::InitializeClass();
        StartScriptAssemblies({"VexilEngine.dll", "Packages.dll"});
        auto* canvasObject = Transil::New<VexilEngine::GameObject>(Transil::String::New("Canvas"));
        canvasObject->AddComponent<VexilEngine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<VexilEngine::Canvas>();
        reinterpret_cast<::UI::Canvas*>(canvas->GetCachedPtr())->SetRenderMode(0);
        s_Root = canvasObject->get_transform();
        Transil::GCHandleNew(s_Root);
        auto* texture = static_cast<VexilEngine::Texture2D*>(Transil::NewObject(VexilEngine::Texture2D::StaticClass()));
        texture->Ctor(16, 16, VexilEngine::Texture2D::kFormatARGB32, false);
        auto* pixels = Transil::Array<VexilEngine::Color>::New(16 * 16);
        for (int32_t i = 0; i < 16 * 16; ++i)
            pixels->Data()[i] = VexilEngine::Color{1.0f, 1.0f, 1.0f, float(i % 16) / 15.0f};
        texture->SetPixels(pixels);
        texture->Apply(false, false);
        s_Texture = texture;
        Transil::GCHandleNew(s_Texture);
        s_Font = MakeFuzzFont();
        if (s_Font != nullptr)
            Transil::GCHandleNew(s_Font);
        return true;
    }();
    (void)started;
    if (!VexilEngine::UI::Fuzz::RunStoredFields(s_Root, s_Texture, data, size))
        __builtin_trap();
    if (!VexilEngine::UI::Fuzz::RunTextFields(s_Root, s_Font, data, size))
        __builtin_trap();
    VexilEngine::Canvas::SendWillRenderCanvases();
    if (!VexilEngine::UI::Fuzz::RunControlFields(s_Root, data, size))
        __builtin_trap();
    return 0;
}
