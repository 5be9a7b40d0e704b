// The UI library's event delivery against the same work written as a plain loop, in the same run:
// - BM_ExecuteHierarchy/8: a pointer-down sent through ExecuteEvents.ExecuteHierarchy from a leaf eight levels
//   below its one handler, four components on each level, against
//   BM_PlainHandlerWalk/8, the same chain walked by a C++ loop: each level's components through the same engine
//   component query, a cast to the handler interface, the call. Goal: at most 3x, and no collected-heap bytes per
//   event once the pools hold their lists.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Benchmarks/Common/AllocationCounter.h"
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/UI/Core/ObjectPool.h"
#include "Packages/UI/EventSystems/EventSystem.h"
#include "Packages/UI/EventSystems/ExecuteEvents.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace UIBench {

// The chain's one handler: counts its pointer-downs.
struct DownCounter : VexilEngine::EventSystems::UIBehaviour {
    TRANSIL_CLASS(DownCounter);
    TRANSIL_DECLARE_FIELD(int32_t, count);
    void OnPointerDown(VexilEngine::EventSystems::PointerEventData*) { ++count; }
};
TRANSIL_DEFINE_CLASS(DownCounter, "UIBench", "DownCounter", "TestScripts", VexilEngine::EventSystems::UIBehaviour)
{
    b.Interface<VexilEngine::EventSystems::IPointerDownHandler>();
    TRANSIL_METHOD(OnPointerDown);
}

// The other components of each level: handlers of nothing.
struct Filler : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Filler);
};
TRANSIL_DEFINE_CLASS(Filler, "UIBench", "Filler", "TestScripts", VexilEngine::TransilBehaviour) {}

}  // namespace UIBench

// In a namespace of its own: the batched builds compile the program's files as one unit.
namespace UIBench {
namespace {

using namespace VexilEngine;
using namespace VexilEngine::EventSystems;

template <class T>
T* MakeBenchmarkManager()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine();
    MakeBenchmarkManager<DelayedCallManager>();
    TransilManager* manager = MakeBenchmarkManager<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("Packages.dll");
    manager->GetAssemblyNames().push_back("TestScripts.dll");
    manager->AwakeFromLoad(kDidLoadFromDisk);
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

// A chain of depth + 1 levels, the handler on the top one; each level holds its transform and three behaviours.
struct Chain {
    std::vector<GameObject*> levels;  // levels[0] is the leaf
    DownCounter* handler = nullptr;
    PointerEventData* data = nullptr;
    EventSystem* system = nullptr;

    explicit Chain(int depth)
    {
        GameObject* holder = Transil::New<GameObject>(Transil::String::New("EventSystem"));
        system = holder->AddComponent<EventSystem>();
        data = Transil::New<PointerEventData>(system);
        GameObject* parent = nullptr;
        for (int level = depth; level >= 0; --level) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Level"));
            if (parent != nullptr)
                go->get_transform()->set_parent(parent->get_transform());
            go->AddComponent<Filler>();
            go->AddComponent<Filler>();
            if (level == depth)
                handler = go->AddComponent<DownCounter>();
            else
                go->AddComponent<Filler>();
            levels.insert(levels.begin(), go);
            parent = go;
        }
    }
    ~Chain()
    {
        VexilEngine::Object::DestroyImmediate(levels.back());
        VexilEngine::Object::DestroyImmediate(system->get_gameObject());
        Transil::Heap::RunPendingFinalizers();
    }
};

void BM_ExecuteHierarchy(benchmark::State& state)
{
    StartEngineOnce();
    Chain chain(int(state.range(0)));
    auto send = [&] {
        return ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(chain.levels[0], chain.data,
                                                                    ExecuteEvents::get_pointerDownHandler());
    };
    if (send() != chain.levels.back())
        state.SkipWithError("the event did not reach the top level's handler");
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(send());
    counter.Report(state);
}
BENCHMARK(BM_ExecuteHierarchy)->Arg(8);

// The same walk by hand: the same component query into one list, the same cast and call.
void BM_PlainHandlerWalk(benchmark::State& state)
{
    StartEngineOnce();
    Chain chain(int(state.range(0)));
    UI::ComponentList* components = UI::ComponentList::New(8);
    auto walk = [&]() -> GameObject* {
        for (Transform* t = chain.levels[0]->get_transform(); t != nullptr; t = t->get_parent()) {
            GameObject* go = t->get_gameObject();
            go->GetComponents<Component>(components);
            bool handled = false;
            for (int32_t i = 0; i < components->Count(); ++i) {
                auto* handler = Transil::As<IPointerDownHandler>(components->get_Item(i));
                if (handler == nullptr)
                    continue;
                handler->OnPointerDown(chain.data);
                handled = true;
            }
            if (handled)
                return go;
        }
        return nullptr;
    };
    if (walk() != chain.levels.back())
        state.SkipWithError("the walk did not reach the top level's handler");
    AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(walk());
    counter.Report(state);
}
BENCHMARK(BM_PlainHandlerWalk)->Arg(8);

VEXIL_BENCHMARK_RATIO("BM_ExecuteHierarchy/8", "BM_PlainHandlerWalk/8", 3.0);

}  // namespace
}  // namespace UIBench
