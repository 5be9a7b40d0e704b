// The headless player: the engine's whole life over one bundle without a window or a device.
//   VexilPlayer [--bundle <folder>] [--frames <n>] [--virtual-clock]
// The bundle defaults to the executable's folder and holds the data in "Data"; 300 frames by default. Each
// player loop advances the clock by 1/60 s (there is no display to pace it, so the virtual clock is always
// on; the switch is accepted for the shell's command lines). A start-up failure prints its line and exits
// with 1; a run prints one summary line and exits with 0.
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/PathUtilities.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr double kVirtualFrameSeconds = 1.0 / 60.0;

struct Options {
    std::string bundle;
    long frames = 300;
};

// The clock the loop sees: one step per loop.
double s_VirtualTime = 0.0;
double VirtualTimeSinceStartup() { return s_VirtualTime; }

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

bool ParseOptions(int argc, char** argv, Options& options)
{
    options.bundle = ExecutableFolder();
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (strcmp(argument, "--bundle") == 0 && i + 1 < argc) {
            options.bundle = argv[++i];
        } else if (strcmp(argument, "--frames") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            const long frames = strtol(text, &end, 10);
            if (errno != 0 || end == text || *end != '\0' || frames < 0) {
                fprintf(stderr, "VexilPlayer: --frames needs a count of 0 or more, not \"%s\"\n", text);
                return false;
            }
            options.frames = frames;
        } else if (strcmp(argument, "--virtual-clock") == 0) {
            // Always on without a display.
        } else {
            fprintf(stderr, "usage: VexilPlayer [--bundle <folder>] [--frames <n>] [--virtual-clock]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;

    SetPlayerClockHooks({.getTimeSinceStartup = &VirtualTimeSinceStartup});

    // The quality levels are the graphics device's class; this player has no device but loads them.
    RegisterQualitySettingsClassLifecycle();
    EnginePreInit();
    ParseCommandLine(argc, argv);
    if (!ScriptingRuntimeInitialize())
        return 1;
    if (!PlayerInitEngineNoGraphics(JoinPath(options.bundle, "Data"), options.bundle))
        return 1;
    if (!PlayerInitEngineGraphics())
        return 1;
    LoadFirstLevel();

    FixedStepCounter counter;
    for (long frame = 0; frame < options.frames; ++frame) {
        s_VirtualTime += kVirtualFrameSeconds;
        PlayerLoop(false, true, &counter);
    }
    const TimeManager* time = GetTimeManagerPtr();
    ConsolePrintf("VexilPlayer: %ld frames, time %.4f s, %ld fixed steps\n", options.frames,
                  time != nullptr ? time->GetCurTime() : 0.0, counter.Total());

    PlayerCleanup(true);
    EnginePostCleanup();
    return 0;
}
