#pragma once
// Renderer: the component base of the mesh, skinned mesh and particle renderers. It holds the material slots,
// the static-batch sub-mesh table, the per-renderer property block and the sorting layer and order, and keeps
// its node in the renderer scene while it is enabled, has content and its game object is active. Joining the
// scene waits for the next pending-list update; leaving is immediate.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Renderers/BaseRenderer.h"
#include "Runtime/Renderers/SceneNode.h"

#include <string>

class LODGroup;
class Renderer;

typedef ListNode<Renderer> RendererListNode;

class Renderer : public Vexil::Component, public BaseRenderer {
    VEXIL_DECLARE_OBJECT_CLASS(Renderer, Vexil::Component)
public:
    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    // Object and component operations.
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void MessageMaskChanged(UInt32 mask) override;
    void Deactivate(int operation) override;

    // BaseRenderer, answered from the component.
    void BecameVisible() override;
    void BecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Material> GetMaterial(int slot) const override;
    int GetSubsetIndex(int slot) const override;

    // What Renderer adds, for the concrete renderers to extend.
    // Computes the local bounds into the transform information; nothing here.
    virtual void UpdateLocalAABB();
    virtual void SetSubsetIndex(int slot, int value);
    // Into the scene when drawable, out of it otherwise; the node is rewritten when in.
    virtual void RefreshSceneRegistration();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != kInvalidSceneHandle; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    // Only the renderer scene moves nodes.
    void SetSceneHandleInternal(SceneHandle handle) { m_SceneHandle = handle; }
    // Bounds, dirty byte, cull-callback byte, layer and LOD fields of the node.
    void UpdateSceneNode();
    // The bounds-dirty byte, and the node queued for a refresh before the next cull.
    void MarkSceneNodeDirty();
    // The transform-dirty byte, then MarkSceneNodeDirty.
    void SetTransformDirty();
    // The static-batch root (or the hidden identity transform) when statically batched, else its own.
    Transform& GetRenderingTransform();

    bool GetEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool enabled);
    bool GetHasContent() const { return m_HasContent != 0; }
    void SetHasContent(bool hasContent);

    // Membership in the list of renderers whose registration is refreshed once per frame.
    void SetInGlobalRendererList(bool member);
    bool IsInGlobalRendererList() const { return m_PendingNode.IsInList(); }
    // Unlinks every renderer of the pending list and refreshes its registration.
    static void UpdatePendingRenderers();

    // Materials and sub-mesh table.
    void SetMaterialCount(int count);
    // The caller makes sure the slot exists; the node is not marked.
    void SetMaterial(PPtr<Material> material, int slot);
    const dynamic_array<PPtr<Material>>& GetMaterialArray() const { return m_Materials; }
    // The slot's per-renderer material instance, made on first request; the slot then refers to it.
    PPtr<Material> GetInstantiatedMaterial(int slot);
    const dynamic_array<UInt32>& GetSubsetIndices() const { return m_SubsetIndices; }
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }
    void ClearSubsetIndices();
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // Property block.
    MaterialPropertyBlock& GetOrCreatePropertyBlock();
    // Copies the block into the renderer's own; null clears it.
    void SetPropertyBlock(const MaterialPropertyBlock* block);
    void ClearPropertyBlock();

    // Sorting.
    SInt32 GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(SInt32 id);
    void SetSortingLayerName(const std::string& name);
    SInt16 GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(SInt16 order);
    SInt16 GetSortingLayerValue() const { return m_SortingLayerValue; }

    LODGroup* GetLODGroup() const { return m_LODGroup; }
    // Set by the group's owner once the group has its record; the renderer joins the group's cached renderers
    // and its node takes the LOD fields. Set again when the group's levels or record change.
    void SetLODGroup(LODGroup* group);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class start-up and clean-up: message handlers and the renderer scene; the hidden identity transform.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

protected:
    // Updates only the sorting layer value from the tag manager.
    void UpdateSortingLayerValue();
    void UpdateSortKey() { m_SortKey = MakeRendererSortKey(m_SortingLayerValue, m_SortingOrder); }
    void ResizeSubsetIndices();

    SceneHandle m_SceneHandle;
    dynamic_array<PPtr<Material>> m_Materials;  // 0: no material
    dynamic_array<UInt32> m_SubsetIndices;      // per slot; empty: not statically batched
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup;
    RendererListNode m_PendingNode;
    UInt8 m_Enabled;
    UInt8 m_HasContent;
    SInt32 m_SortingLayerID;
    SInt16 m_SortingOrder;
    SInt16 m_SortingLayerValue;
};

// The component's renderer part of a scene node (intermediate renderers are never scene nodes).
inline Renderer& RendererFromBase(BaseRenderer& renderer) { return static_cast<Renderer&>(renderer); }
