// libFuzzer target of the UI graphics' serialized fields (Tools/RunFuzzer.sh UIFieldsFuzzer builds and runs it): the
// runs of UIFieldsRun.h, UITextFieldsRun.h and UIControlsFieldsRun.h on an overlay canvas, one after the other on
// the input's bytes (UIFieldsSeeds.h), the texts in DejaVu Sans. Whatever the bytes: no crash, no hang, no
// graphic's own vertex list above the canvas's limit and no rectangle that is not a finite number.
// With VEXIL_UI_FUZZ_SEEDS naming a folder, the target writes its seeds there (UIFieldsSeeds.h) and exits.
#include "Packages/UI/Fuzz/UIFieldsSeeds.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Heap.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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
// The engine, the canvas, the texture and the font, once.
void StartUIFuzzing()
{
    StartScriptEngine([] {
        RegisterMeshClassLifecycles();
        RegisterRenderingClassLifecycles();
        // Materials: the canvas's default materials are found again by their class, else one is made at every
        // call, and a mask's materials are destroyed only when found.
        RegisterShaderAssetClassLifecycles();
        RegisterTextureObjectClassLifecycles();
        RegisterCanvasClassLifecycles();
        RegisterTextClassLifecycles();
    });
    TextRenderingPrivate::Font::InitializeClass();
    StartScriptAssemblies({"VexilEngine.dll", "Packages.dll"});
    // The package's deferred destroys (a mask's render material) wait for the frame's delayed calls.
    CreateObjectFromClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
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
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartUIFuzzing();
    const char* folder = std::getenv("VEXIL_UI_FUZZ_SEEDS");
    if (folder == nullptr)
        return 0;
    int written = 0;
    for (const auto& [name, bytes] : VexilEngine::UI::Fuzz::MakeUIFieldSeeds(s_Root, s_Texture, s_Font)) {
        std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "UIFieldsFuzzer: could not write the seed %s in %s\n", name.c_str(), folder);
            std::exit(1);
        }
        ++written;
    }
    std::fprintf(stderr, "UIFieldsFuzzer: wrote %d seeds in %s\n", written, folder);
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VexilEngine::UI::Fuzz::FieldBytes in{data, size};
    if (!VexilEngine::UI::Fuzz::RunUIFields(s_Root, s_Texture, s_Font, in))
        __builtin_trap();
    // An input is a frame: what it destroyed deferred goes with the frame's delayed calls, and the native halves of
    // the script objects it left (text generators' results, vertex lists, events) with its finalizers, as the
    // player runs them.
    if (DelayedCallManager* delayed = GetDelayedCallManager())
        delayed->Update(kDelayedCallPassDynamicFrame);
    Transil::Heap::RunPendingFinalizers();
    return 0;
}
