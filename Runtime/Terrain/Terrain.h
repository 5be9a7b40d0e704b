#pragma once
// The terrain component (class "Terrain"): shows a terrain asset at its transform's position with its drawing
// settings, joins the terrain manager while enabled on an active game object, and keeps one record of
// renderers per camera that drew it recently (keyed by the camera's instance ID, so that a destroyed camera's
// record is never taken for a new camera's). Main thread.
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/ColorRGBA32.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Terrain/TerrainData.h"

#include <memory>
#include <vector>

class Camera;
class Mesh;
struct SceneNode;

namespace Vexil {

class DetailRenderer;
class Material;
class SplatMaterials;
class TerrainRenderer;
class TreeRenderer;

// The bits a terrain asset sends its terrains.
enum TerrainChangedFlags : SInt32 {
    kTerrainHeightmapChanged = 1,
    kTerrainTreeInstancesChanged = 2,
    kTerrainDelayedHeightmapUpdate = 4,
    kTerrainFlushEverythingImmediately = 8,
    kTerrainRemoveDirtyDetailsImmediately = 16,
    kTerrainWillBeDestroyed = 256,
};

// What a terrain draws.
enum TerrainRenderFlags : SInt32 {
    kTerrainRenderHeightmap = 1,
    kTerrainRenderTrees = 2,
    kTerrainRenderDetails = 4,
    kTerrainRenderAll = 7,
};

// What camera culling asks of a per-camera record's tree renderer (the terrain's trees provide it).
class TerrainTreeSceneNodes {
public:
    virtual ~TerrainTreeSceneNodes() = default;
    // Appends this frame's tree scene nodes and their world bounds.
    virtual void CollectSceneNodes(dynamic_array<SceneNode>& nodes, dynamic_array<AABB>& bounds) = 0;
    // The cull-callback record and its index in the camera's table.
    virtual void* GetCullCallbackRecord(int& index) = 0;
    // The instances changed: what was built over them is rebuilt before the next render.
    virtual void Invalidate() {}
};

// One camera's renderers of a terrain.
struct TerrainCameraRenderers {
    SInt32 cameraID = 0;
    std::unique_ptr<TerrainRenderer> renderer;
    std::unique_ptr<TerrainTreeSceneNodes> treeRenderer;
    std::unique_ptr<DetailRenderer> detailRenderer;
    SInt32 lastUsedFrame = 0;

    TerrainCameraRenderers();
    TerrainCameraRenderers(TerrainCameraRenderers&&) noexcept;
    TerrainCameraRenderers& operator=(TerrainCameraRenderers&&) noexcept;
    ~TerrainCameraRenderers();
};

class Terrain : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Terrain, Behaviour)
public:
    static constexpr UInt16 kNoLightmap = 65535;
    // A record left unused this many frames is dropped at the next cull.
    static constexpr SInt32 kRecordFrameLimit = 100;

    Terrain(MemoryLabel label, ObjectCreationMode mode);
    ~Terrain() override;

    void Reset() override;
    // Deletes the GI mesh.
    void MainThreadCleanup() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TerrainData* GetTerrainData() const { return m_TerrainData; }
    void SetTerrainData(PPtr<TerrainData> data);
    Material* GetMaterialTemplate() const;
    void SetMaterialTemplate(PPtr<Material> material);

    // which 0: the baked index, 1: the realtime one. -1 means none; past 65535 is logged and stored as none.
    void SetLightmapIndex(int index, int which);
    UInt16 GetLightmapIndex(int which) const { return which == 0 ? m_LightmapIndex : m_LightmapIndexDynamic; }
    void SetLightmapScaleOffset(const Vector4f& scaleOffset, int which);
    const Vector4f& GetLightmapScaleOffset(int which) const
    {
        return which == 0 ? m_LightmapTilingOffset : m_LightmapTilingOffsetDynamic;
    }
    // Index 0: the baked scale-offset; 1: the realtime one with the extra UV scale-offset applied.
    Vector4f GetEffectiveLightmapScaleOffset(int which) const;

    // Called by the terrain asset on the terrain of each of its users.
    void OnTerrainChanged(SInt32 flags);

    // The unit quad (x and z from 0 to 1, uv alike) that realtime GI maps over the terrain, made on first use.
    Mesh* GetTerrainGIMesh();

    // The heightmap bounds moved to the terrain's position; a zero box without data.
    AABB GetTerrainBounds() const;
    Vector3f GetPosition() const;

    // Culling, through the manager. Records are looked up by the current camera's instance ID.
    TerrainCameraRenderers* GetOrCreateCameraRenderers(Camera* camera);
    void DropStaleCameraRenderers();
    void ApplyPendingChanges();
    void DestroyAllCameraRenderers();
    // True when the position differs from the one cached at the last cull (the cache takes the new one).
    bool UpdateCachedPosition();
    const std::vector<TerrainCameraRenderers>& GetCameraRenderers() const { return m_Renderers; }
    TerrainRenderer* GetRendererForCamera(SInt32 cameraID) const;

    // Left, right, bottom, top (null for none); not stored.
    void SetNeighbors(Terrain* left, Terrain* right, Terrain* bottom, Terrain* top);
    Terrain* GetNeighbor(int side) const;

    // The splat pass and base-map materials while the terrain is in the manager, else null.
    SplatMaterials* GetSplatMaterials() const { return m_SplatMaterials.get(); }

    SInt32 GetRenderFlags() const { return m_RenderFlags; }
    SInt32 GetPendingChangeFlags() const { return m_PendingChanges; }

    // Settings (serialized).
    float m_HeightmapPixelError = 5.0f;
    SInt32 m_HeightmapMaximumLOD = 0;
    float m_SplatMapDistance = 1000.0f;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    SInt32 m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawHeightmap = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    SInt32 m_ReflectionProbeUsage = 1;
    SInt32 m_MaterialType = 0;
    ColorRGBA32 m_LegacySpecular = ColorRGBA32(127, 127, 127, 255);
    float m_LegacyShininess = 0.078125f;
    Vector4f m_DynamicUVST = Vector4f(1, 1, 0, 0);
    Vector4f m_ChunkDynamicUVST = Vector4f(1, 1, 0, 0);
    bool m_BakeLightProbesForTrees = true;

private:
    void CopyLightmapsToRenderers();
    void DestroyGIMesh();
    // The custom template counts only for the custom material type.
    Material* GetSplatTemplate() const;

    Vector3f m_CachedPosition = Vector3f(0, 0, 0);
    PPtr<TerrainData> m_TerrainData;
    PPtr<Material> m_MaterialTemplate;
    Vector4f m_LightmapTilingOffset = Vector4f(1, 1, 0, 0);
    Vector4f m_LightmapTilingOffsetDynamic = Vector4f(1, 1, 0, 0);
    UInt16 m_LightmapIndex = kNoLightmap;
    UInt16 m_LightmapIndexDynamic = kNoLightmap;
    PPtr<Terrain> m_Neighbors[4];
    SInt32 m_RenderFlags = kTerrainRenderAll;
    SInt32 m_PendingChanges = 0;
    bool m_AddedToManager = false;
    SInt32 m_GIMeshID = 0;
    std::vector<TerrainCameraRenderers> m_Renderers;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
};

}  // namespace Vexil
