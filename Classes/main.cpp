// The application: the shell's and the engine's preparation, then the platform's application main loop with
// the application controller as its delegate.
//   Vexil [--bundle <folder>] [--headless] [--frames <n>] [--screenshot <file.png>] [--screen <w>x<h>]
//         [--screenshot-at <n>:<file.png>]... [--virtual-clock] [--audio-out <file.wav>] [--input <file.json>]
//         [--workers <n>] [--seed <n>] [--now <date>] [--level <level>] [--profile <name>]
// The options are the headless player's too (Runtime/Player/ProgramOptions.h). The bundle defaults to the
// program's folder (its "Info.json" and "Data"); --headless runs on a virtual screen without a window, as when
// no display can be opened. With --frames the player quits after n presented frames (0: right after start-up,
// before any frame), else it runs until it is closed; --screenshot writes the last of them as a PNG file
// (--screenshot-at an earlier one), and the exit status is 1 when one could not be written. With --audio-out the
// sound is mixed offline instead of played, 1/60 s of it after each frame, and written as a WAV file of floats when
// the run ends (status 1 when it could not be). With --input the file's timed touches are played, each fed through
// the touch entry points before its frame's input step; a file that is not a touch script is said on standard error
// and ends the run with 1 before start-up. Exit statuses: 0 done, 1 start-up or the run failed (no OpenGL ES device
// among them), 2 the command line was refused or --help asked for the usage.
#include "Classes/Program/ProgramModules.h"
#include "Classes/ShellEarlyInit.h"
#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/Vexil/DisplaySurfaceGLES.h"
#include "Classes/Vexil/FrameLimit.h"
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Bundle.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/OfflineAudioRecorder.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxFrameFences.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Platform/iOS/TouchScript.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/ProgramOptions.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// VEXIL_SEAMS=check (the scene tests): a run that leaves a seam entry at its default, where a module the program
// links should have filled it, fails.
std::string CheckSeams()
{
    const std::string unexpected = DescribeUnexpectedSeamDefaults();
    return unexpected.empty() ? unexpected : "seam entries left at their defaults:\n" + unexpected;
}

// --audio-out: the recording and where it goes.
OfflineAudioRecorder* s_Recorder = nullptr;
std::string s_RecordingPath;

// The run's status with the recording written (1 when it could not be).
int FinishRecording(int status)
{
    if (s_Recorder == nullptr)
        return status;
    std::string error;
    const bool written = s_Recorder->WriteWAV(s_RecordingPath, error);
    delete s_Recorder;
    s_Recorder = nullptr;
    if (!written) {
        std::fprintf(stderr, "Vexil: %s\n", error.c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}
}  // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(argc, argv, options, error))
        return ReportProgramUsage("Vexil", error);
    if (!options.input.empty() && !LoadTouchScript(options.input, error)) {
        std::fprintf(stderr, "Vexil: --input: %s\n", error.c_str());
        return kProgramExitRunFailed;
    }
    iOS::ApplicationConfig config;
    if (options.headless) {
        config.display = iOS::DisplayMode::Headless;
        framesUnseen = true;  // the frames go to the screenshot only
        if (const char* unseen = std::getenv("VEXIL_UNSEEN_FRAMES");
            unseen != nullptr && std::strcmp(unseen, "discard") == 0)
            unseenFramesDiscarded = true;
        // Its present only counts and never waits for the GPU: the device keeps the loop at most one frame ahead.
        SetGfxFramesInFlightLimit(2);
        // Without a window there is no one to hear it: the sound is mixed into nothing.
        AudioManager::SetRequestedOutput(AudioKit::AUDIOKIT_OUTPUTTYPE_NOSOUND);
    }
    if (!options.audioOut.empty()) {
        OfflineAudioRecorder::RequestOfflineOutput();
        s_Recorder = new OfflineAudioRecorder();
        s_RecordingPath = options.audioOut;
        SetFrameLimitFrameHook([] { s_Recorder->Pull(1.0 / 60.0); });
    }
    if (options.screenWidth > 0) {
        config.screenWidth = options.screenWidth;
        config.screenHeight = options.screenHeight;
    }
    if (!options.bundle.empty())
        iOS::Bundle::Main().SetBundlePath(options.bundle);
    if (options.workers >= 0)
        SetDefaultJobWorkerCount(options.workers);

    ShellEarlyInit();
    InstallProgramPreInit();
    VexilPreInitialize(argc, argv);
    // No code address is logged: it would only help an attacker past address randomisation.
    ConsolePrintf("-> registered transil modules %p\n", static_cast<void*>(nullptr));
    DisableGyroscopeUpdates();
    std::signal(SIGPIPE, SIG_IGN);
    RegisterProgramModules();
    if (options.frames >= 0) {
        InstallFrameLimit(options.frames, options.screenshot.empty() ? nullptr : options.screenshot.c_str());
        for (const ProgramFrameShot& shot : options.frameShots)
            AddFrameLimitScreenshot(shot.frame, shot.path.c_str());
    }
    if (options.virtualClock) {
        InstallVirtualFrameClock();
        // A run on the virtual clock loads in the same frames whatever the loading thread's speed.
        PreloadManager::SetFrameLockedLoading(true);
    }
    // After the clock: the calendar time runs on from it. --level is looked up once the build settings load.
    ApplyProgramRunOptions(options);
    SetFirstLevelRequest(options.level);
    // The process ends inside the run loop (a quit, a failed start-up): the screenshot's outcome joins the
    // status there.
    if (const char* seams = std::getenv("VEXIL_SEAMS"); seams != nullptr && std::strcmp(seams, "check") == 0)
        SetFrameLimitRunCheck(&CheckSeams);
    iOS::SetExitHook([](int status) { std::exit(FinishRecording(FrameLimitExitStatus(status))); });

    VexilAppController controller;
    controller.Init();
    return FinishRecording(FrameLimitExitStatus(iOS::ApplicationMain(argc, argv, controller, config)));
}
