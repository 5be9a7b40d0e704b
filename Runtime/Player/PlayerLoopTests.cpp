/*
 * Runs whole frames of the player loop over probes and checks what they record. The hook
 * functions, frame callback slots, audio module, behaviours, delayed calls and observer each
 * append a line to one shared trace, so the order of its entries is the order of the loop's steps.
 * Static switches play the device, the clock and the resolution change, and a test sets them
 * before it runs a frame. The fixture resets this state, installs the probes and builds the
 * managers for each test; a derived fixture adds the script runtime for the mouse event test.
 */
#include "Runtime/Player/PlayerLoop.h"

#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Internal/PlayerLoopInternal.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerParticleHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/PlayerWebStreamHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ScriptingAPI/ScriptingAPI.h"
#include "Runtime/Transil/TestSupport/ScriptingTestModule.h"

#include "Platform/Transil/ClassRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace PlayerLoopTestsFile {

// The probe classes live outside an unnamed namespace: their registration functions have external linkage.
namespace PlayerLoopTest {

// Shared by all probes. SetUp and WarmUp clear it, and tests clear it again before a frame they
// want to look at alone.
std::vector<std::string> g_Trace;
void Record(const std::string& what) { g_Trace.push_back(what); }

// Used to register the class, to attach its focus handler and to create probes, so the three have
// to agree.
constexpr int kProbeBehaviourClassID = 1280;

// Records each pass that calls it, under its label; receives the focus message.
class ProbeBehaviour : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(ProbeBehaviour, Behaviour)
public:
    // One probe can stand in several update lists at the same time, which is why it has a node for
    // each kind of pass.
    ProbeBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this)
    {
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void Update() override { Record(m_UpdateLabel); }
    void FixedUpdate() override { Record("fixed update"); }
    void LateUpdate() override { Record("late update"); }
    // The tests link the nodes themselves.
    void AddToManager() override {}
    // Both manager overrides do nothing, so activating a probe as a component puts it in no list;
    // only AddBehaviourAndDelayedProbes links nodes.
    void RemoveFromManager() override {}

    static void InitializeClass();

    // Read at each call, so the probe in the UpdateManager can be given its own label and told
    // apart from the one in the normal update list.
    std::string m_UpdateLabel = "update";
    // A linked node has to be taken out of its list before the probe is deleted; TearDown does
    // this for both probes.
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedNode;
    BehaviourListNode m_LateNode;
};
VEXIL_IMPLEMENT_OBJECT_CLASS(ProbeBehaviour, kProbeBehaviourClassID, false)

void OnFocus(Object*, int, MessageData& data) { Record(data.GetBool() ? "focus 1" : "focus 0"); }

// Ties the focus message to OnFocus for this class. The handler takes a bool, matching the value
// SetPlayerFocus puts in the message.
void ProbeBehaviour::InitializeClass()
{
    RegisterMessageHandler(kProbeBehaviourClassID, kOnApplicationFocus, OnFocus, kMessageParameterBool);
}

// Stands in for the script class the loop sends mouse events through.
struct MouseEventsProbe : Transil::Object {
    TRANSIL_CLASS(MouseEventsProbe);
    // Both arguments go into the entry: with the GUI not using the mouse it reads "mouse events 0
    // 1", the 1 being the loop's constant.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
    {
        Record("mouse events " + std::to_string(mouseUsed) + " " + std::to_string(skipRTCameras));
    }
};
TRANSIL_DEFINE_CLASS(MouseEventsProbe, "Game", "MouseEventsProbe", "TestScripts", Transil::Object)
{
    // Makes the method known under the name that the script test looks up.
    TRANSIL_METHOD(DoSendMouseEvents);
}

}  // namespace PlayerLoopTest

