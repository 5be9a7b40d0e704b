// One Update pass of the behaviour manager over 10,000 script behaviours whose script's Update adds to a
// counter, against the same pass over 10,000 native behaviours doing the same: the cost of the script call
// (slot test, start check, activity test, invocation) over the native virtual call.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/NativeBehaviourBenchmark.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/ClassRecord.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace BehaviourBench {

SInt64 s_ScriptCounter = 0;

struct Counter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Counter);
    int32_t m_Step;
    void Update() { s_ScriptCounter += m_Step + 1; }
};
TRANSIL_DEFINE_CLASS(Counter, "BehaviourBench", "Counter", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Step);
    TRANSIL_METHOD(Update);
}

}  // namespace BehaviourBench

namespace {
using namespace BehaviourBenchmark;

// The engine's start-up as far as behaviours and scripts need it, once per process; never torn down, so
// the two benchmarks share it.
void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine(&RegisterCounterBehaviourClass, false);
    TransilManager* manager = MakeBenchmarkObject<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("TestScripts.dll");
    manager->AwakeFromLoad(kDidLoadFromDisk);
}

}  // namespace

static void BM_BehaviourUpdate_Dispatch(benchmark::State& state)
{
    const int count = int(state.range(0));
    StartEngineOnce();
    std::vector<Vexil::GameObject*> gameObjects;
    for (int i = 0; i < count; ++i)
        gameObjects.push_back(MakeGameObjectWith(MakeBenchmarkObject<CounterBehaviour>()));
    RunBehaviourManagerPasses(state, count);
    DeleteGameObjects(gameObjects);
}
BENCHMARK(BM_BehaviourUpdate_Dispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_BehaviourUpdate_Script(benchmark::State& state)
{
    const int count = int(state.range(0));
    StartEngineOnce();
    std::vector<Vexil::GameObject*> gameObjects;
    for (int i = 0; i < count; ++i) {
        TransilBehaviour* behaviour = MakeBenchmarkObject<TransilBehaviour>();
        behaviour->SetScriptClass(Transil::ClassOf<BehaviourBench::Counter>());
        gameObjects.push_back(MakeGameObjectWith(behaviour));
    }
    // The first pass runs every Start check once; the timed ones are steady-state frames.
    RunBehaviourManagerPasses(state, count);
    benchmark::DoNotOptimize(BehaviourBench::s_ScriptCounter);
    DeleteGameObjects(gameObjects);
}
BENCHMARK(BM_BehaviourUpdate_Script)->Arg(10000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_BehaviourUpdate_Script/10000", "BM_BehaviourUpdate_Dispatch/10000", 3.0);
