/*
 * Creates game objects, adds components to them under a table of requirements and conflicts,
 * destroys components and whole hierarchies, and answers tag, hierarchy and path queries. An add
 * is checked in full first: CanAddComponent walks the requirements and fills a work list, and only
 * then does AddComponent produce the entries in order. Destruction goes through
 * DestroyObjectImmediate, which picks the route by class; a hierarchy is deactivated, marked,
 * unlinked, collected and then deleted as one batch. The rule tables are shared state, built on
 * first lookup and freed by the clean-up hook. Callbacks can destroy objects midway, so several
 * steps hold an instance ID and look it up again.
 */
#include "Runtime/Objects/GameObjectUtility.h"

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cstring>
#include <set>

using Vexil::Component;
using Vexil::GameObject;
using Vexil::GameObjectListNode;

namespace {
constexpr int kCameraClassID = 20;
constexpr UInt16 kMainCameraTag = 5;
constexpr int kTransilBehaviourClassID = 114;
constexpr int kAssetBundleClassID = 142;
// An array rather than a pointer, so that sizeof gives the text's length plus the terminator;
// AddComponentByName relies on this to skip the prefix.
const char kEngineNamespacePrefix[] = "VexilEngine.";
const char kMultipleDestructionMessage[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectBusyMessage[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// ---- Rule tables ----

struct RuleRow {
    // Class on the left of the rule. The rule is also entered for the classes derived from it, as
    // EnterRows expands this side.
    SInt32 classID;
    // Classes on the right of the rule, stored as written and not expanded. Their order is free
    // because InsertSorted orders them.
    std::initializer_list<SInt32> classes;
};

// X requires each of the classes.
const RuleRow kRequired[] = {
    {25, {4}},       {33, {4}},   {12, {4}},    {15, {4}},    {76, {4}},      {198, {4}},   {199, {4}},
    {20, {4}},       {108, {4}},  {212, {4}},   {54, {4}},    {50, {4}},      {53, {4}},    {230, {4, 50}},
    {133, {4}},      {82, {4}},   {81, {4}},    {167, {4}},   {102, {4, 23}}, {56, {4}},    {122, {4}},
    {183, {4, 137}}, {247, {50}}, {169, {180}}, {168, {180}}, {170, {180}},   {164, {180}}, {165, {180}},
    {166, {180}},    {57, {54}},  {75, {54}},   {124, {20}},  {92, {20}},     {223, {224}},
};

// X may not share a game object with any of these classes. Nothing mirrors a row, so a pair that
// should be known from both sides needs two entries: 33 lists 102, and 102 lists 33 back.
const RuleRow kConflicting[] = {
    {33, {102, 212}},        {102, {33}},         {23, {212}},          {212, {33, 23}},        {54, {50, 53, 230}},
    {56, {50, 53, 230}},     {57, {50, 53, 230}}, {75, {50, 53, 230}},  {50, {54, 56, 57, 75}}, {53, {54, 56, 57, 75}},
    {230, {54, 56, 57, 75}}, {246, {54, 56, 57}}, {248, {54, 56, 248}},
};

// Written unsorted; BuildComponentRuleTables sorts the copy that AllowsMultipleComponents
// searches. Unlike the two tables above, these numbers are not extended to derived classes, so a
// derived class needs its own entry.
const SInt32 kMultipleAllowed[] = {231, 232, 233, 234, 235, 247, 59,  138, 144, 153, 145, 82,
                                   191, 45,  114, 148, 65,  135, 136, 64,  58,  61,  68,  60};

// Both arrays are indexed directly by class ID, so an ID must be checked against 0 and kClassCount
// before it is used here.
struct ComponentRuleTables {
    ComponentClassSet required[kClassCount];
    ComponentClassSet conflicting[kClassCount];
    std::vector<SInt32> multiple;
    // Set as the last step of the build. The hook may allocate the tables long before they are
    // filled, so a non-null s_Rules alone does not mean they are usable.
    bool built = false;
};

// Created by the start-up hook or by the first lookup, whichever comes first, and freed by
// CleanupComponentRuleTables. A lookup after the clean-up allocates and fills it anew.
ComponentRuleTables* s_Rules = nullptr;
// Answer for class IDs outside the tables, so that the lookups can return a reference in every
// case.
const ComponentClassSet kNoClasses;

// Keeps the set ascending and free of duplicates, which the binary search in CanRemoveComponent
// depends on. The row for 212 names 33 before 23, for example, yet 23 is stored ahead of 33.
void InsertSorted(ComponentClassSet& set, SInt32 classID)
{
    auto at = std::lower_bound(set.begin(), set.end(), classID);
    if (at == set.end() || *at != classID)
        set.insert(at, classID);
}

// X and every registered class derived from it; an unregistered X still takes part by its number.
void ForClassAndDerived(SInt32 classID, void (*enter)(SInt32 target, void* data), void* data)
{
    // Gathered into a list first, so that the class itself can be added when the search did not
    // return it; each class is then entered once more at most by value, not skipped.
    std::vector<SInt32> derived;
    if (GetClassRecord(classID) != nullptr)
        FindAllDerivedClasses(classID, derived, false);
    if (std::find(derived.begin(), derived.end(), classID) == derived.end())
        derived.push_back(classID);
    for (SInt32 target : derived)
        enter(target, data);
}

// Spreads each row over the left class and its derived classes, one right-hand class at a time.
// Several rows may reach the same target; their classes then merge into one set.
void EnterRows(const RuleRow* rows, size_t count, ComponentClassSet* sets)
{
    // The callback is a plain function pointer, which a lambda with captures cannot become, so its
    // state travels through the data pointer. The struct lives on the stack and is used only
    // during the call.
    struct Context {
        ComponentClassSet* sets;
        SInt32 other;
    };
    for (size_t r = 0; r < count; ++r) {
        for (SInt32 other : rows[r].classes) {
            // -1 is the number ClassNameToID gives for an unknown name, so a row holding it names
            // no class and is passed over.
            if (rows[r].classID == -1 || other == -1)
                continue;
            Context context{sets, other};
            ForClassAndDerived(
                rows[r].classID,
                [](SInt32 target, void* data) {
                    Context& c = *static_cast<Context*>(data);
                    // A derived class can carry a number beyond the arrays; it gets no entry here,
                    // and the lookups answer kNoClasses for it.
                    if (target >= 0 && target < kClassCount)
                        InsertSorted(c.sets[target], c.other);
                },
                &context);
        }
    }
}

// Only allocates. Filling waits for the first lookup, because the expansion to derived classes
// reads the class registry.
void InitializeRuleTablesHook(void*)
{
    if (s_Rules == nullptr)
        s_Rules = VexilNew<ComponentRuleTables>(kMemResource);
}
void CleanupRuleTablesHook(void*) { CleanupComponentRuleTables(); }
// The value is not the point: initialising this constant is what registers the two hooks while
// static objects are set up.
const bool s_RuleHooksRegistered = RegisterInitCleanupHook(nullptr, InitializeRuleTablesHook, CleanupRuleTablesHook, 0);

// Delayed destruction (Destroy with a delay) ends in the immediate destruction, without the dependency checks.
void DestroyDelayedObject(Object* object) { DestroyObjectImmediate(object, true); }
// The installing call returns nothing, so the comma operator supplies the true that the constant
// is initialised with.
const bool s_DelayedDestroyInstalled = (SetDelayedDestroyFunction(&DestroyDelayedObject), true);

// The lookups below go through here, which guarantees that the tables exist and are filled before
// they are read.
const ComponentRuleTables& Rules()
{
    BuildComponentRuleTables();
    return *s_Rules;
}

// Callers may pass null when they do not want the reason. Text already in the string is replaced,
// not extended.
void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

const char* NameOfClass(int classID) { return ClassIDToName(classID); }

bool IsClassAbstract(int classID)
{
    const ClassRecord* record = GetClassRecord(classID);
    return record != nullptr && record->isAbstract;
}

// Tells whether this add request already includes a class of the given kind. The test accepts
// derived classes, so a rule naming a base class is met, or broken, by a pending subclass.
bool PendingDerivesFrom(const AddComponentWorkLists& lists, int base)
{
    for (const ComponentToAdd& entry : lists.pending) {
        if (IsDerivedFromClassID(entry.classID, base))
            return true;
    }
    return false;
}

// Asks by ID and never touches the object, so it can be used after a call that may have freed it.
// Zero counts as not live, and so does a missing map.
bool IsLive(SInt32 instanceID)
{
    InstanceIDMap* map = GetInstanceIDMap();
    return instanceID != 0 && map != nullptr && map->FindObject(instanceID) != nullptr;
}

bool IsScriptBehaviour(const Object& object)
{
    return IsDerivedFromClassID(object.GetClassID(), kTransilBehaviourClassID);
}
}  // namespace

// ---- Rule tables ----

void BuildComponentRuleTables()
{
    if (s_Rules == nullptr)
        s_Rules = VexilNew<ComponentRuleTables>(kMemResource);
    // Derived classes are read from the registry once. A class registered after this point is not
    // picked up by the rules of its base until the tables are cleaned up and built again.
    if (s_Rules->built)
        return;
    EnterRows(kRequired, std::size(kRequired), s_Rules->required);
    EnterRows(kConflicting, std::size(kConflicting), s_Rules->conflicting);
    s_Rules->multiple.assign(std::begin(kMultipleAllowed), std::end(kMultipleAllowed));
    // Needed by the binary search in AllowsMultipleComponents, since the source list is not in
    // ascending order.
    std::sort(s_Rules->multiple.begin(), s_Rules->multiple.end());
    s_Rules->built = true;
}

void CleanupComponentRuleTables()
{
    if (s_Rules != nullptr)
        VexilDelete(s_Rules, kMemResource);
    // Cleared so that the next lookup allocates again. References handed out earlier by the two
    // lookup functions below point into the deleted tables and must not outlive this call.
    s_Rules = nullptr;
}

// The reference stays valid until the tables are cleaned up, even across nested lookups, since a
// finished build is not repeated. CanAddComponent recurses while iterating over such a set and
// relies on this.
const ComponentClassSet& GetRequiredComponents(int classID)
{
    return classID >= 0 && classID < kClassCount ? Rules().required[classID] : kNoClasses;
}

const ComponentClassSet& GetConflictingComponents(int classID)
{
    return classID >= 0 && classID < kClassCount ? Rules().conflicting[classID] : kNoClasses;
}

// Matches the exact number: 64 is listed and may be added repeatedly, while 54 is not and is
// limited to one.
bool AllowsMultipleComponents(int classID)
{
    const std::vector<SInt32>& multiple = Rules().multiple;
    return std::binary_search(multiple.begin(), multiple.end(), classID);
}

// ---- Creation ----

namespace {
// Shared body of the two creation functions. The caller starts and ends the argument list; this
// function only passes it on.
GameObject& MakeGameObject(const char* name, bool activate, bool setHideFlags, UInt32 hideFlags,
                           const char* firstClassName, va_list names)
{
    Object* made =
        CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    // GameObject is the scene graph's own class: it is always registered while scenes are built.
    VEXIL_ASSERT(made != nullptr);
    GameObject& gameObject = *static_cast<GameObject*>(made);
    // A separate switch is needed because zero is a legitimate set of flags and cannot mean "leave
    // them alone".
    if (setHideFlags)
        gameObject.SetHideFlags(hideFlags);
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.AwakeFromLoad(kInstantiateAwakeFromLoad);
    if (activate)
        gameObject.Activate();
    // Comes after activation, so that when the object is to be active, each component's
    // AwakeFromLoad runs on an object whose Activate call has already been made.
    AddComponentsByNamesV(gameObject, firstClassName, names);
    return gameObject;
}
}  // namespace

// The class names must end with a null pointer, because the walk has no other way to know where
// they stop. Later names are added after earlier ones, with whatever those required already in
// place.
GameObject& CreateGameObjectWithComponents(const char* name, const char* firstClassName, ...)
{
    va_list names;
    va_start(names, firstClassName);
    GameObject& gameObject = MakeGameObject(name, true, false, 0, firstClassName, names);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObject(const char* name, bool activate, UInt32 hideFlags, const char* firstClassName, ...)
{
    va_list names;
    va_start(names, firstClassName);
    GameObject& gameObject = MakeGameObject(name, activate, true, hideFlags, firstClassName, names);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObjectFromScript(const char* name)
{
    // The trailing nullptr ends the name list. Without it, the walk would read arguments that were
    // never passed.
    return CreateGameObjectWithComponents(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

void AddComponentsByNames(GameObject& gameObject, const char* firstName, ...)
{
    va_list names;
    va_start(names, firstName);
    AddComponentsByNamesV(gameObject, firstName, names);
    va_end(names);
}

void AddComponentsByNamesV(GameObject& gameObject, const char* firstName, va_list names)
{
    va_list walk;
    // Walking a copy leaves the caller's list where it was; the caller still ends its own, and
    // this function ends the copy.
    va_copy(walk, names);
    for (const char* name = firstName; name != nullptr; name = va_arg(walk, const char*)) {
        std::string error;
        // A name that cannot be added is logged and the walk goes on, so one bad name does not
        // keep the later ones from being tried.
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            VEXIL_ERROR(error.c_str());
    }
    va_end(walk);
}

// ---- Adding components ----

AddComponentWorkLists::AddComponentWorkLists() : pending(kMemTempAlloc), toAdd(kMemTempAlloc) {}

// Tries the name as an engine component class first and as a script class second, so an engine
// component wins when both exist. A known engine class that is not a component also falls through
// to the script lookup before it is refused.
Component* AddComponentByName(GameObject& gameObject, const char* name, std::string* error)
{
    if (name == nullptr)
        name = "";
    // The prefix is 12 characters and sizeof counts 13 with the terminator, hence the minus one.
    // "VexilEngine.Camera" is looked up as "Camera".
    if (std::strncmp(name, kEngineNamespacePrefix, sizeof(kEngineNamespacePrefix) - 1) == 0)
        name += sizeof(kEngineNamespacePrefix) - 1;
    const int classID = ClassNameToID(name);
    if (classID != -1 && IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic()))
        return AddComponent(gameObject, classID, nullptr, error);
    if (ScriptingClassPtr scriptClass = GetScriptBehaviourHooks().findScriptClassByName(name))
        return AddComponent(gameObject, kTransilBehaviourClassID, scriptClass, error);
    // classID still tells the two failures apart: the name is unknown to the engine, or it is
    // known but belongs to something other than a component.
    if (classID == -1)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

// Nothing is created until the requested class and everything it requires have passed. With only
// class 4 on the object, asking for 230 first queues 50, which it also requires, and then 230, so
// both are added in that order.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error)
{
    AddComponentWorkLists lists;
    if (!CanAddComponent(gameObject, classID, scriptClass, lists, error))
        return nullptr;
    // The requested class is queued after its requirements, so the final value is its component,
    // or null if that one could not be made, whatever became of the entries before it.
    Component* last = nullptr;
    for (const ComponentToAdd& entry : lists.toAdd) {
        std::string entryError;
        last = AddComponentUnchecked(gameObject, entry.classID, entry.scriptClass, &entryError);
        // Appended rather than assigned, so that a message from an earlier entry survives the
        // later ones.
        if (error != nullptr)
            *error += entryError;
    }
    return last;
}

// Skips the rule checks. Callers should already hold a positive answer from CanAddComponent for
// this class, as AddComponent does.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error)
{
    return ProduceAndAddComponent(gameObject, classID, scriptClass, error);
}

Component* ProduceAndAddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                  std::string* error)
{
    if (classID == Transform::GetClassIDStatic() &&
        gameObject.FindComponentByClassID(Transform::GetClassIDStatic()) != nullptr) {
        SetError(error, FormatString("Can't add a %s component because one is already added.", "Transform"));
        return nullptr;
    }
    Object* made = nullptr;
    // The result is cast to Component below, so a class of any other kind must not be produced
    // here; it ends in the same error as a failed creation.
    if (IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic()))
        made = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (made == nullptr) {
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                     NameOfClass(classID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(made);
    // Taken while the component certainly exists. After the script is assigned, the pointer may no
    // longer be usable, and the ID is what the liveness test needs.
    const SInt32 componentID = component->GetInstanceID();
    component->Reset();
    // The component is attached before its script is assigned, so the script hook works on a
    // component that already has its game object.
    gameObject.AddComponentInternal(component);
    if (classID == kTransilBehaviourClassID) {
        // The order of the two tests matters: the assignment runs first, and only if it succeeds
        // is the component looked up again to see whether it survived.
        if (!GetScriptBehaviourHooks().assignScript(*component, scriptClass) || !IsLive(componentID))
            return nullptr;
    }
    // Repeats the earlier reset now that the component is attached and, for a script behaviour,
    // has its script. AwakeFromLoad comes last, on the finished state.
    component->Reset();
    component->ResetFromContext();
    if (IsTransformClassID(classID))
        gameObject.EnsureUniqueTransform(classID == Transform::GetClassIDStatic(), true);
    component->AwakeFromLoad(kInstantiateAwakeFromLoad);
    return component;
}

// Looks at the components already on the object, not at those pending in a request. An existing
// subclass counts as "another", but the exemption is looked up for the class being added, not for
// the one found.
bool AllowsAnotherComponent(GameObject& gameObject, int classID)
{
    if (gameObject.FindComponentDerivedFrom(classID) != nullptr && !AllowsMultipleComponents(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

// Called for a requirement nothing satisfies yet. A concrete class can be added automatically; for
// an abstract one the choice is the user's, so the message offers its concrete subclasses, as in
// "'A' or 'B'".
bool CheckRequiredClassIsConcrete(GameObject& gameObject, int classID, std::string* error)
{
    if (!IsClassAbstract(classID))
        return true;
    std::vector<SInt32> concrete;
    FindAllDerivedClasses(classID, concrete, true);
    std::string list;
    for (size_t i = 0; i < concrete.size(); ++i) {
        if (i != 0)
            list += " or ";
        list += std::string("'") + NameOfClass(concrete[i]) + "'";
    }
    SetError(error,
             FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                          list.c_str(), gameObject.GetName()));
    return false;
}

// Checks one class and then, by recursion, the classes it requires, all sharing the same lists.
// Creates nothing. After a refusal the lists may be partly filled and should be thrown away, as
// AddComponent does.
bool CanAddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, AddComponentWorkLists& lists,
                     std::string* error)
{
    const char* className = NameOfClass(classID);
    const char* objectName = gameObject.GetName();
    if (gameObject.IsDestroying()) {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic())) {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }
    if (Component* found = gameObject.FindConflictingComponent(classID)) {
        SetError(error,
                 FormatString(
                     "Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                     className, objectName, found->GetClassName()));
        return false;
    }
    // The test above covers what the object already holds. This one covers what the same request
    // is about to add, which is not on the object yet.
    for (SInt32 conflicting : GetConflictingComponents(classID)) {
        if (PendingDerivesFrom(lists, conflicting)) {
            SetError(error, FormatString(
                                "Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                                className, objectName, NameOfClass(conflicting)));
            return false;
        }
    }
    if (!AllowsAnotherComponent(gameObject, classID)) {
        SetError(
            error,
            FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                         className, objectName));
        return false;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & Object::kNotEditable) != 0) {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                     "can only be modified through an AssetPostprocessor.",
                                     className, objectName));
        return false;
    }
    if (IsClassAbstract(classID)) {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     className, className));
        return false;
    }
    // Entered before the requirements are examined, so that they see this class as present. Two
    // classes requiring each other would otherwise recurse without end.
    lists.pending.push_back(ComponentToAdd{classID, scriptClass});

    for (SInt32 requiredClass : GetRequiredComponents(classID)) {
        // A subclass satisfies the requirement too, whether it is on the object or pending, so
        // nothing is added twice for it.
        if (gameObject.FindComponentDerivedFrom(requiredClass) != nullptr || PendingDerivesFrom(lists, requiredClass))
            continue;
        if (!CheckRequiredClassIsConcrete(gameObject, requiredClass, error))
            return false;
        if (!CanAddComponent(gameObject, requiredClass, nullptr, lists, error))
            return false;
    }
    if (classID == kTransilBehaviourClassID &&
        !GetScriptBehaviourHooks().canAddScriptBehaviour(gameObject, scriptClass, lists, error))
        return false;
    // Queued only after the requirements have queued themselves, which is what puts dependencies
    // ahead of their dependants in the order of creation.
    lists.toAdd.push_back(ComponentToAdd{classID, scriptClass});
    return true;
}

// ---- Removing and destroying ----

std::string GetComponentDisplayName(Component& component)
{
    if (IsScriptBehaviour(component))
        return GetScriptBehaviourHooks().scriptClassName(component) + " (Script)";
    return component.GetClassName();
}

// Decides whether the component can go without leaving a dependant behind. A component that is not
// attached to a game object is refused without any text, so a caller cannot count on a message
// with every refusal.
bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    if (component.GetClassID() == Transform::GetClassIDStatic()) {
        SetError(error,
                 FormatString(
                     "Can't destroy Transform component of '%s'. If you want to destroy the game object, please call "
                     "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                     gameObject->GetName()));
        return false;
    }
    const int removedClass = component.GetClassID();
    std::string dependants;
    // Counts the component itself as well, so 1 means it is the last of its kind. With a 54 and a
    // 57, which requires 54, removing the 54 is refused; with two of class 54 the count is 2 and
    // either may go.
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        Component& other = gameObject->GetComponentAtIndex(i);
        const int otherClass = gameObject->GetComponentClassIDAtIndex(i);
        const ComponentClassSet& required = GetRequiredComponents(otherClass);
        if (std::binary_search(required.begin(), required.end(), removedClass)) {
            if (!dependants.empty())
                dependants += ", ";
            dependants += NameOfClass(otherClass);
        }
        // Script behaviours share one class number, so for them the script class decides whether
        // two components are of the same kind.
        if (otherClass == removedClass &&
            (removedClass != kTransilBehaviourClassID || GetScriptBehaviourHooks().sameScriptClass(other, component)))
            ++sameKind;
    }
    if (sameKind == 1 && !dependants.empty()) {
        SetError(error, FormatString("Can't remove %s because %s depends on it",
                                     GetComponentDisplayName(component).c_str(), dependants.c_str()));
        return false;
    }
    // Success clears the text, so a message left in the string from an earlier call is not
    // mistaken for this one's.
    SetError(error, std::string());
    return true;
}

namespace {
// Runs the guards, then deactivates, announces the destruction, detaches and deletes, in that
// order. The callbacks come while the component is still in the list; the delete comes after it
// has left.
void DestroyComponentImmediate(Component& component, bool skipDependencyCheck)
{
    const SInt32 componentID = component.GetInstanceID();
    VEXIL_FAIL_IF(IsScriptBehaviour(component) && GetScriptBehaviourHooks().willDestroyHasRun(component),
                  kMultipleDestructionMessage);
    GameObject* gameObject = component.GetGameObjectPtr();
    // An unattached component has no list to leave and no owner to check, so only its own
    // notification is needed. That call may already have destroyed it, hence the look-up before
    // the delete.
    if (gameObject == nullptr) {
        component.WillDestroyComponent();
        if (IsLive(componentID))
            DeleteObject(&component);
        return;
    }
    VEXIL_FAIL_IF_OBJECT(
        IsImmediateDestroyForbidden(), componentID,
        "Destroying components immediately is not permitted during physics trigger/contact, animation event "
        "callbacks or OnValidate. You must use Destroy instead.");
    VEXIL_FAIL_IF(gameObject->IsDestroying(), kMultipleDestructionMessage);
    // Kept so that the owner can be looked up after the callbacks, when the pointer itself may be
    // stale.
    const SInt32 gameObjectID = gameObject->GetInstanceID();
    VEXIL_FAIL_IF_OBJECT(gameObject->IsActivating(), gameObjectID,
                         "Cannot destroy Component while GameObject is being activated or deactivated.");
    // Delayed destruction passes true here, so dependants do not hold it back.
    if (!skipDependencyCheck) {
        std::string error;
        VEXIL_FAIL_IF_OBJECT(!CanRemoveComponent(component, &error), componentID, error.c_str());
    }
    // Stands outside the branch above, so it also holds for callers that skip the dependency
    // check.
    VEXIL_FAIL_IF_OBJECT(
        IsDerivedFromClassID(component.GetClassID(), kRectTransformClassID), componentID,
        FormatString(
            "Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please call "
            "'Destroy' on the game object instead. Destroying the RectTransform component is not allowed.",
            gameObject->GetName())
            .c_str());
    // Script code runs in the calls below and may destroy the component or its game object.
    if (gameObject->IsActiveInHierarchy()) {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (!IsLive(componentID))
            return;
    }
    component.WillDestroyComponent();
    if (!IsLive(componentID))
        return;
    // Read again, because the callbacks may have changed the owner or the order of its components;
    // an index taken earlier could remove the wrong one. The owner is tested by ID before it is
    // used.
    gameObject = component.GetGameObjectPtr();
    const int index = gameObject != nullptr && IsLive(gameObjectID) ? gameObject->GetComponentIndex(&component) : -1;
    if (index < 0)
        VEXIL_ERROR("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    DeleteObject(&component);
}

// Checks that the hierarchy may be destroyed now and leaves the work to
// DestroyGameObjectHierarchy, which does not repeat the callback guard.
void DestroyGameObjectImmediate(GameObject& gameObject)
{
    const SInt32 id = gameObject.GetInstanceID();
    VEXIL_FAIL_IF_OBJECT(
        IsImmediateDestroyForbidden(), id,
        "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
        "callbacks or OnValidate. You must use Destroy instead.");
    VEXIL_FAIL_IF(gameObject.IsDestroying(), kMultipleDestructionMessage);
    bool busy = gameObject.IsActivating();
    if (Transform* transform = gameObject.FindTransform()) {
        // The parent matters because destruction takes this object out of the parent's child list,
        // which must not change while the parent is activating.
        if (Transform* parent = transform->GetParent()) {
            GameObject* parentObject = parent->GetGameObjectPtr();
            busy = busy || (parentObject != nullptr && parentObject->IsActivating());
        }
    }
    VEXIL_FAIL_IF_OBJECT(busy, id, kGameObjectBusyMessage);
    DestroyGameObjectHierarchy(gameObject);
}

// Marks the subtree; answers the number of objects marked (components plus the game object each).
int MarkHierarchyForDestruction(GameObject& gameObject)
{
    // An activating object answers 0 and its subtree is not entered. CollectHierarchy leaves out
    // the same children, which keeps the count in step with what is collected.
    VEXIL_FAIL_IF_OBJECT_V(gameObject.IsActivating(), gameObject.GetInstanceID(), 0, kGameObjectBusyMessage);
    gameObject.WillDestroyGameObject();
    // An object with 3 components and one child with 2 gives (3 + 1) + (2 + 1) = 7. A child
    // transform without a game object adds nothing.
    int count = gameObject.GetComponentCount() + 1;
    if (Transform* transform = gameObject.FindTransform()) {
        for (int i = 0; i < transform->GetChildrenCount(); ++i) {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                count += MarkHierarchyForDestruction(*child);
        }
    }
    return count;
}

// A persistent object is first detached from the persistent manager and marked destroyed there,
// while its instance ID can still be read.
void CollectForDestruction(BatchDelete& batch, Object& object)
{
    if (object.IsPersistent())
        GetPersistentManagerHooks().detachObject(object.GetInstanceID(), kDetachMarkDestroyed);
    AddToDestroyBatch(batch, &object);
}

// Children's subtrees first, then the components in list order, then the game object itself.
void CollectHierarchy(BatchDelete& batch, GameObject& gameObject)
{
    if (Transform* transform = gameObject.FindTransform()) {
        // Copied: a busy child leaves the list while it is walked.
        const Transform::TransformComList children = transform->GetChildren();
        for (Transform* child : children) {
            GameObject* childObject = child->GetGameObjectPtr();
            if (childObject != nullptr && childObject->IsActivating()) {
                // It keeps its subtree and lives on: out of the dying parent's list, and no longer pointing
                // at that parent, which is freed with this batch.
                child->RemoveFromParent(true);
                child->SetFatherInternal(nullptr);
                VEXIL_ERROR_OBJECT(kGameObjectBusyMessage, childObject->GetInstanceID());
                continue;
            }
            // The links inside the dying hierarchy are cut here, so that no clean-up follows one to an object
            // freed before it. A damaged file's transform without a game object is not destroyed with the
            // hierarchy: it stays behind as a root.
            if (child->GetParent() == transform)
                child->SetFatherInternal(nullptr);
            if (childObject != nullptr)
                CollectHierarchy(batch, *childObject);
        }
        // Every child has by now been cut loose or collected, so the list is emptied before the
        // objects it points to are deleted.
        transform->GetChildrenInternal().clear();
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        CollectForDestruction(batch, gameObject.GetComponentAtIndex(i));
    CollectForDestruction(batch, gameObject);
}
}  // namespace

// Deactivation comes first, while the hierarchy is still whole and linked. Only then is it marked,
// unlinked from its parent and collected.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    const int count = MarkHierarchyForDestruction(gameObject);
    Transform* transform = gameObject.FindTransform();
    if (transform != nullptr) {
        // The root leaves its surviving parent's list here; otherwise that parent would keep a
        // pointer to a deleted transform. Links further down are cut by CollectHierarchy.
        transform->RemoveFromParent(true);
        transform->SetFatherInternal(nullptr);
    }
    // A marked object counts at least itself, so 0 means the root was activating and nothing was
    // marked.
    if (count == 0)
        return;
    BatchDelete batch = BatchDelete::Begin(count);
    CollectHierarchy(batch, gameObject);
    BatchDelete::Commit(batch);
}

// Chooses the route by class and does nothing for null. skipDependencyCheck matters to components
// only. The pointer should be treated as dead afterwards, though a guard may have refused and left
// the object alive.
void DestroyObjectImmediate(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr)
        return;
    const int classID = object->GetClassID();
    if (IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic())) {
        DestroyComponentImmediate(*static_cast<Component*>(object), skipDependencyCheck);
    } else if (IsDerivedFromClassID(classID, Vexil::GameObject::GetClassIDStatic())) {
        DestroyGameObjectImmediate(*static_cast<GameObject*>(object));
    } else if (IsDerivedFromClassID(classID, kAssetBundleClassID)) {
        VEXIL_ERROR_OBJECT(
            "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
            "AssetBundle.",
            object->GetInstanceID());
    } else {
        // Any other kind has no owner or hierarchy to detach from here, so it is deleted directly.
        DeleteObject(object);
    }
}

// ---- Descriptions ----

std::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    if (IsScriptBehaviour(*object))
        type = GetScriptBehaviourHooks().scriptFullClassName(*object);
    else
        type = std::string(kEngineNamespacePrefix) + object->GetClassName();
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}

// ---- Queries ----

namespace {

// Walks the tagged active list in link order; stops when visit answers false.
template <class Visit>
void ForEachActiveWithTag(UInt16 tag, Visit visit)
{
    GameObjectListNode* lists = Vexil::GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    GameObjectListNode& head = lists[0];
    // The list is a ring closed by a head node that has no object of its own, so meeting the head
    // again ends the walk. The next link is read after visit returns, so visit must not unlink or
    // destroy the object it is given.
    for (GameObjectListNode* node = head.prev; node != nullptr && node != &head; node = node->prev) {
        if (node->owner != nullptr && node->owner->GetTag() == tag && !visit(*node->owner))
            return;
    }
}

// Resolves a game object to itself and a component to its owner, which may be null. Other kinds of
// object have no game object and answer null.
GameObject* GameObjectOf(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->GetClassID() == Vexil::GameObject::GetClassIDStatic())
        return static_cast<GameObject*>(object);
    if (IsDerivedFromClassID(object->GetClassID(), Vexil::Component::GetClassIDStatic()))
        return static_cast<Component*>(object)->GetGameObjectPtr();
    return nullptr;
}

}  // namespace

GameObject* FindGameObjectWithTag(UInt16 tag)
{
    GameObject* found = nullptr;
    ForEachActiveWithTag(tag, [&found](GameObject& gameObject) {
        found = &gameObject;
        // False ends the walk, so the first match is the result; true in the function below keeps
        // it going.
        return false;
    });
    return found;
}

// Matches are appended; whatever the vector already holds stays in place.
void FindGameObjectsWithTag(UInt16 tag, std::vector<GameObject*>& gameObjects)
{
    ForEachActiveWithTag(tag, [&gameObjects](GameObject& gameObject) {
        gameObjects.push_back(&gameObject);
        return true;
    });
}

Component* FindMainCamera()
{
    // Without a registered camera class no component can be one; the class-ID test alone would also accept
    // a stand-in registered under the number that is not a behaviour.
    if (GetClassRecord(kCameraClassID) == nullptr ||
        !IsDerivedFromClassID(kCameraClassID, Behaviour::GetClassIDStatic()))
        return nullptr;
    Component* found = nullptr;
    ForEachActiveWithTag(kMainCameraTag, [&found](GameObject& gameObject) {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            if (gameObject.GetComponentClassIDAtIndex(i) != kCameraClassID)
                continue;
            Component& camera = gameObject.GetComponentAtIndex(i);
            // The cast holds because the component has exactly the camera's class number, and that
            // class was shown above to derive from Behaviour. A disabled camera is passed over and
            // the search continues with the next component or object.
            if (static_cast<Behaviour&>(camera).GetEnabled()) {
                found = &camera;
                return false;
            }
        }
        return true;
    });
    return found;
}

