/*
 * Hands out runtime instance IDs, registers objects under them in one process-wide map, and turns
 * IDs back into objects. A look-up tries the map first and may then go through the persistent
 * manager's hooks. InitializeObjectSystem has to run before objects are registered: without a map,
 * registration does nothing and the type searches find nothing. The mutex guards the ID counter
 * and map changes, while most look-ups read the map without it.
 */
#include "Runtime/Objects/InstanceID.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include <algorithm>

namespace {
constexpr SInt32 kFirstRuntimeInstanceIDCounter = -10;  // the first ID handed out is -12
// The counter moves before it is used, so the first ID after the jump is -10002.
constexpr SInt32 kManagersLoadedInstanceIDCounter = -10000;
constexpr size_t kInitialInstanceIDMapBuckets = 0x20000;

// Constructed at static initialisation (no allocation) and kept for the whole process.
Mutex s_ObjectMutex;
InstanceIDMap* s_InstanceIDMap = nullptr;
SInt32 s_RuntimeInstanceIDCounter = kFirstRuntimeInstanceIDCounter;  // under the object mutex

void InitializeObjectSystemHook(void*) { InitializeObjectSystem(); }
void CleanupObjectSystemHook(void*) { CleanupObjectSystem(); }
// The constant exists for its initialiser, which registers the hook pair during static
// initialisation.
const bool s_ObjectSystemHookRegistered =
    RegisterInitCleanupHook(nullptr, InitializeObjectSystemHook, CleanupObjectSystemHook, 0);
}  // namespace

void LockObjectMutex() { s_ObjectMutex.Lock(); }
void UnlockObjectMutex() { s_ObjectMutex.Unlock(); }

InstanceIDMap* GetInstanceIDMap() { return s_InstanceIDMap; }

void InitializeObjectSystem()
{
    (void)s_ObjectSystemHookRegistered;
    CreateClassRegistryStructures();
    AutoLock lock(s_ObjectMutex);
    // A repeated call keeps the existing map and its entries.
    if (s_InstanceIDMap == nullptr)
        s_InstanceIDMap = VexilNew<InstanceIDMap>(kMemBaseObject, kInitialInstanceIDMapBuckets);
    s_RuntimeInstanceIDCounter = kFirstRuntimeInstanceIDCounter;
}

void CleanupObjectSystem()
{
    {
        // The inner block releases the mutex before the class registry is destroyed. The order
        // mirrors start-up, where the registry is made first and the map second.
        AutoLock lock(s_ObjectMutex);
        VexilDelete(s_InstanceIDMap, kMemBaseObject);
        s_InstanceIDMap = nullptr;
    }
    DestroyClassRegistryStructures();
}

SInt32 TakeNextRuntimeInstanceIDUnlocked()
{
    // Both starting values are even, so steps of 2 keep runtime IDs even and negative: -12, -14,
    // -16.
    s_RuntimeInstanceIDCounter -= 2;
    return s_RuntimeInstanceIDCounter;
}

void AssignNewInstanceID(Object* object)
{
    if (object == nullptr)
        return;
    // One lock covers taking the ID and inserting the object, as the counter and the map both
    // require it.
    AutoLock lock(s_ObjectMutex);
    object->SetInstanceID(TakeNextRuntimeInstanceIDUnlocked());
    // Must come before registration: look-ups take no mutex, so another thread can find the object
    // as soon as it is in the map, and type searches read its class bits.
    SetClassIDFromQuery(object);
    RegisterObjectInIDMap(object);
}

void RegisterObjectInIDMap(Object* object)
{
    if (object == nullptr || s_InstanceIDMap == nullptr)
        return;
    // The key is read from the object, so its instance ID must be set by now.
    s_InstanceIDMap->Insert(object->GetInstanceID(), object);
}

void RegisterObjectInIDMapLocked(Object* object)
{
    AutoLock lock(s_ObjectMutex);
    RegisterObjectInIDMap(object);
}

// For an object that already has its ID; unlike AssignNewInstanceID it takes neither a new ID nor
// the mutex.
void SetClassIDAndRegister(Object* object)
{
    if (object == nullptr)
        return;
    SetClassIDFromQuery(object);
    RegisterObjectInIDMap(object);
}

void SetClassIDFromQuery(Object* object)
{
    if (object != nullptr)
        object->SetClassIDBits(object->ClassIDQuery());
}

// Entries keep their positions, nothing is compacted: with only 14 in the map, {12, 14, 16}
// becomes {12, 0, 16}.
void ClearLoadedInstanceIDs(SInt32* instanceIDs, int count)
{
    if (instanceIDs == nullptr || count <= 0 || s_InstanceIDMap == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        Object* object;
        if (s_InstanceIDMap->Find(instanceIDs[i], object))
            instanceIDs[i] = 0;
    }
}

void AdvanceRuntimeInstanceIDCounter()
{
    AutoLock lock(s_ObjectMutex);
    // The counter may only move down, or IDs would repeat. At -16 it jumps to -10000; at -10400 it
    // stays.
    if (s_RuntimeInstanceIDCounter >= kManagersLoadedInstanceIDCounter + 1)
        s_RuntimeInstanceIDCounter = kManagersLoadedInstanceIDCounter;
}

Object* PPtrToObject(SInt32 instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (s_InstanceIDMap != nullptr) {
        Object* object;
        if (s_InstanceIDMap->Find(instanceID, object))
            return object;
    }
    // Reached when the map has no such object; a negative ID gets null from this call.
    return LoadPersistentObject(instanceID);
}

