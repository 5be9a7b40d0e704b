// The auto layout against the same arithmetic written as a plain loop, in the same run:
// - BM_LayoutRebuild/500: a VerticalLayoutGroup of 500 children, each with a LayoutElement; one child is marked and
//   the canvas update registry runs its layout stages (the rebuilder's four passes: the children's sizes gathered,
//   the group's totals, every child placed on both axes), against
//   BM_PlainLayoutLoop/500, the same minimum, preferred and flexible sums and positions computed over flat arrays
//   in C++, then the same 500 rectangles written on both axes through RectTransform.SetInsetAndSizeFromParentEdge.
//   Goal: at most 4x, and no collected-heap bytes per rebuild once the pools hold their lists.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Benchmarks/Common/AllocationCounter.h"
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/UI/Core/CanvasUpdateRegistry.h"
#include "Packages/UI/Layout/LayoutElement.h"
#include "Packages/UI/Layout/LayoutGroup.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"

#include "Runtime/Player/ScreenManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/UIAPI.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace UIBench {
void StartEngineOnce();
}  // namespace UIBench

namespace UILayoutBench {
namespace {

using VexilEngine::GameObject;
using VexilEngine::RectTransform;
using VexilEngine::Vector2;
using VexilEngine::UI::LayoutElement;
using VexilEngine::UI::VerticalLayoutGroup;

// A 400 x 6000 column under an overlay canvas's root; child i prefers a height of 8 + i % 5 and a width of 300,
// has a minimum height of 4, and children with i % 7 == 0 are flexible 1 in height. The column has padding 3 and
// spacing 2; the first rebuild has run.
struct Column {
    ScreenManager screen;
    GameObject* root = nullptr;
    GameObject* column = nullptr;
    VerticalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> children;
    std::vector<LayoutElement*> elements;

    explicit Column(int count)
    {
        screen.SetSize(1000.0f, 1000.0f);
        SetScreenManager(&screen);
        root = Transil::New<GameObject>(Transil::String::New("Canvas"));
        root->AddComponent<RectTransform>();
        root->AddComponent<VexilEngine::Canvas>();
        column = Transil::New<GameObject>(Transil::String::New("Column"));
        column->AddComponent<RectTransform>();
        RectTransform* columnRect = Rect(column);
        columnRect->SetParent(root->get_transform(), false);
        columnRect->set_sizeDelta(Vector2{400.0f, 6000.0f});
        group = column->AddComponent<VerticalLayoutGroup>();
        group->get_padding()->set_left(3);
        group->get_padding()->set_right(3);
        group->get_padding()->set_top(3);
        group->get_padding()->set_bottom(3);
        group->set_spacing(2.0f);
        group->set_childForceExpandHeight(false);
        for (int i = 0; i < count; ++i) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Row"));
            go->AddComponent<RectTransform>();
            RectTransform* rect = Rect(go);
            rect->SetParent(column->get_transform(), false);
            auto* element = go->AddComponent<LayoutElement>();
            element->set_minHeight(4.0f);
            element->set_preferredHeight(8.0f + float(i % 5));
            element->set_preferredWidth(300.0f);
            if (i % 7 == 0)
                element->set_flexibleHeight(1.0f);
            children.push_back(rect);
            elements.push_back(element);
        }
        VexilEngine::Canvas::SendWillRenderCanvases();
    }
    ~Column()
    {
        VexilEngine::Object::DestroyImmediate(root);
        VexilEngine::Canvas::SendWillRenderCanvases();
        Transil::Heap::RunPendingFinalizers();
        SetScreenManager(nullptr);
    }
    static RectTransform* Rect(GameObject* go) { return Transil::Cast<RectTransform>(go->get_transform()); }
};

void BM_LayoutRebuild(benchmark::State& state)
{
    UIBench::StartEngineOnce();
    Column scene(int(state.range(0)));
    RectTransform* marked = scene.children[scene.children.size() / 2];
    auto rebuild = [&] {
        VexilEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(marked);
        VexilEngine::Canvas::SendWillRenderCanvases();
    };
    rebuild();
    rebuild();
    if (scene.children.back()->get_rect().get_height() <= 0.0f)
        state.SkipWithError("the column placed nothing");
    AllocationCounter counter;
    for (auto _ : state)
        rebuild();
    counter.Report(state);
}
BENCHMARK(BM_LayoutRebuild)->Arg(500);

// The same sums and placement by hand, from flat arrays of the sizes the elements hold.
void BM_PlainLayoutLoop(benchmark::State& state)
{
    UIBench::StartEngineOnce();
    Column scene(int(state.range(0)));
    const size_t count = scene.children.size();
    std::vector<float> minH(count), prefH(count), flexH(count), prefW(count);
    for (size_t i = 0; i < count; ++i) {
        minH[i] = scene.elements[i]->get_minHeight();
        prefH[i] = std::max(minH[i], scene.elements[i]->get_preferredHeight());
        flexH[i] = std::max(0.0f, scene.elements[i]->get_flexibleHeight());
        prefW[i] = scene.elements[i]->get_preferredWidth();
    }
    RectTransform* columnRect = Column::Rect(scene.column);
    const float pad = 3.0f, spacing = 2.0f;
    auto layout = [&] {
        const Vector2 size = columnRect->get_rect().get_size();
        // Horizontal: the cross axis, each child the inner width clamped to its preferred width.
        float totalMinW = 2 * pad, totalPrefW = 2 * pad;
        for (size_t i = 0; i < count; ++i)
            totalPrefW = std::max(totalPrefW, prefW[i] + 2 * pad);
        benchmark::DoNotOptimize(totalMinW);
        for (size_t i = 0; i < count; ++i) {
            const float w = std::clamp(size.x - 2 * pad, 0.0f, prefW[i]);
            scene.children[i]->SetInsetAndSizeFromParentEdge(VexilEngine::RectTransformEdge::Left, pad, w);
        }
        // Vertical: the stacking axis.
        float totalMin = 2 * pad, totalPref = 2 * pad, totalFlex = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            totalMin += minH[i] + spacing;
            totalPref += prefH[i] + spacing;
            totalFlex += flexH[i];
        }
        totalMin -= spacing;
        totalPref -= spacing;
        const float lerp =
            totalPref != totalMin ? std::clamp((size.y - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 0.0f;
        const float extra = size.y > totalPref && totalFlex > 0.0f ? (size.y - totalPref) / totalFlex : 0.0f;
        float pos = pad;
        for (size_t i = 0; i < count; ++i) {
            const float h = minH[i] + (prefH[i] - minH[i]) * lerp + flexH[i] * extra;
            scene.children[i]->SetInsetAndSizeFromParentEdge(VexilEngine::RectTransformEdge::Top, pos, h);
            pos += h + spacing;
        }
        return pos;
    };
    layout();
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(layout());
    counter.Report(state);
}
BENCHMARK(BM_PlainLayoutLoop)->Arg(500);

VEXIL_BENCHMARK_RATIO("BM_LayoutRebuild/500", "BM_PlainLayoutLoop/500", 4.0);

}  // namespace
}  // namespace UILayoutBench
