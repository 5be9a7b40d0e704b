#include "Runtime/Objects/TimeManagerHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TimeManagerHooks s_Hooks;
}  // namespace

const TimeManagerHooks& GetTimeManagerHooks() { return s_Hooks; }
void SetTimeManagerHooks(const TimeManagerHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetTimeManagerHooks() { s_Hooks = {}; }
