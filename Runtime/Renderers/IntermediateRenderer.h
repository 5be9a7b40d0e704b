#pragma once
// Intermediate renderers: one-frame renderers without a game object, made by draw calls (a mesh with a material
// at a matrix). Each goes into one camera's list (drawn by that camera only) or the renderer scene's list (drawn
// by every camera), and is destroyed when that list is cleared. They are culled and drawn like any renderer. A
// renderer its maker keeps from frame to frame (SetKeptByMaker) is only taken off the list when the list is cleared;
// the maker destroys it while it is off every list, or hands it back to the list it is on (SetKeptByMaker(false)),
// which destroys it when cleared.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/SceneNode.h"

class FixedBlockPool;
class Mesh;
class IntermediateRenderer;

// A node of a mesh's list of the intermediate renderers drawing it.
typedef ListNode<IntermediateRenderer> IntermediateRendererUserNode;

class IntermediateRenderer : public BaseRenderer {
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Layers outside 0-31 become 0; the world bounds are the local bounds through the matrix. Visible from the
    // start, nothing dirty.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer,
                    uint8_t castShadows, bool receiveShadows);
    // As above for a caller that has the matrix's scale kind (ComputeTransformScaleKind) and the world bounds
    // already, as one submitting many renderers at one matrix does: the same state, neither recomputed.
    void Initialize(const Matrix4x4f& matrix, int scaleKind, const AABB& localBounds, const AABB& worldBounds,
                    PPtr<Material> material, int layer, uint8_t castShadows, bool receiveShadows);

    int GetLayer() const override { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }
    // The transform is fixed at creation.
    void UpdateTransformInfo() override {}

    // The mesh drawn (null for renderers of other kinds, and once the mesh is destroyed). Not virtual: the batches
    // ask it of every entry.
    Mesh* GetMesh() const { return m_Mesh; }
    // The mesh drawn is being destroyed / its bounds changed; the mesh calls these through its user list.
    virtual void OnMeshDestroyed() {}
    virtual void OnMeshChanged() {}

    // The property block of this draw (created on first use); the renderer's custom properties point to it.
    MaterialPropertyBlock& GetOrCreatePropertyBlock();
    IntermediateRendererUserNode& GetMeshUserNode() { return m_MeshUserNode; }

    // Instances come from pools: destroy them through this, never delete.
    static void Destroy(IntermediateRenderer* renderer);
    void SetKeptByMaker(bool kept) { m_KeptByMaker = kept; }
    bool IsKeptByMaker() const { return m_KeptByMaker; }
    // On a list now (a kept renderer goes on one list at a time).
    bool IsListed() const { return m_Listed; }
    // The pool of a class that keeps its own (null: the mesh renderers' pools).
    virtual FixedBlockPool* GetOwnPool() const { return nullptr; }

protected:
    IntermediateRendererUserNode m_MeshUserNode;
    PPtr<Material> m_Material;
    int32_t m_Layer;
    Mesh* m_Mesh = nullptr;

private:
    friend class IntermediateRendererList;
    bool m_KeptByMaker = false;
    bool m_Listed = false;
};

class MeshIntermediateRenderer : public IntermediateRenderer {
public:
    MeshIntermediateRenderer() = default;

    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override;
    bool CanRenderBatch() const override { return m_Mesh != nullptr; }
    void RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void OnMeshDestroyed() override { m_Mesh = nullptr; }

    // Links into the mesh's user list and takes its bounds; a sub-mesh index outside the mesh becomes 0.
    void SetMesh(Mesh* mesh, int subMeshIndex, AABB& localBounds);

protected:
    int32_t m_SubMeshIndex = 0;
};

// Ordered among renderers at the same distance by its distance sorting order (the canvas's batches).
class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer {
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t order) : m_DistanceSortingOrder(order) {}
    uint16_t GetSortingGroupKey() const override { return m_DistanceSortingOrder; }

private:
    uint16_t m_DistanceSortingOrder;
};

// One camera's (or the scene's) one-frame renderers: nodes and world bounds, parallel.
class IntermediateRendererList {
public:
    IntermediateRendererList() = default;
    ~IntermediateRendererList();
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    void Add(IntermediateRenderer& renderer);
    // Adds each in turn, as Add does, with the list grown once: for a maker listing many a frame.
    void Add(IntermediateRenderer* const* renderers, size_t count);
    // Destroys the renderers from position first to the end (takes the kept ones off) and shortens the list to
    // first.
    void Clear(size_t first = 0);

    size_t GetCount() const { return m_Nodes.size(); }
    // The list as culling reads it, with plain nodes.
    RendererList GetRendererList() const;
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    IntermediateRenderer& GetRenderer(size_t index) const
    {
        return *static_cast<IntermediateRenderer*>(m_Nodes[index].renderer);
    }

private:
    // The renderer's node and bounds written in place, the renderer marked as listed.
    static void WriteEntry(SceneNode& node, AABB& bounds, IntermediateRenderer& renderer);

    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
};

// Into the list (null: the renderer scene's, drawn by every camera). The local bounds are the mesh's, or zero
// without a mesh.
MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                                         int layer, uint8_t castShadows, bool receiveShadows,
                                                         int subMeshIndex, IntermediateRendererList* cameraList);
MeshIntermediateRendererWithDistanceSortingOrder* CreateMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, uint16_t distanceSortingOrder, const AABB& localBounds,
    PPtr<Material> material, int layer, uint8_t castShadows, bool receiveShadows, int subMeshIndex,
    IntermediateRendererList* cameraList);

// A mesh's users hear of its destruction (event 0) or a change (event 1).
void NotifyMeshUsers(IntermediateRendererUserNode& users, int event);

// The renderer pools, at start-up and shutdown.
void CreateIntermediateRendererPools();
void DestroyIntermediateRendererPools();