// Starts with the object itself and then climbs to the root, so the nearest match wins. Whether an
// ancestor is active plays no part, and an ancestor transform without a game object is stepped
// over.
Component* FindComponentInParents(GameObject& gameObject, int classID)
{
    if (Component* own = gameObject.FindComponentByClassID(classID))
        return own;
    Transform* transform = gameObject.FindTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent()) {
        if (GameObject* owner = parent->GetGameObjectPtr()) {
            if (Component* found = owner->FindComponentByClassID(classID))
                return found;
        }
    }
    return nullptr;
}

// Script behaviours all share one engine class, so the class number cannot tell them apart and the
// script class has to. Asking for one without a script class finds nothing.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass)
{
    if (classID != kTransilBehaviourClassID)
        return gameObject.FindComponentDerivedFrom(classID);
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!IsScriptBehaviour(component))
            continue;
        // Only an existing script object is examined. A behaviour that has none yet is passed
        // over, since its class cannot be read from it.
        ScriptingObjectPtr wrapper = component.GetCachedScriptingObject();
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), scriptClass))
            return &component;
    }
    return nullptr;
}

namespace {

// The components whose class ID matches, of the game object and then of its descendants depth first. An inactive
// object's own are passed over unless includeInactive; its children are visited either way.
template <class Matches>
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, const Matches& matches,
                                 std::vector<Component*>& components)
{
    if (includeInactive || gameObject.IsActiveInHierarchy()) {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
            if (matches(gameObject.GetComponentClassIDAtIndex(i)))
                components.push_back(&gameObject.GetComponentAtIndex(i));
        }
    }
    Transform* transform = gameObject.FindTransform();
    if (transform == nullptr)
        return;
    // Reached for inactive objects as well. The recursion passes the same vector on, so a parent's
    // matches stand ahead of its children's.
    for (int i = 0; i < transform->GetChildrenCount(); ++i) {
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            CollectComponentsInChildren(*child, includeInactive, matches, components);
    }
}

}  // namespace

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                             std::vector<Component*>& components)
{
    // Accepts subclasses of classID, while the exact variant below takes that class alone and
    // always includes inactive objects.
    CollectComponentsInChildren(
        gameObject, includeInactive, [classID](int own) { return IsDerivedFromClassID(own, classID); }, components);
}

