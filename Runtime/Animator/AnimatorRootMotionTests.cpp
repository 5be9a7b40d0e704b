// Root motion through the animator: a clip's motion curves move the animator's transform when it applies root
// motion (its avatar transform following), leave it in place when it does not, and a clip holding a zero rotation
// keeps the transform finite however long it plays; a generic avatar's root-motion bone has the motion taken out of
// its curves while the transform moves; a script answering OnAnimatorMove takes the motion over, and the animator
// moves nothing itself.
#include "Runtime/Animator/TestSupport/AnimatorObjectsTest.h"
#include "Runtime/Animator/TestSupport/AnimatorMessageRecorder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarBuilder.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class AnimatorRootMotionTest : public AnimatorObjectsTest {
protected:
    void SetUp() override
    {
        RegisterAnimatorMessageRecorder();
        AnimatorObjectsTest::SetUp();
    }
    // Motion curves over one second: translation from (0,0,0) to `to`, the rotation `rotation` throughout.
    PPtr<AnimationClip> MakeMotionClip(const float to[3], const float rotation[4], const char* bone = nullptr,
                                       const float boneFrom[3] = nullptr, const float boneTo[3] = nullptr)
    {
        auto* clip = Make<AnimationClip>();
        kinetra::ClipDescription description;
        const char* names[7] = {"MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x",
                                "MotionQ.y", "MotionQ.z", "MotionQ.w"};
        for (int c = 0; c < 7; ++c) {
            const float from = c < 3 ? 0 : rotation[c - 3];
            const float end = c < 3 ? to[c] : rotation[c - 3];
            ::Keyframe a(0.0f, from), b(1.0f, end);
            a.outSlope = b.inSlope = end - from;
            kinetra::ClipCurveDescription curve;
            const ::Keyframe keys[] = {a, b};
            curve.curve.Assign(keys, keys + 2);
            curve.id = 0;
            curve.typeID = HashBindingText(names[c]);
            curve.keepStreamed = true;
            description.curves.push_back(curve);
        }
        // The bone's position curves (x, y, z) from boneFrom to boneTo after the motion curves.
        for (int c = 0; bone != nullptr && c < 3; ++c) {
            ::Keyframe a(0.0f, boneFrom[c]), b(1.0f, boneTo[c]);
            a.outSlope = b.inSlope = boneTo[c] - boneFrom[c];
            kinetra::ClipCurveDescription curve;
            const ::Keyframe keys[] = {a, b};
            curve.curve.Assign(keys, keys + 2);
            curve.id = HashBindingText(bone);
            curve.typeID = 1;
            curve.keepStreamed = true;
            description.curves.push_back(curve);
        }
        description.loopTime = true;
        std::string error;
        const kinetra::BuiltClip built =
            kinetra::BuildClipMuscleConstant(description, clip->GetMuscleClipAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        for (size_t n = 0; n < built.curveOrder.size(); ++n) {
            if (built.curveOrder[n] >= 7) {  // the bone's three curves, in a row, one binding
                EXPECT_EQ(built.curveOrder[n], n);
                if (built.curveOrder[n] == 7) {
                    StoredGenericBinding binding;
                    binding.path = HashBindingText(bone);
                    binding.attribute = 1;
                    binding.classID = 4;
                    clip->m_ClipBindingConstant.genericBindings.push_back(binding);
                }
                continue;
            }
            built.constant->m_IndexArray[built.curveOrder[n]] = SInt32(n);
            StoredGenericBinding binding;
            binding.attribute = HashBindingText(names[built.curveOrder[n]]);
            binding.classID = 95;
            clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        }
        clip->SetMuscleClip(built.constant, 1);
        return PPtr<AnimationClip>(clip);
    }
    AnimatorController& MakeController(PPtr<AnimationClip> clip)
    {
        auto* controller = Make<AnimatorController>();
        kinetra::ControllerDescription description;
        kinetra::LayerDescription layer;
        layer.name = "Base";
        kinetra::StateDescription move;
        move.name = "Move";
        move.motion.clip = 0;
        layer.states = {move};
        description.layers.push_back(layer);
        std::string error;
        const kinetra::BuiltController built =
            kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        controller->m_AnimationClips.push_back(clip);
        controller->SetConstant(built.constant, 4096);
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }
    Animator& MakeAnimator(RuntimeAnimatorController& controller, bool applyRootMotion)
    {
        Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
        m_Made.push_back(root.GetInstanceID());
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
        animator->m_Controller = &controller;
        animator->m_ApplyRootMotion = applyRootMotion;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animator;
    }
    static void Step(Animator& animator, float delta)
    {
        Animator* one = &animator;
        UpdateAnimators(&one, 1, true, true, delta, delta);
    }
    static Transform& TransformOf(Animator& animator) { return *animator.GetGameObject().GetTransformPtr(); }
};

}  // namespace

