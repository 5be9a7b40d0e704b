// Resuming coroutines that wait for the next frame: 10,000 iterators, each resumed once per frame by the
// delayed-call pass after Update (the iterator's step, the yielded value and the next frame's registration).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/Coroutine.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Heap.h"

#include <benchmark/benchmark.h>

namespace {

// The script clock and frame number that the time hooks report. Only NextFrame moves them, so
// script time does not depend on how long a benchmark iteration really takes.
double s_Time = 0.0;
SInt32 s_Frame = 1;
double Now() { return s_Time; }
SInt32 Frame() { return s_Frame; }

// Suspends at the same yield each time and never finishes, so a run keeps the same number of live
// coroutines from its first frame to its last.
Transil::Enumerator Forever()
{
    for (;;)
        co_yield nullptr;
}

void RegisterClasses()
{
    RegisterObjectModelClassLifecycles();
    RegisterTransilEngineClassLifecycles();
}

struct Setup {
    Setup()
    {
        StartObjectSystemForBenchmarks(&RegisterClasses);
        RegisterScriptingAPIClasses();
        ScriptingRuntimeInitialize();
        SetTimeManagerHooks({.fixedTime = &Now, .dynamicTime = &Now, .activeTime = &Now, .frameCount = &Frame});
        manager = static_cast<TransilManager*>(
            CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
        manager->GetAssemblyNames().push_back("VexilEngine.dll");
        manager->AwakeFromLoad(kDidLoadFromDisk);
        calls = static_cast<DelayedCallManager*>(
            CreateObjectFromClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        // Any live object serves as the owner: the continuations look it up by instance ID.
        owner = CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        // The ring must be a valid empty list before the first coroutine is created with it.
        ring.InitAsListHead();
    }
    TransilManager* manager;
    DelayedCallManager* calls;
    Object* owner;
    ListNode<NativeCoroutine> ring;
};

Setup& GetSetup()
{
    // Built on the first call and kept until the program ends, so the benchmark function can run
    // several times over the same managers, owner and ring.
    static Setup setup;
    return setup;
}

void NextFrame(Setup& setup)
{
    // Frame number and time move on before the pass, so the delayed calls see the new frame's
    // values.
    ++s_Frame;
    s_Time += 0.016;
    setup.calls->Update(kDelayedCallPassDynamicFrame);
}

void BM_CoroutineResume_WaitForNull(benchmark::State& state)
{
    Setup& setup = GetSetup();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        NativeCoroutine::Create(setup.owner, setup.ring, Forever(), nullptr);
    NextFrame(setup);  // warm-up
    for (auto _ : state) {
        NextFrame(setup);
        // Once a frame, as the engine does.
        Transil::Heap::RunPendingFinalizers();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    // The ring outlives this run. Coroutines left in it would be resumed in a later run's frames
    // without being counted in its items.
    StopAllCoroutinesOfOwner(setup.owner, setup.ring);
}
BENCHMARK(BM_CoroutineResume_WaitForNull)->Arg(10000)->Unit(benchmark::kMicrosecond);

// At 10,000 items a frame, 2.5e6 items per second allows 4 ms per frame, or 400 ns per resumed
// coroutine.
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_CoroutineResume_WaitForNull/10000", 2.5e6);

}  // namespace
