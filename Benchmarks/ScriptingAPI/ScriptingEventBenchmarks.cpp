// A one-float script event with N runtime listeners against the same N listeners combined into one multicast
// delegate: what the event's snapshot, argument array, boxing and per-call checks cost over a plain delegate
// call. bytes_allocated counts the collected-heap bytes per invocation.
//
// The file sorts after ScriptingAPIBenchmarks.cpp on purpose: when both run, the engine start-up there comes
// first and this file finds the runtime started; run alone, it starts the bare runtime itself.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Runtime/ScriptingAPI/Events.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Benchmarks/Common/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace ScriptingEventBench {

// A listener: sums what it receives, so no call can be dropped.
struct Sink : Transil::Object {
    TRANSIL_CLASS(Sink);
    TRANSIL_DECLARE_FIELD(float, m_Sum);
    void Add(float value) { m_Sum += value; }
};
TRANSIL_DEFINE_CLASS(Sink, "ScriptingEventBench", "Sink", "TestScripts", Transil::Object) { TRANSIL_METHOD(Add); }

}  // namespace ScriptingEventBench

namespace {

using FloatAction = VexilEngine::Events::VexilAction<float>;
using ScriptingEventBench::Sink;

void StartRuntimeOnce()
{
    if (RuntimeApi::IsInitialized())
        return;
    RuntimeApi::Initialize("Transil Root Domain");
    RegisterScriptingAPIClasses();
}

// One delegate per sink, held in script arrays: a local of the benchmark keeps them reachable (the collector
// does not scan malloc memory, so no std::vector may hold them).
struct Listeners {
    Transil::Array<Sink*>* sinks;
    Transil::Array<FloatAction*>* actions;
    explicit Listeners(int count)
        : sinks(Transil::Array<Sink*>::New(count)), actions(Transil::Array<FloatAction*>::New(count))
    {
        for (int i = 0; i < count; ++i) {
            sinks->Set(i, Transil::New<Sink>());
            actions->Set(i, Transil::NewDelegate<FloatAction, &Sink::Add>(sinks->Get(i)));
        }
    }
    float Sum() const
    {
        float sum = 0;
        for (Sink* sink : *sinks)
            sum += sink->m_Sum;
        return sum;
    }
};

}  // namespace

static void BM_Delegate_Invoke(benchmark::State& state)
{
    StartRuntimeOnce();
    Listeners listeners(int(state.range(0)));
    FloatAction* combined = nullptr;
    for (FloatAction* action : *listeners.actions)
        combined = Transil::Combine(combined, action);
    combined->Invoke(1);
    AllocationCounter allocations;
    for (auto _ : state)
        combined->Invoke(1);
    allocations.Report(state);
    benchmark::DoNotOptimize(listeners.Sum());
}
BENCHMARK(BM_Delegate_Invoke)->Arg(4);

static void BM_ScriptEvent_Invoke(benchmark::State& state)
{
    StartRuntimeOnce();
    Listeners listeners(int(state.range(0)));
    auto* event = VexilEngine::Events::VexilEvent<float>::New();
    for (FloatAction* action : *listeners.actions)
        event->AddListener(action);
    event->Invoke(1);  // builds the (empty) persistent entries and sizes the snapshot list
    AllocationCounter allocations;
    for (auto _ : state)
        event->Invoke(1);
    allocations.Report(state);
    benchmark::DoNotOptimize(listeners.Sum());
}
BENCHMARK(BM_ScriptEvent_Invoke)->Arg(4);

VEXIL_BENCHMARK_RATIO("BM_ScriptEvent_Invoke/4", "BM_Delegate_Invoke/4", 3.0);
