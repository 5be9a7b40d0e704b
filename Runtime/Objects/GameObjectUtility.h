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
Vexil::GameObject& CreateGameObject(const char* name, bool activate, UInt32 hideFlags, const char* firstClassName, ...);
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

// ---- Queries ----

class MessageIdentifier;
struct MessageData;

// The first active game object with the tag, earliest linked first; null when none.
Vexil::GameObject* FindGameObjectWithTag(UInt16 tag);
// Appends every active game object with the tag, in the same order.
void FindGameObjectsWithTag(UInt16 tag, std::vector<Vexil::GameObject*>& gameObjects);
// The first enabled Camera (exact class) on the active game objects tagged "MainCamera"; null when none,
// and always null while no Camera class is registered.
Vexil::Component* FindMainCamera();
// The first component of exactly the class on the game object or, walking up the parents, on an ancestor.
Vexil::Component* FindComponentInParents(Vexil::GameObject& gameObject, int classID);
// For a script behaviour (114), the first one whose wrapper is of the script class or derives from it (null
// without a script class); else the first component derived from the class.
Vexil::Component* FindComponentOfClassOrScript(Vexil::GameObject& gameObject, int classID,
                                               ScriptingClassPtr scriptClass);
// Appends the components derived from the class of the game object and its descendants, depth first;
// unless includeInactive, a game object inactive in the hierarchy adds none (its children are still visited).
void GetComponentsInChildren(Vexil::GameObject& gameObject, bool includeInactive, int classID,
                             std::vector<Vexil::Component*>& components);
// Every component of exactly the class of the game object and all descendants, depth first, active or not.
void GetComponentsInChildrenExact(Vexil::GameObject& gameObject, int classID,
                                  std::vector<Vexil::Component*>& components);
// Ascending instance-ID order; each game object is looked up again before the send, so one destroyed or
// deactivated by an earlier receiver is skipped.
void SendMessageToEveryActiveGameObject(const MessageIdentifier& message, MessageData& data);
// The names from the root down to the object's transform joined with "/"; "" without a transform.
std::string GetGameObjectPath(Object* object);
// "Scene hierarchy path \"<path>\"", or "" when the path is empty.
std::string GetSceneHierarchyPathDescription(Object* object);

// ---- Script-facing ----

// The tag index of the name; a null name or one the tag manager does not know raises a script exception.
// Only from internal calls.
UInt16 ScriptTagNameToTag(const char* name);
// The script layer's AddComponent: a script behaviour for a type derived from TransilBehaviour, else the
// engine class of the type's name. Refusals are logged; the result is the new component (the caller wraps
// it) or null.
Vexil::Component* AddComponentFromScript(Vexil::GameObject* gameObject, ScriptingClassPtr scriptType);