namespace {
using namespace PlayerLoopTest;

// ---- Probes behind the hooks ----

double s_Clock = 0.0;
// The answer to isValidState. A successful recovery sets it back to true, so a test that loses the
// device sees "recover" once and then a normal frame.
bool s_DeviceValidState = true;
bool s_DeviceRecovers = true;
// Separate from the valid state: false lets the loop draw but keeps it from presenting anything
// after the first frame.
bool s_DeviceValidForRendering = true;
bool s_ResolutionChanges = false;
// Counts presents over several frames, also when a test clears the trace between them.
int s_Presents = 0;
// Run by the wind slot's probe, which gives a test a way to act in the middle of a frame, after
// the focus at the start has been read. Needs FillSlots, as the empty table calls no probe.
void (*s_OnWind)() = nullptr;
// Ticks a probe spends, for the statistics test.
UInt64 s_SpinTicks = 0;

// Busy-waits for at least s_SpinTicks and returns at once when that is 0. Waiting on the same tick
// counter as the statistics makes the lower bounds of the timing test exact.
void Spin()
{
    if (s_SpinTicks == 0)
        return;
    const UInt64 start = GetProcessorTicks();
    while (GetProcessorTicks() - start < s_SpinTicks) {}
}

// The table holds plain function pointers, which cannot carry a slot number, so each slot gets its
// own instantiation with the number built in.
template <int Slot>
void SlotProbe()
{
    Record("slot " + std::to_string(Slot));
    // The slot records itself before the test's action runs, so whatever the action records stands
    // behind "slot 27" in the trace.
    if (Slot == kFrameCallbackWind && s_OnWind != nullptr)
        s_OnWind();
}

// Puts a probe into each slot listed in the sequence, overwriting what was there. Tests that swap
// single slots do so after this call.
template <int... Slots>
void FillSlots(std::integer_sequence<int, Slots...>)
{
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    ((table.slots[Slots] = &SlotProbe<Slots>), ...);
}

void InstallHookProbes()
{
    // Entries left out keep what is installed. isInsideFrame is one of them; with its default each
    // drawn frame records "begin frame".
    SetPlayerGfxDeviceHooks({
        .isGfxDevice = [] { return true; },
        .isValidState = [] { return s_DeviceValidState; },
        .handleInvalidState =
            [] {
                Record("recover");
                // Recovery and its return value go together: when the device recovers, the valid
                // state is restored as well, otherwise the retry loop in RenderFrame would not
                // end.
                if (s_DeviceRecovers)
                    s_DeviceValidState = true;
                return s_DeviceRecovers;
            },
        .isValidForRendering = [] { return s_DeviceValidForRendering; },
        .beginFrame = [] { Record("begin frame"); },
        .endFrame = [] { Record("end frame"); },
        .presentFrame =
            [] {
                Record("present");
                ++s_Presents;
            },
        .resetFrameStats = [] { Record("reset device stats"); },
        .insertCPUFence = [] { Record("fence"); },
    });
    // The screen is 640 x 480, the size the cursor test takes its edges from.
    SetPlayerScreenHooks({
        .screenWidth = [] { return 640; },
        .screenHeight = [] { return 480; },
        .setCursorInsideWindow = [](bool inside) { Record(inside ? "cursor inside" : "cursor outside"); },
        .clearCursorFlags = [] { Record("clear cursor flags"); },
        .applyPendingResolution = [] { return s_ResolutionChanges; },
    });
    SetPlayerShaderHooks({.processPendingShaderChecks = [] { Record("shader checks"); }});
    SetPlayerTextureHooks({
        .updateProceduralMaterials = [] { Record("procedural materials"); },
        .releaseTemporaryRenderTextures = [](int frames) { Record("release temporaries " + std::to_string(frames)); },
    });
    SetPlayerRenderHooks({
        .updateRendererVisibility = [] { Record("renderer visibility"); },
        .endOfFrameRenderers = [] { Record("end of frame renderers"); },
        .updateAllRenderers = [] { Record("update renderers"); },
        .renderOffscreenCameras = [] { Record("offscreen cameras"); },
        .renderCameras = [] { Record("cameras"); },
        .updateSkinnedMeshes = [] { Record("skinning"); },
    });
    SetPlayerGUIHooks({
        .handleQueuedGUIEvents = [] { Record("gui events"); },
        .repaintGUI = [] { Record("gui repaint"); },
        .clearGUIEventQueue = [] { Record("clear gui events"); },
    });
    SetPlayerWebStreamHooks({.updateWebArchiveStreams = [] { Record("web archives"); }});
    SetPlayerParticleHooks({.finishPendingParticleUpdates = [] { Record("finish particles"); }});
    // The player's time comes from s_Clock, so it moves only when a test moves it and the number
    // of fixed steps does not depend on the machine.
    SetPlayerClockHooks({.getTimeSinceStartup = [] { return s_Clock; }});
    SetPlayerPlatformHooks({
        .processPlatformEvents = [] { Record("platform events"); },
        .drainScriptMessages = [] { Record("script messages"); },
        .processGameCenterCallbacks = [] { Record("game center"); },
        .frameRateChanged = [](int rate) { Record("frame rate " + std::to_string(rate)); },
    });
}

// Records the calls the module receives. The clip and format queries are not part of the frame and
// return fixed answers.
class ProbeAudio : public AudioModule {
public:
    void SetPause(bool) override { Record("audio listener pause"); }
    void SetPausedByPlayer(bool paused) override { Record(paused ? "audio pause 1" : "audio pause 0"); }
    void FixedUpdate() override { Record("audio fixed"); }
    void Update() override { Record("audio update"); }
    void StopVideoTextures() override { Record("audio stop video"); }
    void UpdateVideoTextures() override { Record("audio video textures"); }
    void VideoTexturesLevelChange() override { Record("audio level change"); }
    Object* CreateAudioClipFromWWW(WWW&, bool, bool, int) override { return nullptr; }
    bool IsFormatSupported(const char*) override { return false; }
    void AwakeFromLoad(int) override {}
};

class ProbeObserver : public PlayerFrameObserver {
public:
    void OnFramePoint(int point) override { Record("observer " + std::to_string(point)); }
};

// A delayed call per pass kind that schedules itself again, so every pass of its kind shows in the trace.
void DelayedProbe(Object* object, void* userData)
{
    // The mode travels in the user data pointer as an integer, so one function serves all four
    // kinds and can name its own in the trace.
    const int mode = int(reinterpret_cast<intptr_t>(userData));
    Record("delayed " + std::to_string(mode));
    // Schedules itself for the next pass of the same kind, not again in the running one: a frame
    // with two fixed steps shows "delayed 1" twice, once per step.
    CallDelayed(DelayedProbe, PPtr<Object>(object), 0.0f, userData, 0.0f, nullptr, mode);
}

// The cast is unchecked, so the class ID has to belong to T.
template <class T>
T* Make(int classID)
{
    return static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

class PlayerLoopTests : public ::testing::Test {
protected:
    // The engine the loop runs over; the script tests add the script runtime.
    virtual EngineTestScope::Modules EngineModules() const { return {Module::Objects, Module::Player}; }

    // The order matters: the statics and hooks are reset first, then the probes go in, then the
    // engine starts and the managers are made. A step out of place would let the state of an
    // earlier test reach this one.
    void SetUp() override
    {
        g_Trace.clear();
        s_Clock = 0.0;
        s_DeviceValidState = true;
        s_DeviceRecovers = true;
        s_DeviceValidForRendering = true;
        s_ResolutionChanges = false;
        s_Presents = 0;
        s_OnWind = nullptr;
        s_SpinTicks = 0;
        ResetPlayerLoopState();
        ResetFrameTimingStats();
        // Has to come before the probes are installed. An omitted entry keeps the current one, so
        // without the reset a hook set by an earlier test, such as its guiMouseUsed, would remain.
        ResetPlayerHooks();
        InstallHookProbes();

        // Handed over before the engine starts, so that the class can be registered and
        // initialised along with the others.
        SetClassLifecycleCallbacks(kProbeBehaviourClassID, &ProbeBehaviour::RegisterClass,
                                   &ProbeBehaviour::InitializeClass, nullptr, nullptr);
        m_Engine.Start(EngineModules());
        // After a failed start there is no object system to build the managers on.
        if (HasFatalFailure())
            return;

        m_Time = MakeManager<TimeManager>(ManagerContext::kTimeManager, TimeManager::GetClassIDStatic());
        m_Input = MakeManager<InputManager>(ManagerContext::kInputManager, InputManager::GetClassIDStatic());
        m_Build = MakeManager<BuildSettings>(ManagerContext::kBuildSettings, BuildSettings::GetClassIDStatic());
        // Switched on for all tests, yet the plain fixture has no script manager, so no mouse
        // events appear in its traces.
        m_Build->usesOnMouseEvents = true;
        m_DelayedCalls = MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager,
                                                         DelayedCallManager::GetClassIDStatic());
        // The module is a member of the fixture, so TearDown has to withdraw the pointer before
        // the fixture goes away.
        SetAudioModuleInterface(&m_Audio);
    }

    // Takes things down from the users to what they use: probes and game object first, then the
    // managers, then the tables and statics, and the engine last, since deleting objects still
    // needs it.
    void TearDown() override
    {
        SetAudioModuleInterface(nullptr);
        // Both are null in tests that did not call AddBehaviourAndDelayedProbes.
        for (ProbeBehaviour* probe : {m_Probe, m_SecondProbe}) {
            if (probe == nullptr)
                continue;
            probe->m_UpdateNode.RemoveFromList();
            probe->m_FixedNode.RemoveFromList();
            probe->m_LateNode.RemoveFromList();
            DeleteObject(probe);
        }
        if (m_FocusObject != nullptr)
            DeleteGameObject(m_FocusObject);
        // Clears whatever manager is left in any slot. The slot is emptied before the object is
        // deleted, so the context never holds a dead manager; slots a test emptied itself are
        // passed over.
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot) {
            if (Object* manager = GetManagerContext().GetManager(slot)) {
                GetManagerContext().SetManager(slot, nullptr);
                DeleteObject(manager);
            }
        }
        GetPlayerFrameCallbacks() = PlayerFrameCallbackTable();
        ResetPlayerHooks();
        ResetTimeManagerHooks();
        ResetPlayerLoopState();
        ResetFrameTimingStats();
        m_Engine.Stop();
    }

