/*
 * Runs one player frame from the time update to the present, and keeps the process-wide state
 * around it: the recursion guard, the pending and presented flags, the pause state, the focus
 * decision and the target frame rate. PlayerLoopInMode does the work before and after the script
 * passes and hands PlayerFramePasses to RunScriptFramePasses, which calls back into it between
 * those passes. The rendering step draws through RenderFrame, and PresentIfNeeded then ends the
 * device frame and decides whether it is shown. Subsystems are reached through hook tables and
 * frame callback slots, so the order of the calls here is the order in which the modules see a
 * frame.
 */
#include "Runtime/Player/PlayerLoop.h"

#include "Platform/Transil/RuntimeApi.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/Objects/AudioModule.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/ScriptFramePasses.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Internal/PlayerLoopInternal.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerParticleHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/PlayerWebStreamHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Transil/ScriptingInvocation.h"

#include <cmath>

namespace {

// Set once a frame has passed the recursion check, and cleared on both ways out after that: the
// lost-device return and the normal end.
bool s_LoopActive = false;
// RenderFrame sets it; PresentFrame, an applied resolution change and the two resets clear it.
bool s_FramePending = false;
// Set by PresentIfNeeded, not by PresentFrame. While false, the next PresentIfNeeded presents even
// if the device is not valid for rendering.
bool s_PresentedOnce = false;
SInt32 s_PauseState = 0;
SInt32 s_TargetFrameRate = -1;
// The focus messages are decided once per process, from the build settings first seen.
bool s_FocusDecided = false;
// Means something only once s_FocusDecided is true.
bool s_SendFocusMessages = false;

// Adds the ticks a step took to one of the statistics' sums.
class ScopedTicks {
public:
    // The sum is held by reference and written only at the end of the scope. If the statistics are
    // zeroed in between, the whole span still lands in the new sums.
    explicit ScopedTicks(UInt64& sum) : m_Sum(sum), m_Start(GetProcessorTicks()) {}
    ~ScopedTicks() { m_Sum += GetProcessorTicks() - m_Start; }
    // A copy would add the same span twice. The timer functions of PlayerFramePasses can still
    // return one by value, because the returned object is built directly in the caller.
    ScopedTicks(const ScopedTicks&) = delete;
    ScopedTicks& operator=(const ScopedTicks&) = delete;

private:
    UInt64& m_Sum;
    UInt64 m_Start;
};

void SendMouseEventsToScripts()
{
    TransilManager* scripts = GetTransilManagerPtr();
    if (scripts == nullptr)
        return;
    // Builds without the script class have nothing to send to.
    ScriptingMethodPtr method = scripts->GetCommonClasses().m_SendMouseEvents_DoSendMouseEvents;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // The order of the two AddInt calls is the order of the script method's parameters: first
    // whether the GUI used the mouse, then a constant 1.
    invocation.arguments.AddInt(GetPlayerGUIHooks().guiMouseUsed() ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.Invoke();
}

void UpdateCursorInsideWindow(const InputManager& input)
{
    const PlayerScreenHooks& screen = GetPlayerScreenHooks();
    const Vector2f position = input.GetMousePosition();
    // Both edges count as inside: on a 640 x 480 screen 0 and 640 pass for x, while -0.5 and 641
    // do not.
    const bool inside = position.x >= 0.0f && position.x <= float(screen.screenWidth()) && position.y >= 0.0f &&
                        position.y <= float(screen.screenHeight());
    screen.setCursorInsideWindow(inside);
}

// The player's steps around the script passes of one frame (Runtime/Objects/ScriptFramePasses.h): the engine's
// modules between them and the statistics' timing of them.
class PlayerFramePasses {
public:
    PlayerFramePasses(TimeManager* time, bool playMode, bool skipDrawing, bool renderingFrame, bool validForRendering,
                      PlayerFrameObserver* frameObserver)
        : m_Time(time),
          m_PlayMode(playMode),
          m_SkipDrawing(skipDrawing),
          m_RenderingFrame(renderingFrame),
          m_ValidForRendering(validForRendering),
          m_FrameObserver(frameObserver),
          m_Stats(GetFrameTimingStats())
    {
    }

    // Whether the input had the focus when the frame's scripts began.
    bool FocusAtStart() const { return m_FocusAtStart; }

    // The time scale is a float, so about zero is tested with a tolerance: 0 calls the slot, 0.5
    // does not. The slot goes out before the platform events and regardless of play mode.
    void BeforeFixedSteps()
    {
        if (m_Time != nullptr && std::fabs(m_Time->GetTimeScale()) <= 0.000001f)
            CallPlayerFrameCallback(kFrameCallbackPhysicsTimeScaleZero);
        GetPlayerPlatformHooks().processPlatformEvents();
    }
    // Asked before each fixed step. Without a time manager the answer is false at once and the
    // frame has no fixed steps.
    bool NextFixedStep() { return m_Time != nullptr && m_Time->StepFixedTime(); }
    // Outside play mode the steps are only counted.
    bool BeginFixedStep()
    {
        // Taken before the count goes up, so that the slot below runs once per frame, ahead of the
        // first step only, however many steps follow.
        const bool first = m_FixedSteps == 0;
        ++m_FixedSteps;
        // False drops the rest of the step: audio, the fixed behaviours, the animation and physics
        // slots and the step's delayed calls. The count above has already been raised, so the
        // statistics still show the step.
        if (!m_PlayMode)
            return false;
        if (first)
            CallPlayerFrameCallback(kFrameCallbackPhysicsPosesToTransforms);
        if (AudioModule* audio = GetAudioModuleInterface())
            audio->FixedUpdate();
        return true;
    }
    // The order matters to the modules: the first animator pass and legacy animation run before
    // the physics step, the second animator pass after it. Each inner block ends its timer before
    // the next begins; the second animator pass is in neither sum.
    void EndFixedBehaviours()
    {
        {
            ScopedTicks ticks(m_Stats.animationTicks);
            CallPlayerFrameCallback(kFrameCallbackPhysicsAnimatorsPass1);
            CallPlayerFrameCallback(kFrameCallbackLegacyAnimation);
        }
        {
            ScopedTicks ticks(m_Stats.fixedPhysicsTicks);
            CallPlayerFrameCallback(kFrameCallbackPhysicsFixedStep);
            CallPlayerFrameCallback(kFrameCallbackPhysics2DFixedStep);
        }
        CallPlayerFrameCallback(kFrameCallbackPhysicsAnimatorsPass2);
    }
    void EndFixedStep() {}
    void BeforeUpdate()
    {
        // Assigned, not added, so a frame without a fixed step writes 0 over the last frame's
        // count.
        m_Stats.fixedStepCount = m_FixedSteps;
        if (m_PlayMode) {
            CallPlayerFrameCallback(kFrameCallbackPhysicsInterpolation);
            CallPlayerFrameCallback(kFrameCallbackPhysics2DInterpolation);
        }
        // Scripts have run since the last look-up.
        InputManager* input = GetInputManagerPtr();
        // No input manager counts as no focus. PlayerLoopInMode compares this with the focus at
        // the end of the frame to find out whether it was gained in between.
        m_FocusAtStart = input != nullptr && input->HasInputFocus();
        // The GUI takes its queued events before the mouse events are sent, because those tell the
        // scripts whether the GUI used the mouse.
        GetPlayerGUIHooks().handleQueuedGUIEvents();
        if (m_PlayMode) {
            BuildSettings* build = GetBuildSettingsPtr();
            if (build != nullptr && build->usesOnMouseEvents)
                SendMouseEventsToScripts();
        }
        CallPlayerFrameCallback(kFrameCallbackUpdateBeforeWind);
        CallPlayerFrameCallback(kFrameCallbackWind);
    }
    // Runs between the first delayed calls and the late update. The legacy animation slot is
    // shared with the fixed steps, so a frame with two fixed steps calls it three times in play
    // mode.
    void BeforeLateUpdate()
    {
        CallPlayerFrameCallback(kFrameCallbackAfterFirstDelayedCalls);
        if (m_PlayMode) {
            ScopedTicks ticks(m_Stats.animationTicks);
            CallPlayerFrameCallback(kFrameCallbackAnimatorsPass1);
            CallPlayerFrameCallback(kFrameCallbackLegacyAnimation);
            CallPlayerFrameCallback(kFrameCallbackAnimatorsPass2);
        }
        CallPlayerFrameCallback(kFrameCallbackParticlesBegin);
    }
    // Everything up to the rendering; a rendering frame then renders, and its end-of-frame calls follow.
    bool BeforeEndOfFrame()
    {
        const PlayerGfxDeviceHooks& gfx = GetPlayerGfxDeviceHooks();
        const PlayerRenderHooks& render = GetPlayerRenderHooks();
        if (AudioModule* audio = GetAudioModuleInterface())
            audio->Update();
        CallPlayerFrameCallback(kFrameCallbackLegacyParticles);
        // The device state is asked for again at each step that depends on it, since a device can
        // be lost in the middle of a frame.
        if (m_RenderingFrame && gfx.isValidState())
            CallPlayerFrameCallback(kFrameCallbackPhysicsEndOfFrame);
        CallPlayerFrameCallback(kFrameCallbackParticlesFinish);

        // Renderers read the particle systems' results, so their jobs must be done first.
        GetPlayerParticleHooks().finishPendingParticleUpdates();
        render.updateAllRenderers();
        CallPlayerFrameCallback(kFrameCallbackGlobalIllumination);
        if (m_FrameObserver != nullptr)
            m_FrameObserver->OnFramePoint(0);
        if (m_RenderingFrame && gfx.isValidState()) {
            ScopedTicks ticks(m_Stats.skinningTicks);
            render.updateSkinnedMeshes();
        }
        GetPlayerPlatformHooks().drainScriptMessages();
        // The UpdateManager's pass comes after skinning and the script messages, and is skipped
        // while no behaviour managers exist.
        if (BehaviourManagersExist())
            GetUpdateManager().Update();
        if (m_FrameObserver != nullptr)
            m_FrameObserver->OnFramePoint(1);
        if (m_RenderingFrame && gfx.isValidState()) {
            if (AudioModule* audio = GetAudioModuleInterface())
                audio->UpdateVideoTextures();
        }
        CallPlayerFrameCallback(kFrameCallbackCanvasCameraSecondPass);
        CallPlayerFrameCallback(kFrameCallbackCanvasWillRender);
        CallPlayerFrameCallback(kFrameCallbackCanvasWorldSpace);
        CallPlayerFrameCallback(kFrameCallbackCanvasScreenSpaceCamera);

        // False ends the passes here: nothing is drawn, the end-of-frame delayed calls do not run
        // and AfterEndOfFrame is not reached.
        if (!m_RenderingFrame)
            return false;
        // Presenting zeroes the statistics, so the render time that follows counts for the next present.
        m_RenderStart = GetProcessorTicks();
        // A rendering frame with skipDrawing set still returns true, so its end-of-frame calls
        // run; only the drawing and the present are left out.
        if (!m_SkipDrawing)
            RenderFrame(false);
        return true;
    }
    // Needs a BeforeEndOfFrame that returned true, which sets m_RenderStart. The time is added
    // after the present, which may have zeroed the sums, and it covers the end-of-frame calls as
    // well as the drawing.
    void AfterEndOfFrame()
    {
        if (!m_SkipDrawing)
            PresentIfNeeded(m_ValidForRendering);
        m_Stats.renderTicks += GetProcessorTicks() - m_RenderStart;
    }

    // Each of these three returns a running timer. The caller has to keep it in a variable for as
    // long as the pass lasts, as a discarded one stops at once.
    ScopedTicks TimeDelayedCalls() { return ScopedTicks(m_Stats.delayedCallTicks); }
    ScopedTicks TimeFixedBehaviours() { return ScopedTicks(m_Stats.fixedBehaviourTicks); }
    ScopedTicks TimeBehaviours() { return ScopedTicks(m_Stats.behaviourTicks); }

private:
    TimeManager* m_Time;
    bool m_PlayMode;
    bool m_SkipDrawing;
    bool m_RenderingFrame;
    bool m_ValidForRendering;
    PlayerFrameObserver* m_FrameObserver;
    FrameTimingStats& m_Stats;
    SInt32 m_FixedSteps = 0;
    bool m_FocusAtStart = false;
    UInt64 m_RenderStart = 0;
};

}  // namespace

void PlayerLoop(bool skipDrawing, bool renderingFrame, PlayerFrameObserver* frameObserver)
{
    PlayerLoopInMode(skipDrawing, renderingFrame, frameObserver, IsInPlayMode());
}

// Leaves early in two cases, a nested call and a lost device, but in both the time update and the
// two start-of-frame slots have already run.
void PlayerLoopInMode(bool skipDrawing, bool renderingFrame, PlayerFrameObserver* frameObserver, bool playMode)
{
    const PlayerGfxDeviceHooks& gfx = GetPlayerGfxDeviceHooks();
    const PlayerPlatformHooks& platform = GetPlayerPlatformHooks();
    const PlayerTextureHooks& textures = GetPlayerTextureHooks();
    const PlayerRenderHooks& render = GetPlayerRenderHooks();
    const PlayerGUIHooks& gui = GetPlayerGUIHooks();

    // Time advances even for a frame that is skipped below.
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    CallPlayerFrameCallback(kFrameCallbackStartOfFrameFirst);
    CallPlayerFrameCallback(kFrameCallbackStartOfFrame);

    // Logs and returns when a frame is already running. It stands before the guard is set, so a
    // nested call cannot clear the guard of the outer frame.
    VEXIL_FAIL_IF(s_LoopActive, "PlayerLoop called recursively!");
    s_LoopActive = true;

    // The recovery hook is asked only when the state is invalid; when it returns true the frame
    // goes on as usual. The guard must be released before returning, or every later frame would
    // count as recursive.
    if (!gfx.isValidState() && !gfx.handleInvalidState()) {
        VEXIL_LOG("Skipped frame because GfxDevice is in invalid state (device lost)");
        s_LoopActive = false;
        return;
    }

    textures.updateProceduralMaterials();
    InputManager* input = GetInputManagerPtr();
    if (!skipDrawing && input != nullptr)
        UpdateCursorInsideWindow(*input);

    // Read once for the whole frame. It decides whether the frame is presented and where the
    // device statistics are reset: here when false, at the end of the frame when true, so a full
    // frame does it once.
    const bool validForRendering = gfx.isValidForRendering();
    if (!validForRendering) {
        // A frame drawn while the device could not show it goes out now.
        if (!skipDrawing && s_FramePending)
            PresentFrame();
        gfx.resetFrameStats();
    }

    GetPlayerWebStreamHooks().updateWebArchiveStreams();
    PreloadManager::Instance().Update();
    if (renderingFrame)
        render.updateRendererVisibility();
    textures.releaseTemporaryRenderTextures(15);
    CallPlayerFrameCallback(kFrameCallbackTextRendering);
    CallPlayerFrameCallback(kFrameCallbackCanvasUpdate);
    if (playMode && input != nullptr)
        input->ProcessJoysticks();

    // The script passes in their order, with the modules between them.
    PlayerFramePasses passes(time, playMode, skipDrawing, renderingFrame, validForRendering, frameObserver);
    // Returns after the last pass; passes still holds the focus seen before the update, which is
    // needed below.
    RunScriptFramePasses(passes);

    render.endOfFrameRenderers();
    if (GetPlayerScreenHooks().applyPendingResolution()) {
        // The pending frame was drawn at the old size.
        s_FramePending = false;
        // Makes the first frame at the new size go out even if the device is not valid for
        // rendering.
        s_PresentedOnce = false;
    }
    // Fetched again, because scripts have run since the pointer was taken.
    input = GetInputManagerPtr();
    if (input != nullptr)
        input->NewFrame();
    gui.clearGUIEventQueue();
    GetPlayerShaderHooks().processPendingShaderChecks();
    // Focus that arrived during the frame drops the keys held from before it. Focus held from the
    // start leaves them alone.
    if (!passes.FocusAtStart() && input != nullptr && input->HasInputFocus())
        input->ResetInput();
    MemorySystem::Get().EndOfFrame(0);
    RuntimeApi::RunPendingFinalizers();
    platform.processGameCenterCallbacks();
    if (validForRendering)
        gfx.resetFrameStats();
    s_LoopActive = false;
}

void RenderFrame(bool presentNow)
{
    const PlayerGfxDeviceHooks& gfx = GetPlayerGfxDeviceHooks();
    const PlayerRenderHooks& render = GetPlayerRenderHooks();
    // Checked again after each recovery that reports success; a recovery that fails gives up the
    // drawing and leaves the pending flag as it was.
    while (!gfx.isValidState()) {
        if (!gfx.handleInvalidState()) {
            VEXIL_LOG("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    // A player without a graphics device (the headless one) has nothing for its cameras to draw on.
    if (gfx.isGfxDevice()) {
        render.renderOffscreenCameras();
        render.renderCameras();
    }
    // A device frame that is already open is continued, not begun a second time.
    if (!gfx.isInsideFrame())
        gfx.beginFrame();
    CallPlayerFrameCallback(kFrameCallbackCanvasOverlay);
    GetPlayerGUIHooks().repaintGUI();
    gfx.insertCPUFence();
    s_FramePending = true;
    if (presentNow) {
        gfx.endFrame();
        PresentFrame();
    }
}

// Does not end the device frame; that is left to the caller. The early present in PlayerLoopInMode
// can go without it, since PresentIfNeeded ended that frame when it was drawn.
void PresentFrame()
{
    GetPlayerGfxDeviceHooks().presentFrame();
    s_FramePending = false;
    ResetFrameTimingStats();
}

// With a device that stays invalid for rendering, the first frame is presented and the second is
// ended but left pending, until the next drawing frame sends it out at its start.
void PresentIfNeeded(bool validForRendering)
{
    GetPlayerGfxDeviceHooks().endFrame();
    // A device that cannot show frames still gets the first one, so the shell sees something on screen.
    if (validForRendering || !s_PresentedOnce)
        PresentFrame();
    s_PresentedOnce = true;
}

bool IsPlayerLoopActive() { return s_LoopActive; }
bool IsFramePending() { return s_FramePending; }
bool HasPresentedOnce() { return s_PresentedOnce; }

void SetPlayerPauseState(SInt32 state)
{
    // From 2 only a change to 0 gets through among the documented states: 2 to 1 is dropped, while
    // 0 to 1, 0 to 2 and 1 to 2 are taken.
    if (state == s_PauseState || (s_PauseState == 2 && state == 1))
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;
    // Audio pauses for any state but 0, so a mere request (1) silences it too.
    if (AudioModule* audio = GetAudioModuleInterface())
        audio->SetPausedByPlayer(state != 0);
    // Resumed time advances one nominal step instead of the paused interval.
    if (TimeManager* time = GetTimeManagerPtr())
        time->RestartFrameTiming();
    if (state == 2)
        GetPlayerScreenHooks().clearCursorFlags();
    s_PauseState = state;
}

SInt32 GetPlayerPauseState() { return s_PauseState; }

void SetPlayerFocus(bool focused)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    if (!s_FocusDecided) {
        s_FocusDecided = true;
        // Strictly newer: 2.6.1f4 gets the messages, 2.6.1f3 does not. The stored number is signed
        // and is compared as unsigned, like the parsed one.
        s_SendFocusMessages = UInt32(build->versionNumber) > VersionStringToNumber("2.6.1f3");
    }
    if (!s_SendFocusMessages)
        return;
    MessageData data;
    data.SetBool(focused);
    SendMessageToEveryActiveGameObject(kOnApplicationFocus, data);
}

SInt32 GetTargetFrameRate() { return s_TargetFrameRate; }

// The rate is stored as given, 0 included, and the shell is told even when the value has not
// changed.
void SetTargetFrameRate(SInt32 rate)
{
    s_TargetFrameRate = rate;
    GetPlayerPlatformHooks().frameRateChanged(rate);
}

void ResetPlayerLoopAfterCleanup()
{
    s_LoopActive = false;
    s_FramePending = false;
    s_PresentedOnce = false;
    s_PauseState = 0;
    s_TargetFrameRate = -1;
}

// Goes further than the clean-up reset: it also forgets the focus decision, so the next
// SetPlayerFocus with build settings decides afresh.
void ResetPlayerLoopState()
{
    s_LoopActive = false;
    s_FramePending = false;
    s_PresentedOnce = false;
    s_PauseState = 0;
    s_TargetFrameRate = -1;
    s_FocusDecided = false;
    s_SendFocusMessages = false;
}
