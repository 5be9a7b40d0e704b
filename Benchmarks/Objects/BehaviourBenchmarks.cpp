// One Update pass of the behaviour manager over 10,000 behaviours on active game objects, each Update adding
// to a counter, against a plain loop calling Update on the same behaviours through a vector of pointers: the
// cost of the intrusive lists and the safe-iteration steps over a bare virtual call on the same memory.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

// Outside the unnamed namespace: the class's registration functions have external linkage.
namespace BehaviourBenchmark {
constexpr int kCounterBehaviourClassID = 297;
SInt64 s_Counter = 0;

class CounterBehaviour : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(CounterBehaviour, Behaviour)
public:
    CounterBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
    void Update() override { s_Counter += m_Step; }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

    SInt64 m_Step = 1;
    BehaviourListNode m_Node;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(CounterBehaviour, kCounterBehaviourClassID, false)
}  // namespace BehaviourBenchmark

namespace {
using namespace BehaviourBenchmark;

template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

class BehaviourScene {
public:
    explicit BehaviourScene(int count)
    {
        StartObjectSystemForBenchmarks([] {
            RegisterBehaviourClassLifecycle();
            SetClassLifecycleCallbacks(kCounterBehaviourClassID, &CounterBehaviour::RegisterClass, nullptr, nullptr,
                                       nullptr);
        });
        for (int i = 0; i < count; ++i) {
            Vexil::GameObject* gameObject = Make<Vexil::GameObject>();
            Transform* transform = Make<Transform>();
            transform->Reset();
            gameObject->AddComponentInternal(transform);
            gameObject->AddComponentInternal(Make<CounterBehaviour>());
            gameObject->Activate();
            m_GameObjects.push_back(gameObject);
        }
    }
    ~BehaviourScene()
    {
        for (Vexil::GameObject* gameObject : m_GameObjects) {
            while (gameObject->GetComponentCount() > 0) {
                Vexil::Component* component = &gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
                gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
                DeleteObject(component);
            }
            DeleteObject(gameObject);
        }
        RunClassCleanupCallbacks();
        CleanupObjectEventPool();
        CleanupObjectSystem();
    }

    std::vector<Vexil::GameObject*> m_GameObjects;
};

}  // namespace

static void BM_BehaviourUpdate_Dispatch(benchmark::State& state)
{
    const int count = int(state.range(0));
    BehaviourScene scene(count);
    GetBehaviourManager().Update();  // warm-up; also integrates the pending lists
    for (auto _ : state) {
        GetBehaviourManager().Update();
        benchmark::DoNotOptimize(s_Counter);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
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
