#include "Runtime/Mesh/MeshFilter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Persistence/ObjectSerialization.h"

#include <string>

namespace {
constexpr int kMeshRendererClassID = 23;

void HandleDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
}  // namespace

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

MeshFilter::~MeshFilter() = default;

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}

void MeshFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(SInt32 meshInstanceID)
{
    m_Mesh.SetInstanceID(meshInstanceID);
    if (!IsAttached())
        return;
    if (Component* renderer = GetGameObject().FindComponentByClassID(kMeshRendererClassID))
        static_cast<MeshRenderer*>(renderer)->SetSharedMesh(meshInstanceID);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = Mesh::InstantiateForFilter(m_Mesh, *this);
    const SInt32 id = mesh != nullptr ? mesh->GetInstanceID() : 0;
    if (id != m_Mesh.GetInstanceID())
        SetSharedMesh(id);
    return mesh;
}

void MeshFilter::AssignMeshToRenderer()
{
    if (!IsAttached())
        return;
    Component* renderer = GetGameObject().FindComponentByClassID(kMeshRendererClassID);
    if (renderer != nullptr && static_cast<MeshRenderer*>(renderer)->GetSharedMesh() != m_Mesh.GetInstanceID())
        static_cast<MeshRenderer*>(renderer)->SetSharedMesh(m_Mesh.GetInstanceID());
}

void MeshFilter::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidAddComponent, HandleDidAddComponent, 2);
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
}

Mesh* Mesh::InstantiateForFilter(Mesh* mesh, Object& filter)
{
    if (mesh != nullptr && mesh->m_OwnerInstanceID == filter.GetInstanceID())
        return mesh;
    if (!IsInPlayMode())
        VEXIL_ERROR_OBJECT(
            "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
            "Please use MeshFilter.sharedMesh instead.",
            filter.GetInstanceID());
    if (mesh != nullptr && mesh->GetVertexCount() != 0) {
        Mesh* copy =
            static_cast<Mesh*>(CreateObjectFromClassID(GetClassIDStatic(), 0, kMemGeometry, kCreateObjectDefault));
        CopySerializedState(*mesh, *copy);
        copy->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        copy->m_OwnerInstanceID = filter.GetInstanceID();
        return copy;
    }
    if (mesh == nullptr)
        mesh = static_cast<Mesh*>(CreateObjectFromClassID(GetClassIDStatic(), 0, kMemGeometry, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName(filter.GetName());
    mesh->m_OwnerInstanceID = filter.GetInstanceID();
    mesh->AwakeFromLoad(4);
    return mesh;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(MeshFilter, 33, false)
VEXIL_INSTANTIATE_TRANSFERS(MeshFilter)
