#include "Runtime/Objects/ComponentScriptHooks.h"

namespace {
void NoCloneScript(Object&, Object&) {}
bool NoWillDestroy(Object&) { return false; }
std::string NoScriptName(Object&) { return std::string(); }
// Without the script layer nothing tells two behaviours apart.
bool SameScriptClass(Object&, Object&) { return true; }
ScriptingClassPtr NoScriptByName(const char*) { return nullptr; }
bool NoScriptRules(Vexil::GameObject&, ScriptingClassPtr, AddComponentWorkLists&, std::string*) { return true; }
bool NoScriptToAssign(Object&, ScriptingClassPtr) { return true; }

const ComponentScriptHooks kDefaultHooks = {NoCloneScript,  NoWillDestroy,  NoScriptName,  NoScriptName,
                                            SameScriptClass, NoScriptByName, NoScriptRules, NoScriptToAssign};
ComponentScriptHooks s_Hooks = kDefaultHooks;

template <class F>
void Take(F& into, F given, F fallback)
{
    into = given != nullptr ? given : fallback;
}
}  // namespace

const ComponentScriptHooks& GetComponentScriptHooks() { return s_Hooks; }

void SetComponentScriptHooks(const ComponentScriptHooks& hooks)
{
    Take(s_Hooks.setupCloneScript, hooks.setupCloneScript, kDefaultHooks.setupCloneScript);
    Take(s_Hooks.willDestroyHasRun, hooks.willDestroyHasRun, kDefaultHooks.willDestroyHasRun);
    Take(s_Hooks.scriptClassName, hooks.scriptClassName, kDefaultHooks.scriptClassName);
    Take(s_Hooks.scriptFullClassName, hooks.scriptFullClassName, kDefaultHooks.scriptFullClassName);
    Take(s_Hooks.sameScriptClass, hooks.sameScriptClass, kDefaultHooks.sameScriptClass);
    Take(s_Hooks.findScriptClassByName, hooks.findScriptClassByName, kDefaultHooks.findScriptClassByName);
    Take(s_Hooks.canAddScriptBehaviour, hooks.canAddScriptBehaviour, kDefaultHooks.canAddScriptBehaviour);
    Take(s_Hooks.assignScript, hooks.assignScript, kDefaultHooks.assignScript);
}

void ResetComponentScriptHooks() { s_Hooks = kDefaultHooks; }
