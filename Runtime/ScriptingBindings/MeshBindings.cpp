// Meshes behind their script wrappers: the channel, index and skin accessors copy between script arrays and the
// mesh's vertex data. Channel accessors refuse a mesh that is not readable (logged with the mesh's name; getters
// then give an empty array, setters change nothing); the mesh's own setters check sizes and indices.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/Shaders/ShaderChannels.h"

#include "Platform/Transil/Array.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace VexilEngine::Bindings {

// Getters create a script array sized from the mesh's own data and fill it, and setters pass the
// array's element pointer and length to the mesh. The arrays are reinterpreted as engine element
// types, so these checks are what make the casts valid. Vertex channel, triangle and recalculation
// calls ask Readable or CallAllowed before going further. Storing triangles also refreshes the
// mesh bounds through SetSubMeshTriangles.
static_assert(sizeof(BoneWeight) == sizeof(BoneInfluence) &&
                  offsetof(BoneWeight, m_BoneIndex0) == offsetof(BoneInfluence, boneIndex),
              "bone weights cross as the engine's bone influences");
// The element sizes must match because whole arrays are indexed through the other side's type;
// with a difference, every element after the first would be read from the wrong place.
static_assert(sizeof(Vector3) == sizeof(Vector3f) && sizeof(Vector2) == sizeof(Vector2f) &&
                  sizeof(Color32) == sizeof(ColorRGBA32) && sizeof(Matrix4x4) == sizeof(Matrix4x4f),
              "mesh arrays cross as the engine's element types");

namespace {

using Transil::ArrayBase;

::Mesh& NativeMesh(VexilEngine::Mesh* self) { return GetNative<::Mesh>(self); }

// False (logged with the mesh's name) when scripts may not touch the mesh's data.
bool Readable(const ::Mesh& mesh, const char* what)
{
    if (mesh.IsReadable())
        return true;
    VEXIL_ERROR_OBJECT(FormatString("Not allowed to access %s on mesh '%s'", what, mesh.GetName()).c_str(),
                       mesh.GetInstanceID());
    return false;
}

// The same condition as Readable, worded for a script method call instead of a property.
bool CallAllowed(const ::Mesh& mesh, const char* call)
{
    if (mesh.IsReadable())
        return true;
    VEXIL_ERROR_OBJECT(FormatString("Not allowed to call %s() on mesh '%s'", call, mesh.GetName()).c_str(),
                       mesh.GetInstanceID());
    return false;
}

template <class T>
Transil::Array<T>* NewArray(UInt32 count)
{
    return Transil::Array<T>::New(int32_t(count));
}

// The cast does not check the element type, so T must be the type the script array really holds. A
// null array gives a null pointer, which LengthOf matches with a count of zero.
template <class T>
const T* Elements(ArrayBase* array)
{
    return array != nullptr ? static_cast<Transil::Array<T>*>(array)->Data() : nullptr;
}

UInt32 LengthOf(ArrayBase* array) { return array != nullptr ? UInt32(array->Length()) : 0; }

// A vertex channel as a new script array, copy(mesh, elements) filling one element a vertex; empty when the mesh
// is not readable (refused as `what`) or has no such channel.
template <class Element, class Copy>
ArrayBase* ChannelArray(VexilEngine::Mesh* self, const char* what, int channel, Copy copy)
{
    const ::Mesh& mesh = NativeMesh(self);
    // Readability is asked first, so a refused mesh logs even if it has no such channel, while a
    // missing channel on a readable mesh stays silent. Callers get an array in both cases, not
    // null.
    if (!Readable(mesh, what) || !mesh.GetVertexData().HasChannel(channel))
        return NewArray<Element>(0);
    // The array needs room for the full vertex count, since the copy step receives only the bare
    // pointer and no length.
    auto* result = NewArray<Element>(mesh.GetVertexCount());
    copy(mesh, result->Data());
    return result;
}

Transil::ArrayBase* Indices(const std::vector<SInt32>& indices)
{
    auto* result = NewArray<int32_t>(UInt32(indices.size()));
    std::copy(indices.begin(), indices.end(), result->Data());
    return result;
}

// A sub-mesh's triangles; once they are taken, the mesh's bounds become those of its sub-meshes with indices.
void SetSubMeshTriangles(::Mesh& mesh, ArrayBase* triangles, UInt32 subMesh)
{
    // Refused indices end the call here, and the mesh keeps the bounds it had.
    if (!mesh.SetIndexData(Elements<int32_t>(triangles), LengthOf(triangles), subMesh, kPrimitiveTriangles, 0))
        return;
    MinMaxAABB box;
    for (UInt32 i = 0; i < mesh.GetSubMeshCount(); ++i) {
        const SubMesh& part = mesh.GetSubMesh(i);
        // A sub-mesh without indices has no extent of its own; taking its box in could stretch the
        // bounds to a place where nothing is drawn.
        if (part.indexCount == 0)
            continue;
        box.Encapsulate(part.localAABB.GetMin());
        box.Encapsulate(part.localAABB.GetMax());
    }
    // When no sub-mesh has indices the box stays empty and the old bounds remain. Otherwise the
    // corners become a center and half sizes: (0, 0, 0) and (4, 2, 2) give center (2, 1, 1) and
    // extent (2, 1, 1).
    if (!box.IsEmpty())
        mesh.SetBounds(AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f));
}

}  // namespace

