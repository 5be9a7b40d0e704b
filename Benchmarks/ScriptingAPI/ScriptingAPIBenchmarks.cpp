// Script-side calls against their engine or plain-C++ twins, in the same run: a child transform's position
// through its internal call against Transform::GetPosition, the typed GetComponent<T> over 8 components against
// the engine's query for the script class, and vector math on VexilEngine.Vector3 against a plain struct running
// the same code. Then coroutines: 1,000 started from a script behaviour (each to its first yield) against
// 10,000 resumed by the frame's delayed calls; and a dictionary's keys walked against a list of the same size.
// bytes_allocated counts the collected-heap bytes per iteration.
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/NativeBehaviourBenchmark.h"
#include "Benchmarks/ScriptingAPI/ScriptingAPIBenchmarkEngine.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Transil/ComponentQueriesByScriptType.h"
#include "Runtime/Transil/Coroutine.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Heap.h"
#include "Benchmarks/Common/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace ScriptingAPIBench {

struct Filler : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Filler);
};
TRANSIL_DEFINE_CLASS(Filler, "ScriptingAPIBench", "Filler", "TestScripts", VexilEngine::TransilBehaviour) {}

struct Target : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Target);
};
TRANSIL_DEFINE_CLASS(Target, "ScriptingAPIBench", "Target", "TestScripts", VexilEngine::TransilBehaviour) {}

// A behaviour whose routine waits for the next frame for ever.
struct Starter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Starter);
    Transil::Enumerator Forever()
    {
        for (;;)
            co_yield nullptr;
    }
};
TRANSIL_DEFINE_CLASS(Starter, "ScriptingAPIBench", "Starter", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Forever);
}

}  // namespace ScriptingAPIBench

namespace {
using namespace BehaviourBenchmark;

// The engine's start-up with the script bindings installed, once per process and never torn down.
void StartEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine(&RegisterMeshClassLifecycles);
    TransilManager* manager = MakeBenchmarkObject<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, manager);
    manager->GetAssemblyNames().push_back("VexilEngine.dll");
    manager->GetAssemblyNames().push_back("TestScripts.dll");
    manager->AwakeFromLoad(kDidLoadFromDisk);
}

// An active game object with only its Transform.
Vexil::GameObject* MakeBareGameObject()
{
    Vexil::GameObject* gameObject = MakeBenchmarkObject<Vexil::GameObject>();
    Transform* transform = MakeBenchmarkObject<Transform>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    gameObject->Activate();
    return gameObject;
}

// A parent at (1, 2, 3) turned about y, and its child one unit along the parent's x.
struct ParentAndChild {
    std::vector<Vexil::GameObject*> gameObjects{MakeBareGameObject(), MakeBareGameObject()};
    Transform* child = gameObjects[1]->GetTransformPtr();
    ParentAndChild()
    {
        Transform* parent = gameObjects[0]->GetTransformPtr();
        parent->SetPosition(Vector3f(1, 2, 3));
        parent->SetLocalEulerAngles(Vector3f(0, 30, 0));
        child->SetParent(parent);
        child->SetLocalPosition(Vector3f(1, 0, 0));
    }
    ~ParentAndChild()
    {
        child->SetParent(nullptr);
        DeleteGameObjects(gameObjects);
    }
};

}  // namespace

static void BM_TransformPosition_Direct(benchmark::State& state)
{
    StartEngineOnce();
    ParentAndChild scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.child->GetPosition());
}
BENCHMARK(BM_TransformPosition_Direct);

static void BM_TransformPosition_Script(benchmark::State& state)
{
    StartEngineOnce();
    ParentAndChild scene;
    auto* wrapper = static_cast<VexilEngine::Transform*>(GetOrCreateScriptingObject(scene.child));
    AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(wrapper->get_position());
    allocations.Report(state);
}
BENCHMARK(BM_TransformPosition_Script);

namespace {

// A game object of `count` components: the Transform, fillers, and the searched script class last.
Vexil::GameObject* MakeQueriedGameObject(int count)
{
    TransilBehaviour* target = MakeBenchmarkObject<TransilBehaviour>();
    target->SetScriptClass(Transil::ClassOf<ScriptingAPIBench::Target>());
    Vexil::GameObject* gameObject = MakeBenchmarkObject<Vexil::GameObject>();
    Transform* transform = MakeBenchmarkObject<Transform>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    for (int i = 2; i < count; ++i) {
        TransilBehaviour* filler = MakeBenchmarkObject<TransilBehaviour>();
        filler->SetScriptClass(Transil::ClassOf<ScriptingAPIBench::Filler>());
        gameObject->AddComponentInternal(filler);
    }
    gameObject->AddComponentInternal(target);
    gameObject->Activate();
    return gameObject;
}

}  // namespace

