// The UI library's event delivery against the same work written as a plain loop, in the same run:
// - BM_ExecuteHierarchy/8: a pointer-down sent through ExecuteEvents.ExecuteHierarchy from a leaf eight levels
//   below its one handler, four components on each level, against
//   BM_PlainHandlerWalk/8, the same chain walked by a C++ loop: each level's components through the same engine
//   component query, a cast to the handler interface, the call. Goal: at most 3x, and no collected-heap bytes per
//   event once the pools hold their lists.
// - BM_CanvasRebuild/1000: 1,000 simple images of one canvas marked dirty (vertices and material), then the canvas
//   update registry's rebuild (Canvas.SendWillRenderCanvases: OnFillVBO, the modifier queries, SetVertices, the
//   materials) and the canvas's batch build, against
//   BM_CanvasBatchBuild/1000, the same renderers given the same vertices by a C++ loop of SetVertices and the same
//   batch build. Nothing is drawn. Goal: at most 3x.
// - BM_UIEventFrame/1000: the touch module's frame for one moving finger (its pointer data, the event system's ray
//   cast through a GraphicRaycaster over 1,000 images of an overlay canvas, 3 of them under the finger, the move's
//   exit and enter), against
//   BM_PlainRectHitLoop/1000, the same rectangles' world corners read through RectTransform.GetWorldCorners, the
//   point tested against each in C++ and the hits sorted by depth. Goal: at most 3x, no collected-heap bytes.
// - BM_InputFieldTyping/200: a focused single-line input field on the on-screen keyboard path, one character
//   appended to the keyboard's text per iteration (back to one character after 200), then the field's LateUpdate
//   (the keyboard's text taken in, the label window measured by the field's generator) and the registry's rebuild
//   (the label's own generator and vertices, the caret mesh), against
//   BM_TextPopulate/200, the same label strings given to one TextGenerator.Populate with the label's settings.
//   Goal: at most 3x.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Benchmarks/Common/AllocationCounter.h"
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ScriptManagerSetup.h"

#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Core/GraphicRaycaster.h"
#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/ExecuteEvents.h"
#include "Packages/UI/EventSystems/InputModules.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/InputField/InputField.h"
#include "Packages/UI/Text/Text.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/ScriptingAPI/TouchScreenKeyboard.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace UIBench {

// The chain's one handler: counts its pointer-downs.
struct DownCounter : VexilEngine::EventSystems::UIBehaviour {
    TRANSIL_CLASS(DownCounter);
    TRANSIL_DECLARE_FIELD(int32_t, count);
    void OnPointerDown(VexilEngine::EventSystems::PointerEventData*) { ++count; }
};
TRANSIL_DEFINE_CLASS(DownCounter, "UIBench", "DownCounter", "TestScripts", VexilEngine::EventSystems::UIBehaviour)
{
    b.Interface<VexilEngine::EventSystems::IPointerDownHandler>();
    TRANSIL_METHOD(OnPointerDown);
}

// The other components of each level: handlers of nothing.
struct Filler : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Filler);
};
TRANSIL_DEFINE_CLASS(Filler, "UIBench", "Filler", "TestScripts", VexilEngine::TransilBehaviour) {}

}  // namespace UIBench

