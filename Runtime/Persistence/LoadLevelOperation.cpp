/*
 * Loads a level in two phases. The loading thread reads the preload list, picks the level's
 * objects by class and load mode, loads them with the shared assets, and splits the results: scene
 * objects go to the awake queue, other pending objects to the integration queue. The main thread
 * then lets the base class finish, passes the awake queue to the hook for the mode and releases
 * the load's data. The files are closed at the end of the first phase, so the hooks work from the
 * queues.
 */
#include "Runtime/Persistence/LoadLevelOperation.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Persistence/Internal/PreloadData.h"
#include "Runtime/Persistence/Internal/UnloadUnusedAssetsOperation.h"
#include "Runtime/Persistence/LevelLoadHooks.h"
#include "Runtime/Persistence/LoadedBundleRegistry.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Persistence/TextureLoadHooks.h"

#include <vector>

namespace {

constexpr SInt64 kPreloadDataPathID = 1;
constexpr float kLoadedProgressScale = 0.9f;

constexpr int kLightmapSettingsClassID = 157;
constexpr int kUnregisteredLevelManagerClassID = 196;  // kept like LightmapSettings; no such class here

// Assets: integrated through the integration queue, never awoken as part of the scene.
constexpr int kAssetClassIDs[] = {21 /* Material */, 213 /* Sprite */, 27 /* Texture */, 74 /* AnimationClip */,
                                  43 /* Mesh */};

// Derived classes count too: a class derived from Texture matches through entry 27.
bool IsAssetClass(int classID)
{
    for (int assetClassID : kAssetClassIDs) {
        if (IsDerivedFromClassID(classID, assetClassID))
            return true;
    }
    return false;
}

// Global managers are left out in every mode. Other level managers depend on the mode: in mode 1
// LightmapSettings (157) gives false and is kept, while a manager outside the two exceptions gives
// true; in mode 0 both are kept.
bool SkipsLevelObject(int classID, int mode)
{
    if (IsDerivedFromClassID(classID, GlobalGameManager::GetClassIDStatic()))
        return true;
    // An additive level keeps the scene's settings; only its lightmaps come along.
    return mode == LoadLevelOperation::kLoadLevelAdditive &&
           IsDerivedFromClassID(classID, LevelGameManager::GetClassIDStatic()) && classID != kLightmapSettingsClassID &&
           classID != kUnregisteredLevelManagerClassID;
}

}  // namespace

LoadLevelOperation* LoadLevelOperation::Create(const std::string& levelPath, const std::string& assetPath,
                                               int levelIndex, int mode, bool mustFinishNow)
{
    LoadLevelOperation* operation = new LoadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_AssetPath = assetPath;
    operation->m_Mode = mode;
    operation->m_LevelIndex = levelIndex;
    operation->m_MustFinishNow = mustFinishNow;
    // Every field is set before this call, because the loading thread can take the operation once
    // it is queued.
    PreloadManager::Instance().AddToQueue(operation);
    if (mode == kLoadLevelSingle)
        UnloadUnusedAssetsOperation::Create(true)->Release();
    return operation;
}

LoadLevelOperation::LoadLevelOperation()
    : m_AllowSceneActivation(true),
      m_PreloadInstanceIDs(kMemDynamicArray),
      m_LevelIndex(-1),
      m_Mode(kLoadLevelSingle),
      m_MustFinishNow(false),
      m_AwakeQueue(kMemSerialization)
{
}

LoadLevelOperation::~LoadLevelOperation() = default;

bool LoadLevelOperation::GetAllowSceneActivation() const
{
    // Pairs with the release store in SetAllowSceneActivation: a thread that sees the new value
    // also sees what the setter wrote before it.
    return m_AllowSceneActivation.load(std::memory_order_acquire);
}
void LoadLevelOperation::SetAllowSceneActivation(bool allow)
{
    m_AllowSceneActivation.store(allow, std::memory_order_release);
}
bool LoadLevelOperation::MustFinishNow() { return m_MustFinishNow; }

void LoadLevelOperation::ReadPreloadData(PersistentManager& manager)
{
    const SInt32 instanceID = manager.ResolveFileObjectID(m_AssetPath, kPreloadDataPathID);
    if (instanceID == 0)
        return;
    Object* object = nullptr;
    bool found = false;
    // The lock covers just the lookup and is given up before ReadObject. A preload list that is
    // already loaded is used as it is.
    LockObjectMutex();
    if (InstanceIDMap* map = GetInstanceIDMap())
        found = map->Find(instanceID, object);
    UnlockObjectMutex();
    if (!found)
        object = manager.ReadObject(instanceID);
    // A file without a preload list there still loads: its assets come with the file.
    if (object == nullptr || !IsDerivedFromClassID(object->ClassIDQuery(), PreloadData::GetClassIDStatic()))
        return;
    PreloadData& preload = *static_cast<PreloadData*>(object);
    // The new slots hold no defined values until the loop below has written each of them.
    if (!m_PreloadInstanceIDs.resize_uninitialized(preload.m_Assets.size()))
        return;
    for (size_t i = 0; i < preload.m_Assets.size(); ++i)
        m_PreloadInstanceIDs[i] = preload.m_Assets[i].GetInstanceID();
    SortPreloadInstanceIDs(GetLoadedBundleRegistry(), preload.m_Dependencies, m_PreloadInstanceIDs, false);
}

