/*
 * Checks the base screen manager through its public calls, with no platform behind it. Most tests
 * build a fresh manager on the stack for each row of a table, so no state carries over from one
 * row to the next. A recording subclass logs the calls the base makes to its own overridable
 * operations as short strings, which the tests then compare. The settings test needs a fixture
 * because it creates a real settings object. Two tests change process-wide state, the installed
 * instance and the texture hook, and put it back before they end.
 */
#include "Runtime/Player/ScreenManager.h"

#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/TestSupport/PlayerSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the base hands to the operations a platform overrides.
class RecordingScreenManager : public ScreenManager {
public:
    // The arguments arrive with each -1 already replaced: a request of {-1, 480, -1, -1} on an
    // 800x600 window is logged as "800x480 window 60".
    bool SetResolutionImmediate(SInt32 width, SInt32 height, bool fullScreen, SInt32 refreshRate) override
    {
        calls.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full " : " window ") +
                        std::to_string(refreshRate));
        return true;
    }
    // The rate of 60 differs from the base's 0, so a request that leaves the refresh rate at -1
    // shows that it was filled in through this virtual call.
    Resolution GetCurrentResolution() const override { return Resolution{GetWidth(), GetHeight(), 60}; }
    void SetSwitchA(bool value) override { calls.push_back(std::string("A ") + (value ? "1" : "0")); }
    void SetSwitchB(bool value) override { calls.push_back(std::string("B ") + (value ? "1" : "0")); }
    // Full screen has no public setter in the base, so the protected field is written directly to
    // give a request with -1 something to keep.
    void SetFullScreen(bool fullScreen) { m_FullScreen = fullScreen; }

    std::vector<std::string> calls;
};

TEST(ScreenManager, ApplyingARequestFillsUnsetFieldsFromTheCurrentStateAndClearsIt)
{
    struct Case {
        SInt32 width, height, fullScreen, refreshRate;
        bool currentlyFullScreen;
        const char* applied;  // null: nothing pending, nothing applied
    };
    // Each row starts from 800x600 at 60. One field other than -1 is enough to make a request
    // pending: the fourth row asks only for rate 30 and keeps the size and the full-screen state.
    const Case kCases[] = {
        {-1, -1, -1, -1, false, nullptr},
        {-1, 480, -1, -1, false, "800x480 window 60"},
        {1024, -1, 1, 75, false, "1024x600 full 75"},
        {-1, -1, -1, 30, true, "800x600 full 30"},
        // Only an explicit 1 asks for full screen.
        {-1, -1, 2, -1, true, "800x600 window 60"},
        {-1, -1, 0, -1, true, "800x600 window 60"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.height) + " " + std::to_string(c.fullScreen) +
                     " " + std::to_string(c.refreshRate));
        RecordingScreenManager screen;
        screen.SetSize(800.0f, 600.0f);
        screen.SetFullScreen(c.currentlyFullScreen);
        screen.RequestResolution(c.width, c.height, c.fullScreen, c.refreshRate);
        EXPECT_EQ(screen.IsResolutionRequestPending(), c.applied != nullptr);
        EXPECT_EQ(screen.ApplyRequestedResolution(), c.applied != nullptr);
        EXPECT_EQ(screen.calls,
                  c.applied != nullptr ? std::vector<std::string>{c.applied} : std::vector<std::string>{});
        // Applying consumes the request, so a second call returns false and the log stays at one
        // entry instead of repeating the change.
        EXPECT_FALSE(screen.IsResolutionRequestPending());
        EXPECT_FALSE(screen.ApplyRequestedResolution());
        EXPECT_EQ(screen.calls.size(), c.applied != nullptr ? 1u : 0u);
    }
}