static void BM_GetComponent_Direct(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<Vexil::GameObject*> gameObjects{MakeQueriedGameObject(int(state.range(0)))};
    ScriptingObjectPtr type = Transil::TypeObjectOf<ScriptingAPIBench::Target>();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindComponentOfScriptType(*gameObjects[0], type));
    DeleteGameObjects(gameObjects);
}
BENCHMARK(BM_GetComponent_Direct)->Arg(8);

static void BM_GetComponentT_Script(benchmark::State& state)
{
    StartEngineOnce();
    std::vector<Vexil::GameObject*> gameObjects{MakeQueriedGameObject(int(state.range(0)))};
    auto* wrapper = static_cast<VexilEngine::GameObject*>(GetOrCreateScriptingObject(gameObjects[0]));
    if (wrapper->GetComponent<ScriptingAPIBench::Target>() == nullptr)
        state.SkipWithError("the searched component was not found");
    AllocationCounter allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(wrapper->GetComponent<ScriptingAPIBench::Target>());
    allocations.Report(state);
    DeleteGameObjects(gameObjects);
}
BENCHMARK(BM_GetComponentT_Script)->Arg(8);

namespace {

// The same operations as the script vector's, on a plain struct.
struct PlainVector3 {
    float x, y, z;
};
inline float PlainMagnitude(PlainVector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
inline PlainVector3 PlainNormalize(PlainVector3 a)
{
    float magnitude = PlainMagnitude(a);
    if (magnitude > 1e-5f)
        return PlainVector3{a.x / magnitude, a.y / magnitude, a.z / magnitude};
    return PlainVector3{0.0f, 0.0f, 0.0f};
}
inline float PlainDot(PlainVector3 a, PlainVector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline PlainVector3 PlainCross(PlainVector3 a, PlainVector3 b)
{
    return PlainVector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline PlainVector3 PlainLerp(PlainVector3 a, PlainVector3 b, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return PlainVector3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

template <class V, class Normalize, class Dot, class Cross, class Lerp>
void RunVectorMath(benchmark::State& state, Normalize normalize, Dot dot, Cross cross, Lerp lerp)
{
    V a{0.3f, 0.7f, -1.1f}, b{2.0f, -0.4f, 0.9f};
    float t = 0.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        V n = normalize(a);
        V c = cross(n, b);
        V l = lerp(c, b, t);
        float d = dot(l, n);
        benchmark::DoNotOptimize(d);
    }
}

}  // namespace

static void BM_Vector3Math_Plain(benchmark::State& state)
{
    RunVectorMath<PlainVector3>(
        state, [](PlainVector3 v) { return PlainNormalize(v); },
        [](PlainVector3 l, PlainVector3 r) { return PlainDot(l, r); },
        [](PlainVector3 l, PlainVector3 r) { return PlainCross(l, r); },
        [](PlainVector3 f, PlainVector3 to, float t) { return PlainLerp(f, to, t); });
}
BENCHMARK(BM_Vector3Math_Plain);

static void BM_Vector3Math_Script(benchmark::State& state)
{
    using VexilEngine::Vector3;
    AllocationCounter allocations;
    RunVectorMath<Vector3>(
        state, [](Vector3 v) { return Vector3::NormalizeValue(v); },
        [](Vector3 l, Vector3 r) { return Vector3::Dot(l, r); },
        [](Vector3 l, Vector3 r) { return Vector3::Cross(l, r); },
        [](Vector3 f, Vector3 to, float t) { return Vector3::Lerp(f, to, t); });
    allocations.Report(state);
}
BENCHMARK(BM_Vector3Math_Script);

namespace {

// The frame clock the delayed calls and coroutine waits read; a delayed-call manager of the benchmarks' own.
double s_Time = 0.0;
SInt32 s_Frame = 1;
double Now() { return s_Time; }
SInt32 Frame() { return s_Frame; }

DelayedCallManager& CoroutineClock()
{
    static DelayedCallManager* calls = [] {
        StartEngineOnce();
        SetTimeManagerHooks({.fixedTime = &Now, .dynamicTime = &Now, .activeTime = &Now, .frameCount = &Frame});
        return MakeBenchmarkObject<DelayedCallManager>();
    }();
    return *calls;
}

void NextFrame()
{
    ++s_Frame;
    s_Time += 0.016;
    CoroutineClock().Update(kDelayedCallPassDynamicFrame);
}

Transil::Enumerator Forever()
{
    for (;;)
        co_yield nullptr;
}

}  // namespace

// The per-step cost of running coroutines: 10,000 iterators resumed once a frame by the frame's delayed calls.
static void BM_CoroutineResume_WaitForNull(benchmark::State& state)
{
    CoroutineClock();
    const int count = int(state.range(0));
    // Any live object serves as the owner: the continuations look it up by instance ID.
    std::vector<Vexil::GameObject*> owner{MakeBareGameObject()};
    ListNode<NativeCoroutine> ring;
    ring.InitAsListHead();
    for (int i = 0; i < count; ++i)
        NativeCoroutine::Create(owner[0], ring, Forever(), nullptr);
    NextFrame();  // warm-up
    for (auto _ : state) {
        NextFrame();
        Transil::Heap::RunPendingFinalizers();  // once a frame, as the engine does
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    StopAllCoroutinesOfOwner(owner[0], ring);
    DeleteGameObjects(owner);
}
BENCHMARK(BM_CoroutineResume_WaitForNull)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting: a script behaviour's StartCoroutine of a new iterator, its first step to the first yield and the
// handle, 1,000 times; stopping them is not timed.
static void BM_StartCoroutine(benchmark::State& state)
{
    CoroutineClock();
    const int count = int(state.range(0));
    TransilBehaviour* behaviour = MakeBenchmarkObject<TransilBehaviour>();
    behaviour->SetScriptClass(Transil::ClassOf<ScriptingAPIBench::Starter>());
    std::vector<Vexil::GameObject*> gameObjects{MakeGameObjectWith(behaviour)};
    auto* starter = static_cast<ScriptingAPIBench::Starter*>(behaviour->GetInstance());
    if (starter == nullptr || starter->StartCoroutine(starter->Forever()) == nullptr)
        state.SkipWithError("the behaviour starts no coroutine");
    AllocationCounter allocations;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(starter->StartCoroutine(starter->Forever()));
        state.PauseTiming();
        starter->StopAllCoroutines();
        Transil::Heap::RunPendingFinalizers();
        state.ResumeTiming();
    }
    allocations.Report(state);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    DeleteGameObjects(gameObjects);
    Transil::Heap::RunPendingFinalizers();
}
BENCHMARK(BM_StartCoroutine)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Walking a dictionary's keys (range-for over Keys) against a list's items, 10,000 each.
static void BM_DictionaryKeys(benchmark::State& state)
{
    StartEngineOnce();
    auto* dictionary = Transil::Dictionary<int32_t, int32_t>::New();
    for (int32_t i = 0; i < int32_t(state.range(0)); ++i)
        dictionary->Add(i * 7, i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t key : *dictionary->get_Keys())
            sum += key;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DictionaryKeys)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_ListEnumerate(benchmark::State& state)
{
    StartEngineOnce();
    auto* list = Transil::List<int32_t>::New();
    for (int32_t i = 0; i < int32_t(state.range(0)); ++i)
        list->Add(i * 7);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t item : *list)
            sum += item;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ListEnumerate)->Arg(10000)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_TransformPosition_Script", "BM_TransformPosition_Direct", 3.0);
VEXIL_BENCHMARK_RATIO("BM_GetComponentT_Script/8", "BM_GetComponent_Direct/8", 3.0);
VEXIL_BENCHMARK_RATIO("BM_Vector3Math_Script", "BM_Vector3Math_Plain", 1.5);
// Per coroutine, a start costs at most 3 times two resumes: 1,000 starts against 10,000 resumes, so the whole
// runs compare at 3 x 2 x 1,000 / 10,000 = 0.6.
VEXIL_BENCHMARK_RATIO("BM_StartCoroutine/1000", "BM_CoroutineResume_WaitForNull/10000", 0.6);
VEXIL_BENCHMARK_MIN_ITEMS_PER_SECOND("BM_CoroutineResume_WaitForNull/10000", 2.5e6);
VEXIL_BENCHMARK_RATIO("BM_DictionaryKeys/10000", "BM_ListEnumerate/10000", 2.0);

void StartScriptingAPIBenchmarkEngine() { StartEngineOnce(); }
