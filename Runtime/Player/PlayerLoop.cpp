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

bool s_LoopActive = false;
bool s_FramePending = false;
bool s_PresentedOnce = false;
SInt32 s_PauseState = 0;
SInt32 s_TargetFrameRate = -1;
// The focus messages are decided once per process, from the build settings first seen.
bool s_FocusDecided = false;
bool s_SendFocusMessages = false;

// Adds the ticks a step took to one of the statistics' sums.
class ScopedTicks {
public:
    explicit ScopedTicks(UInt64& sum) : m_Sum(sum), m_Start(GetProcessorTicks()) {}
    ~ScopedTicks() { m_Sum += GetProcessorTicks() - m_Start; }
    ScopedTicks(const ScopedTicks&) = delete;
    ScopedTicks& operator=(const ScopedTicks&) = delete;

private:
    UInt64& m_Sum;
    UInt64 m_Start;
};

void RunDelayedCalls(int mask)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager == nullptr)
        return;
    ScopedTicks ticks(GetFrameTimingStats().delayedCallTicks);
    manager->Update(mask);
}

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
    invocation.arguments.AddInt(GetPlayerGUIHooks().guiMouseUsed() ? 1 : 0);
    invocation.arguments.AddInt(1);
    invocation.Invoke();
}

void UpdateCursorInsideWindow(const InputManager& input)
{
    const PlayerScreenHooks& screen = GetPlayerScreenHooks();
    const Vector2f position = input.GetMousePosition();
    const bool inside = position.x >= 0.0f && position.x <= float(screen.screenWidth()) && position.y >= 0.0f &&
                        position.y <= float(screen.screenHeight());
    screen.setCursorInsideWindow(inside);
}

void RunFixedSteps(TimeManager* time, bool playMode)
{
    FrameTimingStats& stats = GetFrameTimingStats();
    SInt32 steps = 0;
    while (time != nullptr && time->StepFixedTime()) {
        if (playMode) {
            if (steps == 0)
                CallPlayerFrameCallback(kFrameCallbackPhysicsPosesToTransforms);
            if (AudioModule* audio = GetAudioModuleInterface())
                audio->FixedUpdate();
            if (BehaviourManagersExist()) {
                ScopedTicks ticks(stats.fixedBehaviourTicks);
                GetFixedBehaviourManager().Update();
            }
            {
                ScopedTicks ticks(stats.animationTicks);
                CallPlayerFrameCallback(kFrameCallbackPhysicsAnimatorsPass1);
                CallPlayerFrameCallback(kFrameCallbackLegacyAnimation);
            }
            {
                ScopedTicks ticks(stats.fixedPhysicsTicks);
                CallPlayerFrameCallback(kFrameCallbackPhysicsFixedStep);
                CallPlayerFrameCallback(kFrameCallbackPhysics2DFixedStep);
            }
            CallPlayerFrameCallback(kFrameCallbackPhysicsAnimatorsPass2);
            RunDelayedCalls(kDelayedCallPassFixedStep);
        }
        ++steps;
    }
    stats.fixedStepCount = steps;
}

}  // namespace

void PlayerLoop(bool skipDrawing, bool renderingFrame, PlayerFrameObserver* frameObserver)
{
    PlayerLoopInMode(skipDrawing, renderingFrame, frameObserver, IsInPlayMode());
}