Object* LoadPersistentObject(SInt32 instanceID)
{
    // Runtime IDs are negative and have no serialized object behind them, so the hook is asked for
    // positive IDs only.
    if (instanceID <= 0)
        return nullptr;
    return GetPersistentManagerHooks().loadObjectByInstanceID(instanceID);
}

Object* ResolveInstanceIDForRead(SInt32 instanceID, bool threaded)
{
    // The threaded path goes straight to the hook without consulting the map here.
    if (threaded)
        return instanceID == 0 ? nullptr : GetPersistentManagerHooks().loadObjectThreaded(instanceID);
    return PPtrToObject(instanceID);
}

Object* InstanceIDToObject(SInt32 instanceID, UInt32 flags)
{
    if ((flags & kInstanceIDToObjectNoLoad) == 0)
        return PPtrToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    {
        AutoLock lock(s_ObjectMutex);
        if (s_InstanceIDMap != nullptr) {
            Object* object;
            if (s_InstanceIDMap->Find(instanceID, object))
                return object;
        }
    }
    // The pending table's lock comes before the object mutex, so it is asked with the object mutex released.
    // An object integrated in between has left the table for the map: look there once more.
    if (Object* pending = GetPersistentManagerHooks().findPendingObject(instanceID))
        return pending;
    AutoLock lock(s_ObjectMutex);
    Object* object = nullptr;
    if (s_InstanceIDMap != nullptr)
        s_InstanceIDMap->Find(instanceID, object);
    return object;
}

bool IsObjectAvailable(SInt32 instanceID)
{
    if (instanceID == 0)
        return false;
    // A hit needs no hook; otherwise the manager is asked whether it could load the object, and
    // nothing is loaded here.
    if (s_InstanceIDMap != nullptr && s_InstanceIDMap->FindObject(instanceID) != nullptr)
        return true;
    return GetPersistentManagerHooks().canLoadObject(instanceID);
}

void InstanceIDToFileAndPathID(SInt32 instanceID, LocalSerializedObjectIdentifier& identifier)
{
    // Cleared first, so ID 0 yields file 0 and path 0 without calling the hook.
    identifier.m_FileID = 0;
    identifier.m_PathID = 0;
    if (instanceID != 0)
        GetSerializationHooks().instanceIDToFileAndPathID(instanceID, identifier.m_FileID, identifier.m_PathID);
}

void FileAndPathIDToInstanceID(const LocalSerializedObjectIdentifier& identifier, SInt32& instanceID)
{
    // A path ID of 0 means no object, whatever the file ID says.
    instanceID = identifier.m_PathID == 0
                     ? 0
                     : GetSerializationHooks().fileAndPathIDToInstanceID(identifier.m_FileID, identifier.m_PathID);
}

namespace {
template <class Walk>
void VisitForType(SInt32 instanceID, Object* object, void* userData)
{
    Walk& walk = *static_cast<Walk*>(userData);
    // An entry erased during the walk can arrive with a null object, because the map reads the key
    // before the value.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), walk.classID))
        return;
    // Counted before the container is checked, so a null container gives a pure count.
    ++walk.count;
    if (walk.container != nullptr)
        walk.Append(instanceID, object);
}

struct IDWalk {
    int classID;
    std::vector<SInt32>* container;
    size_t count;
    void Append(SInt32 instanceID, Object*) { container->push_back(instanceID); }
};
struct ObjectWalk {
    int classID;
    std::vector<Object*>* container;
    size_t count;
    void Append(SInt32, Object* object) { container->push_back(object); }
};
struct DynamicArrayWalk {
    int classID;
    dynamic_array<Object*>* container;
    size_t count;
    void Append(SInt32, Object* object) { container->push_back(object); }
};

template <class Walk, class Container>
size_t FindOfType(int classID, Container* container)
{
    if (s_InstanceIDMap == nullptr)
        return 0;
    // Filled by position: each walk type must keep the order class ID, container, count.
    Walk walk{classID, container, 0};
    s_InstanceIDMap->ForEachEntry(VisitForType<Walk>, &walk);
    return walk.count;
}

// Negative runtime IDs sort before positive ones, and among them the newest, being lowest, comes
// first.
bool ObjectIDLess(const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); }
}  // namespace

size_t FindObjectIDsOfType(int classID, std::vector<SInt32>* instanceIDs, bool sorted)
{
    const size_t count = FindOfType<IDWalk>(classID, instanceIDs);
    // The sort covers the whole vector, including what the caller had in it: {7} with 5 and 3
    // found becomes {3, 5, 7}, and 2 is returned.
    if (instanceIDs != nullptr && sorted && count != 0)
        std::sort(instanceIDs->begin(), instanceIDs->end());
    return count;
}

size_t FindObjectsOfType(int classID, std::vector<Object*>* objects, bool sorted)
{
    const size_t count = FindOfType<ObjectWalk>(classID, objects);
    // The comparison dereferences every element, so pointers already in the vector must not be
    // null.
    if (objects != nullptr && sorted && count != 0)
        std::sort(objects->begin(), objects->end(), ObjectIDLess);
    return count;
}

size_t FindObjectsOfTypeSorted(int classID, dynamic_array<Object*>* objects, bool sorted)
{
    const size_t count = FindOfType<DynamicArrayWalk>(classID, objects);
    // Without the flag the objects stay in the map's bucket order.
    if (objects != nullptr && sorted && count != 0)
        std::sort(objects->begin(), objects->end(), ObjectIDLess);
    return count;
}
