// The platform's small services: the cached storyboard name, the backup flag, the font folders, the idle
// timer, the device generation, the start-up clock on an injected tick source, pre-initialisation, the
// notification events, and the entries installed into the player's hooks.
#include "Runtime/Platform/iOS/PlatformServices.h"

#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformIdleTimerHooks.h"
#include "Runtime/Platform/iOS/PlatformInfoPlistHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformNotificationHooks.h"
#include "Runtime/Platform/iOS/PlatformPreInitHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace PlatformServicesTestsFile {

namespace {

// The value the fake Info.plist returns and the number of lookups made. The fixture resets
// neither.
const char* s_StoryboardValue = nullptr;
int s_StoryboardReads = 0;
const char* InfoPlistString(const char* key)
{
    // Counts lookups of every key, so the expected total of 1 also shows that no other key was
    // asked for.
    ++s_StoryboardReads;
    return strcmp(key, "UILaunchStoryboardName") == 0 ? s_StoryboardValue : nullptr;
}

// Moved by hand in the tests, so elapsed time is exact and no test has to sleep.
UInt64 s_Ticks = 0;
UInt64 VirtualTicks() { return s_Ticks; }

// The fakes append to this one string, each entry ending in a space, so a single comparison checks
// the events, their arguments and their order.
std::string s_Trace;
// Records how many arguments are stored at the moment the hook runs, which reveals whether parsing
// has already happened.
void PreInit() { s_Trace += "preinit:" + std::to_string(GetCommandLineArgumentCount()) + " "; }
// The cast holds only because the tests pass string literals as the opaque notification pointer.
void LocalNotification(const void* n) { s_Trace += std::string("local:") + static_cast<const char*>(n) + " "; }
void RemoteNotification(const void* n) { s_Trace += std::string("remote:") + static_cast<const char*>(n) + " "; }
void DeviceToken(const void*, size_t length) { s_Trace += "token:" + std::to_string(length) + " "; }
void RegistrationError(const char* text) { s_Trace += std::string("error:") + text + " "; }
// Differs from the 0 expected before installation, so the test can tell the two apart.
SInt32 Generation() { return 42; }

class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override { s_Trace.clear(); }
    void TearDown() override
    {
        // Hooks and clock are process-wide, so they are put back after each test. The cached
        // storyboard name lives in function statics and cannot be reset from here.
        ResetPlatformLayerHooks();
        ResetPlayerHooks();
        // A null source selects the monotonic clock whatever the other two arguments are, and
        // clears the first reading.
        PlatformClock::SetTickSource(nullptr, 0, 0);
    }
};

}  // namespace

// Needs to make the first GetLaunchStoryboardName call of the process. An earlier call would fill
// the cache and leave the lookup count at 0.
TEST_F(PlatformServicesTest, LaunchStoryboardNameIsReadOnceNullIncluded)
{
    SetPlatformInfoPlistHooks({.getInfoPlistString = InfoPlistString});
    EXPECT_EQ(GetLaunchStoryboardName(), nullptr);
    s_StoryboardValue = "LaunchScreen";  // appears later: the first answer stands
    EXPECT_EQ(GetLaunchStoryboardName(), nullptr);
    EXPECT_EQ(GetLaunchStoryboardName(), nullptr);
    EXPECT_EQ(s_StoryboardReads, 1);
}

TEST_F(PlatformServicesTest, BackupFlagOnlyForItsBits)
{
    EXPECT_TRUE(SetFileFlagsExcludedFromBackup("/no/such/path", 2, 2));   // neither bit: nothing to do
    // Mask 9 contains bits 8 and 1, and the value holds bit 1, so this attempts to set the mark.
    EXPECT_FALSE(SetFileFlagsExcludedFromBackup("/no/such/path", 9, 1));  // the marking fails on a missing path
    // The value holds neither bit, so this attempts to remove the mark, which fails on a missing
    // path as well.
    EXPECT_FALSE(SetFileFlagsExcludedFromBackup("/no/such/path", 8, 0));
}