    // The manager is awakened before it is put into its slot, so lookups do not find one that is
    // half set up. The context's slot owns nothing here; TearDown deletes the object.
    template <class T>
    T* MakeManager(int slot, int classID)
    {
        T* manager = Make<T>(classID);
        manager->AwakeFromLoad(0);
        GetManagerContext().SetManager(slot, manager);
        return manager;
    }

    // Probes in the four update lists (the UpdateManager's under its own label) and the self-renewing delayed
    // calls of the four pass kinds.
    void AddBehaviourAndDelayedProbes()
    {
        m_Probe = Make<ProbeBehaviour>(kProbeBehaviourClassID);
        m_SecondProbe = Make<ProbeBehaviour>(kProbeBehaviourClassID);
        m_SecondProbe->m_UpdateLabel = "update manager";
        // The first probe stands in the update, fixed and late lists. The second is only in the
        // UpdateManager's list, so "update" and "update manager" come from two different passes.
        GetBehaviourManager().AddBehaviour(m_Probe->m_UpdateNode, 0);
        GetFixedBehaviourManager().AddBehaviour(m_Probe->m_FixedNode, 0);
        GetLateBehaviourManager().AddBehaviour(m_Probe->m_LateNode, 0);
        GetUpdateManager().AddBehaviour(m_SecondProbe->m_UpdateNode, 0);
        // One call per pass kind. The trace shows them as "delayed 4" at the frame start, "delayed
        // 1" in a fixed step, "delayed 2" after the update and after the late update, and "delayed
        // 32" at the end of the frame.
        const int modes[] = {kDelayedCallFrameStart, kDelayedCallFixedStep, kDelayedCallDynamicFrame,
                             kDelayedCallEndOfFrame};
        for (int mode : modes)
            CallDelayed(DelayedProbe, PPtr<Object>(m_Probe), 0.0f, reinterpret_cast<void*>(intptr_t(mode)), 0.0f,
                        nullptr, mode);
    }

    static void DeleteGameObject(Vexil::GameObject* gameObject)
    {
        ObjectTest::DeleteGameObjectWithComponents(*gameObject);
    }

    // Runs frames until the time manager's first-frame and restart steps are behind, then clears the trace.
    void WarmUp()
    {
        PlayerLoop(false, true, nullptr);
        // Leaves the dynamic time at 0.02 with the fixed step at 0.02 already done. The tests
        // count on from there: 0.05 s more gives 0.07, which covers the steps at 0.04 and 0.06.
        s_Clock += 0.02;
        PlayerLoop(false, true, nullptr);
        g_Trace.clear();
    }

    EngineTestScope m_Engine;
    TimeManager* m_Time = nullptr;
    InputManager* m_Input = nullptr;
    // A test that deletes the build settings itself sets this to null and empties the slot, so
    // that TearDown does not delete them twice.
    BuildSettings* m_Build = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
    ProbeAudio m_Audio;
    ProbeBehaviour* m_Probe = nullptr;
    ProbeBehaviour* m_SecondProbe = nullptr;
    // Stays null except in the focus test; it is deleted along with its components.
    Vexil::GameObject* m_FocusObject = nullptr;
};

// What a drawing, rendering frame records up to the fixed steps. Slots 22 and 21 come ahead of the
// recursion and device checks, so they also show up in frames that are cut short.
const std::vector<std::string> kFrameStart = {
    "slot 22",
    "slot 21",
    "procedural materials",
    "cursor inside",
    "web archives",
    "renderer visibility",
    "release temporaries 15",
    "slot 23",
    "slot 18",
    "delayed 4",
};
// One fixed step in play mode: audio, the behaviours, animation, 3D and 2D physics, the second
// animator pass, then the step's delayed calls. Repeated in the expected trace once per step that
// is due.
const std::vector<std::string> kFixedStep = {
    "audio fixed", "fixed update", "slot 5", "slot 14", "slot 6", "slot 12", "slot 2", "delayed 1",
};
// The rest of a frame in play mode, with a valid device, an observer and drawing on. "delayed 2"
// stands twice because those calls run after both the update and the late update, and slot 14
// appears here as well as in each fixed step.
const std::vector<std::string> kAfterFixedSteps = {
    "slot 7",
    "slot 11",
    "gui events",
    "slot 0",
    "slot 27",
    "update",
    "delayed 2",
    "slot 1",
    "slot 4",
    "slot 14",
    "slot 3",
    "slot 24",
    "late update",
    "delayed 2",
    "audio update",
    "slot 26",
    "slot 9",
    "slot 25",
    "finish particles",
    "update renderers",
    "slot 28",
    "observer 0",
    "skinning",
    "script messages",
    "update manager",
    "observer 1",
    "audio video textures",
    "slot 19",
    "slot 20",
    "slot 15",
    "slot 16",
    "offscreen cameras",
    "cameras",
    "begin frame",
    "slot 17",
    "gui repaint",
    "fence",
    "delayed 32",
    "end frame",
    "present",
    "end of frame renderers",
    "clear gui events",
    "shader checks",
    "game center",
    "reset device stats",
};

