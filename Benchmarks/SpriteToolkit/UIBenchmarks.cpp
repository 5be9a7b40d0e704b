// The sprite toolkit's touch UI against the same work done plainly, in the same run:
// - BM_UIPass/200: one frame of sk2dUIManager.Update with a finger moving over 200 items on box colliders under 3
//   UI cameras (each camera's mask sees a third of the items, the highest camera first), against
//   BM_BareUIRaycasts/200, the same rays through Physics.Raycast from C++ (per camera in depth order: the ray of
//   the touch, one cast, stop at the first hit). Both read the touch from the input each iteration. Goal: at most
//   2x; counter `allocations` (collected-heap bytes per iteration) 0.
// - BM_SizerReshape/100: a column sizer of 100 child layouts reshaped (a refresh: shares, then every child's
//   bounds set) with its bottom edge moved a unit down and back in turn, against BM_PlainSizerLoop/100, the same arithmetic over a flat array of the children with each
//   child's transform moved to its new corner, the column's height alternating alike. Goal: at most 4x.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/SpriteToolkit/UI/UIItem.h"
#include "Packages/SpriteToolkit/UI/UILayout.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"
#include "Benchmarks/Common/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

void StartSpriteToolkitBenchmarkEngine();

namespace UIBenchmarksFile {

namespace {

using namespace VexilEngine;
using namespace SpriteToolkit;
using VexilEngine::Transform;

class UIBenchView : public TouchView {
public:
    Vector2f GetBoundsSize() const override { return Vector2f(1000.0f, 1000.0f); }
    bool IsMultipleTouchEnabled() const override { return true; }
};

class UIBenchTouch : public PlatformTouch {
public:
    TouchView* GetView() const override { return m_View; }
    ::TouchPhase GetPhase() const override { return m_Phase; }
    double GetTimestamp() const override { return 0.0; }
    SInt32 GetTapCount() const override { return 1; }
    TouchPoint GetLocationInView(const TouchView&) const override { return m_Location; }
    TouchPoint GetPreviousLocationInView(const TouchView&) const override { return m_Location; }
    TouchView* m_View = nullptr;
    ::TouchPhase m_Phase = ::TouchPhase::Began;
    TouchPoint m_Location{0, 0};
};

std::shared_ptr<UIBenchView> s_UIBenchView;
TouchView* UIBenchMainView() { return s_UIBenchView.get(); }
int UIBenchScreenSide() { return 1000; }

// The physics, input and screen the UI needs, once.
void StartUIBenchOnce()
{
    StartSpriteToolkitBenchmarkEngine();
    static bool started = false;
    if (started)
        return;
    started = true;
    auto* physics = static_cast<PhysicsManager*>(
        CreateObjectFromClassID(PhysicsManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    physics->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetManagerContext().SetManager(ManagerContext::kPhysicsManager, physics);
    s_UIBenchView = std::make_shared<UIBenchView>();
    SetPlayerScreenHooks({.screenWidth = &UIBenchScreenSide, .screenHeight = &UIBenchScreenSide});
    SetPlatformMainViewHooks({.getMainView = &UIBenchMainView});
    InitializeInput();
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1000, 1000));
}

// 200 items in a 20 x 10 grid; item i on layer 8 + i % 3; three UI cameras of depths 0, 1, 2 each seeing one
// layer. One finger held down, moved along a row each iteration.
struct UIScene {
    std::vector<GameObject*> objects;
    std::vector<VexilEngine::Camera*> cameras;  // highest depth first
    std::vector<int32_t> masks;
    sk2dUIManager* manager = nullptr;
    std::shared_ptr<UIBenchTouch> finger;
    int step = 0;

