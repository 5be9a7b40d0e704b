#include "Runtime/Objects/PhysicsRaycastHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
PhysicsRaycastHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const PhysicsRaycastHooks& GetPhysicsRaycastHooks() { return s_Hooks; }
void SetPhysicsRaycastHooks(const PhysicsRaycastHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
void ResetPhysicsRaycastHooks() { s_Hooks = {}; }
