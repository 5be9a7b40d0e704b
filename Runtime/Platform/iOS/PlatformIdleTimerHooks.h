#pragma once
// Installed by the shell's application at start-up; until it is built the defaults run.
// The application's idle timer. The defaults keep a flag of their own, initially enabled (not disabled), put
// back by ResetPlatformLayerHooks. Main thread.

struct PlatformIdleTimerHooks {
    bool (*isIdleTimerDisabled)() = &KeptIdleTimerDisabled;
    void (*setIdleTimerDisabled)(bool disabled) = &KeepIdleTimerDisabled;

    static bool KeptIdleTimerDisabled();
    static void KeepIdleTimerDisabled(bool disabled);
};

const PlatformIdleTimerHooks& GetPlatformIdleTimerHooks();
// SetPlatformIdleTimerHooks({.isIdleTimerDisabled = &IsDisabled, ...}): omitted and null entries keep their
// defaults.
void SetPlatformIdleTimerHooks(const PlatformIdleTimerHooks& hooks, const char* owner = __builtin_FILE());
