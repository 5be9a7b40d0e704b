#include "Runtime/Objects/PhysicsRaycastHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
PhysicsRaycastHooks s_Hooks;
}  // namespace

const PhysicsRaycastHooks& GetPhysicsRaycastHooks() { return s_Hooks; }
void SetPhysicsRaycastHooks(const PhysicsRaycastHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetPhysicsRaycastHooks() { s_Hooks = {}; }
