#pragma once
// Installed by the player's time manager when it awakes (TimeManager::AwakeFromLoad, through InstallClock).
// The seam through which the object model reads the time manager's clock (the delayed calls' time base).
// Until then every entry answers 0, so the object model runs alone (tests set their own clock through it).
#include "Runtime/Serialization/SerializationTypes.h"

struct TimeManagerHooks {
    // Seconds of the fixed-step clock and of the frame clock.
    double (*fixedTime)() = [] { return 0.0; };
    double (*dynamicTime)() = [] { return 0.0; };
    // The fixed time during a fixed step, else the dynamic time.
    double (*activeTime)() = [] { return 0.0; };
    // Frames begun so far.
    SInt32 (*frameCount)() = [] { return SInt32(0); };
};

const TimeManagerHooks& GetTimeManagerHooks();
// SetTimeManagerHooks({.frameCount = &Frames}): an omitted or null entry keeps what is installed.
void SetTimeManagerHooks(const TimeManagerHooks& hooks, const char* owner = __builtin_FILE());
void ResetTimeManagerHooks();