// In a namespace of its own: the batched builds compile the program's files as one unit.
namespace UIBench {
namespace {

using namespace VexilEngine;
using namespace VexilEngine::EventSystems;

// The on-screen keyboard the typing benchmark types into: the platform's keyboard calls answered here.
struct BenchKeyboard {
    bool active = false;
    std::u16string text;
};
BenchKeyboard s_Keyboard;
using KeyboardArguments = VexilEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;
void KeyboardOpen(TouchScreenKeyboard* self, KeyboardArguments*, Transil::String* text, Transil::String*)
{
    self->m_Ptr = &s_Keyboard;
    s_Keyboard.active = true;
    s_Keyboard.text = text != nullptr ? std::u16string(text->View()) : std::u16string();
}
void KeyboardDestroy(TouchScreenKeyboard* self) { self->m_Ptr = nullptr; }
Transil::String* KeyboardGetText(TouchScreenKeyboard*)
{
    return Transil::String::NewUtf16(s_Keyboard.text.data(), int32_t(s_Keyboard.text.size()));
}
void KeyboardSetText(TouchScreenKeyboard*, Transil::String* value)
{
    s_Keyboard.text = value != nullptr ? std::u16string(value->View()) : std::u16string();
}
void KeyboardSetHideInput(bool) {}
bool KeyboardActive(TouchScreenKeyboard* self) { return self->m_Ptr != nullptr && s_Keyboard.active; }
void KeyboardSetActive(TouchScreenKeyboard*, bool value) { s_Keyboard.active = value; }
bool KeyboardNever(TouchScreenKeyboard*) { return false; }
template <class F>
void RegisterKeyboardCall(const char* name, F* function)
{
    RegisterInternalCall(name, reinterpret_cast<const void*>(function));
}
void RegisterBenchKeyboard()
{
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                         KeyboardOpen);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::Destroy", KeyboardDestroy);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::get_text", KeyboardGetText);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::set_text", KeyboardSetText);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::set_hideInput", KeyboardSetHideInput);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::get_active", KeyboardActive);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::set_active", KeyboardSetActive);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::get_done", KeyboardNever);
    RegisterKeyboardCall("VexilEngine.TouchScreenKeyboard::get_wasCanceled", KeyboardNever);
}

}  // namespace

// Shared with the program's other files (LayoutBenchmarks.cpp).
void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The canvas and what its batch build makes (meshes) and asks (cameras); the shader assets, for the canvas's
    // default material ("UI/Default", a shader of its properties listed in the script mapper).
    InitializeDefaultResourceRegistry();
    Tessary::CreateGlobalProperties();
    StartScriptEngine([] {
        RegisterShaderAssetClassLifecycles();
        RegisterMeshClassLifecycles();
        RegisterRenderingClassLifecycles();
        RegisterTextureObjectClassLifecycles();
        RegisterCanvasClassLifecycles();
        RegisterTextClassLifecycles();
    });
    TextRenderingPrivate::Font::InitializeClass();
    // Over the headless player's keyboard calls, before any is first called.
    RegisterBenchKeyboard();
    InstallShaderAssetHooks();
    auto* mapper = MakeBenchmarkManager<ScriptMapper>();
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
    auto* shader = MakeBenchmarkManager<::Shader>();
    shader->Reset();
    shader->SetScriptTextAndProcess(
        "Shader \"UI/Default\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} "
        "_Stencil (\"Id\", Float) = 0 _StencilComp (\"Comp\", Float) = 8 _ColorMask "
        "(\"Mask\", Float) = 15 } SubShader { Pass { } } }");
    mapper->AddShader(shader, "UI/Default");
    MakeBenchmarkManager<DelayedCallManager>();
    StartBenchmarkScriptManager({"VexilEngine.dll", "Packages.dll", "TestScripts.dll"});
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

namespace {

// A chain of depth + 1 levels, the handler on the top one; each level holds its transform and three behaviours.
struct Chain {
    std::vector<GameObject*> levels;  // levels[0] is the leaf
    DownCounter* handler = nullptr;
    PointerEventData* data = nullptr;
    EventSystem* system = nullptr;

