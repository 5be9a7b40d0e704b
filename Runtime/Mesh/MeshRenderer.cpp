#include "Runtime/Mesh/MeshRenderer.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshBatching.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>

namespace {
void HandleMeshModified(Object* receiver, int, MessageData&) { static_cast<MeshRenderer*>(receiver)->OnMeshModified(); }

void HandleMeshDeleted(Object* receiver, int, MessageData&) { static_cast<MeshRenderer*>(receiver)->OnMeshDeleted(); }
}  // namespace

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer() { m_MeshNode.RemoveFromList(); }

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 1);
}

void MeshRenderer::MainThreadCleanup()
{
    m_MeshNode.RemoveFromList();
    Super::MainThreadCleanup();
}

void MeshRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(SInt32 meshInstanceID)
{
    m_MeshID = meshInstanceID;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_MeshID);
    if (mesh == m_CachedMesh)
        return;
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    m_BoundsDirty = 1;
    MarkSceneNodeDirty();
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        m_MeshNode.InsertAfter(mesh->GetUserList());
}

void MeshRenderer::OnMeshModified()
{
    m_BoundsDirty = 1;
    MarkSceneNodeDirty();
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& local = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr) {
        local = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (!IsStaticBatched()) {
        local = m_CachedMesh->GetBounds();
        return;
    }
    const UInt32 subMeshes = m_CachedMesh->GetSubMeshCount();
    const auto bounds = [&](int slot) -> AABB {
        const UInt32 index = std::min(UInt32(GetSubsetIndex(slot)), subMeshes != 0 ? subMeshes - 1 : 0);
        return subMeshes != 0 ? m_CachedMesh->GetSubMesh(index).localAABB : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    };
    const int slots = GetMaterialCount();
    if (slots <= 1) {
        local = bounds(0);
        return;
    }
    MinMaxAABB box;
    for (int slot = 0; slot < slots; ++slot) {
        const AABB b = bounds(slot);
        box.Encapsulate(b.GetMin());
        box.Encapsulate(b.GetMax());
    }
    local = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const ShaderChannelAssignment& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(*m_CustomProperties);
    const Mesh* additional = m_AdditionalVertexStreams;
    DrawMeshRaw(channels, *m_CachedMesh, subsetIndex, additional);
}

bool MeshRenderer::CanRenderBatch() const { return m_AdditionalVertexStreams.GetInstanceID() == 0; }

void MeshRenderer::RenderBatch(const BatchGroup& group, const ShaderChannelAssignment& channels)
{
    DynamicBatchMeshes(group, channels);
}

int MeshRenderer::GetStaticBatchIndex() const
{
    return IsStaticBatched() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

uint32_t MeshRenderer::GetMeshBatchKey() const { return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshHandle() : 0; }

void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMesh, HandleMeshModified, kMessageParameterNone);
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMeshBounds, HandleMeshModified, kMessageParameterNone);
    RegisterMessageHandler(GetClassIDStatic(), kOnDidModifyMeshDelete, HandleMeshDeleted, 43);
}

VEXIL_IMPLEMENT_OBJECT_CLASS_WITH_FLAG(MeshRenderer, 23, false, 1)
VEXIL_INSTANTIATE_TRANSFERS(MeshRenderer)
