/*
 * Runs script behaviours through their lifecycle and records the calls they receive as text lines
 * in g_Trace. ScriptBehaviourTest builds the class registry, the script runtime and the managers,
 * and takes them down again after each test. TestPlayerLoop moves a static clock and passes a
 * LifecycleFramePasses object to RunScriptFramePasses, which calls back into it between the script
 * passes. The script classes add their lines through Record, so a test can compare the order of
 * calls and pass markers with TakeTrace.
 */
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptFramePasses.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilEngineRegistration.h"

#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

namespace LifecycleTest {

std::vector<std::string> g_Trace;

// Swaps the trace with an empty vector, so a second call returns just what was recorded since the
// first.
std::vector<std::string> TakeTrace()
{
    std::vector<std::string> trace;
    trace.swap(g_Trace);
    return trace;
}

namespace {
struct Clock {
    double fixedTime = 0.0;
    double dynamicTime = 0.0;
    bool inFixedStep = false;
    SInt32 frameCount = 0;
};
// Static because the time hooks are lambdas without captures and have no other way to reach the
// clock.
Clock s_Clock;

// Record("Update", 2) adds "Update 2". The overload below takes text that is already formatted.
void Record(const char* call, int32_t id) { g_Trace.push_back(std::string(call) + " " + std::to_string(id)); }
void Record(const char* call, const std::string& argument) { g_Trace.push_back(std::string(call) + " " + argument); }

}  // namespace

void ScriptBehaviourTest::SetUp()
{
    ManagerSystemTest::SetUp();
    RegisterObjectModelClassLifecycles();
    RegisterTransilEngineClassLifecycles();
    // Last chance for a derived fixture to add class lifecycles; the registry is built on the next
    // line.
    RegisterClasses();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    SetMainThreadID(CurrentThreadID());
    RegisterScriptingAPIClasses();
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
    // TearDown leaves the behaviour managers in place, so a later test may find them already made.
    if (!BehaviourManagersExist())
        CreateBehaviourManagers();
    m_Delayed = Make<DelayedCallManager>();
    m_Manager = Make<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Manager);
    // The names must be in the list before AwakeFromLoad, which is where the manager opens its
    // assemblies.
    m_Manager->GetAssemblyNames().push_back("VexilEngine.dll");
    m_Manager->GetAssemblyNames().push_back("TestScripts.dll");
    m_Manager->AwakeFromLoad(kDidLoadFromDisk);
    // These switches are statics and would otherwise carry over from one test to the next.
    Probe::s_Hook = nullptr;
    Probe::s_ThrowInAwake = false;
    Renderer::s_ThrowInOnGUI = false;
    g_Trace.clear();
}

void ScriptBehaviourTest::TearDown()
{
    // Roots are kept as instance IDs because a test or a script may have destroyed them already;
    // the lookup then gives null and the entry is skipped. This runs before the managers are
    // deleted and before the probe hook is cleared, so a hook the test left set can still run
    // here.
    for (SInt32 id : m_Roots)
        if (Object* root = GetInstanceIDMap()->FindObject(id))
            DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(root));
    m_Roots.clear();
    DeleteObject(m_Delayed);
    DeleteObject(m_Manager);
    Probe::s_Hook = nullptr;
    Probe::s_ThrowInAwake = false;
    ScriptingRuntimeShutdown();
    CleanupMessageHandlerTable();
    ManagerSystemTest::TearDown();
}

Vexil::GameObject& ScriptBehaviourTest::MakeObject(const char* name, bool active)
{
    Vexil::GameObject& gameObject = CreateGameObject(name, active, 0, "Transform", nullptr);
    m_Roots.push_back(gameObject.GetInstanceID());
    return gameObject;
}

Vexil::GameObject& ScriptBehaviourTest::MakeObject(const char* name, Vexil::GameObject* parent)
{
    // The one-object overload has just added this object to m_Roots, so the pop below removes
    // exactly that entry. Without it the child would be listed next to its root.
    Vexil::GameObject& gameObject = MakeObject(name);
    if (parent != nullptr) {
        gameObject.FindTransform()->SetParent(parent->FindTransform());
        m_Roots.pop_back();  // destroyed with its root
    }
    return gameObject;
}

