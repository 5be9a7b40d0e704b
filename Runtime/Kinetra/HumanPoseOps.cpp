#include "Runtime/Kinetra/HumanPoseOps.h"

#include "Runtime/Kinetra/KinetraMath.h"

namespace kinetra {

namespace {

constexpr int kPoseMuscleCount = 52;
constexpr int kPoseFingerMuscleCount = 20;
constexpr int kPoseGoalCount = 4;
constexpr int kPoseGoalBit = 53;
constexpr int kPoseLeftHandBit = 57;
constexpr int kPoseRightHandBit = 58;

xform PoseIdentityX() { return xform(); }

// The root and the goals, each with its mask bit.
template <class Visit>
void ForEachPoseTransform(HumanPose& d, const HumanPose& s, Visit visit)
{
    visit(d.m_RootX, s.m_RootX, 0);
    for (int g = 0; g < kPoseGoalCount; ++g)
        visit(d.m_GoalArray[size_t(g)].m_X, s.m_GoalArray[size_t(g)].m_X, kPoseGoalBit + g);
}

// Every muscle with its mask bit: body muscle k bit k + 1, the hands' bits 57 and 58.
template <class Visit>
void ForEachPoseMuscle(HumanPose& d, const HumanPose& s, Visit visit)
{
    for (int k = 0; k < kPoseMuscleCount; ++k)
        visit(d.m_DoFArray[size_t(k)], s.m_DoFArray[size_t(k)], k + 1);
    for (int k = 0; k < kPoseFingerMuscleCount; ++k) {
        visit(d.m_LeftHandPose.m_DoFArray[size_t(k)], s.m_LeftHandPose.m_DoFArray[size_t(k)], kPoseLeftHandBit);
        visit(d.m_RightHandPose.m_DoFArray[size_t(k)], s.m_RightHandPose.m_DoFArray[size_t(k)], kPoseRightHandBit);
    }
}

}  // namespace

HumanPoseMask FullHumanPoseMask() { return {0xFFFFFFFFu, 0x07FFFFFFu}; }

bool HumanPoseMaskBit(const HumanPoseMask& mask, int bit)
{
    if (bit < 0 || bit > 63)
        return false;
    return bit < 32 ? (mask.word0 >> bit) & 1u : (mask.word1 >> (bit - 32)) & 1u;
}

bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask) { return HumanPoseMaskBit(mask, kPoseGoalBit); }
bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask) { return HumanPoseMaskBit(mask, kPoseGoalBit + 1); }

void HandPoseReset(HandPose& pose) { pose = HandPose(); }

void HumanPoseReset(HumanPose& pose) { pose = HumanPose(); }

void HumanPoseResetValues(HumanPose& pose)
{
    pose.m_RootX = PoseIdentityX();
    for (int g = 0; g < kPoseGoalCount; ++g)
        pose.m_GoalArray[size_t(g)].m_X = PoseIdentityX();
    ForEachPoseMuscle(pose, pose, [](float& d, const float&, int) { d = 0; });
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, UInt32 flags)
{
    if ((flags & kHumanPoseCopySkipTransforms) == 0)
        ForEachPoseTransform(destination, source, [](xform& d, const xform& s, int) { d = s; });
    ForEachPoseMuscle(destination, source, [](float& d, const float& s, int) { d = s; });
}

void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullHumanPoseMask();
    if (mask.word0 == full.word0 && mask.word1 == full.word1) {
        HumanPoseCopy(destination, source, 0);
        return;
    }
    ForEachPoseMuscle(destination, source,
                      [&](float& d, const float& s, int bit) { d = HumanPoseMaskBit(mask, bit) ? s : 0.0f; });
    ForEachPoseTransform(destination, source, [&](xform& d, const xform& s, int bit) {
        d = HumanPoseMaskBit(mask, bit) ? s : PoseIdentityX();
    });
}

