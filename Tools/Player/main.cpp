// The headless player: the engine's whole life over one bundle without a window or a device.
//   VexilPlayer [--bundle <folder>] [--headless] [--frames <n>] [--virtual-clock] [--audio-out <file.wav>]
//               [--input <file.json>] [--workers <n>] [--seed <n>] [--now <date>] [--level <level>]
//               [--profile <name>]
// The options are the shell's (Runtime/Player/ProgramOptions.h). The bundle defaults to the executable's
// folder and holds the data in "Data"; 300 frames by default, and --frames 0 starts up, runs no frame and
// shuts down. Each player loop advances the clock by 1/60 s (there is no display to pace it, so the virtual
// clock is always on and --headless always holds). Without a device there is no frame to capture, so
// --screenshot is refused. The run is silent unless --audio-out asks for its mix (1/60 s per loop). A refused command line prints the usage and exits with 2, a start-up failure
// prints its line and exits with 1; a run prints one summary line and exits with 0. With --input each loop first
// feeds the touch script's touches of that frame through the touch entry points and closes the touch table's input
// frame, on a screen of the --screen size (default 1136x640); a file that is not a touch script is said on
// standard error and exits with 1 before start-up.
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModuleRegistration.h"
#include "Runtime/Audio/OfflineAudioRecorder.h"
#include "Runtime/Canvas/UIModule.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/GI/GIModule.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Physics/PhysicsRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ProgramOptions.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Platform/iOS/TouchScript.h"
#include "Runtime/Player/PlayerScreenHooks.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr double kVirtualFrameSeconds = 1.0 / 60.0;
constexpr long kDefaultFrames = 300;

// The clock the loop sees: one step per loop.
double s_VirtualTime = 0.0;
double VirtualTimeSinceStartup() { return s_VirtualTime; }

// The screen the touch script's pixels are on (this player has no screen of its own).
int s_ScreenWidth = 1136;
int s_ScreenHeight = 640;
int ScreenWidth() { return s_ScreenWidth; }
int ScreenHeight() { return s_ScreenHeight; }

// The fixed steps of each frame, read before the frame's present zeroes the timing statistics.
class FixedStepCounter : public PlayerFrameObserver {
public:
    void OnFramePoint(int point) override
    {
        if (point == 1)
            m_Total += GetFrameTimingStats().fixedStepCount;
    }
    long Total() const { return m_Total; }

private:
    long m_Total = 0;
};

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    char* slash = strrchr(path, '/');
    if (slash == nullptr)
        return ".";
    *slash = '\0';
    return path[0] != '\0' ? std::string(path) : std::string("/");
}

}  // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(argc, argv, options, error))
        return ReportProgramUsage("VexilPlayer", error);
    if (!options.screenshot.empty() || !options.frameShots.empty())
        return ReportProgramUsage("VexilPlayer",
                                  "--screenshot needs a graphics device, which this player has none "
                                  "of (Vexil --headless takes screenshots)");
    const std::string bundle = options.bundle.empty() ? ExecutableFolder() : options.bundle;
    const long frames = options.frames < 0 ? kDefaultFrames : options.frames;
    if (!options.input.empty()) {
        if (!LoadTouchScript(options.input, error)) {
            std::fprintf(stderr, "VexilPlayer: --input: %s\n", error.c_str());
            return kProgramExitRunFailed;
        }
        if (options.screenWidth > 0) {
            s_ScreenWidth = options.screenWidth;
            s_ScreenHeight = options.screenHeight;
        }
    }

    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualTimeSinceStartup});
    // The frames are the clock, so the loads keep to them too: the same frames whatever the loading thread's speed.
    PreloadManager::SetFrameLockedLoading(true);
    ApplyProgramRunOptions(options);
    SetFirstLevelRequest(options.level);
    if (options.workers >= 0)
        SetDefaultJobWorkerCount(options.workers);

    // The quality levels are the graphics device's class; this player has no device but loads them.
    RegisterQualitySettingsClassLifecycle();
    // The rendering classes load without a device too: textures keep their pixels in memory.
    RegisterRuntimeClassLifecycles();
    RegisterPhysicsClassLifecycles();
    RegisterPhysics2DModule();
    InstallRuntimeHooks();
    RegisterAudioModule();
    RegisterAnimationClassLifecycles();
    RegisterAnimatorClassLifecycles();
    RegisterParticlesModule();
    // The realtime GI: its registry, and its entries of the lighting table.
    RegisterGIModule();
    RegisterLightingModule(GetGIPlayerLightingHooks());
    RegisterTextRenderingModule();
    RegisterUIModule();
    RegisterImmediateGUIModule();
    if (options.audioOut.empty())
        AudioManager::SetRequestedOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_NOSOUND);
    else
        OfflineAudioRecorder::RequestOfflineOutput();
    EnginePreInit();
    ParseCommandLine(argc, argv);
    // No device, so no keyboard: its calls answer as on a device without one.
    RegisterHeadlessKeyboardInternalCalls();
    SetInternalCallRegistrationList(&RegisterScriptingBindings);
    if (!ScriptingRuntimeInitialize()) {
        EnginePostCleanup();
        return kProgramExitRunFailed;
    }
    if (!PlayerInitEngineNoGraphics(JoinPath(bundle, "Data"), bundle) || !PlayerInitEngineGraphics()) {
        // Whatever started is taken down, so that no thread of it outlives main.
        if (GetPersistentManagerPtr() != nullptr)
            PlayerCleanup(true);
        else
            ScriptingRuntimeShutdown();
        EnginePostCleanup();
        return kProgramExitRunFailed;
    }
    if (!LoadFirstLevel()) {
        PlayerCleanup(true);
        EnginePostCleanup();
        return kProgramExitRunFailed;
    }
    if (HasTouchScript()) {
        if (GetPlayerScreenHooks().screenWidth() <= 0)
            SetPlayerScreenHooks({.screenWidth = &ScreenWidth, .screenHeight = &ScreenHeight});
        // No window sizes the cameras here: they take the touches' screen, so that a touch's screen point and a
        // camera's ray (ScreenPointToRay) meet where the application's would.
        if (CameraManager* cameras = GetCameraManagerPtr())
            cameras->SetWindowRect(Rectf(0.0f, 0.0f, float(GetPlayerScreenHooks().screenWidth()),
                                         float(GetPlayerScreenHooks().screenHeight())));
        InitializeInput();
        EmulateMouseWithScriptedTouches();
    }

    FixedStepCounter counter;
    OfflineAudioRecorder recorder;
    for (long frame = 0; frame < frames; ++frame) {
        s_VirtualTime += kVirtualFrameSeconds;
        if (HasTouchScript()) {
            FeedTouchScriptFrame();
            AdvanceTouchFrame();
        }
        PlayerLoop(false, true, &counter);
        if (!options.audioOut.empty())
            recorder.Pull(kVirtualFrameSeconds);
    }
    const TimeManager* time = GetTimeManagerPtr();
    ConsolePrintf("VexilPlayer: %ld frames, time %.4f s, %ld fixed steps\n", frames,
                  time != nullptr ? time->GetCurTime() : 0.0, counter.Total());

    if (HasTouchScript())
        ShutdownInput();
    PlayerCleanup(true);
    EnginePostCleanup();
    ClearTouchScript();
    if (!options.audioOut.empty() && !recorder.WriteWAV(options.audioOut, error)) {
        std::fprintf(stderr, "VexilPlayer: %s\n", error.c_str());
        return kProgramExitRunFailed;
    }
    return 0;
}
