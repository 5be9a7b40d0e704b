/*
 * Sets up default humanoid data, transfers the avatar constant and checks the result of a read.
 * The checked read takes in the fields first, then derives what older versions lack from the
 * skeletons it has just read. Validation goes from the skeletons to the poses and maps that depend
 * on their node counts. A fault in the avatar or root-motion data gives kAvatarEmpty, while one in
 * the human maps gives only kAvatarNotHuman.
 */
#include "Runtime/Kinetra/AvatarConstant.h"

namespace kinetra {

namespace {

// Relative weights in human bone order, adding up to 82.5; the Human constructor turns them into
// fractions.
const float kDefaultHumanBoneMasses[kHumanBoneCount] = {12,   10, 10, 4,    4,    0.8f, 0.8f, 2.5f, 24,   1, 4, 0.5f,
                                                        0.5f, 2,  2,  1.5f, 1.5f, 0.5f, 0.5f, 0.2f, 0.2f, 0, 0, 0};

// The order of the tests matters: each pointer is tested before the next test follows it.
bool HasHumanSkeleton(const AvatarConstant& constant)
{
    return !constant.m_Human.IsNull() && !constant.m_Human->m_Skeleton.IsNull() &&
           constant.m_Human->m_Skeleton->m_NodeCount != 0;
}

// A missing skeleton counts as 0 nodes, so IndexInside then accepts nothing but -1 for it.
UInt32 NodeCountOf(const OffsetPtr<Skeleton>& skeleton) { return skeleton.IsNull() ? 0 : skeleton->m_NodeCount; }

// -1 stands for no entry. With a count of 5, -1 to 4 pass, while -2 and 5 fail.
bool IndexInside(SInt32 index, size_t count) { return index == -1 || (index >= 0 && size_t(index) < count); }

}  // namespace

Hand::Hand()
{
    for (SInt32& index : m_HandBoneIndex.items)
        index = -1;
}

Human::Human()
{
    float total = 0;
    for (float mass : kDefaultHumanBoneMasses)
        total += mass;
    // Dividing by the total makes the masses add up to 1, within rounding: the first entry becomes
    // 12 / 82.5, about 0.145.
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        m_HumanBoneIndex[i] = -1;
        m_ColliderIndex[i] = -1;
        m_HumanBoneMass[i] = kDefaultHumanBoneMasses[i] / total;
    }
}

template <class TransferFunction>
void AvatarConstant::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(3);
    transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
    transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
    transfer.Transfer(m_DefaultPose, "m_DefaultPose");
    TransferBlobArray(transfer, m_SkeletonNameIDArray, "m_SkeletonNameIDArray");
    transfer.Transfer(m_Human, "m_Human");
    TransferBlobArray(transfer, m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray");
    TransferBlobArray(transfer, m_HumanSkeletonReverseIndexArray, "m_HumanSkeletonReverseIndexArray");
    transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
    transfer.Transfer(m_RootMotionSkeleton, "m_RootMotionSkeleton");
    transfer.Transfer(m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
    TransferBlobArray(transfer, m_RootMotionSkeletonIndexArray, "m_RootMotionSkeletonIndexArray");
    transfer.AlignTo4();
    // The conversions come after all the transfers because they read the skeletons, poses and maps
    // filled in above. Other transfer kinds compile without them.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        memory::Allocator& allocator = GetBlobAllocator(transfer);
        // Reading from the avatar skeleton and pose needs them; data written by this system always has them.
        if (transfer.StoredVersionAtMost(1) && m_RootMotionBoneIndex != -1 && !m_AvatarSkeleton.IsNull() &&
            !m_AvatarSkeletonPose.IsNull()) {
            const Skeleton& avatar = *m_AvatarSkeleton;
            // The new skeleton is a full copy of the avatar's, with room for the same number of
            // nodes and axes, and not just the part around the root-motion bone.
            m_RootMotionSkeleton = CreateSkeleton(avatar.m_NodeCount, avatar.m_AxesArray.size(), allocator);
            if (!m_RootMotionSkeleton.IsNull()) {
                CopySkeleton(avatar, *m_RootMotionSkeleton);
                m_RootMotionSkeletonPose = CreateSkeletonPose(*m_RootMotionSkeleton, allocator);
                if (!m_RootMotionSkeletonPose.IsNull())
                    SkeletonPoseCopy(*m_AvatarSkeletonPose, *m_RootMotionSkeletonPose);
            }
            m_RootMotionSkeletonIndexArray.Resize(avatar.m_NodeCount, allocator);
            // Both skeletons have the same nodes in the same order, so node i maps to i. The bound
            // is the array's own size, so an array shorter than the skeleton is not overrun.
            for (size_t i = 0; i < m_RootMotionSkeletonIndexArray.size(); ++i)
                m_RootMotionSkeletonIndexArray[i] = SInt32(i);
        }
        // Version 1 data passes this test too and so gets both conversions.
        if (transfer.StoredVersionAtMost(2) && HasHumanSkeleton(*this) && !m_AvatarSkeleton.IsNull()) {
            const Skeleton& human = *m_Human->m_Skeleton;
            m_HumanSkeletonReverseIndexArray.Resize(m_AvatarSkeleton->m_NodeCount, allocator);
            // InvertNodeMap receives bare pointers without lengths, so both arrays must be known
            // to cover their skeletons before the call.
            if (m_HumanSkeletonIndexArray.size() >= human.m_NodeCount &&
                m_HumanSkeletonReverseIndexArray.size() == m_AvatarSkeleton->m_NodeCount)
                InvertNodeMap(m_HumanSkeletonReverseIndexArray.data(), m_HumanSkeletonIndexArray.data(), human,
                              *m_AvatarSkeleton);
        }
    }
}

