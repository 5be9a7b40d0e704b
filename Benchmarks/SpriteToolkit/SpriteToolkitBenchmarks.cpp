// The sprite toolkit's sprites against the engine's meshes, in the same run:
// - BM_SpriteColor/1000: `color` set on 1,000 sk2dSprites (each frame another colour, so every setter writes),
//   against BM_MeshColorsBare/1000, the same colours converted and set on the same 1,000 meshes directly with
//   colors32 from arrays kept. Goal: at most 2x; counter `allocations` (collected-heap bytes per iteration) 0.
// - BM_ToolkitSpriteFrame/1000 against BM_SpriteFrame/1000: Frame/ToolkitSpriteFrameBenchmarks.cpp.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/Foundation/Thread.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"
#include "Benchmarks/Common/AllocationCounter.h"
#include "Benchmarks/Common/ScriptManagerSetup.h"

#include <benchmark/benchmark.h>

#include <vector>

// The object system with the runtime's classes and the script runtime, once. It stands for the object system
// start of the rendering benchmarks linked beside these (ObjectSystemSetup.h): whichever runs first starts it.
void StartSpriteToolkitBenchmarkEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ObjectSystemStartedForBenchmarks() = true;
    // The touch UI's benchmarks cast rays at box colliders: the physics classes too.
    StartScriptEngine([] {
        RegisterRuntimeClassLifecycles();
        RegisterPhysicsClassLifecycles();
    });
    MakeBenchmarkManager<DelayedCallManager>();
    StartBenchmarkScriptManager({"VexilEngine.dll", "Packages.dll"});
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
}

namespace SpriteToolkitBenchmarksFile {

using namespace VexilEngine;
using namespace SpriteToolkit;

namespace {

// The engine's sprite frame linked beside these starts the same engine when it runs first.
const bool s_ToolkitEngineStarter = (ObjectSystemStarterForBenchmarks() = &StartSpriteToolkitBenchmarkEngine, true);

void StartEngineOnce() { StartSpriteToolkitBenchmarkEngine(); }

template <class T>
Transil::Array<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = Transil::Array<T>::New(int32_t(values.size()));
    int32_t i = 0;
    for (const T& value : values)
        array->Data()[i++] = value;
    return array;
}

// One 16 x 16 quad of a 64 x 64 atlas, as the data builder stores it.
sk2dSpriteCollectionData* MakeCollection()
{
    auto* d = Transil::New<sk2dSpriteDefinition>();
    d->name = Transil::String::New("cell");
    d->positions = ArrayOf<Vector3>({{0, 0, 0}, {16, 0, 0}, {0, 16, 0}, {16, 16, 0}});
    d->uvs = ArrayOf<Vector2>({{0, 0}, {0.25f, 0}, {0, 0.25f}, {0.25f, 0.25f}});
    d->normals = Transil::Array<Vector3>::New(0);
    d->tangents = Transil::Array<Vector4>::New(0);
    d->boundsData = ArrayOf<Vector3>({{8, 8, 0}, {16, 16, 0}});
    d->untrimmedBoundsData = ArrayOf<Vector3>({{8, 8, 0}, {16, 16, 0}});
    d->texelSize = Vector2{1, 1};
    auto* holder = Transil::New<GameObject>(Transil::String::New("Atlas"));
    auto* collection = holder->AddComponent<sk2dSpriteCollectionData>();
    collection->version = sk2dSpriteCollectionData::CURRENT_VERSION;
    collection->spriteDefinitions = ArrayOf<sk2dSpriteDefinition*>({d});
    collection->spriteCollectionName = Transil::String::New("BenchAtlas");
    return collection;
}

struct Sprites {
    sk2dSpriteCollectionData* collection = nullptr;
    std::vector<GameObject*> objects;
    std::vector<sk2dSprite*> sprites;

    explicit Sprites(int64_t count)
    {
        collection = MakeCollection();
        for (int64_t i = 0; i < count; ++i) {
            auto* go = Transil::New<GameObject>(Transil::String::New("Sprite"));
            go->AddComponent<MeshFilter>();
            go->AddComponent<MeshRenderer>();
            objects.push_back(go);
            sprites.push_back(sk2dSprite::AddComponentById(go, collection, 0));
        }
    }
    ~Sprites()
    {
        for (GameObject* object : objects)
            VexilEngine::Object::DestroyImmediate(object);
        VexilEngine::Object::DestroyImmediate(collection->get_gameObject());
        Transil::Heap::RunPendingFinalizers();
    }
};

// Two colours taken in turn, so every iteration changes every sprite.
constexpr Color kColours[2] = {{1.0f, 0.5f, 0.25f, 1.0f}, {0.25f, 0.5f, 1.0f, 0.5f}};

void BM_SpriteColor(benchmark::State& state)
{
    StartEngineOnce();
    Sprites sprites(state.range(0));
    int turn = 0;
    AllocationCounter counter;
    for (auto _ : state) {
        const Color colour = kColours[turn ^= 1];
        for (sk2dSprite* sprite : sprites.sprites)
            sprite->set_color(colour);
    }
    counter.Report(state);
}
BENCHMARK(BM_SpriteColor)->Arg(1000);

void BM_MeshColorsBare(benchmark::State& state)
{
    StartEngineOnce();
    Sprites sprites(state.range(0));
    std::vector<Mesh*> meshes;
    std::vector<Transil::Array<Color32>*> colours;
    std::vector<uint32_t> handles;  // the arrays kept alive: the collector does not look into the vector
    for (sk2dSprite* sprite : sprites.sprites) {
        meshes.push_back(sprite->mesh);
        colours.push_back(Transil::Array<Color32>::New(4));
        handles.push_back(Transil::GCHandleNew(colours.back()));
    }
    int turn = 0;
    AllocationCounter counter;
    for (auto _ : state) {
        const Color32 colour = Color32::op_ImplicitFromColor(kColours[turn ^= 1]);
        for (size_t i = 0; i < meshes.size(); ++i) {
            for (Color32& c : *colours[i])
                c = colour;
            meshes[i]->set_colors32(colours[i]);
        }
    }
    counter.Report(state);
    for (uint32_t handle : handles)
        Transil::GCHandleFree(handle);
}
BENCHMARK(BM_MeshColorsBare)->Arg(1000);

}  // namespace

VEXIL_BENCHMARK_RATIO("BM_SpriteColor/1000", "BM_MeshColorsBare/1000", 2.0);

}  // namespace SpriteToolkitBenchmarksFile
