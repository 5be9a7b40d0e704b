/*
 * Sorts objects into nine queues by class and awakes them queue by queue. Add files an object
 * under the queue its class ID selects, RegisterAll makes the queued objects findable by ID, and
 * the awake methods then look each entry up by that ID again. Registration therefore comes before
 * awaking for objects that are not yet in the map. The queues hold entries, not ownership:
 * clearing them destroys no object.
 */
#include "Runtime/Objects/LoadedObjectQueue.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"

#include <algorithm>
#include <vector>

namespace {
// Class IDs the order depends on.
constexpr int kRigidbody2DClassID = 50;
constexpr int kCollider2DClassID = 53;
constexpr int kRigidbodyClassID = 54;
constexpr int kAnimatorClassID = 95;
constexpr int kQueuedTransilBehaviourClassID = 114;
constexpr int kTerrainDataClassID = 156;
constexpr int kCanvasClassID = 223;

// These numbers are the awake order, because the awake loops walk the queues from 0 upwards.
// Renumbering one changes when its classes awake, and each must stay below kQueueCount.
constexpr int kManagersQueue = 0;
constexpr int kAssetsQueue = 1;
constexpr int kRigidbodiesQueue = 2;
constexpr int kColliders2DQueue = 3;
constexpr int kCanvasesQueue = 4;
constexpr int kGameObjectsQueue = 5;
constexpr int kAnimatorsQueue = 6;
constexpr int kTerrainDataQueue = 7;
constexpr int kScriptsQueue = 8;

bool ValidQueue(int queue) { return queue >= 0 && queue < LoadedObjectQueue::kQueueCount; }

// An earlier awake may have destroyed a later object: each call looks the object up again.
Object* Dereference(const LoadedObjectEntry& entry) { return PPtrToObject(entry.instanceID); }

void SortByInstanceID(dynamic_array<LoadedObjectEntry>& queue)
{
    std::sort(queue.begin(), queue.end(),
              [](const LoadedObjectEntry& a, const LoadedObjectEntry& b) { return a.instanceID < b.instanceID; });
}

void SortByExecutionOrder(dynamic_array<LoadedObjectEntry>& queue)
{
    struct Keyed {
        SInt32 order;
        LoadedObjectEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(queue.size());
    // Each order is fetched once, before the sort, so the comparison below makes no object lookups
    // and sees fixed keys.
    for (const LoadedObjectEntry& entry : queue)
        keyed.push_back({GetScriptExecutionOrder(entry.instanceID), entry});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order)
            return a.order < b.order;
        // With equal orders, ID -4 goes before -8, the reverse of SortByInstanceID. The tie-break
        // also makes the result independent of insertion order, which std::sort does not keep for
        // equal elements.
        return a.entry.instanceID > b.entry.instanceID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        queue[i] = keyed[i].entry;
}
}  // namespace

LoadedObjectQueue::LoadedObjectQueue(MemoryLabel label)
{
    for (dynamic_array<LoadedObjectEntry>& queue : m_Queues)
        queue.set_memory_label(label);
}

int LoadedObjectQueue::QueueForClassID(int classID)
{
    if (classID == kAnimatorClassID)
        return kAnimatorsQueue;
    if (classID == kQueuedTransilBehaviourClassID)
        return kScriptsQueue;
    if (classID == kTerrainDataClassID)
        return kTerrainDataQueue;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return kRigidbodiesQueue;
    // The specific tests must stay above the general component test: a 2D collider is a component
    // too and would otherwise land in the game objects' queue.
    if (IsDerivedFromClassID(classID, kCollider2DClassID))
        return kColliders2DQueue;
    if (classID == Vexil::GameObject::GetClassIDStatic())
        return kGameObjectsQueue;
    if (classID == kCanvasClassID)
        return kCanvasesQueue;
    if (IsDerivedFromClassID(classID, Vexil::Component::GetClassIDStatic()))
        return kGameObjectsQueue;
    if (IsDerivedFromClassID(classID, GameManager::GetClassIDStatic()))
        return kManagersQueue;
    return kAssetsQueue;
}

void LoadedObjectQueue::Reserve(size_t count)
{
    for (int q = 1; q < kQueueCount; ++q)
        m_Queues[q].reserve(count);
}

void LoadedObjectQueue::Add(Object* object)
{
    if (object == nullptr)
        return;
    // The header's class bits are written at registration; an object read but not yet registered answers
    // through its class's own query.
    SInt32 classID = object->GetClassID();
    if (classID == 0)
        classID = object->ClassIDQuery();
    // The ID and class are copied into the entry, so later steps can look the object up without
    // touching a pointer that may have gone stale.
    m_Queues[QueueForClassID(classID)].push_back({object, object->GetInstanceID(), classID});
}

void LoadedObjectQueue::RegisterAll()
{
    LockObjectMutex();
    for (const dynamic_array<LoadedObjectEntry>& queue : m_Queues) {
        // This uses the stored pointer, since the ID may not be findable yet; every queued object
        // must still exist when RegisterAll runs.
        for (const LoadedObjectEntry& entry : queue)
            SetClassIDAndRegister(entry.object);
    }
    UnlockObjectMutex();
}

void LoadedObjectQueue::AwakeQueueSortedByID(int queue, int awakeMode)
{
    if (!ValidQueue(queue))
        return;
    dynamic_array<LoadedObjectEntry>& entries = m_Queues[queue];
    // Sorted once only: an entry that an awake appends to this queue is still reached, but at the
    // end, wherever its ID would have placed it.
    SortByInstanceID(entries);
    // Indexed: an awake may add to the queues.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Object* object = Dereference(entries[i]))
            object->AwakeFromLoad(awakeMode);
    }
}

void LoadedObjectQueue::AwakeAllSortedByID()
{
    for (int q = 0; q < kQueueCount; ++q)
        AwakeQueueSortedByID(q, kDidLoadFromDisk);
}

void LoadedObjectQueue::AwakeObjects(int awakeMode, bool checkConsistency)
{
    SortByExecutionOrder(m_Queues[kScriptsQueue]);
    for (dynamic_array<LoadedObjectEntry>& entries : m_Queues) {
        if (checkConsistency) {
            // The whole queue is checked before its first awake. An entry appended by an awake in
            // the loop below is awoken without a check, and one added to an earlier queue is not
            // reached in this call.
            for (size_t i = 0; i < entries.size(); ++i) {
                if (Object* object = Dereference(entries[i]))
                    object->CheckConsistency();
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (Object* object = Dereference(entries[i]))
                object->AwakeFromLoad(awakeMode);
        }
    }
}

void LoadedObjectQueue::ClearQueue(int queue)
{
    if (ValidQueue(queue))
        m_Queues[queue].release();
}

void LoadedObjectQueue::Clear()
{
    for (dynamic_array<LoadedObjectEntry>& queue : m_Queues)
        queue.release();
}

size_t LoadedObjectQueue::Size() const
{
    size_t size = 0;
    for (const dynamic_array<LoadedObjectEntry>& queue : m_Queues)
        size += queue.size();
    return size;
}

SInt32 GetScriptExecutionOrder(SInt32 instanceID)
{
    Object* object = PPtrToObject(instanceID);
    // The class test guards the hook, which is handed only objects of the script behaviour class
    // or a class derived from it.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), kQueuedTransilBehaviourClassID))
        return 0;
    return GetScriptBehaviourHooks().scriptExecutionOrder(object);
}
