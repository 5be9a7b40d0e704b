#pragma once
// The script side of the engine's component rules, installed with the other behaviour hooks: whether a script
// behaviour of a class may be added (its script, the single-instance rule, the types it requires), the script
// class of a class name, and whether two behaviours run the same script class.
#include "Runtime/Objects/ScriptingTypes.h"

#include <string>

class Object;
namespace Vexil {
class GameObject;
}
struct AddComponentWorkLists;

bool CanAddScriptBehaviour(Vexil::GameObject& gameObject, ScriptingClassPtr scriptClass, AddComponentWorkLists& lists,
                           std::string* error);
ScriptingClassPtr FindScriptClassByName(const char* className);
bool SameScriptClass(Object& behaviour, Object& other);
