#pragma once
// The one object through which the engine drives the GI kit at run time: it loads a level's precomputed data
// into its store, owns the kit's update manager (made on first use, remade when the worker count changes), keeps
// the kit's systems and probe sets equal to the scene's, sends the lights, the environment and each system's
// albedo and emission, runs one kit update a frame and uploads the atlas textures the kit wrote. A GI client of
// priority 3; main thread only.
#include "Platform/GIKit/GIKitUpdateManager.h"
#include "Runtime/GI/GIKit/AtlasedSystem.h"
#include "Runtime/GI/GIKit/GIDataStore.h"
#include "Runtime/GI/GIKit/GITextures.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/GI/IGIKit.h"
#include "Runtime/Lighting/LightProbes.h"

#include <map>
#include <string>
#include <vector>

class HLRTManager;
class Texture2D;
struct GIKitSystemInformation;
struct GIKitSystemAtlasInformation;

struct GuidLess {
    bool operator()(const gikit::Guid& a, const gikit::Guid& b) const;
};

// A kit object the manager took in: its data hash (the set's key) and the object's GUID.
struct GIObjectRecord {
    Hash128 hash{};
    gikit::Guid guid{};
};
inline SortedGuidKey GetSortedGuidKey(const GIObjectRecord& record) { return GetSortedGuidKey(record.hash); }
typedef sorted_guid_set<GIObjectRecord> GIObjectSet;
typedef SortedGuidSetChanges<GIObjectRecord> GIObjectChanges;

class GIKitRuntimeManager : public GISceneManagerClient, public IGIKit, public GIOutputProvider {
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
    // The frame step: the update manager (remade for a new worker count), the systems and probe sets, pending
    // inputs, the worker properties, the albedo uploads, one kit update and the atlas textures' uploads.
    void UpdateLate() override;

    // Lighting inputs. Removed lights are removed from the kit, added ones sent when they can be described;
    // either sets every update counter to -1.
    void ApplyLightChanges(const GILightChanges& changes) override;
    // The base's ambient hash when the environment lighting mode is 0 with realtime lightmaps on, or baked
    // lightmaps are off; else the zero hash.
    GIEnvironmentHash GetEnvironmentHash() const override;
    // A non-zero hash captures and sends the environment (removed when the capture fails); zero removes it.
    void SetEnvironmentHash(const GIEnvironmentHash& hash) override;
    // The ambient environment: 6 faces of resolution x resolution float4 texels (+X, -X, +Y, -Y, +Z, -Z); false
    // without a buffer, and for the skybox mode without a skybox material or graphics device.
    bool ComputeEnvironmentValues(int32_t resolution, float* buffer) const;
    const float* GetEnvironmentValues() const { return m_EnvironmentValues; }
    size_t GetEnvironmentValuesSize() const { return m_EnvironmentValuesSize; }
    // The system's albedo and emission through the meta pass, queued for upload; false when not rendered.
    bool RefreshSystemInput(const gikit::Guid& system);
    bool RefreshAllSystemInputs();
    bool RefreshPendingSystemInputs();
    bool UploadSystemAlbedo(const gikit::Guid& system);

    // The registry: the kit's systems and probe sets kept equal to the loaded ones the scene lists.
    void SyncSystems();
    void RepairSystemState(GIObjectSet& current, GIObjectSet& wanted, int& count);
    bool ApplySystemChanges(const GIObjectChanges& changes);
    void SyncProbeSets(LightProbes& lightProbes);
    void RepairProbeSetState(GIObjectSet& current, GIObjectSet& wanted, int& count, const LightProbes& table);
    bool ApplyProbeSetChanges(const GIObjectChanges& changes, const LightProbes& table);
    // Refuses (logged) a probe set whose probes do not fit the probe output.
    bool AddProbeSet(const Hash128& hash, gikit::RadProbeSetCore& core, const LightProbes& table);
    void RemoveAllProbeSets();
    void ResizeProbeOutput(int32_t probeCount);
    const GIObjectSet& GetCurrentSystems() const { return m_CurrentSystems; }
    const GIObjectSet& GetCurrentProbeSets() const { return m_CurrentProbeSets; }
    gikit::CpuSystem* FindSystem(const gikit::Guid& guid) const;
    const std::vector<SHFirstOrderPacked>& GetProbeOutput() const { return m_ProbeOutput; }

