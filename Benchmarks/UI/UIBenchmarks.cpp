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

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Player/ScreenManager.h"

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
        RegisterCanvasClassLifecycles();
    });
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

}  // namespace
}  // namespace UIBench