void LoadLevelOperation::RunOnLoadingThread()
{
    PersistentManager& manager = GetPersistentManager();
    const TextureLoadHooks& textures = GetTextureLoadHooks();
    if (ProceduralMaterialQueue* materials = textures.getProceduralMaterialQueue())
        textures.beginLoadBatch(materials);

    if (!m_AssetPath.empty())
        ReadPreloadData(manager);

    // The level's objects to load, in file order, and which of them the scene awakes.
    std::vector<SInt64> keptPathIDs;
    // Positions in keptPathIDs, not IDs, since the instance IDs are known only after the level
    // file is read, at matching positions. A game object, a global manager, a texture and a
    // transform leave three kept path IDs and the positions 0 and 2 here.
    std::vector<size_t> awakeIndices;
    if (!m_LevelPath.empty()) {
        manager.Lock();
        std::vector<SInt64> pathIDs;
        std::vector<SInt32> classIDs;
        manager.LoadFileObjectIDs(m_LevelPath, pathIDs, classIDs);
        // The shorter list sets the bound, so an index is valid in both.
        const size_t count = pathIDs.size() < classIDs.size() ? pathIDs.size() : classIDs.size();
        for (size_t i = 0; i < count; ++i) {
            if (SkipsLevelObject(classIDs[i], m_Mode))
                continue;
            if (!IsAssetClass(classIDs[i]))
                awakeIndices.push_back(keptPathIDs.size());
            keptPathIDs.push_back(pathIDs[i]);
        }
        manager.Unlock();
    }

    LoadProgress progress;
    progress.progressOutput = &m_Progress;
    progress.scale = kLoadedProgressScale;
    progress.total = float(m_PreloadInstanceIDs.size() + keptPathIDs.size());
    progress.done = 0.0f;
    // OnObjectLoaded receives this queue as its user data, so textures can enter it while the load
    // is still running.
    progress.userData = &m_IntegrationQueue;
    progress.objectLoaded = &LoadOperation::OnObjectLoaded;

    manager.LoadObjectsThreaded(m_PreloadInstanceIDs.data(), m_PreloadInstanceIDs.size(), &progress);
    if (!m_AssetPath.empty())
        manager.LoadFileCompletelyThreaded(m_AssetPath, nullptr, nullptr, -1, false, &progress);
    // Passes on what is pending before the level is read. A texture queued when it was read may be
    // queued again here; integrating it a second time does nothing.
    manager.QueuePendingForIntegration(m_IntegrationQueue);

    // Held from the read until the scene objects are taken, so no other holder of this lock comes
    // in while they are still pending.
    manager.Lock();
    if (!m_LevelPath.empty()) {
        std::vector<SInt32> instanceIDs(keptPathIDs.size(), 0);
        manager.LoadFileCompletelyThreaded(m_LevelPath, keptPathIDs.data(), instanceIDs.data(),
                                           SInt32(keptPathIDs.size()), true, &progress);
        std::vector<SInt32> awakeIDs;
        awakeIDs.reserve(awakeIndices.size());
        for (size_t index : awakeIndices)
            awakeIDs.push_back(instanceIDs[index]);
        // Must come before the next QueuePendingForIntegration, which would otherwise send the
        // scene objects to integration and leave the awake queue without them.
        manager.TakePendingObjects(awakeIDs.data(), awakeIDs.size(), m_AwakeQueue);
    }
    manager.QueuePendingForIntegration(m_IntegrationQueue);
    CloseLevelFiles();
    manager.Unlock();

    // Set outright, so a load with nothing to count, whose total is 0, also ends this phase at
    // 0.9.
    m_Progress = kLoadedProgressScale;
}

void LoadLevelOperation::CloseLevelFiles()
{
    PersistentManager& manager = GetPersistentManager();
    for (const std::string* path : {&m_LevelPath, &m_AssetPath}) {
        if (!path->empty() && !manager.IsFileOpen(*path))
            manager.UnloadStream(*path, true);
    }
}

// The queues are released only after the hooks return, because the mode's hook gets m_AwakeQueue
// by reference.
void LoadLevelOperation::FinishOnMainThread()
{
    LoadOperation::FinishOnMainThread();
    const LevelLoadHooks& hooks = GetLevelLoadHooks();
    switch (m_Mode) {
    case kLoadLevelSingle:
        hooks.playerLoadLevelFromThread(m_LevelIndex, m_LevelPath, m_AwakeQueue);
        break;
    case kLoadLevelAdditive:
        hooks.playerLoadAdditiveLevel(m_LevelPath, m_AwakeQueue, m_Mode);
        break;
    case kLoadMainData:
        hooks.playerLoadMainData(m_AwakeQueue);
        break;
    // With any other mode no scene hook runs, but the after-load hook and the release still do.
    default:
        break;
    }
    hooks.playerAfterLevelLoad(m_LevelPath);
    ReleaseLoadData();
    m_Progress = 1.0f;
}

// Call it only when the hooks are done with the awake queue: entries still in it are dropped here.
void LoadLevelOperation::ReleaseLoadData()
{
    m_PreloadInstanceIDs.release();
    m_AwakeQueue.Clear();
    m_IntegrationQueue.FreeBlocks();
}