    // Output textures (GIOutputProvider): the rectangle must lie inside the atlas.
    uint8_t* GetSystemOutputPixels(const gikit::Guid& system, AtlasTextureSet*& set, int32_t output, int32_t width,
                                   int32_t height) override;
    int32_t GetSystemOutputRowBytes(const gikit::Guid& system) override;
    void MarkSystemOutputDirty(const gikit::Guid& system, int32_t output) override;
    Texture2D* GetSystemTexture(const gikit::Guid& system, int32_t textureIndex);
    // The atlases' texture triples, in the scene mapping's order, become the lightmap settings' realtime ones.
    void UpdateLightmapSettingsTextures();
    // Uploads every dirty texture once; clears the probe sets' updated flags.
    void ApplyOutputTextures();
    // First part (before the uploads): unmaps the sets no output holds; second part: frees them.
    void UnmapUnboundTextureSets();
    void FreeUnboundTextureSets();
    // Every set freed; one still held is refused with an error and kept, with its textures, until the manager goes.
    void ReleaseAtlasTextureSets();
    size_t GetAtlasTextureSetCount() const { return m_AtlasTextureSets.size(); }
    int32_t GetTextureVersion() const { return m_TextureVersion; }

    // Debug textures of a system (types 1 albedo, 2 emission, 3 irradiance, 4 directional irradiance, 7 the
    // input sample points lit), and the hash that changes when their content may have. The first system of a
    // terrain's chunks shows the whole terrain.
    Hash128 GetDebugTextureHash(const gikit::Guid& system, int32_t type) const;
    Texture2D* CreateDebugTexture(const gikit::Guid& system, int32_t type);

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
    const std::vector<gikit::Guid>& GetPendingAlbedoUploads() const { return m_PendingAlbedoUpload; }
    void QueueInputRefresh(const gikit::Guid& system) { m_PendingInputRefresh.push_back(system); }

private:
    void LoadSystemData(const std::string& giFolder, const std::vector<Hash128>& hashes);
    void ReleaseUpdateManager();
    void SetAllUpdateCounters();
    void ForgetKitObjects();
    Hash128 DataHashOf(const gikit::Guid& guid) const;
    const GIKitSystemInformation* FindMappedSystem(const gikit::Guid& guid, int32_t* index = nullptr) const;
    const GIKitSystemAtlasInformation* FindMappedAtlas(const GIKitSystemInformation& system) const;
    void ReleaseTextureSet(AtlasTextureSet* set);
    // One system's pixels of debug texture type 1, 2 or 7 and their size; false when it has none.
    bool FillDebugPixels(const RadiosityData& data, int32_t type, int32_t& width, int32_t& height,
                         std::vector<uint8_t>& pixels);

    GISceneManager* m_Registry;
    std::vector<gikit::Guid> m_PendingInputRefresh;
    std::vector<gikit::Guid> m_PendingAlbedoUpload;
    int32_t m_AlbedoVersion = 0;
    int32_t m_TextureVersion = 0;
    GIDataStore m_DataStore;
    int32_t m_WorkerThreadCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    gikit::UpdateManagerWorkerProperties m_WorkerProperties;
    VexilGPUTextureAllocator m_TextureAllocator;
    std::vector<SHFirstOrderPacked> m_ProbeOutput;
    GIObjectSet m_CurrentSystems;
    GIObjectSet m_CurrentProbeSets;
    std::map<gikit::Guid, Hash128, GuidLess> m_DataHashByGuid;
    std::map<gikit::Guid, gikit::CpuSystem*, GuidLess> m_SystemsByGuid;
    std::map<gikit::Guid, gikit::ProbeSet*, GuidLess> m_ProbeSetsByGuid;
    std::vector<AtlasTextureSet*> m_AtlasTextureSets;
    std::map<Hash128, AtlasTextureSet*, Hash128Less> m_AtlasTexturesByKey;
    std::vector<AtlasTextureSet*> m_HeldTextureSets;  // refused at release: still bound
    bool m_TextureSetsChanged = false;
    float* m_EnvironmentValues = nullptr;
    size_t m_EnvironmentValuesSize = 0;
    int32_t m_EnvironmentResolution = 8;
    gikit::Guid m_EnvironmentGuid = {{0, 0, 8, 0}};
    int32_t m_ProcessorCount = 1;
};
