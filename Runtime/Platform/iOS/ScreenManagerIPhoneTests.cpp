/*
 * Runs ScreenManagerIPhone through surface reports, orientation and resolution requests and the
 * player hooks, and checks the sizes and orientations it answers with. The fixture swaps the
 * platform hooks for lambdas that write to two file-level variables, so a test can see what the
 * screen asked of the platform. Most tests call a screen object directly, in the order a device
 * would: report the surface, make a request, report again. The last test instead goes through the
 * installed player hooks and the process-wide instance.
 */
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformIdleTimerHooks.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hook calls in the order they happened. Tests compare the whole vector, so an extra or missing
// call fails as well as a wrong one.
std::vector<std::string> s_Events;
bool s_IdleTimerDisabled = false;

// The fake hooks are installed anew before each test, so a test may replace or reset some of them
// without affecting the next one.
class ScreenManagerIPhoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // File-level state outlives a test, so without this the events of one test would show up
        // in the next.
        s_Events.clear();
        s_IdleTimerDisabled = false;
        SetPlatformOrientationHooks(
            {.attemptRotationToDeviceOrientation = [] { s_Events.push_back("rotation check"); }});
        SetPlatformIdleTimerHooks({
            .isIdleTimerDisabled = [] { return s_IdleTimerDisabled; },
            .setIdleTimerDisabled = [](bool disabled) { s_IdleTimerDisabled = disabled; },
        });
        SetPlatformKeyboardHooks({.keyboardHide = [] { s_Events.push_back("keyboard hide"); }});
        SetPlatformDeviceInfoHooks({.getDeviceDPI = [] { return 326.0f; }});
        SetPlatformCameraHooks({
            .setCameraWindowRect =
                [](const float rect[4]) {
                    // The floats are cut to whole numbers so that the expected text stays simple:
                    // a window of 320 by 568 at the origin is logged as "window 0 0 320 568".
                    s_Events.push_back("window " + std::to_string(int(rect[0])) + " " + std::to_string(int(rect[1])) +
                                       " " + std::to_string(int(rect[2])) + " " + std::to_string(int(rect[3])));
                },
        });
    }
    void TearDown() override
    {
        // Goes before the resets, while the hooks a test installed can still free the instance
        // they created.
        GetPlayerScreenHooks().destroyScreenManager();
        ResetPlayerHooks();
        ResetPlatformLayerHooks();
        ResetPlatformGfxDeviceHooks();
    }

    // The size scripts would see, which can differ from both the surface size and the requested
    // rendering size.
    static std::string Screen(const ScreenManagerIPhone& screen)
    {
        return std::to_string(screen.GetWidth()) + "x" + std::to_string(screen.GetHeight());
    }
    // The size the screen asks the surface to render at, as "<width>x<height>".
    static std::string RequestedRenderingSize(const ScreenManagerIPhone& screen)
    {
        SInt32 width = 0;
        SInt32 height = 0;
        screen.GetRequestedRenderingSize(&width, &height);
        return std::to_string(width) + "x" + std::to_string(height);
    }

    // Built anew for each test, so it starts with no request and no surface. It is constructed
    // before SetUp runs, so its constructor can't count on the fake hooks.
    ScreenManagerIPhone m_Screen;
};

