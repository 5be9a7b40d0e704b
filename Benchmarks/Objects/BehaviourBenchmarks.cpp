// One Update pass of the behaviour manager over 10,000 behaviours on active game objects, each Update adding
// to a counter, against a plain loop calling Update on the same behaviours through a vector of pointers: the
// cost of the intrusive lists and the safe-iteration steps over a bare virtual call on the same memory.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/NativeBehaviourBenchmark.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/MessageHandler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
using namespace BehaviourBenchmark;

class BehaviourScene {
public:
    explicit BehaviourScene(int count)
    {
        StartObjectSystemForBenchmarks([] {
            RegisterBehaviourClassLifecycle();
            RegisterCounterBehaviourClass();
        });
        for (int i = 0; i < count; ++i)
            m_GameObjects.push_back(MakeGameObjectWith(MakeBenchmarkObject<CounterBehaviour>()));
    }
    ~BehaviourScene()
    {
        DeleteGameObjects(m_GameObjects);
        StopObjectSystemForBenchmarks();
    }

    std::vector<Vexil::GameObject*> m_GameObjects;
};

}  // namespace

static void BM_BehaviourUpdate_Dispatch(benchmark::State& state)
{
    const int count = int(state.range(0));
    BehaviourScene scene(count);
    RunBehaviourManagerPasses(state, count);
}
BENCHMARK(BM_BehaviourUpdate_Dispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_BehaviourUpdate_PointerLoop(benchmark::State& state)
{
    const int count = int(state.range(0));
    BehaviourScene scene(count);
    std::vector<Behaviour*> behaviours;
    for (Vexil::GameObject* gameObject : scene.m_GameObjects)
        behaviours.push_back(static_cast<Behaviour*>(&gameObject->GetComponentAtIndex(1)));
    for (Behaviour* behaviour : behaviours)
        behaviour->Update();
    for (auto _ : state) {
        for (Behaviour* behaviour : behaviours)
            behaviour->Update();
        benchmark::DoNotOptimize(s_Counter);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_BehaviourUpdate_PointerLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_BehaviourUpdate_Dispatch/10000", "BM_BehaviourUpdate_PointerLoop/10000", 3.0);