void PlayerLoopInMode(bool skipDrawing, bool renderingFrame, PlayerFrameObserver* frameObserver, bool playMode)
{
    const PlayerGfxDeviceHooks& gfx = GetPlayerGfxDeviceHooks();
    const PlayerPlatformHooks& platform = GetPlayerPlatformHooks();
    const PlayerTextureHooks& textures = GetPlayerTextureHooks();
    const PlayerRenderHooks& render = GetPlayerRenderHooks();
    const PlayerGUIHooks& gui = GetPlayerGUIHooks();
    FrameTimingStats& stats = GetFrameTimingStats();

    // Time advances even for a frame that is skipped below.
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    CallPlayerFrameCallback(kFrameCallbackStartOfFrameFirst);
    CallPlayerFrameCallback(kFrameCallbackStartOfFrame);

    VEXIL_FAIL_IF(s_LoopActive, "PlayerLoop called recursively!");
    s_LoopActive = true;

    if (!gfx.isValidState() && !gfx.handleInvalidState()) {
        VEXIL_LOG("Skipped frame because GfxDevice is in invalid state (device lost)");
        s_LoopActive = false;
        return;
    }

    textures.updateProceduralMaterials();
    InputManager* input = GetInputManagerPtr();
    if (!skipDrawing && input != nullptr)
        UpdateCursorInsideWindow(*input);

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
    RunDelayedCalls(kDelayedCallPassFrameStart);
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= 0.000001f)
        CallPlayerFrameCallback(kFrameCallbackPhysicsTimeScaleZero);
    platform.processPlatformEvents();

    RunFixedSteps(time, playMode);
    if (playMode) {
        CallPlayerFrameCallback(kFrameCallbackPhysicsInterpolation);
        CallPlayerFrameCallback(kFrameCallbackPhysics2DInterpolation);
    }

    // Scripts have run since the last look-up.
    input = GetInputManagerPtr();
    const bool focusAtStart = input != nullptr && input->HasInputFocus();
    gui.handleQueuedGUIEvents();
    if (playMode) {
        BuildSettings* build = GetBuildSettingsPtr();
        if (build != nullptr && build->usesOnMouseEvents)
            SendMouseEventsToScripts();
    }

    CallPlayerFrameCallback(kFrameCallbackUpdateBeforeWind);
    CallPlayerFrameCallback(kFrameCallbackWind);
    if (BehaviourManagersExist()) {
        ScopedTicks ticks(stats.behaviourTicks);
        GetBehaviourManager().Update();
    }
    RunDelayedCalls(kDelayedCallPassDynamicFrame);
    CallPlayerFrameCallback(kFrameCallbackAfterFirstDelayedCalls);
    if (playMode) {
        ScopedTicks ticks(stats.animationTicks);
        CallPlayerFrameCallback(kFrameCallbackAnimatorsPass1);
        CallPlayerFrameCallback(kFrameCallbackLegacyAnimation);
        CallPlayerFrameCallback(kFrameCallbackAnimatorsPass2);
    }
    CallPlayerFrameCallback(kFrameCallbackParticlesBegin);
    if (BehaviourManagersExist()) {
        ScopedTicks ticks(stats.behaviourTicks);
        GetLateBehaviourManager().Update();
    }
    RunDelayedCalls(kDelayedCallPassDynamicFrame);
    if (AudioModule* audio = GetAudioModuleInterface())
        audio->Update();
    CallPlayerFrameCallback(kFrameCallbackLegacyParticles);
    if (renderingFrame && gfx.isValidState())
        CallPlayerFrameCallback(kFrameCallbackPhysicsEndOfFrame);
    CallPlayerFrameCallback(kFrameCallbackParticlesFinish);

    // Renderers read the particle systems' results, so their jobs must be done first.
    GetPlayerParticleHooks().finishPendingParticleUpdates();
    render.updateAllRenderers();
    CallPlayerFrameCallback(kFrameCallbackGlobalIllumination);
    if (frameObserver != nullptr)
        frameObserver->OnFramePoint(0);
    if (renderingFrame && gfx.isValidState()) {
        ScopedTicks ticks(stats.skinningTicks);
        render.updateSkinnedMeshes();
    }
    platform.drainScriptMessages();
    if (BehaviourManagersExist())
        GetUpdateManager().Update();
    if (frameObserver != nullptr)
        frameObserver->OnFramePoint(1);
    if (renderingFrame && gfx.isValidState()) {
        if (AudioModule* audio = GetAudioModuleInterface())
            audio->UpdateVideoTextures();
    }
    CallPlayerFrameCallback(kFrameCallbackCanvasCameraSecondPass);
    CallPlayerFrameCallback(kFrameCallbackCanvasWillRender);
    CallPlayerFrameCallback(kFrameCallbackCanvasWorldSpace);
    CallPlayerFrameCallback(kFrameCallbackCanvasScreenSpaceCamera);

    if (renderingFrame) {
        // Presenting zeroes the statistics, so the render time that follows counts for the next present.
        const UInt64 start = GetProcessorTicks();
        if (!skipDrawing)
            RenderFrame(false);
        RunDelayedCalls(kDelayedCallPassEndOfFrame);
        if (!skipDrawing)
            PresentIfNeeded(validForRendering);
        stats.renderTicks += GetProcessorTicks() - start;
    }

    render.endOfFrameRenderers();
    if (GetPlayerScreenHooks().applyPendingResolution()) {
        // The pending frame was drawn at the old size.
        s_FramePending = false;
        s_PresentedOnce = false;
    }
    input = GetInputManagerPtr();
    if (input != nullptr)
        input->NewFrame();
    gui.clearGUIEventQueue();
    GetPlayerShaderHooks().processPendingShaderChecks();
    if (!focusAtStart && input != nullptr && input->HasInputFocus())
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

void PresentFrame()
{
    GetPlayerGfxDeviceHooks().presentFrame();
    s_FramePending = false;
    ResetFrameTimingStats();
}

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
    if (state == s_PauseState || (s_PauseState == 2 && state == 1))
        return;
    if (GetBuildSettingsPtr() == nullptr)
        return;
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
        s_SendFocusMessages = UInt32(build->versionNumber) > VersionStringToNumber("2.6.1f3");
    }
    if (!s_SendFocusMessages)
        return;
    MessageData data;
    data.SetBool(focused);
    SendMessageToEveryActiveGameObject(kOnApplicationFocus, data);
}

SInt32 GetTargetFrameRate() { return s_TargetFrameRate; }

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
