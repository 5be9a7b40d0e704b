#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/Lighting/LightmapSettings.h"

#include <cstring>
#include <unistd.h>

namespace GIKitRuntimeManagerDetail {

const GISettings* FindGISettings()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings ? &settings->GetGISettings() : nullptr;
}

bool RealtimeLightmapsEnabled()
{
    const GISettings* settings = FindGISettings();
    return settings && settings->m_EnableRealtimeLightmaps;
}

int32_t ReadProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int32_t(count) : 1;
}

// The content hash of a list of hashes, as a set.
SortedGuidKey HashOfSet(const std::vector<Hash128>& hashes)
{
    sorted_guid_set<Hash128> set;
    for (const Hash128& hash : hashes)
        set.push_back(hash);
    return set.content_hash();
}

}  // namespace GIKitRuntimeManagerDetail

GIKitRuntimeManager::GIKitRuntimeManager(GISceneManager* registry, int32_t processorCount)
    : m_Registry(registry),
      m_ProcessorCount(processorCount > 0 ? processorCount : GIKitRuntimeManagerDetail::ReadProcessorCount())
{
    if (m_Registry)
        m_Registry->AddClient(this);
}

GIKitRuntimeManager::~GIKitRuntimeManager()
{
    if (m_Registry)
        m_Registry->RemoveClient(this);
    ReleaseUpdateManager();
    if (LightmapSettings* settings = GetLightmapSettingsPtr()) {
        if (LightProbes* probes = settings->GetLightProbes();
            probes && probes->GetRealtimeProbeData() == m_ProbeOutput.data())
            probes->SetRealtimeProbeData(nullptr, 0);
    }
    m_DataStore.ClearAll();
}

uint32_t GIKitRuntimeManager::GetUpdateFlags() const
{
    // The player always runs in play mode.
    return GIKitRuntimeManagerDetail::RealtimeLightmapsEnabled() ? 0x78u : 0u;
}

int32_t GIKitRuntimeManager::GetLightMask() const
{
    const GISettings* settings = GIKitRuntimeManagerDetail::FindGISettings();
    if (settings && !settings->m_EnableBakedLightmaps)
        return 7;
    return settings && settings->m_EnableRealtimeLightmaps ? 4 : 0;
}

void GIKitRuntimeManager::OnLevelLoaded(const char* levelPath)
{
    LoadLevelGI(GetGIDataFolder(levelPath ? levelPath : ""));
}

void GIKitRuntimeManager::LoadLevelGI(const std::string& giFolder)
{
    LightmapSettings* settings = GetLightmapSettingsPtr();
    std::vector<Hash128> systems;
    std::vector<Hash128> probeSets;
    LightProbes* probes = settings ? settings->GetLightProbes() : nullptr;
    if (settings)
        settings->GetGIKitSceneMapping().GetRadiositySystemHashes(systems);
    if (probes)
        for (const LightProbeSetRecord& record : probes->m_ProbeSets)
            probeSets.push_back(record.hash);

    using GIKitRuntimeManagerDetail::HashOfSet;
    const bool unchanged = HashOfSet(systems) == HashOfSet(m_DataStore.GetLoadedSystems()) &&
                           HashOfSet(probeSets) == HashOfSet(m_DataStore.GetLoadedProbeSets());
    if (!unchanged && GIKitRuntimeManagerDetail::RealtimeLightmapsEnabled()) {
        Reset();
        LoadSystemData(giFolder, systems);
        if (probes) {
            probes->RebuildProbeSetTable();
            for (const Hash128& hash : probeSets)
                m_DataStore.LoadProbeSet(giFolder, hash);
            m_ProbeOutput.assign(size_t(probes->GetProbeCount()), SHFirstOrderPacked{});
            m_DataStore.CommitNewProbeSets();
        }
    }
    if (probes)
        probes->SetRealtimeProbeData(m_ProbeOutput.data(), int(m_ProbeOutput.size()));
    GISceneManagerClient::SetEnvironmentHash(GIEnvironmentHash{});
}

