#pragma once
// The small platform services of the engine on this platform: the launch storyboard name, the backup flag of
// files, the system font folders, the idle timer, the device generation, the start-up clock, the
// pre-initialisation entry, the notification events, and the installation of the platform's entries into
// the player's hook table.
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>

// The Info.plist's "UILaunchStoryboardName", or null without the key; read once and kept for the process
// (null included). Main thread.
const char* GetLaunchStoryboardName();

// The local file system's set-flags operation here: with bit 1 or 8 in the mask, marks the path excluded
// from backups when the value holds either bit and removes the mark otherwise (true when that succeeded);
// any other mask does nothing and answers true.
bool SetFileFlagsExcludedFromBackup(const char* path, UInt32 mask, UInt32 value);

// The folders the dynamic fonts are searched in, null-terminated.
const char* const* GetSystemFontFolders();

// True while the application's idle timer is not disabled.
bool IsIdleSleepAllowed();
void SetIdleSleepAllowed(bool allowed);

// The device table's generation code, for the scripting API.
SInt32 GetDeviceGeneration();

// The system version (as "8.2" or "7.1.2") against major.minor, numerically: -1 below, 0 equal (in those two
// parts), 1 above. A version that does not read as one counts as the newest.
int CompareSystemVersion(const char* version, int major, int minor);
// The running system's version (the device's) against major.minor.
int CompareRunningSystemVersion(int major, int minor);

namespace PlatformClock {
// Seconds since the first call, from the monotonic tick clock and its time base (seconds per tick =
// numer * 1e-9 / denom). Any thread.
double GetTimeSinceStartup();
// Another tick source and time base (tests, the shell's --virtual-clock); the next call becomes the first
// again. Null restores the monotonic clock (time base 1/1).
void SetTickSource(UInt64 (*ticks)(), UInt32 numer, UInt32 denom);
}  // namespace PlatformClock

// The process entry's first call, before the script runtime starts: the engine's pre-initialisation, then
// the command line is stored and its switches read.
void VexilPreInitialize(int argumentCount, const char* const* arguments);

// The shell's notification events, handed to the notification records.
void HandleLocalNotification(const void* notification);
void HandleRemoteNotification(const void* dictionary);
void HandleRemoteNotificationDeviceToken(const void* bytes, size_t length);
// A null description becomes "unknown error".
void HandleRemoteNotificationRegistrationError(const char* localizedDescription);

// Installs the player's clock (PlatformClock) and platform hooks: input shutdown, the preferences' sync, the
// hardware statistics report and its release, the platform events and script messages of each frame, and the shell's frame-rate callback; and the platform's
// web requests (iPhoneWWW) behind CreateWWW.
void InstallPlatformPlayerHooks();
