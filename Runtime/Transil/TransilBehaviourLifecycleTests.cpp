// Recorded traces of script behaviours on the test player loop: Awake, OnEnable, Start before the first
// update, the fixed, frame and late passes, OnDisable and OnDestroy, with enabling, activation and
// destruction in between, and the calls a script makes that end its own sequence.
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include <algorithm>
#include "Runtime/Transil/TransilBehaviourServices.h"
#include "Runtime/Transil/TransilScript.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"

#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TransilBehaviourLifecycleTestsFile {

using LifecycleTest::CoroutineProbe;
using LifecycleTest::Idle;
using LifecycleTest::Probe;
using LifecycleTest::TakeTrace;
using LifecycleTest::TestPlayerLoop;
using ObjectTest::LogCapture;
using TransilTest::Contains;
using Strings = std::vector<std::string>;

namespace {

class BehaviourLifecycle : public LifecycleTest::ScriptBehaviourTest {
protected:
    // Calls made while it is added record id 0, later ones the id given.
    template <class T>
    ::TransilBehaviour& Add(Vexil::GameObject& gameObject, int32_t id)
    {
        ::TransilBehaviour* behaviour = AddScript(gameObject, Transil::ClassOf<T>());
        EXPECT_NE(behaviour, nullptr);
        static_cast<T*>(behaviour->GetInstance())->m_Id = id;
        return *behaviour;
    }
};

::TransilBehaviour& NativeOf(Transil::Object* script)
{
    return *static_cast<::TransilBehaviour*>(ScriptingObjectGetCachedPtr(script));
}

}  // namespace

TEST_F(BehaviourLifecycle, FullLifeOverFramesWithDeactivationAndDestruction)
{
    TestPlayerLoop loop;
    Vexil::GameObject& gameObject = MakeObject("A");
    ::TransilBehaviour& behaviour = Add<Probe>(gameObject, 0);
    EXPECT_EQ(TakeTrace(), (Strings{"Awake 0", "OnEnable 0"}));

    loop.Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"[start]", "Start 0", "[fixed]", "FixedUpdate 0", "[update]", "Update 0", "[late]",
                                    "LateUpdate 0", "[end]"}));
    loop.Frame(2);
    EXPECT_EQ(TakeTrace(), (Strings{"[start]", "[fixed]", "FixedUpdate 0", "[fixed]", "FixedUpdate 0", "[update]",
                                    "Update 0", "[late]", "LateUpdate 0", "[end]"}));

    gameObject.SetActive(false);
    loop.Frame();
    gameObject.SetActive(true);  // no second Awake, no second Start
    loop.Frame();
    EXPECT_EQ(TakeTrace(),
              (Strings{"OnDisable 0", "[start]", "[fixed]", "[update]", "[late]", "[end]", "OnEnable 0", "[start]",
                       "[fixed]", "FixedUpdate 0", "[update]", "Update 0", "[late]", "LateUpdate 0", "[end]"}));

    DestroyObjectImmediate(&behaviour);
    EXPECT_EQ(TakeTrace(), (Strings{"OnDisable 0", "OnDestroy 0"}));
    loop.Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"[start]", "[fixed]", "[update]", "[late]", "[end]"}));
}

