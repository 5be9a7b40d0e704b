#include "Runtime/Objects/TimeManagerHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
TimeManagerHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const TimeManagerHooks& GetTimeManagerHooks() { return s_Hooks; }
void SetTimeManagerHooks(const TimeManagerHooks& hooks, const char* owner) { InstallSeamTable(s_Hooks, hooks, owner); }
void ResetTimeManagerHooks() { s_Hooks = {}; }
