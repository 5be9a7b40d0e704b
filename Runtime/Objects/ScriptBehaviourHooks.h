#pragma once
// Installed by the script behaviour class at start-up (TransilBehaviour::InitializeClass).
// The seam through which the object model, cloning, loading and the unused-asset sweep reach script behaviours
// (class 114), which live in the script layer above this library. Until then every entry answers "none": no
// script, order 0, no script-side component rules, nothing to set up on a copy.
#include "Runtime/Objects/ScriptingTypes.h"

#include <string>

class Object;
namespace Vexil {
class GameObject;
}
struct AddComponentWorkLists;

struct ScriptBehaviourHooks {
    // ---- Loading and execution order ----
    // The m_ExecutionOrder of the script the behaviour's m_Script refers to; 0 when that script does not
    // exist. Called only for live objects deriving from the script behaviour class.
    SInt32 (*scriptExecutionOrder)(Object* behaviour) = [](Object*) { return SInt32(0); };
    // A script behaviour produced from a file, before its fields are read: its m_Script takes the script's
    // instance ID, and it learns its script (null when that script is neither loaded nor pending).
    void (*setScriptFromLoad)(Object* behaviour, SInt32 scriptInstanceID, Object* script) = [](Object*, SInt32,
                                                                                               Object*) {};

    // ---- The unused-asset sweep ----
    // Before the sweep deletes an unreferenced behaviour: its script's disable messages. Answers whether the
    // behaviour's script object still exists.
    bool (*callDisableBeforeUnload)(Object* behaviour) = [](Object*) { return false; };
    // The instance ID its m_Script refers to.
    SInt32 (*scriptInstanceID)(Object* behaviour) = [](Object*) { return SInt32(0); };
    // Hands the behaviour's own script object, then the script object of each of its running coroutines,
    // to the visitor.
    void (*visitScriptObjects)(Object* behaviour, void (*visit)(ScriptingObjectPtr object, void* userData),
                               void* userData) = [](Object*, void (*)(ScriptingObjectPtr, void*), void*) {};

    // ---- Components: cloning and the game-object utilities ----
    // A freshly produced copy of a script behaviour takes its source's script, so that reading the source's
    // data into it finds the script's fields.
    void (*setupCloneScript)(Object& copy, Object& source) = [](Object&, Object&) {};
    // The behaviour's WillDestroyComponent has already run.
    bool (*willDestroyHasRun)(Object& behaviour) = [](Object&) { return false; };
    // The class name of the behaviour's script ("" when missing), and its namespace-qualified name.
    std::string (*scriptClassName)(Object& behaviour) = [](Object&) { return std::string(); };
    std::string (*scriptFullClassName)(Object& behaviour) = [](Object&) { return std::string(); };
    // Whether two behaviours run the same script class (components of the same kind); without the script
    // layer nothing tells two behaviours apart.
    bool (*sameScriptClass)(Object& behaviour, Object& other) = [](Object&, Object&) { return true; };
    // The script class of a script of that class name, or null.
    ScriptingClassPtr (*findScriptClassByName)(const char* className) = [](const char*) -> ScriptingClassPtr {
        return nullptr;
    };
    // The script-side checks of adding a script behaviour of scriptClass: validity of its script, the
    // single-instance rule and the required types (which it may add to the work lists through
    // CanAddComponent). False with the error text set refuses the add.
    bool (*canAddScriptBehaviour)(Vexil::GameObject& gameObject, ScriptingClassPtr scriptClass,
                                  AddComponentWorkLists& lists, std::string* error) =
        [](Vexil::GameObject&, ScriptingClassPtr, AddComponentWorkLists&, std::string*) { return true; };
    // A new script behaviour takes its script class; false when the component no longer exists afterwards
    // (script code ran and destroyed it).
    bool (*assignScript)(Object& behaviour, ScriptingClassPtr scriptClass) = [](Object&, ScriptingClassPtr) {
        return true;
    };
};

const ScriptBehaviourHooks& GetScriptBehaviourHooks();
// SetScriptBehaviourHooks({.scriptExecutionOrder = &Order, ...}): an omitted or null entry keeps what is installed.
void SetScriptBehaviourHooks(const ScriptBehaviourHooks& hooks, const char* owner = __builtin_FILE());
void ResetScriptBehaviourHooks();