// The error text stays local, so a null result is the only sign of failure that the caller gets.
TransilBehaviour* ScriptBehaviourTest::AddScript(Vexil::GameObject& gameObject, ScriptingClassPtr klass)
{
    std::string error;
    return static_cast<TransilBehaviour*>(
        AddComponent(gameObject, ::TransilBehaviour::GetClassIDStatic(), klass, &error));
}

// Starts the shared clock again at time 0 and frame 0. Two loops alive at once would share that
// clock, and the first one destroyed would remove the hooks for both.
TestPlayerLoop::TestPlayerLoop()
{
    s_Clock = Clock{};
    SetTimeManagerHooks({
        .fixedTime = [] { return s_Clock.fixedTime; },
        .dynamicTime = [] { return s_Clock.dynamicTime; },
        .activeTime = [] { return s_Clock.inFixedStep ? s_Clock.fixedTime : s_Clock.dynamicTime; },
        .frameCount = [] { return s_Clock.frameCount; },
    });
}

TestPlayerLoop::~TestPlayerLoop() { ResetTimeManagerHooks(); }

void TestPlayerLoop::Frame(int fixedSteps) { RunFrame(fixedSteps, true); }
void TestPlayerLoop::FrameQuiet(int fixedSteps) { RunFrame(fixedSteps, false); }

namespace {
// The fixture's steps around the script passes: the clock of each fixed step and the pass markers.
class LifecycleFramePasses {
public:
    LifecycleFramePasses(int fixedSteps, bool markers) : m_FixedSteps(fixedSteps), m_Markers(markers) {}

    void BeforeFixedSteps() {}
    // Starts the next fixed step, or returns false once all have run. With two steps from a fresh
    // clock it returns true at fixed times 0.02 and 0.04, then false; with zero steps it returns
    // false at once. The count must not be negative, because the check is for equality.
    bool NextFixedStep()
    {
        if (m_Step == m_FixedSteps)
            return false;
        ++m_Step;
        s_Clock.inFixedStep = true;
        s_Clock.fixedTime += 0.02;
        Mark("[fixed]");
        return true;
    }
    bool BeginFixedStep() { return true; }
    void EndFixedBehaviours() {}
    // From here activeTime reads the frame clock again.
    void EndFixedStep() { s_Clock.inFixedStep = false; }
    void BeforeUpdate()
    {
        // The frame clock moves only here. A frame with two fixed steps advances it by 0.04 s, a
        // frame with none leaves it where it was, and during the fixed steps it still shows the
        // time of the previous frame.
        s_Clock.dynamicTime = s_Clock.fixedTime;
        Mark("[update]");
    }
    void BeforeLateUpdate() { Mark("[late]"); }
    bool BeforeEndOfFrame()
    {
        Mark("[end]");
        return true;
    }
    void AfterEndOfFrame() {}

    // An empty result for the timing calls, so this loop measures nothing.
    struct Untimed {};
    Untimed TimeDelayedCalls() { return {}; }
    Untimed TimeFixedBehaviours() { return {}; }
    Untimed TimeBehaviours() { return {}; }

    // Public because RunFrame writes "[start]" itself, before the passes begin.
    void Mark(const char* pass)
    {
        if (m_Markers)
            g_Trace.push_back(pass);
    }

private:
    int m_FixedSteps;
    bool m_Markers;
    int m_Step = 0;
};
}  // namespace

// The frame count goes up first, so the first frame of a loop is number 1. Without script calls,
// Frame(2) leaves "[start]", "[fixed]", "[fixed]", "[update]", "[late]", "[end]"; the calls made
// in each pass land after its marker.
void TestPlayerLoop::RunFrame(int fixedSteps, bool markers)
{
    ++s_Clock.frameCount;
    LifecycleFramePasses passes(fixedSteps, markers);
    passes.Mark("[start]");
    RunScriptFramePasses(passes);
}

