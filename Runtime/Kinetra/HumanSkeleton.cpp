/*
 * Turns muscle-space humanoid poses into skeleton poses and measures the body frame of a posed
 * skeleton. Muscle values are gathered into per-node axis triples and converted to local rotations
 * over the default pose. The globals that result give a mass centre and an orientation, which
 * re-express the hips relative to the body so that node 0 can carry the pose's root. An optional
 * second pose then replaces the muscles and supplies the goals, while root and hips stay those of
 * the first pose.
 */
#include "Runtime/Kinetra/HumanSkeleton.h"

#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/HumanPoseOps.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleSpace.h"

#include <cstring>

namespace kinetra {

namespace {

// Per human bone: the muscles of its x (twist), y and z axes.
const SInt8 kBoneMuscles[kHumanBoneNameCount][3] = {
    {-1, -1, -1},                                        // Hips
    {20, 19, 18}, {28, 27, 26},                          // upper legs
    {22, -1, 21}, {30, -1, 29},                          // lower legs
    {-1, 24, 23}, {-1, 32, 31},                          // feet
    {2, 1, 0},    {5, 4, 3},    {8, 7, 6}, {11, 10, 9},  // spine, chest, neck, head
    {-1, 35, 34}, {-1, 44, 43},                          // shoulders
    {38, 37, 36}, {47, 46, 45},                          // upper arms
    {40, -1, 39}, {49, -1, 48},                          // lower arms
    {-1, 42, 41}, {-1, 51, 50},                          // hands
    {-1, -1, 25}, {-1, -1, 33},                          // toes
    {-1, 13, 12}, {-1, 15, 14},                          // eyes
    {-1, 17, 16},                                        // jaw
};

// The goals' limbs: upper, middle, end.
const int kGoalLimbs[4][3] = {
    {kBoneLeftUpperLeg, kBoneLeftLowerLeg, kBoneLeftFoot},
    {kBoneRightUpperLeg, kBoneRightLowerLeg, kBoneRightFoot},
    {kBoneLeftUpperArm, kBoneLeftLowerArm, kBoneLeftHand},
    {kBoneRightUpperArm, kBoneRightLowerArm, kBoneRightHand},
};

// The muscle triples of a hand's finger bones, phalanges from to to - 1 of each finger, after count entries
// already there.
void AddHandMuscles(const Skeleton& skeleton, const Hand& hand, const HandPose& pose, int from, int to, float4* muscles,
                    SInt32* nodes, size_t& count)
{
    for (int finger = 0; finger < kFingerCount; ++finger) {
        for (int phalange = from; phalange < to; ++phalange) {
            // Nodes are stored three per finger and muscles four per finger: the middle finger's
            // second phalange is node entry 7 and reads muscle 8 + 2 = 10, its second stretch.
            const SInt32 node = hand.m_HandBoneIndex[size_t(3 * finger + phalange)];
            // Unmapped or out-of-range phalanges are left out, so the output stays packed and
            // count tells how many entries are valid.
            if (node < 0 || UInt32(node) >= skeleton.m_NodeCount)
                continue;
            const float* m = &pose.m_DoFArray[size_t(4 * finger)];
            // Only the first phalange spreads; the other two bend about z alone.
            if (phalange == 0)
                muscles[count] = {0, m[1], m[0], 0};
            else
                muscles[count] = {0, 0, m[phalange + 1], 0};
            nodes[count++] = node;
        }
    }
}

HumanPresentBones PresentBones(const Human& human)
{
    HumanPresentBones present;
    present.neck = HumanBoneNode(human, kBoneNeck) >= 0;
    present.chest = HumanBoneNode(human, kBoneChest) >= 0;
    present.leftShoulder = HumanBoneNode(human, kBoneLeftShoulder) >= 0;
    present.rightShoulder = HumanBoneNode(human, kBoneRightShoulder) >= 0;
    return present;
}

float4 Midpoint(const float4& a, const float4& b) { return math::Scale(math::Add(a, b), 0.5f); }

}  // namespace

SInt32 HumanBoneMuscle(int bone, int axis)
{
    // -1 answers both a bad argument and an axis without a muscle: the left lower leg gives 22 for
    // axis 0 but -1 for axis 1.
    return bone >= 0 && bone < kHumanBoneNameCount && axis >= 0 && axis < 3 ? kBoneMuscles[bone][axis] : -1;
}

// Writes into a pose the caller has already filled: nodes without a muscle entry are not gathered,
// so they keep what local held, the hips included.
void HumanPoseApplyMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr)
        return;
    // Every bone's and finger's triple first, then their rotations in one pass.
    constexpr size_t kMost = kHumanBoneNameCount + 2 * kFingerCount * kPhalangeCount;
    // Room for 24 bones and 30 phalanges. Hips are never added, so at most 53 entries are used.
    float4 muscles[kMost];
    SInt32 nodes[kMost];
    size_t count = 0;
    const auto addBone = [&](int bone) {
        const SInt32 node = HumanBoneNode(human, bone);
        if (node < 0)
            return;
        float m[3];
        for (int axis = 0; axis < 3; ++axis) {
            const SInt32 muscle = kBoneMuscles[bone][axis];
            // An axis without a muscle is passed as 0, not skipped, so each bone still delivers a
            // full triple.
            m[axis] = muscle >= 0 ? pose.m_DoFArray[size_t(muscle)] : 0.0f;
        }
        muscles[count] = {m[0], m[1], m[2], 0};
        nodes[count++] = node;
    };
    // Both the flag and the pointer must be present for a hand's fingers to be posed.
    const Hand* hands[2] = {human.m_HasLeftHand ? human.m_LeftHand.Get() : nullptr,
                            human.m_HasRightHand ? human.m_RightHand.Get() : nullptr};
    const HandPose* handPoses[2] = {&pose.m_LeftHandPose, &pose.m_RightHandPose};
    const auto addFingers = [&](int from, int to) {
        for (int side = 0; side < 2; ++side) {
            if (hands[side] != nullptr)
                AddHandMuscles(*skeleton, *hands[side], *handPoses[side], from, to, muscles, nodes, count);
        }
    };
    // Bones with the same axes still (a muscle they lack, the fingers' twist and spread) side by side, so that four
    // at a time share the axes whose tangents they skip: three axes, then all but y, all but x (the first
    // phalanges after the bones), z alone (the toes, then the other phalanges). Each node is written once, so the
    // order changes nothing; a human mapping one node twice keeps bone order, where the later bone wins.
    static const int kBonesByStillAxes[kHumanBoneNameCount - 1] = {
        kBoneLeftUpperLeg,  kBoneRightUpperLeg, kBoneSpine,         kBoneChest,        kBoneNeck,
        kBoneHead,          kBoneLeftUpperArm,  kBoneRightUpperArm, kBoneLeftLowerLeg, kBoneRightLowerLeg,
        kBoneLeftLowerArm,  kBoneRightLowerArm, kBoneLeftFoot,      kBoneRightFoot,    kBoneLeftShoulder,
        kBoneRightShoulder, kBoneLeftHand,      kBoneRightHand,     kBoneLeftEye,      kBoneRightEye,
        kBoneJaw,           kBoneLeftToes,      kBoneRightToes};
    // The marks live in a fixed stack array, so a skeleton of more than 256 nodes takes the plain
    // bone order without being checked for repeats.
    constexpr UInt32 kMarked = 256;
    bool once = skeleton->m_NodeCount <= kMarked;
    if (once) {
        bool seen[kMarked];
        std::memset(seen, 0, skeleton->m_NodeCount);
        const auto mark = [&](SInt32 node) {
            if (node < 0 || UInt32(node) >= skeleton->m_NodeCount)
                return;
            // One repeated node is enough to give up the grouped order for the whole pose, because
            // then the order of writing decides the result.
            once = once && !seen[node];
            seen[node] = true;
        };
        // Starts after the hips, which have no muscles and are not added in either order.
        for (int bone = 1; bone < kHumanBoneNameCount; ++bone)
            mark(HumanBoneNode(human, bone));
        for (const Hand* hand : hands) {
            for (int i = 0; hand != nullptr && i < kFingerCount * kPhalangeCount; ++i)
                mark(hand->m_HandBoneIndex[size_t(i)]);
        }
    }
    if (once) {
        // Stops after the jaw: the last two entries, the toes, bend about z alone and are added
        // after the first phalanges.
        for (int k = 0; k < kHumanBoneNameCount - 3; ++k)
            addBone(kBonesByStillAxes[k]);
        addFingers(0, 1);
        addBone(kBoneLeftToes);
        addBone(kBoneRightToes);
        addFingers(1, kPhalangeCount);
    } else {
        for (int bone = 1; bone < kHumanBoneNameCount; ++bone)
            addBone(bone);
        addFingers(0, kPhalangeCount);
    }
    MusclesToRotations(*skeleton, local, muscles, nodes, count);
}