// A pass reaches only behaviours still enabled on active objects: one whose object an earlier behaviour deactivated
// (through its parent) in the same pass gets no Update, and one whose own Start, run by a pass (the behaviour was
// added inside another's Start, after the frame's start calls were taken), deactivated its object gets no call of
// that pass or the next.
TEST_F(BehaviourLifecycle, APassSkipsBehavioursWhoseObjectWasDeactivatedBeforeTheyAreReached)
{
    struct Case {
        const char* name;
        const char* hookedCall;  // the call of probe 1 that deactivates the parent or adds probe 2 under it
        Strings frame;
    };
    const Case cases[] = {
        {"by an earlier Update",
         "Update",
         {"[start]", "Start 1", "Start 2", "[fixed]", "FixedUpdate 1", "FixedUpdate 2", "[update]", "Update 1",
          "OnDisable 2", "[late]", "LateUpdate 1", "[end]"}},
        {"by its own Start",
         "Start",
         {"[start]", "Start 1", "Awake 0", "OnEnable 0", "[fixed]", "FixedUpdate 1", "Start 2", "OnDisable 2",
          "[update]", "Update 1", "[late]", "LateUpdate 1", "[end]"}},
    };
    static decltype(this) s_Test;
    static Vexil::GameObject* s_Parent;
    static Vexil::GameObject* s_Child;
    static const char* s_HookedCall;
    static bool s_AddedInStart;
    s_Test = this;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlayerLoop loop;
        s_HookedCall = c.hookedCall;
        Vexil::GameObject& first = MakeObject("First");
        Add<Probe>(first, 1);
        s_Parent = &MakeObject("Parent");
        s_Child = &MakeObject("Child", s_Parent);
        s_AddedInStart = std::string(c.hookedCall) == "Start";
        if (!s_AddedInStart)
            Add<Probe>(*s_Child, 2);
        TakeTrace();
        Probe::s_Hook = [](Probe* probe, const char* call) {
            if (probe->m_Id == 1 && std::string(call) == s_HookedCall) {
                if (std::string(call) == "Start")
                    s_Test->Add<Probe>(*s_Child, 2);
                else
                    s_Parent->SetActive(false);
            }
            if (s_AddedInStart && probe->m_Id == 2 && std::string(call) == "Start")
                s_Parent->SetActive(false);
        };
        loop.Frame();
        Probe::s_Hook = nullptr;
        EXPECT_EQ(TakeTrace(), c.frame);
        DestroyObjectImmediate(&first);
        DestroyObjectImmediate(s_Parent);
    }
}

TEST_F(BehaviourLifecycle, DisabledBeforeItsFirstFrameStartsOnlyAfterBeingEnabledAgain)
{
    TestPlayerLoop loop;
    Vexil::GameObject& gameObject = MakeObject("A");
    ::TransilBehaviour& behaviour = Add<Probe>(gameObject, 0);
    behaviour.SetEnabled(false);
    loop.Frame();
    EXPECT_EQ(TakeTrace(),
              (Strings{"Awake 0", "OnEnable 0", "OnDisable 0", "[start]", "[fixed]", "[update]", "[late]", "[end]"}));
    EXPECT_EQ(m_Delayed->GetCallCount(), 0u);  // the pending Start was cancelled

    behaviour.SetEnabled(true);
    loop.Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"OnEnable 0", "[start]", "Start 0", "[fixed]", "FixedUpdate 0", "[update]",
                                    "Update 0", "[late]", "LateUpdate 0", "[end]"}));
}

TEST_F(BehaviourLifecycle, InactiveObjectGetsNothingUntilActivatedAndDisabledOneOnlyAwake)
{
    TestPlayerLoop loop;
    Vexil::GameObject& inactive = MakeObject("Inactive", false);
    Add<Probe>(inactive, 1);
    loop.Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"[start]", "[fixed]", "[update]", "[late]", "[end]"}));
    inactive.SetActive(true);
    EXPECT_EQ(TakeTrace(), (Strings{"Awake 1", "OnEnable 1"}));
}

TEST_F(BehaviourLifecycle, AwakeThatDisablesItsBehaviourGetsOnDisableAndNeverStarts)
{
    TestPlayerLoop loop;
    Probe::s_Hook = [](Probe* probe, const char* call) {
        if (std::string(call) == "Awake")
            NativeOf(probe).SetEnabled(false);
    };
    ::TransilBehaviour& behaviour = Add<Probe>(MakeObject("A"), 0);
    Probe::s_Hook = nullptr;
    loop.Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"Awake 0", "OnDisable 0", "[start]", "[fixed]", "[update]", "[late]", "[end]"}));
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_TRUE(behaviour.GetAwakeCalled());
}

TEST_F(BehaviourLifecycle, AwakeThatThrowsIsLoggedAndDisablesTheBehaviour)
{
    TestPlayerLoop loop;
    Probe::s_ThrowInAwake = true;
    LogCapture log;
    ::TransilBehaviour& behaviour = Add<Probe>(MakeObject("A"), 0);
    EXPECT_TRUE(Contains(log.Stop(), "awake refused"));
    loop.Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"Awake 0", "OnDisable 0", "[start]", "[fixed]", "[update]", "[late]", "[end]"}));
    EXPECT_FALSE(behaviour.GetEnabled());
}