// A surface report whose orientation contradicts its shape is corrected: the width and height win,
// and the reported orientation is moved to one that fits them.
TEST_F(ScreenManagerIPhoneTest, SurfaceReportsCorrectTheOrientationToTheAspect)
{
    struct Case {
        SInt32 width, height, reported, kept;
    };
    // The corrections are quarter turns in one direction: portrait becomes landscape left, that
    // becomes upside down, that becomes landscape right, and that becomes portrait again.
    // Correcting twice therefore doesn't lead back to the start. A matching report is kept, and a
    // square surface fits either way, so its report is kept too.
    const Case kCases[] = {
        {1136, 640, kPortrait, kLandscapeLeft},
        {1136, 640, kPortraitUpsideDown, kLandscapeRight},
        {640, 1136, kLandscapeLeft, kPortraitUpsideDown},
        {640, 1136, kLandscapeRight, kPortrait},
        {640, 1136, kPortrait, kPortrait},
        {1136, 640, kLandscapeRight, kLandscapeRight},
        {640, 640, kPortrait, kPortrait},
        {640, 640, kLandscapeLeft, kLandscapeLeft},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.reported));
        // A new screen for each row, so that no orientation or size carries over from the row
        // before.
        ScreenManagerIPhone screen;
        // The corrected value is also the return value, which is how the caller learns that its
        // report was changed.
        EXPECT_EQ(screen.SetSurfaceSizeAndOrientation(c.width, c.height, c.reported), c.kept);
        EXPECT_EQ(screen.GetScreenOrientation(), c.kept);
        EXPECT_EQ(screen.GetRequestedOrientation(), c.kept);
        EXPECT_FALSE(screen.IsAutorotating());
        // With no request the screen is the surface.
        EXPECT_EQ(Screen(screen), std::to_string(c.width) + "x" + std::to_string(c.height));
    }
}

TEST_F(ScreenManagerIPhoneTest, ARequestedResolutionIsFittedToTheOrientation)
{
    m_Screen.SetSurfaceSizeAndOrientation(1136, 640, kLandscapeLeft);
    // A tall request on a wide surface: 640x1136 is swapped to 1136x640, rather than squeezed or
    // refused.
    m_Screen.RequestResolution(640, 1136, 1, -1);
    SInt32 width = 0;
    SInt32 height = 0;
    m_Screen.GetRequestedRenderingSize(&width, &height);
    EXPECT_EQ(width, 1136);
    EXPECT_EQ(height, 640);
    // The screen reads the request once the shell reports the surface again.
    EXPECT_EQ(Screen(m_Screen), "1136x640");
    // Twice the size of the first surface, so 1136x640 can now come only from the request.
    m_Screen.SetSurfaceSizeAndOrientation(2272, 1280, kLandscapeLeft);
    EXPECT_EQ(Screen(m_Screen), "1136x640");
    EXPECT_EQ(m_Screen.GetCurrentResolution().refreshRate, 60);

    // Turning to portrait turns the request with it.
    m_Screen.SetSurfaceSizeAndOrientation(1280, 2272, kPortrait);
    EXPECT_EQ(Screen(m_Screen), "640x1136");
    // The surface is still 1280x2272 and portrait here. The rendering size turns at once because
    // it is fitted to the requested orientation, with no new report needed.
    m_Screen.RequestOrientation(kLandscapeRight);
    m_Screen.GetRequestedRenderingSize(&width, &height);
    EXPECT_EQ(width, 1136);
    EXPECT_EQ(height, 640);

    // The base keeps its own copy for the player's apply step, which the platform has no immediate form for.
    EXPECT_TRUE(m_Screen.IsResolutionRequestPending());
    // Applying clears the pending mark but not the rendering size, which the surface must still be
    // able to read afterwards.
    EXPECT_TRUE(m_Screen.ApplyRequestedResolution());
    EXPECT_FALSE(m_Screen.IsResolutionRequestPending());
    m_Screen.GetRequestedRenderingSize(&width, &height);
    EXPECT_EQ(width, 1136);
}

// A dimension that was not requested is taken from the surface, each side on its own.
TEST_F(ScreenManagerIPhoneTest, OneSidedOrNoRequestFollowsTheSurface)
{
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    EXPECT_EQ(Screen(m_Screen), "640x1136");
    m_Screen.SetSurfaceSizeAndOrientation(750, 1334, kPortrait);
    EXPECT_EQ(Screen(m_Screen), "750x1334");
    // Only the height requested: it is never swapped, and the width still follows the surface.
    m_Screen.RequestResolution(0, 500, -1, -1);
    // The width comes from the surface and the height from the request, giving 1334x500. Had the
    // pair been swapped to fit landscape, the result would have been 500x750.
    m_Screen.SetSurfaceSizeAndOrientation(1334, 750, kLandscapeLeft);
    EXPECT_EQ(Screen(m_Screen), "1334x500");
    EXPECT_EQ(RequestedRenderingSize(m_Screen), "1334x500");
}

