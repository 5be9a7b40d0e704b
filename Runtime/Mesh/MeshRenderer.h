#pragma once
// MeshRenderer: draws its filter's mesh, one sub-mesh per material slot. It caches the resolved mesh and links
// itself into the mesh's users, so that edits ("OnDidModifyMesh", "OnDidModifyMeshBounds") mark its bounds
// dirty and the mesh's deletion ("OnDidModifyMeshDelete") clears the cache.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Renderers/Renderer.h"

class Mesh;

class MeshRenderer : public Renderer {
    VEXIL_DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetSharedMesh(SInt32 meshInstanceID);
    SInt32 GetSharedMesh() const { return m_MeshID; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // Re-resolves the stored mesh; on a change re-links the user node and marks the bounds dirty.
    void UpdateCachedMesh();

    PPtr<Mesh> GetAdditionalVertexStreams() const { return m_AdditionalVertexStreams; }
    void SetAdditionalVertexStreams(PPtr<Mesh> mesh) { m_AdditionalVertexStreams = mesh; }

    // No mesh: a zero box; not statically batched: the mesh's bounds; else the union of the slots' sub-meshes.
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ShaderChannelAssignment& channels) override;
    // Batched with its neighbours unless it has additional vertex streams.
    bool CanRenderBatch() const override;
    void RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels) override;
    int GetStaticBatchIndex() const override;
    uint32_t GetMeshBatchKey() const override;

    // Set and cleared by the terrain's tree component.
    void SetTreeFlag(bool tree) { m_IsTree = tree ? 1 : 0; }
    bool IsTree() const { return m_IsTree != 0; }
    bool IsNotTree() const override { return m_IsTree == 0; }

    static void InitializeClass();
    // The mesh's messages.
    void OnMeshModified();
    void OnMeshDeleted() { m_CachedMesh = nullptr; }

private:
    ListNode<Object> m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    SInt32 m_MeshID = 0;
    PPtr<Mesh> m_AdditionalVertexStreams;
    UInt8 m_IsTree = 0;
};