// Joins the parts in the given order, so a test can repeat or leave out the fixed step block.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

TEST_F(PlayerLoopTests, OneFrameRunsEveryStepInOrder)
{
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    // Has to come before WarmUp, so that the delayed calls have settled into renewing themselves
    // by the frame that is checked.
    AddBehaviourAndDelayedProbes();
    WarmUp();

    // 0.05 s later: the fixed steps at 0.04 and 0.06 are due, the one at 0.08 is not. Slot 10 runs only before
    // the first; slot 13 never.
    s_Clock += 0.05;
    // Passed to the measured frame only; without it the entries "observer 0" and "observer 1"
    // would be missing from the trace.
    ProbeObserver observer;
    PlayerLoop(false, true, &observer);

    // Comparing the full trace makes any added, lost or moved step fail. kFixedStep stands twice
    // for the steps at 0.04 and 0.06.
    EXPECT_EQ(Concat({kFrameStart, {"platform events", "slot 10"}, kFixedStep, kFixedStep, kAfterFixedSteps}), g_Trace);
    EXPECT_FALSE(IsPlayerLoopActive());
    EXPECT_FALSE(IsFramePending());
    EXPECT_TRUE(HasPresentedOnce());
}

TEST_F(PlayerLoopTests, TimeScaleZeroCallsSlotEightAndRunsNoFixedStep)
{
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    AddBehaviourAndDelayedProbes();
    WarmUp();
    // Set after the warm-up, so only the checked frame runs at scale 0. Slot 10 is missing along
    // with the fixed steps, because it goes out ahead of the first one.
    m_Time->SetTimeScale(0.0f);
    s_Clock += 0.05;
    ProbeObserver observer;
    PlayerLoop(false, true, &observer);
    // Time stands still: no fixed step is due.
    EXPECT_EQ(Concat({kFrameStart, {"slot 8", "platform events"}, kAfterFixedSteps}), g_Trace);

    // Half speed is not "about zero".
    m_Time->SetTimeScale(0.5f);
    g_Trace.clear();
    s_Clock += 0.05;
    PlayerLoop(false, true, &observer);
    // Only slot 8 matters here; at half speed the 0.05 s may or may not bring a fixed step due,
    // and that is not checked.
    EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), "slot 8"));
}

TEST_F(PlayerLoopTests, OutsidePlayModeFixedStepsAreOnlyCounted)
{
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    AddBehaviourAndDelayedProbes();
    WarmUp();
    // Not valid for rendering and already presented once: nothing zeroes the statistics at the end.
    s_DeviceValidForRendering = false;
    s_Clock += 0.05;
    ProbeObserver observer;
    // Passes play mode as false directly, without changing the mode of the process.
    PlayerLoopInMode(false, true, &observer, false);

    // Time still runs to 0.07, so the steps at 0.04 and 0.06 are counted although none of their
    // work is done.
    EXPECT_EQ(2, GetFrameTimingStats().fixedStepCount);
    // "slot 10" to "delayed 1" belong to the fixed steps; the last four entries are the
    // interpolation and animator slots of the update phase, which also depend on play mode.
    const std::vector<std::string> playModeOnly = {"slot 10", "audio fixed", "fixed update", "slot 5",
                                                   "slot 6",  "slot 12",     "slot 2",       "delayed 1",
                                                   "slot 7",  "slot 11",     "slot 4",       "slot 3"};
    for (const std::string& step : playModeOnly) {
        SCOPED_TRACE(step);
        EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), step));
    }
    // Slot 14 stays out of both the fixed steps and the update phase.
    EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), "slot 14"));
    // The rest of the frame runs.
    EXPECT_EQ(1, std::count(g_Trace.begin(), g_Trace.end(), "update"));
    EXPECT_EQ(1, std::count(g_Trace.begin(), g_Trace.end(), "update manager"));
    // The particle slot follows the animators in the same step but does not depend on play mode.
    EXPECT_EQ(1, std::count(g_Trace.begin(), g_Trace.end(), "slot 24"));
}

TEST_F(PlayerLoopTests, EmptySlotsAreSkipped)
{
    // Only the slots modules fill in this player; 0, 1, 21 and 22 stay empty.
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    PlayerFrameCallbackTable& table = GetPlayerFrameCallbacks();
    // Null entries have to be passed over by the loop without a call.
    for (int slot : {0, 1, 21, 22})
        table.slots[slot] = nullptr;
    WarmUp();
    s_Clock += 0.05;
    PlayerLoop(false, true, nullptr);
    // Slot 13 is filled and still does not appear, because no step of the loop calls it.
    for (const char* step : {"slot 0", "slot 1", "slot 21", "slot 22", "slot 13"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), step));
    }
    // With slots 22 and 21 empty, the procedural materials are the first step that leaves an
    // entry.
    EXPECT_EQ("procedural materials", g_Trace.front());
}

