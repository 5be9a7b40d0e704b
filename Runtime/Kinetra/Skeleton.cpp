/*
 * Creates, copies and checks node trees and their poses, and converts poses between
 * parent-relative (local) and accumulated (global) transforms. The conversions rest on one rule: a
 * parent has a lower index than its child, so one forward pass finds each parent finished, and
 * each walk upward ends. A parent index that breaks the rule is treated as no parent. Whole-pose,
 * selected-node and chain passes share the same composition, and the local chains invert it. Poses
 * shorter than the node count make these passes return without writing.
 */
#include "Runtime/Kinetra/Skeleton.h"

#include "Runtime/Foundation/Simd.h"
#include "Runtime/Kinetra/KinetraMath.h"

#include <cmath>
#include <cstring>

namespace kinetra {

namespace {

float4 SkSub(const float4& a, const float4& b) { return math::Sub(a, b); }
// Lane by lane (a division is correctly rounded either way: the same bits).
float4 SkDiv(const float4& a, const float4& b)
{
#if VEXIL_SIMD_SSE2
    return math::lanes::Store(_mm_div_ps(math::lanes::Load(a), math::lanes::Load(b)));
#else
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
#endif
}
float4 SkConjugate(const float4& q) { return math::Conjugate(q); }
// Unit length through the reciprocal square root estimate and two Newton steps (a zero quaternion: the identity).
float4 SkNormalize(const float4& q) { return math::Normalize(q); }
float4 SkQuatMul(const float4& a, const float4& b) { return math::QuatMul(a, b); }
float4 SkCross(const float4& a, const float4& b) { return math::Cross(a, b); }
float SkDot3(const float4& a, const float4& b) { return math::Dot3(a, b); }
// v rotated by the unit quaternion q (w lane 0).
float4 SkRotate(const float4& q, const float4& v)
{
    float4 r = math::Rotate(q, v);
    r.w = 0;
    return r;
}

// The parent of node a when it is a real one (below a), else -1: a walk up never loops.
SInt32 ParentBelow(const Skeleton& skeleton, SInt32 a)
{
    const SInt32 parent = skeleton.m_Node[size_t(a)].m_ParentId;
    return parent >= 0 && parent < a ? parent : -1;
}

bool NodeInside(const Skeleton& skeleton, SInt32 a) { return a >= 0 && UInt32(a) < skeleton.m_NodeCount; }

// Poses may be longer than the skeleton but not shorter, since the passes index them by node
// without further checks.
bool PosesHold(const Skeleton& skeleton, const SkeletonPose& a, const SkeletonPose& b)
{
    return a.m_X.size() >= skeleton.m_NodeCount && b.m_X.size() >= skeleton.m_NodeCount;
}

}  // namespace

Skeleton* CreateSkeleton(size_t nodeCount, size_t axesCount, memory::Allocator& allocator)
{
    Skeleton* skeleton = allocator.Construct<Skeleton>();
    if (skeleton == nullptr)
        return nullptr;
    Node* nodes = allocator.ConstructArray<Node>(nodeCount);
    UInt32* ids = allocator.ConstructArray<UInt32>(nodeCount);
    // The count is set only once both arrays exist, so a failed array leaves a skeleton of 0
    // nodes, not a null result; callers need to check m_NodeCount as well.
    if (nodeCount != 0 && (nodes == nullptr || ids == nullptr))
        return skeleton;
    skeleton->m_NodeCount = UInt32(nodeCount);
    skeleton->m_Node = nodes;
    skeleton->m_ID = ids;
    skeleton->m_AxesArray.Resize(axesCount, allocator);
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The arrays go first because their addresses are held in the skeleton, and the allocator must
    // be the one that created them.
    allocator.Deallocate(skeleton->m_Node.Get());
    allocator.Deallocate(skeleton->m_ID.Get());
    allocator.Deallocate(skeleton->m_AxesArray.data());
    allocator.Deallocate(skeleton);
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = allocator.Construct<SkeletonPose>();
    if (pose != nullptr)
        pose->m_X.Resize(skeleton.m_NodeCount, allocator);
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    allocator.Deallocate(pose->m_X.data());
    allocator.Deallocate(pose);
}

void CopySkeleton(const Skeleton& source, Skeleton& destination)
{
    // The destination never grows: 50 nodes into 40 copies the first 40, and 50 into 60 lowers its
    // count to 50. Since parents come first, a shortened copy still contains the parents of its
    // nodes.
    const UInt32 nodes = source.m_NodeCount < destination.m_NodeCount ? source.m_NodeCount : destination.m_NodeCount;
    for (UInt32 i = 0; i < nodes; ++i) {
        destination.m_Node[i] = source.m_Node[i];
        destination.m_ID[i] = source.m_ID[i];
    }
    destination.m_NodeCount = nodes;
    const size_t axes = source.m_AxesArray.size() < destination.m_AxesArray.size() ? source.m_AxesArray.size()
                                                                                   : destination.m_AxesArray.size();
    for (size_t i = 0; i < axes; ++i)
        destination.m_AxesArray[i] = source.m_AxesArray[i];
    destination.m_AxesArray.m_Count = UInt32(axes);
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    const size_t count = source.m_X.size() < destination.m_X.size() ? source.m_X.size() : destination.m_X.size();
    // Item by item through the arrays' addresses (a pose is a few kilobytes: no call to a block copy).
    const xform* from = source.m_X.data();
    xform* to = destination.m_X.data();
    for (size_t i = 0; i < count; ++i)
        to[i] = from[i];
}

void SkeletonPoseCopyIndexed(const xform* packed, SkeletonPose& destination, size_t count, const SInt32* index)
{
    for (size_t j = 0; j < count; ++j) {
        // Entries of -1, as node maps use for no match, are skipped; if an index occurs twice, the
        // later packed item stays.
        if (index[j] >= 0 && size_t(index[j]) < destination.m_X.size())
            destination.m_X[size_t(index[j])] = packed[j];
    }
}

SInt32 SkeletonFindNode(const Skeleton& skeleton, UInt32 id)
{
    for (UInt32 i = 0; i < skeleton.m_NodeCount; ++i) {
        if (skeleton.m_ID[i] == id)
            return SInt32(i);
    }
    return -1;
}

// The map needs room for every node of a. Each entry is the first node of b with the same id, or
// -1, found by a linear search, so the cost grows with the product of both node counts.
void SkeletonBuildNodeMap(SInt32* map, const Skeleton& a, const Skeleton& b)
{
    for (UInt32 i = 0; i < a.m_NodeCount; ++i)
        map[i] = SkeletonFindNode(b, a.m_ID[i]);
}

void InvertNodeMap(SInt32* inverse, const SInt32* map, const Skeleton& a, const Skeleton& b)
{
    // All entries are cleared first because nodes of b that nothing maps to are not visited below.
    // Where several nodes of a share a target, the last one wins: map {2, -1, 2} onto three nodes
    // gives {-1, -1, 2}.
    for (UInt32 j = 0; j < b.m_NodeCount; ++j)
        inverse[j] = -1;
    for (UInt32 i = 0; i < a.m_NodeCount; ++i) {
        if (map[i] >= 0 && UInt32(map[i]) < b.m_NodeCount)
            inverse[map[i]] = SInt32(i);
    }
}

namespace {

// The one composition every global pose is built with, inlined into the chain and pose loops.
__attribute__((always_inline)) inline xform ComposeInline(const xform& parent, const xform& local)
{
    return ComposeXform(parent, local);
}

}  // namespace

xform InverseComposeXform(const xform& parent, const xform& global)
{
    xform local;
    // Takes off the parent's position, then its rotation, then its scale. With an unrotated parent
    // at x 1 and scale 2, a global x of 5 becomes (5 - 1) / 2 = 2. The parent's scale lanes x, y
    // and z must not be zero.
    local.t = SkDiv(SkRotate(SkConjugate(parent.q), SkSub(global.t, parent.t)), parent.s);
    // The division can leave NaN in this lane when the parent's scale has 0 in w, so it is set
    // outright.
    local.t.w = 0;
    local.q = SkNormalize(SkQuatMul(SkConjugate(parent.q), global.q));
    local.s = SkDiv(global.s, parent.s);
    return local;
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_NodeCount == 0 || !PosesHold(skeleton, local, global))
        return;
    // The arrays' addresses once (every pass of a humanoid's frame runs this several times).
    const Node* nodes = skeleton.m_Node.Get();
    const xform* in = local.m_X.data();
    xform* out = global.m_X.data();
    out[0] = in[0];
    const SInt32 count = SInt32(skeleton.m_NodeCount);
    for (SInt32 i = 1; i < count; ++i) {
        const SInt32 parent = nodes[i].m_ParentId;
        // A node without a lower-indexed parent counts as a root, so out is never read at an entry
        // this pass has yet to write.
        if (parent < 0 || parent >= i) {
            out[i] = in[i];
            continue;
        }
        out[i] = ComposeInline(out[parent], in[i]);
    }
}