    explicit UIScene(int64_t count)
    {
        sk2dUIManager::ResetStatics();
        for (int32_t c = 0; c < 3; ++c) {
            auto* go = Transil::New<GameObject>(Transil::String::New("UICamera"));
            auto* camera = go->AddComponent<VexilEngine::Camera>();
            camera->set_orthographic(true);
            camera->set_orthographicSize(5.0f);
            camera->set_cullingMask(1 << (8 + c));
            reinterpret_cast<::Camera*>(camera->GetCachedPtr())->SetDepth(float(c));
            go->get_transform()->set_position(Vector3{0, 0, -10});
            go->AddComponent<sk2dUICamera>();
            objects.push_back(go);
            cameras.insert(cameras.begin(), camera);
            masks.insert(masks.begin(), 1 << (8 + c));
        }
        for (int64_t i = 0; i < count; ++i) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Item"));
            go->set_layer(int32_t(8 + i % 3));
            go->get_transform()->set_position(Vector3{-4.75f + 0.5f * float(i % 20), -4.75f + 0.5f * float(i / 20), 0});
            go->AddComponent<BoxCollider>()->set_size(Vector3{0.45f, 0.45f, 0.2f});
            go->AddComponent<sk2dUIItem>();
            objects.push_back(go);
        }
        auto* holder = Transil::New<GameObject>(Transil::String::New("UIManager"));
        manager = holder->AddComponent<sk2dUIManager>();
        objects.push_back(holder);
        finger = std::make_shared<UIBenchTouch>();
        finger->m_View = s_UIBenchView.get();
        finger->m_Location = {25.0, 975.0};
        ProcessTouchEvent({finger}, {finger});
        AdvanceTouchFrame();
        manager->Update();
        finger->m_Phase = ::TouchPhase::Moved;
    }
    // The finger to the next point of its row (screen pixels, y down in the view).
    void MoveFinger()
    {
        step = (step + 1) % 400;
        finger->m_Location = {25.0 + 2.5 * step, 975.0 - 50.0 * double(step % 10)};
        ProcessTouchEvent({finger}, {finger});
        AdvanceTouchFrame();
    }
    ~UIScene()
    {
        finger->m_Phase = ::TouchPhase::Ended;
        ProcessTouchEvent({finger}, {finger});
        AdvanceTouchFrame();
        AdvanceTouchFrame();
        for (GameObject* object : objects)
            VexilEngine::Object::DestroyImmediate(object);
        sk2dUIManager::ResetStatics();
        Transil::Heap::RunPendingFinalizers();
    }
};

void BM_UIPass(benchmark::State& state)
{
    StartUIBenchOnce();
    UIScene scene(state.range(0));
    int pressed = 0;
    AllocationCounter counter;
    for (auto _ : state) {
        scene.MoveFinger();
        scene.manager->Update();
        pressed += scene.manager->get_PressedUIItem() != nullptr;
    }
    counter.Report(state);
    benchmark::DoNotOptimize(pressed);
}
BENCHMARK(BM_UIPass)->Arg(200);

void BM_BareUIRaycasts(benchmark::State& state)
{
    StartUIBenchOnce();
    UIScene scene(state.range(0));
    int hits = 0;
    VexilEngine::RaycastHit hit{};
    AllocationCounter counter;
    for (auto _ : state) {
        scene.MoveFinger();
        Vector2 p = Input::GetTouch(0).get_position();
        for (size_t c = 0; c < scene.cameras.size(); ++c) {
            VexilEngine::Camera* camera = scene.cameras[c];
            VexilEngine::Ray ray = camera->ScreenPointToRay(Vector3{p.x, p.y, 0});
            if (VexilEngine::Physics::Raycast(ray, hit, camera->get_farClipPlane() - camera->get_nearClipPlane(),
                                              scene.masks[c])) {
                ++hits;
                break;
            }
        }
    }
    counter.Report(state);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BareUIRaycasts)->Arg(200);

struct SizerScene {
    GameObject* root = nullptr;
    sk2dUILayoutContainerSizer* sizer = nullptr;
    std::vector<sk2dUILayout*> children;
    std::vector<Transform*> transforms;

    explicit SizerScene(int64_t count)
    {
        root = Transil::New<GameObject>(Transil::String::New("Column"));
        sizer = root->AddComponent<sk2dUILayoutContainerSizer>();
        sizer->bMin = Vector3{0, -100, 0};
        sizer->bMax = Vector3{4, 0, 0};
        sizer->margin = Vector2{0.1f, 0.5f};
        sizer->spacing = 0.1f;
        for (int64_t i = 0; i < count; ++i) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Row"));
            auto* child = go->AddComponent<sk2dUILayout>();
            auto* item = Transil::New<sk2dUILayoutItem>();
            item->sizeProportion = float(1 + i % 3);
            if (i % 10 == 0)
                item->fillPercentage = 5.0f;
            sizer->AddLayout(child, item);
            children.push_back(child);
            transforms.push_back(go->get_transform());
        }
    }
    ~SizerScene()
    {
        VexilEngine::Object::DestroyImmediate(root);
        Transil::Heap::RunPendingFinalizers();
    }
};

void BM_SizerReshape(benchmark::State& state)
{
    StartUIBenchOnce();
    SizerScene scene(state.range(0));
    float step = 1.0f;
    for (auto _ : state) {
        step = -step;  // the bottom edge one unit down, then back: every row but the first moves
        scene.sizer->Reshape(Vector3{0, step, 0}, Vector3{0, 0, 0}, true);
    }
    benchmark::DoNotOptimize(scene.children.back()->bMax);
}
BENCHMARK(BM_SizerReshape)->Arg(100);

void BM_PlainSizerLoop(benchmark::State& state)
{
    StartUIBenchOnce();
    SizerScene scene(state.range(0));
    const size_t n = scene.children.size();
    std::vector<float> proportion(n), percentage(n), sizes(n);
    std::vector<Vector3> mins(n), maxs(n);
    for (size_t i = 0; i < n; ++i) {
        proportion[i] = float(1 + i % 3);
        percentage[i] = i % 10 == 0 ? 5.0f : -1.0f;
    }
    Transform* column = scene.root->get_transform();
    float height = 100.0f;
    for (auto _ : state) {
        height = height == 100.0f ? 99.0f : 100.0f;
        const float available = height - 2.0f * 0.5f - float(n - 1) * 0.1f;
        float remaining = available, fraction = 1.0f, sum = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            if (percentage[i] > 0) {
                float share = fraction * percentage[i] / 100.0f;
                sizes[i] = available * share;
                remaining -= sizes[i];
                fraction -= share;
            } else {
                sum += proportion[i];
            }
        }
        Matrix4x4 l2w = column->get_localToWorldMatrix();
        float pos = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            if (percentage[i] <= 0)
                sizes[i] = remaining * proportion[i] / sum;
            float top = -0.5f - pos;
            mins[i] = l2w.MultiplyPoint(Vector3{0.1f, top - sizes[i], 0});
            maxs[i] = l2w.MultiplyPoint(Vector3{3.9f, top, 0});
            scene.transforms[i]->set_position(Vector3{mins[i].x, maxs[i].y, 0});
            pos += 0.1f + sizes[i];
        }
    }
    benchmark::DoNotOptimize(maxs.back());
}
BENCHMARK(BM_PlainSizerLoop)->Arg(100);

}  // namespace

VEXIL_BENCHMARK_RATIO("BM_UIPass/200", "BM_BareUIRaycasts/200", 2.0);
VEXIL_BENCHMARK_RATIO("BM_SizerReshape/100", "BM_PlainSizerLoop/100", 4.0);

}  // namespace UIBenchmarksFile
