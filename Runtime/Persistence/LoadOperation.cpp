#include "Runtime/Persistence/LoadOperation.h"

#include "Runtime/Foundation/ProcessorTicks.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/TextureLoadHooks.h"

namespace {

constexpr int kTextureClassID = 27;
constexpr int kMeshClassID = 43;
constexpr int kAnimationClipClassID = 74;
constexpr float kBundleLoadedProgressScale = 0.9f;

}  // namespace

LoadOperation::LoadOperation() : m_ObjectIDs(kMemDynamicArray), m_IntegrationQueue(kMemSerialization) {}

LoadOperation::~LoadOperation() = default;

void LoadOperation::OnObjectLoaded(Object* object, void* userData)
{
    if (object == nullptr || userData == nullptr)
        return;
    // Read on the loading thread and not registered yet: the header holds no class ID, the query does.
    const int classID = object->ClassIDQuery();
    if (!IsDerivedFromClassID(classID, kTextureClassID) && !IsDerivedFromClassID(classID, kMeshClassID) &&
        !IsDerivedFromClassID(classID, kAnimationClipClassID))
        return;
    // Another push of the same ID follows with the pending objects; a failure here only delays it.
    static_cast<InstanceIDQueue*>(userData)->Push(object->GetInstanceID());
}

void LoadOperation::RunOnLoadingThread()
{
    PersistentManager& manager = GetPersistentManager();
    const TextureLoadHooks& textures = GetTextureLoadHooks();
    if (ProceduralMaterialQueue* materials = textures.getProceduralMaterialQueue())
        textures.beginLoadBatch(materials);

    LoadProgress progress;
    progress.progressOutput = &m_Progress;
    progress.scale = kBundleLoadedProgressScale;
    progress.total = float(m_ObjectIDs.size());
    progress.done = 0.0f;
    progress.userData = &m_IntegrationQueue;
    progress.objectLoaded = &LoadOperation::OnObjectLoaded;

    manager.Lock();
    manager.LoadObjectsThreaded(m_ObjectIDs.data(), m_ObjectIDs.size(), &progress);
    manager.QueuePendingForIntegration(m_IntegrationQueue);
    manager.Unlock();

    m_ObjectIDs.release();
    m_Progress = 1.0f;
}

bool LoadOperation::IntegrateQueuedObjects(int budgetMilliseconds)
{
    if (m_IntegrationQueue.GetUsedBytes() == 0)
        return true;
    PersistentManager& manager = GetPersistentManager();
    Mutex& integrationMutex = manager.GetIntegrationMutex();
    if (!integrationMutex.TryLock())
        return false;
    const UInt64 start = GetProcessorTicks();
    for (;;) {
        const UInt64 elapsedMilliseconds = TicksToNanoseconds(GetProcessorTicks() - start) / 1000000;
        if (budgetMilliseconds <= 0 || elapsedMilliseconds >= UInt64(budgetMilliseconds)) {
            integrationMutex.Unlock();
            return false;
        }
        SInt32 instanceID;
        if (!m_IntegrationQueue.Pop(instanceID)) {
            // The loading thread has not published more yet; the next update continues.
            integrationMutex.Unlock();
            return false;
        }
        // Releases the integration mutex before the object's after-load step.
        manager.IntegrateObject(instanceID);
        if (!integrationMutex.TryLock())
            return false;
    }
}

bool LoadOperation::IntegrateWithBudget(int budgetMilliseconds)
{
    if (!IntegrateQueuedObjects(budgetMilliseconds))
        return false;
    const TextureLoadHooks& textures = GetTextureLoadHooks();
    ProceduralMaterialQueue* materials = textures.getProceduralMaterialQueue();
    return materials == nullptr || textures.isBatchFinished(materials);
}

void LoadOperation::FinishOnMainThread()
{
    GetTextureLoadHooks().uploadPendingTextures();
    m_IntegrationQueue.FreeBlocks();
}
