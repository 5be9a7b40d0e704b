#pragma once
// The kit's records behind its convex and triangle meshes, and the cooked format's constants. Used by the
// kit's .cpp files and its tests only.
#include "Platform/PhysicsKit/Internal/PkInternal.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace physicskit {

inline constexpr uint32_t kCookedMagic = 0x4D434B50;  // "PKCM" read as little-endian bytes
inline constexpr uint32_t kCookedVersion = 1;
inline constexpr uint32_t kCookedTriangleMesh = 1;
inline constexpr uint32_t kCookedConvexMesh = 2;
// What 16-bit indices address; the triangle count is bounded by what a mesh's 32-bit index count can hold.
inline constexpr uint32_t kMaxCookedVertices = 65536;
inline constexpr uint32_t kMaxCookedTriangles = 0x55555555u;
inline constexpr uint32_t kMaxConvexVertices = 256;

struct PkCookedHeader {
    uint32_t magic = kCookedMagic;
    uint32_t version = kCookedVersion;
    uint32_t platform = 0;
    uint32_t kind = 0;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
};
static_assert(sizeof(PkCookedHeader) == 24, "the cooked header is six words");

struct PkTriangleMeshData {
    PkTriangleMesh* owner = nullptr;
    uint32_t references = 1;
    btAlignedObjectArray<PkVec3> vertices;
    btAlignedObjectArray<uint16_t> triangles;
    btTriangleIndexVertexArray* meshInterface = nullptr;
    btBvhTriangleMeshShape* tree = nullptr;  // shared by every shape's scaled view
    PkBounds3 bounds;
};

struct PkConvexMeshData {
    PkConvexMesh* owner = nullptr;
    uint32_t references = 1;
    btAlignedObjectArray<PkVec3> vertices;
    PkBounds3 bounds;
};

inline PkTriangleMeshData& D(const PkTriangleMesh& mesh) { return *mesh.m_Data; }
inline PkConvexMeshData& D(const PkConvexMesh& mesh) { return *mesh.m_Data; }

bool IsValidMeshGeometry(const PkGeometry& geometry);
// The Bullet shapes of mesh geometries (owned by the caller, PkDelete).
btCollisionShape* CreateTriangleMeshShape(const PkGeometry& geometry);
btCollisionShape* CreateConvexMeshShape(const PkGeometry& geometry);
// The reference a shape keeps on its geometry's mesh, taken and given back.
void AcquireGeometryMesh(const PkGeometry& geometry);
void ReleaseGeometryMesh(const PkGeometry& geometry);
// The barycentric u, v of a point on a triangle of the mesh geometry placed at pose; false for a triangle it
// does not have.
bool TriangleBarycentric(const PkGeometry& geometry, const PkTransform& pose, uint32_t triangle, const PkVec3& point,
                         float& u, float& v);
bool TriangleBarycentric(const PkGeometry& geometry, const btTransform& pose, uint32_t triangle, const PkVec3& point,
                         float& u, float& v);

}  // namespace physicskit
