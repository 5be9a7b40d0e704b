#pragma once
// A small humanoid for the tests: root, hips, legs, spine, chest, neck, head, shoulders and arms (20 nodes), every
// bone with axes whose muscles span +-1.2 radians, its default pose and a Human mapping the bones; scale stretches
// every bone, so two of them are humanoids of different proportions. The full one adds toes, eyes, a jaw and
// three phalanges for each finger of both hands (55 nodes).
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanSkeleton.h"

#include <iterator>
#include <vector>

namespace KinetraTest {

struct Humanoid {
    kinetra::memory::ChainedAllocator blobs{16384};
    kinetra::Human* human = nullptr;
    kinetra::Skeleton* skeleton = nullptr;
    kinetra::SkeletonPose* local = nullptr;
    kinetra::SkeletonPose* global = nullptr;

    explicit Humanoid(float scale = 1, bool withNeck = true, bool full = false)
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
        std::vector<Bone> all(std::begin(bones), std::end(bones));
        if (full) {
            all.push_back({kBoneLeftToes, 4, 0, -0.05f, 0.1f});
            all.push_back({kBoneRightToes, 7, 0, -0.05f, 0.1f});
            all.push_back({kBoneLeftEye, 11, 0.03f, 0.05f, 0.08f});
            all.push_back({kBoneRightEye, 11, -0.03f, 0.05f, 0.08f});
            all.push_back({kBoneJaw, 11, 0, -0.03f, 0.05f});
            for (int side = 0; side < 2; ++side) {
                const int hand = side == 0 ? 15 : 19;
                const float x = side == 0 ? 1.0f : -1.0f;
                for (int finger = 0; finger < 5; ++finger) {
                    int parent = hand;
                    for (int phalange = 0; phalange < 3; ++phalange) {
                        // Finger bones carry no human bone number: -2 - (15 x side + 3 x finger + phalange).
                        all.push_back({-2 - (15 * side + 3 * finger + phalange), parent,
                                       x * (phalange == 0 ? 0.08f : 0.03f), 0, 0.02f * float(finger - 2)});
                        parent = int(all.size()) - 1;
                    }
                }
            }
        }
        const size_t count = all.size();
        Hand* leftHand = nullptr;
        Hand* rightHand = nullptr;
        human = blobs.Construct<Human>();
        skeleton = CreateSkeleton(count, count - 1, blobs);
        SkeletonPose* defaults = CreateSkeletonPose(*skeleton, blobs);
        for (size_t i = 0; i < count; ++i) {
            const Bone& bone = all[i];
            skeleton->m_Node[i].m_ParentId = bone.parent;
            skeleton->m_ID[i] = UInt32(i + 1);
            defaults->m_X[i].t = {bone.x * scale, bone.y * scale, bone.z * scale, 0};
            if (i == 0)
                continue;
            skeleton->m_Node[i].m_AxesId = SInt32(i - 1);
            Axes& axes = skeleton->m_AxesArray[i - 1];
            axes.m_Type = 1;
            axes.m_Limit.m_Min = {-1.2f, -1.2f, -1.2f, 0};
            axes.m_Limit.m_Max = {1.2f, 1.2f, 1.2f, 0};
            axes.m_Length = (bone.human == kBoneLeftFoot || bone.human == kBoneRightFoot ? 0.1f : 0.25f) * scale;
            if (bone.human <= -2) {
                const int finger = -2 - bone.human;
                Hand*& hand = finger < 15 ? leftHand : rightHand;
                if (hand == nullptr)
                    hand = blobs.Construct<Hand>();
                hand->m_HandBoneIndex[size_t(finger % 15)] = SInt32(i);
                continue;
            }
            if (!withNeck && bone.human == kBoneNeck)
                continue;
            human->m_HumanBoneIndex[size_t(bone.human)] = SInt32(i);
        }
        human->m_Skeleton = skeleton;
        human->m_SkeletonPose = defaults;
        human->m_LeftHand = leftHand;
        human->m_RightHand = rightHand;
        human->m_HasLeftHand = leftHand != nullptr;
        human->m_HasRightHand = rightHand != nullptr;
        local = CreateSkeletonPose(*skeleton, blobs);
        global = CreateSkeletonPose(*skeleton, blobs);
        // The default pose's body frame is the human's root: a pose of zero muscles faces where its root does.
        SkeletonPoseComputeGlobal(*skeleton, *defaults, *global);
        human->m_RootX.q = ComputeBodyX(*human, *global).q;
    }
    SInt32 Node(int bone) const { return human->m_HumanBoneIndex[size_t(bone)]; }
};

}  // namespace KinetraTest
