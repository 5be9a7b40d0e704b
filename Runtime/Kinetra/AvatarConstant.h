#pragma once
// The avatar constant: the skeleton of a rig's whole transform hierarchy with two of its poses, the humanoid
// description (human skeleton, bone map, hands, handles, colliders, twist, stretch and spacing, bone masses), the
// maps between the human and the avatar skeletons, and the root-motion bone with its own skeleton. A blob in its
// owner's allocator; the checked read converts versions 1 and 2. ValidateAvatarConstant, run after every read,
// checks every parent and map index before anything follows one.
#include "Runtime/Kinetra/Skeleton.h"

#include <string>

namespace kinetra {

constexpr size_t kHumanBoneCount = 24;
constexpr size_t kHandBoneCount = 15;

struct Hand {
    StaticVector<SInt32, kHandBoneCount> m_HandBoneIndex;

    Hand();
    static const char* GetTypeString() { return "Hand"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticVector(transfer, m_HandBoneIndex, "m_HandBoneIndex");
    }
};

struct Handle {
    xform m_X;
    UInt32 m_ParentHumanIndex = 0xFFFFFFFF;
    UInt32 m_ID = 0xFFFFFFFF;

    static const char* GetTypeString() { return "Handle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

struct Collider {
    xform m_X;
    UInt32 m_Type = 1;
    UInt32 m_XMotionType = 0;
    UInt32 m_YMotionType = 0;
    UInt32 m_ZMotionType = 0;
    float m_MinLimitX = 0;
    float m_MaxLimitX = 0;
    float m_MaxLimitY = 0;
    float m_MaxLimitZ = 0;

    static const char* GetTypeString() { return "Collider"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

// A new one has no skeleton (it is not human), every bone and collider index -1 and the default bone masses.
struct Human {
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    BlobArray<Handle> m_Handles;
    BlobArray<Collider> m_ColliderArray;
    StaticVector<SInt32, kHumanBoneCount> m_HumanBoneIndex;
    StaticVector<float, kHumanBoneCount> m_HumanBoneMass;
    StaticVector<SInt32, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();
    static const char* GetTypeString() { return "Human"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_LeftHand, "m_LeftHand");
        transfer.Transfer(m_RightHand, "m_RightHand");
        TransferBlobArray(transfer, m_Handles, "m_Handles");
        TransferBlobArray(transfer, m_ColliderArray, "m_ColliderArray");
        TransferStaticVector(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
        TransferStaticVector(transfer, m_HumanBoneMass, "m_HumanBoneMass");
        TransferStaticVector(transfer, m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.AlignTo4();
    }
};

// Stored as version 3: a checked read of version 1 builds the root-motion skeleton from the avatar skeleton
// (when there is a root-motion bone), one of version 2 or less rebuilds the reverse human map.
struct AvatarConstant {
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    BlobArray<UInt32> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    BlobArray<SInt32> m_HumanSkeletonIndexArray;
    BlobArray<SInt32> m_HumanSkeletonReverseIndexArray;
    SInt32 m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    BlobArray<SInt32> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A constant, a Human and a human skeleton of at least one node.
bool IsHumanAvatar(const AvatarConstant& constant);
// Rebuilds m_HumanSkeletonIndexArray (by matching IDs) unless it has one entry per human skeleton node.
void AvatarCheckConsistency(AvatarConstant& constant, memory::Allocator& allocator);

enum AvatarCheck {
    kAvatarValid,
    kAvatarNotHuman,  // a human map or bone index points outside its skeleton: the avatar must not be human
    kAvatarEmpty,     // a skeleton is bad (a parent at or above its node, an axes index outside, a short pose)
};
// After a read. Names the field at fault in *field.
AvatarCheck ValidateAvatarConstant(const AvatarConstant& constant, std::string* field);

}  // namespace kinetra