TEST_F(PlatformServicesTest, FontFoldersIdleTimerAndDeviceGeneration)
{
    const char* const* folders = GetSystemFontFolders();
    const char* const kExpected[] = {"/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
                                     "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(folders[i], kExpected[i]);
    // The terminator is part of the contract, since callers get no count.
    EXPECT_EQ(folders[4], nullptr);

    // No idle timer hook is installed here, so these checks run on the default entries and their
    // flag.
    EXPECT_TRUE(IsIdleSleepAllowed());
    SetIdleSleepAllowed(false);
    EXPECT_FALSE(IsIdleSleepAllowed());
    // Reads the hook directly to check the negation; the two service functions alone would agree
    // even if both had left it out.
    EXPECT_TRUE(GetPlatformIdleTimerHooks().isIdleTimerDisabled());
    SetIdleSleepAllowed(true);
    EXPECT_TRUE(IsIdleSleepAllowed());

    EXPECT_EQ(GetDeviceGeneration(), 0);
    SetPlatformDeviceInfoHooks({.getDeviceGeneration = Generation});
    EXPECT_EQ(GetDeviceGeneration(), 42);
}

TEST_F(PlatformServicesTest, StartupClockCountsFromTheFirstCallInTheTimeBase)
{
    // A start other than 0 shows that the first reading is subtracted: 5000000 ticks must still
    // give 0.0 seconds.
    s_Ticks = 5000000;
    PlatformClock::SetTickSource(VirtualTicks, 1, 1);
    EXPECT_EQ(PlatformClock::GetTimeSinceStartup(), 0.0);
    s_Ticks += 1500000000;
    // 1500000000 ticks of one nanosecond make 1.5 seconds.
    EXPECT_EQ(PlatformClock::GetTimeSinceStartup(), 1500000000 * 1e-9);

    // A time base of 125/3 ns per tick, as some devices report it.
    s_Ticks = 0;
    // Installing a source clears the start, so the next reading is 0.0 again although the clock
    // was already in use.
    PlatformClock::SetTickSource(VirtualTicks, 125, 3);
    EXPECT_EQ(PlatformClock::GetTimeSinceStartup(), 0.0);
    s_Ticks = 24000000;
    // Exact equality works because the expected value is grouped as in the clock: seconds per tick
    // first, then the multiplication. The next check allows for rounding against a plain 1.0.
    EXPECT_EQ(PlatformClock::GetTimeSinceStartup(), 24000000.0 * (125 * 1e-9 / 3));
    EXPECT_NEAR(PlatformClock::GetTimeSinceStartup(), 1.0, 1e-12);

    // The real clock: starts near 0 and never goes back.
    PlatformClock::SetTickSource(nullptr, 0, 0);
    const double a = PlatformClock::GetTimeSinceStartup();
    const double b = PlatformClock::GetTimeSinceStartup();
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 1.0);
    // Equality is allowed, as two readings can fall on the same tick.
    EXPECT_GE(b, a);
}

TEST_F(PlatformServicesTest, InstalledHooksGiveThePlayerThisClockAndShutdown)
{
    s_Ticks = 0;
    PlatformClock::SetTickSource(VirtualTicks, 1, 1);
    InstallPlatformPlayerHooks();
    // The result is dropped on purpose: this call fixes the start at tick 0. Without it the call
    // below would be the first and return 0 instead of 0.25.
    GetTimeSinceStartup();
    s_Ticks = 250000000;
    EXPECT_EQ(GetTimeSinceStartup(), 0.25);

    InitializeInput();
    AdvanceTouchFrame();
    EXPECT_EQ(GetInputFrame(), 2u);
    // Comparing addresses shows that the table holds the function itself and not a wrapper.
    EXPECT_EQ(GetPlayerPlatformHooks().shutdownInput, &ShutdownInput);
    GetPlayerPlatformHooks().shutdownInput();
    EXPECT_EQ(GetTouchCount(), 0u);
}

TEST_F(PlatformServicesTest, PreInitializeRunsTheEngineFirstThenStoresTheCommandLine)
{
    SetPlatformPreInitHooks({.enginePreInit = PreInit});
    static const char* const kArguments[] = {"player", "-batchmode"};
    VexilPreInitialize(2, kArguments);
    EXPECT_NE(s_Trace.find("preinit:"), std::string::npos);
    // The trace carries the count seen inside the hook. This tells the order apart only if two
    // arguments were not already stored before the test.
    EXPECT_EQ(s_Trace.find("preinit:2"), std::string::npos);  // the command line came after
    EXPECT_EQ(GetCommandLineArgumentCount(), 2);
    // The switch is looked up without its leading dash.
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_FALSE(IsInteractive());  // the switches were read
}

TEST_F(PlatformServicesTest, NotificationEventsReachTheRecords)
{
    SetPlatformNotificationHooks({
        .addLocalNotification = LocalNotification,
        .addRemoteNotification = RemoteNotification,
        .setDeviceToken = DeviceToken,
        .setRegistrationError = RegistrationError,
    });
    HandleLocalNotification("alarm");
    // Must leave no trace: the expected string goes straight from local:alarm to remote:push.
    HandleLocalNotification(nullptr);
    HandleRemoteNotification("push");
    const UInt8 token[32] = {};
    HandleRemoteNotificationDeviceToken(token, sizeof(token));
    HandleRemoteNotificationRegistrationError("offline");
    // A null description still produces an entry, unlike a null notification, because the failure
    // itself has to be recorded.
    HandleRemoteNotificationRegistrationError(nullptr);
    EXPECT_EQ(s_Trace, "local:alarm remote:push token:32 error:offline error:unknown error ");
}

}  // namespace PlatformServicesTestsFile