// Needs the globals of the mapped human bones to be up to date. The translation is the
// mass-weighted centre of the body, and the rotation comes from the upper arms and upper legs.
xform ComputeBodyX(const Human& human, const SkeletonPose& global)
{
    // Each bone's presence and position once; a bone's partner that is not mapped reads as the origin.
    bool mapped[kHumanBoneNameCount];
    float4 position[kHumanBoneNameCount];
    for (int bone = 0; bone < kHumanBoneNameCount; ++bone) {
        const SInt32 node = HumanBoneNode(human, bone);
        // A node beyond the pose's array counts as unmapped, so it adds no mass.
        mapped[bone] = node >= 0 && UInt32(node) < global.m_X.m_Count;
        position[bone] = mapped[bone] ? global.m_X[size_t(node)].t : float4{};
    }
    const auto present = [&](int bone) { return mapped[bone]; };
    const auto p = [&](int bone) { return position[bone]; };
    // Where a bone's mass is taken to sit: mostly halfway to the next joint of its limb, and at
    // the bone's own position for ends such as the head, hands and feet.
    const auto massPoint = [&](int bone) -> float4 {
        switch (bone) {
        case kBoneHips:
            // The hips' own position plays no part; the three joints around it are averaged.
            return math::Scale(math::Add(math::Add(p(kBoneLeftUpperLeg), p(kBoneRightUpperLeg)), p(kBoneSpine)),
                               0.33333334f);
        case kBoneLeftUpperLeg:
            return Midpoint(p(kBoneLeftUpperLeg), p(kBoneLeftLowerLeg));
        case kBoneRightUpperLeg:
            return Midpoint(p(kBoneRightUpperLeg), p(kBoneRightLowerLeg));
        case kBoneLeftLowerLeg:
            return Midpoint(p(kBoneLeftLowerLeg), p(kBoneLeftFoot));
        case kBoneRightLowerLeg:
            return Midpoint(p(kBoneRightLowerLeg), p(kBoneRightFoot));
        case kBoneSpine:
            if (present(kBoneChest))
                return Midpoint(p(kBoneSpine), p(kBoneChest));
            // Without a chest the spine's mass moves up towards the shoulders' height; the weights
            // 0.1 + 0.45 + 0.45 still total 1.
            return math::Add(math::Scale(p(kBoneSpine), 0.1f),
                             math::Scale(math::Add(p(kBoneLeftUpperArm), p(kBoneRightUpperArm)), 0.45f));
        case kBoneChest:
            if (present(kBoneNeck) && present(kBoneLeftShoulder) && present(kBoneRightShoulder))
                return math::Scale(math::Add(math::Add(p(kBoneChest), p(kBoneNeck)),
                                             math::Add(p(kBoneLeftShoulder), p(kBoneRightShoulder))),
                                   0.25f);
            // Used when the neck or either shoulder is missing, so that no unmapped bone pulls the
            // average towards the origin through those entries.
            return math::Scale(math::Add(math::Add(p(kBoneChest), p(kBoneLeftUpperArm)), p(kBoneRightUpperArm)),
                               0.33333334f);
        case kBoneNeck:
            return Midpoint(p(kBoneNeck), p(kBoneHead));
        case kBoneLeftShoulder:
            return Midpoint(p(kBoneLeftShoulder), p(kBoneLeftUpperArm));
        case kBoneRightShoulder:
            return Midpoint(p(kBoneRightShoulder), p(kBoneRightUpperArm));
        case kBoneLeftUpperArm:
            return Midpoint(p(kBoneLeftUpperArm), p(kBoneLeftLowerArm));
        case kBoneRightUpperArm:
            return Midpoint(p(kBoneRightUpperArm), p(kBoneRightLowerArm));
        case kBoneLeftLowerArm:
            return Midpoint(p(kBoneLeftLowerArm), p(kBoneLeftHand));
        case kBoneRightLowerArm:
            return Midpoint(p(kBoneRightLowerArm), p(kBoneRightHand));
        default:
            return p(bone);
        }
    };
    float4 centre;
    float mass = 0;
    for (int bone = 0; bone < kHumanBoneNameCount; ++bone) {
        if (!present(bone))
            continue;
        // Unmapped bones add to neither sum, so the centre is divided by the mass actually found
        // and missing bones do not drag it to the origin.
        const float m = human.m_HumanBoneMass[size_t(bone)];
        centre = math::Add(centre, math::Scale(massPoint(bone), m));
        mass += m;
    }
    xform body;
    body.t = mass != 0 ? math::Scale(centre, 1.0f / mass) : float4{};
    body.t.w = 0;

    // Directions normalised over their three lanes (a zero one stays zero).
    const auto unit = [](const float4& v) {
        const float length = math::Length3(v);
        return length > 0 ? math::Scale(v, 1.0f / length) : float4{};
    };
    // Up runs from the midpoint of the upper legs to that of the upper arms; side runs from left
    // to right, legs and arms added together.
    const float4 u = unit(math::Sub(Midpoint(p(kBoneLeftUpperArm), p(kBoneRightUpperArm)),
                                    Midpoint(p(kBoneLeftUpperLeg), p(kBoneRightUpperLeg))));
    const float4 side = unit(math::Add(math::Sub(p(kBoneRightUpperLeg), p(kBoneLeftUpperLeg)),
                                       math::Sub(p(kBoneRightUpperArm), p(kBoneLeftUpperArm))));
    const float4 z = math::Cross(side, u);
    // Side need not be perpendicular to up, so x is rebuilt from up and z: up is kept as measured
    // and side settles only the heading.
    const float4 x = math::Cross(u, z);
    // Columns x, up, z.
    const float m00 = x.x, m01 = u.x, m02 = z.x;
    const float m10 = x.y, m11 = u.y, m12 = z.y;
    const float m20 = x.z, m21 = u.z, m22 = z.z;
    float4 q;
    // Matrix to quaternion without a division: each branch builds the quaternion times a common
    // factor, which the normalise removes. The signs of the diagonal choose a component whose term
    // is at least 1 for a rotation matrix, avoiding tiny values. An identity matrix gives (0, 0,
    // 0, 4), and two zero directions give (0, 0, 0, 1), both the identity.
    if (m00 < 0) {
        if (m11 - m22 >= 0)
            q = {m01 + m10, 1 - m00 + m11 - m22, m12 + m21, m02 - m20};
        else
            q = {m02 + m20, m12 + m21, 1 - m00 - m11 + m22, m10 - m01};
    } else if (m11 + m22 >= 0) {
        q = {m21 - m12, m02 - m20, m10 - m01, 1 + m00 + m11 + m22};
    } else {
        q = {1 + m00 - m11 - m22, m01 + m10, m02 + m20, m21 - m12};
    }
    // Takes the human's own root rotation out on the right, so a skeleton whose measured frame
    // equals m_RootX.q reports no rotation.
    body.q = math::Normalize(math::QuatMul(math::Normalize(q), math::Conjugate(human.m_RootX.q)));
    return body;
}

