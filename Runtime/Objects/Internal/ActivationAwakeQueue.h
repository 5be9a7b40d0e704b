#pragma once
// The awake pass of a game object's activation: the components of newly active objects, awoken in class
// groups. It stands in for the engine's awake queue (LoadedObjectQueue: Add, then AwakeObjects(8, false))
// until that queue is part of this library; GameObject::ActivateAwakeRecursively is its only user, so the
// swap is local to GameObject.cpp.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Serialization/SerializationTypes.h"

class Object;

class ActivationAwakeQueue {
public:
    static constexpr int kQueueCount = 9;

    ActivationAwakeQueue();
    void Add(Object& object);
    // Queue 0 to 8; each entry's ID is looked up again, so objects destroyed by an earlier awake are skipped.
    void AwakeObjects(int awakeMode);

    // The queue a class's objects join (animators 6, scripts 8, terrain data 7, rigid bodies 2, 2D colliders 3,
    // game objects and components 5, canvases 4, managers 0, assets 1).
    static int QueueForClass(int classID);

private:
    struct Entry {
        Object* object;
        SInt32 instanceID;
        SInt32 classID;
    };
    dynamic_array<Entry> m_Queues[kQueueCount];
};