void SkeletonPoseComputeGlobalOf(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                 const SInt32* nodes, size_t count)
{
    constexpr UInt32 kMarked = 256;
    // Beyond the size of the mark array the whole pose is computed, so callers cannot count on
    // unlisted nodes keeping their old global transforms.
    if (skeleton.m_NodeCount > kMarked) {
        SkeletonPoseComputeGlobal(skeleton, local, global);
        return;
    }
    if (nodes == nullptr || skeleton.m_NodeCount == 0 || !PosesHold(skeleton, local, global))
        return;
    bool needed[kMarked];
    std::memset(needed, 0, skeleton.m_NodeCount);
    const Node* tree = skeleton.m_Node.Get();
    const auto parentOf = [tree](SInt32 node) {
        const SInt32 parent = tree[node].m_ParentId;
        return parent >= 0 && parent < node ? parent : -1;
    };
    SInt32 last = -1;
    for (size_t k = 0; k < count; ++k) {
        if (!NodeInside(skeleton, nodes[k]))
            continue;
        last = nodes[k] > last ? nodes[k] : last;
        // Stopping at a marked node is enough, because its ancestors were marked with it. With
        // parents {-1, 0, 1, 1, 0} and node 3 listed, nodes 3, 1 and 0 are marked while 2 and 4
        // stay untouched.
        for (SInt32 node = nodes[k]; node >= 0 && !needed[node]; node = parentOf(node))
            needed[node] = true;
    }
    // Parents before children, as the whole pass goes.
    const xform* in = local.m_X.data();
    xform* out = global.m_X.data();
    for (SInt32 i = 0; i <= last; ++i) {
        if (!needed[i])
            continue;
        const SInt32 parent = parentOf(i);
        out[i] = parent < 0 ? in[i] : ComposeInline(out[parent], in[i]);
    }
}

