/*
 * Holds the one live hook table, which starts as a copy of the defaults, so callers can invoke any
 * entry without a null check. Installing picks entry by entry, and resetting copies the defaults
 * back.
 */
#include "Runtime/Objects/ComponentScriptHooks.h"

#include "Runtime/Foundation/HookTable.h"

namespace {
void NoCloneScript(Object&, Object&) {}
bool NoWillDestroy(Object&) { return false; }
std::string NoScriptName(Object&) { return std::string(); }
// Without the script layer nothing tells two behaviours apart.
bool SameScriptClass(Object&, Object&) { return true; }
ScriptingClassPtr NoScriptByName(const char*) { return nullptr; }
// True lets the add go ahead; the work lists and the error text stay untouched.
bool NoScriptRules(Vexil::GameObject&, ScriptingClassPtr, AddComponentWorkLists&, std::string*) { return true; }
bool NoScriptToAssign(Object&, ScriptingClassPtr) { return true; }

// Filled by position, so the order must follow the struct's members. NoScriptName stands twice,
// for the plain and the qualified class name.
const ComponentScriptHooks kDefaultHooks = {NoCloneScript,   NoWillDestroy,  NoScriptName,  NoScriptName,
                                            SameScriptClass, NoScriptByName, NoScriptRules, NoScriptToAssign};
ComponentScriptHooks s_Hooks = kDefaultHooks;

}  // namespace

// Refers to the live table, so a reference kept by a caller sees later installs and resets.
const ComponentScriptHooks& GetComponentScriptHooks() { return s_Hooks; }

void SetComponentScriptHooks(const ComponentScriptHooks& hooks)
{
    PickHook(s_Hooks.setupCloneScript, hooks.setupCloneScript, kDefaultHooks.setupCloneScript);
    PickHook(s_Hooks.willDestroyHasRun, hooks.willDestroyHasRun, kDefaultHooks.willDestroyHasRun);
    PickHook(s_Hooks.scriptClassName, hooks.scriptClassName, kDefaultHooks.scriptClassName);
    PickHook(s_Hooks.scriptFullClassName, hooks.scriptFullClassName, kDefaultHooks.scriptFullClassName);
    PickHook(s_Hooks.sameScriptClass, hooks.sameScriptClass, kDefaultHooks.sameScriptClass);
    PickHook(s_Hooks.findScriptClassByName, hooks.findScriptClassByName, kDefaultHooks.findScriptClassByName);
    PickHook(s_Hooks.canAddScriptBehaviour, hooks.canAddScriptBehaviour, kDefaultHooks.canAddScriptBehaviour);
    PickHook(s_Hooks.assignScript, hooks.assignScript, kDefaultHooks.assignScript);
}

void ResetComponentScriptHooks() { s_Hooks = kDefaultHooks; }
