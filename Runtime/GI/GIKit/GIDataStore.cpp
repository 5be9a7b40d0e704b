/*
 * Owns the loaded GI objects, keyed by hash: a record per system, plus probe set and cube map
 * cores. A load parses its file into a local first and replaces the stored object only after that
 * succeeded, freeing the old one. Visibility, albedo workspace and core loads need a record to
 * exist already, so the input workspace is loaded before them. Systems are listed as loaded once
 * their core, normal texture and chart map are all in, and new probe sets wait in a separate list
 * until they are committed.
 */
#include "Runtime/GI/GIKit/GIDataStore.h"

#include <algorithm>
#include <cstring>

namespace GIDataStoreDetail {

// Returns a copy, so the caller can go through the hashes while loads and removals change the set.
std::vector<Hash128> ToVector(const sorted_guid_set<Hash128>& set)
{
    return std::vector<Hash128>(set.begin(), set.end());
}

// Takes the pointer by reference to null it, because the pixel getters read null as "not allocated
// yet".
void FreePixelBuffer(uint8_t*& pixels)
{
    gikit::Free(pixels);
    pixels = nullptr;
}

}  // namespace GIDataStoreDetail

// Compares the derived sort keys, the same keys by which hashes are erased from the loaded list,
// so both follow one ordering.
bool Hash128Less::operator()(const Hash128& a, const Hash128& b) const
{
    return GetSortedGuidKey(a) < GetSortedGuidKey(b);
}

// Returns false without a core and then leaves width and height as they were.
bool RadiosityData::GetSystemOutputSize(int32_t& width, int32_t& height) const
{
    return systemCore && gikit::GetOutputSize(*systemCore, width, height);
}

// Makes both buffers together, zeroed and sized by the core's albedo size, so a core must be
// loaded first. If one allocation fails the result is false, and the other buffer stays in the
// record until the next release.
bool RadiosityData::AllocatePixelBuffers()
{
    if (!systemCore)
        return false;
    int32_t width = 0, height = 0;
    if (!gikit::GetTextureAlbedoSize(*systemCore, width, height) || width <= 0 || height <= 0)
        return false;
    // Comes after the size checks, so a missing core or an empty size leaves existing buffers in
    // place.
    ReleasePixelBuffers();
    // Widened before multiplying, so the product is not formed in 32-bit ints. At 4 bytes a texel,
    // 4 x 3 takes 48 bytes.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    albedoTextureData = static_cast<uint8_t*>(gikit::Allocate(bytes, 16, "width*height*4 16"));
    emissiveTextureData = static_cast<uint8_t*>(gikit::Allocate(bytes, 16, "width*height*4 16"));
    if (albedoTextureData)
        memset(albedoTextureData, 0, bytes);
    if (emissiveTextureData)
        memset(emissiveTextureData, 0, bytes);
    return albedoTextureData && emissiveTextureData;
}

// Allocates on first use and gives null when that fails. The record keeps ownership, and the
// pointer is valid until the buffers are released.
uint8_t* RadiosityData::GetAlbedoPixels()
{
    if (!albedoTextureData && !AllocatePixelBuffers())
        return nullptr;
    return albedoTextureData;
}

uint8_t* RadiosityData::GetEmissionPixels()
{
    if (!emissiveTextureData && !AllocatePixelBuffers())
        return nullptr;
    return emissiveTextureData;
}

void RadiosityData::ReleasePixelBuffers()
{
    GIDataStoreDetail::FreePixelBuffer(albedoTextureData);
    GIDataStoreDetail::FreePixelBuffer(emissiveTextureData);
}

// Frees everything the record owns and nulls the object pointers. It must run before the record is
// erased, since the record holds the pointers needed to free them.
void RadiosityData::Free()
{
    if (inputWorkspace) {
        // The blocks are reached through the workspace, so their data goes before the workspace
        // itself.
        for (gikit::DataBlock& block : inputWorkspace->blocks)
            gikit::FreeBlock(block);
        gikit::Free(inputWorkspace);
        inputWorkspace = nullptr;
    }
    gikit::FreeBlock(visibilityData);
    gikit::FreeObject(systemCore);
    systemCore = nullptr;
    gikit::FreeObject(albedoWorkspace);
    albedoWorkspace = nullptr;
    FreeGINormalTexture(normalTexture);
    normalTexture = nullptr;
    FreeGIChartMap(chartMap);
    chartMap = nullptr;
    ReleasePixelBuffers();
}

GIDataStore::~GIDataStore() { ClearAll(); }

bool GIDataStore::LoadSystemInputWorkspace(const std::string& folder, const Hash128& hash)
{
    gikit::InputWorkspace* workspace = nullptr;
    if (!ReadGIInputWorkspaceFile(workspace, folder, hash))
        return false;
    // Looked up only after the file parsed, so a failed read leaves the store unchanged.
    RadiosityData& record = Record(hash);
    gikit::FreeObject(record.inputWorkspace);
    record.inputWorkspace = workspace;
    return true;
}

bool GIDataStore::LoadSystemVisibility(const std::string& folder, const Hash128& hash)
{
    RadiosityData* record = FindSystemData(hash);
    gikit::DataBlock block{};
    // The record is tested first, so no file is opened for a system without one.
    if (!record || !ReadGIVisibilityFile(block, folder, hash))
        return false;
    gikit::FreeBlock(record->visibilityData);
    record->visibilityData = block;
    return true;
}

