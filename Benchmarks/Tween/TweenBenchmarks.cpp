// The argument-table tweens against plain script code doing the same work, in the same run:
// - BM_HashTweenFrame/1000: one player frame (TestSupport/TestFrameLoop.h: its Update and LateUpdate passes
//   among the rest) over 1,000 running MoveTo tweens, against
//   BM_PlainLerpTransforms/1000, a loop easing the same 1,000 transforms with easeOutExpo and setting each
//   position through the engine's Transform. Goal: at most 1.5x, and no collected-heap bytes per frame.
// - BM_HashTweenLaunch: Hash and MoveTo on an object, then the frame pass that starts the tween, against
//   BM_AddComponentEmpty, an empty script behaviour added to the same kind of object and the same pass.
//   Goal: at most 3x.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Tween/TweenBenchmarkEngine.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

#include "TestSupport/TestFrameLoop.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace TweenBench {

// The baseline's behaviour: nothing but the base.
struct Empty : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Empty);
};
TRANSIL_DEFINE_CLASS(Empty, "TweenBench", "Empty", "TestScripts", VexilEngine::TransilBehaviour) {}

}  // namespace TweenBench

// In a namespace of its own: the batched builds compile the program's files as one unit, and the engine's
// headers the next file includes must not see these using-directives.
namespace TweenBench {
namespace {

using namespace VexilEngine;
using Packages::HashTween;
using Transil::String;

GameObject* MakeObject() { return TweenBench::MakeObject("Tweened"); }

// Tweens that run for the whole benchmark: no clock runs (the engine has no time manager), so every frame eases
// at its start.
void BM_HashTweenFrame(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<GameObject*> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        objects.push_back(MakeObject());
        HashTween::MoveTo(objects.back(), Vector3{float(i), 1.0f, 2.0f}, 1.0e6f);
    }
    double clock = 0.0;
    TestFrameLoop loop{clock, 0.0};
    loop.Frame();  // Start: every tween runs from here on
    AllocationCounter counter;
    for (auto _ : state)
        loop.Frame();
    counter.Report(state);
    DestroyAll(objects);
    HashTween::Stop();
}
BENCHMARK(BM_HashTweenFrame)->Arg(1000);

void BM_PlainLerpTransforms(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<GameObject*> objects;
    std::vector<Transform*> transforms;
    for (int64_t i = 0; i < state.range(0); ++i) {
        objects.push_back(MakeObject());
        transforms.push_back(objects.back()->get_transform());
    }
    float percentage = 0.0f;
    AllocationCounter counter;
    for (auto _ : state) {
        for (size_t i = 0; i < transforms.size(); ++i) {
            Vector3 to{float(i), 1.0f, 2.0f};
            transforms[i]->set_position(Vector3{Packages::Easing::easeOutExpo(0.0f, to.x, percentage),
                                                Packages::Easing::easeOutExpo(0.0f, to.y, percentage),
                                                Packages::Easing::easeOutExpo(0.0f, to.z, percentage)});
        }
        benchmark::DoNotOptimize(percentage);
    }
    counter.Report(state);
    DestroyAll(objects);
}
BENCHMARK(BM_PlainLerpTransforms)->Arg(1000);

void BM_HashTweenLaunch(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<GameObject*> objects;
    AllocationCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        DestroyAll(objects);
        objects.push_back(MakeObject());
        state.ResumeTiming();
        HashTween::MoveTo(objects.back(),
                          HashTween::HashOf(String::Intern("position"), Transil::BoxValue(Vector3{1.0f, 2.0f, 3.0f}),
                                            String::Intern("time"), Transil::BoxValue(1.0f)));
        GetBehaviourManager().Update();
    }
    counter.Report(state);
    DestroyAll(objects);
    HashTween::Stop();
}
BENCHMARK(BM_HashTweenLaunch);

void BM_AddComponentEmpty(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<GameObject*> objects;
    AllocationCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        DestroyAll(objects);
        objects.push_back(MakeObject());
        state.ResumeTiming();
        objects.back()->AddComponent<TweenBench::Empty>();
        GetBehaviourManager().Update();
    }
    counter.Report(state);
    DestroyAll(objects);
}
BENCHMARK(BM_AddComponentEmpty);

}  // namespace
}  // namespace TweenBench

VEXIL_BENCHMARK_RATIO("BM_HashTweenFrame/1000", "BM_PlainLerpTransforms/1000", 1.5);
VEXIL_BENCHMARK_RATIO("BM_HashTweenLaunch", "BM_AddComponentEmpty", 3.0);