// A script answering OnAnimatorMove takes the root motion over: with root motion applied the transform then stays
// where it is, the frame's motion still measured for the script to read, and the script hears every frame.
TEST_F(AnimatorRootMotionTest, MotionCurvesMoveTheTransformOnlyWhenRootMotionIsApplied)
{
    const float to[3] = {2, 0, 0};
    const float identity[4] = {0, 0, 0, 1};
    AnimatorController& controller = MakeController(MakeMotionClip(to, identity));
    struct Case {
        bool apply;
        bool script;  // a script answers OnAnimatorMove
        float x;
    };
    for (const Case& c : {Case{true, false, 2.0f}, Case{false, false, 1.0f}, Case{true, true, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "apply " << c.apply << ", script " << c.script);
        AnimatorMessagesHeard().clear();
        Animator& animator = MakeAnimator(controller, c.apply);
        if (c.script)
            AddAnimatorMessageRecorder(animator.GetGameObject());
        ASSERT_TRUE(animator.IsInitialized());
        TransformOf(animator).SetPosition(Vector3f(1, 0, 0));
        for (int i = 0; i < 4; ++i)
            Step(animator, 0.125f);
        EXPECT_NEAR(TransformOf(animator).GetPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(animator.GetDeltaPosition().x, 0.25f, 1e-4f) << "the frame's displacement either way";
        // The avatar transform follows the transform.
        EXPECT_NEAR(animator.GetAvatarMemory()->m_AvatarX.t.x, TransformOf(animator).GetPosition().x, 1e-5f);
        EXPECT_EQ(AnimatorMessagesHeard().size(), c.script ? 4u : 0u);
    }
}

TEST_F(AnimatorRootMotionTest, AClipHoldingAZeroRotationLeavesTheTransformFinite)
{
    const float to[3] = {1, 0, 1};
    const float zero[4] = {0, 0, 0, 0};
    AnimatorController& controller = MakeController(MakeMotionClip(to, zero));
    Animator& animator = MakeAnimator(controller, true);
    ASSERT_TRUE(animator.IsInitialized());
    for (int frame = 0; frame < 600; ++frame)
        Step(animator, 1.0f / 60);
    const Vector3f p = TransformOf(animator).GetPosition();
    const Quaternionf q = TransformOf(animator).GetRotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(p.x, 10.0f, 1e-2f) << "ten loops of one unit";
}

// The bone's curves carry the same motion as the motion curves: taken out of the bone, which stays where its
// parent (the animator's transform) is moved to, keeping its own height.
TEST_F(AnimatorRootMotionTest, AGenericRootMotionBoneHasTheMotionTakenOutOfItsCurves)
{
    const float to[3] = {2, 0, 0};
    const float identity[4] = {0, 0, 0, 1};
    const float boneFrom[3] = {0, 1, 0};
    const float boneTo[3] = {2, 1, 0};
    AnimatorController& controller = MakeController(MakeMotionClip(to, identity, "hips", boneFrom, boneTo));
    for (bool rootBone : {true, false}) {
        SCOPED_TRACE(rootBone);
        Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
        m_Made.push_back(root.GetInstanceID());
        Vexil::GameObject& hips = CreateGameObjectWithComponents("hips", "Transform", nullptr);
        m_Made.push_back(hips.GetInstanceID());
        hips.GetTransformPtr()->SetParent(root.GetTransformPtr());
        auto* avatar = Make<Avatar>();
        ASSERT_TRUE(BuildGenericAvatar(*avatar, *root.GetTransformPtr(), rootBone ? hips.GetTransformPtr() : nullptr));
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
        animator->m_Controller = &controller;
        animator->m_Avatar = avatar;
        animator->m_ApplyRootMotion = true;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_TRUE(animator->IsInitialized());
        for (int i = 0; i < 4; ++i)
            Step(*animator, 0.125f);
        EXPECT_NEAR(TransformOf(*animator).GetPosition().x, 1.0f, 1e-4f) << "moved by the motion curves";
        const Vector3f bone = hips.GetTransformPtr()->GetLocalPosition();
        EXPECT_NEAR(bone.x, rootBone ? 0.0f : 1.0f, 1e-4f) << "without a root-motion bone the curve stays";
        EXPECT_NEAR(bone.y, 1.0f, 1e-4f);
    }
    Vexil::GameObject& stray = CreateGameObjectWithComponents("stray", "Transform", nullptr);
    m_Made.push_back(stray.GetInstanceID());
    Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
    m_Made.push_back(root.GetInstanceID());
    auto* avatar = Make<Avatar>();
    EXPECT_FALSE(BuildGenericAvatar(*avatar, *root.GetTransformPtr(), stray.GetTransformPtr())) << "not below the root";
}

// The recorder: recording keeps a frame of the memory after every second pass; a negative speed plays the frames
// back (each step seeks speed x delta back and puts the transform at the frame's avatar transform, parameter writes
// refused); playback from a sought time evaluates the rest of the time past the frame.
TEST_F(AnimatorRootMotionTest, TheRecorderKeepsEachFrameAndPlaysThemBack)
{
    const float to[3] = {2, 0, 0};
    const float identity[4] = {0, 0, 0, 1};
    AnimatorController& controller = MakeController(MakeMotionClip(to, identity));
    Animator& animator = MakeAnimator(controller, true);
    ASSERT_TRUE(animator.IsInitialized());
    Step(animator, 0.125f);  // not recorded: the recorder is off
    EXPECT_EQ(animator.GetPlayback().GetFrameCount(), 0u);
    animator.GetPlayback().PrepareFrames(0);
    animator.m_RecorderMode = kRecorderRecord;
    for (int i = 0; i < 4; ++i)
        Step(animator, 0.125f);
    AvatarPlayback& playback = animator.GetPlayback();
    ASSERT_EQ(playback.GetFrameCount(), 4u);
    EXPECT_FLOAT_EQ(playback.GetStopTime(), 0.375f);
    EXPECT_NEAR(playback.GetFrame(2)->m_AvatarX.t.x, 1.0f, 1e-5f) << "the memory after the third recorded step";
    EXPECT_NEAR(TransformOf(animator).GetPosition().x, 1.25f, 1e-4f);

    animator.m_Speed = -1;
    EXPECT_TRUE(animator.IsInPlayback());
    EXPECT_EQ(animator.SetFloat(AnimatorStringToHash("Any"), 1.0f), kAnimatorSetPlayback);
    for (float expected : {1.0f, 0.75f}) {
        Step(animator, 0.125f);
        EXPECT_NEAR(TransformOf(animator).GetPosition().x, expected, 1e-4f);
    }
    EXPECT_FLOAT_EQ(animator.GetPlaybackTime(), 0.125f);
    EXPECT_EQ(playback.GetFrameCount(), 4u) << "nothing recorded while playing back";

    animator.m_RecorderMode = kRecorderPlayback;
    animator.m_Speed = 1;
    animator.SeekPlayback(0.3f);
    Step(animator, 0.125f);
    EXPECT_NEAR(TransformOf(animator).GetPosition().x, 1.1f, 1e-4f) << "frame 0.25 and 0.05 s of motion";
    animator.m_RecorderMode = kRecorderOff;
    EXPECT_EQ(animator.SetFloat(AnimatorStringToHash("Any"), 1.0f), kAnimatorSetNotFound);
}