TEST(ScreenManager, DefaultsOfTheBase)
{
    ScreenManager screen;
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetHeight(), 0);
    EXPECT_EQ(screen.GetScreenOrientation(), kPortrait);
    EXPECT_EQ(screen.GetRequestedOrientationField(), 0);
    EXPECT_EQ(screen.GetEnabledOrientations(), 0);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_FALSE(screen.IsResolutionRequestPending());
    EXPECT_FALSE(screen.HasPlatformRenderingSize());
    EXPECT_TRUE(screen.GetResolutions().empty());
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetDPI(), 0.0f);
    // With no texture hook installed there is nobody to make the texture. This relies on other
    // tests resetting their hooks.
    EXPECT_EQ(screen.GetLowerResBlitTexture(), nullptr);
    // The switches' base answers: A true, B false, C true, D true, E as stored (initially false).
    EXPECT_TRUE(screen.GetSwitchA());
    // The stored m_SwitchB starts as true, yet the base's getter answers false; the two must not
    // be assumed to agree.
    EXPECT_FALSE(screen.GetSwitchB());
    EXPECT_TRUE(screen.GetSwitchC());
    EXPECT_TRUE(screen.GetSwitchD());
    EXPECT_FALSE(screen.GetSwitchE());
    // The base's current resolution is its size at an unknown refresh rate.
    screen.SetSize(320.0f, 480.0f);
    const Resolution current = screen.GetCurrentResolutionWrapped();
    EXPECT_EQ(current.width, 320);
    EXPECT_EQ(current.height, 480);
    EXPECT_EQ(current.refreshRate, 0);
}

TEST(ScreenManager, SizeIsRoundedHalfUp)
{
    struct Case {
        float width, height;
        SInt32 expectedWidth, expectedHeight;
    };
    // Both sides of the half are covered: 639.5 goes up to 640 while 480.4 stays 480, and 0.49
    // drops to 0 while 1.5 becomes 2.
    const Case kCases[] = {{639.5f, 480.4f, 640, 480}, {0.49f, 1.5f, 0, 2}, {1136.0f, 640.0f, 1136, 640}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.height));
        ScreenManager screen;
        screen.SetSize(c.width, c.height);
        EXPECT_EQ(screen.GetWidth(), c.expectedWidth);
        EXPECT_EQ(screen.GetHeight(), c.expectedHeight);
    }
}

TEST(ScreenManager, EnablingAnOrientationTouchesOnlyItsBit)
{
    ScreenManager screen;
    for (SInt32 bit : {1, 2, 4, 8})
        screen.EnableOrientation(bit, true);
    EXPECT_EQ(screen.GetEnabledOrientations(), 15);
    // 15 without bit 4 is 11. Clearing it a second time must leave 11; an implementation that
    // toggled the bit would return to 15.
    screen.EnableOrientation(4, false);
    EXPECT_EQ(screen.GetEnabledOrientations(), 11);
    screen.EnableOrientation(4, false);
    EXPECT_EQ(screen.GetEnabledOrientations(), 11);
    // Orientation 3 (landscape left) is bit 4.
    EXPECT_TRUE(screen.IsOrientationEnabled(kPortrait));
    EXPECT_TRUE(screen.IsOrientationEnabled(kPortraitUpsideDown));
    EXPECT_FALSE(screen.IsOrientationEnabled(kLandscapeLeft));
    EXPECT_TRUE(screen.IsOrientationEnabled(kLandscapeRight));
    // The range has to be checked before the shift by orientation - 1: 0 and -1 would shift by a
    // negative count and 33 by 32, which is undefined for a 32-bit value.
    for (SInt32 outside : {0, 5, -1, 33})
        EXPECT_FALSE(screen.IsOrientationEnabled(outside)) << outside;
}

TEST(ScreenManager, OrientationSettingsMapToOrientationCodes)
{
    struct Case {
        SInt32 setting;
        SInt32 requested;
    };
    // The settings list landscape right before landscape left; outside 0-3 nothing is requested.
    const Case kCases[] = {{0, kPortrait}, {1, kPortraitUpsideDown}, {2, kLandscapeRight}, {3, kLandscapeLeft}, {4, 0},
                           {-1, 0}};
    // A new manager's request is 0, so the rows expecting 0 show that a setting out of range left
    // the field untouched.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.setting);
        ScreenManager screen;
        screen.RequestOrientationFromSetting(c.setting);
        EXPECT_EQ(screen.GetRequestedOrientationField(), c.requested);
    }
}

