#include "Runtime/Objects/PersistentManagerHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
PersistentManagerHooks s_Hooks;
}  // namespace

const PersistentManagerHooks& GetPersistentManagerHooks() { return s_Hooks; }
void SetPersistentManagerHooks(const PersistentManagerHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetPersistentManagerHooks() { s_Hooks = {}; }
