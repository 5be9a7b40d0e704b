#pragma once
// One camera's renderer of a terrain's heightmap: the quad tree of patches over the grid, each patch drawn at
// the level its screen-space error allows. Made by the terrain's per-camera record, at the terrain's position
// when it was made. Main thread.
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Serialization/SerializationTypes.h"

namespace Vexil {

class TerrainData;

class TerrainRenderer {
public:
    TerrainRenderer(TerrainData& data, const Vector3f& position);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    TerrainData& GetTerrainData() const { return *m_Data; }
    const Vector3f& GetPosition() const { return m_Position; }

    void SetLightmapIndices(UInt16 baked, UInt16 realtime)
    {
        m_LightmapIndex = baked;
        m_LightmapIndexDynamic = realtime;
    }
    void SetLightmapScaleOffsets(const Vector4f& baked, const Vector4f& realtime)
    {
        m_LightmapScaleOffset = baked;
        m_LightmapScaleOffsetDynamic = realtime;
    }
    UInt16 GetLightmapIndex(int which) const { return which == 0 ? m_LightmapIndex : m_LightmapIndexDynamic; }
    const Vector4f& GetLightmapScaleOffset(int which) const
    {
        return which == 0 ? m_LightmapScaleOffset : m_LightmapScaleOffsetDynamic;
    }

    // The heightmap's errors changed: every patch rereads its error and refills its vertices.
    void ReloadPrecomputedError();
    // The heights changed: buffers released, the grid's levels and scale reread, the patches rebuilt.
    void ReloadAll();
    // Releases the graphics buffers; the patches refill them when next drawn.
    void UnloadBuffers();
    // How many times the patches were rebuilt from the heightmap (1 after construction).
    int GetRebuildCount() const { return m_RebuildCount; }

private:
    TerrainData* m_Data;
    Vector3f m_Position;
    UInt16 m_LightmapIndex = 65535;
    UInt16 m_LightmapIndexDynamic = 65535;
    Vector4f m_LightmapScaleOffset = Vector4f(1, 1, 0, 0);
    Vector4f m_LightmapScaleOffsetDynamic = Vector4f(1, 1, 0, 0);
    int m_RebuildCount = 0;
};

}  // namespace Vexil
