#pragma once
// LoadLevelOperation: the load of a level (its serialized file and its shared-assets file) as one queued
// operation. The loading thread reads the shared assets' preload list, the assets and the level's objects;
// the level's scene objects wait in the awake queue until the level is activated on the main thread, where
// the player's level hooks take them over.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Persistence/LoadOperation.h"

#include <atomic>
#include <string>

class PersistentManager;

class LoadLevelOperation : public LoadOperation {
public:
    enum Mode : int {
        kLoadLevelSingle = 0,    // the new level replaces the current one
        kLoadLevelAdditive = 1,  // added to the current scene
        kLoadMainData = 2,       // the first load at start-up
    };

    // Queues a new operation and returns it with the creator's reference. A single level load queues an
    // unload of unused assets (scripts included) behind it, owned by the queue alone.
    static LoadLevelOperation* Create(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                      int mode, bool mustFinishNow);

    LoadLevelOperation();
    ~LoadLevelOperation() override;

    bool GetAllowSceneActivation() const override;
    void SetAllowSceneActivation(bool allow) override;
    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    bool MustFinishNow() override;

    // Closes the level file, then the shared-assets file, unless they were opened from external streams;
    // the objects read stay loaded.
    void CloseLevelFiles();
    // Frees the preload list, empties the awake queue and frees what is left of the integration queue.
    void ReleaseLoadData();

    const std::string& GetLevelPath() const { return m_LevelPath; }
    const std::string& GetAssetPath() const { return m_AssetPath; }
    int GetLevelIndex() const { return m_LevelIndex; }
    int GetMode() const { return m_Mode; }
    const dynamic_array<SInt32>& GetPreloadInstanceIDs() const { return m_PreloadInstanceIDs; }
    LoadedObjectQueue& GetAwakeQueue() { return m_AwakeQueue; }

private:
    void ReadPreloadData(PersistentManager& manager);

    std::atomic<bool> m_AllowSceneActivation;
    dynamic_array<SInt32> m_PreloadInstanceIDs;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_AssetPath;
    int m_Mode;
    bool m_MustFinishNow;
    LoadedObjectQueue m_AwakeQueue;
};