VEXIL_INSTANTIATE_TRANSFERS(AvatarConstant)

bool IsHumanAvatar(const AvatarConstant& constant) { return HasHumanSkeleton(constant); }

void AvatarCheckConsistency(AvatarConstant& constant, memory::Allocator& allocator)
{
    if (!HasHumanSkeleton(constant) || constant.m_AvatarSkeleton.IsNull())
        return;
    const Skeleton& human = *constant.m_Human->m_Skeleton;
    // Only the length decides whether the map is kept; the range of its entries is checked in
    // ValidateAvatarConstant.
    if (constant.m_HumanSkeletonIndexArray.size() == human.m_NodeCount)
        return;
    if (constant.m_HumanSkeletonIndexArray.Resize(human.m_NodeCount, allocator))
        SkeletonBuildNodeMap(constant.m_HumanSkeletonIndexArray.data(), human, *constant.m_AvatarSkeleton);
}

// Stops at the first fault. *field is written only then, so it keeps its old content when the
// result is kAvatarValid; the pointer itself must not be null.
AvatarCheck ValidateAvatarConstant(const AvatarConstant& constant, std::string* field)
{
    // The skeletons and the poses the passes walk alongside them.
    const std::pair<const OffsetPtr<Skeleton>*, const char*> skeletons[] = {
        {&constant.m_AvatarSkeleton, "m_AvatarSkeleton."},
        {&constant.m_RootMotionSkeleton, "m_RootMotionSkeleton."},
        {constant.m_Human.IsNull() ? nullptr : &constant.m_Human->m_Skeleton, "m_Human.m_Skeleton."},
    };
    // The pointer in the pair is null when there is no Human, so it is tested before the OffsetPtr
    // behind it. The names end in a dot because the field reported by ValidateSkeleton is appended
    // to them.
    for (const auto& [skeleton, name] : skeletons) {
        std::string inner;
        if (skeleton != nullptr && !skeleton->IsNull() && !ValidateSkeleton(**skeleton, &inner)) {
            *field = name + inner;
            return kAvatarEmpty;
        }
    }
    const UInt32 avatarNodes = NodeCountOf(constant.m_AvatarSkeleton);
    // Pairs each pose with the node count it has to cover.
    const std::pair<const OffsetPtr<SkeletonPose>*, UInt32> poses[] = {
        {&constant.m_AvatarSkeletonPose, avatarNodes},
        {&constant.m_DefaultPose, avatarNodes},
        {&constant.m_RootMotionSkeletonPose, NodeCountOf(constant.m_RootMotionSkeleton)},
    };
    const char* const poseNames[] = {"m_AvatarSkeletonPose", "m_DefaultPose", "m_RootMotionSkeletonPose"};
    for (size_t p = 0; p < 3; ++p) {
        const OffsetPtr<SkeletonPose>& pose = *poses[p].first;
        // A missing, empty or longer pose is accepted. For 40 nodes, 0, 40 or 41 transforms pass
        // and 39 fail.
        if (!pose.IsNull() && pose->m_X.size() != 0 && pose->m_X.size() < poses[p].second) {
            *field = poseNames[p];
            return kAvatarEmpty;
        }
    }
    if (!IndexInside(constant.m_RootMotionBoneIndex, avatarNodes)) {
        *field = "m_RootMotionBoneIndex";
        return kAvatarEmpty;
    }
    const UInt32 rootMotionNodes = NodeCountOf(constant.m_RootMotionSkeleton);
    // The map may be shorter than the root-motion skeleton but not longer. Its length is held
    // against that skeleton, its values against the avatar's nodes.
    if (constant.m_RootMotionSkeletonIndexArray.size() > rootMotionNodes) {
        *field = "m_RootMotionSkeletonIndexArray";
        return kAvatarEmpty;
    }
    for (SInt32 index : constant.m_RootMotionSkeletonIndexArray) {
        if (!IndexInside(index, avatarNodes)) {
            *field = "m_RootMotionSkeletonIndexArray";
            return kAvatarEmpty;
        }
    }

    // The human maps.
    if (!HasHumanSkeleton(constant))
        return kAvatarValid;
    // Following both pointers is valid here because HasHumanSkeleton has just tested them.
    const Human& human = *constant.m_Human;
    const UInt32 humanNodes = human.m_Skeleton->m_NodeCount;
    if (!human.m_SkeletonPose.IsNull() && human.m_SkeletonPose->m_X.size() != 0 &&
        human.m_SkeletonPose->m_X.size() < humanNodes) {
        *field = "m_Human.m_SkeletonPose";
        return kAvatarNotHuman;
    }
    // The two maps run in opposite directions: entries here are avatar nodes, those of the reverse
    // map below are human nodes.
    for (SInt32 index : constant.m_HumanSkeletonIndexArray) {
        if (!IndexInside(index, avatarNodes)) {
            *field = "m_HumanSkeletonIndexArray";
            return kAvatarNotHuman;
        }
    }
    for (SInt32 index : constant.m_HumanSkeletonReverseIndexArray) {
        if (!IndexInside(index, humanNodes)) {
            *field = "m_HumanSkeletonReverseIndexArray";
            return kAvatarNotHuman;
        }
    }
    for (size_t b = 0; b < kHumanBoneCount; ++b) {
        if (!IndexInside(human.m_HumanBoneIndex[b], humanNodes)) {
            *field = "m_Human.m_HumanBoneIndex";
            return kAvatarNotHuman;
        }
        // Counts against the collider array and not the nodes, so without colliders each bone must
        // hold -1.
        if (!IndexInside(human.m_ColliderIndex[b], human.m_ColliderArray.size())) {
            *field = "m_Human.m_ColliderIndex";
            return kAvatarNotHuman;
        }
    }
    const std::pair<const OffsetPtr<Hand>*, const char*> hands[] = {{&human.m_LeftHand, "m_Human.m_LeftHand"},
                                                                    {&human.m_RightHand, "m_Human.m_RightHand"}};
    // A hand is checked whenever its data exists, whatever m_HasLeftHand and m_HasRightHand say.
    for (const auto& [hand, name] : hands) {
        if (hand->IsNull())
            continue;
        for (SInt32 index : (*hand)->m_HandBoneIndex.items) {
            if (!IndexInside(index, humanNodes)) {
                *field = std::string(name) + ".m_HandBoneIndex";
                return kAvatarNotHuman;
            }
        }
    }
    // The parent is a human bone, not a skeleton node: 0 to 23 pass, as does 0xFFFFFFFF, the
    // default of a new handle.
    for (const Handle& handle : human.m_Handles) {
        if (handle.m_ParentHumanIndex != 0xFFFFFFFF && handle.m_ParentHumanIndex >= kHumanBoneCount) {
            *field = "m_Human.m_Handles";
            return kAvatarNotHuman;
        }
    }
    return kAvatarValid;
}

}  // namespace kinetra
