/*
 * Implements small engine services mostly as thin calls through the platform hook tables, looked
 * up at each use so that a later installation takes effect. The storyboard name and the start-up
 * clock keep state of their own: the first is cached for the process, the second measures from its
 * first reading. Process start goes through VexilPreInitialize, and notification events are
 * filtered for null before they reach the records. InstallPlatformPlayerHooks connects these
 * services to the player and to web requests.
 */
#include "Runtime/Platform/iOS/PlatformServices.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/CommandLine.h"
#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/HardwareStats.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformEvents.h"
#include "Runtime/Platform/iOS/PlatformIdleTimerHooks.h"
#include "Runtime/Platform/iOS/PlatformInfoPlistHooks.h"
#include "Runtime/Platform/iOS/PlatformNotificationHooks.h"
#include "Runtime/Platform/iOS/PlatformPreInitHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Platform/iOS/Internal/ScriptMessageQueue.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerPlatformHooks.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Platform/iOS/iPhoneWWW.h"
#include "Runtime/Objects/WebRequestHooks.h"

#include <atomic>
#include <cstdio>
#include <string>

const char* GetLaunchStoryboardName()
{
    static bool s_Read = false;
    static bool s_Present = false;
    static std::string s_Name;
    if (!s_Read) {
        // Set before the lookup and whatever its result, so an absent key is not asked for again.
        // The value is copied, so the answer does not depend on how long the hook's own string
        // lives.
        s_Read = true;
        const char* value = GetPlatformInfoPlistHooks().getInfoPlistString("UILaunchStoryboardName");
        if (value != nullptr) {
            s_Name = value;
            s_Present = true;
        }
    }
    // Presence has its own flag so that a key with an empty value still gives a non-null pointer.
    return s_Present ? s_Name.c_str() : nullptr;
}

bool SetFileFlagsExcludedFromBackup(const char* path, UInt32 mask, UInt32 value)
{
    return PlatformSetFileFlags(path, mask, value);
}

const char* const* GetSystemFontFolders()
{
    // Static, so the returned pointer stays valid. Callers walk until the null entry, so a new
    // folder has to go before it.
    static const char* const kFolders[] = {"/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
                                           "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra", nullptr};
    return kFolders;
}

bool IsIdleSleepAllowed() { return !GetPlatformIdleTimerHooks().isIdleTimerDisabled(); }

// The hook speaks of disabling the timer and this function of allowing sleep, hence the negation:
// false here passes true to the hook.
void SetIdleSleepAllowed(bool allowed) { GetPlatformIdleTimerHooks().setIdleTimerDisabled(!allowed); }

SInt32 GetDeviceGeneration() { return GetPlatformDeviceInfoHooks().getDeviceGeneration(); }

int CompareSystemVersion(const char* version, int major, int minor)
{
    int ownMajor = 0, ownMinor = 0;
    // One number is enough: "8" leaves the minor part at 0 and equals 8.0. Text after the second
    // number is ignored, so "7.1.2" reads as 7 and 1. Null, empty or non-numeric text gives 1.
    if (version == nullptr || std::sscanf(version, "%d.%d", &ownMajor, &ownMinor) < 1)
        return 1;
    // The minor parts count only when the majors agree: 7.1 against 8.0 is -1. Comparing numbers
    // puts 10.0 above 9.0, which comparing text would not.
    if (ownMajor != major)
        return ownMajor < major ? -1 : 1;
    return ownMinor < minor ? -1 : ownMinor > minor ? 1 : 0;
}

int CompareRunningSystemVersion(int major, int minor)
{
    return CompareSystemVersion(GetPlatformDeviceInfoHooks().getSystemVersion(), major, minor);
}

