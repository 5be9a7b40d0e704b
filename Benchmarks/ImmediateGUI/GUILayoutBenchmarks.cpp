// The immediate-mode GUI's automatic layout against plain code doing the same arithmetic, in the same run:
// - BM_GUILayoutSweep/500: the end of a Layout event over 500 label entries in nested groups (10 vertical
//   columns of 5 rows of 10 entries, in one horizontal root): the width sweep, the horizontal placing, the height
//   sweep and the vertical placing; against BM_PlainLayoutLoop/500, the same min, max and stretch sums and the
//   same distribution over a flat array of 500 sizes. Goal: at most 4x.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Runtime/ScriptingAPI/GUILayoutClasses.h"

#include "Platform/Transil/Heap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The object model and script runtime, shared with the GUI frame benchmarks (GUIOverlayFrameBenchmarks.cpp).
void StartImmediateGUIBenchmarkScripts();

namespace GUILayoutBenchmarksFile {

namespace {

using namespace VexilEngine;

constexpr int kColumns = 10;
constexpr int kRowsPerColumn = 5;

float LabelWidth(int i) { return 40.0f + float(i % 7) * 3.0f; }
float LabelHeight(int i) { return 14.0f + float(i % 3); }

GUILayoutGroup* BuildTree(int labels, VexilEngine::GUIStyle* labelStyle)
{
    GUILayoutGroup* root = Transil::New<GUILayoutGroup>();
    root->isVertical = false;
    const int perRow = std::max(1, labels / (kColumns * kRowsPerColumn));
    int made = 0;
    for (int c = 0; c < kColumns; ++c) {
        GUILayoutGroup* column = Transil::New<GUILayoutGroup>();
        root->Add(column);
        for (int r = 0; r < kRowsPerColumn; ++r) {
            GUILayoutGroup* row = Transil::New<GUILayoutGroup>();
            row->isVertical = false;
            column->Add(row);
            for (int e = 0; e < perRow && made < labels; ++e, ++made)
                row->Add(Transil::New<GUILayoutEntry>(LabelWidth(made), LabelWidth(made), LabelHeight(made),
                                                      LabelHeight(made), labelStyle, nullptr));
        }
    }
    return root;
}

}  // namespace

static void BM_GUILayoutSweep(benchmark::State& state)
{
    StartImmediateGUIBenchmarkScripts();
    VexilEngine::GUIStyle* label = Transil::New<VexilEngine::GUIStyle>();
    label->get_margin()->set_left(4);
    label->get_margin()->set_right(4);
    GUILayoutGroup* root = BuildTree(int(state.range(0)), label);
    for (auto _ : state) {
        root->minWidth = root->maxWidth = root->minHeight = root->maxHeight = 0.0f;
        root->CalcWidth();
        root->SetHorizontal(0.0f, std::min(4000.0f, root->maxWidth));
        root->CalcHeight();
        root->SetVertical(0.0f, std::min(3000.0f, root->maxHeight));
        benchmark::DoNotOptimize(root->rect);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GUILayoutSweep)->Arg(500)->Unit(benchmark::kMicrosecond);

namespace {

struct PlainEntry {
    float minWidth, maxWidth, minHeight, maxHeight;
    int32_t stretch;
    float x, y, width, height;
};

}  // namespace

static void BM_PlainLayoutLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<PlainEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        entries[size_t(i)] = PlainEntry{LabelWidth(i), LabelWidth(i), LabelHeight(i), LabelHeight(i), 0, 0, 0, 0, 0};
    for (auto _ : state) {
        // Widths: sums along the row with margins collapsed, the extremes across.
        float minSum = 0, maxSum = 0, minHeight = 0, maxHeight = 0;
        int32_t stretchable = 0;
        for (const PlainEntry& e : entries) {
            minSum += e.minWidth + 4.0f;
            maxSum += e.maxWidth + 4.0f;
            minHeight = std::max(minHeight, e.minHeight);
            maxHeight = std::max(maxHeight, e.maxHeight);
            stretchable += e.stretch;
        }
        const float total = std::min(4000.0f, maxSum);
        const float t = minSum == maxSum ? 0.0f : std::clamp((total - minSum) / (maxSum - minSum), 0.0f, 1.0f);
        const float surplus = total > maxSum && stretchable >= 1 ? (total - maxSum) / float(stretchable) : 0.0f;
        float x = 0;
        for (PlainEntry& e : entries) {
            const float w = e.minWidth + (e.maxWidth - e.minWidth) * t + surplus * float(e.stretch);
            x += 4.0f;
            e.x = std::round(x);
            e.width = std::round(w);
            x += w;
        }
        for (PlainEntry& e : entries) {
            e.y = 0;
            e.height = std::clamp(maxHeight, e.minHeight, e.maxHeight);
        }
        benchmark::DoNotOptimize(entries.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLayoutLoop)->Arg(500)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_GUILayoutSweep/500", "BM_PlainLayoutLoop/500", 4.0);

}  // namespace GUILayoutBenchmarksFile