bool GIDataStore::LoadSystemAlbedoWorkspace(const std::string& folder, const Hash128& hash)
{
    RadiosityData* record = FindSystemData(hash);
    gikit::TextureAlbedoWorkspaceMaterialData* workspace = nullptr;
    if (!record || !ReadGIAlbedoWorkspaceFile(workspace, folder, hash))
        return false;
    gikit::FreeObject(record->albedoWorkspace);
    record->albedoWorkspace = workspace;
    return true;
}

// Reads three files: the core, the normal texture and the chart map. A core that cannot be read
// leaves the record alone, but once the new core is stored, a failure in either of the others
// removes the whole system, including its workspace and visibility.
bool GIDataStore::LoadSystemCore(const std::string& folder, const Hash128& hash)
{
    gikit::RadSystemCore* core = nullptr;
    if (!FindSystemData(hash) || !ReadGISystemCoreFile(core, folder, hash))
        return false;
    RadiosityData& record = Record(hash);
    gikit::FreeObject(record.systemCore);
    record.systemCore = core;
    RadiosityNormalTexture* texture = nullptr;
    GIChartMap* map = nullptr;
    if (!ReadGINormalTextureFile(texture, folder, hash) || !ReadGIChartMapFile(map, folder, hash)) {
        // When the chart map is what failed, the texture was read but not yet stored, so the
        // record's cleanup would miss it.
        FreeGINormalTexture(texture);
        // Frees the new core too and ends the life of the record reference above.
        RemoveSystemData(hash);
        return false;
    }
    FreeGINormalTexture(record.normalTexture);
    record.normalTexture = texture;
    FreeGIChartMap(record.chartMap);
    record.chartMap = map;
    // Reached only with all three objects stored, so a half-loaded system is not listed.
    m_LoadedSystems.push_back(hash);
    return true;
}

bool GIDataStore::LoadProbeSet(const std::string& folder, const Hash128& hash)
{
    gikit::RadProbeSetCore* core = nullptr;
    if (!ReadGIProbeSetFile(core, folder, hash))
        return false;
    // A new hash gets a null slot here. The file was read before this, so a failed load leaves no
    // empty entry behind.
    gikit::RadProbeSetCore*& slot = m_ProbeSets[hash];
    gikit::FreeObject(slot);
    slot = core;
    m_NewProbeSets.push_back(hash);
    // Counts loads, not distinct hashes: loading one set twice before a commit adds 2.
    ++m_NewProbeSetLoads;
    return true;
}

// Moves the waiting hashes to the loaded list and restarts the load count; the cores themselves
// stay where they are.
void GIDataStore::CommitNewProbeSets()
{
    for (const Hash128& hash : m_NewProbeSets)
        m_LoadedProbeSets.push_back(hash);
    m_NewProbeSets.clear();
    m_NewProbeSetLoads = 0;
}

RadiosityData* GIDataStore::FindSystemData(const Hash128& hash)
{
    auto found = m_Systems.find(hash);
    return found == m_Systems.end() ? nullptr : &found->second;
}

// Returns the address of the slot, not the core, so a caller can tell a missing entry and can
// exchange the stored pointer. It is invalid once the entry is removed.
gikit::RadProbeSetCore** GIDataStore::FindProbeSetCore(const Hash128& hash)
{
    auto found = m_ProbeSets.find(hash);
    return found == m_ProbeSets.end() ? nullptr : &found->second;
}

gikit::RadCubeMapCore** GIDataStore::FindCubeMapCore(const Hash128& hash)
{
    auto found = m_CubeMaps.find(hash);
    return found == m_CubeMaps.end() ? nullptr : &found->second;
}

// Does nothing for an unknown hash. The record's objects are freed before the entry goes, and the
// hash then leaves the loaded list as well.
void GIDataStore::RemoveSystemData(const Hash128& hash)
{
    auto found = m_Systems.find(hash);
    if (found == m_Systems.end())
        return;
    found->second.Free();
    m_Systems.erase(found);
    m_LoadedSystems.erase(GetSortedGuidKey(hash));
}

void GIDataStore::RemoveCubeMapCore(const Hash128& hash)
{
    auto found = m_CubeMaps.find(hash);
    if (found == m_CubeMaps.end())
        return;
    gikit::FreeObject(found->second);
    m_CubeMaps.erase(found);
}

void GIDataStore::ClearSystems()
{
    for (auto& entry : m_Systems)
        entry.second.Free();
    m_Systems.clear();
    m_LoadedSystems.clear();
}

void GIDataStore::ClearProbeSets()
{
    for (auto& entry : m_ProbeSets)
        gikit::FreeObject(entry.second);
    m_ProbeSets.clear();
    m_LoadedProbeSets.clear();
    // The waiting lists and the count are emptied too, or a later commit would list sets whose
    // cores are gone.
    m_NewProbeSets.clear();
    m_PendingProbeSets.clear();
    m_NewProbeSetLoads = 0;
}

void GIDataStore::ClearCubeMaps()
{
    for (auto& entry : m_CubeMaps)
        gikit::FreeObject(entry.second);
    m_CubeMaps.clear();
}

void GIDataStore::ClearAll()
{
    ClearSystems();
    ClearProbeSets();
    ClearCubeMaps();
}

// Drops only the pixels; the systems stay loaded. The next request for pixels allocates zeroed
// buffers, so earlier contents are lost.
void GIDataStore::ReleasePixelBuffers()
{
    for (auto& entry : m_Systems)
        entry.second.ReleasePixelBuffers();
}

std::vector<Hash128> GIDataStore::GetLoadedSystems() const { return GIDataStoreDetail::ToVector(m_LoadedSystems); }

std::vector<Hash128> GIDataStore::GetLoadedProbeSets() const { return GIDataStoreDetail::ToVector(m_LoadedProbeSets); }