void GetComponentsInChildrenExact(GameObject& gameObject, int classID, std::vector<Component*>& components)
{
    CollectComponentsInChildren(
        gameObject, true, [classID](int own) { return own == classID; }, components);
}

// Works in two passes: it first records who is active, then delivers. An object activated by a
// receiver during delivery is not among the recorded IDs and does not get the message.
void SendMessageToEveryActiveGameObject(const MessageIdentifier& message, MessageData& data)
{
    // IDs, not pointers: a receiver may destroy or deactivate any game object, itself included.
    std::set<SInt32> ids;
    GameObjectListNode* lists = Vexil::GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    // The tag queries need only the first list; a message has to reach the objects on both.
    for (int list = 0; list < 2; ++list) {
        GameObjectListNode& head = lists[list];
        for (GameObjectListNode* node = head.prev; node != nullptr && node != &head; node = node->prev) {
            if (node->owner == nullptr)
                continue;
            // Every game object active in the hierarchy has its own flag set and so is on a list.
            if (node->owner->IsActiveInHierarchy())
                ids.insert(node->owner->GetInstanceID());
        }
    }
    // The set delivers in ascending ID order, once per object. Each ID is resolved again right
    // before use and the active state is tested again, because an earlier receiver may have
    // changed either.
    for (SInt32 id : ids) {
        Object* object = GetInstanceIDMap()->FindObject(id);
        if (object == nullptr || object->GetClassID() != Vexil::GameObject::GetClassIDStatic())
            continue;
        GameObject& gameObject = static_cast<GameObject&>(*object);
        if (gameObject.IsActiveInHierarchy())
            gameObject.SendMessageToComponents(message, data);
    }
}

