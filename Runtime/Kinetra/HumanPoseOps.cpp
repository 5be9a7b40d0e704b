/*
 * Combines, resets and mirrors humanoid poses value by value. Two visitors walk a destination and
 * a source pose in step and hand each transform or muscle to a callback along with its mask bit,
 * so the copy, blend, lerp and masked add differ mainly in their callbacks. The three-pose
 * arithmetic and the mirror index the arrays themselves. Apart from the two full resets, the
 * operations touch just the root, the goal transforms and the muscles, leaving the pose's other
 * fields as they were.
 */
#include "Runtime/Kinetra/HumanPoseOps.h"

#include "Runtime/Kinetra/KinetraMath.h"

#include <utility>

namespace kinetra {

namespace {

constexpr int kPoseMuscleCount = 52;
constexpr int kPoseFingerMuscleCount = 20;
constexpr int kPoseGoalCount = 4;
// The bits run without gaps: root 0, the 52 muscles 1-52, four goals 53-56, then one bit per hand.
// Changing a count means moving these bits and the full mask together.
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
        // One bit stands for a whole hand, so a mask cannot pick single fingers.
        visit(d.m_LeftHandPose.m_DoFArray[size_t(k)], s.m_LeftHandPose.m_DoFArray[size_t(k)], kPoseLeftHandBit);
        visit(d.m_RightHandPose.m_DoFArray[size_t(k)], s.m_RightHandPose.m_DoFArray[size_t(k)], kPoseRightHandBit);
    }
}

}  // namespace

// Bits 0-58 set: 32 in the first word and the remaining 27 in the second, which is 0x07FFFFFF.
HumanPoseMask FullHumanPoseMask() { return {0xFFFFFFFFu, 0x07FFFFFFu}; }

bool HumanPoseMaskBit(const HumanPoseMask& mask, int bit)
{
    if (bit < 0 || bit > 63)
        return false;
    // The goal bit 53, for example, is bit 21 of the second word.
    return bit < 32 ? (mask.word0 >> bit) & 1u : (mask.word1 >> (bit - 32)) & 1u;
}

bool HumanPoseMaskHasLeftFootGoal(const HumanPoseMask& mask) { return HumanPoseMaskBit(mask, kPoseGoalBit); }
bool HumanPoseMaskHasRightFootGoal(const HumanPoseMask& mask) { return HumanPoseMaskBit(mask, kPoseGoalBit + 1); }

void HandPoseReset(HandPose& pose) { pose = HandPose(); }

// Replaces the whole struct with a default one, including the fields that HumanPoseResetValues
// keeps.
void HumanPoseReset(HumanPose& pose) { pose = HumanPose(); }

void HumanPoseResetValues(HumanPose& pose)
{
    pose.m_RootX = PoseIdentityX();
    for (int g = 0; g < kPoseGoalCount; ++g)
        pose.m_GoalArray[size_t(g)].m_X = PoseIdentityX();
    // The pose is passed as its own source only to satisfy the visitor; the callback ignores that
    // argument.
    ForEachPoseMuscle(pose, pose, [](float& d, const float&, int) { d = 0; });
}

// The skip flag leaves the destination's root and goals alone, which lets a caller lay new muscles
// under transforms it has already worked out.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, UInt32 flags)
{
    if ((flags & kHumanPoseCopySkipTransforms) == 0)
        ForEachPoseTransform(destination, source, [](xform& d, const xform& s, int) { d = s; });
    ForEachPoseMuscle(destination, source, [](float& d, const float& s, int) { d = s; });
}

// Values outside the mask are not kept from the destination: muscles become 0 and transforms the
// identity.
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

