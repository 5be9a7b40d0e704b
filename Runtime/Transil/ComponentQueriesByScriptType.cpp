/*
 * Answers script code's component queries in three stages. The requested type is first turned into
 * a filter, by engine class ID or by script class; a Search then applies the filter to one object,
 * a subtree or a chain of parents; last, the native components found are turned into script
 * wrappers and delivered as a single object, a new array or the contents of a caller's list.
 * Native pointers are collected before any wrapper is made, so the result's size is known when its
 * array is allocated.
 */
#include "Runtime/Transil/ComponentQueriesByScriptType.h"

#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Transil/TransilBehaviour.h"

namespace {

// The components a query found: the first few in place (most objects hold a handful), the rest in a temporary
// array, so that a query of a few makes no allocation.
struct FoundComponents {
    static constexpr size_t kInPlace = 16;
    Vexil::Component* inPlace[kInPlace];
    size_t count = 0;
    dynamic_array<Vexil::Component*> more{kMemTempAlloc};

    void push_back(Vexil::Component* component)
    {
        if (count < kInPlace)
            inPlace[count] = component;
        else
            more.push_back(component);
        ++count;
    }
    size_t size() const { return count; }
    // Index 15 is the last one in place; index 17 reads more[1]. There is no bounds check, so i
    // must be below size().
    Vexil::Component* operator[](size_t i) const { return i < kInPlace ? inPlace[i] : more[i - kInPlace]; }
};

// The script class of a script behaviour: its cache's class, null while its script is missing.
ScriptingClassPtr BehaviourScriptClass(Vexil::Component& behaviour)
{
    return static_cast<TransilBehaviour&>(behaviour).GetClass();
}

bool Matches(const ComponentTypeFilter& filter, int classID, Vexil::Component& component)
{
    if (filter.kind == ComponentTypeFilterKind::kByClassID)
        return IsDerivedFromClassID(classID, filter.classID);
    // This test must come before the script class is read: BehaviourScriptClass casts without
    // checking, which is valid only for script behaviours.
    if (classID != TransilBehaviour::GetClassIDStatic())
        return false;
    ScriptingClassPtr scriptClass = BehaviourScriptClass(component);
    return scriptClass != nullptr && ScriptingClassIsSubclassOf(scriptClass, filter.scriptClass);
}

// State of one walk. A single-result query stores its match in `single` and leaves `found` empty;
// other queries append to `found`. The query and the result store are held by reference and must
// outlive the search.
struct Search {
    const ComponentQuery& query;
    ComponentTypeFilter filter;
    FoundComponents& found;
    Vexil::Component* single = nullptr;

    // True when the search is over (a single result was found).
    bool Examine(Vexil::GameObject& gameObject)
    {
        // False means "go on", not "nothing below": Descend still visits the children of a skipped
        // object, and each is tested for itself.
        if (!query.includeInactive && !gameObject.IsActiveInHierarchy())
            return false;
        const Vexil::GameObject::Container& components = gameObject.GetComponentContainer();
        for (size_t i = 0; i < components.size(); ++i) {
            if (!Matches(filter, components[i].classID, *components[i].component))
                continue;
            if (query.singleResult) {
                single = components[i].component;
                return true;
            }
            found.push_back(components[i].component);
        }
        return false;
    }

    // Pre-order: the object, then each child's subtree in child order.
    bool Descend(Vexil::GameObject& gameObject)
    {
        if (Examine(gameObject))
            return true;
        Transform* transform = gameObject.FindTransform();
        if (transform == nullptr)
            return false;
        for (int i = 0; i < transform->GetChildrenCount(); ++i) {
            Vexil::GameObject* child = transform->GetChild(i).GetGameObjectPtr();
            if (child != nullptr && Descend(*child))
                return true;
        }
        return false;
    }

