#pragma once
// The seam through which cloning and the game-object utilities reach script behaviours (class 114), which
// live in the script layer. The script layer fills the table once at start-up; until then every entry
// answers "none": no script, no script-side component rules, nothing to set up on a copy.
#include "Runtime/Objects/ScriptingTypes.h"

#include <string>

class Object;
namespace Vexil {
class GameObject;
}
struct AddComponentWorkLists;

struct ComponentScriptHooks {
    // A freshly produced copy of a script behaviour takes its source's script, so that reading the source's
    // data into it finds the script's fields.
    void (*setupCloneScript)(Object& copy, Object& source);
    // The behaviour's WillDestroyComponent has already run.
    bool (*willDestroyHasRun)(Object& behaviour);
    // The class name of the behaviour's script ("" when missing), and its namespace-qualified name.
    std::string (*scriptClassName)(Object& behaviour);
    std::string (*scriptFullClassName)(Object& behaviour);
    // Whether two behaviours run the same script class (components of the same kind).
    bool (*sameScriptClass)(Object& behaviour, Object& other);
    // The script class of a script of that class name, or null.
    ScriptingClassPtr (*findScriptClassByName)(const char* className);
    // The script-side checks of adding a script behaviour of scriptClass: validity of its script, the
    // single-instance rule and the required types (which it may add to the work lists through
    // CanAddComponent). False with the error text set refuses the add.
    bool (*canAddScriptBehaviour)(Vexil::GameObject& gameObject, ScriptingClassPtr scriptClass,
                                  AddComponentWorkLists& lists, std::string* error);
    // A new script behaviour takes its script class; false when the component no longer exists afterwards
    // (script code ran and destroyed it).
    bool (*assignScript)(Object& behaviour, ScriptingClassPtr scriptClass);
};

const ComponentScriptHooks& GetComponentScriptHooks();
// Installs the table; null entries keep the safe defaults.
void SetComponentScriptHooks(const ComponentScriptHooks& hooks);
void ResetComponentScriptHooks();
