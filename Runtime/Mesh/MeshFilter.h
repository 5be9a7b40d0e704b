#pragma once
// MeshFilter: names the mesh of its game object and hands it to the object's MeshRenderer (exactly that class)
// whenever either changes. Reading the mesh through GetInstantiatedMesh gives the filter a copy of its own.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;

class MeshFilter : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(MeshFilter, Vexil::Component)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Stores the mesh and gives it to the game object's mesh renderer.
    void SetSharedMesh(SInt32 meshInstanceID);
    PPtr<Mesh> GetMeshPPtr() const { return m_Mesh; }
    // The filter's own editable copy of its mesh (made on the first call).
    Mesh* GetInstantiatedMesh();
    // Gives the mesh to the game object's mesh renderer when it holds another.
    void AssignMeshToRenderer();

    static void InitializeClass();

private:
    PPtr<Mesh> m_Mesh;
};