// A per-frame method is called through its typed entry: what it throws is caught and logged with the method's
// frame as an invocation logs it, and the pass goes on to the next behaviour and the behaviour to its next pass.
TEST_F(BehaviourLifecycle, UpdateThatThrowsIsLoggedWithItsFrameAndThePassesGoOn)
{
    TestPlayerLoop loop;
    Add<Probe>(MakeObject("A"), 1);
    Add<Probe>(MakeObject("B"), 2);
    loop.Frame();
    TakeTrace();
    Probe::s_Hook = [](Probe* probe, const char* call) {
        if (probe->m_Id == 1 && std::string(call) == "Update")
            Transil::Raise<Transil::InvalidOperationException>("update refused");
    };
    LogCapture log;
    loop.Frame();
    Probe::s_Hook = nullptr;
    const std::string logged = log.Stop();
    EXPECT_TRUE(Contains(logged, "update refused"));
    EXPECT_TRUE(Contains(logged, "Probe:Update()"));
    EXPECT_EQ(TakeTrace(), (Strings{"[start]", "[fixed]", "FixedUpdate 1", "FixedUpdate 2", "[update]", "Update 1",
                                    "Update 2", "[late]", "LateUpdate 1", "LateUpdate 2", "[end]"}));
}

TEST_F(BehaviourLifecycle, BehaviourDestroyedInsideAwakeOrOnEnableGetsNoFurtherCall)
{
    for (const char* when : {"Awake", "OnEnable"}) {
        SCOPED_TRACE(when);
        static std::string s_When;
        s_When = when;
        TestPlayerLoop loop;
        Probe::s_Hook = [](Probe* probe, const char* call) {
            if (s_When == call)
                DestroyObjectImmediate(&NativeOf(probe));
        };
        EXPECT_EQ(AddScript(MakeObject("A"), Transil::ClassOf<Probe>()), nullptr);
        Probe::s_Hook = nullptr;
        loop.Frame();
        Strings trace = TakeTrace();
        // The destruction's own calls may appear; nothing of the interrupted sequence or of the frame does.
        for (const std::string& call : trace)
            EXPECT_TRUE(call[0] == '[' || call == "Awake 0" || call == "OnDestroy 0" || call == "OnDisable 0" ||
                        (s_When == "OnEnable" && call == "OnEnable 0"))
                << call;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string("OnEnable 0")), s_When == "OnEnable" ? 1 : 0);
    }
}

TEST_F(BehaviourLifecycle, MainRunsBeforeACoroutineStartWhoseFirstStepRunsAtOnce)
{
    TestPlayerLoop loop;
    Add<CoroutineProbe>(MakeObject("A"), 0);
    loop.Frame();
    loop.Frame();
    Strings trace = TakeTrace();
    ASSERT_GE(trace.size(), 2u);
    // A coroutine Start's first step runs inside the start call, before the first Update.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(Strings(trace.begin(), trace.begin() + 3), (Strings{"[start]", "Main 0", "Start step 1 0"}));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string("Main 0")), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string("Update 0")), 2);
}

TEST_F(BehaviourLifecycle, OnlyBehavioursWithPerFrameMethodsJoinTheUpdateLists)
{
    Vexil::GameObject& gameObject = MakeObject("A");
    const size_t before = GetBehaviourManager().GetBehaviourCount();
    Add<Idle>(gameObject, 0);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), before);
    EXPECT_EQ(GetFixedBehaviourManager().GetBehaviourCount(), 0u);
    Add<Probe>(gameObject, 1);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), before + 1);
    EXPECT_EQ(GetFixedBehaviourManager().GetBehaviourCount(), 1u);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 1u);
}

// ---- Per-frame methods an instance marks unused ----

namespace {

// The trace's calls of one per-frame method, in order ("LateUpdate 2", ...).
Strings CallsOf(const Strings& trace, const std::string& method)
{
    Strings calls;
    for (const std::string& line : trace)
        if (line.rfind(method + " ", 0) == 0)
            calls.push_back(line);
    return calls;
}

struct UpdatePass {
    int methodIndex;
    const char* method;
};
const UpdatePass kUpdatePasses[] = {
    {kScriptUpdate, "Update"}, {kScriptLateUpdate, "LateUpdate"}, {kScriptFixedUpdate, "FixedUpdate"}};

// The behaviour a probe's hook marks.
::TransilBehaviour* s_Marked = nullptr;

}  // namespace

