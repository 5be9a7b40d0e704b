/*
 * Registers BoneWeight and Mesh with the script runtime and implements the comparisons and hash of
 * BoneWeight. BoneWeight is computed entirely in C++, so its members are recorded one by one. Mesh
 * mostly forwards to the engine, and its bound members are recorded and defined through one pair
 * of macros.
 */
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/Internal/BoxedValues.h"

#include "Platform/Transil/Object.h"

#include <bit>

namespace VexilEngine {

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
    // The four differences are summed, so small errors add up across weights. One weight off by
    // 0.000005 gives 2.5e-11 and still counts as equal; off by 0.00002 gives 4e-10 and does not. A
    // NaN weight makes the test false, even against itself.
    const float d0 = lhs.m_Weight0 - rhs.m_Weight0, d1 = lhs.m_Weight1 - rhs.m_Weight1;
    const float d2 = lhs.m_Weight2 - rhs.m_Weight2, d3 = lhs.m_Weight3 - rhs.m_Weight3;
    return d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3 < std::bit_cast<float>(0x2EDBE6FEu);
}

bool BoneWeight::Equals(Transil::Object* other)
{
    const BoneWeight* value = BoxedAs<BoneWeight>(other);
    return value != nullptr && m_BoneIndex0 == value->m_BoneIndex0 && m_BoneIndex1 == value->m_BoneIndex1 &&
           m_BoneIndex2 == value->m_BoneIndex2 && m_BoneIndex3 == value->m_BoneIndex3 &&
           FloatEquals(m_Weight0, value->m_Weight0) && FloatEquals(m_Weight1, value->m_Weight1) &&
           FloatEquals(m_Weight2, value->m_Weight2) && FloatEquals(m_Weight3, value->m_Weight3);
}

int32_t BoneWeight::GetHashCode()
{
    // The differing shifts make the slot order matter. Indices 1, 2, 4, 2 contribute 1 ^ 8 ^ 1 ^ 1
    // = 9 before the weights are mixed in.
    return m_BoneIndex0 ^ ShiftLeft(m_BoneIndex1, 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^
           ShiftLeft(FloatHash(m_Weight0), 5) ^ ShiftLeft(FloatHash(m_Weight1), 4) ^ (FloatHash(m_Weight2) >> 4) ^
           (FloatHash(m_Weight3) >> 3);
}

// ---- Mesh ----

TRANSIL_DEFINE_CLASS(Mesh, "VexilEngine", "Mesh", "VexilEngine", Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // Clear is overloaded, so the signature has to be spelled out to select the form without
    // arguments.
    TRANSIL_OVERLOAD(Clear, void(Mesh::*)());
    VEXIL_RECORD_BOUND_MEMBERS(Mesh);
}

VEXIL_DEFINE_BOUND_MEMBERS(Mesh)

}  // namespace VexilEngine
