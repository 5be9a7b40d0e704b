#pragma once
// The table that ties a scene's renderers to the realtime GI systems, their lightmap atlases and the chunk
// grids of terrains, with the look-ups the lighting, the GI integration and terrains make in it. Read with the
// lightmap settings; the index by renderer instance ID is built after every read. No query logs: missing
// renderers, hashes or terrains answer null, -1, 0, false or the zero hash.
#include "Runtime/Foundation/Hash128.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializedHash128.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class BaseRenderer;
class PPtrRemapTransfer;

namespace GIKitMappingDetail {
// Hash128 fields go through their stored record form.
template <class TransferFunction>
void TransferHash(TransferFunction& transfer, Hash128& hash, const char* name)
{
    SerializedHash128 stored;
    stored.value = hash;
    transfer.Transfer(stored, name);
    hash = stored.value;
}
}  // namespace GIKitMappingDetail

struct GIKitRendererInformation {
    PPtr<Object> renderer;
    Vector4f dynamicLightmapSTInSystem = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);  // scale x, y, offset x, y
    int32_t systemId = 0;                                                   // index into the systems
    Hash128 instanceHash{};

    static const char* GetTypeString() { return "GIKitRendererInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
        transfer.Transfer(dynamicLightmapSTInSystem, "dynamicLightmapSTInSystem");
        transfer.Transfer(systemId, "systemId");
        GIKitMappingDetail::TransferHash(transfer, instanceHash, "instanceHash");
    }
};

struct GIKitSystemInformation {
    uint32_t rendererIndex = 0;  // first record of the system
    uint32_t rendererSize = 0;   // its number of records
    int32_t atlasIndex = 0;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash{};
    Hash128 radiositySystemHash{};

    static const char* GetTypeString() { return "GIKitSystemInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rendererIndex, "rendererIndex");
        transfer.Transfer(rendererSize, "rendererSize");
        transfer.Transfer(atlasIndex, "atlasIndex");
        transfer.Transfer(atlasOffsetX, "atlasOffsetX");
        transfer.Transfer(atlasOffsetY, "atlasOffsetY");
        GIKitMappingDetail::TransferHash(transfer, inputSystemHash, "inputSystemHash");
        GIKitMappingDetail::TransferHash(transfer, radiositySystemHash, "radiositySystemHash");
    }
};

struct GIKitSystemAtlasInformation {
    int32_t atlasSize = 0;
    Hash128 atlasHash{};
    int32_t firstSystemId = 0;

    static const char* GetTypeString() { return "GIKitSystemAtlasInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(atlasSize, "atlasSize");
        GIKitMappingDetail::TransferHash(transfer, atlasHash, "atlasHash");
        transfer.Transfer(firstSystemId, "firstSystemId");
    }
};

// A terrain split into numChunksInX x numChunksInY consecutive systems from firstSystemId, row by row. The
// terrain is the renderer of the first record of its first system.
struct GIKitTerrainChunksInformation {
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;

    static const char* GetTypeString() { return "GIKitTerrainChunksInformation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstSystemId, "firstSystemId");
        transfer.Transfer(numChunksInX, "numChunksInX");
        transfer.Transfer(numChunksInY, "numChunksInY");
    }
};

// The queries rely on every system, atlas and record index being in range: a read that finds one outside empties
// the whole mapping.
class GIKitSceneMapping {
public:
    std::vector<GIKitRendererInformation> m_Renderers;  // the records of one system are consecutive
    std::vector<GIKitSystemInformation> m_Systems;
    std::vector<GIKitSystemAtlasInformation> m_SystemAtlases;
    std::vector<GIKitTerrainChunksInformation> m_TerrainChunks;

    static const char* GetTypeString() { return "GIKitSceneMapping"; }
    // The four arrays; the index is rebuilt after a read and after a pointer remap.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Renderers, "m_Renderers");
        transfer.Transfer(m_Systems, "m_Systems");
        transfer.Transfer(m_SystemAtlases, "m_SystemAtlases");
        transfer.Transfer(m_TerrainChunks, "m_TerrainChunks");
        if constexpr (TransferFunction::kIsReading) {
            BuildRendererIndex();
            EmptyIfIndicesOutOfRange();
        } else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
            BuildRendererIndex();  // the renderers' IDs may have changed
        }
    }

    // Rebuilds the index from the records: sorted by instance ID, and a renderer with several records maps to
    // its lowest record index.
    void BuildRendererIndex();
    // Whether every index the records hold lies inside its array: a record's systemId, a system's records
    // (rendererIndex + rendererSize) and atlasIndex, an atlas's firstSystemId, a terrain's first system (with a
    // record of its own) and its chunk systems. The message names the first one outside.
    bool IndicesInRange(std::string* problem = nullptr) const;
    // After a read: a mapping holding any index outside its arrays is logged once and emptied.
    void EmptyIfIndicesOutOfRange();

    const GIKitRendererInformation* FindRendererInformation(int32_t rendererInstanceID) const;
    // The system's first record and its record count; null and 0 for an index outside the systems.
    const GIKitRendererInformation* GetSystemRenderers(int32_t systemIndex) const;
    uint32_t GetSystemRendererCount(int32_t systemIndex) const;
    Hash128 GetInputSystemHashOfRenderer(int32_t rendererInstanceID) const;
    // For a terrain ID the first record of the terrain's first system, else the renderer's own record.
    Hash128 GetInstanceHashOfRenderer(int32_t instanceID) const;
    // Every system's radiosity hash, in system order.
    void GetRadiositySystemHashes(std::vector<Hash128>& hashes) const;
    int32_t FindSystemIndex(const Hash128& inputSystemHash) const;  // the first match, or -1
    const GIKitSystemInformation* FindSystem(const Hash128& inputSystemHash) const;
    bool HasRadiositySystem(const Hash128& radiositySystemHash) const;
    const GIKitSystemAtlasInformation* GetSystemAtlas(const GIKitSystemInformation* system) const;
    const GIKitSystemAtlasInformation* FindSystemAtlas(const Hash128& inputSystemHash) const;
    // The first terrain entry whose terrain is the ID; the counts are written where asked.
    bool FindTerrainChunks(int32_t terrainInstanceID, int32_t& firstSystemId, int32_t* numChunksInX = nullptr,
                           int32_t* numChunksInY = nullptr) const;
    bool GetTerrainChunkCounts(const Hash128& inputSystemHash, int32_t& numChunksInX, int32_t& numChunksInY) const;
    // The part of the terrain's UV space the chunk with that input system hash covers.
    bool GetTerrainChunkScaleOffset(int32_t terrainInstanceID, const Hash128& chunkInputSystemHash,
                                    Vector4f& scaleOffset) const;

    struct IndexEntry {
        int32_t instanceID;
        int32_t recordIndex;
    };
    const std::vector<IndexEntry>& GetRendererIndex() const { return m_RendererIndex; }

private:
    int32_t TerrainOf(const GIKitTerrainChunksInformation& terrain) const;

    std::vector<IndexEntry> m_RendererIndex;  // not stored
};

// Maps a renderer's drawn lightmap UVs into its system's realtime lightmap: the record's scale-offset, undoing
// first the renderer's own dynamic scale-offset when it is statically batched. The record must exist.
Vector4f GetRealtimeLightmapScaleOffsetInSystem(const BaseRenderer* renderer, const GIKitRendererInformation& record);
