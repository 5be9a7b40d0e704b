#pragma once
// The one object through which the engine drives the GI kit at run time: it loads a level's precomputed data
// into its store, owns the kit's update manager (made on first use, remade when the worker count changes) and
// runs one kit update a frame. A GI client of priority 3; main thread only.
#include "Platform/GIKit/GIKitUpdateManager.h"
#include "Runtime/GI/GIKit/GIDataStore.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/GI/IGIKit.h"
#include "Runtime/Lighting/LightProbes.h"

#include <string>
#include <vector>

class HLRTManager;

class GIKitRuntimeManager : public GISceneManagerClient, public IGIKit {
public:
    // Joins the registry (null: none); processorCount 0 reads the platform's.
    explicit GIKitRuntimeManager(GISceneManager* registry, int32_t processorCount = 0);
    ~GIKitRuntimeManager() override;

    int GetUpdatePriority() const override { return 3; }
    // The phase mask 0x78 while realtime lightmaps are on, else 0.
    uint32_t GetUpdateFlags() const override;
    int32_t GetLightMask() const override;
    void OnLevelLoaded(const char* levelPath) override;
    void Reset() override;
    void UpdateLate() override;

    bool UpdateRendererEmission(BaseRenderer* renderer, const ColorRGBAf& color) override;
    bool RefreshRendererSystem(int32_t rendererInstanceID) override;

    // The level's GI folder: systems of the scene mapping and the light probes' probe sets loaded into the store
    // (not when they hash like what is loaded, nor with realtime lightmaps off).
    void LoadLevelGI(const std::string& giFolder);
    // The update manager, made when there is none; null when that fails.
    HLRTManager* GetGIUpdateManager();
    // Releases any update manager, forgets the lights and environment sent and makes a new one with the
    // current worker count and settings.
    bool RecreateGIUpdateManager();
    // Sends the worker properties when the GI settings changed (or when forced); false when the kit refused.
    bool UpdateWorkerProperties(bool force);
    // Frees the store's albedo and emission buffers.
    void ReleaseCachedData();

    GIDataStore& GetDataStore() { return m_DataStore; }
    HLRTManager* GetExistingUpdateManager() const { return m_UpdateManager; }
    int32_t GetWorkerThreadCount() const { return m_WorkerThreadCount; }
    const gikit::Guid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    int32_t GetAlbedoVersion() const { return m_AlbedoVersion; }

private:
    void LoadSystemData(const std::string& giFolder, const std::vector<Hash128>& hashes);
    void ReleaseUpdateManager();

    GISceneManager* m_Registry;
    std::vector<gikit::Guid> m_PendingInputRefresh;
    std::vector<gikit::Guid> m_PendingAlbedoUpload;
    int32_t m_AlbedoVersion = 0;
    int32_t m_TextureVersion = 0;
    GIDataStore m_DataStore;
    int32_t m_WorkerThreadCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    gikit::UpdateManagerWorkerProperties m_WorkerProperties;
    gikit::IGpuTextureAllocator m_TextureAllocator;
    std::vector<SHFirstOrderPacked> m_ProbeOutput;
    gikit::Guid m_EnvironmentGuid = {{0, 0, 8, 0}};
    int32_t m_ProcessorCount = 1;
};
