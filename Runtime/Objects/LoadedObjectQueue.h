#pragma once
// The awake-from-load queue: objects that come into existence in bulk (read from a file, cloned, components
// of a game object being activated) are registered and then awoken in class order, whatever order they were
// read in: managers, assets, rigid bodies, 2D colliders, canvases, game objects with their components,
// animators, terrain data, scripts. Main thread, except that RegisterAll takes the object mutex.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

struct LoadedObjectEntry {
    Object* object;
    SInt32 instanceID;
    SInt32 classID;
};

class LoadedObjectQueue {
public:
    static constexpr int kQueueCount = 9;

    // Every queue's buffer carries the label: TempAlloc for the queues of integration, activation and
    // instantiation, Serialization for the one a level load keeps.
    explicit LoadedObjectQueue(MemoryLabel label);
    LoadedObjectQueue(const LoadedObjectQueue&) = delete;
    LoadedObjectQueue& operator=(const LoadedObjectQueue&) = delete;

    // Room for n entries in queues 1 to 8 (the managers' queue stays small).
    void Reserve(size_t count);
    // Appends an existing object to the queue of its class.
    void Add(Object* object);
    // Under the object mutex: every object's class ID into its header, then into the instance-ID map.
    void RegisterAll();
    // Sorts the queue by ascending instance ID, then awakes it in that order.
    void AwakeQueueSortedByID(int queue, int awakeMode);
    // Every queue, from 0 to 8, sorted by ID, with the mode of loaded data.
    void AwakeAllSortedByID();
    // Every queue in insertion order, except scripts by execution order (ties: larger instance ID first);
    // with checkConsistency, each queue's objects are checked before they are awoken.
    void AwakeObjects(int awakeMode, bool checkConsistency);
    void ClearQueue(int queue);
    void Clear();

    const dynamic_array<LoadedObjectEntry>& GetQueue(int queue) const { return m_Queues[queue]; }
    size_t Size() const;

    // The queue an object of the class goes into.
    static int QueueForClassID(int classID);

private:
    dynamic_array<LoadedObjectEntry> m_Queues[kQueueCount];
};

// 0 unless the ID names a live object deriving from the script behaviour class; then its script's
// execution order (0 when it has no script).
SInt32 GetScriptExecutionOrder(SInt32 instanceID);
