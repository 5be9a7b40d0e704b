#pragma once
// Mesh cooking: a Mesh's positions and triangles extracted for the kit (sub-meshes of triangles or strips,
// vertices welded), cooked into the kit's format through a MemoryStream and made into kit convex or triangle
// meshes; cooked bytes for a platform; kit meshes from cooked bytes, checked by the kit. Every kit mesh made
// here is kept in a list and released when the physics module goes down, so a mesh that outlives the module
// never holds a freed one. Main thread.
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>

class Mesh;
class MemoryStream;
class Object;

// Option bit: the matrix mirrors (the triangles are flipped when cooked).
inline constexpr UInt32 kCookFlipNormals = 4;

// The mesh's positions and 16-bit triangle-list indices, welded; false (logged, with the mesh's instance ID,
// except for a mesh without vertices) when the mesh cannot give them.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<UInt16>& triangles,
                          dynamic_array<UInt16>& remap);
// Options other than 0: the vertices are multiplied by the matrix's rotation and scale first.
bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, UInt32 options, physicskit::PkOutputStream& stream);
// A kit convex mesh (PkConvexMesh*) or triangle mesh (PkTriangleMesh*); null on failure.
void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, UInt32 options);
// Cooked bytes for the platform; false and an empty array on failure. The cooking parameters are the same
// afterwards.
bool CookCollisionMesh(Mesh& mesh, bool convex, int platform, dynamic_array<UInt8>& bytes);
// A kit mesh from cooked bytes (not copied); null, logged, when the kit refuses them.
void* CreateCollisionMeshFromData(bool convex, const void* data, size_t size);
void ReleaseCollisionTriangleMesh(void* mesh);
void ReleaseCollisionConvexMesh(void* mesh);
// The physics module going down: every kit mesh made here and not released yet is released.
void ReleaseAllCollisionMeshes();
size_t GetLiveCollisionMeshCount();

// "Scene hierarchy path \"<path>\", Mesh asset path \"\" Mesh name \"<name>\"": how mesh messages name a mesh,
// with the hierarchy path of the given object (left out without one or for an empty path).
std::string DescribeMeshForLog(const Mesh* mesh, Object* pathObject);
