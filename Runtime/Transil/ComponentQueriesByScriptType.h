#pragma once
// Script code's component queries: the components of a game object (and of its children or its parents)
// whose type is a given script type, as script wrappers. The type is an engine class, matched by class ID
// with derived classes, or a user script class, matched among the script behaviours by script class with
// derived classes. Main thread.
#include "Runtime/Objects/ScriptingTypes.h"

namespace Vexil {
class GameObject;
}

// What the internal calls fill in, in this order.
struct ComponentQuery {
    Vexil::GameObject* gameObject;  // where the search starts
    ScriptingObjectPtr type;        // the System.Type asked for; must not be null
    ScriptingObjectPtr resultList;  // a List`1 to fill instead of returning a new array, or null
    bool recursive;                 // false: gameObject alone; true: walk in `direction`
    bool singleResult;              // the first match as one wrapper
    bool includeInactive;           // false: objects inactive in the hierarchy contribute nothing
    SInt32 direction;               // 0: the object and its descendants; 1: the object and its ancestors
    bool typedResult;               // the array's element class is the type's class; false: Component
};

enum class ComponentTypeFilterKind : SInt32 {
    kByClassID = 0,
    kByScriptClass = 2,
};

struct ComponentTypeFilter {
    ComponentTypeFilterKind kind;
    SInt32 classID;                 // kByClassID
    ScriptingClassPtr scriptClass;  // kByScriptClass
};

// By class ID when the type's class is an engine class's script class, else by script class.
ComponentTypeFilter MakeComponentTypeFilter(ScriptingObjectPtr type);

// The single wrapper, the new array, or null (no match, or the results went into the list). A null type
// raises ArgumentException into the calling script.
ScriptingObjectPtr QueryComponentsOfScriptType(const ComponentQuery& query);
// The first component of the game object of that type, as its wrapper; null when none.
ScriptingObjectPtr FindComponentOfScriptType(Vexil::GameObject& gameObject, ScriptingObjectPtr type);
