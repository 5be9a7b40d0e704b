// Muscle space and the limb steps: the fast trigonometry against the standard functions, muscle triples to
// rotations and back through every decomposition type, limits and signs, and the stretch, two-bone solve and hint
// of a limb, with the degenerate limbs (straight, zero length) left alone.
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/KinetraMath.h"
#include "Runtime/Kinetra/MuscleSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace kinetra;

namespace {

void ExpectRotationNear(const float4& q, const float4& expected, float tolerance)
{
    const float sign = math::Dot4(q, expected) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(q.x * sign, expected.x, tolerance);
    EXPECT_NEAR(q.y * sign, expected.y, tolerance);
    EXPECT_NEAR(q.z * sign, expected.z, tolerance);
    EXPECT_NEAR(q.w * sign, expected.w, tolerance);
}

float4 AxisAngleQuat(float x, float y, float z, float angle)
{
    return {x * std::sin(angle / 2), y * std::sin(angle / 2), z * std::sin(angle / 2), std::cos(angle / 2)};
}

// One node with the given axes (or none), and its local pose.
struct OneBone {
    memory::ChainedAllocator blobs{4096};
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;

    explicit OneBone(const Axes* axes)
    {
        skeleton = CreateSkeleton(1, axes != nullptr ? 1 : 0, blobs);
        if (axes != nullptr) {
            skeleton->m_AxesArray[0] = *axes;
            skeleton->m_Node[0].m_AxesId = 0;
        }
        pose = CreateSkeletonPose(*skeleton, blobs);
    }
    float4 Rotation(const float4& muscles)
    {
        MusclesToRotation(*skeleton, *pose, &muscles, 0);
        return pose->m_X[0].q;
    }
    float4 Muscles(const float4& rotation)
    {
        pose->m_X[0].q = rotation;
        return RotationToMuscles(*skeleton, *pose, 0);
    }
};

}  // namespace

TEST(KinetraMath, FastTrigonometryAgreesWithTheStandardFunctions)
{
    float sinError = 0, cosError = 0, atanError = 0, asinError = 0;
    for (float a = -12.0f; a <= 12.0f; a += 0.001f) {
        sinError = std::fmax(sinError, std::fabs(math::FastSin(a) - std::sin(a)));
        cosError = std::fmax(cosError, std::fabs(math::FastCos(a) - std::cos(a)));
    }
    for (float angle = -3.14f; angle <= 3.14f; angle += 0.001f) {
        const float y = std::sin(angle) * 2.5f, x = std::cos(angle) * 2.5f;
        atanError = std::fmax(atanError, std::fabs(math::FastAtan2(y, x) - std::atan2(y, x)));
    }
    for (float v = -1.0f; v <= 1.0f; v += 0.0005f)
        asinError = std::fmax(asinError, std::fabs(math::FastAsin(v) - std::asin(v)));
    // The bounds of the polynomial forms themselves (measured 3.9e-4, 5.4e-3 and 9.8e-4).
    EXPECT_LT(sinError, 4e-4f);
    EXPECT_LT(cosError, 4e-4f);
    EXPECT_LT(atanError, 5.5e-3f);
    EXPECT_LT(asinError, 1e-3f);
    EXPECT_EQ(math::FastAtan2(0, 0), 0);
    EXPECT_EQ(math::FastAsin(1), 1.57046f + 0.0f);
    EXPECT_NEAR(math::RsqrtEstimate(2.0f), 1 / std::sqrt(2.0f), 1e-7f);
    const float4 zero = math::Normalize({0, 0, 0, 0});
    EXPECT_EQ(zero.w, 1) << "a zero quaternion normalises to the identity";
}

