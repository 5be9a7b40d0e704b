/*
 * Sorts added objects into numbered queues by class ID and awakes them from queue 0 upwards, so a
 * class's queue number is its place in the awake order.
 */
#include "Runtime/Objects/Internal/ActivationAwakeQueue.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"

#include <algorithm>

ActivationAwakeQueue::ActivationAwakeQueue()
{
    for (dynamic_array<Entry>& queue : m_Queues)
        queue.set_memory_label(kMemTempAlloc);
}

// The first match wins, so the order of the tests matters: exact IDs come before the broad base
// class tests for 2 and 9. A script, 114, thus gets 8 without reaching the test for 2. Classes
// that match nothing get 1.
int ActivationAwakeQueue::QueueForClass(int classID)
{
    if (classID == 95)
        return 6;
    if (classID == 114)
        return 8;
    if (classID == 156)
        return 7;
    if (classID == 50 || classID == 54)
        return 2;
    if (IsDerivedFromClassID(classID, 53))
        return 3;
    if (classID == 1)
        return 5;
    if (classID == 223)
        return 4;
    if (IsDerivedFromClassID(classID, 2))
        return 5;
    if (IsDerivedFromClassID(classID, 9))
        return 0;
    return 1;
}

void ActivationAwakeQueue::Add(Object& object)
{
    const int classID = object.GetClassID();
    m_Queues[QueueForClass(classID)].push_back(Entry{&object, object.GetInstanceID(), classID});
}

void ActivationAwakeQueue::AwakeObjects(int awakeMode)
{
    // Scripts: without script execution orders every order is equal, and then the larger ID comes first.
    dynamic_array<Entry>& scripts = m_Queues[8];
    // IDs 12, -4 and 30 are awoken as 30, 12, -4.
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const Entry& a, const Entry& b) { return a.instanceID > b.instanceID; });
    for (dynamic_array<Entry>& queue : m_Queues) {
        for (size_t i = 0; i < queue.size(); ++i) {
            Object* object = PPtrToObject(queue[i].instanceID);
            if (object != nullptr)
                object->AwakeFromLoad(awakeMode);
        }
        queue.release();
    }
}
