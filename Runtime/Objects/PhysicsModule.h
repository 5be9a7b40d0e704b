#pragma once
// The 3D physics module's interface as meshes use it (reached through GetPhysicsModuleInterface; null when the
// module is absent, and meshes then cook nothing).
#include "Runtime/Serialization/SerializationTypes.h"

class Matrix4x4f;
class Mesh;

class PhysicsModule {
public:
    virtual ~PhysicsModule() = default;
    // The mesh's triangles in the physics kit's convex or triangle-mesh form, transformed; null on failure.
    virtual void* CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& transform, UInt32 flags) = 0;
    virtual void ReleaseTriangleMesh(void* mesh) = 0;
    virtual void ReleaseConvexMesh(void* mesh) = 0;
};
