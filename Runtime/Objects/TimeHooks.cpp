#include "Runtime/Objects/TimeHooks.h"

namespace {
double NoTime() { return 0.0; }
SInt32 NoFrame() { return 0; }

const TimeManagerHooks kDefaultTimeHooks = {NoTime, NoTime, NoTime, NoFrame};
TimeManagerHooks s_TimeHooks = kDefaultTimeHooks;

template <class Function>
void Pick(Function& target, Function given, Function fallback)
{
    target = given != nullptr ? given : fallback;
}
}  // namespace

const TimeManagerHooks& GetTimeManagerHooks() { return s_TimeHooks; }

void SetTimeManagerHooks(const TimeManagerHooks& hooks)
{
    Pick(s_TimeHooks.fixedTime, hooks.fixedTime, kDefaultTimeHooks.fixedTime);
    Pick(s_TimeHooks.dynamicTime, hooks.dynamicTime, kDefaultTimeHooks.dynamicTime);
    Pick(s_TimeHooks.activeTime, hooks.activeTime, kDefaultTimeHooks.activeTime);
    Pick(s_TimeHooks.frameCount, hooks.frameCount, kDefaultTimeHooks.frameCount);
}

void ResetTimeManagerHooks() { s_TimeHooks = kDefaultTimeHooks; }
