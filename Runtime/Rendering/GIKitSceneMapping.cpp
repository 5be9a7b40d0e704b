#include "Runtime/Rendering/GIKitSceneMapping.h"

#include "Runtime/Foundation/LogAssert.h"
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

bool GIKitSceneMapping::IndicesInRange(std::string* problem) const
{
    const int64_t records = int64_t(m_Renderers.size());
    const int64_t systems = int64_t(m_Systems.size());
    const int64_t atlases = int64_t(m_SystemAtlases.size());
    auto fail = [problem](std::string text) {
        if (problem != nullptr)
            *problem = std::move(text);
        return false;
    };
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        if (m_Renderers[i].systemId < 0 || m_Renderers[i].systemId >= systems)
            return fail(
                FormatString("renderer %d names system %d of %d", int(i), m_Renderers[i].systemId, int(systems)));
    for (size_t i = 0; i < m_Systems.size(); ++i) {
        const GIKitSystemInformation& system = m_Systems[i];
        if (int64_t(system.rendererIndex) + int64_t(system.rendererSize) > records)
            return fail(FormatString("system %d covers renderers %u + %u of %d", int(i), system.rendererIndex,
                                     system.rendererSize, int(records)));
        if (system.atlasIndex < 0 || system.atlasIndex >= atlases)
            return fail(FormatString("system %d names atlas %d of %d", int(i), system.atlasIndex, int(atlases)));
    }
    for (size_t i = 0; i < m_SystemAtlases.size(); ++i)
        if (m_SystemAtlases[i].firstSystemId < 0 || m_SystemAtlases[i].firstSystemId >= systems)
            return fail(
                FormatString("atlas %d names system %d of %d", int(i), m_SystemAtlases[i].firstSystemId, int(systems)));
    for (size_t i = 0; i < m_TerrainChunks.size(); ++i) {
        const GIKitTerrainChunksInformation& terrain = m_TerrainChunks[i];
        // The terrain is the renderer of its first system's first record: that record must exist.
        const bool firstInRange = terrain.firstSystemId >= 0 && terrain.firstSystemId < systems &&
                                  int64_t(m_Systems[size_t(terrain.firstSystemId)].rendererIndex) < records;
        const bool gridInRange =
            terrain.numChunksInX >= 0 && terrain.numChunksInY >= 0 &&
            int64_t(terrain.firstSystemId) + int64_t(terrain.numChunksInX) * int64_t(terrain.numChunksInY) <= systems;
        if (!firstInRange || !gridInRange)
            return fail(FormatString("terrain %d names systems %d + %d x %d of %d", int(i), terrain.firstSystemId,
                                     terrain.numChunksInX, terrain.numChunksInY, int(systems)));
    }
    return true;
}

void GIKitSceneMapping::EmptyIfIndicesOutOfRange()
{
    std::string problem;
    if (IndicesInRange(&problem))
        return;
    VEXIL_ERROR(("The realtime GI scene mapping is damaged (" + problem + "); it is ignored.").c_str());
    m_Renderers.clear();
    m_Systems.clear();
    m_SystemAtlases.clear();
    m_TerrainChunks.clear();
    m_RendererIndex.clear();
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
    // A system of no records may start at the end of the records.
    return m_Renderers.data() + m_Systems[size_t(systemIndex)].rendererIndex;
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
