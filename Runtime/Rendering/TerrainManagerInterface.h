#pragma once
// The terrain manager as the rest of the engine sees it: published by the terrain module through
// SetTerrainManagerInterface (ModuleInterfaces.h) while the module is up, null otherwise; every caller tests the
// pointer. Cameras call CullAllTerrains, CollectTreeSceneNodes and RegisterTreeCullCallbacks during their culling.
// Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Serialization/SerializationTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"

class Mesh;
class Object;
struct SceneNode;

namespace Vexil {
class GameObject;
class Heightmap;
class Material;
class Terrain;
class TerrainData;
}  // namespace Vexil

class ITerrainManager {
public:
    virtual ~ITerrainManager() = default;

    // The heightmap's physics heightfield, built first when absent (null without physics or a grid).
    virtual void* GetPhysicsHeightfield(Vexil::Heightmap& heightmap) const = 0;
    // x = scale.x (width - 1), y = scale.y, z = scale.z (height - 1).
    virtual Vector3f GetTerrainSize(const Vexil::Heightmap& heightmap) const = 0;
    // False for a null object or one that is not terrain data, and for a point outside the terrain in x or z.
    virtual bool GetInterpolatedHeight(Object* terrainData, const Vector3f& terrainPosition,
                                       const Vector3f& worldPosition, float& height) const = 0;
    // Prepares and submits every active terrain whose layer is in the mask for the current camera.
    virtual void CullAllTerrains(UInt32 cullingMask) = 0;
    // For the current camera: every terrain drawing trees appends its tree renderer's scene nodes and their world
    // bounds (the camera culls them as its terrain list); the tree visited flags are sized to the nodes and cleared.
    virtual void CollectTreeSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) = 0;
    // For the same terrains: each tree renderer's cull-callback record (its LOD group manager) stored at its index
    // of the camera's table of LOD group managers by data set, when the index is below count.
    virtual void RegisterTreeCullCallbacks(void** table, int count) = 0;
    // Every non-persistent terrain loses its lightmaps (indices 65535, scale-offsets (1, 1, 0, 0)).
    virtual void ClearLightmapIndices() = 0;
    virtual void AddTerrain(Vexil::Terrain& terrain) = 0;
    virtual void RemoveTerrain(Vexil::Terrain& terrain) = 0;
    // The first active terrain, or null.
    virtual Vexil::Terrain* GetActiveTerrain() const = 0;
    // Releases the graphics buffers of every per-camera renderer; they are rebuilt when next drawn.
    virtual void UnloadTerrainsFromGfxDevice() = 0;
    virtual void ReloadTerrainsToGfxDevice() = 0;
    // Realtime GI's meta pass draws a terrain with its base-map material (null while the terrain has no splat
    // materials), whose base map is this property.
    virtual Vexil::Material* GetTerrainBaseMapMaterial(const Vexil::Terrain&) const { return nullptr; }
    virtual FastPropertyName GetBaseMapTexturePropertyName() const { return FastPropertyName::FromString("_MainTex"); }
    // The terrain of that instance ID, null for any other object: realtime GI holds terrains by ID.
    virtual Vexil::Terrain* FindTerrain(SInt32) const { return nullptr; }
    // The terrain's own realtime lightmap scale (x, y) and offset (z, w), which realtime GI composes with the
    // terrain's rectangle in its system.
    virtual Vector4f GetTerrainRealtimeLightmapScaleOffset(const Vexil::Terrain&) const { return Vector4f(1, 1, 0, 0); }
    // The world bounds of the terrain's heightmap (a zero box without data).
    virtual AABB GetTerrainBounds(const Vexil::Terrain& terrain) const = 0;
    // The terrain's unit quad for realtime GI, made on first use.
    virtual Mesh* GetTerrainGIMesh(Vexil::Terrain& terrain) = 0;
    // An active game object "Terrain" with a Transform and a Terrain showing the data (null allowed).
    virtual Vexil::GameObject& CreateTerrainGameObject(Vexil::TerrainData* data) = 0;
    // Every active terrain whose data does not list its game object leaves and joins the manager again.
    virtual void RefreshTerrainDataUsers() = 0;
};
