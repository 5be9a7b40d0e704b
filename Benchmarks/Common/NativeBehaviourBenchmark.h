#pragma once
// The native baseline of behaviour updates, shared by the executables that compare against it: a behaviour
// whose Update adds to a counter, game objects carrying one each, and the timed behaviour-manager pass.
// Include it in one file per executable: it defines the behaviour's class.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

// Outside an unnamed namespace: the class's registration functions have external linkage.
namespace BehaviourBenchmark {
constexpr int kCounterBehaviourClassID = 297;
inline SInt64 s_Counter = 0;

class CounterBehaviour : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(CounterBehaviour, Behaviour)
public:
    CounterBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
    void Update() override { s_Counter += m_Step; }
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

    SInt64 m_Step = 1;
    BehaviourListNode m_Node;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(CounterBehaviour, kCounterBehaviourClassID, false)

// Before the class registry is built.
inline void RegisterCounterBehaviourClass()
{
    SetClassLifecycleCallbacks(kCounterBehaviourClassID, &CounterBehaviour::RegisterClass, nullptr, nullptr, nullptr);
}

template <class T>
T* MakeBenchmarkObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// An active game object with a Transform and the component.
inline Vexil::GameObject* MakeGameObjectWith(Vexil::Component* component)
{
    Vexil::GameObject* gameObject = MakeBenchmarkObject<Vexil::GameObject>();
    Transform* transform = MakeBenchmarkObject<Transform>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    gameObject->AddComponentInternal(component);
    gameObject->Activate();
    return gameObject;
}

// Components last to first, then the game objects.
inline void DeleteGameObjects(std::vector<Vexil::GameObject*>& gameObjects)
{
    for (Vexil::GameObject* gameObject : gameObjects) {
        while (gameObject->GetComponentCount() > 0) {
            Vexil::Component* component = &gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
            gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
            DeleteObject(component);
        }
        DeleteObject(gameObject);
    }
    gameObjects.clear();
}

// The timed Update passes over `count` behaviours already in the behaviour manager.
inline void RunBehaviourManagerPasses(benchmark::State& state, int count)
{
    GetBehaviourManager().Update();  // warm-up; also integrates the pending lists
    for (auto _ : state) {
        GetBehaviourManager().Update();
        benchmark::DoNotOptimize(s_Counter);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

}  // namespace BehaviourBenchmark