TEST_F(ScreenManagerIPhoneTest, AutoRotationFollowsTheDeviceWhileRequested)
{
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    m_Screen.RequestResolution(640, 1136, -1, -1);
    // The raw field keeps kAutoRotation, while GetRequestedOrientation resolves it to the
    // orientation the device has now. Code that needs a real orientation must use the latter.
    m_Screen.RequestOrientation(kAutoRotation);
    EXPECT_TRUE(m_Screen.IsAutorotating());
    EXPECT_EQ(m_Screen.GetRequestedOrientationField(), kAutoRotation);
    EXPECT_EQ(m_Screen.GetRequestedOrientation(), kPortrait);

    // While autorotating, a report moves the requested orientation along and turns the 640x1136
    // request to 1136x640.
    EXPECT_EQ(m_Screen.SetSurfaceSizeAndOrientation(1136, 640, kLandscapeRight), kLandscapeRight);
    EXPECT_TRUE(m_Screen.IsAutorotating());
    EXPECT_EQ(m_Screen.GetRequestedOrientation(), kLandscapeRight);
    EXPECT_EQ(Screen(m_Screen), "1136x640");

    // A fixed request ends it; the next report keeps the request in step with the device.
    m_Screen.RequestOrientation(kPortrait);
    EXPECT_FALSE(m_Screen.IsAutorotating());
    EXPECT_EQ(m_Screen.GetRequestedOrientation(), kPortrait);
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    EXPECT_EQ(m_Screen.GetRequestedOrientation(), kPortrait);
    EXPECT_EQ(Screen(m_Screen), "640x1136");
}

// An unknown orientation is stored and returned as it is, without the correction by shape, and the
// screen size of the last full report stays.
TEST_F(ScreenManagerIPhoneTest, AReportWithoutOrientationChangesOnlyTheSurface)
{
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    m_Screen.RequestResolution(320, 568, -1, -1);
    // The request is read only when a surface is reported, so the same surface is reported again
    // to make it take effect.
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    ASSERT_EQ(Screen(m_Screen), "320x568");

    EXPECT_EQ(m_Screen.SetSurfaceSizeAndOrientation(1136, 640, kScreenOrientationUnknown), kScreenOrientationUnknown);
    EXPECT_EQ(m_Screen.GetSurfaceWidth(), 1136);
    EXPECT_EQ(m_Screen.GetSurfaceHeight(), 640);
    EXPECT_EQ(m_Screen.GetScreenOrientation(), kScreenOrientationUnknown);
    // The surface is now wide, yet the request is not turned to 568x320, since there is no known
    // orientation to fit it to.
    EXPECT_EQ(Screen(m_Screen), "320x568");
    EXPECT_EQ(RequestedRenderingSize(m_Screen), "320x568");
}

TEST_F(ScreenManagerIPhoneTest, TheBackBufferSizeIsTheScreenAndTheCameraWindow)
{
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    m_Screen.SetScreenSize(320, 568);
    EXPECT_EQ(Screen(m_Screen), "320x568");
    // A single entry, so the surface report before it did not touch the camera window; only
    // SetScreenSize does.
    EXPECT_EQ(s_Events, std::vector<std::string>{"window 0 0 320 568"});
    // Without a camera manager the default hook ignores it.
    ResetPlatformGfxDeviceHooks();
    m_Screen.SetScreenSize(640, 1136);
    EXPECT_EQ(Screen(m_Screen), "640x1136");
}