TEST_F(PlayerLoopTests, CursorIsInsideTheWindowUpToItsEdges)
{
    struct Case {
        float x;
        float y;
        const char* seen;
    };
    // Both corners count as inside, as the test takes the edges in: 640 and 480 pass, 641 and
    // 480.5 do not, and neither does -0.5.
    const Case kCases[] = {
        {0.0f, 0.0f, "cursor inside"},    {640.0f, 480.0f, "cursor inside"}, {320.0f, 240.0f, "cursor inside"},
        {-0.5f, 10.0f, "cursor outside"}, {641.0f, 10.0f, "cursor outside"}, {10.0f, 480.5f, "cursor outside"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        m_Input->SetMousePosition(Vector2f(c.x, c.y));
        g_Trace.clear();
        PlayerLoop(false, true, nullptr);
        // No slots are filled, so entry 0 is "procedural materials" and entry 1 is the cursor
        // update.
        EXPECT_EQ(c.seen, g_Trace.at(1));
    }
    // Frames that do not draw leave the flag alone.
    g_Trace.clear();
    // The first argument is skipDrawing.
    PlayerLoop(true, true, nullptr);
    EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), "cursor inside"));
    EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), "cursor outside"));
}

TEST_F(PlayerLoopTests, GainingInputFocusDuringTheFrameResetsTheInput)
{
    const KeyCode kKeyA = 97;
    WarmUp();
    // Focus held all along: a held key stays held into the next frame.
    m_Input->SetInputFocus(true);
    m_Input->SetKeyState(kKeyA, true);
    // The focus is there both before the update and at the end of the frame, so the loop has no
    // gain to react to.
    PlayerLoop(false, true, nullptr);
    EXPECT_TRUE(m_Input->GetKeyHeld(kKeyA));

    // Focus gained while the frame ran: what was held before the focus came is dropped.
    m_Input->SetInputFocus(false);
    // A static is needed because s_OnWind is a plain function pointer and its lambda cannot
    // capture the fixture's member.
    static InputManager* s_Input = nullptr;
    s_Input = m_Input;
    // The wind slot runs after the loop has noted the focus at the start, so this frame begins
    // without focus and ends with it, which is the case that resets the input.
    s_OnWind = [] { s_Input->SetInputFocus(true); };
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    PlayerLoop(false, true, nullptr);
    EXPECT_FALSE(m_Input->GetKeyHeld(kKeyA));
}

TEST_F(PlayerLoopTests, RecursiveCallLogsAndReturnsAfterTheStartOfFrameSlots)
{
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    WarmUp();
    // The nested call does not reach the wind slot, so this function is not entered a second time.
    s_OnWind = [] {
        Record("recursion");
        PlayerLoop(false, true, nullptr);
        Record("recursion returned");
        EXPECT_TRUE(IsPlayerLoopActive());
    };
    s_Clock += 0.05;
    // Started after the warm-up, so only the messages of the recursive frame are counted.
    LogCapture capture;
    PlayerLoop(false, true, nullptr);
    const std::string log = capture.Stop();
    EXPECT_EQ(1, LogCapture::CountOccurrences(log, "PlayerLoop called recursively!"));

    auto at = std::find(g_Trace.begin(), g_Trace.end(), "recursion");
    // The range below reads four entries from here and would run past the end if the entry were
    // missing.
    ASSERT_NE(g_Trace.end(), at);
    // The nested call gets through the time update and slots 22 and 21, then stops at the guard.
    // The guard is still set when it returns, as the check inside the lambda shows.
    EXPECT_EQ(std::vector<std::string>({"recursion", "slot 22", "slot 21", "recursion returned"}),
              std::vector<std::string>(at, at + 4));
    // The outer frame goes on to its end and releases the guard.
    EXPECT_EQ("reset device stats", g_Trace.back());
    EXPECT_FALSE(IsPlayerLoopActive());
}

TEST_F(PlayerLoopTests, InvalidDeviceSkipsTheFrameUnlessItRecovers)
{
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    WarmUp();
    // Read after the warm-up, to be compared with the count after the skipped frame.
    const SInt32 framesBefore = m_Time->GetFrameCount();

    s_DeviceValidState = false;
    s_DeviceRecovers = false;
    {
        LogCapture capture;
        PlayerLoop(false, true, nullptr);
        EXPECT_EQ(1, LogCapture::CountOccurrences(capture.Stop(),
                                                  "Skipped frame because GfxDevice is in invalid state (device lost)"));
    }
    // One recovery attempt and nothing after it: the loop asks once at the start and leaves when
    // the answer is false.
    EXPECT_EQ(std::vector<std::string>({"slot 22", "slot 21", "recover"}), g_Trace);
    // The early return has to release the guard; otherwise the recovering frame below would be
    // refused as recursive.
    EXPECT_FALSE(IsPlayerLoopActive());
    // Time advanced all the same.
    EXPECT_EQ(framesBefore + 1, m_Time->GetFrameCount());

    // A device that recovers runs the whole frame.
    g_Trace.clear();
    s_DeviceRecovers = true;
    PlayerLoop(false, true, nullptr);
    // Guards the two indexed reads below. Entries 0 and 1 are slots 22 and 21.
    ASSERT_GE(g_Trace.size(), 4u);
    EXPECT_EQ("recover", g_Trace[2]);
    EXPECT_EQ("procedural materials", g_Trace[3]);
    EXPECT_EQ("reset device stats", g_Trace.back());
}

TEST_F(PlayerLoopTests, DeviceLostDuringTheFrameSkipsOnlyTheRendering)
{
    WarmUp();
    // The loop's own check passes; the device is lost when the render step looks.
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    // The last slot before RenderFrame. Losing the device here comes after the loop's own check
    // and after the skinning and video steps, so only the drawing sees it. The probe is replaced,
    // so the function records "slot 16" itself.
    GetPlayerFrameCallbacks().slots[kFrameCallbackCanvasScreenSpaceCamera] = [] {
        Record("slot 16");
        s_DeviceValidState = false;
        s_DeviceRecovers = false;
    };
    LogCapture capture;
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(1, LogCapture::CountOccurrences(
                     capture.Stop(), "Skipped rendering frame because GfxDevice is in invalid state (device lost)"));
    for (const char* step : {"cameras", "begin frame", "slot 17", "gui repaint", "fence"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), step));
    }
    // The rest of the frame runs.
    EXPECT_FALSE(IsFramePending());
    EXPECT_EQ(1, std::count(g_Trace.begin(), g_Trace.end(), "end of frame renderers"));
    EXPECT_EQ("reset device stats", g_Trace.back());
}