void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, UInt32 count)
{
    ForEachPoseMuscle(destination, destination, [](float& d, const float&, int) { d = 0; });
    ForEachPoseTransform(destination, destination, [](xform& d, const xform&, int) {
        d.t = {};
        d.q = {0, 0, 0, 0};
        d.s = {1, 1, 1, 1};
    });
    float sum = 0;
    for (UInt32 j = 0; j < count; ++j) {
        if (poses == nullptr || weights == nullptr || poses[j] == nullptr)
            continue;
        const float w = weights[j];
        sum += w;
        ForEachPoseMuscle(destination, *poses[j], [w](float& d, const float& s, int) { d += w * s; });
        ForEachPoseTransform(destination, *poses[j], [w](xform& d, const xform& s, int) {
            d.t = math::Add(d.t, math::Scale(s.t, w));
            const float4 q = math::Scale(s.q, w);
            d.q = math::Dot4(d.q, s.q) < 0 ? math::Sub(d.q, q) : math::Add(d.q, q);
        });
    }
    const float rest = std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
    ForEachPoseTransform(destination, destination, [rest](xform& d, const xform&, int) {
        d.q.w += rest;
        d.q = math::Normalize(d.q);  // all-zero weights: the identity, not NaN
    });
}

void HumanPoseLerpMasked(HumanPose& destination, const HumanPose& target, const HumanPoseMask& mask, float weight)
{
    if (!(weight > 0))
        return;
    const bool whole = weight >= 1;
    ForEachPoseMuscle(destination, target, [&](float& d, const float& t, int bit) {
        if (HumanPoseMaskBit(mask, bit))
            d = whole ? t : (1 - weight) * d + weight * t;
    });
    ForEachPoseTransform(destination, target, [&](xform& d, const xform& t, int bit) {
        if (!HumanPoseMaskBit(mask, bit))
            return;
        if (whole) {
            d = t;
            return;
        }
        d.t = math::Add(d.t, math::Scale(math::Sub(t.t, d.t), weight));
        d.q = math::Normalize(math::Add(d.q, math::Scale(math::Sub(math::SignAligned(d.q, t.q), d.q), weight)));
        d.s = math::Add(d.s, math::Scale(math::Sub(t.s, d.s), weight));
    });
}

void HumanPoseAddMasked(HumanPose& destination, const HumanPose& additive, const HumanPoseMask& mask, float weight)
{
    if (!(weight > 0))
        return;
    ForEachPoseMuscle(destination, additive, [&](float& d, const float& a, int bit) {
        if (HumanPoseMaskBit(mask, bit))
            d += a * weight;
    });
    ForEachPoseTransform(destination, additive, [&](xform& d, const xform& a, int bit) {
        if (!HumanPoseMaskBit(mask, bit))
            return;
        d.t = math::Add(d.t, math::Rotate(d.q, math::Mul(math::Scale(a.t, weight), d.s)));
        const float4 turn = math::Normalize({weight * a.q.x, weight * a.q.y, weight * a.q.z, a.q.w});
        d.q = math::Normalize(math::QuatMul(d.q, turn));
    });
}

void HumanAdjustMissingBones(HumanPose& pose, const HumanPresentBones& present)
{
    auto fold = [&](int into, int from, float scale) {
        pose.m_DoFArray[size_t(into)] += scale * pose.m_DoFArray[size_t(from)];
    };
    auto clear = [&](int muscle) { pose.m_DoFArray[size_t(muscle)] = 0; };
    if (!present.neck) {
        for (int k = 0; k < 3; ++k) {
            fold(9 + k, 6 + k, 1);
            clear(6 + k);
        }
    }
    if (!present.chest) {
        for (int k = 0; k < 3; ++k) {
            fold(0 + k, 3 + k, 1);
            clear(3 + k);
        }
    }
    if (!present.leftShoulder) {
        fold(36, 34, 0.15f);
        fold(37, 35, 0.28125f);
        clear(34);
        clear(35);
    }
    if (!present.rightShoulder) {
        fold(45, 43, 0.15f);
        fold(46, 44, 0.28125f);
        clear(43);
        clear(44);
    }
}

}  // namespace kinetra
