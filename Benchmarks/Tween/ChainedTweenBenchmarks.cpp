// The chained tweens and the spawn pools against plain script code doing the same work, in the same run:
// - BM_GlideTweenPass/1000: one manager pass (its Update) over 1,000 running position tweens easing with ExpoOut,
//   against BM_PlainLerpTransforms/1000 (TweenBenchmarks.cpp), the loop easing the same number of transforms with
//   easeOutExpo and setting each position through the engine's Transform. Goal: at most 3x, and no
//   collected-heap bytes per pass.
// - BM_PoolSpawnDespawn: a steady-state Spawn and Despawn of a one-object prefab with a handler-less script,
//   against BM_ActivateDeactivate, the same instance placed, activated and deactivated directly. Goal: at most 3x,
//   and no collected-heap bytes.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Tween/TweenBenchmarkEngine.h"

#include "Packages/Tween/ChainedTweens/GlideProperties.h"
#include "Packages/Tween/ChainedTweens/GlideTween.h"
#include "Packages/Tween/Pools/SpawnPool.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ChainedTweenBench {

// The prefab's script: no handler of the pool's messages.
struct Quiet : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Quiet);
};
TRANSIL_DEFINE_CLASS(Quiet, "ChainedTweenBench", "Quiet", "TestScripts", VexilEngine::TransilBehaviour) {}

}  // namespace ChainedTweenBench

// In a namespace of its own: the batched builds compile the program's files as one unit, and the engine's
// headers the next file includes must not see these using-directives.
namespace ChainedTweenBench {
namespace {

using namespace VexilEngine;
using Transil::String;

using TweenBench::AllocationCounter;
using TweenBench::DestroyAll;
using TweenBench::MakeObject;
using TweenBench::StartEngineOnce;

// Tweens that run for the whole benchmark.
void BM_GlideTweenPass(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<GameObject*> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        objects.push_back(MakeObject("Tweened"));
        Packages::Glide::to(objects.back()->get_transform(), 1.0e6f,
                            Transil::New<Packages::GlideTweenConfig>()
                                ->position(Vector3{float(i), 1.0f, 2.0f}, false)
                                ->setEaseType(Packages::GlideEaseType::ExpoOut));
    }
    Packages::Glide* manager = Packages::Glide::get_instance();
    manager->Update();  // the first pass prepares every tween
    AllocationCounter counter;
    for (auto _ : state)
        manager->Update();
    counter.Report(state);
    for (int32_t i = Packages::Glide::tweens()->get_Count() - 1; i >= 0; --i)
        Packages::Glide::removeTween(Packages::Glide::tweens()->get_Item(i));
    DestroyAll(objects);
}
BENCHMARK(BM_GlideTweenPass)->Arg(1000);

void BM_PoolSpawnDespawn(benchmark::State& state)
{
    StartEngineOnce();
    GameObject* poolObject = MakeObject("BenchPool");
    auto* pool = poolObject->AddComponent<Poolcraft::SpawnPool>();
    GameObject* prefab = MakeObject("Prefab");
    prefab->AddComponent<ChainedTweenBench::Quiet>();
    Transform* prefabTransform = prefab->get_transform();
    pool->Despawn(pool->Spawn(prefabTransform));  // the prefab pool exists and one instance is parked
    AllocationCounter counter;
    for (auto _ : state) {
        Transform* instance = pool->Spawn(prefabTransform, Vector3{1.0f, 2.0f, 3.0f}, Quaternion::get_identity());
        pool->Despawn(instance);
        benchmark::DoNotOptimize(instance);
    }
    counter.Report(state);
    std::vector<GameObject*> objects{poolObject, prefab};
    DestroyAll(objects);
}
BENCHMARK(BM_PoolSpawnDespawn);

void BM_ActivateDeactivate(benchmark::State& state)
{
    StartEngineOnce();
    GameObject* instance = MakeObject("Prefab(Clone)001");
    instance->AddComponent<ChainedTweenBench::Quiet>();
    Transform* transform = instance->get_transform();
    instance->SetActive(false);
    AllocationCounter counter;
    for (auto _ : state) {
        transform->set_position(Vector3{1.0f, 2.0f, 3.0f});
        transform->set_rotation(Quaternion::get_identity());
        instance->SetActive(true);
        instance->SetActive(false);
    }
    counter.Report(state);
    std::vector<GameObject*> objects{instance};
    DestroyAll(objects);
}
BENCHMARK(BM_ActivateDeactivate);

}  // namespace
}  // namespace ChainedTweenBench

VEXIL_BENCHMARK_RATIO("BM_GlideTweenPass/1000", "BM_PlainLerpTransforms/1000", 3.0);
VEXIL_BENCHMARK_RATIO("BM_PoolSpawnDespawn", "BM_ActivateDeactivate", 3.0);
