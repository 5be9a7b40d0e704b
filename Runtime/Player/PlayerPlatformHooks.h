#pragma once
// Installed by the platform layer at start-up (InstallPlatformPlayerHooks).
// The platform layer's services the player calls at start-up, per frame and at clean-up. The defaults: no
// platform, nothing to do. Main thread.

struct PlayerPlatformHooks {
    void (*platformInit)() = [] {};
    void (*shutdownInput)() = [] {};
    void (*syncPreferences)() = [] {};
    void (*sendHardwareStatsReport)() = [] {};
    void (*releaseHardwareStatsReport)() = [] {};
    void (*processPlatformEvents)() = [] {};  // displays updated, banner and interstitial events for scripts
    void (*drainScriptMessages)() = [] {};
    void (*processGameCenterCallbacks)() = [] {};     // at most one result per call
    void (*frameRateChanged)(int rate) = [](int) {};  // the shell's frame-rate-change callback
};

const PlayerPlatformHooks& GetPlayerPlatformHooks();
// SetPlayerPlatformHooks({.shutdownInput = &ShutdownInput, ...}): omitted and null entries keep what is installed.
void SetPlayerPlatformHooks(const PlayerPlatformHooks& hooks, const char* owner = __builtin_FILE());