TEST_F(BehaviourLifecycle, MethodMarkedUnusedLeavesOnlyItsPassAndJoinsItAgainAtTheEnd)
{
    for (const UpdatePass& pass : kUpdatePasses) {
        SCOPED_TRACE(pass.method);
        TestPlayerLoop loop;
        Vexil::GameObject& gameObject = MakeObject("A");
        ::TransilBehaviour& first = Add<Probe>(gameObject, 1);
        Add<Probe>(gameObject, 2);
        loop.Frame();
        const Strings full = TakeTrace();

        first.SetUpdateMethodUsed(pass.methodIndex, false);
        EXPECT_FALSE(first.IsUpdateMethodUsed(pass.methodIndex));
        loop.Frame();
        Strings trace = TakeTrace();
        EXPECT_EQ(CallsOf(trace, pass.method), (Strings{std::string(pass.method) + " 2"}));
        // The other passes call both, in their order.
        for (const UpdatePass& other : kUpdatePasses)
            if (other.methodIndex != pass.methodIndex) {
                EXPECT_EQ(CallsOf(trace, other.method), CallsOf(full, other.method));
            }

        first.SetUpdateMethodUsed(pass.methodIndex, false);  // a second mark changes nothing
        first.SetUpdateMethodUsed(pass.methodIndex, true);
        first.SetUpdateMethodUsed(pass.methodIndex, true);
        loop.Frame();
        EXPECT_EQ(CallsOf(TakeTrace(), pass.method),
                  (Strings{std::string(pass.method) + " 2", std::string(pass.method) + " 1"}));
        DestroyGameObjectHierarchy(gameObject);
        TakeTrace();
    }
}

TEST_F(BehaviourLifecycle, UnusedMarkOutlivesDisablingAndAUsedMarkWaitsForTheNextJoin)
{
    TestPlayerLoop loop;
    Vexil::GameObject& gameObject = MakeObject("A");
    ::TransilBehaviour& behaviour = Add<Probe>(gameObject, 1);
    behaviour.SetUpdateMethodUsed(kScriptLateUpdate, false);
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    gameObject.SetActive(false);
    gameObject.SetActive(true);
    loop.Frame();
    Strings trace = TakeTrace();
    EXPECT_EQ(CallsOf(trace, "Update"), (Strings{"Update 1"}));
    EXPECT_TRUE(CallsOf(trace, "LateUpdate").empty());

    // Marked used while out of its managers: nothing joins until the behaviour does.
    behaviour.SetEnabled(false);
    behaviour.SetUpdateMethodUsed(kScriptLateUpdate, true);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 0u);
    gameObject.SetActive(false);
    behaviour.SetEnabled(true);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 0u);
    gameObject.SetActive(true);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 1u);
    loop.Frame();
    EXPECT_EQ(CallsOf(TakeTrace(), "LateUpdate"), (Strings{"LateUpdate 1"}));
}

