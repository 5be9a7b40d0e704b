/*
 * Turns a live transform hierarchy into the constant an avatar holds. The hierarchy is first
 * flattened into a node list in which a parent comes before its children, and the skeleton, poses
 * and name IDs are then filled by the same node index. The generic build sets that constant at
 * once. The humanoid build starts from it, looks up each mapped path by its hash, and hands the
 * found nodes to the human builder. Both set the constant as their last step, so a failed build
 * leaves the one the avatar had.
 */
#include "Runtime/Animator/AvatarBuilder.h"

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/HumanBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A transform with its place in the flattened list. pathRegister is the running CRC register, not
// the finished hash, so that a child's path can be appended to it.
struct GenericAvatarNode {
    Transform* transform;
    SInt32 parent;
    UInt32 pathRegister;
};

void CollectGenericAvatarNodes(Transform& transform, SInt32 parent, UInt32 pathRegister,
                               std::vector<GenericAvatarNode>& nodes)
{
    // Taken before the push, this is the slot the node is about to get. The children store it as
    // their parent, so a parent's index is lower than its child's.
    const SInt32 index = SInt32(nodes.size());
    nodes.push_back({&transform, parent, pathRegister});
    for (int i = 0; i < transform.GetChildrenCount(); ++i) {
        Transform& child = transform.GetChild(i);
        // The root passes on a fresh register, so its own name never enters a path: below it come
        // "Hips" and then "Hips/Spine".
        CollectGenericAvatarNodes(child, index, AppendPathHash(pathRegister, child.GetName()), nodes);
    }
}

// The generic avatar's constant of the hierarchy, built in the avatar's allocator and not yet set; null when out of
// memory or when the root-motion bone is not below the root.
kinetra::AvatarConstant* BuildGenericAvatarConstant(Avatar& avatar, Transform& root, Transform* rootMotionBone)
{
    std::vector<GenericAvatarNode> nodes;
    CollectGenericAvatarNodes(root, -1, Crc32Begin(), nodes);
    // The root-motion chain, root first, as avatar nodes.
    std::vector<SInt32> chain;
    if (rootMotionBone != nullptr) {
        SInt32 bone = -1;
        // A linear search by pointer that ends once bone is no longer -1. A bone outside the
        // hierarchy returns null before anything is allocated.
        for (size_t i = 0; i < nodes.size() && bone < 0; ++i)
            bone = nodes[i].transform == rootMotionBone ? SInt32(i) : -1;
        if (bone < 0)
            return nullptr;
        // Climbs from the bone to the root, whose parent -1 ends the loop. Inserting at the front
        // turns the order round: with parents {-1, 0, 1, 0} and bone 2 the chain becomes {0, 1,
        // 2}.
        for (SInt32 node = bone; node >= 0; node = nodes[size_t(node)].parent)
            chain.insert(chain.begin(), node);
    }
    kinetra::memory::Allocator& allocator = avatar.GetBlobAllocator();
    kinetra::AvatarConstant* constant = allocator.Construct<kinetra::AvatarConstant>();
    if (constant == nullptr)
        return nullptr;
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(nodes.size(), 0, allocator);
    // The loops below index the node and ID arrays up to nodes.size(), so a skeleton with another
    // node count is refused here.
    if (skeleton == nullptr || skeleton->m_NodeCount != nodes.size())
        return nullptr;
    constant->m_AvatarSkeleton = skeleton;
    constant->m_SkeletonNameIDArray.Resize(nodes.size(), allocator);
    for (size_t i = 0; i < nodes.size(); ++i) {
        skeleton->m_Node[i].m_ParentId = nodes[i].parent;
        // The root's path is empty: its ID is the CRC-32 of no bytes.
        skeleton->m_ID[i] = Crc32End(nodes[i].pathRegister);
        const char* name = nodes[i].transform->GetName();
        // The name alone is hashed here, not the path: the node at "Hips/Spine" has the name ID of
        // "Spine". Nodes that share a name therefore share a name ID, while their path IDs tell
        // them apart.
        constant->m_SkeletonNameIDArray[i] = Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)));
    }
    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(*skeleton, allocator);
    kinetra::SkeletonPose* defaultPose = kinetra::CreateSkeletonPose(*skeleton, allocator);
    if (pose == nullptr || defaultPose == nullptr || pose->m_X.size() != nodes.size() ||
        defaultPose->m_X.size() != nodes.size())
        return nullptr;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Transform& transform = *nodes[i].transform;
        const Vector3f& t = transform.GetLocalPosition();
        const Quaternionf& q = transform.GetLocalRotation();
        const Vector3f& s = transform.GetLocalScale();
        kinetra::xform& x = pose->m_X[i];
        x.t = {t.x, t.y, t.z, 0};
        x.q = {q.x, q.y, q.z, q.w};
        x.s = {s.x, s.y, s.z, 1};
        // Both poses start out equal but are separate objects.
        defaultPose->m_X[i] = x;
    }
    constant->m_AvatarSkeletonPose = pose;
    constant->m_DefaultPose = defaultPose;
    // A default Human with no bones mapped, so a generic avatar does not count as human. The
    // humanoid build fills in the human part afterwards.
    constant->m_Human = allocator.Construct<kinetra::Human>();
    if (!chain.empty()) {
        kinetra::Skeleton* motionSkeleton = kinetra::CreateSkeleton(chain.size(), 0, allocator);
        kinetra::SkeletonPose* motionPose =
            motionSkeleton != nullptr ? kinetra::CreateSkeletonPose(*motionSkeleton, allocator) : nullptr;
        if (motionPose == nullptr || motionPose->m_X.size() != chain.size())
            return nullptr;
        constant->m_RootMotionSkeletonIndexArray.Resize(chain.size(), allocator);
        for (size_t i = 0; i < chain.size(); ++i) {
            const size_t node = size_t(chain[i]);
            // The chain has no branches, so each parent is the entry before it and the first gets
            // -1. IDs and transforms are copied from the full skeleton, and the index array leads
            // from a chain position back to the avatar node.
            motionSkeleton->m_Node[i].m_ParentId = SInt32(i) - 1;
            motionSkeleton->m_ID[i] = skeleton->m_ID[node];
            motionPose->m_X[i] = pose->m_X[node];
            constant->m_RootMotionSkeletonIndexArray[i] = chain[i];
        }
        constant->m_RootMotionSkeleton = motionSkeleton;
        constant->m_RootMotionSkeletonPose = motionPose;
        // The chain runs root first, so its last entry is the root-motion bone itself, as an index
        // into the full skeleton.
        constant->m_RootMotionBoneIndex = chain.back();
        constant->m_RootMotionBoneX = pose->m_X[size_t(chain.back())];
    }
    return constant;
}