// ---- Probe ----

void (*Probe::s_Hook)(Probe*, const char*) = nullptr;
bool Probe::s_ThrowInAwake = false;

namespace {
// Shared body of the Probe callbacks. The record comes before the hook, so whatever the hook
// triggers appears later in the trace. The probe is not touched after the hook returns, which lets
// a hook destroy it.
void ProbeCall(Probe* probe, const char* call)
{
    Record(call, probe->m_Id);
    if (Probe::s_Hook != nullptr)
        Probe::s_Hook(probe, call);
}
}  // namespace

void Probe::Awake()
{
    ProbeCall(this, "Awake");
    // Checked after the record and the hook, so a refused Awake still shows in the trace. The flag
    // is static and applies to every Probe until it is cleared.
    if (s_ThrowInAwake)
        Transil::Raise<Transil::InvalidOperationException>("awake refused");
}
void Probe::OnEnable() { ProbeCall(this, "OnEnable"); }
void Probe::Start() { ProbeCall(this, "Start"); }
void Probe::FixedUpdate() { ProbeCall(this, "FixedUpdate"); }
void Probe::Update() { ProbeCall(this, "Update"); }
void Probe::LateUpdate() { ProbeCall(this, "LateUpdate"); }
void Probe::OnDisable() { ProbeCall(this, "OnDisable"); }
void Probe::OnDestroy() { ProbeCall(this, "OnDestroy"); }

// Connects the C++ members to the script class "Game.Probe". A new callback needs a line here as
// well as its definition, or the script class does not list it.
TRANSIL_DEFINE_CLASS(Probe, "Game", "Probe", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(FixedUpdate);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnDestroy);
}

// ---- CoroutineProbe ----

void CoroutineProbe::Main() { Record("Main", m_Id); }
Transil::Enumerator CoroutineProbe::Start()
{
    // Copied into the coroutine's own frame, so the second step does not read the probe again
    // after the yield.
    const int32_t id = m_Id;
    Record("Start step 1", id);
    co_yield nullptr;
    Record("Start step 2", id);
}
void CoroutineProbe::Update() { Record("Update", m_Id); }

TRANSIL_DEFINE_CLASS(CoroutineProbe, "Game", "CoroutineProbe", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Main);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

// Registers a field and no methods, which is what keeps it out of the update lists.
TRANSIL_DEFINE_CLASS(Idle, "Game", "Idle", "TestScripts", VexilEngine::TransilBehaviour) { TRANSIL_FIELD(m_Id); }

// ---- Renderer and AssetProbe ----

bool Renderer::s_ThrowInOnGUI = false;
void Renderer::Start() { Record("Start", m_Id); }
void Renderer::OnRenderObject() { Record("OnRenderObject", m_Id); }
void Renderer::OnGUI()
{
    // Recorded before the possible throw, so a failing OnGUI still leaves its line.
    Record("OnGUI", m_Id);
    if (s_ThrowInOnGUI)
        Transil::Raise<Transil::InvalidOperationException>("gui refused");
}

TRANSIL_DEFINE_CLASS(Renderer, "Game", "Renderer", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnRenderObject);
    TRANSIL_METHOD(OnGUI);
}

void AssetProbe::Awake() { Record("Awake", m_Id); }
void AssetProbe::OnEnable() { Record("OnEnable", m_Id); }
void AssetProbe::OnDisable() { Record("OnDisable", m_Id); }
void AssetProbe::OnDestroy() { Record("OnDestroy", m_Id); }

// Derives from ScriptableObject, unlike the other script classes here, so its callbacks arrive
// without a game object.
TRANSIL_DEFINE_CLASS(AssetProbe, "Game", "AssetProbe", "TestScripts", VexilEngine::ScriptableObject)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnDestroy);
}

// ---- Receiver ----

std::string Describe(Transil::Object* object)
{
    // Names the object's own class rather than the declared parameter type: a LoudReceiver passed
    // as Transil::Object* is described as LoudReceiver.
    return object != nullptr ? object->m_Class->FullName() : std::string("null");
}

