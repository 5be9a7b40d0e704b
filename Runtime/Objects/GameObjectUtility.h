#pragma once
// Building and taking apart scenes: creating game objects with named components, adding components with the
// engine's rules on required, conflicting and multiple components, checked immediate destruction of
// objects, components and whole hierarchies, and descriptions of objects for messages. Main thread.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ScriptingTypes.h"

#include <cstdarg>
#include <string>
#include <vector>

class Object;
namespace Vexil {
class GameObject;
class Component;
}  // namespace Vexil

// ---- Component rule tables ----

// Sorted ascending.
typedef std::vector<SInt32> ComponentClassSet;

// Built once on first use from the classes registered by then; an entry for X is entered for X and for
// every registered class derived from X.
void BuildComponentRuleTables();
// Drops the tables (and the "built" flag): the next query builds them again.
void CleanupComponentRuleTables();
const ComponentClassSet& GetRequiredComponents(int classID);
const ComponentClassSet& GetConflictingComponents(int classID);
bool AllowsMultipleComponents(int classID);

// ---- Creation ----

// A reset, named, awoken and active game object, then the components named by the null-terminated list.
Vexil::GameObject& CreateGameObjectWithComponents(const char* name, const char* firstClassName, ...);
// As above with the hide flags set first, and activated only when asked.
Vexil::GameObject& CreateGameObject(const char* name, bool activate, UInt32 hideFlags, const char* firstClassName,
                                    ...);
// The script layer's constructor: the name, or "New Game Object", with a Transform.
Vexil::GameObject& CreateGameObjectFromScript(const char* name);
// Each failure is logged as an error without an instance ID.
void AddComponentsByNames(Vexil::GameObject& gameObject, const char* firstName, ...);
void AddComponentsByNamesV(Vexil::GameObject& gameObject, const char* firstName, va_list names);

// ---- Adding components ----

// One class under consideration, with its script class for script behaviours (null for engine classes).
struct ComponentToAdd {
    SInt32 classID;
    ScriptingClassPtr scriptClass;
};

// The work lists of one AddComponent call: the classes under consideration (which stops cycles and lets a
// requirement be met by a component about to be added) and the classes to create, in creation order.
struct AddComponentWorkLists {
    AddComponentWorkLists();
    dynamic_array<ComponentToAdd> pending;
    dynamic_array<ComponentToAdd> toAdd;
};

// A leading "VexilEngine." is ignored. Null with the error text set when nothing could be added.
Vexil::Component* AddComponentByName(Vexil::GameObject& gameObject, const char* name, std::string* error);
// Checks first (nothing is made when they fail), then every missing requirement before the class itself.
// Answers the component of the requested class. error may be null.
Vexil::Component* AddComponent(Vexil::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                               std::string* error);
// Without the checks.
Vexil::Component* AddComponentUnchecked(Vexil::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        std::string* error);
Vexil::Component* ProduceAndAddComponent(Vexil::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                         std::string* error);
// With a null error, failures are silent.
bool CanAddComponent(Vexil::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                     AddComponentWorkLists& lists, std::string* error);
bool CheckRequiredClassIsConcrete(Vexil::GameObject& gameObject, int classID, std::string* error);
// False when the game object already has a component derived from the class that may not be doubled, or a
// conflicting one.
bool AllowsAnotherComponent(Vexil::GameObject& gameObject, int classID);

// ---- Removing and destroying ----

bool CanRemoveComponent(Vexil::Component& component, std::string* error);
// Destroys an object, a component or a game object with its hierarchy at once; refusals are logged.
void DestroyObjectImmediate(Object* object, bool skipDependencyCheck = false);
// The game object and every descendant: deactivated, marked, detached from its parent and deleted in
// batches (the destructors run on the deletion thread when it runs).
void DestroyGameObjectHierarchy(Vexil::GameObject& gameObject);

// ---- Descriptions ----

// "null", or "name (type)" with the type "VexilEngine.<class>" or a script behaviour's script class.
std::string GetObjectDescription(Object* object);
// A script behaviour's script class name followed by " (Script)", else the class name.
std::string GetComponentDisplayName(Vexil::Component& component);