// The slot of a human bone's name among the 24 bones and the two hands' 15 phalanges each; null for no bone.
SInt32* HumanBoneSlot(const std::string& name, SInt32 (&bones)[kinetra::kHumanBoneNameCount], SInt32 (&fingers)[2][15],
                      bool (&hands)[2])
{
    // Body bones are tried first, then the finger names put together as side, finger and phalange.
    // The match is exact, case included.
    for (int bone = 0; bone < kinetra::kHumanBoneNameCount; ++bone) {
        if (name == kinetra::HumanBoneName(bone))
            return &bones[bone];
    }
    for (int side = 0; side < 2; ++side) {
        for (int finger = 0; finger < kinetra::kFingerCount; ++finger) {
            for (int phalange = 0; phalange < kinetra::kPhalangeCount; ++phalange) {
                if (name == std::string(side == 0 ? "Left" : "Right") + kinetra::FingerName(finger) +
                                kinetra::PhalangeName(phalange)) {
                    // Marks the hand as mapped, which later decides whether its finger array is
                    // passed on at all.
                    hands[side] = true;
                    // Three phalanges per finger lie side by side: finger 1, phalange 2 is slot 5.
                    return &fingers[side][3 * finger + phalange];
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

bool BuildGenericAvatar(Avatar& avatar, Transform& root, Transform* rootMotionBone)
{
    kinetra::AvatarConstant* constant = BuildGenericAvatarConstant(avatar, root, rootMotionBone);
    if (constant == nullptr)
        return false;
    avatar.SetConstant(constant);
    return true;
}

bool BuildHumanoidAvatar(Avatar& avatar, Transform& root, const std::vector<HumanBoneMapping>& bones,
                         std::string& error)
{
    // No root-motion bone is passed, so a null result here can only come from an allocation that
    // failed.
    kinetra::AvatarConstant* constant = BuildGenericAvatarConstant(avatar, root, nullptr);
    if (constant == nullptr) {
        error = "the avatar cannot hold the skeleton";
        return false;
    }
    const kinetra::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    SInt32 boneNodes[kinetra::kHumanBoneNameCount];
    SInt32 fingerNodes[2][15];
    // -1 means that no node plays the bone, and it stays for the bones the mapping leaves out.
    std::fill(std::begin(boneNodes), std::end(boneNodes), -1);
    for (SInt32* side : fingerNodes)
        std::fill(side, side + 15, -1);
    bool hands[2] = {false, false};
    for (const HumanBoneMapping& bone : bones) {
        // The slot points into the local arrays above. When a human name is mapped twice, the
        // later mapping overwrites the earlier one.
        SInt32* slot = HumanBoneSlot(bone.humanName, boneNodes, fingerNodes, hands);
        if (slot == nullptr) {
            error = "'" + bone.humanName + "' is no human bone";
            return false;
        }
        // Hashing the whole path at once gives the same value as appending it name by name, so the
        // result can be compared with the skeleton's IDs. An empty path hashes to the root's ID.
        const UInt32 pathID = Crc32End(Crc32Update(Crc32Begin(), bone.transformPath.data(), bone.transformPath.size()));
        *slot = kinetra::SkeletonFindNode(skeleton, pathID);
        if (*slot < 0) {
            error = "'" + bone.humanName + "': no transform '" + bone.transformPath + "' below the avatar root";
            return false;
        }
    }
    // A hand without any mapped phalange is passed as null. One mapped phalange is enough to pass
    // the whole array, with -1 in the other slots. The human builder writes the error text itself
    // when it refuses.
    if (!kinetra::MakeAvatarHuman(*constant, boneNodes, hands[0] ? fingerNodes[0] : nullptr,
                                  hands[1] ? fingerNodes[1] : nullptr, avatar.GetBlobAllocator(), &error))
        return false;
    avatar.SetConstant(constant);
    return true;
}