    explicit Chain(int depth)
    {
        GameObject* holder = Transil::New<GameObject>(Transil::String::New("EventSystem"));
        system = holder->AddComponent<EventSystem>();
        data = Transil::New<PointerEventData>(system);
        GameObject* parent = nullptr;
        for (int level = depth; level >= 0; --level) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Level"));
            if (parent != nullptr)
                go->get_transform()->set_parent(parent->get_transform());
            go->AddComponent<Filler>();
            go->AddComponent<Filler>();
            if (level == depth)
                handler = go->AddComponent<DownCounter>();
            else
                go->AddComponent<Filler>();
            levels.insert(levels.begin(), go);
            parent = go;
        }
    }
    ~Chain()
    {
        VexilEngine::Object::DestroyImmediate(levels.back());
        VexilEngine::Object::DestroyImmediate(system->get_gameObject());
        Transil::Heap::RunPendingFinalizers();
    }
};

void BM_ExecuteHierarchy(benchmark::State& state)
{
    StartEngineOnce();
    Chain chain(int(state.range(0)));
    auto send = [&] {
        return ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(chain.levels[0], chain.data,
                                                                    ExecuteEvents::get_pointerDownHandler());
    };
    if (send() != chain.levels.back())
        state.SkipWithError("the event did not reach the top level's handler");
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(send());
    counter.Report(state);
}
BENCHMARK(BM_ExecuteHierarchy)->Arg(8);

// The same walk by hand: the same component query into one list, the same cast and call.
void BM_PlainHandlerWalk(benchmark::State& state)
{
    StartEngineOnce();
    Chain chain(int(state.range(0)));
    VexilEngine::UI::ComponentList* components = VexilEngine::UI::ComponentList::New(8);
    auto walk = [&]() -> GameObject* {
        for (VexilEngine::Transform* t = chain.levels[0]->get_transform(); t != nullptr; t = t->get_parent()) {
            GameObject* go = t->get_gameObject();
            go->GetComponents<Component>(components);
            bool handled = false;
            for (int32_t i = 0; i < components->Count(); ++i) {
                auto* handler = Transil::As<IPointerDownHandler>(components->get_Item(i));
                if (handler == nullptr)
                    continue;
                handler->OnPointerDown(chain.data);
                handled = true;
            }
            if (handled)
                return go;
        }
        return nullptr;
    };
    if (walk() != chain.levels.back())
        state.SkipWithError("the walk did not reach the top level's handler");
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(walk());
    counter.Report(state);
}
BENCHMARK(BM_PlainHandlerWalk)->Arg(8);

VEXIL_BENCHMARK_RATIO("BM_ExecuteHierarchy/8", "BM_PlainHandlerWalk/8", 3.0);

// An overlay canvas of simple images without sprites, 20 pixels square, on a 1000 x 1000 screen: three stacked about
// (500, 500), the rest on a grid of 24 pixels (rows of 40) that leaves the band from y 500 to 560 free. The
// registry has rebuilt them and the canvas has placed them once.
struct ImageCanvas {
    ScreenManager screen;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
    std::vector<VexilEngine::UI::Image*> images;
    VexilEngine::UI::GraphicRaycaster* raycaster = nullptr;

    explicit ImageCanvas(int count)
    {
        screen.SetSize(1000.0f, 1000.0f);
        SetScreenManager(&screen);
        root = Transil::New<GameObject>(Transil::String::New("Canvas"));
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        Native()->SetRenderMode(0);
        raycaster = root->AddComponent<VexilEngine::UI::GraphicRaycaster>();
        // The root covers the screen: its lower left at the screen's (no frame drives it here).
        Transil::Cast<RectTransform>(root->get_transform())->set_sizeDelta(Vector2{1000.0f, 1000.0f});
        root->get_transform()->set_position(Vector3{500.0f, 500.0f, 0.0f});
        for (int i = 0; i < count; ++i) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Image"));
            go->AddComponent<RectTransform>();
            auto* rect = Transil::Cast<RectTransform>(go->get_transform());
            rect->SetParent(root->get_transform(), false);
            rect->set_anchorMin(Vector2{0, 0});
            rect->set_anchorMax(Vector2{0, 0});
            rect->set_sizeDelta(Vector2{20, 20});
            // Three of them stacked under (500, 500), the rest on a grid clear of it.
            const bool stacked = i < 3;
            const float x = stacked ? 500.0f + float(i) : 20.0f + float(i % 40) * 24.0f;
            const float y = stacked ? 500.0f : 20.0f + float(i / 40) * 24.0f + (i / 40 >= 20 ? 40.0f : 0.0f);
            rect->set_anchoredPosition(Vector2{x, y});
            images.push_back(go->AddComponent<VexilEngine::UI::Image>());
        }
        VexilEngine::UI::CanvasUpdateRegistry::get_instance();
        Canvas::SendWillRenderCanvases();
        Native()->PrepareForRendering();
    }
    ~ImageCanvas()
    {
        VexilEngine::Object::DestroyImmediate(root);
        Canvas::SendWillRenderCanvases();
        Transil::Heap::RunPendingFinalizers();
        SetScreenManager(nullptr);
    }
    ::UI::Canvas* Native() { return reinterpret_cast<::UI::Canvas*>(canvas->GetCachedPtr()); }
};

