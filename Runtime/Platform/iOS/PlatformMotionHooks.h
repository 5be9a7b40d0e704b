#pragma once
// Installed by the shell's motion sensors at start-up; until then the defaults run.
// The motion sensors: started at graphics start (the accelerometer at the player setting's frequency), one
// sample per input step, stopped (no thread left) when the input shuts down. The defaults: no sensors. Main
// thread.

struct PlatformMotionHooks {
    void (*startMotionSensors)() = [] {};
    void (*sampleMotion)() = [] {};
    void (*stopMotionSensors)() = [] {};
};

const PlatformMotionHooks& GetPlatformMotionHooks();
// SetPlatformMotionHooks({.startMotionSensors = &Start, ...}): omitted and null entries keep what is installed.
void SetPlatformMotionHooks(const PlatformMotionHooks& hooks, const char* owner = __builtin_FILE());