TEST_F(ScreenManagerIPhoneTest, SleepTimeoutIsTheIdleTimer)
{
    struct Case {
        SInt32 set;
        SInt32 read;
    };
    // Only -1 disables the idle timer. Other values enable it and read back as 15, because the
    // number set is not kept: 30 gives 15. The last row checks that the timer can be disabled
    // again.
    const Case kCases[] = {{-1, -1}, {-2, 15}, {0, 15}, {30, 15}, {-1, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.set);
        m_Screen.SetSleepTimeout(c.set);
        EXPECT_EQ(m_Screen.GetSleepTimeout(), c.read);
        EXPECT_EQ(s_IdleTimerDisabled, c.read == -1);
    }
}

TEST_F(ScreenManagerIPhoneTest, PlatformAnswers)
{
    EXPECT_EQ(m_Screen.GetDPI(), 326.0f);
    EXPECT_TRUE(m_Screen.HasPlatformRenderingSize());
    m_Screen.SetSurfaceSizeAndOrientation(640, 1136, kPortrait);

    LogCapture log;
    // This call only logs. The portrait report above gives the check after it a known value that
    // differs from the argument.
    m_Screen.SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(log.Stop(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    EXPECT_EQ(m_Screen.GetScreenOrientation(), kPortrait);

    // Every change of the allowed set asks the shell to look at the device orientation again.
    m_Screen.EnableOrientation(4, true);
    // Switching an orientation off triggers the rotation check just as switching one on does,
    // hence two events.
    m_Screen.EnableOrientation(1, false);
    EXPECT_EQ(m_Screen.GetEnabledOrientations(), 4);
    EXPECT_EQ(s_Events, (std::vector<std::string>{"rotation check", "rotation check"}));
}

TEST_F(ScreenManagerIPhoneTest, TheInstalledHooksDriveTheProcessWideInstance)
{
    // Holds only if no earlier test left an instance behind, which is why TearDown destroys it.
    EXPECT_EQ(GetScreenManagerIPhone(), nullptr);
    InstallScreenManager();
    const PlayerScreenHooks& hooks = GetPlayerScreenHooks();
    // No instance yet: a 0 x 0 screen, nothing to apply.
    EXPECT_EQ(hooks.screenWidth(), 0);
    EXPECT_FALSE(hooks.applyPendingResolution());

    hooks.createScreenManager();
    ScreenManagerIPhone* screen = GetScreenManagerIPhone();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetScreenManagerPtr(), screen);
    screen->SetSurfaceSizeAndOrientation(640, 1136, kPortrait);
    EXPECT_EQ(hooks.screenWidth(), 640);
    EXPECT_EQ(hooks.screenHeight(), 1136);
    EXPECT_FALSE(hooks.applyPendingResolution());
    // A request for the width alone is enough to be pending. The first apply consumes it and
    // returns true, the second finds nothing and returns false.
    screen->RequestResolution(320, -1, -1, -1);
    EXPECT_TRUE(hooks.applyPendingResolution());
    EXPECT_FALSE(hooks.applyPendingResolution());

    hooks.hideKeyboard();
    EXPECT_EQ(s_Events, std::vector<std::string>{"keyboard hide"});
    hooks.setCursorInsideWindow(true);
    EXPECT_TRUE(screen->IsCursorInsideWindow());
    hooks.clearCursorFlags();
    EXPECT_FALSE(screen->IsCursorInsideWindow());

    hooks.destroyScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    EXPECT_EQ(hooks.screenHeight(), 0);
    hooks.destroyScreenManager();  // twice: nothing left to free
    // With no instance these two must simply return; there is no result to check.
    hooks.setCursorInsideWindow(true);
    hooks.clearCursorFlags();

    // A base-class instance installed by someone else is not the platform's, and not the platform's to free.
    ScreenManager base;
    SetScreenManager(&base);
    EXPECT_EQ(GetScreenManagerIPhone(), nullptr);
    // Creation leaves an instance that is already set alone, so the pointer still names the local
    // object.
    hooks.createScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), &base);
    hooks.destroyScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), &base);
    // The local object is about to go out of scope, so the process-wide pointer must let go of it
    // before TearDown uses the hooks.
    SetScreenManager(nullptr);
}

}  // namespace