void BM_CanvasRebuild(benchmark::State& state)
{
    StartEngineOnce();
    ImageCanvas scene(int(state.range(0)));
    auto rebuild = [&] {
        for (VexilEngine::UI::Image* image : scene.images) {
            image->SetVerticesDirty();
            image->SetMaterialDirty();
        }
        Canvas::SendWillRenderCanvases();
        scene.Native()->PrepareForRendering();
    };
    rebuild();
    rebuild();
    AllocationCounter counter;
    for (auto _ : state)
        rebuild();
    counter.Report(state);
}
BENCHMARK(BM_CanvasRebuild)->Arg(1000);

void BM_CanvasBatchBuild(benchmark::State& state)
{
    StartEngineOnce();
    ImageCanvas scene(int(state.range(0)));
    std::vector<CanvasRenderer*> renderers;
    std::vector<Transil::List<VexilEngine::UIVertex>*> vertices;
    for (VexilEngine::UI::Image* image : scene.images) {
        renderers.push_back(image->get_canvasRenderer());
        auto* list = Transil::List<VexilEngine::UIVertex>::New(4);
        VexilEngine::UI::VertexList* filled = VexilEngine::UI::VertexList::New(4);
        image->OnFillVBO(filled);
        for (int32_t i = 0; i < filled->Count(); ++i)
            list->Add(filled->get_Item(i));
        vertices.push_back(list);
    }
    auto build = [&] {
        for (size_t i = 0; i < renderers.size(); ++i)
            renderers[i]->SetVertices(vertices[i]);
        scene.Native()->PrepareForRendering();
    };
    build();
    AllocationCounter counter;
    for (auto _ : state)
        build();
    counter.Report(state);
}
BENCHMARK(BM_CanvasBatchBuild)->Arg(1000);

VEXIL_BENCHMARK_RATIO("BM_CanvasRebuild/1000", "BM_CanvasBatchBuild/1000", 3.0);

// The finger moves between the stacked images and a point clear of every image, so each frame sends exits or
// enters.
Touch FingerAt(int frame)
{
    Touch touch{};
    touch.m_FingerId = 0;
    touch.m_Position = (frame & 1) == 0 ? Vector2{505.0f, 505.0f} : Vector2{505.0f, 560.0f};
    touch.m_Phase = frame == 0 ? TouchPhase::Began : TouchPhase::Moved;
    return touch;
}