TEST_F(BehaviourLifecycle, MarksMadeInAwakeAndInsideAPassTakeEffectInThatFrame)
{
    TestPlayerLoop loop;
    Vexil::GameObject& gameObject = MakeObject("A");
    // Awake marks its own LateUpdate unused: the behaviour never gets one.
    Probe::s_Hook = [](Probe* probe, const char* call) {
        if (std::string(call) == "Awake")
            NativeOf(probe).SetUpdateMethodUsed(kScriptLateUpdate, false);
    };
    ::TransilBehaviour& first = Add<Probe>(gameObject, 1);
    Probe::s_Hook = nullptr;
    ::TransilBehaviour& second = Add<Probe>(gameObject, 2);
    ::TransilBehaviour& third = Add<Probe>(gameObject, 3);
    loop.Frame();
    EXPECT_EQ(CallsOf(TakeTrace(), "LateUpdate"), (Strings{"LateUpdate 2", "LateUpdate 3"}));

    // In the Update pass, the first marks its LateUpdate used (it gets it in this frame's LateUpdate pass, last)
    // and the third's Update unused (the pass under way no longer reaches it).
    s_Marked = &third;
    Probe::s_Hook = [](Probe* probe, const char* call) {
        if (std::string(call) != "Update" || probe->m_Id != 1)
            return;
        NativeOf(probe).SetUpdateMethodUsed(kScriptLateUpdate, true);
        s_Marked->SetUpdateMethodUsed(kScriptUpdate, false);
    };
    loop.Frame();
    Strings trace = TakeTrace();
    EXPECT_EQ(CallsOf(trace, "Update"), (Strings{"Update 1", "Update 2"}));
    EXPECT_EQ(CallsOf(trace, "LateUpdate"), (Strings{"LateUpdate 2", "LateUpdate 3", "LateUpdate 1"}));

    // In its own LateUpdate the second marks it unused: the pass goes on with the others, and the next leaves
    // the second out.
    Probe::s_Hook = [](Probe* probe, const char* call) {
        if (std::string(call) == "LateUpdate" && probe->m_Id == 2)
            NativeOf(probe).SetUpdateMethodUsed(kScriptLateUpdate, false);
    };
    loop.Frame();
    EXPECT_EQ(CallsOf(TakeTrace(), "LateUpdate"), (Strings{"LateUpdate 2", "LateUpdate 3", "LateUpdate 1"}));
    loop.Frame();
    EXPECT_EQ(CallsOf(TakeTrace(), "LateUpdate"), (Strings{"LateUpdate 3", "LateUpdate 1"}));
    EXPECT_FALSE(second.IsUpdateMethodUsed(kScriptLateUpdate));
    EXPECT_TRUE(first.IsUpdateMethodUsed(kScriptLateUpdate));
}

TEST_F(BehaviourLifecycle, UsedMarkJoinsNoPassTheClassHasNoMethodFor)
{
    Vexil::GameObject& gameObject = MakeObject("A");
    // Update only (with Main and a coroutine Start).
    ::TransilBehaviour& updateOnly = Add<CoroutineProbe>(gameObject, 1);
    ::TransilBehaviour& idle = Add<Idle>(gameObject, 2);
    const size_t updates = GetBehaviourManager().GetBehaviourCount();
    for (const UpdatePass& pass : kUpdatePasses) {
        for (::TransilBehaviour* behaviour : {&updateOnly, &idle}) {
            behaviour->SetUpdateMethodUsed(pass.methodIndex, false);
            behaviour->SetUpdateMethodUsed(pass.methodIndex, true);
        }
    }
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), updates);
    EXPECT_EQ(GetLateBehaviourManager().GetBehaviourCount(), 0u);
    EXPECT_EQ(GetFixedBehaviourManager().GetBehaviourCount(), 0u);
    // Other methods of the table are no passes: nothing is marked.
    idle.SetUpdateMethodUsed(kScriptAwake, false);
    EXPECT_FALSE(idle.IsUpdateMethodUsed(kScriptAwake));
    updateOnly.SetUpdateMethodUsed(kScriptUpdate, false);
    EXPECT_EQ(GetBehaviourManager().GetBehaviourCount(), updates - 1);
}

TEST_F(BehaviourLifecycle, SecondDestroyNotificationIsLoggedAndCallsNothing)
{
    ::TransilBehaviour& behaviour = Add<Probe>(MakeObject("A"), 0);
    TakeTrace();
    behaviour.WillDestroyComponent();
    EXPECT_EQ(TakeTrace(), (Strings{"OnDestroy 0"}));
    LogCapture log;
    behaviour.WillDestroyComponent();
    EXPECT_TRUE(Contains(log.Stop(),
                         "DestroyImmediate should not be called on the same game object when destroying a "
                         "TransilBehaviour"));
    EXPECT_EQ(TakeTrace(), Strings{});
}

