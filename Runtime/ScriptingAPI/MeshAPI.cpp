#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Runtime/ScriptingAPI/InternalCallKeys.h"

#include "Platform/Transil/Object.h"

#include <bit>

namespace VexilEngine {

namespace {

using Transil::ArrayBase;

template <class T>
Transil::Array<T>* AsArray(ArrayBase* array)
{
    return static_cast<Transil::Array<T>*>(array);
}

int32_t ShiftLeft(int32_t value, int bits) { return static_cast<int32_t>(static_cast<uint32_t>(value) << bits); }

}  // namespace

// ---- BoneWeight ----

TRANSIL_DEFINE_STRUCT(BoneWeight, "VexilEngine", "BoneWeight", "VexilEngine")
{
    TRANSIL_METHOD(get_weight0);
    TRANSIL_METHOD(set_weight0);
    TRANSIL_METHOD(get_weight1);
    TRANSIL_METHOD(set_weight1);
    TRANSIL_METHOD(get_weight2);
    TRANSIL_METHOD(set_weight2);
    TRANSIL_METHOD(get_weight3);
    TRANSIL_METHOD(set_weight3);
    TRANSIL_METHOD(get_boneIndex0);
    TRANSIL_METHOD(set_boneIndex0);
    TRANSIL_METHOD(get_boneIndex1);
    TRANSIL_METHOD(set_boneIndex1);
    TRANSIL_METHOD(get_boneIndex2);
    TRANSIL_METHOD(set_boneIndex2);
    TRANSIL_METHOD(get_boneIndex3);
    TRANSIL_METHOD(set_boneIndex3);
    TRANSIL_METHOD(op_Equality);
    TRANSIL_METHOD(op_Inequality);
    TRANSIL_METHOD(Equals);
    TRANSIL_METHOD(GetHashCode);
}

bool BoneWeight::op_Equality(BoneWeight lhs, BoneWeight rhs)
{
    if (lhs.m_BoneIndex0 != rhs.m_BoneIndex0 || lhs.m_BoneIndex1 != rhs.m_BoneIndex1 ||
        lhs.m_BoneIndex2 != rhs.m_BoneIndex2 || lhs.m_BoneIndex3 != rhs.m_BoneIndex3)
        return false;
    const float d0 = lhs.m_Weight0 - rhs.m_Weight0, d1 = lhs.m_Weight1 - rhs.m_Weight1;
    const float d2 = lhs.m_Weight2 - rhs.m_Weight2, d3 = lhs.m_Weight3 - rhs.m_Weight3;
    return d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3 < std::bit_cast<float>(0x2EDBE6FEu);
}

bool BoneWeight::Equals(Transil::Object* other)
{
    if (other == nullptr || other->m_Class != StaticClass())
        return false;
    const BoneWeight& value = *static_cast<BoneWeight*>(Transil::UnboxAddress(other));
    return m_BoneIndex0 == value.m_BoneIndex0 && m_BoneIndex1 == value.m_BoneIndex1 &&
           m_BoneIndex2 == value.m_BoneIndex2 && m_BoneIndex3 == value.m_BoneIndex3 &&
           FloatEquals(m_Weight0, value.m_Weight0) && FloatEquals(m_Weight1, value.m_Weight1) &&
           FloatEquals(m_Weight2, value.m_Weight2) && FloatEquals(m_Weight3, value.m_Weight3);
}

int32_t BoneWeight::GetHashCode()
{
    return m_BoneIndex0 ^ ShiftLeft(m_BoneIndex1, 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^
           ShiftLeft(FloatHash(m_Weight0), 5) ^ ShiftLeft(FloatHash(m_Weight1), 4) ^ (FloatHash(m_Weight2) >> 4) ^
           (FloatHash(m_Weight3) >> 3);
}

// ---- Mesh ----

TRANSIL_DEFINE_CLASS(Mesh, "VexilEngine", "Mesh", "VexilEngine", Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Internal_Create);
    TRANSIL_OVERLOAD(Clear, void(Mesh::*)());
    TRANSIL_OVERLOAD(Clear, void(Mesh::*)(bool));
    TRANSIL_METHOD(get_vertices);
    TRANSIL_METHOD(set_vertices);
    TRANSIL_METHOD(get_normals);
    TRANSIL_METHOD(set_normals);
    TRANSIL_METHOD(get_tangents);
    TRANSIL_METHOD(set_tangents);
    TRANSIL_METHOD(get_uv);
    TRANSIL_METHOD(set_uv);
    TRANSIL_METHOD(get_uv2);
    TRANSIL_METHOD(set_uv2);
    TRANSIL_METHOD(set_colors);
    TRANSIL_METHOD(get_colors32);
    TRANSIL_METHOD(set_colors32);
    TRANSIL_METHOD(get_bounds);
    TRANSIL_METHOD(set_bounds);
    TRANSIL_METHOD(RecalculateBounds);
    TRANSIL_METHOD(RecalculateNormals);
    TRANSIL_METHOD(get_triangles);
    TRANSIL_METHOD(set_triangles);
    TRANSIL_METHOD(GetTriangles);
    TRANSIL_METHOD(SetTriangles);
    TRANSIL_METHOD(get_vertexCount);
    TRANSIL_METHOD(get_subMeshCount);
    TRANSIL_METHOD(set_subMeshCount);
    TRANSIL_METHOD(get_boneWeights);
    TRANSIL_METHOD(set_boneWeights);
    TRANSIL_METHOD(get_bindposes);
    TRANSIL_METHOD(set_bindposes);
    TRANSIL_METHOD(MarkDynamic);
    TRANSIL_METHOD(get_blendShapeCount);
}

void Mesh::Internal_Create(Mesh* mono) { VEXIL_INTERNAL_CALL(Mesh_Internal_Create)(mono); }
void Mesh::Clear(bool keepVertexLayout) { VEXIL_INTERNAL_CALL(Mesh_Clear)(this, keepVertexLayout); }

Transil::Array<Vector3>* Mesh::get_vertices() { return AsArray<Vector3>(VEXIL_INTERNAL_CALL(Mesh_get_vertices)(this)); }
void Mesh::set_vertices(Transil::Array<Vector3>* value) { VEXIL_INTERNAL_CALL(Mesh_set_vertices)(this, value); }
Transil::Array<Vector3>* Mesh::get_normals() { return AsArray<Vector3>(VEXIL_INTERNAL_CALL(Mesh_get_normals)(this)); }
void Mesh::set_normals(Transil::Array<Vector3>* value) { VEXIL_INTERNAL_CALL(Mesh_set_normals)(this, value); }
Transil::Array<Vector4>* Mesh::get_tangents() { return AsArray<Vector4>(VEXIL_INTERNAL_CALL(Mesh_get_tangents)(this)); }
void Mesh::set_tangents(Transil::Array<Vector4>* value) { VEXIL_INTERNAL_CALL(Mesh_set_tangents)(this, value); }
Transil::Array<Vector2>* Mesh::get_uv() { return AsArray<Vector2>(VEXIL_INTERNAL_CALL(Mesh_get_uv)(this)); }
void Mesh::set_uv(Transil::Array<Vector2>* value) { VEXIL_INTERNAL_CALL(Mesh_set_uv)(this, value); }
Transil::Array<Vector2>* Mesh::get_uv2() { return AsArray<Vector2>(VEXIL_INTERNAL_CALL(Mesh_get_uv2)(this)); }
void Mesh::set_uv2(Transil::Array<Vector2>* value) { VEXIL_INTERNAL_CALL(Mesh_set_uv2)(this, value); }
void Mesh::set_colors(Transil::Array<Color>* value) { VEXIL_INTERNAL_CALL(Mesh_set_colors)(this, value); }
Transil::Array<Color32>* Mesh::get_colors32() { return AsArray<Color32>(VEXIL_INTERNAL_CALL(Mesh_get_colors32)(this)); }
void Mesh::set_colors32(Transil::Array<Color32>* value) { VEXIL_INTERNAL_CALL(Mesh_set_colors32)(this, value); }

Bounds Mesh::get_bounds()
{
    Bounds value{};
    VEXIL_INTERNAL_CALL(Mesh_INTERNAL_get_bounds)(this, &value);
    return value;
}
void Mesh::set_bounds(Bounds value) { VEXIL_INTERNAL_CALL(Mesh_INTERNAL_set_bounds)(this, &value); }
void Mesh::RecalculateBounds() { VEXIL_INTERNAL_CALL(Mesh_RecalculateBounds)(this); }
void Mesh::RecalculateNormals() { VEXIL_INTERNAL_CALL(Mesh_RecalculateNormals)(this); }

Transil::Array<int32_t>* Mesh::get_triangles()
{
    return AsArray<int32_t>(VEXIL_INTERNAL_CALL(Mesh_get_triangles)(this));
}
void Mesh::set_triangles(Transil::Array<int32_t>* value) { VEXIL_INTERNAL_CALL(Mesh_set_triangles)(this, value); }
Transil::Array<int32_t>* Mesh::GetTriangles(int32_t submesh)
{
    return AsArray<int32_t>(VEXIL_INTERNAL_CALL(Mesh_GetTriangles)(this, submesh));
}
void Mesh::SetTriangles(Transil::Array<int32_t>* triangles, int32_t submesh)
{
    VEXIL_INTERNAL_CALL(Mesh_SetTriangles)(this, triangles, submesh);
}

int32_t Mesh::get_vertexCount() { return VEXIL_INTERNAL_CALL(Mesh_get_vertexCount)(this); }
int32_t Mesh::get_subMeshCount() { return VEXIL_INTERNAL_CALL(Mesh_get_subMeshCount)(this); }
void Mesh::set_subMeshCount(int32_t value) { VEXIL_INTERNAL_CALL(Mesh_set_subMeshCount)(this, value); }
Transil::Array<BoneWeight>* Mesh::get_boneWeights()
{
    return AsArray<BoneWeight>(VEXIL_INTERNAL_CALL(Mesh_get_boneWeights)(this));
}
void Mesh::set_boneWeights(Transil::Array<BoneWeight>* value)
{
    VEXIL_INTERNAL_CALL(Mesh_set_boneWeights)(this, value);
}
Transil::Array<Matrix4x4>* Mesh::get_bindposes()
{
    return AsArray<Matrix4x4>(VEXIL_INTERNAL_CALL(Mesh_get_bindposes)(this));
}
void Mesh::set_bindposes(Transil::Array<Matrix4x4>* value) { VEXIL_INTERNAL_CALL(Mesh_set_bindposes)(this, value); }
void Mesh::MarkDynamic() { VEXIL_INTERNAL_CALL(Mesh_MarkDynamic)(this); }
int32_t Mesh::get_blendShapeCount() { return VEXIL_INTERNAL_CALL(Mesh_get_blendShapeCount)(this); }

}  // namespace VexilEngine