float4 GoalAxisRotation(int goal)
{
    float k;  // 0.707107, a few units in the last place above the nearest float to 1 / sqrt(2)
    const UInt32 bits = 0x3F3504F7u;
    // Copied bit for bit, so no decimal literal has to round to this exact value.
    std::memcpy(&k, &bits, sizeof k);
    switch (goal) {
    case 0:
    case 1:
        return {0.5f, -0.5f, 0.5f, 0.5f};
    case 2:
        return {k, 0, k, 0};
    case 3:
        return {0, k, 0, k};
    // Goal numbers outside 0-3 get the identity.
    default:
        return {0, 0, 0, 1};
    }
}

float4 GoalMiddleBonePosition(const Human& human, const SkeletonPose& global, int goal)
{
    if (goal < 0 || goal > 3)
        return {};
    // The middle of the limb is the knee or the elbow. A missing one reads as the origin, which a
    // caller cannot tell from a joint that really lies there.
    const SInt32 node = HumanBoneNode(human, kGoalLimbs[goal][1]);
    return node >= 0 && UInt32(node) < global.m_X.m_Count ? global.m_X[size_t(node)].t : float4{};
}

// On return work holds the scaled and placed root and goals, and local the final pose. The goals
// are not applied to any bone here. Work must not be the second pose, which is read after work has
// been overwritten.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* second, const xform& x,
                             HumanPose& work, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const SkeletonPose* defaults = human.m_SkeletonPose.Get();
    // Leaves work and both skeleton poses untouched when the human or the buffers do not fit.
    if (skeleton == nullptr || defaults == nullptr || skeleton->m_NodeCount == 0 ||
        local.m_X.m_Count < skeleton->m_NodeCount || global.m_X.m_Count < skeleton->m_NodeCount)
        return;
    const float k = human.m_Scale;
    HumanPoseCopy(work, pose);
    work.m_RootX.t = math::Scale(work.m_RootX.t, k);
    // The scale is applied before x, so x itself is given in unscaled units and only the pose's
    // translation is multiplied.
    work.m_RootX = ComposeXform(x, work.m_RootX);
    const HumanPose& goals = second != nullptr ? *second : pose;
    for (int g = 0; g < 4; ++g) {
        xform goal = goals.m_GoalArray[size_t(g)].m_X;
        goal.t = math::Scale(goal.t, k);
        goal = ComposeXform(x, goal);
        if (g < 2) {
            const SInt32 foot = HumanBoneNode(human, g == 0 ? kBoneLeftFoot : kBoneRightFoot);
            const SInt32 axesId = foot >= 0 ? skeleton->m_Node[size_t(foot)].m_AxesId : -1;
            if (axesId >= 0 && UInt32(axesId) < skeleton->m_AxesArray.m_Count) {
                const float length = skeleton->m_AxesArray[size_t(axesId)].m_Length;
                // A foot goal is moved back along its own x axis by the foot's axis length: with
                // length 0.1, unit scale and no rotation, (0, 0.1, 0) becomes (-0.1, 0.1, 0). This
                // follows the scaling, so the length is not multiplied by k.
                goal.t = math::Sub(goal.t, math::Rotate(goal.q, {goal.s.x * length, 0, 0, 0}));
            }
        }
        work.m_GoalArray[size_t(g)].m_X = goal;
    }
    // Nodes that no muscle drives take their default transform from here, so this must come before
    // the muscles are applied.
    SkeletonPoseCopy(*defaults, local);
    const HumanPresentBones present = PresentBones(human);
    // Must run before the muscles are applied, otherwise the values of missing bones would be
    // dropped because those bones have no node.
    HumanAdjustMissingBones(work, present);
    HumanPoseApplyMuscles(human, work, local);
    // The body frame reads the human bones' globals only (not the fingers').
    SInt32 bodyNodes[kHumanBoneNameCount];
    for (int bone = 0; bone < kHumanBoneNameCount; ++bone)
        bodyNodes[bone] = HumanBoneNode(human, bone);
    // Global is not computed again afterwards, so on return it still shows the first pose before
    // the hips and root were replaced.
    SkeletonPoseComputeGlobalOf(*skeleton, local, global, bodyNodes, kHumanBoneNameCount);
    const xform body = ComputeBodyX(human, global);
    const SInt32 hips = HumanBoneNode(human, kBoneHips);
    if (hips >= 0) {
        const xform& g = global.m_X[size_t(hips)];
        xform& l = local.m_X[size_t(hips)];
        // The hips as seen from the body frame. With the body at (0, 1, 0), hips at (0, 0.9, 0)
        // and no rotation this gives (0, -0.1, 0); under a node 0 placed at (2, 1, 0) they land at
        // (2, 0.9, 0).
        l.t = math::Rotate(math::Conjugate(body.q), math::Sub(g.t, body.t));
        l.t.w = 0;
        l.q = math::Normalize(math::QuatMul(math::Conjugate(body.q), g.q));
        l.s = g.s;
    }
    if (second != nullptr) {
        // Skipping the transforms protects the root and goals already placed in work. The
        // missing-bone fold has to be repeated because the copy brings in raw muscles.
        HumanPoseCopy(work, *second, kHumanPoseCopySkipTransforms);
        HumanAdjustMissingBones(work, present);
        HumanPoseApplyMuscles(human, work, local);
    }
    // Node 0 now takes the place of the body frame, so the mass centre follows the pose's root,
    // not the hips.
    local.m_X[0] = work.m_RootX;
}

}  // namespace kinetra