TEST(ScreenManager, SwitchEReappliesSwitchAAndDisallowingSwitchBTurnsItOff)
{
    RecordingScreenManager screen;
    // Changing E leads to one call of the virtual SetSwitchA, carrying 1, the value the base's
    // GetSwitchA answers.
    screen.SetSwitchE(true);
    EXPECT_TRUE(screen.GetSwitchE());
    EXPECT_EQ(screen.calls, std::vector<std::string>{"A 1"});
    screen.calls.clear();
    // Allowing B does not turn it on, so nothing is logged; only withdrawing the permission forces
    // a call, with false.
    screen.SetAllowSwitchB(true);
    EXPECT_TRUE(screen.calls.empty());
    screen.SetAllowSwitchB(false);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"B 0"});
}

TEST(ScreenManager, TheProcessWideInstance)
{
    // Holds only if every earlier test in the process removed the instance it installed.
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    ScreenManager screen;
    SetScreenManager(&screen);
    EXPECT_EQ(GetScreenManagerPtr(), &screen);
    EXPECT_EQ(&GetScreenManager(), &screen);
    // The manager lives on this test's stack and the global pointer does not own it, so it has to
    // be removed before the scope ends or it would dangle.
    SetScreenManager(nullptr);
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
}

// A suite of its own, because GoogleTest does not let TEST and TEST_F share a suite name.
class ScreenManagerSettingsTest : public SettingsTest::SettingsTestBase {};

TEST_F(ScreenManagerSettingsTest, AllowedAutoRotationsComeFromThePlayerSettings)
{
    // No settings: nothing changes.
    ScreenManager screen;
    // One bit is set beforehand so that a call without settings would be caught both if it cleared
    // the mask and if it added to it.
    screen.EnableOrientation(2, true);
    screen.EnableOrientationsFromSettings();
    EXPECT_EQ(screen.GetEnabledOrientations(), 2);

    PlayerSettings& settings = *Make<PlayerSettings>();
    // The manager finds the settings through this context. The same object is edited for each row,
    // so the flags must be read anew at each call.
    GetManagerContext().SetManager(ManagerContext::kPlayerSettings, &settings);
    struct Case {
        bool portrait, upsideDown, right, left;
        SInt32 mask;
    };
    // Landscape right is orientation 4 (bit 8), landscape left orientation 3 (bit 4).
    const Case kCases[] = {{true, false, false, false, 1}, {false, true, false, false, 2},
                           {false, false, true, false, 8}, {false, false, false, true, 4},
                           {true, true, true, true, 15},   {false, false, false, false, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mask);
        settings.allowedAutorotateToPortrait = c.portrait;
        settings.allowedAutorotateToPortraitUpsideDown = c.upsideDown;
        settings.allowedAutorotateToLandscapeRight = c.right;
        settings.allowedAutorotateToLandscapeLeft = c.left;
        // Starts from every bit set: a setting that is off clears its bit.
        for (SInt32 bit : {1, 2, 4, 8})
            screen.EnableOrientation(bit, true);
        screen.EnableOrientationsFromSettings();
        EXPECT_EQ(screen.GetEnabledOrientations(), c.mask);
    }
}

}  // namespace

namespace {

// Counts the hook's calls, and its address doubles as the fake texture.
int s_BlitTexturesMade = 0;

TEST(ScreenManagerBlitTexture, TheTextureModuleMakesItOnceAndItIsKept)
{
    SetPlayerTextureHooks({.createLowerResBlitTexture = [] {
        ++s_BlitTexturesMade;
        // The pointer is only compared, never dereferenced, so it need not point to a real
        // texture.
        return reinterpret_cast<Texture*>(&s_BlitTexturesMade);
    }});
    ScreenManager screen;
    Texture* texture = screen.GetLowerResBlitTexture();
    EXPECT_EQ(texture, reinterpret_cast<Texture*>(&s_BlitTexturesMade));
    // The second request must return the kept pointer without reaching the hook, which leaves the
    // counter at 1.
    EXPECT_EQ(screen.GetLowerResBlitTexture(), texture);
    EXPECT_EQ(s_BlitTexturesMade, 1);
    // The hooks outlast this test; left in place, they would hand the fake texture to any later
    // manager.
    ResetPlayerHooks();
}

}  // namespace
