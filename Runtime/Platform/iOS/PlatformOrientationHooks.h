#pragma once
// Installed by the shell's view handling at start-up (InstallViewHandlingHooks).
// The device orientation as the platform layer reaches it. The defaults: nothing to re-evaluate, no
// notifications to end. Main thread.

struct PlatformOrientationHooks {
    // The enabled orientations changed: the shell re-evaluates the device orientation.
    void (*attemptRotationToDeviceOrientation)() = [] {};
    // Ends the device's orientation notifications when they are being generated.
    void (*endOrientationNotifications)() = [] {};
};

const PlatformOrientationHooks& GetPlatformOrientationHooks();
// SetPlatformOrientationHooks({.attemptRotationToDeviceOrientation = &Attempt}): omitted and null entries keep
// their defaults.
void SetPlatformOrientationHooks(const PlatformOrientationHooks& hooks, const char* owner = __builtin_FILE());