TEST_F(PlayerLoopTests, FramesDrawnWhileNotValidForRenderingArePresentedNextFrame)
{
    // Set before the first frame and without a warm-up, since the first present is part of what is
    // tested.
    s_DeviceValidForRendering = false;
    // The first frame is presented whatever the device says.
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(1, s_Presents);
    EXPECT_TRUE(HasPresentedOnce());
    EXPECT_FALSE(IsFramePending());

    // Later frames stay pending until the next frame starts.
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(1, s_Presents);
    // The frame was drawn and its device frame ended, but not shown.
    EXPECT_TRUE(IsFramePending());
    g_Trace.clear();
    PlayerLoop(false, true, nullptr);
    // The second present is the frame left over from the call before. This call then draws its
    // own, which stays pending in turn.
    EXPECT_EQ(2, s_Presents);
    EXPECT_TRUE(IsFramePending());
    // The pending frame goes out before anything else of the frame, and the device's statistics restart.
    const std::vector<std::string> start(g_Trace.begin(), g_Trace.begin() + 3);
    EXPECT_EQ(std::vector<std::string>({"procedural materials", "cursor inside", "present"}), start);
    EXPECT_EQ("reset device stats", g_Trace[3]);
    // The device statistics were reset at the start of this frame, so the reset at its end is left
    // out.
    EXPECT_EQ(0, std::count(g_Trace.begin() + 4, g_Trace.end(), "reset device stats"));

    // Without drawing, the pending frame waits.
    PlayerLoop(true, true, nullptr);
    EXPECT_EQ(2, s_Presents);
    EXPECT_TRUE(IsFramePending());

    // A resolution change drops the pending frame, and the next frame is presented as a first one.
    s_ResolutionChanges = true;
    // This call first sends out the old pending frame and then draws a new one, which the
    // resolution change throws away. The count is therefore taken after it, not before.
    PlayerLoop(false, true, nullptr);
    EXPECT_FALSE(IsFramePending());
    EXPECT_FALSE(HasPresentedOnce());
    s_ResolutionChanges = false;
    const int presents = s_Presents;
    PlayerLoop(false, true, nullptr);
    // The one present here comes from the end of the frame: nothing was pending at its start, and
    // it goes out despite the invalid device because HasPresentedOnce was reset.
    EXPECT_EQ(presents + 1, s_Presents);
    EXPECT_FALSE(IsFramePending());
}

TEST_F(PlayerLoopTests, FramesNotRenderingSkipTheRenderBlock)
{
    FillSlots(std::make_integer_sequence<int, kPlayerFrameCallbackCount>());
    WarmUp();
    // The second argument, renderingFrame, is false while skipDrawing is false too: drawing is
    // allowed, but the frame does not ask for it.
    PlayerLoop(false, false, nullptr);
    for (const char* step :
         {"renderer visibility", "slot 9", "skinning", "audio video textures", "cameras", "delayed 32", "present"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), step));
    }
    // These two run in each frame that gets past the device check, whether or not it renders.
    EXPECT_EQ(1, std::count(g_Trace.begin(), g_Trace.end(), "update renderers"));
    EXPECT_EQ(1, std::count(g_Trace.begin(), g_Trace.end(), "end of frame renderers"));
}

TEST_F(PlayerLoopTests, RenderFramePresentsOnlyWhenAskedTo)
{
    // Called outside the loop: RenderFrame does not need the guard or the frame passes.
    RenderFrame(false);
    EXPECT_EQ(std::vector<std::string>({"offscreen cameras", "cameras", "begin frame", "gui repaint", "fence"}),
              g_Trace);
    EXPECT_TRUE(IsFramePending());
    // Any value other than 0 would do; it shows that the present at the end of RenderFrame(true)
    // zeroes the statistics.
    GetFrameTimingStats().fixedStepCount = 3;
    g_Trace.clear();
    RenderFrame(true);
    EXPECT_EQ(std::vector<std::string>(
                  {"offscreen cameras", "cameras", "begin frame", "gui repaint", "fence", "end frame", "present"}),
              g_Trace);
    EXPECT_FALSE(IsFramePending());
    EXPECT_EQ(0, GetFrameTimingStats().fixedStepCount);

    // Without a graphics device (the headless player) the cameras have nothing to draw on; the rest runs.
    PlayerGfxDeviceHooks noDevice = GetPlayerGfxDeviceHooks();
    // The rest of the table is copied from the installed probes, so the trace differs only by the
    // two camera entries.
    noDevice.isGfxDevice = [] { return false; };
    ResetSeamTable<PlayerGfxDeviceHooks>();  // reinstalled whole, this file its owner
    SetPlayerGfxDeviceHooks(noDevice);
    g_Trace.clear();
    RenderFrame(false);
    // The frame is still begun and the GUI drawn; only the two camera calls depend on the graphics
    // device.
    EXPECT_EQ(std::vector<std::string>({"begin frame", "gui repaint", "fence"}), g_Trace);
}

TEST_F(PlayerLoopTests, StatisticsCountFixedStepsAndAreZeroedAtPresent)
{
    AddBehaviourAndDelayedProbes();
    WarmUp();
    s_DeviceValidForRendering = false;  // nothing presented at the end of the frames below
    s_Clock += 0.05;
    PlayerLoop(false, true, nullptr);
    // Time goes from 0.02 to 0.07, past the steps at 0.04 and 0.06. The count can be read after
    // the frame because it was not presented.
    EXPECT_EQ(2, GetFrameTimingStats().fixedStepCount);

    // A short frame takes no fixed step.
    g_Trace.clear();
    s_Clock += 0.001;
    PlayerLoop(false, true, nullptr);
    // The time is now 0.071 and the next step is due at 0.08. The loop writes the 0 itself, also
    // when no step ran.
    EXPECT_EQ(0, GetFrameTimingStats().fixedStepCount);
    EXPECT_EQ(0, std::count(g_Trace.begin(), g_Trace.end(), "fixed update"));

    // Dynamic time 0.101: the steps at 0.08 and 0.10.
    s_Clock += 0.03;
    PlayerLoop(false, true, nullptr);
    // An assertion, because the zeroes expected below would prove nothing if the count were
    // already 0.
    ASSERT_EQ(2, GetFrameTimingStats().fixedStepCount);
    PresentFrame();
    const FrameTimingStats& stats = GetFrameTimingStats();
    EXPECT_EQ(0, stats.fixedStepCount);
    // The sums are unsigned, so adding them up and comparing with 0 checks all seven together.
    EXPECT_EQ(0u, stats.fixedBehaviourTicks + stats.fixedPhysicsTicks + stats.behaviourTicks + stats.delayedCallTicks +
                      stats.skinningTicks + stats.animationTicks + stats.renderTicks);
}

