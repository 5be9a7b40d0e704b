#pragma once
// MeshCollider (class 64): a collider whose shape is a Mesh, as its convex hull or as its triangles. The kit
// mesh is the Mesh's shared one, cooked once in the mesh's own space and scaled per shape, or, under a
// mirroring or skewing scale (or a mesh changed since its shared meshes were cooked), one cooked for this
// collider alone with the world scale baked in and released with the shape. Triangles build only on static
// actors and kinematic bodies, and never as triggers: under a moving body the collider stays without a shape
// and the next fixed step logs why. Main thread.
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Physics/Collider.h"

#include <string>

class Mesh;

class MeshCollider : public Collider {
    VEXIL_DECLARE_OBJECT_CLASS(MeshCollider, Collider)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;
    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeClass();

    void SetIsTrigger(bool trigger) override;
    void BuildShape(Rigidbody* ignore) override;
    void ApplyScale() override;
    void ReleaseShape() override;
    void HandleTransformChange(int mask) override;

    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    // Whether the current shape's kit mesh is the Mesh's shared one.
    bool UsesSharedKitMesh() const { return m_SharedKitMesh; }

    // The kit mesh for the current mesh and scale, and the scale its shape takes; null without a usable mesh
    // or when cooking fails.
    void* AcquireKitMesh(Vector3f& scale);
    bool HasSkewedOrMirroredScale() const;
    void BuildMeshShape(void* kitMesh, Rigidbody* ignore, const Vector3f& scale);

    // The pending report's message (null when none) and its details: the hierarchy path and the mesh name.
    const char* GetPendingReportMessage() const { return m_ReportMessage; }
    std::string DescribeForReport() const;

private:
    physicskit::PkGeometry MakeGeometry(void* kitMesh, const Vector3f& scale) const;
    void ReleaseKitMeshIfPrivate(void* kitMesh, bool convex, bool shared);

    bool m_Convex = false;
    bool m_SharedKitMesh = false;
    PPtr<Mesh> m_Mesh;
    PPtr<Mesh> m_AppliedMesh;
    ListNode<Object> m_MeshUserNode;
    ListNode<MeshCollider> m_ReportNode;
    const char* m_ReportMessage = nullptr;
};
