#include "Runtime/Rendering/GIKitSceneMapping.h"

#include "Runtime/Renderers/BaseRenderer.h"

#include <algorithm>

void GIKitSceneMapping::BuildRendererIndex()
{
    // Emptied first, so a mapping read twice keeps no pairs of the older records.
    m_RendererIndex.clear();
    m_RendererIndex.reserve(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererIndex.push_back({m_Renderers[i].renderer.GetInstanceID(), int32_t(i)});
    std::stable_sort(m_RendererIndex.begin(), m_RendererIndex.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.instanceID < b.instanceID; });
    m_RendererIndex.erase(
        std::unique(m_RendererIndex.begin(), m_RendererIndex.end(),
                    [](const IndexEntry& a, const IndexEntry& b) { return a.instanceID == b.instanceID; }),
        m_RendererIndex.end());
}

const GIKitRendererInformation* GIKitSceneMapping::FindRendererInformation(int32_t rendererInstanceID) const
{
    auto found = std::lower_bound(m_RendererIndex.begin(), m_RendererIndex.end(), rendererInstanceID,
                                  [](const IndexEntry& entry, int32_t id) { return entry.instanceID < id; });
    if (found == m_RendererIndex.end() || found->instanceID != rendererInstanceID)
        return nullptr;
    return &m_Renderers[size_t(found->recordIndex)];
}

const GIKitRendererInformation* GIKitSceneMapping::GetSystemRenderers(int32_t systemIndex) const
{
    if (systemIndex < 0 || size_t(systemIndex) >= m_Systems.size())
        return nullptr;
    return &m_Renderers[m_Systems[size_t(systemIndex)].rendererIndex];
}

uint32_t GIKitSceneMapping::GetSystemRendererCount(int32_t systemIndex) const
{
    if (systemIndex < 0 || size_t(systemIndex) >= m_Systems.size())
        return 0;
    return m_Systems[size_t(systemIndex)].rendererSize;
}

Hash128 GIKitSceneMapping::GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const
{
    const GIKitRendererInformation* record = FindRendererInformation(rendererInstanceID);
    if (record == nullptr)
        return Hash128{};
    return m_Systems[size_t(record->systemId)].inputSystemHash;
}

int32_t GIKitSceneMapping::TerrainOf(const GIKitTerrainChunksInformation& terrain) const
{
    const GIKitSystemInformation& first = m_Systems[size_t(terrain.firstSystemId)];
    return m_Renderers[first.rendererIndex].renderer.GetInstanceID();
}

bool GIKitSceneMapping::FindTerrainChunks(int32_t terrainInstanceID, int32_t& firstSystemId, int32_t* numChunksInX,
                                          int32_t* numChunksInY) const
{
    for (const GIKitTerrainChunksInformation& terrain : m_TerrainChunks) {
        if (TerrainOf(terrain) != terrainInstanceID)
            continue;
        firstSystemId = terrain.firstSystemId;
        if (numChunksInX != nullptr)
            *numChunksInX = terrain.numChunksInX;
        if (numChunksInY != nullptr)
            *numChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

Hash128 GIKitSceneMapping::GetInstanceHashOfRenderer(int32_t instanceID) const
{
    int32_t firstSystem = 0;
    if (FindTerrainChunks(instanceID, firstSystem))
        return m_Renderers[m_Systems[size_t(firstSystem)].rendererIndex].instanceHash;
    const GIKitRendererInformation* record = FindRendererInformation(instanceID);
    return record != nullptr ? record->instanceHash : Hash128{};
}

void GIKitSceneMapping::GetRadiositySystemHashes(std::vector<Hash128>& hashes) const
{
    hashes.resize(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        hashes[i] = m_Systems[i].radiositySystemHash;
}

int32_t GIKitSceneMapping::FindSystemIndex(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return int32_t(i);
    return -1;
}

const GIKitSystemInformation* GIKitSceneMapping::FindSystem(const Hash128& inputSystemHash) const
{
    const int32_t index = FindSystemIndex(inputSystemHash);
    return index < 0 ? nullptr : &m_Systems[size_t(index)];
}

bool GIKitSceneMapping::HasRadiositySystem(const Hash128& radiositySystemHash) const
{
    for (const GIKitSystemInformation& system : m_Systems)
        if (system.radiositySystemHash == radiositySystemHash)
            return true;
    return false;
}

const GIKitSystemAtlasInformation* GIKitSceneMapping::GetSystemAtlas(const GIKitSystemInformation* system) const
{
    return system != nullptr ? &m_SystemAtlases[size_t(system->atlasIndex)] : nullptr;
}

const GIKitSystemAtlasInformation* GIKitSceneMapping::FindSystemAtlas(const Hash128& inputSystemHash) const
{
    return GetSystemAtlas(FindSystem(inputSystemHash));
}

bool GIKitSceneMapping::GetTerrainChunkCounts(const Hash128& inputSystemHash, int32_t& numChunksInX,
                                              int32_t& numChunksInY) const
{
    for (const GIKitTerrainChunksInformation& terrain : m_TerrainChunks) {
        if (m_Systems[size_t(terrain.firstSystemId)].inputSystemHash == inputSystemHash) {
            numChunksInX = terrain.numChunksInX;
            numChunksInY = terrain.numChunksInY;
            return true;
        }
    }
    return false;
}

bool GIKitSceneMapping::GetTerrainChunkScaleOffset(int32_t terrainInstanceID, const Hash128& chunkInputSystemHash,
                                                   Vector4f& scaleOffset) const
{
    for (const GIKitTerrainChunksInformation& terrain : m_TerrainChunks) {
        const int32_t columns = terrain.numChunksInX, rows = terrain.numChunksInY;
        if (TerrainOf(terrain) != terrainInstanceID || columns * rows < 1)
            continue;
        for (int32_t k = 0; k < columns * rows; ++k) {
            if (!(m_Systems[size_t(terrain.firstSystemId + k)].inputSystemHash == chunkInputSystemHash))
                continue;
            const float width = 1.0f / float(columns), height = 1.0f / float(rows);
            scaleOffset = Vector4f(width, height, float(k % columns) * width, float(k / columns) * height);
            return true;
        }
    }
    return false;
}

Vector4f GetRealtimeLightmapScaleOffsetInSystem(const BaseRenderer* renderer, const GIKitRendererInformation& record)
{
    const Vector4f& st = record.dynamicLightmapSTInSystem;
    if (renderer == nullptr || renderer->GetStaticBatchIndex() == 0)
        return st;
    const Vector4f& own = renderer->GetLightmapST(1);
    return Vector4f(st.x / own.x, st.y / own.y, st.z - st.x * (own.z / own.x), st.w - st.y * (own.w / own.y));
}
