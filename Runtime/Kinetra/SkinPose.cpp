/*
 * Finds a mesh's bones in a skeleton by hash and builds one matrix per bone from a global pose.
 * The indices from the first function feed the second, which multiplies the root's inverse, the
 * bone's transform and its bind pose. Neither keeps any state; callers own the arrays.
 */
#include "Runtime/Kinetra/SkinPose.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Kinetra/KinetraMath.h"

namespace kinetra {

namespace {

Matrix4x4f XformMatrix(const xform& x, bool unitScale)
{
    const float4 q = math::Normalize(x.q);
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w),
             unitScale ? Vector3f(1, 1, 1) : Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

}  // namespace

bool FindSkeletonBoneIndices(const Skeleton* skeleton, const UInt32* hashes, size_t count, UInt16* indices)
{
    if (count == 0)
        return true;
    if (skeleton == nullptr || hashes == nullptr || indices == nullptr)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const SInt32 node = SkeletonFindNode(*skeleton, hashes[i]);
        if (node < 0 || node > 0xFFFF)
            return false;
        // A later hash that fails leaves the entries before it written, so the array is usable
        // only after true.
        indices[i] = UInt16(node);
    }
    return true;
}

bool ComputeSkinMatricesFromPose(const SkeletonPose* globalPose, const UInt16* indices, SInt32 rootIndex, SInt32 count,
                                 const Matrix4x4f* bindPoses, Matrix4x4f* matrices)
{
    // With nothing to write, the answer still tells whether there is a pose.
    if (matrices == nullptr || count <= 0)
        return globalPose != nullptr;
    const auto bind = [&](SInt32 i) {
        Matrix4x4f m;
        if (bindPoses != nullptr)
            m = bindPoses[i];
        else
            m.SetIdentity();
        return m;
    };
    const UInt32 nodes = globalPose != nullptr ? globalPose->m_X.m_Count : 0;
    if (globalPose == nullptr || indices == nullptr || rootIndex < 0 || UInt32(rootIndex) >= nodes) {
        for (SInt32 i = 0; i < count; ++i)
            matrices[i] = bind(i);
        return globalPose != nullptr;
    }
    const xform& root = globalPose->m_X[size_t(rootIndex)];
    xform inverse;
    inverse.q = math::Normalize(math::Conjugate(root.q));
    // Undoes the translation in the root's own frame: an unrotated root at (0, 2, 0) gives (0, -2,
    // 0).
    inverse.t = math::Scale(math::Rotate(inverse.q, root.t), -1);
    // inverse.s is not set above, so unitScale must stay true; the root's scale therefore remains
    // in the bone matrices.
    const Matrix4x4f rootInverse = XformMatrix(inverse, true);
    for (SInt32 i = 0; i < count; ++i) {
        if (indices[i] >= nodes) {
            matrices[i] = bind(i);
            continue;
        }
        Matrix4x4f m = rootInverse;
        m *= XformMatrix(globalPose->m_X[indices[i]], false);
        if (bindPoses != nullptr)
            m *= bindPoses[i];
        matrices[i] = m;
    }
    return true;
}

}  // namespace kinetra