TEST_F(PlayerLoopTests, StatisticsSumTheTicksOfTheNamedSteps)
{
    // Each case spends the ticks in the probes of one step kind; the named sum takes at least that much.
    struct Case {
        const char* what;
        int slotA;
        int slotB;
        // Points at the sum the case looks at, so one loop body serves the different statistics.
        UInt64 FrameTimingStats::*sum;
        int minimumSpins;
    };
    // The minimum is slot calls per frame. 0.05 s holds at least two fixed steps of 0.02 s, so the
    // two physics slots give 2 x 2 = 4 spins. Animation has one slot in each fixed step and one in
    // the update phase, 2 + 1 = 3. The overlay canvas is drawn once.
    const Case kCases[] = {
        {"fixed physics", kFrameCallbackPhysicsFixedStep, kFrameCallbackPhysics2DFixedStep,
         &FrameTimingStats::fixedPhysicsTicks, 4},
        {"animation", kFrameCallbackPhysicsAnimatorsPass1, kFrameCallbackAnimatorsPass2,
         &FrameTimingStats::animationTicks, 3},
        {"render", kFrameCallbackCanvasOverlay, -1, &FrameTimingStats::renderTicks, 1},
    };
    // Keeps the checked frames from being presented at their end, which would zero the sums before
    // they are read.
    s_DeviceValidForRendering = false;
    WarmUp();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Empties the slots of the case before, so its spins do not add to this one.
        GetPlayerFrameCallbacks() = PlayerFrameCallbackTable();
        auto spin = [] { Spin(); };
        GetPlayerFrameCallbacks().slots[c.slotA] = spin;
        if (c.slotB >= 0)
            GetPlayerFrameCallbacks().slots[c.slotB] = spin;
        s_SpinTicks = 200000;  // 0.2 ms
        s_Clock += 0.05;
        ResetFrameTimingStats();
        PlayerLoop(false, true, nullptr);
        // Put back to 0 as soon as the frame is over, so a probe called later does not wait.
        s_SpinTicks = 0;
        EXPECT_GE(GetFrameTimingStats().*c.sum, UInt64(c.minimumSpins) * 200000u);
        // No probe spins in the skinning step, so its sum staying below one spin shows that the
        // time went to the right place.
        EXPECT_LT(GetFrameTimingStats().skinningTicks, 200000u);
    }
}

TEST_F(PlayerLoopTests, PauseStateFollowsItsRules)
{
    WarmUp();
    SetPlayerPauseState(2);
    EXPECT_EQ(2, GetPlayerPauseState());
    // Audio is told before the cursor flags are cleared, and the clearing belongs to state 2
    // alone.
    EXPECT_EQ(std::vector<std::string>({"audio pause 1", "clear cursor flags"}), g_Trace);

    // A request (1) while paused changes nothing; the same state again neither.
    g_Trace.clear();
    SetPlayerPauseState(1);
    SetPlayerPauseState(2);
    EXPECT_EQ(2, GetPlayerPauseState());
    // An ignored call has no side effects: neither the audio module nor the screen hears of it.
    EXPECT_TRUE(g_Trace.empty());

    // Resuming after a long pause advances time by one nominal step, not by the paused interval.
    const double before = m_Time->GetDynamicTime();
    // Five seconds pass on the clock while the player is paused.
    s_Clock += 5.0;
    SetPlayerPauseState(0);
    EXPECT_EQ(0, GetPlayerPauseState());
    EXPECT_EQ(std::vector<std::string>({"audio pause 0"}), g_Trace);
    PlayerLoop(false, true, nullptr);
    // The nominal step is held as a float, so the expected value is 0.02f widened to double; a
    // plain 0.02 would differ in the last digits and fail the comparison.
    EXPECT_DOUBLE_EQ(before + double(0.02f), m_Time->GetDynamicTime());

    // A request while running is taken.
    g_Trace.clear();
    SetPlayerPauseState(1);
    EXPECT_EQ(1, GetPlayerPauseState());
    // Audio pauses for a request as well, but there is no "clear cursor flags", which is kept for
    // state 2.
    EXPECT_EQ(std::vector<std::string>({"audio pause 1"}), g_Trace);
}

TEST_F(PlayerLoopTests, PauseStateWaitsForTheBuildSettings)
{
    // The slot is emptied before the object is deleted, so no lookup can return the dead settings.
    GetManagerContext().SetManager(ManagerContext::kBuildSettings, nullptr);
    DeleteObject(m_Build);
    m_Build = nullptr;
    SetPlayerPauseState(2);
    // The state itself is not recorded either, so a pause that comes too early is lost and has to
    // be sent again.
    EXPECT_EQ(0, GetPlayerPauseState());
    EXPECT_TRUE(g_Trace.empty());
}