void Receiver::NoArgument() { Record("NoArgument", m_Id); }
void Receiver::TakeInt(int32_t value) { Record("TakeInt", std::to_string(value)); }
// std::to_string prints six decimals, so 1.5 is recorded as "TakeFloat 1.500000"; TakeDouble
// behaves the same way.
void Receiver::TakeFloat(float value) { Record("TakeFloat", std::to_string(value)); }
void Receiver::TakeDouble(double value) { Record("TakeDouble", std::to_string(value)); }
void Receiver::TakeBool(bool value) { Record("TakeBool", value ? "true" : "false"); }
void Receiver::TakeString(Transil::String* value) { Record("TakeString", value != nullptr ? value->ToUtf8() : "null"); }
void Receiver::TakeObject(Transil::Object* value) { Record("TakeObject", Describe(value)); }
void Receiver::TakeGameObject(VexilEngine::GameObject* value) { Record("TakeGameObject", Describe(value)); }
// Records the sum, so arguments 2 and 3 give "TakeTwo 5".
void Receiver::TakeTwo(int32_t a, int32_t b) { Record("TakeTwo", std::to_string(a + b)); }
Transil::Enumerator Receiver::Blink(int32_t times)
{
    // With times at 2 it records "Blink 0" and "Blink 1", and a third resume ends it without a
    // record. Zero or less records nothing.
    for (int32_t i = 0; i < times; ++i) {
        Record("Blink", std::to_string(i));
        co_yield nullptr;
    }
}
void Receiver::OnBecameVisible() { Record("OnBecameVisible", m_Id); }
void Receiver::OnApplicationPause(bool paused) { Record("OnApplicationPause", paused ? "true" : "false"); }
void Receiver::OnLevelWasLoaded(int32_t level) { Record("OnLevelWasLoaded", std::to_string(level)); }
void Receiver::OnAnimatorIK(Transil::Object* layer) { Record("OnAnimatorIK", Describe(layer)); }
void Receiver::OnParticleCollision(VexilEngine::GameObject* other) { Record("OnParticleCollision", Describe(other)); }
void Receiver::OnCollisionEnter(Transil::Object* collision) { Record("OnCollisionEnter", Describe(collision)); }
void Receiver::OnCollisionStay2D(Transil::Object* collision) { Record("OnCollisionStay2D", Describe(collision)); }
void Receiver::OnWillRenderObject() { Record("OnWillRenderObject", m_Id); }
void Receiver::OnControllerColliderHit(VexilEngine::Component* hit)
{
    Record("OnControllerColliderHit", Describe(hit));
}

TRANSIL_DEFINE_CLASS(Receiver, "Game", "Receiver", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(NoArgument);
    TRANSIL_METHOD(TakeInt);
    TRANSIL_METHOD(TakeFloat);
    TRANSIL_METHOD(TakeDouble);
    TRANSIL_METHOD(TakeBool);
    TRANSIL_METHOD(TakeString);
    TRANSIL_METHOD(TakeObject);
    TRANSIL_METHOD(TakeGameObject);
    TRANSIL_METHOD(TakeTwo);
    TRANSIL_METHOD(Blink);
    TRANSIL_METHOD(OnBecameVisible);
    TRANSIL_METHOD(OnApplicationPause);
    TRANSIL_METHOD(OnLevelWasLoaded);
    TRANSIL_METHOD(OnAnimatorIK);
    TRANSIL_METHOD(OnParticleCollision);
    TRANSIL_METHOD(OnCollisionEnter);
    TRANSIL_METHOD(OnCollisionStay2D);
    TRANSIL_METHOD(OnWillRenderObject);
    TRANSIL_METHOD(OnControllerColliderHit);
}

// Adds no members of its own; the receiver methods come from the base class named here.
TRANSIL_DEFINE_CLASS(LoudReceiver, "Game", "LoudReceiver", "TestScripts", Receiver) {}

}  // namespace LifecycleTest