    // Nearest first: the start object, then its parent, up to the root. The walk ends early at a
    // single result, or where an object has no transform or a parent transform has no game object.
    void Ascend(Vexil::GameObject& start)
    {
        for (Vexil::GameObject* gameObject = &start; gameObject != nullptr;) {
            if (Examine(*gameObject))
                return;
            Transform* transform = gameObject->FindTransform();
            Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
            gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }
    }
};

ScriptingClassPtr ComponentClass()
{
    TransilManager* manager = GetTransilManager();
    return manager != nullptr ? manager->GetCommonClasses().m_Component : nullptr;
}

// Where a List`1 class keeps its item array, size and version; the offsets are -1 when it has not all three.
struct ListFields {
    ScriptingClassPtr listClass = nullptr;
    int items = -1;
    int size = -1;
    int version = -1;
};

// The fields of a list class, found by name once for each of the last few classes (class records live as long as
// the program): a query into a list is made for every object a layout or a search visits.
const ListFields& ListFieldsOf(ScriptingClassPtr listClass)
{
    constexpr size_t kRecent = 4;
    // One cache per thread, so no lock is needed. The slots are replaced in turn: with four
    // classes held, a fifth overwrites the oldest entry, and the reference returned for that entry
    // then describes the new class.
    thread_local ListFields recent[kRecent];
    thread_local size_t next = 0;
    for (const ListFields& fields : recent)
        if (fields.listClass == listClass)
            return fields;
    ListFields& fields = recent[next];
    next = (next + 1) % kRecent;
    ScriptingFieldPtr itemsField = GetGenericListItemsField(listClass);
    ScriptingFieldPtr sizeField = ScriptingClassGetField(listClass, "m_Size");
    ScriptingFieldPtr versionField = ScriptingClassGetField(listClass, "m_Version");
    // The class is recorded even when a field is missing. Its offsets then stay -1, and the next
    // query with that class is answered from the cache instead of repeating the failed lookups.
    fields = ListFields{};
    fields.listClass = listClass;
    if (itemsField != nullptr && sizeField != nullptr && versionField != nullptr) {
        fields.items = ScriptingFieldGetOffset(itemsField);
        fields.size = ScriptingFieldGetOffset(sizeField);
        fields.version = ScriptingFieldGetOffset(versionField);
    }
    return fields;
}

// The List`1's item array, size and version, filled in place.
void FillList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, const FoundComponents& found)
{
    const ListFields& fields = ListFieldsOf(ScriptingObjectGetClass(list));
    // Writing through an offset of -1 would corrupt memory, so a class without the three fields is
    // left untouched.
    if (fields.items < 0 || fields.size < 0 || fields.version < 0)
        return;
    char* base = reinterpret_cast<char*>(list);
    ScriptingArrayPtr& items = *reinterpret_cast<ScriptingArrayPtr*>(base + fields.items);
    const SInt32 count = SInt32(found.size());
    // A large enough array is reused without allocating. A short one is replaced by one of exactly
    // `count` slots; its old contents need no copying because the query overwrites the whole list.
    if (ScriptingArrayLength(items) < count)
        items = ScriptingArrayNew(elementClass, count);
    for (SInt32 i = 0; i < count; ++i)
        ScriptingArraySetObject(items, i, GetOrCreateScriptingObject(found[size_t(i)]));
    // With 5 results in an array of 8, slots 5 to 7 are cleared; otherwise they would keep their
    // old objects reachable for the garbage collector.
    for (SInt32 i = count; i < ScriptingArrayLength(items); ++i)
        ScriptingArraySetObject(items, i, nullptr);
    *reinterpret_cast<SInt32*>(base + fields.size) = count;
    // A List`1 enumerator compares versions, so a loop running over the list can notice that its
    // contents changed.
    ++*reinterpret_cast<SInt32*>(base + fields.version);
}

}  // namespace

ComponentTypeFilter MakeComponentTypeFilter(ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingTypeObjectToClass(type);
    TransilManager* manager = GetTransilManager();
    // -1 stands for "no engine class" and is also used when there is no manager, so the type is
    // then matched by script class.
    const int classID = manager != nullptr ? manager->ClassIDForClass(klass) : -1;
    if (classID != -1)
        return {ComponentTypeFilterKind::kByClassID, classID, nullptr};
    return {ComponentTypeFilterKind::kByScriptClass, -1, klass};
}

ScriptingObjectPtr QueryComponentsOfScriptType(const ComponentQuery& query)
{
    if (query.type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    FoundComponents found;
    Search search{query, MakeComponentTypeFilter(query.type), found};
    if (query.gameObject != nullptr) {
        if (!query.recursive)
            search.Examine(*query.gameObject);
        else if (query.direction == 0)
            search.Descend(*query.gameObject);
        else if (query.direction == 1)
            search.Ascend(*query.gameObject);
    }
    // A single result takes precedence over a list: resultList is not touched, even when one was
    // given.
    if (query.singleResult)
        return search.single != nullptr ? GetOrCreateScriptingObject(search.single) : nullptr;

    // For a list this class matters only if its item array has to be replaced.
    ScriptingClassPtr elementClass = query.typedResult ? ScriptingTypeObjectToClass(query.type) : ComponentClass();
    if (query.resultList != nullptr) {
        FillList(query.resultList, elementClass, found);
        return nullptr;
    }
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, SInt32(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        ScriptingArraySetObject(array, SInt32(i), GetOrCreateScriptingObject(found[i]));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

ScriptingObjectPtr FindComponentOfScriptType(Vexil::GameObject& gameObject, ScriptingObjectPtr type)
{
    ComponentTypeFilter filter = MakeComponentTypeFilter(type);
    // An engine class can be looked up on the object directly, without building a result store. A
    // null type is kept out of this branch and goes on to the query, which raises the exception.
    if (type != nullptr && filter.kind == ComponentTypeFilterKind::kByClassID) {
        Vexil::Component* component = gameObject.FindComponentDerivedFrom(filter.classID);
        if (component == nullptr)
            return nullptr;
        ScriptingObjectPtr wrapper = component->GetCachedScriptingObject();
        return wrapper != nullptr ? wrapper : GetOrCreateScriptingObject(component);
    }
    // This object alone, the first match, inactive objects included: the direct lookup above does
    // not ask about activity either.
    ComponentQuery query{&gameObject, type, nullptr, false, true, true, 0, false};
    return QueryComponentsOfScriptType(query);
}
