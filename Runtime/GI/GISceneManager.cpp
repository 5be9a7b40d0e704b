#include "Runtime/GI/GISceneManager.h"

#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"

#include <algorithm>

namespace GISceneManagerDetail {

int32_t ReadLightmapSettingsGIMode()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings ? settings->GetLegacyLightmapMode() : 1;
}

bool ClientRunsFirst(const GISceneManagerClient* a, const GISceneManagerClient* b)
{
    if (!a || !b)
        return a && !b;
    return a->GetUpdatePriority() < b->GetUpdatePriority();
}

}  // namespace GISceneManagerDetail

GISceneManagerClient::~GISceneManagerClient() = default;

void GISceneManagerClient::Reset()
{
    m_LightSet.clear();
    m_EnvironmentHash = GIEnvironmentHash{};
}

void GISceneManagerClient::ApplyLightChanges(const GILightChanges& changes)
{
    for (const GILightEntry& removed : changes.toRemove)
        m_LightSet.erase(GetSortedGuidKey(removed));
    for (const GILightEntry& added : changes.toAdd)
        m_LightSet.push_back(added);
}

GIEnvironmentHash GISceneManagerClient::GetEnvironmentHash() const
{
    return ComputeGIEnvironmentHash(GetRenderSettingsPtr());
}

GISceneManager::GISceneManager(GIModeReader readMode, GILightCollector collectLights)
    : m_Clients(kMemGI),
      m_ReadMode(readMode ? readMode : &GISceneManagerDetail::ReadLightmapSettingsGIMode),
      m_CollectLights(collectLights ? collectLights : &CollectGILights)
{
}

GISceneManager::~GISceneManager() = default;

void GISceneManager::AddClient(GISceneManagerClient* client)
{
    m_Clients.push_back(client);
    std::sort(m_Clients.begin(), m_Clients.end(), &GISceneManagerDetail::ClientRunsFirst);
}

void GISceneManager::RemoveClient(GISceneManagerClient* client)
{
    GISceneManagerClient** found = std::find(m_Clients.begin(), m_Clients.end(), client);
    if (found == m_Clients.end())
        return;
    std::move(found + 1, m_Clients.end(), found);
    m_Clients.pop_back();
}

bool GISceneManager::PassGate()
{
    m_GIMode = m_ReadMode();
    return m_GIMode != kGIModeSuspended && m_Clients.size() != 0;
}

void GISceneManager::NotifyLevelLoaded(const char* path)
{
    if (!PassGate())
        return;
    for (GISceneManagerClient* client : m_Clients)
        if (client)
            client->OnLevelLoaded(path);
}

void GISceneManager::ResetClients()
{
    for (GISceneManagerClient* client : m_Clients)
        if (client)
            client->Reset();
}

void GISceneManager::OnEnterPlayModeAll()
{
    if (!PassGate())
        return;
    for (GISceneManagerClient* client : m_Clients)
        if (client)
            client->OnEnterPlayMode();
}

void GISceneManager::OnExitPlayModeAll()
{
    if (!PassGate())
        return;
    for (GISceneManagerClient* client : m_Clients)
        if (client)
            client->OnExitPlayMode();
}

void GISceneManager::Update()
{
    if (!PassGate())
        return;
    dynamic_array<GISceneManagerClient*> active(kMemTempAlloc);
    for (GISceneManagerClient* client : m_Clients)
        if (client && client->IsActive())
            active.push_back(client);
    if (active.size() == 0)
        return;
    auto selected = [&](uint32_t mask, auto run) {
        for (GISceneManagerClient* client : active)
            if ((client->GetUpdateFlags() & mask) == mask)
                run(*client);
    };
    selected(kGIUpdateEarly, [](GISceneManagerClient& client) { client.UpdateEarly(); });
    selected(kGIUpdateLightTracking, [this](GISceneManagerClient& client) {
        GILightSet lights;
        m_CollectLights(client.GetLightMask(), lights);
        GILightChanges changes;
        if (CompareLightSets(client.GetLightSet(), lights, changes) > 0)
            client.ApplyLightChanges(changes);
    });
    selected(kGIUpdateEnvironmentTracking, [](GISceneManagerClient& client) {
        const GIEnvironmentHash hash = client.GetEnvironmentHash();
        if (!(hash == client.GetStoredEnvironmentHash()))
            client.SetEnvironmentHash(hash);
    });
    selected(kGIUpdateLate, [](GISceneManagerClient& client) { client.UpdateLate(); });
}
