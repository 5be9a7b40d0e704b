#include "Classes/Vexil/FrameLimit.h"

#include "Platform/iOS/Screen.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/Screenshot.h"

#include <string>

namespace {

struct FrameLimit {
    unsigned long frames = 0;
    std::string screenshotPath;
    bool screenshotRequested = false;
};
FrameLimit s_Limit;

unsigned long PresentedFrames()
{
    const iOS::Screen* screen = iOS::Screen::Main();
    return screen != nullptr ? screen->PresentCount() : 0;
}

}  // namespace

// Frames the shell suppresses (the first after the splash screen, refills after a resize) never reach the
// screen, so the count is the screen's own: only a frame that was shown counts, and the screenshot request
// waits for the next frame that is.
void FrameLimitAfterPresent()
{
    if (s_Limit.frames == 0)
        return;
    const unsigned long presented = PresentedFrames();
    if (!s_Limit.screenshotRequested && !s_Limit.screenshotPath.empty() && presented + 1 >= s_Limit.frames) {
        RequestScreenshot(s_Limit.screenshotPath.c_str(), 1);
        s_Limit.screenshotRequested = true;
    }
    if (presented >= s_Limit.frames && !IsScreenshotPending()) {
        if (InputManager* input = GetInputManagerPtr())
            input->RequestQuit();
    }
}

void InstallFrameLimit(long frames, const char* screenshotPath)
{
    s_Limit.frames = frames > 0 ? static_cast<unsigned long>(frames) : 1;
    s_Limit.screenshotPath = screenshotPath != nullptr ? screenshotPath : "";
    s_Limit.screenshotRequested = false;
}
