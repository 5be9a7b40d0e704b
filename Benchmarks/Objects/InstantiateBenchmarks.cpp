// Instantiation of a hierarchy of game objects (each with a Transform, four children per node), against
// building the same hierarchy by hand with the same calls a scene builder makes. Items are the objects
// produced: a game object and its transform per node. Destroying the copies is not timed.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kChildrenPerNode = 4;

Vexil::GameObject* MakeNode(Transform* parent)
{
    Vexil::GameObject* gameObject = static_cast<Vexil::GameObject*>(
        CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->SetName("Node");
    Transform* transform = static_cast<Transform*>(
        CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    if (parent != nullptr)
        transform->SetParent(parent, kDisableTransformMessage);
    return gameObject;
}

// Node i's parent is node (i - 1) / 4: a tree of `count` nodes; the root stays inactive until the end.
Vexil::GameObject* BuildHierarchy(int count)
{
    std::vector<Transform*> transforms;
    transforms.reserve(size_t(count));
    Vexil::GameObject* root = nullptr;
    for (int i = 0; i < count; ++i) {
        Transform* parent = i == 0 ? nullptr : transforms[size_t((i - 1) / kChildrenPerNode)];
        Vexil::GameObject* node = MakeNode(parent);
        node->SetActiveFlagInternal(true);
        if (i == 0)
            root = node;
        transforms.push_back(node->FindTransform());
    }
    root->SetActiveFlagInternal(false);
    root->Activate();
    return root;
}

void BM_Instantiate_Hierarchy(benchmark::State& state)
{
    StartObjectSystemForBenchmarks();
    const int count = int(state.range(0));
    Vexil::GameObject* source = BuildHierarchy(count);
    for (auto _ : state) {
        Object* copy = InstantiateObject(*source);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(copy));
        state.ResumeTiming();
    }
    DestroyGameObjectHierarchy(*source);
    state.SetItemsProcessed(int64_t(state.iterations()) * count * 2);
}

void BM_BuildHierarchyByHand(benchmark::State& state)
{
    StartObjectSystemForBenchmarks();
    const int count = int(state.range(0));
    for (auto _ : state) {
        Vexil::GameObject* root = BuildHierarchy(count);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        DestroyGameObjectHierarchy(*root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count * 2);
}
}  // namespace

BENCHMARK(BM_Instantiate_Hierarchy)->Arg(1000);
BENCHMARK(BM_BuildHierarchyByHand)->Arg(1000);
// Cloning goes through a full write and read of every object's data; it should stay within 3x building the
// hierarchy directly.
VEXIL_BENCHMARK_RATIO("BM_Instantiate_Hierarchy/1000", "BM_BuildHierarchyByHand/1000", 3.0);
