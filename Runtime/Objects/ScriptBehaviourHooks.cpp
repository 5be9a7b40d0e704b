#include "Runtime/Objects/ScriptBehaviourHooks.h"

#include "Runtime/Foundation/SeamTable.h"

namespace {
ScriptBehaviourHooks s_Hooks;
}  // namespace

const ScriptBehaviourHooks& GetScriptBehaviourHooks() { return s_Hooks; }
void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks) { InstallSeamTable(s_Hooks, hooks); }
void ResetScriptBehaviourHooks() { s_Hooks = {}; }
