#pragma once
// Installed by the platform layer at start-up (InstallPlatformPlayerHooks); the headless player installs its
// virtual clock instead (Tools/Player main).
// The clock the player's time is read from. The default: the monotonic clock since the first call.

struct PlayerClockHooks {
    double (*getTimeSinceStartup)() = &MonotonicSecondsSinceFirstCall;

    static double MonotonicSecondsSinceFirstCall();
};

const PlayerClockHooks& GetPlayerClockHooks();
// SetPlayerClockHooks({.getTimeSinceStartup = &VirtualClock}): an omitted or null entry keeps what is installed.
void SetPlayerClockHooks(const PlayerClockHooks& hooks, const char* owner = __builtin_FILE());

// Seconds since the first call, through the installed clock.
double GetTimeSinceStartup();
