#pragma once

// A terrain manager for tests that stand in for the terrain module: every entry does nothing and answers empty; a
// test overrides the entries it watches or feeds.

#include "Runtime/Rendering/TerrainManagerInterface.h"

#include <cstdlib>

class StubTerrainManager : public ITerrainManager {
public:
    void* GetPhysicsHeightfield(Vexil::Heightmap&) const override { return nullptr; }
    Vector3f GetTerrainSize(const Vexil::Heightmap&) const override { return Vector3f(0, 0, 0); }
    bool GetInterpolatedHeight(Object*, const Vector3f&, const Vector3f&, float&) const override { return false; }
    void CullAllTerrains(UInt32) override {}
    void CollectTreeSceneNodes(dynamic_array<SceneNode>&, dynamic_array<AABB>&) override {}
    void RegisterTreeCullCallbacks(void**, int) override {}
    void ClearLightmapIndices() override {}
    void AddTerrain(Vexil::Terrain&) override {}
    void RemoveTerrain(Vexil::Terrain&) override {}
    Vexil::Terrain* GetActiveTerrain() const override { return nullptr; }
    void UnloadTerrainsFromGfxDevice() override {}
    void ReloadTerrainsToGfxDevice() override {}
    AABB GetTerrainBounds(const Vexil::Terrain&) const override { return AABB(); }
    Mesh* GetTerrainGIMesh(Vexil::Terrain&) override { return nullptr; }
    Vexil::GameObject& CreateTerrainGameObject(Vexil::TerrainData*) override { std::abort(); }
    void RefreshTerrainDataUsers() override {}
};
