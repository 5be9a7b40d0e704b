// Root motion and human poses through the layer pass: a humanoid clip's motion curves move the avatar transform by
// the human's scale and its muscles reach the output poses, a generic clip's motion curves move a generic avatar,
// an override layer mixes the poses by its weight, blends of two leaves weigh their motions, and a clip holding a
// zero rotation leaves the avatar transform finite however long it plays.
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/LayerEvaluation.h"
#include "Runtime/Kinetra/LayerMotion.h"
#include "Runtime/Kinetra/TestSupport/KinetraHumanoid.h"
#include "TestSupport/KinetraEvaluationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace KinetraTest;

namespace {

AnimationCurve MotionCurve(float from, float to)
{
    AnimationCurve curve;
    if (from == to) {
        curve.AddKey(AnimationCurve::Keyframe(0, from));
        return curve;
    }
    AnimationCurve::Keyframe first(0, from), last(1, to);
    first.inSlope = first.outSlope = last.inSlope = last.outSlope = to - from;
    curve.AddKey(first);
    curve.AddKey(last);
    return curve;
}

// A 1-second clip of human curves: slot -> (from, to).
BuiltClip MakeHumanClip(memory::Allocator& allocator, const std::vector<std::pair<int, std::pair<float, float>>>& slots,
                        bool loop = false)
{
    ClipDescription description;
    description.loopTime = loop;
    for (size_t i = 0; i < slots.size(); ++i) {
        ClipCurveDescription curve;
        curve.curve = MotionCurve(slots[i].second.first, slots[i].second.second);
        curve.id = UInt32(1000 + i);
        curve.keepStreamed = slots[i].second.first != slots[i].second.second;
        description.curves.push_back(curve);
    }
    std::string error;
    BuiltClip built = BuildClipMuscleConstant(description, allocator, &error);
    EXPECT_NE(built.constant, nullptr) << error;
    for (size_t n = 0; built.constant != nullptr && n < built.curveOrder.size(); ++n)
        built.constant->m_IndexArray[size_t(slots[built.curveOrder[n]].first)] = SInt32(n);
    return built;
}

// Motion z from 0 to 1 over the clip (identity rotation), the first body muscle at muscle.
std::vector<std::pair<int, std::pair<float, float>>> ForwardClip(float muscle, float forward = 1)
{
    return {{0, {0, 0}},  {1, {0, 0}},  {2, {0, forward}}, {3, {0, 0}},  {4, {0, 0}},
            {5, {0, 0}},  {6, {1, 1}},  {7, {0, 0}},       {8, {1, 1}},  {9, {0, 0}},
            {10, {0, 0}}, {11, {0, 0}}, {12, {0, 0}},      {13, {1, 1}}, {42, {muscle, muscle}}};
}

struct MotionFixture : ::testing::Test {
    memory::ChainedAllocator blobs{1 << 16};
    ValueArrayConstant* bound = nullptr;
    ValueArray* defaults = nullptr;
    std::unique_ptr<Humanoid> humanoid;
    AvatarConstant* avatar = nullptr;
    EvaluationFixture f;

