// One player loop of an empty level: the object model, the behaviour managers, the delayed-call, time, input and
// build-settings managers, and every hook at its default. What a frame costs the engine before there is anything
// to update. Goal: at most 20 microseconds of CPU per frame, i.e. at least 50,000 frames per CPU second.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <benchmark/benchmark.h>

namespace {

// The scene graph is registered by the shared set-up.
void RegisterPlayerLoopClasses()
{
    RegisterBehaviourClassLifecycle();
    SetClassLifecycleCallbacks(DelayedCallManager::GetClassIDStatic(), &DelayedCallManager::RegisterClass, nullptr,
                               nullptr, nullptr);
    RegisterTimeManagerClassLifecycle();
    RegisterInputManagerClassLifecycle();
    RegisterBuildSettingsClassLifecycle();
}

class EmptyLevel {
public:
    EmptyLevel()
    {
        ResetPlayerHooks();
        StartObjectSystemForBenchmarks(RegisterPlayerLoopClasses);
        Add(ManagerContext::kTimeManager, TimeManager::GetClassIDStatic());
        Add(ManagerContext::kInputManager, InputManager::GetClassIDStatic());
        Add(ManagerContext::kBuildSettings, BuildSettings::GetClassIDStatic());
        Add(ManagerContext::kDelayedCallManager, DelayedCallManager::GetClassIDStatic());
    }
    ~EmptyLevel()
    {
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
            if (Object* manager = GetManagerContext().GetManager(slot)) {
                GetManagerContext().SetManager(slot, nullptr);
                DeleteObject(manager);
            }
        }
        StopObjectSystemForBenchmarks();
    }

private:
    static void Add(int slot, int classID)
    {
        Object* manager = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        manager->AwakeFromLoad(0);
        GetManagerContext().SetManager(slot, manager);
    }
};

}  // namespace

static void BM_PlayerLoop_Empty(benchmark::State& state)
{
    EmptyLevel level;
    for (int i = 0; i < 3; ++i)
        PlayerLoop(false, true, nullptr);
    for (auto _ : state)
        PlayerLoop(false, true, nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PlayerLoop_Empty)->Unit(benchmark::kMicrosecond);

// Frames per CPU second.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_PlayerLoop_Empty", 50000.0);