// The destination is cleared before the sources are read, so it must not be one of the poses.
// Muscles and translations are plain weighted sums, not divided by the total: a single pose at
// weight 0.5 gives half its muscle values. Scales are set to 1 and not blended.
void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, UInt32 count)
{
    ForEachPoseMuscle(destination, destination, [](float& d, const float&, int) { d = 0; });
    ForEachPoseTransform(destination, destination, [](xform& d, const xform&, int) {
        d.t = {};
        // A zero quaternion, not the identity, so that the sum starts with no rotation of its own.
        d.q = {0, 0, 0, 0};
        d.s = {1, 1, 1, 1};
    });
    float sum = 0;
    for (UInt32 j = 0; j < count; ++j) {
        // A skipped null pose does not count towards the sum, so its share goes to the identity
        // rotation below.
        if (poses == nullptr || weights == nullptr || poses[j] == nullptr)
            continue;
        const float w = weights[j];
        sum += w;
        ForEachPoseMuscle(destination, *poses[j], [w](float& d, const float& s, int) { d += w * s; });
        ForEachPoseTransform(destination, *poses[j], [w](xform& d, const xform& s, int) {
            d.t = math::Add(d.t, math::Scale(s.t, w));
            const float4 q = math::Scale(s.q, w);
            // q and -q are the same rotation; adding opposite signs would cancel, so a source
            // facing away from the running sum is subtracted.
            d.q = math::Dot4(d.q, s.q) < 0 ? math::Sub(d.q, q) : math::Add(d.q, q);
        });
    }
    // The missing weight is clamped to 0-1. One pose at 0.25 leaves 0.75 for w, so a half turn
    // about y sums to (0, 0.25, 0, 0.75) before normalising; weights totalling more than 1 add
    // nothing.
    const float rest = std::fmin(std::fmax(1.0f - sum, 0.0f), 1.0f);
    ForEachPoseTransform(destination, destination, [rest](xform& d, const xform&, int) {
        d.q.w += rest;
        d.q = math::Normalize(d.q);  // all-zero weights: the identity, not NaN
    });
}

void HumanPoseLerpMasked(HumanPose& destination, const HumanPose& target, const HumanPoseMask& mask, float weight)
{
    // Written as a negated comparison so that a NaN weight also returns without touching the
    // destination.
    if (!(weight > 0))
        return;
    // From weight 1 up the target is copied exactly, so there is no overshoot. Below that, 0.2
    // moving towards 0.6 at weight 0.25 gives 0.15 + 0.15 = 0.3.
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

// The weight has no upper clamp, unlike in the lerp: 2 adds the delta twice over.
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
        // The delta is expressed in the destination's own frame, so it must be turned by d.q
        // before the rotation is updated two steps later.
        d.t = math::Add(d.t, math::Rotate(d.q, math::Mul(math::Scale(a.t, weight), d.s)));
        // Scaling x, y and z but not w scales the tangent of the half angle. A 90-degree delta at
        // weight 0.5 goes from tangent 1 to 0.5, about 53 degrees, not 45.
        const float4 turn = math::Normalize({weight * a.q.x, weight * a.q.y, weight * a.q.z, a.q.w});
        d.q = math::Normalize(math::QuatMul(d.q, turn));
    });
}

// Folding comes before clearing, or the value would be lost. A second call on the same pose
// changes nothing, since the folded muscles are already 0.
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
        // Shoulder down-up and front-back go to the same two movements of the arm at reduced
        // strength: 0.4 on muscle 34 adds 0.06 to muscle 36.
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

namespace {

// For the muscles on the body's middle line and the head: front-back, nod and close movements keep
// their sign, sideways and twist ones flip.
const float kMirroredMuscleSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};

xform ReflectX(const xform& x)
{
    xform r = x;
    r.t.x = -x.t.x;
    // A rotation axis reflects as an axial vector, so its x part is kept while y and z change
    // sign.
    r.q.y = -x.q.y;
    r.q.z = -x.q.z;
    return r;
}

}  // namespace

void HumanPoseMirror(HumanPose& pose)
{
    for (int k = 0; k < 18; ++k)
        pose.m_DoFArray[size_t(k)] *= kMirroredMuscleSigns[k];
    // Arm and leg muscles are named relative to their own side, so exchanging the blocks is enough
    // and no signs change: 34-42 with 43-51, then 18-25 with 26-33.
    for (int k = 0; k < 9; ++k)
        std::swap(pose.m_DoFArray[size_t(34 + k)], pose.m_DoFArray[size_t(43 + k)]);
    for (int k = 0; k < 8; ++k)
        std::swap(pose.m_DoFArray[size_t(18 + k)], pose.m_DoFArray[size_t(26 + k)]);
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int g = 0; g < kPoseGoalCount; ++g) {
        xform& x = pose.m_GoalArray[size_t(g)].m_X;
        x = ReflectX(x);
        // The half turn is multiplied on the right, in the goal's own frame. Reflecting it negates
        // it, so on a second mirroring the two turns cancel and the first rotation returns.
        const float4 halfTurn = g < 2 ? float4{0, 1, 0, 0} : float4{0, 0, 1, 0};
        x.q = math::Normalize(math::QuatMul(x.q, halfTurn));
    }
    pose.m_RootX = ReflectX(pose.m_RootX);
    for (int k = 0; k < kPoseFingerMuscleCount; ++k)
        std::swap(pose.m_LeftHandPose.m_DoFArray[size_t(k)], pose.m_RightHandPose.m_DoFArray[size_t(k)]);
}

