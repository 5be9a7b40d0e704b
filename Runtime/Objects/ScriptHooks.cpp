#include "Runtime/Objects/ScriptHooks.h"

namespace {
SInt32 NoExecutionOrder(Object*) { return 0; }
void NoSetScriptFromLoad(Object*, SInt32, Object*) {}

const ScriptBehaviourHooks kDefaultScriptBehaviourHooks = {NoExecutionOrder, NoSetScriptFromLoad};
ScriptBehaviourHooks s_ScriptBehaviourHooks = kDefaultScriptBehaviourHooks;
}  // namespace

const ScriptBehaviourHooks& GetScriptBehaviourHooks() { return s_ScriptBehaviourHooks; }

void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks)
{
    s_ScriptBehaviourHooks.scriptExecutionOrder = hooks.scriptExecutionOrder != nullptr
                                                      ? hooks.scriptExecutionOrder
                                                      : kDefaultScriptBehaviourHooks.scriptExecutionOrder;
    s_ScriptBehaviourHooks.setScriptFromLoad = hooks.setScriptFromLoad != nullptr
                                                   ? hooks.setScriptFromLoad
                                                   : kDefaultScriptBehaviourHooks.setScriptFromLoad;
}

void ResetScriptBehaviourHooks() { s_ScriptBehaviourHooks = kDefaultScriptBehaviourHooks; }
