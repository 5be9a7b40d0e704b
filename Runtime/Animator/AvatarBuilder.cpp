#include "Runtime/Animator/AvatarBuilder.h"

#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>
#include <vector>

namespace {

struct GenericAvatarNode {
    Transform* transform;
    SInt32 parent;
    UInt32 pathRegister;
};

void CollectGenericAvatarNodes(Transform& transform, SInt32 parent, UInt32 pathRegister,
                               std::vector<GenericAvatarNode>& nodes)
{
    const SInt32 index = SInt32(nodes.size());
    nodes.push_back({&transform, parent, pathRegister});
    for (int i = 0; i < transform.GetChildrenCount(); ++i) {
        Transform& child = transform.GetChild(i);
        CollectGenericAvatarNodes(child, index, AppendPathHash(pathRegister, child.GetName()), nodes);
    }
}

}  // namespace

bool BuildGenericAvatar(Avatar& avatar, Transform& root)
{
    std::vector<GenericAvatarNode> nodes;
    CollectGenericAvatarNodes(root, -1, Crc32Begin(), nodes);
    kinetra::memory::Allocator& allocator = avatar.GetBlobAllocator();
    kinetra::AvatarConstant* constant = allocator.Construct<kinetra::AvatarConstant>();
    if (constant == nullptr)
        return false;
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(nodes.size(), 0, allocator);
    if (skeleton == nullptr || skeleton->m_NodeCount != nodes.size())
        return false;
    constant->m_AvatarSkeleton = skeleton;
    constant->m_SkeletonNameIDArray.Resize(nodes.size(), allocator);
    for (size_t i = 0; i < nodes.size(); ++i) {
        skeleton->m_Node[i].m_ParentId = nodes[i].parent;
        // The root's path is empty: its ID is the CRC-32 of no bytes.
        skeleton->m_ID[i] = Crc32End(nodes[i].pathRegister);
        const char* name = nodes[i].transform->GetName();
        constant->m_SkeletonNameIDArray[i] = Crc32End(Crc32Update(Crc32Begin(), name, std::strlen(name)));
    }
    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(*skeleton, allocator);
    kinetra::SkeletonPose* defaultPose = kinetra::CreateSkeletonPose(*skeleton, allocator);
    if (pose == nullptr || defaultPose == nullptr || pose->m_X.size() != nodes.size() ||
        defaultPose->m_X.size() != nodes.size())
        return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Transform& transform = *nodes[i].transform;
        const Vector3f& t = transform.GetLocalPosition();
        const Quaternionf& q = transform.GetLocalRotation();
        const Vector3f& s = transform.GetLocalScale();
        kinetra::xform& x = pose->m_X[i];
        x.t = {t.x, t.y, t.z, 0};
        x.q = {q.x, q.y, q.z, q.w};
        x.s = {s.x, s.y, s.z, 1};
        defaultPose->m_X[i] = x;
    }
    constant->m_AvatarSkeletonPose = pose;
    constant->m_DefaultPose = defaultPose;
    constant->m_Human = allocator.Construct<kinetra::Human>();
    avatar.SetConstant(constant);
    return true;
}
