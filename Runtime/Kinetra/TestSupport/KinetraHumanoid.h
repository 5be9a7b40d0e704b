#pragma once
// A small humanoid for the tests: root, hips, legs, spine, chest, neck, head, shoulders and arms (20 nodes), every
// bone with axes whose muscles span +-1.2 radians, its default pose and a Human mapping the bones; scale stretches
// every bone, so two of them are humanoids of different proportions.
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanSkeleton.h"

namespace KinetraTest {

struct Humanoid {
    kinetra::memory::ChainedAllocator blobs{16384};
    kinetra::Human* human = nullptr;
    kinetra::Skeleton* skeleton = nullptr;
    kinetra::SkeletonPose* local = nullptr;
    kinetra::SkeletonPose* global = nullptr;

    explicit Humanoid(float scale = 1, bool withNeck = true)
    {
        using namespace kinetra;
        struct Bone {
            int human;
            int parent;
            float x, y, z;
        };
        const Bone bones[] = {
            {-1, -1, 0, 0, 0},
            {kBoneHips, 0, 0, 1, 0},
            {kBoneLeftUpperLeg, 1, 0.1f, -0.05f, 0},
            {kBoneLeftLowerLeg, 2, 0, -0.45f, 0.02f},
            {kBoneLeftFoot, 3, 0, -0.45f, -0.02f},
            {kBoneRightUpperLeg, 1, -0.1f, -0.05f, 0},
            {kBoneRightLowerLeg, 5, 0, -0.45f, 0.02f},
            {kBoneRightFoot, 6, 0, -0.45f, -0.02f},
            {kBoneSpine, 1, 0, 0.1f, 0},
            {kBoneChest, 8, 0, 0.2f, 0},
            {kBoneNeck, 9, 0, 0.25f, 0},
            {kBoneHead, 10, 0, 0.1f, 0},
            {kBoneLeftShoulder, 9, 0.05f, 0.2f, 0},
            {kBoneLeftUpperArm, 12, 0.1f, 0, 0},
            {kBoneLeftLowerArm, 13, 0.3f, 0, -0.02f},
            {kBoneLeftHand, 14, 0.25f, 0, 0.02f},
            {kBoneRightShoulder, 9, -0.05f, 0.2f, 0},
            {kBoneRightUpperArm, 16, -0.1f, 0, 0},
            {kBoneRightLowerArm, 17, -0.3f, 0, -0.02f},
            {kBoneRightHand, 18, -0.25f, 0, 0.02f},
        };
        const size_t count = sizeof bones / sizeof bones[0];
        human = blobs.Construct<Human>();
        skeleton = CreateSkeleton(count, count - 1, blobs);
        SkeletonPose* defaults = CreateSkeletonPose(*skeleton, blobs);
        for (size_t i = 0; i < count; ++i) {
            skeleton->m_Node[i].m_ParentId = bones[i].parent;
            skeleton->m_ID[i] = UInt32(i + 1);
            defaults->m_X[i].t = {bones[i].x * scale, bones[i].y * scale, bones[i].z * scale, 0};
            if (i == 0)
                continue;
            skeleton->m_Node[i].m_AxesId = SInt32(i - 1);
            Axes& axes = skeleton->m_AxesArray[i - 1];
            axes.m_Type = 1;
            axes.m_Limit.m_Min = {-1.2f, -1.2f, -1.2f, 0};
            axes.m_Limit.m_Max = {1.2f, 1.2f, 1.2f, 0};
            axes.m_Length =
                (bones[i].human == kBoneLeftFoot || bones[i].human == kBoneRightFoot ? 0.1f : 0.25f) * scale;
            if (!withNeck && bones[i].human == kBoneNeck)
                continue;
            human->m_HumanBoneIndex[size_t(bones[i].human)] = SInt32(i);
        }
        human->m_Skeleton = skeleton;
        human->m_SkeletonPose = defaults;
        local = CreateSkeletonPose(*skeleton, blobs);
        global = CreateSkeletonPose(*skeleton, blobs);
        // The default pose's body frame is the human's root: a pose of zero muscles faces where its root does.
        SkeletonPoseComputeGlobal(*skeleton, *defaults, *global);
        human->m_RootX.q = ComputeBodyX(*human, *global).q;
    }
    SInt32 Node(int bone) const { return human->m_HumanBoneIndex[size_t(bone)]; }
};

}  // namespace KinetraTest
