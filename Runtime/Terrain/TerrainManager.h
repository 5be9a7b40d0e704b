#pragma once
// The terrain module: its manager of the active terrains, published as the terrain manager interface between
// the module's initialize and clean-up, and the module's registration. Main thread.
#include "Runtime/Rendering/TerrainManagerInterface.h"
#include "Runtime/Terrain/Terrain.h"

#include <vector>

class Camera;
class LoadedObjectQueue;
struct CullingOutput;
struct CullingParameters;

namespace Vexil {

class TerrainManager : public ITerrainManager {
public:
    // Construction adds the culling hook that marks the visible tree nodes; destruction removes it.
    TerrainManager();
    ~TerrainManager() override;

    void* GetPhysicsHeightfield(Heightmap& heightmap) const override;
    Vector3f GetTerrainSize(const Heightmap& heightmap) const override;
    bool GetInterpolatedHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPosition,
                               float& height) const override;
    void CullAllTerrains(UInt32 cullingMask) override;
    void CollectTreeSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) override;
    void RegisterTreeCullCallbacks(void** table, int count) override;
    void ClearLightmapIndices() override;
    void AddTerrain(Terrain& terrain) override;
    void RemoveTerrain(Terrain& terrain) override;
    Terrain* GetActiveTerrain() const override;
    void UnloadTerrainsFromGfxDevice() override;
    void ReloadTerrainsToGfxDevice() override {}
    Material* GetTerrainBaseMapMaterial(const Terrain& terrain) const override;
    FastPropertyName GetBaseMapTexturePropertyName() const override;
    Terrain* FindTerrain(SInt32 instanceID) const override;
    Vector4f GetTerrainRealtimeLightmapScaleOffset(const Terrain& terrain) const override
    {
        return terrain.GetLightmapScaleOffset(1);
    }
    AABB GetTerrainBounds(const Terrain& terrain) const override;
    Mesh* GetTerrainGIMesh(Terrain& terrain) override { return terrain.GetTerrainGIMesh(); }
    GameObject& CreateTerrainGameObject(TerrainData* data) override;
    void RefreshTerrainDataUsers() override;

    // Terrains joined, in joining order; those of the last cull that passed its layer test.
    const std::vector<Terrain*>& GetActiveTerrains() const { return m_ActiveTerrains; }
    const std::vector<Terrain*>& GetFrameTerrains() const { return m_FrameTerrains; }
    // One byte per node of the current camera's culling input: 1 once a tree node of the terrain list was seen.
    const dynamic_array<UInt8>& GetTreeVisitedFlags() const { return m_TreeVisited; }

    // After an additive load: the loaded terrains' baked lightmap indices move past the scene's lightmaps.
    static void OffsetLoadedLightmapIndices(LoadedObjectQueue& objects, int awakeMode);

private:
    // The current camera's records of the terrains drawing trees (made when missing).
    template <class Visit>
    void ForEachTreeRecord(Visit visit);
    static void MarkVisibleTrees(CullingParameters& parameters, CullingOutput& results);

    std::vector<Terrain*> m_ActiveTerrains;
    std::vector<Terrain*> m_FrameTerrains;
    dynamic_array<UInt8> m_TreeVisited;
};

// The module's initialize and clean-up: the manager made and published, then destroyed and withdrawn.
void InitializeTerrainModule();
void CleanupTerrainModule();
// The manager while the module is up, else null.
TerrainManager* GetTerrainManager();

}  // namespace Vexil

// The terrain classes (TerrainData, Terrain) into the class registration list.
void RegisterTerrainClasses();
// The terrain module's registration (once, at start-up): its classes and its initialize and clean-up.
void RegisterTerrainModule();
