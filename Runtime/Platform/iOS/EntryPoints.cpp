/*
 * Drives the engine through its life on the shell's calls: a start without graphics, the graphics
 * stage, the first level, then input and one player loop per frame until a quit or a shutdown. The
 * stages build on each other and must run in that order; a failed one reports, asks for the
 * process to end and returns before later steps run. Pause state, settings and managers live in
 * the player, which these functions reach through its accessors and hook tables.
 */
#include "Runtime/Platform/iOS/EntryPoints.h"

#include "Platform/iOS/Application.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/PlatformEvents.h"
#include "Runtime/Platform/iOS/PlatformMotionHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"
#include "Runtime/Platform/iOS/Internal/TouchScreenKeyboardState.h"
#include "Runtime/Platform/iOS/TouchScript.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Platform/iOS/Internal/TouchToMouse.h"
#include "Runtime/Platform/iOS/VexilMovieInterface.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"

#include <string>

namespace {

void EndProcessWithFailure(const char* message)
{
    // Printed first, because the process normally does not come back from the exit call.
    ConsolePrintf("   %s\n", message);
    iOS::ExitProcess(1);
}

// The player's clock and platform services, preferences on the user defaults, touch-to-mouse emulation, the
// screen manager and the keyboard's internal calls.
void InstallPlatformLayer()
{
    InstallPlatformPlayerHooks();
    InstallPlayerPrefsHooks();
    InstallTouchToMouseEmulation();
    InstallScreenManager();
    RegisterTouchScreenKeyboardInternalCalls();
}

// The allowed auto-rotations, then the start orientation: 0-3 name a fixed one, 4 asks for auto rotation.
void ApplyOrientationSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    ScreenManager* screen = GetScreenManagerPtr();
    // Without both the settings and a screen manager there is nothing to apply, and the
    // orientation stays as it is.
    if (settings == nullptr || screen == nullptr)
        return;
    screen->EnableOrientationsFromSettings();
    // Only 4 is singled out; any other number, even one that names no orientation, is left to the
    // screen manager to translate.
    if (settings->defaultScreenOrientation == 4)
        screen->RequestOrientation(kAutoRotation);
    else
        screen->RequestOrientationFromSetting(settings->defaultScreenOrientation);
}

void SendApplicationPause(bool paused)
{
    MessageData data;
    data.SetBool(paused);
    SendMessageToEveryActiveGameObject(kOnApplicationPause, data);
}

}  // namespace

void VexilInitEngineFromBundle(const char* bundlePath)
{
    const std::string bundle = bundlePath != nullptr ? bundlePath : "";
    const std::string dataFolder = JoinPath(bundle, "Data");
    const std::string managedFolder = JoinPath(dataFolder, "Managed");

    // Installed before the script runtime and the engine start, so that both already find the
    // platform's hooks and internal calls in place.
    InstallPlatformLayer();
    // The short circuit matters: the runtime is not started when its directories were refused.
    // Both directories are the same managed folder.
    if (!SetScriptingDirectories(managedFolder.c_str(), managedFolder.c_str()) || !ScriptingRuntimeInitialize()) {
        EndProcessWithFailure("TRANSIL intialization failed");
        return;
    }
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle)) {
        EndProcessWithFailure("engine intialization failed");
        return;
    }
    // Last, because the player settings and the screen manager it reads come up with the engine;
    // earlier it would return without doing anything.
    ApplyOrientationSettings();
}

void VexilStartGraphics()
{
    if (!GetPlayerGfxDeviceHooks().initializeGfxDevice()) {
        EndProcessWithFailure("gfx device intialization failed");
        return;
    }
    // Between the two stages: the shell hears of graphics only when a device exists, but before it
    // is known whether the engine's own graphics start.
    GetPlatformRenderingHooks().callbackGfxInited();
    if (!PlayerInitEngineGraphics()) {
        EndProcessWithFailure("gfx intialization failed");
        return;
    }
    // Sensors and touch input start after the last step that can fail, so a failed graphics stage
    // leaves them off.
    GetPlatformMotionHooks().startMotionSensors();
    InitializeInput();
}

void VexilLoadFirstLevel()
{
    if (!LoadFirstLevel()) {
        // The engine is up by now: it goes down before the process ends, as after a quit.
        VexilShutdownEngine();
        EndProcessWithFailure("first level loading failed");
        return;
    }
    GetPlayerGfxDeviceHooks().beginFrameStats();
}

void VexilRunFrame() { VexilRunPlayerLoopOnce(false); }

void VexilRunPlayerLoopOnce(bool skipDrawing)
{
    PlayerLoop(skipDrawing, !skipDrawing, nullptr);
    const InputManager* input = GetInputManagerPtr();
    // Looked at after the loop, so the frame in which a script asked to quit runs to its end.
    // Without an input manager there can be no request.
    if (input == nullptr || !input->IsQuitRequested())
        return;
    // Forced: OnApplicationQuit still goes out, but no script can refuse a quit it asked for itself.
    PlayerCleanup(true);
    EnginePostCleanup();
    iOS::ExitProcess(0);
}

void VexilShutdownEngine()
{
    PlayerCleanup(true);
    EnginePostCleanup();
}

void VexilSetPaused(bool paused)
{
    // The preferences are written on every call, also on a resume and when the state does not
    // change.
    SetPlayerPauseState(paused ? 2 : 0);
    GetPlayerPlatformHooks().syncPreferences();
}

// Only state 2 counts as paused here, whereas VexilUpdateInput stops on any state other than 0.
bool VexilIsPlayerPaused() { return GetPlayerPauseState() == 2; }

void VexilSetApplicationFocus(bool focused) { SetPlayerFocus(focused); }

void VexilSendPauseMessage() { SendApplicationPause(true); }

void VexilSendResumeMessage() { SendApplicationPause(false); }

void VexilFinishMovie()
{
    if (void (*finish)() = GetVexilMovieInterface().finish)
        finish();
}

void VexilUpdateInput()
{
    if (GetPlayerPauseState() != 0)
        return;
    GetPlatformMotionHooks().sampleMotion();
    FeedTouchScriptFrame();
    // Must come last: it closes the input frame, and the touches fed just before belong to that
    // frame.
    AdvanceTouchFrame();
}

bool VexilIsRenderingAPIAllowed(int api)
{
    // Before the settings are loaded nothing restricts the choice: the setting's default is automatic.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // With a setting of 3, APIs 2 and 3 pass and 4 does not.
    return settings == nullptr || settings->IsRenderingAPIAllowed(api);
}

bool VexilHasGLExtension(const char* name)
{
    // A null name is answered here and never reaches the device hook.
    return name != nullptr && GetPlayerGfxDeviceHooks().isGLExtensionSupported(name);
}

void VexilFinishRendering() { GetPlayerGfxDeviceHooks().finishRendering(); }
