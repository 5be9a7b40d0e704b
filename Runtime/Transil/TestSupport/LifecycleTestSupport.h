#pragma once
// The script behaviours' lifecycle fixtures: a test player loop that runs a frame's passes in the player's
// order on a virtual clock, and script classes that record every call they receive into one trace.
#include "Runtime/Objects/ScriptingTypes.h"
#include "Runtime/Objects/TestSupport/ManagerTestSupport.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/String.h"

#include <string>
#include <vector>

class DelayedCallManager;
class TransilBehaviour;
class TransilManager;
namespace Vexil {
class GameObject;
}

namespace LifecycleTest {

// A fresh object system with the engine's script behaviour class, the script runtime, a script manager that
// opened the engine and game assemblies, the behaviour managers and a delayed-call manager, per test.
class ScriptBehaviourTest : public ManagerTest::ManagerSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Further class lifecycles a test needs, registered before the registry is built.
    virtual void RegisterClasses() {}

    // An active (or inactive) game object with a Transform; destroyed at tear-down when still alive.
    Vexil::GameObject& MakeObject(const char* name, bool active = true);
    // An active one under the parent's transform (destroyed with its root); a null parent makes a root.
    Vexil::GameObject& MakeObject(const char* name, Vexil::GameObject* parent);
    // A script behaviour of the class, added the way scripts add components; null when script code
    // destroyed it while it was added.
    TransilBehaviour* AddScript(Vexil::GameObject& gameObject, ScriptingClassPtr klass);

    TransilManager* m_Manager = nullptr;
    DelayedCallManager* m_Delayed = nullptr;
    std::vector<SInt32> m_Roots;
};

// "Awake 1", "Update 2" (call and probe id), and the loop's pass markers "[start]", "[fixed]", "[update]",
// "[late]", "[end]".
extern std::vector<std::string> g_Trace;
std::vector<std::string> TakeTrace();

// One frame the way the player runs it: the frame-start delayed calls, per fixed step the FixedUpdate pass
// and the fixed-step delayed calls, the Update pass and the frame delayed calls, the LateUpdate pass and the
// frame delayed calls again, then the end-of-frame delayed calls. Each fixed step is 0.02 s; the frame
// clock catches up with the fixed clock before Update. Installs its clock behind the time seam while it lives.
// The behaviours sit below the player's library, which has no time manager here and no point to mark each
// fixed step at: the passes run in the order the player's frame runs them (Runtime/Objects/ScriptFramePasses.h),
// with this loop's clock and markers between them; the fixtures above the player run the player's own frame
// (TestSupport/TestFrameLoop.h).
class TestPlayerLoop {
public:
    TestPlayerLoop();
    ~TestPlayerLoop();
    TestPlayerLoop(const TestPlayerLoop&) = delete;
    TestPlayerLoop& operator=(const TestPlayerLoop&) = delete;

    void Frame(int fixedSteps = 1);
    // Without markers in the trace (benchmarks).
    void FrameQuiet(int fixedSteps = 1);

private:
    void RunFrame(int fixedSteps, bool markers);
};

// Records each lifecycle call as "<Name> <m_Id>". A hook set by the test runs inside the named call.
struct Probe : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Probe);
    int32_t m_Id;

    void Awake();
    void OnEnable();
    void Start();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void OnDisable();
    void OnDestroy();

    // Runs after the record, inside the call of that name ("Awake", ...), once per call.
    static void (*s_Hook)(Probe* probe, const char* call);
    static bool s_ThrowInAwake;
};

// Main and a coroutine Start whose steps record "Start step <n> <id>".
struct CoroutineProbe : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CoroutineProbe);
    int32_t m_Id;
    void Main();
    Transil::Enumerator Start();
    void Update();
};

// No per-frame methods at all: such a behaviour joins no update list.
struct Idle : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Idle);
    int32_t m_Id;
};

// The camera and GUI callbacks' targets.
struct Renderer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Renderer);
    int32_t m_Id;
    void Start();
    void OnRenderObject();
    void OnGUI();
    static bool s_ThrowInOnGUI;
};

// A script asset (ScriptableObject type): hosted by the same engine class, never in a game object.
struct AssetProbe : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(AssetProbe);
    int32_t m_Id;
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
};

// Message and SendMessage targets; each records "<Name> <argument>".
struct Receiver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Receiver);
    int32_t m_Id;
    void NoArgument();
    void TakeInt(int32_t value);
    void TakeFloat(float value);
    void TakeDouble(double value);
    void TakeBool(bool value);
    void TakeString(Transil::String* value);
    void TakeObject(Transil::Object* value);  // System.Object: anything, values boxed
    void TakeGameObject(VexilEngine::GameObject* value);
    void TakeTwo(int32_t a, int32_t b);
    Transil::Enumerator Blink(int32_t times);  // a coroutine target
    // Messages of the object model.
    void OnBecameVisible();                                    // no parameter
    void OnApplicationPause(bool paused);                      // bool
    void OnLevelWasLoaded(int32_t level);                      // int
    void OnAnimatorIK(Transil::Object* layer);                 // System.Object for an int message
    void OnParticleCollision(VexilEngine::GameObject* other);  // an engine-object message
    void OnCollisionEnter(Transil::Object* collision);
    void OnCollisionStay2D(Transil::Object* collision);
    void OnWillRenderObject();
    void OnControllerColliderHit(VexilEngine::Component* hit);  // a script-object message
};

// Derives from Receiver: queries for Receiver find it too.
struct LoudReceiver : Receiver {
    TRANSIL_CLASS(LoudReceiver);
};

// The trace text of a script object: its class name, or "null".
std::string Describe(Transil::Object* object);

}  // namespace LifecycleTest
