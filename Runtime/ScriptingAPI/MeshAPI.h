/*
 * Declares the script-visible mesh type and the per-vertex skinning value it exchanges with the
 * engine. BoneWeight is a plain value with its logic in C++, while Mesh holds no data of its own
 * here and is a set of calls on the engine's mesh. Only the constructor and the short form of
 * Clear have bodies, and both pass straight on to a bound call.
 */
#pragma once
// The script side of meshes: Mesh (every channel, index and skin accessor one internal call; arrays cross as
// copies) and the BoneWeight value, which crosses as the engine's 32-byte bone influence.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"

#include <cstdint>

namespace VexilEngine {

struct BoneWeight {
    TRANSIL_CLASS(BoneWeight);
    // Field order is part of the contract with the engine: the four weights fill bytes 0 to 15 and
    // the four indices bytes 16 to 31. Reordering or inserting a field would misread each element
    // of a bone weight array.
    TRANSIL_DECLARE_FIELD(float, m_Weight0, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Weight1, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Weight2, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(float, m_Weight3, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_BoneIndex0, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_BoneIndex1, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_BoneIndex2, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_BoneIndex3, .Flags(Transil::kFieldPrivate));

    // The accessors store what they are given: weights are neither clamped nor normalised to a sum
    // of 1, and indices are not range-checked.
    float get_weight0() { return m_Weight0; }
    void set_weight0(float value) { m_Weight0 = value; }
    float get_weight1() { return m_Weight1; }
    void set_weight1(float value) { m_Weight1 = value; }
    float get_weight2() { return m_Weight2; }
    void set_weight2(float value) { m_Weight2 = value; }
    float get_weight3() { return m_Weight3; }
    void set_weight3(float value) { m_Weight3 = value; }
    int32_t get_boneIndex0() { return m_BoneIndex0; }
    void set_boneIndex0(int32_t value) { m_BoneIndex0 = value; }
    int32_t get_boneIndex1() { return m_BoneIndex1; }
    void set_boneIndex1(int32_t value) { m_BoneIndex1 = value; }
    int32_t get_boneIndex2() { return m_BoneIndex2; }
    void set_boneIndex2(int32_t value) { m_BoneIndex2 = value; }
    int32_t get_boneIndex3() { return m_BoneIndex3; }
    void set_boneIndex3(int32_t value) { m_BoneIndex3 = value; }

    // Same indices, and weights whose squared distance is below 1e-10 (as a float).
    static bool op_Equality(BoneWeight lhs, BoneWeight rhs);
    // Defined as the negation so the two operators cannot disagree; a value with a NaN weight is
    // therefore unequal to itself.
    static bool op_Inequality(BoneWeight lhs, BoneWeight rhs) { return !op_Equality(lhs, rhs); }
    // Stricter than ==: same indices and exactly equal weights; false for anything but a boxed BoneWeight.
    bool Equals(Transil::Object* other);
    // Mixes all eight fields, so changing a value that serves as a hash key can make it
    // unfindable.
    int32_t GetHashCode();
};

struct Mesh : Object {
    TRANSIL_CLASS(Mesh);

    // The script object exists before its engine mesh does; this call receives the object so the
    // engine side can be created for it.
    void Ctor() { Internal_Create(this); }
    static void Internal_Create(Mesh* mono);

    // The short form keeps the vertex layout; pass false to the other overload to drop it.
    void Clear() { Clear(true); }
    void Clear(bool keepVertexLayout);

    // Since arrays are copies, editing an element of the returned array does not alter the mesh
    // until the array is handed to set_vertices. Read it once before a loop rather than on each
    // pass. The other array accessors work alike.
    Transil::Array<Vector3>* get_vertices();
    void set_vertices(Transil::Array<Vector3>* value);
    Transil::Array<Vector3>* get_normals();
    void set_normals(Transil::Array<Vector3>* value);
    Transil::Array<Vector4>* get_tangents();
    void set_tangents(Transil::Array<Vector4>* value);
    Transil::Array<Vector2>* get_uv();
    void set_uv(Transil::Array<Vector2>* value);
    Transil::Array<Vector2>* get_uv2();
    void set_uv2(Transil::Array<Vector2>* value);
    // Colours can be written as Color or Color32, but this class reads them back only as Color32.
    void set_colors(Transil::Array<Color>* value);
    Transil::Array<Color32>* get_colors32();
    void set_colors32(Transil::Array<Color32>* value);

    Bounds get_bounds();
    void set_bounds(Bounds value);
    void RecalculateBounds();
    void RecalculateNormals();

    // All sub-meshes' indices; setting leaves one sub-mesh holding them.
    Transil::Array<int32_t>* get_triangles();
    void set_triangles(Transil::Array<int32_t>* value);
    Transil::Array<int32_t>* GetTriangles(int32_t submesh);
    // Writes one sub-mesh by index, so a mesh with several needs this call for each of them;
    // set_triangles would collapse them into one.
    void SetTriangles(Transil::Array<int32_t>* triangles, int32_t submesh);

    int32_t get_vertexCount();
    int32_t get_subMeshCount();
    void set_subMeshCount(int32_t value);
    Transil::Array<BoneWeight>* get_boneWeights();
    void set_boneWeights(Transil::Array<BoneWeight>* value);
    Transil::Array<Matrix4x4>* get_bindposes();
    void set_bindposes(Transil::Array<Matrix4x4>* value);
    void MarkDynamic();
    int32_t get_blendShapeCount();
};

}  // namespace VexilEngine