std::string GetGameObjectPath(Object* object)
{
    GameObject* gameObject = GameObjectOf(object);
    Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
    if (transform == nullptr)
        return std::string();
    std::vector<const char*> names;
    // Collected from the object up to the root, the reverse of the order wanted. A transform
    // without a game object contributes an empty name, which leaves two slashes in a row.
    for (Transform* walk = transform; walk != nullptr; walk = walk->GetParent())
        names.push_back(walk->GetGameObjectPtr() != nullptr ? walk->GetGameObjectPtr()->GetName() : "");
    std::string path;
    // Runs backwards over the names: C, B, A becomes "A/B/C", with no slash after the last. The
    // test comes before the decrement, so the unsigned index handles 0 and an empty list without
    // wrapping into the body.
    for (size_t i = names.size(); i-- > 0;) {
        path += names[i];
        if (i != 0)
            path += '/';
    }
    return path;
}

std::string GetSceneHierarchyPathDescription(Object* object)
{
    const std::string path = GetGameObjectPath(object);
    // An object without a place in the hierarchy has no path, and then no label is returned
    // either.
    if (path.empty())
        return std::string();
    return "Scene hierarchy path \"" + path + "\"";
}

// ---- Script-facing ----

UInt16 ScriptTagNameToTag(const char* name)
{
    // The code after each raise relies on it not returning: here the name would be used as null,
    // and below, -1 would be narrowed to 65535.
    if (name == nullptr)
        RaiseNullReferenceException("Tag: tag name is null.");
    TagManager* tags = GetTagManagerPtr();
    // Without a tag manager no tag can be defined, so that case ends in the same exception as an
    // unknown name.
    const SInt32 tag = tags != nullptr ? tags->StringToTag(name) : -1;
    if (tag == -1)
        RaiseVexilException("Tag: %s is not defined.", name);
    return UInt16(tag);
}

