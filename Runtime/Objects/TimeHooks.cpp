/*
 * Keeps the table of clock functions the object model calls, starting from and resetting to
 * functions that answer 0.
 */
#include "Runtime/Objects/TimeHooks.h"

#include "Runtime/Foundation/HookTable.h"

namespace {
double NoTime() { return 0.0; }
SInt32 NoFrame() { return 0; }

const TimeManagerHooks kDefaultTimeHooks = {NoTime, NoTime, NoTime, NoFrame};
TimeManagerHooks s_TimeHooks = kDefaultTimeHooks;

}  // namespace

const TimeManagerHooks& GetTimeManagerHooks() { return s_TimeHooks; }

void SetTimeManagerHooks(const TimeManagerHooks& hooks)
{
    // Each entry is picked on its own: a table with just frameCount set leaves the three clocks at
    // their defaults.
    PickHook(s_TimeHooks.fixedTime, hooks.fixedTime, kDefaultTimeHooks.fixedTime);
    PickHook(s_TimeHooks.dynamicTime, hooks.dynamicTime, kDefaultTimeHooks.dynamicTime);
    PickHook(s_TimeHooks.activeTime, hooks.activeTime, kDefaultTimeHooks.activeTime);
    PickHook(s_TimeHooks.frameCount, hooks.frameCount, kDefaultTimeHooks.frameCount);
}

void ResetTimeManagerHooks() { s_TimeHooks = kDefaultTimeHooks; }
