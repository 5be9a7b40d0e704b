#pragma once
// LoadOperation: loads a list of persistent objects on the loading thread, then integrates them on the main
// thread in slices of a few milliseconds. Textures, meshes and animation clips enter the integration queue
// as soon as they are read, so their main-thread work can start while the loading thread continues.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Persistence/InstanceIDQueue.h"

class Object;

class LoadOperation : public PreloadManagerOperation {
public:
    LoadOperation();
    ~LoadOperation() override;

    // Loads the object IDs under the persistent manager's main mutex, then queues every object still
    // waiting for integration; the progress ends at 1.0.
    void RunOnLoadingThread() override;
    // True once the queue is drained and no procedural material of this load still waits.
    bool IntegrateWithBudget(int budgetMilliseconds) override;
    // Uploads the textures loaded off the main thread and frees the integration queue.
    void FinishOnMainThread() override;

    // Integrates queued objects until the budget (whole milliseconds) is spent; true only when the queue
    // was already empty, so a call that drains it answers false. Never waits for the integration mutex.
    bool IntegrateQueuedObjects(int budgetMilliseconds);

    // The persistent manager's per-object function: user data is the integration queue.
    static void OnObjectLoaded(Object* object, void* userData);

    // Filled before the operation is queued; emptied and freed by RunOnLoadingThread.
    dynamic_array<SInt32>& GetObjectIDs() { return m_ObjectIDs; }
    InstanceIDQueue& GetIntegrationQueue() { return m_IntegrationQueue; }

protected:
    dynamic_array<SInt32> m_ObjectIDs;
    InstanceIDQueue m_IntegrationQueue;
};
