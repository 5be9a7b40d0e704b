#pragma once
// The seam through which the object model reads the time manager's clock (the delayed calls' time base).
// The player's time manager fills the table at start-up; until then every entry answers 0, so the object
// model runs alone (tests set their own clock through it).
#include "Runtime/Serialization/SerializationTypes.h"

struct TimeManagerHooks {
    // Seconds of the fixed-step clock and of the frame clock.
    double (*fixedTime)();
    double (*dynamicTime)();
    // The fixed time during a fixed step, else the dynamic time.
    double (*activeTime)();
    // Frames begun so far.
    SInt32 (*frameCount)();
};

const TimeManagerHooks& GetTimeManagerHooks();
// Installs the table; null entries keep the defaults.
void SetTimeManagerHooks(const TimeManagerHooks& hooks);
void ResetTimeManagerHooks();