void BM_UIEventFrame(benchmark::State& state)
{
    StartEngineOnce();
    ImageCanvas scene(int(state.range(0)));
    GameObject* holder = Transil::New<GameObject>(Transil::String::New("EventSystem"));
    holder->SetActive(false);
    auto* system = holder->AddComponent<EventSystem>();
    auto* module = holder->AddComponent<TouchInputModule>();
    holder->SetActive(true);
    EventSystem::s_Current = system;
    int frame = 0;
    auto step = [&]() -> int32_t {
        bool pressed = false, released = false;
        PointerEventData* data = module->GetTouchPointerEventData(FingerAt(frame++), pressed, released);
        module->ProcessMove(data);
        return data->pointerCurrentRaycast.depth;
    };
    for (int i = 0; i < 4; ++i)
        step();
    if (step() < 0 || !IsLive(module->GetLastPointerEventData(0)->pointerEnter))
        state.SkipWithError("the finger found none of the stacked images");
    step();
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(step());
    counter.Report(state);
    VexilEngine::Object::DestroyImmediate(holder);
    EventSystem::s_Current = nullptr;
}
BENCHMARK(BM_UIEventFrame)->Arg(1000);

void BM_PlainRectHitLoop(benchmark::State& state)
{
    StartEngineOnce();
    ImageCanvas scene(int(state.range(0)));
    auto* corners = Transil::Array<Vector3>::New(4);
    std::vector<std::pair<int32_t, VexilEngine::UI::Image*>> hits;
    hits.reserve(scene.images.size());
    int frame = 0;
    auto loop = [&]() -> size_t {
        const Vector2 p = FingerAt(frame++).m_Position;
        hits.clear();
        for (VexilEngine::UI::Image* image : scene.images) {
            image->get_rectTransform()->GetWorldCorners(corners);
            const Vector3* c = corners->Data();
            if (p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y)
                hits.emplace_back(image->get_depth(), image);
        }
        std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        return hits.size();
    };
    if (loop() != 3)
        state.SkipWithError("the plain loop did not find the three stacked images");
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(loop());
    counter.Report(state);
}
BENCHMARK(BM_PlainRectHitLoop)->Arg(1000);

VEXIL_BENCHMARK_RATIO("BM_UIEventFrame/1000", "BM_PlainRectHitLoop/1000", 3.0);