TEST(KinetraMuscleSpace, NeutralMusclesGiveTheAxesFrameAndBack)
{
    for (UInt32 type : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(type);
        Axes axes;
        axes.m_Type = type;
        axes.m_PreQ = AxisAngleQuat(0, 1, 0, 0.6f);
        axes.m_PostQ = AxisAngleQuat(1, 0, 0, -0.3f);
        axes.m_Limit.m_Min = {-0.5f, -0.5f, -0.5f, 0};
        axes.m_Limit.m_Max = {0.8f, 0.8f, 0.8f, 0};
        OneBone bone(&axes);
        const float4 frame = math::QuatMul(axes.m_PreQ, math::Conjugate(axes.m_PostQ));
        ExpectRotationNear(bone.Rotation({0, 0, 0, 0}), frame, 1e-5f);
        const float4 back = bone.Muscles(frame);
        EXPECT_NEAR(back.x, 0, 1e-5f);
        EXPECT_NEAR(back.y, 0, 1e-5f);
        EXPECT_NEAR(back.z, 0, 1e-5f);
    }
}

// Limits scale each side of a muscle: 1 is the maximum angle, -1 the minimum.
TEST(KinetraMuscleSpace, LimitsMapMusclesToAngles)
{
    Axes axes;
    axes.m_Type = 0;
    axes.m_Limit.m_Min = {-0.4f, -0.4f, -0.4f, 0};
    axes.m_Limit.m_Max = {0.7f, 0.7f, 0.7f, 0};
    OneBone bone(&axes);
    ExpectRotationNear(bone.Rotation({1, 0, 0, 0}), AxisAngleQuat(1, 0, 0, 0.7f), 2e-4f);
    ExpectRotationNear(bone.Rotation({-1, 0, 0, 0}), AxisAngleQuat(1, 0, 0, -0.4f), 2e-4f);
    ExpectRotationNear(bone.Rotation({0, 0, 0.5f, 0}), AxisAngleQuat(0, 0, 1, 0.35f), 2e-4f);
    // A zero limit holds its side at 0; a negative sign turns the other way.
    axes.m_Limit.m_Max.y = 0;
    axes.m_Sgn = {-1, 1, 1, 1};
    OneBone signed_(&axes);
    ExpectRotationNear(signed_.Rotation({0, 1, 0, 0}), {0, 0, 0, 1}, 1e-6f);
    ExpectRotationNear(signed_.Rotation({1, 0, 0, 0}), AxisAngleQuat(1, 0, 0, -0.7f), 2e-4f);
}

// Every type, with frames, limits and signs, returns the muscles it was given within the wrap range.
TEST(KinetraMuscleSpace, MusclesComeBackThroughEveryType)
{
    const float4 triples[] = {{0.3f, -0.2f, 0.5f, 0}, {-0.9f, 0.6f, -0.4f, 0}, {0.05f, 0.95f, 0.1f, 0}};
    for (UInt32 type : {0u, 1u, 2u}) {
        Axes axes;
        axes.m_Type = type;
        axes.m_PreQ = math::Normalize({0.1f, 0.3f, -0.2f, 0.9f});
        axes.m_PostQ = math::Normalize({-0.2f, 0.1f, 0.4f, 0.8f});
        axes.m_Sgn = {1, -1, 1, 1};
        axes.m_Limit.m_Min = {-1.2f, -0.6f, -0.9f, 0};
        axes.m_Limit.m_Max = {0.9f, 1.1f, 1.3f, 0};
        OneBone bone(&axes);
        for (const float4& m : triples) {
            SCOPED_TRACE(testing::Message() << "type " << type << " muscles " << m.x << " " << m.y << " " << m.z);
            const float4 back = bone.Muscles(bone.Rotation(m));
            // The polynomial tangent there, the standard arctangent back.
            EXPECT_NEAR(back.x, m.x, 4e-4f);
            EXPECT_NEAR(back.y, m.y, 4e-4f);
            EXPECT_NEAR(back.z, m.z, 4e-4f);
        }
    }

    // The default axes read the triple as Euler angles (z, then y, then x) and give them back.
    Axes euler;
    OneBone bone(&euler);
    const float4 angles{0.4f, -0.3f, 0.7f, 0};
    const float4 expected = math::QuatMul(math::QuatMul(AxisAngleQuat(0, 0, 1, 0.7f), AxisAngleQuat(0, 1, 0, -0.3f)),
                                          AxisAngleQuat(1, 0, 0, 0.4f));
    ExpectRotationNear(bone.Rotation(angles), expected, 4e-4f);
    const float4 back = bone.Muscles(expected);
    EXPECT_NEAR(back.x, 0.4f, 5e-3f);  // through the two-term arctangent
    EXPECT_NEAR(back.y, -0.3f, 1e-3f);
    EXPECT_NEAR(back.z, 0.7f, 5e-3f);
}

