#include "Runtime/Objects/ScriptHooks.h"

namespace {
SInt32 NoExecutionOrder(Object*) { return 0; }

const ScriptBehaviourHooks kDefaultScriptBehaviourHooks = {NoExecutionOrder};
ScriptBehaviourHooks s_ScriptBehaviourHooks = kDefaultScriptBehaviourHooks;
}  // namespace

const ScriptBehaviourHooks& GetScriptBehaviourHooks() { return s_ScriptBehaviourHooks; }

void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks)
{
    s_ScriptBehaviourHooks.scriptExecutionOrder = hooks.scriptExecutionOrder != nullptr
                                                      ? hooks.scriptExecutionOrder
                                                      : kDefaultScriptBehaviourHooks.scriptExecutionOrder;
}

void ResetScriptBehaviourHooks() { s_ScriptBehaviourHooks = kDefaultScriptBehaviourHooks; }
