#include "Classes/Vexil/FrameLimit.h"

#include "Platform/iOS/Application.h"
#include "Platform/iOS/Screen.h"
#include "Runtime/Platform/iOS/EntryPoints.h"
#include "Runtime/Platform/iOS/PlatformServices.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Screenshot.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A capture runs in the present of the frame it was asked before; a request still pending this many presented
// frames after the last one is given up (a surface that never allows capture), so the run ends instead of
// waiting for ever.
constexpr unsigned long kScreenshotGraceFrames = 2;

// An earlier frame's picture (--screenshot-at).
struct EarlierFrameShot {
    unsigned long frame = 0;
    std::string path;
};

struct FrameLimit {
    bool installed = false;
    unsigned long frames = 0;
    std::string screenshotPath;
    bool screenshotRequested = false;
    bool screenshotAbandoned = false;
    std::vector<EarlierFrameShot> earlierShots;  // by frame
    size_t earlierRequested = 0;                 // the shots asked for so far, the first ones
    std::string earlierMissed;                   // the first one a later request found still uncaptured
    int failedScreenshotsBefore = 0;
    bool runCheckFailed = false;
    bool reported = false;  // the run's last line is printed once
};
FrameLimit s_Limit;
std::string (*s_RunCheck)() = nullptr;
void (*s_FrameHook)() = nullptr;

// Frames run, for the virtual clock: written on the main thread, read by whichever thread asks the time.
std::atomic<UInt64> s_FramesRun{0};
UInt64 FramesRun() { return s_FramesRun.load(std::memory_order_relaxed); }

unsigned long PresentedFrames()
{
    const iOS::Screen* screen = iOS::Screen::Main();
    return screen != nullptr ? screen->PresentCount() : 0;
}

void RequestQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->RequestQuit();
}

}  // namespace

void InstallFrameLimit(long frames, const char* screenshotPath)
{
    s_Limit = FrameLimit();
    s_Limit.installed = true;
    s_Limit.frames = frames > 0 ? static_cast<unsigned long>(frames) : 0;
    s_Limit.screenshotPath = screenshotPath != nullptr && s_Limit.frames > 0 ? screenshotPath : "";
    s_Limit.failedScreenshotsBefore = GetFailedScreenshotCount();
}

void AddFrameLimitScreenshot(long frame, const char* path)
{
    if (!s_Limit.installed || frame < 1 || static_cast<unsigned long>(frame) >= s_Limit.frames || path == nullptr)
        return;
    s_Limit.earlierShots.push_back({static_cast<unsigned long>(frame), path});
}

void InstallVirtualFrameClock()
{
    // One tick per frame, 10^9 / 60 nanoseconds each.
    PlatformClock::SetTickSource(&FramesRun, 1000000000u, 60u);
}

void FrameLimitAfterStart()
{
    if (!s_Limit.installed || s_Limit.frames != 0)
        return;
    VexilShutdownEngine();
    iOS::ExitProcess(0);
}

