/*
 * Turns a Mesh into kit collision meshes: ExtractCollisionData gathers welded vertices and
 * triangles, CookMesh writes them in cooked form to a stream, and CreateFromStream builds the kit
 * object from that stream. CreateCollisionMesh runs the whole path in memory, while
 * CookCollisionMesh stops at the bytes and CreateCollisionMeshFromData starts from them. Kit
 * meshes created here are entered in one of two static sets by kind, and the release functions act
 * on what those sets hold. The cooking object's parameters are shared state, changed for one cook
 * and then put back.
 */
#include "Runtime/Physics/MeshCooking.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStripper.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/VertexWelding.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

using namespace physicskit;

namespace {

// The kit meshes made here and not released yet, by address, with their kind.
std::unordered_set<void*>& LiveTriangleMeshes()
{
    static std::unordered_set<void*> meshes;
    return meshes;
}
std::unordered_set<void*>& LiveConvexMeshes()
{
    static std::unordered_set<void*> meshes;
    return meshes;
}

// Records a new kit mesh under its kind and passes it on; a failed creation (null) is not
// recorded. Releasing it later with the other kind's function finds no entry and does nothing.
void* Remember(void* mesh, bool convex)
{
    if (mesh != nullptr)
        (convex ? LiveConvexMeshes() : LiveTriangleMeshes()).insert(mesh);
    return mesh;
}

// The separator appears only between two non-empty parts: "a" and "b" with ", " give "a, b", while
// an empty first part gives just "b".
std::string JoinNonEmpty(const std::string& a, const char* separator, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + separator + b;
}

const char* TopologyName(SInt32 topology)
{
    // The order must match the numeric topology values, which index this table directly. Values
    // outside 0 to 5 get the fallback name.
    static const char* const kNames[] = {"Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points"};
    return topology >= 0 && topology < 6 ? kNames[topology] : "Unknown type";
}

void LogMeshError(const std::string& message, Mesh& mesh)
{
    // Owner ID 0 means no owner, and the line then goes out without a hierarchy path.
    Object* owner = mesh.GetOwnerInstanceID() != 0 ? PPtrToObject(mesh.GetOwnerInstanceID()) : nullptr;
    const std::string line = JoinNonEmpty(message, " ", DescribeMeshForLog(&mesh, owner));
    LogMessage(line.c_str(), 0, "", __LINE__, kLogModeError, mesh.GetInstanceID());
}

void* CreateFromStream(bool convex, MemoryStream& stream)
{
    PkPhysics* physics = GetPhysicsObject();
    if (physics == nullptr)
        return nullptr;
    if (convex)
        return Remember(physics->createConvexMesh(stream), true);
    return Remember(physics->createTriangleMesh(stream), false);
}

}  // namespace

// Either argument may be null: without a path object the path and its separator are left out,
// without a mesh the name is empty.
std::string DescribeMeshForLog(const Mesh* mesh, Object* pathObject)
{
    const std::string path = pathObject != nullptr ? GetSceneHierarchyPathDescription(pathObject) : std::string();
    const std::string name = mesh != nullptr ? mesh->GetName() : "";
    return JoinNonEmpty(JoinNonEmpty(path, ", ", "Mesh asset path \"\""), " ", "Mesh name \"" + name + "\"");
}

// Fails as a whole: one submesh without indices or with an unsupported topology refuses the entire
// mesh, even if others were already gathered. After a false return the arrays may be partly filled
// and must not be used.
bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<UInt16>& triangles,
                          dynamic_array<UInt16>& remap)
{
    const UInt32 vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    StrideIterator<Vector3f> positions =
        mesh.GetVertexChannelIterator<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    if (positions.IsEmpty()) {
        LogMeshError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.", mesh);
        return false;
    }
    // Positions are copied out of the vertex stream, so welding and baking a scale change these
    // copies and not the Mesh.
    vertices.resize_uninitialized(vertexCount);
    for (UInt32 i = 0; i < vertexCount; ++i, ++positions)
        vertices[i] = *positions;
    triangles.clear();
    char message[512];
    for (UInt32 s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        const UInt16* indices = mesh.GetSubMeshIndexData(s);
        if (indices == nullptr || subMesh.indexCount == 0) {
            snprintf(message, sizeof(message), "Failed getting triangles. Submesh %u has no indices.", s);
            LogMeshError(message, mesh);
            return false;
        }
        if (subMesh.topology == kPrimitiveTriangles) {
            // Indices beyond the last whole triangle are ignored: 8 indices give the triangles at
            // 0 and 3, and the last two are dropped.
            for (UInt32 i = 0; i + 2 < subMesh.indexCount; i += 3)
                for (int corner = 0; corner < 3; ++corner)
                    triangles.push_back(indices[i + UInt32(corner)]);
        } else if (subMesh.topology == kPrimitiveTriangleStrip) {
            // Strips are unrolled to a plain list, so the cooker gets a single triangle layout
            // whatever mix the submeshes use.
            std::vector<UInt16> list;
            StripToTriangleList16(indices, subMesh.indexCount, list);
            for (UInt16 index : list)
                triangles.push_back(index);
        } else {
            snprintf(message, sizeof(message),
                     "Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". Please use "
                     "either \"%s\" or \"%s\".%s",
                     s, TopologyName(subMesh.topology), "TriangleStrip", "Triangles",
                     subMesh.topology == kPrimitiveQuads
                         ? " Please make sure you have unchecked \"Keep Quads\" on your model's Import Settings."
                         : "");
            LogMeshError(message, mesh);
            return false;
        }
    }
    // An index past the vertices (data edited behind the mesh's checks) is refused by the welding.
    for (UInt16 index : triangles) {
        if (index >= vertexCount) {
            LogMeshError("Failed getting triangles. An index names a vertex the mesh does not have.", mesh);
            return false;
        }
    }
    // Runs last, once the indices are known to be in range and the triangles of all submeshes are
    // in one list.
    WeldVertices(vertices, triangles, remap);
    return true;
}

bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, UInt32 options, PkOutputStream& stream)
{
    PkCooking* cooking = GetCookingObject();
    if (cooking == nullptr)
        return false;
    dynamic_array<Vector3f> vertices;
    dynamic_array<UInt16> triangles, remap;
    if (!ExtractCollisionData(mesh, vertices, triangles, remap))
        return false;
    // Any non-zero option bakes the matrix into the vertices; with 0 the matrix is ignored and the
    // mesh stays in its own space. A caller with a scale to bake must therefore pass some option.
    if (options != 0) {
        for (Vector3f& v : vertices)
            v = matrix.MultiplyVector3(v);
    }
    if (convex) {
        PkConvexMeshDesc desc;
        desc.points = PkBoundedData{UInt32(vertices.size()), sizeof(Vector3f), vertices.data()};
        // The hull is computed from the points alone, so neither the triangles nor
        // kCookFlipNormals affect a convex mesh.
        desc.flags = eCOMPUTE_CONVEX;
        desc.vertexLimit = 256;
        return cooking->cookConvexMesh(desc, stream);
    }
    // Possible despite the index checks: a triangle submesh with just 2 indices passes them and
    // yields no triangle.
    if (triangles.empty())
        return false;
    PkTriangleMeshDesc desc;
    desc.points = PkBoundedData{UInt32(vertices.size()), sizeof(Vector3f), vertices.data()};
    // The stride of 6 bytes is three 16-bit indices, so 36 indices become 12 triangles. The
    // descriptor points into the local arrays, which must outlive the cook call.
    desc.triangles = PkBoundedData{UInt32(triangles.size() / 3), 6, triangles.data()};
    desc.flags = UInt16(e16_BIT_INDICES | ((options & kCookFlipNormals) != 0 ? eFLIPNORMALS : 0));
    return cooking->cookTriangleMesh(desc, stream);
}

void* CreateCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, UInt32 options)
{
    // One stream serves both halves: cooking appends to it and creation reads from its start, as
    // the read position has not moved.
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, matrix, options, stream))
        return nullptr;
    return CreateFromStream(convex, stream);
}

bool CookCollisionMesh(Mesh& mesh, bool convex, int platform, dynamic_array<UInt8>& bytes)
{
    PkCooking* cooking = GetCookingObject();
    bytes.clear();
    if (cooking == nullptr)
        return false;
    // The cooking object is shared, so its parameters are saved and only the target platform is
    // changed for this cook.
    const PkCookingParams saved = cooking->getParams();
    PkCookingParams params = saved;
    params.targetPlatform = PkPlatform(platform);
    cooking->setParams(params);
    MemoryStream stream(nullptr, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool cooked = CookMesh(mesh, convex, identity, 0, stream);
    // Restored before the result is checked, so a failed cook cannot leave the other platform set
    // for later cooks.
    cooking->setParams(saved);
    if (!cooked) {
        bytes = dynamic_array<UInt8>();  // the storage freed
        return false;
    }
    bytes.resize_uninitialized(stream.GetWrittenBytes());
    // Copied out because the stream frees its buffer on return.
    std::copy(stream.GetData(), stream.GetData() + stream.GetWrittenBytes(), bytes.begin());
    return true;
}

void* CreateCollisionMeshFromData(bool convex, const void* data, size_t size)
{
    // The stream counts in 32 bits; a larger size would be cut short by the cast below.
    if (data == nullptr || size == 0 || size > 0xFFFFFFFFu)
        return nullptr;
    // Borrows the bytes, so data must stay valid for the duration of this call.
    MemoryStream stream(static_cast<const UInt8*>(data), UInt32(size));
    void* mesh = CreateFromStream(convex, stream);
    // Without a physics object the failure says nothing about the data, so nothing is logged. The
    // caller gets null either way and has to do the cooking from vertices itself.
    if (mesh == nullptr && GetPhysicsObject() != nullptr)
        VEXIL_ERROR("The baked collision data could not be read: the mesh is cooked from its vertices instead.");
    return mesh;
}

void ReleaseCollisionTriangleMesh(void* mesh)
{
    // Erasing first makes the set the judge of what may be released: a pointer already released or
    // not created here is not found and is left alone.
    if (mesh != nullptr && LiveTriangleMeshes().erase(mesh) > 0)
        static_cast<PkTriangleMesh*>(mesh)->release();
}

void ReleaseCollisionConvexMesh(void* mesh)
{
    if (mesh != nullptr && LiveConvexMeshes().erase(mesh) > 0)
        static_cast<PkConvexMesh*>(mesh)->release();
}

// Kit meshes still held by shapes or Meshes are released too, so their pointers must not be used
// afterwards. The loops release without erasing, which keeps the iterators valid; with the sets
// then emptied, a later release of an old pointer finds no entry.
void ReleaseAllCollisionMeshes()
{
    for (void* mesh : LiveTriangleMeshes())
        static_cast<PkTriangleMesh*>(mesh)->release();
    for (void* mesh : LiveConvexMeshes())
        static_cast<PkConvexMesh*>(mesh)->release();
    LiveTriangleMeshes().clear();
    LiveConvexMeshes().clear();
}

size_t GetLiveCollisionMeshCount() { return LiveTriangleMeshes().size() + LiveConvexMeshes().size(); }