namespace {

template <bool kRotationOnly>
void ComputeGlobalNode(const SkeletonPose& local, SkeletonPose& global, SInt32 node, SInt32 parent)
{
    xform& out = global.m_X[size_t(node)];
    const xform& in = local.m_X[size_t(node)];
    // The rotation-only form leaves the global position and scale as they were. Both forms read
    // the parent's global transform, which must already be up to date.
    if constexpr (kRotationOnly)
        out.q = parent < 0 ? in.q : SkNormalize(SkQuatMul(global.m_X[size_t(parent)].q, in.q));
    else
        out = parent < 0 ? in : ComposeInline(global.m_X[size_t(parent)], in);
}

// Parents first, up to the stop node or a root; every step goes to a lower index, so it ends. The walk up is
// kept on the stack (a chain deeper than that, never seen in a real skeleton, recurses for the rest).
template <bool kRotationOnly>
void ComputeGlobalChainFrom(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, SInt32 a,
                            SInt32 b)
{
    constexpr int kDepth = 64;
    SInt32 nodes[kDepth], parents[kDepth];
    int depth = 0;
    SInt32 node = a;
    for (;;) {
        const SInt32 parent = ParentBelow(skeleton, node);
        // With the stack full, the recursion finishes this node and those above it before the
        // stored ones are unwound. In a chain of 100 nodes, the lowest 64 are stored here and the
        // upper 36 are computed first.
        if (depth == kDepth) {
            ComputeGlobalChainFrom<kRotationOnly>(skeleton, local, global, node, b);
            break;
        }
        nodes[depth] = node;
        parents[depth] = parent;
        ++depth;
        // Tested after storing, so b itself is recomputed too, from its parent's existing global
        // transform.
        if (parent < 0 || node == b)
            break;
        node = parent;
    }
    while (depth > 0) {
        --depth;
        ComputeGlobalNode<kRotationOnly>(local, global, nodes[depth], parents[depth]);
    }
}

}  // namespace

// Updates a and its ancestors up to and including b. If b is not on that path, the walk runs on to
// the root; otherwise the global transform of b's parent must be current beforehand.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, SInt32 a,
                                    SInt32 b)
{
    if (NodeInside(skeleton, a) && PosesHold(skeleton, local, global))
        ComputeGlobalChainFrom<false>(skeleton, local, global, a, b);
}

void SkeletonPoseComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                            SInt32 a, SInt32 b)
{
    if (NodeInside(skeleton, a) && PosesHold(skeleton, local, global))
        ComputeGlobalChainFrom<true>(skeleton, local, global, a, b);
}

void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, SInt32 a,
                                   SInt32 b)
{
    if (!PosesHold(skeleton, local, global))
        return;
    // Walking upward works here because each step reads only global transforms and writes only
    // local ones, so no step depends on another. A root's local transform is its global one.
    for (SInt32 node = a; NodeInside(skeleton, node);) {
        const SInt32 parent = ParentBelow(skeleton, node);
        if (parent < 0) {
            local.m_X[size_t(node)] = global.m_X[size_t(node)];
            return;
        }
        local.m_X[size_t(node)] = InverseComposeXform(global.m_X[size_t(parent)], global.m_X[size_t(node)]);
        if (node == b)
            return;
        node = parent;
    }
}

void SkeletonPoseComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                           SInt32 a, SInt32 b)
{
    if (!PosesHold(skeleton, local, global))
        return;
    for (SInt32 node = a; NodeInside(skeleton, node);) {
        const SInt32 parent = ParentBelow(skeleton, node);
        if (parent < 0) {
            local.m_X[size_t(node)].q = global.m_X[size_t(node)].q;
            return;
        }
        // The same walk as the full local chain, but positions and scales in local keep their
        // values.
        local.m_X[size_t(node)].q =
            SkNormalize(SkQuatMul(SkConjugate(global.m_X[size_t(parent)].q), global.m_X[size_t(node)].q));
        if (node == b)
            return;
        node = parent;
    }
}

void AlignRotationAxis(const Skeleton& skeleton, const float4& target, float4& rotation, SInt32 node)
{
    if (!NodeInside(skeleton, node))
        return;
    const SInt32 axesId = skeleton.m_Node[size_t(node)].m_AxesId;
    if (axesId < 0 || size_t(axesId) >= skeleton.m_AxesArray.size())
        return;
    const float4& post = skeleton.m_AxesArray[size_t(axesId)].m_PostQ;
    const float4 xAxis{1, 0, 0, 0};
    // Both rotations are carried through the post-rotation to see where the node's canonical x
    // axis points. The shortest turn from u to v is then applied, so the axis matches the target
    // while the twist of rotation is not taken from it.
    const float4 u = SkRotate(SkNormalize(SkQuatMul(rotation, post)), xAxis);
    const float4 v = SkRotate(SkNormalize(SkQuatMul(target, post)), xAxis);
    float4 arc = SkCross(u, v);
    // Cross product and dot plus lengths form the half-angle quaternion without trigonometry. For
    // u along x and v along y, arc is (0, 0, 1, 1), a quarter turn about z once normalized.
    // Exactly opposite axes give all zeros, which normalizes to the identity.
    arc.w = SkDot3(u, v) + std::sqrt(SkDot3(u, u) * SkDot3(v, v));
    rotation = SkNormalize(SkQuatMul(SkNormalize(arc), rotation));
}

// Stops at the first problem and names its member in field, which must not be null and is left
// alone on success. An empty skeleton passes without arrays.
bool ValidateSkeleton(const Skeleton& skeleton, std::string* field)
{
    if (skeleton.m_NodeCount != 0 && (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull())) {
        *field = skeleton.m_Node.IsNull() ? "m_Node" : "m_ID";
        return false;
    }
    for (UInt32 i = 0; i < skeleton.m_NodeCount; ++i) {
        const Node& node = skeleton.m_Node[i];
        // Node 0 can therefore only have -1, and the forward passes find each parent already
        // computed.
        if (node.m_ParentId < -1 || node.m_ParentId >= SInt32(i)) {
            *field = "m_Node[" + std::to_string(i) + "].m_ParentId";
            return false;
        }
        // The sign is tested before the cast, since -1 as size_t would be a huge index; with 3
        // axes the accepted ids are -1 to 2.
        if (node.m_AxesId < -1 || (node.m_AxesId >= 0 && size_t(node.m_AxesId) >= skeleton.m_AxesArray.size())) {
            *field = "m_Node[" + std::to_string(i) + "].m_AxesId";
            return false;
        }
    }
    return true;
}

}  // namespace kinetra