TEST_F(BehaviourLifecycle, AtLoadADisabledBehaviourGetsAwakeOnlyAndAScriptAssetAwakeAndOnEnable)
{
    // A stored, disabled behaviour on an active game object: Awake at load, nothing else until enabled.
    Vexil::GameObject& gameObject = MakeObject("A");
    ::TransilBehaviour* disabled = Make<::TransilBehaviour>();
    disabled->SetEnabled(false);
    disabled->SetScriptClass(Transil::ClassOf<Probe>());
    gameObject.AddComponentWithoutNotification(disabled);
    disabled->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(TakeTrace(), Strings{"Awake 0"});
    disabled->SetEnabled(true);
    EXPECT_EQ(TakeTrace(), Strings{"OnEnable 0"});

    ::TransilBehaviour* asset = Make<::TransilBehaviour>();
    asset->SetScriptClass(Transil::ClassOf<LifecycleTest::AssetProbe>());
    static_cast<LifecycleTest::AssetProbe*>(asset->GetInstance())->m_Id = 7;
    asset->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(TakeTrace(), (Strings{"Awake 7", "OnEnable 7"}));
    asset->AwakeFromLoad(kDidLoadFromDisk);  // awake once only
    EXPECT_EQ(TakeTrace(), Strings{});
    // Script assets never leave managers, so destruction brings their OnDisable.
    asset->WillDestroyComponent();
    EXPECT_EQ(TakeTrace(), (Strings{"OnDisable 7", "OnDestroy 7"}));
    DeleteObject(asset);
}

namespace {
// Fake camera and GUI modules: their lists, and a record of the GUI pass hooks.
TransilBehaviourListNode s_RenderObjects;
TransilBehaviourListNode s_GUIBehaviours;
bool s_EventUsed = false;
ObjectGUIState* const kState = reinterpret_cast<ObjectGUIState*>(uintptr_t(0x40));

const CameraServices kCameras = {nullptr, nullptr, [] { return &s_RenderObjects; }};
const GUIServices kGUI = {
    [] { return &s_GUIBehaviours; },
    [] { return kState; },
    [](ObjectGUIState*) {},
    [](ObjectGUIState& state) { LifecycleTest::g_Trace.push_back(&state == kState ? "[gui begin]" : "[gui begin?]"); },
    [](bool afterException) { LifecycleTest::g_Trace.push_back(afterException ? "[gui end exception]" : "[gui end]"); },
    [] { return s_EventUsed; },
};

size_t ListLength(const TransilBehaviourListNode& head)
{
    size_t count = 0;
    for (const TransilBehaviourListNode* node = head.next; node != &head; node = node->next)
        ++count;
    return count;
}
}  // namespace

TEST_F(BehaviourLifecycle, RenderObjectAndGUIPassesRunStartFirstAndFollowTheLists)
{
    s_RenderObjects.InitAsListHead();
    s_GUIBehaviours.InitAsListHead();
    SetCameraServices(&kCameras);
    SetGUIServices(&kGUI);
    ::TransilBehaviour& behaviour = Add<LifecycleTest::Renderer>(MakeObject("A"), 3);
    EXPECT_EQ(ListLength(s_RenderObjects), 1u);
    EXPECT_EQ(ListLength(s_GUIBehaviours), 1u);
    EXPECT_EQ(s_RenderObjects.next->owner, &behaviour);

    behaviour.CallOnRenderObject();
    s_EventUsed = true;
    EXPECT_TRUE(behaviour.CallOnGUI(0, 0));
    EXPECT_EQ(TakeTrace(), (Strings{"Start 3", "OnRenderObject 3", "[gui begin]", "OnGUI 3", "[gui end]"}));

    // An exception in OnGUI empties the GUI state, is logged, and the event counts as not used.
    LifecycleTest::Renderer::s_ThrowInOnGUI = true;
    LogCapture log;
    EXPECT_FALSE(behaviour.CallOnGUI(0, 0));
    EXPECT_TRUE(Contains(log.Stop(), "gui refused"));
    EXPECT_EQ(TakeTrace(), (Strings{"[gui begin]", "OnGUI 3", "[gui end exception]"}));

    behaviour.SetEnabled(false);
    EXPECT_EQ(ListLength(s_RenderObjects), 0u);
    EXPECT_EQ(ListLength(s_GUIBehaviours), 0u);
    ResetTransilBehaviourServices();
    s_EventUsed = false;
}

}  // namespace TransilBehaviourLifecycleTestsFile