    void SetUp() override
    {
        bound = CreateValueArrayConstant(kFloatType, 1, blobs);
        defaults = CreateValueArray(bound, blobs);
    }
    void MakeHumanAvatar(float scale)
    {
        humanoid = std::make_unique<Humanoid>(scale);
        avatar = humanoid->blobs.Construct<AvatarConstant>();
        avatar->m_Human = humanoid->human;
        avatar->m_AvatarSkeleton = humanoid->skeleton;
        avatar->m_AvatarSkeletonPose = humanoid->human->m_SkeletonPose.Get();
        const UInt32 count = humanoid->skeleton->m_NodeCount;
        avatar->m_HumanSkeletonIndexArray.Resize(count, humanoid->blobs);
        for (UInt32 i = 0; i < count; ++i)
            avatar->m_HumanSkeletonIndexArray[i] = SInt32(i);
    }
    void Bind()
    {
        f.bindings.m_Avatar = avatar;
        f.Bind(bound, defaults);
    }
    void Step(float deltaTime)
    {
        f.StepStateMachines(deltaTime);
        EvaluateLayers(f.bindings, *f.state.input, *f.state.output, *f.state.memory, *f.state.workspace,
                       *f.state.clipMemory);
        ApplyRootMotion(avatar, *f.state.input, *f.state.output, *f.state.memory, *f.state.workspace);
    }
    const xform& AvatarX() { return f.state.memory->m_AvatarX; }
};

LayerDescription OneClipLayer(const char* name, SInt32 clip, float weight = 1)
{
    LayerDescription layer;
    layer.name = name;
    layer.defaultWeight = weight;
    layer.states = {{"S", "", 1, true, {clip}, {}}};
    return layer;
}

TEST_F(MotionFixture, AHumanClipMovesTheAvatarByTheHumanScaleAndPosesItsMuscles)
{
    for (float scale : {1.0f, 1.5f}) {
        MakeHumanAvatar(scale);
        ControllerDescription description;
        description.layers = {OneClipLayer("Base", 0)};
        ASSERT_TRUE(f.Build(description, 1));
        const BuiltClip clip = MakeHumanClip(blobs, ForwardClip(0.5f));
        f.clipOverrides[0] = clip.constant;
        Bind();
        ASSERT_NE(f.state.output->m_MotionOutput, nullptr);
        for (int i = 0; i < 3; ++i)
            Step(0.25f);
        const float humanScale = avatar->m_Human->m_Scale;
        EXPECT_NEAR(AvatarX().t.z, 0.75f * humanScale, 1e-4f) << scale;
        EXPECT_NEAR(AvatarX().t.x, 0, 1e-5f);
        // The velocity is per second again after the pass.
        EXPECT_NEAR(f.state.output->m_MotionOutput->m_Velocity.z, 1.0f, 1e-3f);
        EXPECT_NEAR(f.state.output->m_MotionOutput->m_DeltaTime, 0.25f, 1e-6f);
        EXPECT_NEAR(f.state.output->m_HumanPoseOutput->m_DoFArray[0], 0.5f, 1e-6f);
        EXPECT_NEAR(f.state.output->m_HumanPoseBaseOutput->m_DoFArray[0], 0.5f, 1e-6f);
        // The world root the IK reads is the avatar transform with this frame's motion.
        EXPECT_NEAR(f.state.workspace->m_AvatarX.t.z, AvatarX().t.z, 1e-4f);
        f.Unbind();
        f.bindings = EvaluationBindings();
    }
}

TEST_F(MotionFixture, AGenericClipWithMotionCurvesMovesAGenericAvatar)
{
    ControllerDescription description;
    description.layers = {OneClipLayer("Base", 0)};
    ASSERT_TRUE(f.Build(description, 1));
    const BuiltClip clip = MakeHumanClip(blobs, ForwardClip(0, 2));
    f.clipOverrides[0] = clip.constant;
    AvatarConstant generic;
    avatar = &generic;
    f.bindings.m_Avatar = avatar;
    f.Bind(bound, defaults);
    f.set->m_HasRootMotion = true;
    // The motion blocks are made at bind: bind again now that the set says it has root motion.
    DestroyAnimatorEvaluationState(f.state, f.heap);
    f.state = CreateAnimatorEvaluationState(f.bindings, false, f.heap);
    ASSERT_NE(f.state.output->m_MotionOutput, nullptr);
    Step(0.25f);
    Step(0.25f);
    EXPECT_NEAR(AvatarX().t.z, 1.0f, 1e-4f);
    EXPECT_EQ(f.state.output->m_HumanPoseOutput, nullptr);
}

TEST_F(MotionFixture, AnOverrideLayerMixesThePosesByItsWeightAndTwoLeavesBlendTheirMotion)
{
    MakeHumanAvatar(1);
    ControllerDescription description;
    description.layers = {OneClipLayer("Base", 0), OneClipLayer("Upper", 1, 0.5f)};
    ASSERT_TRUE(f.Build(description, 2));
    const BuiltClip lower = MakeHumanClip(blobs, ForwardClip(0.2f));
    const BuiltClip upper = MakeHumanClip(blobs, ForwardClip(0.6f, 3));
    f.clipOverrides[0] = lower.constant;
    f.clipOverrides[1] = upper.constant;
    Bind();
    Step(0.25f);
    Step(0.25f);
    EXPECT_NEAR(f.state.output->m_HumanPoseOutput->m_DoFArray[0], 0.4f, 1e-5f);
    // The upper layer's mask has the root: its motion (3 a second) lerps in by half.
    EXPECT_NEAR(f.state.output->m_MotionOutput->m_Velocity.z, 2.0f, 1e-3f);
}

TEST_F(MotionFixture, AClipHoldingAZeroRotationLeavesTheAvatarFinite)
{
    MakeHumanAvatar(1);
    ControllerDescription description;
    description.layers = {OneClipLayer("Base", 0)};
    ASSERT_TRUE(f.Build(description, 1));
    // Motion and root rotations all zero.
    std::vector<std::pair<int, std::pair<float, float>>> slots = ForwardClip(0.1f);
    slots[6].second = {0, 0};
    slots[13].second = {0, 0};
    const BuiltClip clip = MakeHumanClip(blobs, slots, true);
    f.clipOverrides[0] = clip.constant;
    Bind();
    for (int frame = 0; frame < 600; ++frame)
        Step(1.0f / 60);
    const xform& x = AvatarX();
    for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(math::Dot4(x.q, x.q), 1.0f, 1e-4f);
}

TEST(LayerMotion, MotionBlendsWeighTheirVelocitiesAndFillTheMissingWeightWithTheIdentity)
{
    MotionOutput a, b, out;
    a.m_Velocity = {1, 0, 0, 0};
    b.m_Velocity = {0, 0, 2, 0};
    a.m_MotionX.q = math::Normalize({0, 1, 0, 1});
    b.m_MotionX.q = {0, 0, 0, -1};  // the identity, negated: sign-aligned as it adds
    a.m_GravityWeight = 1;
    const MotionOutput* sources[2] = {&a, &b};
    const float weights[2] = {0.25f, 0.25f};
    BlendMotionOutputs(sources, weights, 2, out, true, false, HumanPoseMask());
    EXPECT_NEAR(out.m_Velocity.x, 0.25f, 1e-6f);
    EXPECT_NEAR(out.m_Velocity.z, 0.5f, 1e-6f);
    EXPECT_NEAR(out.m_GravityWeight, 0.5f, 1e-6f);  // divided by the weight sum
    EXPECT_GT(out.m_MotionX.q.w, 0.9f);
    EXPECT_NEAR(math::Dot4(out.m_MotionX.q, out.m_MotionX.q), 1.0f, 1e-4f);
    // Clearing keeps the previous motion transform; lerping at 1 copies.
    out.m_PrevMotionX.t = {5, 0, 0, 0};
    ClearMotionOutput(out);
    EXPECT_EQ(out.m_PrevMotionX.t.x, 5.0f);
    EXPECT_EQ(out.m_Velocity.z, 0.0f);
    LerpMotionOutput(b, out, 1.5f, true, false, HumanPoseMask());
    EXPECT_EQ(out.m_Velocity.z, 2.0f);
    LerpMotionOutput(a, out, 0.5f, true, false, HumanPoseMask());
    EXPECT_NEAR(out.m_Velocity.x, 0.5f, 1e-6f);
    EXPECT_NEAR(out.m_Velocity.z, 1.0f, 1e-6f);
}

}  // namespace
