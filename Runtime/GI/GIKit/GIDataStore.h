#pragma once
// The precomputed realtime-GI data of the loaded scene, kept by data hash: one record per GI system, one probe-set
// core per light-probe set and the cube-map cores. Filled through the GI data readers; main thread only.
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/SortedGuidSet.h"

#include <map>
#include <string>
#include <vector>

struct Hash128Less {
    bool operator()(const Hash128& a, const Hash128& b) const;
};

// One GI system's data; every member null until loaded.
struct RadiosityData {
    gikit::InputWorkspace* inputWorkspace = nullptr;
    gikit::DataBlock visibilityData = {};
    gikit::RadSystemCore* systemCore = nullptr;
    gikit::TextureAlbedoWorkspaceMaterialData* albedoWorkspace = nullptr;
    RadiosityNormalTexture* normalTexture = nullptr;
    GIChartMap* chartMap = nullptr;
    uint8_t* albedoTextureData = nullptr;    // RGBA8 at the albedo size, allocated on demand
    uint8_t* emissiveTextureData = nullptr;  // the same

    // The output size the kit reports for the core; false without a core.
    bool GetSystemOutputSize(int32_t& width, int32_t& height) const;
    // The buffer, both allocated first when the asked one is missing; null without a core.
    uint8_t* GetAlbedoPixels();
    uint8_t* GetEmissionPixels();
    // Both buffers, zero-filled, sized by the core's albedo size (what the albedo updates fill), which may
    // exceed its output size. False without a core.
    bool AllocatePixelBuffers();
    void ReleasePixelBuffers();
    void Free();  // every member, in order
};

class GIDataStore {
public:
    GIDataStore() = default;
    ~GIDataStore();
    GIDataStore(const GIDataStore&) = delete;
    GIDataStore& operator=(const GIDataStore&) = delete;

    // A read input workspace makes the hash's record when absent; the visibility, core and albedo workspace go into
    // the record it made (false without one: a system whose core, texture or map failed stays gone).
    bool LoadSystemInputWorkspace(const std::string& folder, const Hash128& hash);
    bool LoadSystemVisibility(const std::string& folder, const Hash128& hash);
    bool LoadSystemAlbedoWorkspace(const std::string& folder, const Hash128& hash);
    // The core, then the normal texture and chart map: a failed core leaves the record as it was; a failed
    // texture or map frees and erases the whole record. On success the hash counts as loaded.
    bool LoadSystemCore(const std::string& folder, const Hash128& hash);
    // The later core replaces an earlier one of the same hash.
    bool LoadProbeSet(const std::string& folder, const Hash128& hash);
    void CommitNewProbeSets();

    RadiosityData* FindSystemData(const Hash128& hash);
    gikit::RadProbeSetCore** FindProbeSetCore(const Hash128& hash);
    gikit::RadCubeMapCore** FindCubeMapCore(const Hash128& hash);
    void RemoveSystemData(const Hash128& hash);
    void RemoveCubeMapCore(const Hash128& hash);

    void ClearSystems();
    void ClearProbeSets();
    void ClearCubeMaps();
    void ClearAll();
    void ReleasePixelBuffers();

    // Sorted, one entry per hash.
    std::vector<Hash128> GetLoadedSystems() const;
    std::vector<Hash128> GetLoadedProbeSets() const;
    // Counts every load, before normalisation.
    size_t GetNewProbeSetCount() const { return m_NewProbeSetLoads; }
    size_t GetSystemCount() const { return m_Systems.size(); }

private:
    RadiosityData& Record(const Hash128& hash) { return m_Systems[hash]; }

    sorted_guid_set<Hash128> m_LoadedSystems;
    std::map<Hash128, RadiosityData, Hash128Less> m_Systems;
    sorted_guid_set<Hash128> m_LoadedProbeSets;
    sorted_guid_set<Hash128> m_NewProbeSets;
    sorted_guid_set<Hash128> m_PendingProbeSets;  // only cleared, with the probe sets
    size_t m_NewProbeSetLoads = 0;
    std::map<Hash128, gikit::RadProbeSetCore*, Hash128Less> m_ProbeSets;
    std::map<Hash128, gikit::RadCubeMapCore*, Hash128Less> m_CubeMaps;
};
