/*
 * Holds the table of function pointers through which the object model reaches script behaviours.
 * The table starts as a copy of a constant set of do-nothing defaults, so a caller can call an
 * entry without testing it for null. Installing replaces the whole table, entry by entry, and
 * resetting copies the defaults back.
 */
#include "Runtime/Objects/ScriptHooks.h"

namespace {
SInt32 NoExecutionOrder(Object*) { return 0; }
void NoSetScriptFromLoad(Object*, SInt32, Object*) {}
bool NoDisableBeforeUnload(Object*) { return false; }
SInt32 NoScript(Object*) { return 0; }
void NoScriptObjects(Object*, void (*)(ScriptingObjectPtr, void*), void*) {}

// The initialisers are positional and must follow the member order of the struct. NoExecutionOrder
// and NoScript share one signature, so swapping entries of that type would still compile.
const ScriptBehaviourHooks kDefaultScriptBehaviourHooks = {NoExecutionOrder, NoSetScriptFromLoad, NoDisableBeforeUnload,
                                                           NoScript, NoScriptObjects};
ScriptBehaviourHooks s_ScriptBehaviourHooks = kDefaultScriptBehaviourHooks;
}  // namespace

const ScriptBehaviourHooks& GetScriptBehaviourHooks() { return s_ScriptBehaviourHooks; }

// A null entry goes back to its default, even if an earlier call had installed a function there.
void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks)
{
    s_ScriptBehaviourHooks.scriptExecutionOrder = hooks.scriptExecutionOrder != nullptr
                                                      ? hooks.scriptExecutionOrder
                                                      : kDefaultScriptBehaviourHooks.scriptExecutionOrder;
    s_ScriptBehaviourHooks.setScriptFromLoad =
        hooks.setScriptFromLoad != nullptr ? hooks.setScriptFromLoad : kDefaultScriptBehaviourHooks.setScriptFromLoad;
    s_ScriptBehaviourHooks.callDisableBeforeUnload = hooks.callDisableBeforeUnload != nullptr
                                                         ? hooks.callDisableBeforeUnload
                                                         : kDefaultScriptBehaviourHooks.callDisableBeforeUnload;
    s_ScriptBehaviourHooks.scriptInstanceID =
        hooks.scriptInstanceID != nullptr ? hooks.scriptInstanceID : kDefaultScriptBehaviourHooks.scriptInstanceID;
    s_ScriptBehaviourHooks.visitScriptObjects = hooks.visitScriptObjects != nullptr
                                                    ? hooks.visitScriptObjects
                                                    : kDefaultScriptBehaviourHooks.visitScriptObjects;
}

void ResetScriptBehaviourHooks() { s_ScriptBehaviourHooks = kDefaultScriptBehaviourHooks; }