// DejaVu Sans (the built-in font's face) at size 16 over a 512 x 512 atlas.
Font* BenchFont()
{
    static Font* s_Font = nullptr;
    if (s_Font != nullptr)
        return s_Font;
    using NativeFont = TextRenderingPrivate::Font;
    auto* font = static_cast<NativeFont*>(
        CreateObjectFromClassID(NativeFont::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->m_ConvertCase = NativeFont::kDynamicFont;
    font->m_FontSize = 16;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    font->m_FontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->m_FontNames = {"Arial"};
    auto* atlas = static_cast<::Texture2D*>(
        CreateObjectFromClassID(::Texture2D::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    atlas->Reset();
    atlas->InitTexture(512, 512, kTexFormatAlpha8, 0);
    font->m_Texture = atlas;
    font->AwakeFromLoad(0);
    s_Font = static_cast<Font*>(GetOrCreateScriptingObject(font));
    Transil::GCHandleNew(s_Font);
    return s_Font;
}

// The keyboard's texts of 1 to count characters: a repeating sentence.
std::vector<std::u16string> TypedTexts(int count)
{
    const std::u16string sentence = u"The quick brown fox jumps over the lazy dog. ";
    std::vector<std::u16string> texts;
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        text.push_back(sentence[size_t(i) % sentence.size()]);
        texts.push_back(text);
    }
    return texts;
}

// An overlay canvas with one single-line input field 3000 units wide (every label fits), focused on the keyboard
// path, its caret drawn.
struct FieldCanvas {
    ScreenManager screen;
    GameObject* root = nullptr;
    VexilEngine::UI::InputField* field = nullptr;
    VexilEngine::UI::Text* label = nullptr;

    FieldCanvas()
    {
        screen.SetSize(1000.0f, 1000.0f);
        SetScreenManager(&screen);
        TouchScreenKeyboard::SetSupportedForTests(1);
        root = Transil::New<GameObject>(Transil::String::New("Canvas"));
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<Canvas>();
        reinterpret_cast<::UI::Canvas*>(canvas->GetCachedPtr())->SetRenderMode(0);
        auto* go = Transil::New<GameObject>(Transil::String::New("Field"));
        go->AddComponent<RectTransform>();
        go->get_transform()->SetParent(root->get_transform(), false);
        Transil::Cast<RectTransform>(go->get_transform())->set_sizeDelta(Vector2{3000.0f, 30.0f});
        go->SetActive(false);
        field = go->AddComponent<VexilEngine::UI::InputField>();
        auto* labelObject = Transil::New<GameObject>(Transil::String::New("Label"));
        labelObject->AddComponent<RectTransform>();
        labelObject->get_transform()->SetParent(go->get_transform(), false);
        Transil::Cast<RectTransform>(labelObject->get_transform())->set_sizeDelta(Vector2{3000.0f, 30.0f});
        label = labelObject->AddComponent<VexilEngine::UI::Text>();
        label->set_font(BenchFont());
        label->set_supportRichText(false);
        field->set_textComponent(label);
        field->set_shouldHideMobileInput(true);
        field->set_caretBlinkRate(0.0f);
        go->SetActive(true);
        field->ActivateInputField();
        field->LateUpdate();
        Canvas::SendWillRenderCanvases();
    }
    ~FieldCanvas()
    {
        VexilEngine::Object::DestroyImmediate(root);
        Canvas::SendWillRenderCanvases();
        Transil::Heap::RunPendingFinalizers();
        TouchScreenKeyboard::SetSupportedForTests(-1);
        VexilEngine::UI::InputField::ResetForTests();
        SetScreenManager(nullptr);
    }
};

void BM_InputFieldTyping(benchmark::State& state)
{
    StartEngineOnce();
    FieldCanvas scene;
    if (!scene.field->get_isFocused() || !s_Keyboard.active)
        state.SkipWithError("the field did not take the keyboard");
    const std::vector<std::u16string> texts = TypedTexts(int(state.range(0)));
    size_t next = 0;
    auto type = [&] {
        s_Keyboard.text = texts[next];
        next = (next + 1) % texts.size();
        scene.field->LateUpdate();
        Canvas::SendWillRenderCanvases();
    };
    for (size_t i = 0; i < texts.size(); ++i)
        type();
    if (Transil::String::ToUtf8(scene.label->get_text()).size() != texts.back().size())
        state.SkipWithError("the label does not show the typed text");
    AllocationCounter counter;
    for (auto _ : state)
        type();
    counter.Report(state);
}
BENCHMARK(BM_InputFieldTyping)->Arg(200);

void BM_TextPopulate(benchmark::State& state)
{
    StartEngineOnce();
    FieldCanvas scene;
    std::vector<Transil::String*> strings;
    auto* holder = Transil::List<Transil::String*>::New(int32_t(state.range(0)));
    for (const std::u16string& text : TypedTexts(int(state.range(0)))) {
        strings.push_back(Transil::String::NewUtf16(text.data(), int32_t(text.size())));
        holder->Add(strings.back());
    }
    Transil::GCHandleNew(holder);
    const TextGenerationSettings settings =
        scene.label->GetGenerationSettings(scene.label->get_rectTransform()->get_rect().get_size());
    auto* generator = Transil::New<TextGenerator>();
    generator->Ctor();
    Transil::GCHandleNew(generator);
    size_t next = 0;
    auto populate = [&] {
        const bool ok = generator->Populate(strings[next], settings);
        next = (next + 1) % strings.size();
        return ok;
    };
    for (size_t i = 0; i < strings.size(); ++i)
        populate();
    if (generator->get_characterCountVisible() <= 0)
        state.SkipWithError("the generator laid out nothing");
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(populate());
    counter.Report(state);
}
BENCHMARK(BM_TextPopulate)->Arg(200);

VEXIL_BENCHMARK_RATIO("BM_InputFieldTyping/200", "BM_TextPopulate/200", 3.0);

}  // namespace
}  // namespace UIBench
