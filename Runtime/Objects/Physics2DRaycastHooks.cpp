#include "Runtime/Objects/Physics2DRaycastHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
Physics2DRaycastHooks s_Hooks;
}  // namespace

const Physics2DRaycastHooks& GetPhysics2DRaycastHooks() { return s_Hooks; }
void SetPhysics2DRaycastHooks(const Physics2DRaycastHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetPhysics2DRaycastHooks() { s_Hooks = {}; }