TEST(KinetraMuscleSpace, ANodeWithoutAxesReadsTheVectorPart)
{
    OneBone bone(nullptr);
    ExpectRotationNear(bone.Rotation({0.1f, 0.2f, 0.3f, 0}), math::Normalize({0.1f, 0.2f, 0.3f, 1}), 1e-6f);
    const float4 back = bone.Muscles(math::Normalize({0.1f, 0.2f, 0.3f, 1}));
    EXPECT_NEAR(back.x, 0.1f, 1e-6f);
    EXPECT_NEAR(back.y, 0.2f, 1e-6f);
    EXPECT_NEAR(back.z, 0.3f, 1e-6f);
    const float4 half = bone.Muscles({1, 0, 0, 0});
    EXPECT_FLOAT_EQ(half.x, 1.0f / 0.000001f) << "w 0 divides by 0.000001";
    EXPECT_TRUE(std::isfinite(half.x));
    // Out of the skeleton: nothing written, nothing read.
    const float4 m{0.5f, 0, 0, 0};
    MusclesToRotation(*bone.skeleton, *bone.pose, &m, 1);
    EXPECT_EQ(RotationToMuscles(*bone.skeleton, *bone.pose, -1).x, 0);
}

// Many nodes at once give the bits one node at a time gives: every type, limits of either sign and zero, negative
// signs, a node without axes, one outside the skeleton, angles that need the wrap, NaN, and a node listed twice.
TEST(KinetraMuscleSpace, ManyNodesAtOnceGiveTheOneNodeBits)
{
    memory::ChainedAllocator blobs{16384};
    constexpr size_t kNodes = 12;
    Skeleton* skeleton = CreateSkeleton(kNodes, kNodes, blobs);
    for (size_t i = 0; i < kNodes; ++i) {
        Axes& axes = skeleton->m_AxesArray[i];
        axes.m_Type = UInt32(i % 4);
        axes.m_PreQ = math::Normalize({0.1f * float(i), 0.3f, -0.2f, 0.9f});
        axes.m_PostQ = math::Normalize({-0.2f, 0.05f * float(i), 0.4f, 0.8f});
        axes.m_Sgn = {i % 3 == 0 ? -1.0f : 1.0f, i % 2 == 0 ? 1.0f : -1.0f, 1, 1};
        axes.m_Limit.m_Min = {-1.2f, i % 5 == 0 ? 0.0f : -0.6f, i % 4 == 1 ? 0.3f : -0.9f, 0};
        axes.m_Limit.m_Max = {0.9f, 1.1f, i % 3 == 2 ? -0.2f : 1.3f, 0};
        skeleton->m_Node[i].m_AxesId = i == 7 ? -1 : SInt32(i);
    }
    SkeletonPose* together = CreateSkeletonPose(*skeleton, blobs);
    SkeletonPose* alone = CreateSkeletonPose(*skeleton, blobs);
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<float4> muscles;
    };
    const Case cases[] = {
        {"small", {{0.3f, -0.2f, 0.5f, 0}, {-0.9f, 0.6f, -0.4f, 0}, {0.05f, 0.95f, 0.1f, 0}, {0, 0, -0.7f, 0}}},
        {"zero and negative zero", {{0, -0.0f, 0, 0}, {-0.0f, 0, 0.2f, 0}}},
        {"past a half turn", {{3, 0.2f, -0.1f, 0}, {0.1f, -4, 0.3f, 0}, {0.2f, 0.1f, 9, 0}}},
        {"not a number", {{nan, 0.1f, 0.2f, 0}, {0.1f, 0.2f, 0.3f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float4> muscles;
        std::vector<SInt32> nodes;
        for (size_t i = 0; i < kNodes + 3; ++i) {
            muscles.push_back(c.muscles[(i * 7) % c.muscles.size()]);
            // Node 5 twice (the later entry wins), then one past the skeleton.
            nodes.push_back(i < kNodes ? SInt32(i) : (i == kNodes ? 5 : (i == kNodes + 1 ? 12 : 9)));
        }
        muscles[kNodes] = {0.4f, -0.3f, 0.25f, 0};
        for (size_t i = 0; i < kNodes; ++i)
            together->m_X[i].q = alone->m_X[i].q = {0.5f, 0.5f, 0.5f, 0.5f};
        MusclesToRotations(*skeleton, *together, muscles.data(), nodes.data(), nodes.size());
        for (size_t k = 0; k < nodes.size(); ++k)
            MusclesToRotation(*skeleton, *alone, &muscles[k], nodes[k]);
        for (size_t i = 0; i < kNodes; ++i) {
            const float4& a = together->m_X[i].q;
            const float4& b = alone->m_X[i].q;
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                << "node " << i << ": " << a.x << " " << a.y << " " << a.z << " " << a.w << " against " << b.x << " "
                << b.y << " " << b.z << " " << b.w;
        }
    }
}

namespace {

// root 0 -> upper 1 -> middle 2 -> end 3: a leg hanging down from (0, 2, 0), bent slightly at the knee.
struct Limb {
    memory::ChainedAllocator blobs{4096};
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;

    Limb(float4 middle = {0.1f, -1, 0, 0}, float4 end = {-0.1f, -1, 0, 0})
    {
        skeleton = CreateSkeleton(4, 0, blobs);
        for (SInt32 i = 1; i < 4; ++i)
            skeleton->m_Node[size_t(i)].m_ParentId = i - 1;
        local = CreateSkeletonPose(*skeleton, blobs);
        global = CreateSkeletonPose(*skeleton, blobs);
        local->m_X[1].t = {0, 2, 0, 0};
        local->m_X[2].t = middle;
        local->m_X[3].t = end;
        Update();
    }
    void Update() { SkeletonPoseComputeGlobal(*skeleton, *local, *global); }
    float4 P(int node) const { return global->m_X[size_t(node)].t; }
    float Length() const { return math::Length3(math::Sub(P(2), P(1))) + math::Length3(math::Sub(P(3), P(2))); }
};

}  // namespace

TEST(KinetraLimbs, StretchLengthensOnlyALimbThatCannotReach)
{
    const struct {
        float reach;  // of the limb's length
        float scale;
    } cases[] = {{0.9f, 1}, {1.0f, 1.0125f}, {1.2f, 1.05f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        Limb limb;
        const float4 target = math::Add(limb.P(1), math::Scale({0, -1, 0, 0}, c.reach * limb.Length()));
        const float4 h{0.05f, 0, 0, 0};
        LimbStretch(*limb.skeleton, 1, 2, 3, &target, &h, *limb.local, *limb.global);
        EXPECT_NEAR(limb.local->m_X[2].t.y, -1 * c.scale, 1e-5f);
        EXPECT_NEAR(limb.local->m_X[3].t.x, -0.1f * c.scale, 1e-5f);
    }
}

TEST(KinetraLimbs, TwoBoneSolveReachesStraightensOrKeeps)
{
    // Reachable targets are reached (the fast arc-cosine within 1e-3 of the distance).
    for (const float4& offset : {float4{0.6f, -1.2f, 0.3f, 0}, float4{0, -1.5f, 0.5f, 0}, float4{-1, -0.5f, 0, 0}}) {
        Limb limb;
        const float4 target = math::Add(limb.P(1), offset);
        LimbSolveTwoBone(*limb.skeleton, 1, 2, 3, &target, *limb.local, *limb.global, {1, 0, 0, 0});
        limb.Update();
        EXPECT_NEAR(math::Length3(math::Sub(limb.P(3), target)), 0, 2e-3f);
    }
    // Weight 0 keeps the entry rotations.
    Limb kept;
    kept.local->m_X[1].q = math::Normalize({0.1f, 0, 0.1f, 1});
    kept.local->m_X[2].q = math::Normalize({0, 0, 0.2f, 1});
    const float4 upper = kept.local->m_X[1].q, middle = kept.local->m_X[2].q;
    kept.Update();
    const float4 target = math::Add(kept.P(1), {0.7f, -1.2f, 0, 0});
    LimbSolveTwoBone(*kept.skeleton, 1, 2, 3, &target, *kept.local, *kept.global, {0, 0, 0, 0});
    ExpectRotationNear(kept.local->m_X[1].q, upper, 1e-5f);
    ExpectRotationNear(kept.local->m_X[2].q, middle, 1e-5f);
    // Beyond reach the limb straightens toward the target.
    Limb far;
    const float4 away = math::Add(far.P(1), {3, -3, 0, 0});
    LimbSolveTwoBone(*far.skeleton, 1, 2, 3, &away, *far.local, *far.global, {1, 0, 0, 0});
    far.Update();
    EXPECT_NEAR(math::Length3(math::Sub(far.P(3), far.P(1))), far.Length(), 2e-3f);
    const float4 direction = math::Sub(far.P(3), far.P(1));
    EXPECT_NEAR(math::Dot3(direction, {0.70710677f, -0.70710677f, 0, 0}) / math::Length3(direction), 1, 1e-4f);
}

TEST(KinetraLimbs, HintsTurnABentLimbOnly)
{
    // A bent limb turns its knee toward the hint, about the hip-to-foot axis.
    Limb bent({0.3f, -1, 0, 0}, {-0.3f, -1, 0, 0});
    const float4 hint = math::Add(bent.P(1), {0, -1, 2, 0});
    LimbApplyHint(*bent.skeleton, 1, 2, 3, &hint, *bent.local, *bent.global, 1, 0.05f);
    bent.Update();
    const float4 knee = math::Sub(bent.P(2), bent.P(1));
    EXPECT_NEAR(knee.x, 0, 1e-4f);
    EXPECT_GT(knee.z, 0.29f);

    // A straight limb has no bend to turn; a zero-length one has no axis: both stay as they were, finite.
    for (Limb* limb : {new Limb({0, -1, 0, 0}, {0, -1, 0, 0}), new Limb({0, 0, 0, 0}, {0, 0, 0, 0})}) {
        const float4 before = limb->local->m_X[1].q;
        LimbApplyHint(*limb->skeleton, 1, 2, 3, &hint, *limb->local, *limb->global, 1, 0.05f);
        ExpectRotationNear(limb->local->m_X[1].q, before, 0);
        const float4 target = math::Add(limb->P(1), {0.5f, -0.5f, 0, 0});
        const float4 h{0.05f, 0, 0, 0};
        LimbStretch(*limb->skeleton, 1, 2, 3, &target, &h, *limb->local, *limb->global);
        LimbSolveTwoBone(*limb->skeleton, 1, 2, 3, &target, *limb->local, *limb->global, {1, 0, 0, 0});
        limb->Update();
        for (int node = 1; node < 4; ++node) {
            const xform& x = limb->global->m_X[size_t(node)];
            for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w})
                EXPECT_TRUE(std::isfinite(v));
        }
        delete limb;
    }
}
