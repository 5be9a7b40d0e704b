/*
 * Checks a mapping of human bones to avatar nodes, then builds a human skeleton, default pose,
 * axes and hands from it and hangs them on the avatar. The checks on the mapping come before the
 * first allocation, so later steps index nodes without testing them again. The skeleton copy is
 * filled before axes are derived, because the axes are worked out from the copied parents and
 * default pose. The body orientation and scale come last, as they need the assembled human and a
 * global pose.
 */
#include "Runtime/Kinetra/HumanBuilder.h"

#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanSkeleton.h"
#include "Runtime/Kinetra/KinetraMath.h"

namespace kinetra {

namespace {

// Chest, neck and eyes are not listed because the look-at solve carries on without them. It gives
// up without a spine or head, and a position goal skips a limb that lacks one of its three bones.
const int kRequiredHumanBones[] = {
    kBoneHips,          kBoneSpine,         kBoneHead,          kBoneLeftUpperLeg, kBoneRightUpperLeg,
    kBoneLeftLowerLeg,  kBoneRightLowerLeg, kBoneLeftFoot,      kBoneRightFoot,    kBoneLeftUpperArm,
    kBoneRightUpperArm, kBoneLeftLowerArm,  kBoneRightLowerArm, kBoneLeftHand,     kBoneRightHand,
};

// The bone's axes: its default rotation with x turned onto the bone's direction in its own frame.
Axes BoneAxes(const Skeleton& skeleton, const SkeletonPose& pose, SInt32 node)
{
    Axes axes;
    axes.m_Type = 1;
    axes.m_Limit.m_Min = {-1, -1, -1, 0};
    axes.m_Limit.m_Max = {1, 1, 1, 0};
    float4 direction;
    float length = 0;
    // The search starts after the node, so it relies on children having higher indices than their
    // parent. A child at zero offset gives no direction, so the loop goes on to the next one.
    for (UInt32 i = UInt32(node) + 1; i < skeleton.m_NodeCount && length == 0; ++i) {
        if (skeleton.m_Node[i].m_ParentId == node) {
            direction = pose.m_X[i].t;
            length = math::Length3(direction);
        }
    }
    if (length == 0) {
        // A leaf points on from its parent, in its own frame.
        const float4 fromParent = pose.m_X[size_t(node)].t;
        // The offset is expressed in the parent's frame, so the inverse of the node's own rotation
        // brings it into the node's frame.
        direction = math::Rotate(math::Conjugate(math::Normalize(pose.m_X[size_t(node)].q)), fromParent);
        length = 0.25f * math::Length3(fromParent);
    }
    axes.m_Length = length;
    // With no offset to follow, the arc has no direction to turn to, so the identity keeps the
    // bone's own x axis.
    const float4 post = math::Length3(direction) > 0 ? math::ShortestArc({1, 0, 0, 0}, direction) : float4{0, 0, 0, 1};
    axes.m_PostQ = post;
    // Multiplying this by the conjugate of m_PostQ gives back the default local rotation.
    axes.m_PreQ = math::Normalize(math::QuatMul(pose.m_X[size_t(node)].q, post));
    return axes;
}

}  // namespace

bool MakeAvatarHuman(AvatarConstant& avatar, const SInt32* boneNodes, const SInt32* leftFingers,
                     const SInt32* rightFingers, memory::Allocator& allocator, std::string* error)
{
    const Skeleton* source = avatar.m_AvatarSkeleton.Get();
    const SkeletonPose* pose =
        avatar.m_DefaultPose.Get() != nullptr ? avatar.m_DefaultPose.Get() : avatar.m_AvatarSkeletonPose.Get();
    if (source == nullptr || pose == nullptr || source->m_NodeCount == 0 || pose->m_X.m_Count < source->m_NodeCount ||
        boneNodes == nullptr) {
        *error = "the avatar has no skeleton to make human";
        return false;
    }
    const UInt32 count = source->m_NodeCount;
    for (int bone : kRequiredHumanBones) {
        if (boneNodes[bone] < 0) {
            *error = std::string("the human bone ") + HumanBoneName(bone) + " is required";
            return false;
        }
    }
    // -1 passes as "not mapped"; with 50 nodes the accepted values are -1 to 49.
    const auto inside = [count](SInt32 node) { return node >= -1 && node < SInt32(count); };
    for (int bone = 0; bone < kHumanBoneNameCount; ++bone) {
        if (!inside(boneNodes[bone])) {
            *error = std::string("the human bone ") + HumanBoneName(bone) + " names no node of the avatar";
            return false;
        }
        for (int other = 0; other < bone; ++other) {
            // Unmapped bones all hold -1, so only real nodes are compared. A node has a single
            // m_AxesId, which a second bone on it would overwrite.
            if (boneNodes[bone] >= 0 && boneNodes[bone] == boneNodes[other]) {
                *error = std::string("the human bones ") + HumanBoneName(other) + " and " + HumanBoneName(bone) +
                         " name one node";
                return false;
            }
        }
    }
    for (const SInt32* fingers : {leftFingers, rightFingers}) {
        for (int i = 0; fingers != nullptr && i < 15; ++i) {
            if (!inside(fingers[i])) {
                *error = "a finger bone names no node of the avatar";
                return false;
            }
        }
    }
    // The hips index was proved to be in range above, and the root is node 0.
    if (source->m_Node[size_t(boneNodes[kBoneHips])].m_ParentId != 0) {
        *error = "the hips must be a child of the avatar's root";
        return false;
    }

    // The human skeleton: the avatar's nodes with one axes record per mapped bone.
    size_t axesCount = 0;
    // This total must equal the number of giveAxes calls below, since the array is sized once: 20
    // mapped bones and one full hand make 35 records.
    for (int bone = 0; bone < kHumanBoneNameCount; ++bone)
        axesCount += boneNodes[bone] >= 0 ? 1 : 0;
    for (const SInt32* fingers : {leftFingers, rightFingers}) {
        for (int i = 0; fingers != nullptr && i < 15; ++i)
            axesCount += fingers[i] >= 0 ? 1 : 0;
    }
    Human* human = allocator.Construct<Human>();
    Skeleton* skeleton = CreateSkeleton(count, axesCount, allocator);
    SkeletonPose* defaults = skeleton != nullptr ? CreateSkeletonPose(*skeleton, allocator) : nullptr;
    if (human == nullptr || skeleton == nullptr || defaults == nullptr || skeleton->m_NodeCount != count ||
        skeleton->m_AxesArray.m_Count != axesCount) {
        *error = "out of memory";
        return false;
    }
    // -1 marks a node without axes; giveAxes replaces it for mapped nodes only.
    for (UInt32 i = 0; i < count; ++i) {
        skeleton->m_Node[i].m_ParentId = source->m_Node[i].m_ParentId;
        skeleton->m_Node[i].m_AxesId = -1;
        skeleton->m_ID[i] = source->m_ID[i];
        defaults->m_X[i] = pose->m_X[i];
    }
    UInt32 axes = 0;
    // Records are numbered in call order: body bones, then left fingers, then right.
    const auto giveAxes = [&](SInt32 node) {
        skeleton->m_AxesArray[axes] = BoneAxes(*skeleton, *defaults, node);
        skeleton->m_Node[size_t(node)].m_AxesId = SInt32(axes++);
    };
    for (int bone = 0; bone < kHumanBoneNameCount; ++bone) {
        human->m_HumanBoneIndex[size_t(bone)] = boneNodes[bone];
        if (boneNodes[bone] >= 0)
            giveAxes(boneNodes[bone]);
    }
    Hand* hands[2] = {nullptr, nullptr};
    const SInt32* fingers[2] = {leftFingers, rightFingers};
    for (int side = 0; side < 2; ++side) {
        if (fingers[side] == nullptr)
            continue;
        hands[side] = allocator.Construct<Hand>();
        if (hands[side] == nullptr) {
            *error = "out of memory";
            return false;
        }
        for (int i = 0; i < 15; ++i) {
            hands[side]->m_HandBoneIndex[size_t(i)] = fingers[side][i];
            if (fingers[side][i] >= 0)
                giveAxes(fingers[side][i]);
        }
    }
    human->m_Skeleton = skeleton;
    human->m_SkeletonPose = defaults;
    human->m_LeftHand = hands[0];
    human->m_RightHand = hands[1];
    human->m_HasLeftHand = hands[0] != nullptr;
    human->m_HasRightHand = hands[1] != nullptr;
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    if (global == nullptr) {
        *error = "out of memory";
        return false;
    }
    SkeletonPoseComputeGlobal(*skeleton, *defaults, *global);
    const xform body = ComputeBodyX(*human, *global);
    human->m_RootX.q = body.q;
    // The human scale is the body centre's height over the root in the default pose: clips keep the body and
    // the motion in units of it, so one clip moves characters of any size by their own proportions.
    const float height = body.t.y - global->m_X[0].t.y;
    // A centre at 1.1 over a root at 0.1 gives 1.0; a centre level with or below the root falls
    // back to 1.
    human->m_Scale = height > 1e-4f ? height : 1.0f;

    if (!avatar.m_HumanSkeletonIndexArray.Resize(count, allocator) ||
        !avatar.m_HumanSkeletonReverseIndexArray.Resize(count, allocator)) {
        *error = "out of memory";
        return false;
    }
    // Both maps are the identity because the human skeleton copies the avatar's nodes in order.
    for (UInt32 i = 0; i < count; ++i)
        avatar.m_HumanSkeletonIndexArray[i] = avatar.m_HumanSkeletonReverseIndexArray[i] = SInt32(i);
    avatar.m_Human = human;
    return true;
}

}  // namespace kinetra
