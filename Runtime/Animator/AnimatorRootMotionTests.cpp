// Root motion through the animator: a clip's motion curves move the animator's transform when it applies root
// motion (its avatar transform following), leave it in place when it does not, and a clip holding a zero rotation
// keeps the transform finite however long it plays.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class AnimatorRootMotionTest : public ::testing::Test {
protected:
    void SetUp() override { m_Engine.Start({Module::Objects, Module::Animation, Module::Animator}); }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            if (Object* object = GetInstanceIDMap()->FindObject(*it))
                DestroyObjectImmediate(object);
        }
        m_Engine.Stop();
    }
    template <class T>
    T* Make()
    {
        auto* object =
            static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    // Motion curves over one second: translation from (0,0,0) to `to`, the rotation `rotation` throughout.
    PPtr<AnimationClip> MakeMotionClip(const float to[3], const float rotation[4])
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
        description.loopTime = true;
        std::string error;
        const kinetra::BuiltClip built =
            kinetra::BuildClipMuscleConstant(description, clip->GetMuscleClipAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        for (size_t n = 0; n < built.curveOrder.size(); ++n) {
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

    EngineTestScope m_Engine;
    std::vector<SInt32> m_Made;
};

}  // namespace

TEST_F(AnimatorRootMotionTest, MotionCurvesMoveTheTransformOnlyWhenRootMotionIsApplied)
{
    const float to[3] = {2, 0, 0};
    const float identity[4] = {0, 0, 0, 1};
    AnimatorController& controller = MakeController(MakeMotionClip(to, identity));
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply);
        Animator& animator = MakeAnimator(controller, apply);
        ASSERT_TRUE(animator.IsInitialized());
        TransformOf(animator).SetPosition(Vector3f(1, 0, 0));
        for (int i = 0; i < 4; ++i)
            Step(animator, 0.125f);
        EXPECT_NEAR(TransformOf(animator).GetPosition().x, apply ? 2.0f : 1.0f, 1e-4f);
        EXPECT_NEAR(animator.GetDeltaPosition().x, 0.25f, 1e-4f) << "the frame's displacement either way";
        // The avatar transform follows the transform.
        EXPECT_NEAR(animator.GetAvatarMemory()->m_AvatarX.t.x, TransformOf(animator).GetPosition().x, 1e-5f);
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