Component* AddComponentFromScript(GameObject* gameObject, ScriptingClassPtr scriptType)
{
    if (scriptType == nullptr) {
        VEXIL_WARNING("AddComponent asking for invalid type");
        return nullptr;
    }
    // Taken before the add, since a callback during it may destroy the game object, and the log
    // entry at the end still needs the ID. Zero stands for no object.
    const SInt32 gameObjectID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;
    // Classes built on this base are script behaviours and are added under the shared class number
    // with their own script class. Any other type is taken for an engine class and looked up by
    // name.
    ScriptingClassPtr behaviourBase = GetBuiltinScriptingClass("TransilBehaviour", true);
    if (behaviourBase != nullptr && ScriptingClassIsSubclassOf(scriptType, behaviourBase)) {
        // The script layer's hooks find or make the script of the class when the behaviour takes it.
        classID = kTransilBehaviourClassID;
        scriptClass = scriptType;
    } else {
        const char* name = ScriptingClassGetName(scriptType);
        // Being known by name is enough here; whether the class is a component, and a concrete
        // one, is left to CanAddComponent.
        classID = ClassNameToID(name);
        if (classID == -1) {
            VEXIL_WARNING(
                FormatString("AddComponent asking for \"%s\" which is not a Vexil engine type.", name).c_str());
            return nullptr;
        }
    }
    // A destroyed game object (the caller passes null) is refused like any other failed add.
    std::string error;
    Component* component = nullptr;
    if (gameObject != nullptr)
        component = AddComponent(*gameObject, classID, scriptClass, &error);
    else
        error = "Can't add component to object that is being destroyed.";
    if (component == nullptr)
        LogMessage(error.c_str(), 0, "", __LINE__, kLogModeLog, gameObjectID);
    return component;
}