void GIKitRuntimeManager::LoadSystemData(const std::string& giFolder, const std::vector<Hash128>& hashes)
{
    for (const Hash128& hash : hashes) {
        bool loaded = m_DataStore.LoadSystemInputWorkspace(giFolder, hash);
        loaded = m_DataStore.LoadSystemVisibility(giFolder, hash) && loaded;
        loaded = m_DataStore.LoadSystemCore(giFolder, hash) && loaded;
        loaded = m_DataStore.LoadSystemAlbedoWorkspace(giFolder, hash) && loaded;
        if (!loaded)
            VEXIL_ERROR(
                FormatString("Failed loading system data for hash: 0x%s", Hash128ToString(hash).c_str()).c_str());
    }
}

void GIKitRuntimeManager::Reset()
{
    GISceneManagerClient::Reset();
    m_PendingInputRefresh.clear();
    m_PendingAlbedoUpload.clear();
    m_AlbedoVersion = 0;
    m_TextureVersion = 0;
    if (m_UpdateManager) {
        m_UpdateManager->Flush();
        m_UpdateManager->Clear();
        m_UpdateManager->DestroyRemovedSystems();
        m_UpdateManager->DestroyRemovedProbeSets();
    }
    m_DataStore.ClearAll();
    m_WorkerProperties = gikit::UpdateManagerWorkerProperties();
    m_EnvironmentGuid = gikit::Guid{{~0u, ~0u, ~0u, ~0u}};
}

void GIKitRuntimeManager::ReleaseUpdateManager()
{
    if (!m_UpdateManager)
        return;
    m_UpdateManager->Flush();
    m_UpdateManager->Clear();
    m_UpdateManager->Release();
    m_UpdateManager = nullptr;
}

bool GIKitRuntimeManager::RecreateGIUpdateManager()
{
    ReleaseUpdateManager();
    // Everything the kit held is gone: the lights and the environment are sent again.
    GISceneManagerClient::Reset();
    m_WorkerThreadCount = ComputeWorkerThreadCount(m_ProcessorCount);
    m_UpdateManager = CreateHLRTManager(m_WorkerThreadCount, &m_TextureAllocator);
    if (!m_UpdateManager)
        return false;
    return UpdateWorkerProperties(true);
}

HLRTManager* GIKitRuntimeManager::GetGIUpdateManager()
{
    if (!m_UpdateManager)
        RecreateGIUpdateManager();
    return m_UpdateManager;
}

bool GIKitRuntimeManager::UpdateWorkerProperties(bool force)
{
    const GISettings* settings = GIKitRuntimeManagerDetail::FindGISettings();
    const float bounce = settings ? settings->m_BounceScale : 1.0f;
    const float indirect = settings ? settings->m_IndirectOutputScale : 1.0f;
    const float coherence = settings ? settings->m_TemporalCoherenceThreshold : 1.0f;
    if (!force && m_WorkerProperties.forceSend == 0 && bounce == m_WorkerProperties.bounceScale &&
        indirect == m_WorkerProperties.indirectOutputScale &&
        coherence == m_WorkerProperties.temporalCoherenceThreshold)
        return true;
    m_WorkerProperties.convergence = 0.2f;
    m_WorkerProperties.forceSend = 0;
    m_WorkerProperties.bounceScale = bounce;
    m_WorkerProperties.indirectOutputScale = indirect;
    m_WorkerProperties.flags[0] = 0;
    m_WorkerProperties.temporalCoherenceThreshold = coherence;
    HLRTManager* manager = GetGIUpdateManager();
    if (!manager || !manager->SetWorkerProperties(m_WorkerProperties))
        return false;
    manager->MarkAllForUpdate();
    return true;
}

void GIKitRuntimeManager::UpdateLate()
{
    if (!GetGIUpdateManager())
        return;
    if (m_WorkerThreadCount != ComputeWorkerThreadCount(m_ProcessorCount) && !RecreateGIUpdateManager())
        return;
    if (!UpdateWorkerProperties(false))
        VEXIL_ERROR("GIKitRuntimeManager: Failed to set worker properties.\n");
    if (!m_PendingAlbedoUpload.empty()) {
        ++m_AlbedoVersion;
        m_PendingAlbedoUpload.clear();
    }
    m_UpdateManager->Update();
}

void GIKitRuntimeManager::ReleaseCachedData() { m_DataStore.ReleasePixelBuffers(); }

bool GIKitRuntimeManager::UpdateRendererEmission(BaseRenderer*, const ColorRGBAf&) { return false; }

bool GIKitRuntimeManager::RefreshRendererSystem(int32_t) { return false; }