// Frames the shell suppresses (the first after the splash screen, refills after a resize) never reach the
// screen, so the count is the screen's own: only a frame that was shown counts, and the screenshot request
// waits for the next frame that is.
void FrameLimitAfterPresent()
{
    s_FramesRun.fetch_add(1, std::memory_order_relaxed);
    if (s_FrameHook != nullptr)
        s_FrameHook();
    if (!s_Limit.installed || s_Limit.frames == 0)
        return;
    const unsigned long presented = PresentedFrames();
    // Each picture is asked for after the present before its frame, the earlier ones as the last one is; the
    // capture of the one before has run by then, unless the surface refused it.
    if (s_Limit.earlierRequested < s_Limit.earlierShots.size() &&
        presented + 1 >= s_Limit.earlierShots[s_Limit.earlierRequested].frame) {
        if (IsScreenshotPending() && s_Limit.earlierMissed.empty())
            s_Limit.earlierMissed = s_Limit.earlierShots[s_Limit.earlierRequested - 1].path;
        RequestScreenshot(s_Limit.earlierShots[s_Limit.earlierRequested].path.c_str(), 1);
        ++s_Limit.earlierRequested;
    }
    if (!s_Limit.screenshotRequested && !s_Limit.screenshotPath.empty() && presented + 1 >= s_Limit.frames) {
        if (IsScreenshotPending() && s_Limit.earlierRequested > 0 && s_Limit.earlierMissed.empty())
            s_Limit.earlierMissed = s_Limit.earlierShots[s_Limit.earlierRequested - 1].path;
        RequestScreenshot(s_Limit.screenshotPath.c_str(), 1);
        s_Limit.screenshotRequested = true;
    }
    if (presented < s_Limit.frames)
        return;
    if (IsScreenshotPending()) {
        if (presented < s_Limit.frames + kScreenshotGraceFrames)
            return;
        RequestScreenshot(nullptr, 0);
        s_Limit.screenshotAbandoned = true;
    }
    if (s_RunCheck != nullptr) {
        const std::string failure = s_RunCheck();
        if (!failure.empty()) {
            std::fprintf(stderr, "Vexil: %s", failure.c_str());
            s_Limit.runCheckFailed = true;
        }
    }
    RequestQuit();
}

void SetFrameLimitRunCheck(std::string (*check)()) { s_RunCheck = check; }

void SetFrameLimitFrameHook(void (*hook)()) { s_FrameHook = hook; }

int FrameLimitExitStatus(int status)
{
    // Said once: main passes the status through here again should the exit hook return.
    const bool say = s_Limit.installed && !s_Limit.reported;
    s_Limit.reported = s_Limit.installed;
    if (status == 0 && s_Limit.runCheckFailed)
        return 1;
    if (status != 0 || !s_Limit.installed)
        return status;
    const unsigned long presented = PresentedFrames();
    if (s_Limit.earlierRequested < s_Limit.earlierShots.size()) {
        const EarlierFrameShot& missed = s_Limit.earlierShots[s_Limit.earlierRequested];
        if (say)
            std::fprintf(stderr,
                         "Vexil: the run ended after %lu of %lu frames, before its screenshot of frame %lu \"%s\"\n",
                         presented, s_Limit.frames, missed.frame, missed.path.c_str());
        return 1;
    }
    if (!s_Limit.earlierMissed.empty()) {
        if (say)
            std::fprintf(stderr, "Vexil: the screenshot \"%s\" was not captured\n", s_Limit.earlierMissed.c_str());
        return 1;
    }
    const int failed = GetFailedScreenshotCount() - s_Limit.failedScreenshotsBefore;
    if (!s_Limit.earlierShots.empty() && failed != 0) {
        if (say)
            std::fprintf(stderr, "Vexil: %d of the %zu screenshots could not be written\n", failed,
                         s_Limit.earlierShots.size() + (s_Limit.screenshotPath.empty() ? 0 : 1));
        return 1;
    }
    if (s_Limit.screenshotPath.empty()) {
        if (say)
            std::printf("Vexil: presented %lu frames (no screenshot)\n", presented);
    } else if (!s_Limit.screenshotRequested) {
        // Quit (the window closed, a signal) before the frame to capture.
        if (say)
            std::fprintf(stderr, "Vexil: the run ended after %lu of %lu frames, before its screenshot \"%s\"\n",
                         presented, s_Limit.frames, s_Limit.screenshotPath.c_str());
        return 1;
    } else if (s_Limit.screenshotAbandoned || GetFailedScreenshotCount() != s_Limit.failedScreenshotsBefore) {
        // The engine's clean-up waited for the writer, so its count is final.
        if (say)
            std::fprintf(stderr, "Vexil: the screenshot could not be written to \"%s\"\n",
                         s_Limit.screenshotPath.c_str());
        return 1;
    } else if (say) {
        std::printf("Vexil: presented %lu frames, the last written to \"%s\"\n", presented,
                    s_Limit.screenshotPath.c_str());
    }
    std::fflush(stdout);
    return status;
}
