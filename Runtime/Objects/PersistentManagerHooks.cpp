#include "Runtime/Objects/PersistentManagerHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
PersistentManagerHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const PersistentManagerHooks& GetPersistentManagerHooks() { return s_Hooks; }
void SetPersistentManagerHooks(const PersistentManagerHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
void ResetPersistentManagerHooks() { s_Hooks = {}; }
