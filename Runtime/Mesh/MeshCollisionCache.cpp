// The mesh's cache of one cooked triangle mesh and one cooked convex mesh.
#include "Runtime/Mesh/Mesh.h"

#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/PhysicsModule.h"

namespace {
// Both kinds are cooked with an identity matrix and zero flags, so one result can serve any caller
// of the getters.
void* Cook(PhysicsModule* physics, Mesh& mesh, bool convex)
{
    if (physics == nullptr)
        return nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    return physics->CookCollisionMesh(mesh, convex, identity, 0);
}
}  // namespace

void* Mesh::GetSharedTriangleCollisionMesh()
{
    // Null means not cooked yet, so without a module the pointer stays null and the next call
    // tries again.
    if (m_CollisionTriangleMesh == nullptr)
        m_CollisionTriangleMesh = Cook(GetPhysicsModuleInterface(), *this, false);
    return m_CollisionTriangleMesh;
}

void* Mesh::GetSharedConvexCollisionMesh()
{
    if (m_CollisionConvexMesh == nullptr)
        m_CollisionConvexMesh = Cook(GetPhysicsModuleInterface(), *this, true);
    return m_CollisionConvexMesh;
}

void Mesh::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    PhysicsModule* physics = GetPhysicsModuleInterface();
    // The null check keeps a handle that a getter has already stored; overwriting it would lose
    // the handle before its release.
    if ((m_MeshUsageFlags & kMeshUsageTriangleCollider) != 0 && m_CollisionTriangleMesh == nullptr)
        m_CollisionTriangleMesh = Cook(physics, *this, false);
    if ((m_MeshUsageFlags & kMeshUsageConvexCollider) != 0 && m_CollisionConvexMesh == nullptr)
        m_CollisionConvexMesh = Cook(physics, *this, true);
}

void Mesh::MarkCollisionMeshDirty()
{
    // With nothing cooked there is nothing stale: the next getter cooks from the vertices as they
    // are then.
    if (m_CollisionTriangleMesh != nullptr || m_CollisionConvexMesh != nullptr)
        m_CollisionMeshDirty = 1;
}

void Mesh::ReleaseCollisionMeshes()
{
    if (m_CollisionTriangleMesh == nullptr && m_CollisionConvexMesh == nullptr)
        return;
    PhysicsModule* physics = GetPhysicsModuleInterface();
    if (m_CollisionTriangleMesh != nullptr && physics != nullptr)
        physics->ReleaseTriangleMesh(m_CollisionTriangleMesh);
    if (m_CollisionConvexMesh != nullptr && physics != nullptr)
        physics->ReleaseConvexMesh(m_CollisionConvexMesh);
    // Clearing both makes a second call return early and lets the getters cook again. The dirty
    // flag is left as it was.
    m_CollisionTriangleMesh = nullptr;
    m_CollisionConvexMesh = nullptr;
}
