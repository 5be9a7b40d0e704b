#include "Runtime/Objects/Physics2DRaycastHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
Physics2DRaycastHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const Physics2DRaycastHooks& GetPhysics2DRaycastHooks() { return s_Hooks; }
void SetPhysics2DRaycastHooks(const Physics2DRaycastHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
void ResetPhysics2DRaycastHooks() { s_Hooks = {}; }