namespace PlatformClock {
namespace {
UInt64 MonotonicTicks() { return GetProcessorTicks(); }

// The first reading, taken by whichever thread calls first; kUnset until then.
constexpr UInt64 kUnset = ~UInt64(0);
// Atomic because the clock may be read from any thread.
std::atomic<UInt64 (*)()> s_Ticks{MonotonicTicks};
std::atomic<UInt64> s_FirstTicks{kUnset};
// One tick counts as one nanosecond, the same as a time base of 1/1.
std::atomic<double> s_SecondsPerTick{1e-9};
}  // namespace

double GetTimeSinceStartup()
{
    const UInt64 now = s_Ticks.load()();
    UInt64 first = s_FirstTicks.load();
    if (first == kUnset) {
        // Losing the race means another thread's reading is the start; ours is measured against it.
        if (s_FirstTicks.compare_exchange_strong(first, now))
            first = now;
    }
    // Subtracting as integers first keeps the tick difference exact, where a large counter turned
    // into a double could lose its low digits. With a base of 125/3, 24000000 ticks give 1 second.
    return double(now - first) * s_SecondsPerTick.load();
}

void SetTickSource(UInt64 (*ticks)(), UInt32 numer, UInt32 denom)
{
    // A zero denominator also falls back to the monotonic clock, even with a valid source, which
    // keeps the division below defined.
    if (ticks == nullptr || denom == 0) {
        ticks = MonotonicTicks;
        numer = 1;
        denom = 1;
    }
    s_Ticks.store(ticks);
    s_SecondsPerTick.store(double(numer) * 1e-9 / double(denom));
    // Forgets the old start, since readings of two different sources cannot be subtracted from
    // each other.
    s_FirstTicks.store(kUnset);
}
}  // namespace PlatformClock

void VexilPreInitialize(int argumentCount, const char* const* arguments)
{
    // Runs before the command line is stored, so the hook cannot see the arguments of this call.
    GetPlatformPreInitHooks().enginePreInit();
    ParseCommandLine(argumentCount, arguments);
}

void HandleLocalNotification(const void* notification)
{
    if (notification != nullptr)
        GetPlatformNotificationHooks().addLocalNotification(notification);
}

void HandleRemoteNotification(const void* dictionary)
{
    if (dictionary != nullptr)
        GetPlatformNotificationHooks().addRemoteNotification(dictionary);
}

void HandleRemoteNotificationDeviceToken(const void* bytes, size_t length)
{
    // Unlike the two events above, this one is passed on unchecked, a null pointer or zero length
    // included.
    GetPlatformNotificationHooks().setDeviceToken(bytes, length);
}

void HandleRemoteNotificationRegistrationError(const char* localizedDescription)
{
    GetPlatformNotificationHooks().setRegistrationError(localizedDescription != nullptr ? localizedDescription
                                                                                        : "unknown error");
}

namespace {
// The hardware report's request, from graphics initialisation to player clean-up.
WWW* s_HardwareStatsRequest = nullptr;
}  // namespace

void InstallPlatformPlayerHooks()
{
    // The lambdas below capture nothing, which lets them convert to plain function pointers; the
    // report request is therefore reached as a file-level variable.
    SetPlayerClockHooks({.getTimeSinceStartup = &PlatformClock::GetTimeSinceStartup});
    SetPlayerPlatformHooks({
        .platformInit = [] { VexilPlatformInit(); },  // nothing to do here; its answer is not used
        .shutdownInput = &ShutdownInput,
        .syncPreferences = [] { PlayerPrefs::Sync(); },
        .sendHardwareStatsReport = [] { SendHardwareStatsReport(s_HardwareStatsRequest); },
        .releaseHardwareStatsReport = [] { ReleaseWWWRequest(s_HardwareStatsRequest); },
        .processPlatformEvents = &ProcessPlatformEvents,
        .drainScriptMessages = [] { ScriptMessageQueue::Get().Drain(); },
        .processGameCenterCallbacks = &ProcessGameCenterCallbacks,
        .frameRateChanged = [](int rate) { GetPlatformRenderingHooks().callbackFramerateChange(rate); },
    });
    // The leading :: selects the player's global clock function and not the one in PlatformClock.
    SetWebRequestHooks({.createPlatformWWW = &iPhoneWWW::Create, .timeSinceStartup = &::GetTimeSinceStartup});
}
