#include "Runtime/Objects/ScriptBehaviourHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
ScriptBehaviourHooks s_Hooks;
const SeamTableRegistration kSeamTables(s_Hooks);
}  // namespace

const ScriptBehaviourHooks& GetScriptBehaviourHooks() { return s_Hooks; }
void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks, const char* owner)
{
    InstallSeamTable(s_Hooks, hooks, owner);
}
void ResetScriptBehaviourHooks() { s_Hooks = {}; }