TEST_F(PlayerLoopTests, FocusMessagesAreDecidedOnceFromTheContentVersion)
{
    m_FocusObject = Make<Vexil::GameObject>(Vexil::GameObject::GetClassIDStatic());
    Transform* transform = Make<Transform>(Transform::GetClassIDStatic());
    transform->Reset();
    m_FocusObject->AddComponentInternal(transform);
    // The probe is the component that receives the message. It is not kept in m_Probe, since it is
    // deleted together with its game object.
    m_FocusObject->AddComponentInternal(Make<ProbeBehaviour>(kProbeBehaviourClassID));
    // The message goes to active game objects only.
    m_FocusObject->Activate();

    struct Case {
        const char* firstVersion;
        const char* laterVersion;
        bool sent;
    };
    // The first version decides, and the later one is chosen to call for the opposite or older
    // answer, so a second decision would show. 2.6.1f3 and 2.6.1f4 sit on the two sides of the
    // limit.
    const Case kCases[] = {
        {"5.0.2p2", "1.6.0", true},
        {"2.6.1f4", "1.6.0", true},
        {"2.6.1f3", "5.0.2p2", false},  // not newer
        {"1.6.0", "5.0.2p2", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.firstVersion);
        // Forgets the decision of the case before; without it the first case would settle all the
        // others.
        ResetPlayerLoopState();
        g_Trace.clear();
        m_Build->versionNumber = SInt32(VersionStringToNumber(c.firstVersion));
        SetPlayerFocus(false);
        // The decision stays for the process, whatever the settings say later.
        m_Build->versionNumber = SInt32(VersionStringToNumber(c.laterVersion));
        SetPlayerFocus(true);
        // Either both messages arrive, in order, or neither does.
        EXPECT_EQ(c.sent ? std::vector<std::string>({"focus 0", "focus 1"}) : std::vector<std::string>(), g_Trace);
    }

    // Without build settings nothing is sent and nothing is decided yet.
    ResetPlayerLoopState();
    g_Trace.clear();
    // Only the slot is emptied. The object lives on in m_Build and is put back below.
    GetManagerContext().SetManager(ManagerContext::kBuildSettings, nullptr);
    SetPlayerFocus(true);
    EXPECT_TRUE(g_Trace.empty());
    GetManagerContext().SetManager(ManagerContext::kBuildSettings, m_Build);
    m_Build->versionNumber = SInt32(VersionStringToNumber("5.0.2p2"));
    SetPlayerFocus(true);
    // The message arrives, so the call without settings did not use up the single decision.
    EXPECT_EQ(std::vector<std::string>({"focus 1"}), g_Trace);
}

TEST_F(PlayerLoopTests, TargetFrameRateTellsTheShell)
{
    EXPECT_EQ(-1, GetTargetFrameRate());
    SetTargetFrameRate(30);
    EXPECT_EQ(30, GetTargetFrameRate());
    SetTargetFrameRate(0);
    EXPECT_EQ(0, GetTargetFrameRate());
    // A rate of 0 is passed on unchanged like any other, and each call reaches the shell once.
    EXPECT_EQ(std::vector<std::string>({"frame rate 30", "frame rate 0"}), g_Trace);
}

// The same fixture with the script runtime started and a script manager in its slot, which the
// mouse events need.
class PlayerLoopScriptTests : public PlayerLoopTests {
protected:
    EngineTestScope::Modules EngineModules() const override
    {
        return {Module::Objects, Module::Scripting, Module::Player};
    }
    void SetUp() override
    {
        // The base comes first, because the script manager can only be created once the engine is
        // running.
        PlayerLoopTests::SetUp();
        if (HasFatalFailure())
            return;
        m_Scripts = Make<TransilManager>(TransilManager::GetClassIDStatic());
        GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Scripts);
    }
    void TearDown() override
    {
        // Emptied before the base TearDown, whose sweep over the slots would otherwise delete the
        // manager a second time.
        GetManagerContext().SetManager(ManagerContext::kTransilManager, nullptr);
        DeleteObject(m_Scripts);
        PlayerLoopTests::TearDown();
    }

    TransilManager* m_Scripts = nullptr;
};

TEST_F(PlayerLoopScriptTests, MouseEventsGoToScriptsInPlayModeWhenTheBuildUsesThem)
{
    // The loop takes the method from the common classes, so the probe's method is put in that
    // place.
    m_Scripts->GetCommonClasses().m_SendMouseEvents_DoSendMouseEvents =
        FindScriptingMethod(MouseEventsProbe::StaticClass(), "DoSendMouseEvents");
    ASSERT_NE(nullptr, m_Scripts->GetCommonClasses().m_SendMouseEvents_DoSendMouseEvents);
    // Static, so that the hook's lambda can read it without a capture and the test can change it
    // between frames.
    static bool s_MouseUsed = false;
    SetPlayerGUIHooks({
        .handleQueuedGUIEvents = [] { Record("gui events"); },
        .repaintGUI = [] { Record("gui repaint"); },
        .guiMouseUsed = [] { return s_MouseUsed; },
        .clearGUIEventQueue = [] { Record("clear gui events"); },
    });
    // Slot 0 stands in for the start of the update phase, so its entry shows that the mouse events
    // come before it.
    GetPlayerFrameCallbacks().slots[kFrameCallbackUpdateBeforeWind] = &SlotProbe<0>;
    // Picks the three kinds of entries this test is about and clears the trace, so each check sees
    // the frames since the one before.
    auto sends = [] {
        std::vector<std::string> found;
        for (const std::string& step : g_Trace) {
            // rfind with position 0 is a prefix test: it matches "mouse events 0 1" and "mouse
            // events 1 1" alike.
            if (step.rfind("mouse events", 0) == 0 || step == "gui events" || step == "slot 0")
                found.push_back(step);
        }
        g_Trace.clear();
        return found;
    };

    // After the GUI has had the queued events, before the update phase.
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(std::vector<std::string>({"gui events", "mouse events 0 1", "slot 0"}), sends());
    s_MouseUsed = true;
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(std::vector<std::string>({"gui events", "mouse events 1 1", "slot 0"}), sends());

    // The last argument turns play mode off. The GUI still gets its events, but the scripts get
    // none.
    PlayerLoopInMode(false, true, nullptr, false);
    EXPECT_EQ(std::vector<std::string>({"gui events", "slot 0"}), sends());
    m_Build->usesOnMouseEvents = false;
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(std::vector<std::string>({"gui events", "slot 0"}), sends());

    // A build without the script class sends nothing.
    m_Build->usesOnMouseEvents = true;
    m_Scripts->GetCommonClasses().m_SendMouseEvents_DoSendMouseEvents = nullptr;
    LogCapture capture;
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(std::vector<std::string>({"gui events", "slot 0"}), sends());
    // A missing method is an accepted state of a build, so nothing is logged for it.
    EXPECT_EQ("", capture.Stop());
}

}  // namespace PlayerLoopTestsFile