void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // Composes y inside x's frame, so the order matters: to undo HumanPoseSub(out, a, b), pass b
    // first and the difference second.
    const auto add = [](const xform& x, const xform& y) {
        xform r;
        r.t = math::Add(x.t, math::Rotate(x.q, math::Mul(x.s, y.t)));
        r.q = math::Normalize(math::QuatMul(x.q, y.q));
        r.s = math::Mul(x.s, y.s);
        return r;
    };
    for (int g = 0; g < kPoseGoalCount; ++g)
        out.m_GoalArray[size_t(g)].m_X = add(a.m_GoalArray[size_t(g)].m_X, b.m_GoalArray[size_t(g)].m_X);
    out.m_RootX = add(a.m_RootX, b.m_RootX);
    for (int k = 0; k < kPoseMuscleCount; ++k)
        out.m_DoFArray[size_t(k)] = a.m_DoFArray[size_t(k)] + b.m_DoFArray[size_t(k)];
    for (int k = 0; k < kPoseFingerMuscleCount; ++k) {
        out.m_LeftHandPose.m_DoFArray[size_t(k)] =
            a.m_LeftHandPose.m_DoFArray[size_t(k)] + b.m_LeftHandPose.m_DoFArray[size_t(k)];
        out.m_RightHandPose.m_DoFArray[size_t(k)] =
            a.m_RightHandPose.m_DoFArray[size_t(k)] + b.m_RightHandPose.m_DoFArray[size_t(k)];
    }
}

void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // The inverse of y applied to x, leaving the scales out: x at (3, 0, 0) and y at (1, 0, 0)
    // without rotation give (2, 0, 0). With unit scales, adding this back onto y restores x.
    const auto sub = [](const xform& x, const xform& y) {
        xform r;
        r.t = math::Rotate(math::Conjugate(y.q), math::Sub(x.t, y.t));
        r.q = math::Normalize(math::QuatMul(math::Conjugate(y.q), x.q));
        r.s = {1, 1, 1, 1};
        return r;
    };
    for (int g = 0; g < kPoseGoalCount; ++g)
        out.m_GoalArray[size_t(g)].m_X = sub(a.m_GoalArray[size_t(g)].m_X, b.m_GoalArray[size_t(g)].m_X);
    out.m_RootX = sub(a.m_RootX, b.m_RootX);
    for (int k = 0; k < kPoseMuscleCount; ++k)
        out.m_DoFArray[size_t(k)] = a.m_DoFArray[size_t(k)] - b.m_DoFArray[size_t(k)];
    for (int k = 0; k < kPoseFingerMuscleCount; ++k) {
        out.m_LeftHandPose.m_DoFArray[size_t(k)] =
            a.m_LeftHandPose.m_DoFArray[size_t(k)] - b.m_LeftHandPose.m_DoFArray[size_t(k)];
        out.m_RightHandPose.m_DoFArray[size_t(k)] =
            a.m_RightHandPose.m_DoFArray[size_t(k)] - b.m_RightHandPose.m_DoFArray[size_t(k)];
    }
}

void HumanPoseWeight(HumanPose& out, const HumanPose& pose, float weight)
{
    // A weight of 0 on a rotation with no scalar part is the zero quaternion: the guarded normalise makes it
    // the identity.
    const auto scale = [weight](const xform& x) {
        xform r;
        r.t = math::Scale(x.t, weight);
        // The same half-angle tangent scaling as in HumanPoseAddMasked, so weighting a delta first
        // and adding it whole turns by the same amount.
        r.q = math::Normalize({weight * x.q.x, weight * x.q.y, weight * x.q.z, x.q.w});
        r.s = {1, 1, 1, 1};
        return r;
    };
    for (int g = 0; g < kPoseGoalCount; ++g)
        out.m_GoalArray[size_t(g)].m_X = scale(pose.m_GoalArray[size_t(g)].m_X);
    out.m_RootX = scale(pose.m_RootX);
    for (int k = 0; k < kPoseMuscleCount; ++k)
        out.m_DoFArray[size_t(k)] = weight * pose.m_DoFArray[size_t(k)];
    for (int k = 0; k < kPoseFingerMuscleCount; ++k) {
        out.m_LeftHandPose.m_DoFArray[size_t(k)] = weight * pose.m_LeftHandPose.m_DoFArray[size_t(k)];
        out.m_RightHandPose.m_DoFArray[size_t(k)] = weight * pose.m_RightHandPose.m_DoFArray[size_t(k)];
    }
}

}  // namespace kinetra