void Mesh_Internal_Create(VexilEngine::Mesh* self)
{
    ::Object* object = CreateObjectFromClassID(::Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    // The wrapper is tied to the new object after its defaults are set and before it is awakened,
    // so the awake step runs on a connected mesh. With no wrapper the mesh is still created.
    if (self != nullptr)
        ConnectScriptingWrapper(*object, self);
    object->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void Mesh_Clear(VexilEngine::Mesh* self, int32_t keepVertexLayout) { NativeMesh(self).Clear(keepVertexLayout != 0); }

ArrayBase* Mesh_get_vertices(VexilEngine::Mesh* self)
{
    return ChannelArray<Vector3>(self, "vertices", kShaderChannelVertex, [](const ::Mesh& mesh, Vector3* vertices) {
        // The mesh writes straight into the script array's storage, with no temporary copy.
        mesh.GetVertices(reinterpret_cast<Vector3f*>(vertices));
    });
}

void Mesh_set_vertices(VexilEngine::Mesh* self, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    // A null array arrives at the mesh as a null pointer with a count of zero, the same as
    // clearing the channel by an empty one; a refused mesh is left untouched.
    if (Readable(mesh, "vertices"))
        mesh.SetVertices(reinterpret_cast<const Vector3f*>(Elements<Vector3>(value)), LengthOf(value));
}

ArrayBase* Mesh_get_normals(VexilEngine::Mesh* self)
{
    return ChannelArray<Vector3>(self, "normals", kShaderChannelNormal, [](const ::Mesh& mesh, Vector3* normals) {
        mesh.GetNormals(reinterpret_cast<Vector3f*>(normals));
    });
}

void Mesh_set_normals(VexilEngine::Mesh* self, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    if (Readable(mesh, "normals"))
        mesh.SetNormals(reinterpret_cast<const Vector3f*>(Elements<Vector3>(value)), LengthOf(value));
}

ArrayBase* Mesh_get_tangents(VexilEngine::Mesh* self)
{
    const ::Mesh& mesh = NativeMesh(self);
    if (!Readable(mesh, "tangents"))
        return NewArray<Vector4>(0);
    // Tangents are read through an iterator that asks for four floats per vertex. If the mesh
    // offers none in that form the iterator is empty, and the script gets an empty array.
    StrideIterator<Vector4f> it =
        mesh.GetVertexChannelIterator<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
    if (it.IsEmpty())
        return NewArray<Vector4>(0);
    auto* result = NewArray<Vector4>(mesh.GetVertexCount());
    // The iterator and the array index must advance together: the iterator steps by the vertex
    // stride, while the script array is tightly packed.
    for (UInt32 i = 0; i < mesh.GetVertexCount(); ++i, ++it) {
        const Vector4f& tangent = *it;
        result->Data()[i] = Vector4{tangent.x, tangent.y, tangent.z, tangent.w};
    }
    return result;
}

void Mesh_set_tangents(VexilEngine::Mesh* self, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    // The pointer is to floats, but the count is in tangents, one for each four floats.
    if (Readable(mesh, "tangents"))
        mesh.SetTangents(reinterpret_cast<const float*>(Elements<Vector4>(value)), LengthOf(value));
}

namespace {

// The channel counts from zero and is added to the first texture coordinate channel, so "uv" is
// channel 0 and "uv2" is channel 1. The name serves only the refusal message.
ArrayBase* GetUvChannel(VexilEngine::Mesh* self, int channel, const char* what)
{
    return ChannelArray<Vector2>(
        self, what, kShaderChannelTexCoord0 + channel,
        [channel](const ::Mesh& mesh, Vector2* uvs) { mesh.GetUvs(channel, reinterpret_cast<float*>(uvs), 2); });
}

void SetUvChannel(VexilEngine::Mesh* self, int channel, const char* what, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    if (Readable(mesh, what))
        mesh.SetUv(channel, reinterpret_cast<const Vector2f*>(Elements<Vector2>(value)), LengthOf(value));
}

}  // namespace

ArrayBase* Mesh_get_uv(VexilEngine::Mesh* self) { return GetUvChannel(self, 0, "uv"); }
void Mesh_set_uv(VexilEngine::Mesh* self, ArrayBase* value) { SetUvChannel(self, 0, "uv", value); }
ArrayBase* Mesh_get_uv2(VexilEngine::Mesh* self) { return GetUvChannel(self, 1, "uv2"); }
void Mesh_set_uv2(VexilEngine::Mesh* self, ArrayBase* value) { SetUvChannel(self, 1, "uv2", value); }

void Mesh_set_colors(VexilEngine::Mesh* self, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    // As with tangents, the count is in whole colors and not in the floats the pointer names.
    if (Readable(mesh, "colors"))
        mesh.SetColors(reinterpret_cast<const float*>(Elements<Color>(value)), LengthOf(value));
}

ArrayBase* Mesh_get_colors32(VexilEngine::Mesh* self)
{
    // The refusal text says "colors" for the 32-bit form as well, so both color properties report
    // the same name.
    return ChannelArray<Color32>(self, "colors", kShaderChannelColor, [](const ::Mesh& mesh, Color32* colors) {
        mesh.GetColors32(reinterpret_cast<ColorRGBA32*>(colors));
    });
}

void Mesh_set_colors32(VexilEngine::Mesh* self, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    if (Readable(mesh, "colors"))
        mesh.SetColors32(reinterpret_cast<const ColorRGBA32*>(Elements<Color32>(value)), LengthOf(value));
}

void Mesh_INTERNAL_get_bounds(VexilEngine::Mesh* self, Bounds* value)
{
    // The box is read without asking Readable, so scripts get the bounds of an unreadable mesh
    // too.
    const AABB& bounds = NativeMesh(self).GetBounds();
    value->m_Center = Vector3{bounds.m_Center.x, bounds.m_Center.y, bounds.m_Center.z};
    value->m_Extents = Vector3{bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z};
}

void Mesh_INTERNAL_set_bounds(VexilEngine::Mesh* self, Bounds* value)
{
    // The value is taken as center and half size, which is what the AABB constructor expects;
    // passing a full size would double the box.
    NativeMesh(self).SetBounds(AABB(Vector3f(value->m_Center.x, value->m_Center.y, value->m_Center.z),
                                    Vector3f(value->m_Extents.x, value->m_Extents.y, value->m_Extents.z)));
}

void Mesh_RecalculateBounds(VexilEngine::Mesh* self)
{
    ::Mesh& mesh = NativeMesh(self);
    if (CallAllowed(mesh, "RecalculateBounds"))
        mesh.RecalculateBounds();
}

void Mesh_RecalculateNormals(VexilEngine::Mesh* self)
{
    ::Mesh& mesh = NativeMesh(self);
    // An unreadable mesh logs even when it is empty, because the permission is asked first. A
    // readable mesh without vertices is skipped silently.
    if (CallAllowed(mesh, "RecalculateNormals") && mesh.GetVertexCount() != 0)
        mesh.RecalculateNormals();
}

ArrayBase* Mesh_get_triangles(VexilEngine::Mesh* self)
{
    const ::Mesh& mesh = NativeMesh(self);
    // Starts empty, so a refused mesh falls through to an empty script array.
    std::vector<SInt32> indices;
    if (Readable(mesh, "triangles"))
        mesh.GetTriangles(indices);
    return Indices(indices);
}

void Mesh_set_triangles(VexilEngine::Mesh* self, ArrayBase* value)
{
    ::Mesh& mesh = NativeMesh(self);
    if (!Readable(mesh, "triangles"))
        return;
    // The whole list goes into one sub-mesh, so a mesh that had three ends up with one. This comes
    // first so that sub-mesh 0 exists when the indices are stored.
    mesh.SetSubMeshCount(1, true);
    SetSubMeshTriangles(mesh, value, 0);
}

ArrayBase* Mesh_GetTriangles(VexilEngine::Mesh* self, int32_t submesh)
{
    const ::Mesh& mesh = NativeMesh(self);
    std::vector<SInt32> indices;
    if (CallAllowed(mesh, "GetTriangles")) {
        // The sign is tested before the conversion, because -1 as an unsigned index would be
        // 4294967295. After the error the empty list is still returned as an array.
        if (submesh < 0)
            VEXIL_ERROR_OBJECT("Failed getting triangles. Submesh index is out of bounds.", mesh.GetInstanceID());
        else
            mesh.GetSubMeshTriangles(indices, UInt32(submesh));
    }
    return Indices(indices);
}

void Mesh_SetTriangles(VexilEngine::Mesh* self, ArrayBase* triangles, int32_t submesh)
{
    ::Mesh& mesh = NativeMesh(self);
    if (!CallAllowed(mesh, "SetTriangles"))
        return;
    // A negative sub-mesh is out of bounds like one past the last.
    const UInt32 index = submesh < 0 ? mesh.GetSubMeshCount() : UInt32(submesh);
    // With three sub-meshes, -1 arrives here as 3, one past the last index 2, so SetIndexData is
    // left to deal with both kinds of bad index.
    SetSubMeshTriangles(mesh, triangles, index);
}

int32_t Mesh_get_vertexCount(VexilEngine::Mesh* self) { return int32_t(NativeMesh(self).GetVertexCount()); }
int32_t Mesh_get_subMeshCount(VexilEngine::Mesh* self) { return int32_t(NativeMesh(self).GetSubMeshCount()); }

void Mesh_set_subMeshCount(VexilEngine::Mesh* self, int32_t value)
{
    ::Mesh& mesh = NativeMesh(self);
    // The test has to come before the unsigned conversion below, where -1 would turn into a
    // request for 4294967295 sub-meshes.
    VEXIL_FAIL_IF_OBJECT(value < 0, mesh.GetInstanceID(), "subMeshCount can't be set to negative value");
    mesh.SetSubMeshCount(UInt32(value), true);
}

ArrayBase* Mesh_get_boneWeights(VexilEngine::Mesh* self)
{
    const ::Mesh& mesh = NativeMesh(self);
    const auto& skin = mesh.GetSharedMeshData().skin;
    // A mesh without skin data gives an empty array; otherwise there is one weight entry for each
    // vertex, so the skin list must be as long as the vertex count.
    auto* result = NewArray<BoneWeight>(skin.empty() ? 0 : mesh.GetVertexCount());
    // The count is taken from the new array, so an unskinned mesh copies nothing and its data
    // pointer is not read.
    std::copy_n(reinterpret_cast<const BoneWeight*>(skin.data()), result->Length(), result->Data());
    return result;
}

void Mesh_set_boneWeights(VexilEngine::Mesh* self, ArrayBase* value)
{
    // The cast rests on the bone weight layout check at the top. A null array passes as no weights
    // at all.
    NativeMesh(self).SetBoneWeights(reinterpret_cast<const BoneInfluence*>(Elements<BoneWeight>(value)),
                                    LengthOf(value));
}

ArrayBase* Mesh_get_bindposes(VexilEngine::Mesh* self)
{
    const auto& poses = NativeMesh(self).GetSharedMeshData().bindPose;
    // Sized by the stored poses themselves, independent of the vertex count.
    auto* result = NewArray<Matrix4x4>(UInt32(poses.size()));
    std::copy_n(reinterpret_cast<const Matrix4x4*>(poses.data()), result->Length(), result->Data());
    return result;
}

void Mesh_set_bindposes(VexilEngine::Mesh* self, ArrayBase* value)
{
    // The matrices pass without transposing, since both sides store them by column.
    NativeMesh(self).SetBindposes(reinterpret_cast<const Matrix4x4f*>(Elements<Matrix4x4>(value)), LengthOf(value));
}

void Mesh_MarkDynamic(VexilEngine::Mesh* self)
{
    ::Mesh& mesh = NativeMesh(self);
    // Unlike the accessors above, an unreadable mesh is skipped without a log message.
    if (mesh.IsReadable())
        mesh.MarkDynamic();
}

int32_t Mesh_get_blendShapeCount(VexilEngine::Mesh* self)
{
    return NativeMesh(self).GetBlendShapeData().GetChannelCount();
}

}  // namespace VexilEngine::Bindings
