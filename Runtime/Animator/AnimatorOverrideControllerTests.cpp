// The override controller: its clip list is the base's with each clip replaced by the first entry naming it (an
// override that does not resolve keeps the base's clip, the link list takes the override as stored), overrides
// of overrides chain, its entries survive a missing base, and an animator plays the overriding clips and rebinds
// when the base changes.
#include "Runtime/Animator/TestSupport/AnimatorObjectsTest.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the smallest playable setup: a clip that moves "child", a controller with one state, and
// an animator whose hierarchy contains that child. The clip's path hash and the child's name must
// stay the same text, or the animation finds no target.
class OverrideControllerTest : public AnimatorObjectsTest {
protected:
    // A clip moving the child's x from `from` to `to` over one second.
    PPtr<AnimationClip> MakeClip(float from = 0, float to = 0)
    {
        auto* clip = Make<AnimationClip>();
        kinetra::ClipDescription description;
        // One row per axis; y and z stay at zero, so only x tells the clips apart.
        const float values[3][2] = {{from, to}, {0, 0}, {0, 0}};
        for (const auto& value : values) {
            ::Keyframe a(0.0f, value[0]), b(1.0f, value[1]);
            // Over one second the slope equals the difference in value, which makes the curve a
            // straight line: from 2 to 3 it reads 2.5 at 0.5 s.
            a.outSlope = b.inSlope = value[1] - value[0];
            kinetra::ClipCurveDescription curve;
            const ::Keyframe keys[] = {a, b};
            curve.curve.Assign(keys, keys + 2);
            curve.id = HashBindingText("child");
            curve.typeID = 1;
            curve.keepStreamed = true;
            description.curves.push_back(curve);
        }
        std::string error;
        const kinetra::BuiltClip built =
            kinetra::BuildClipMuscleConstant(description, clip->GetMuscleClipAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        // A single binding covers the three curves, which were pushed in x, y, z order.
        StoredGenericBinding binding;
        binding.path = HashBindingText("child");
        binding.attribute = 1;
        binding.classID = 4;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        clip->SetMuscleClip(built.constant, 1);
        return PPtr<AnimationClip>(clip);
    }
    // One layer, one state playing clip.
    AnimatorController& MakeBase(PPtr<AnimationClip> clip)
    {
        auto* controller = Make<AnimatorController>();
        kinetra::ControllerDescription description;
        kinetra::LayerDescription layer;
        layer.name = "Base";
        kinetra::StateDescription slide;
        slide.name = "Slide";
        // An index into the controller's m_AnimationClips, where the clip is pushed below as the
        // first entry. An override therefore changes what plays by changing that slot, not the
        // constant.
        slide.motion.clip = 0;
        layer.states = {slide};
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
    Animator& MakeAnimator(RuntimeAnimatorController* controller)
    {
        Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
        m_Made.push_back(root.GetInstanceID());
        Vexil::GameObject& child = CreateGameObjectWithComponents("child", "Transform", nullptr);
        // The child is parented before the animator awakes, since awaking binds the clip's paths
        // to the hierarchy.
        child.GetTransformPtr()->SetParent(root.GetTransformPtr());
        m_Child = child.GetTransformPtr();
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
        animator->m_Controller = controller;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animator;
    }
    // Runs both passes in one call, so values are evaluated and written back before it returns.
    // Both deltas are equal, which makes the update mode irrelevant to the time step.
    static void Step(Animator& animator, float delta)
    {
        Animator* one = &animator;
        UpdateAnimators(&one, 1, true, true, delta, delta);
    }

    Transform* m_Child = nullptr;
};

// Instance IDs make the lists easy to compare, with a null pointer showing up as 0.
std::vector<SInt32> IDs(const std::vector<PPtr<AnimationClip>>& clips)
{
    std::vector<SInt32> ids;
    for (const PPtr<AnimationClip>& clip : clips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}

}  // namespace

TEST_F(OverrideControllerTest, TheFirstEntryOfEachBaseClipReplacesItAndOverridesChain)
{
    const PPtr<AnimationClip> a = MakeClip(), b = MakeClip(), x = MakeClip(), y = MakeClip(), z = MakeClip();
    AnimatorController& base = MakeBase(a);
    // The repeated clip checks that every slot naming it is replaced, not just the first one.
    base.m_AnimationClips = {a, b, a};
    auto* inner = Make<AnimatorOverrideController>();
    inner->SetBaseController(&base);
    // Two entries name a, so x must win and y must not appear.
    inner->SetOverrides({{a, x}, {a, y}});
    const std::vector<SInt32> xbx = {x.GetInstanceID(), b.GetInstanceID(), x.GetInstanceID()};
    EXPECT_EQ(IDs(inner->GetAnimationClips()), xbx);
    EXPECT_EQ(IDs(inner->CopyAnimationClips()), xbx);
    EXPECT_EQ(inner->GetAsset(), base.GetAsset());

    // An override of the override chains both.
    auto* outer = Make<AnimatorOverrideController>();
    outer->SetBaseController(inner);
    // The outer controller sees the inner one's effective list {x, b, x}, so its entry has to name
    // x rather than a to match.
    outer->SetOverrides({{x, z}});
    const std::vector<SInt32> zbz = {z.GetInstanceID(), b.GetInstanceID(), z.GetInstanceID()};
    EXPECT_EQ(IDs(outer->GetAnimationClips()), zbz);
    // The constant passes unchanged through both levels of override.
    EXPECT_EQ(outer->GetAsset(), base.GetAsset());
    EXPECT_NE(outer->GetAnimationSetBindings(), nullptr);

    // An override to nothing keeps the base's clip in play and links nothing in its place.
    inner->SetOverrides({{a, PPtr<AnimationClip>()}});
    const std::vector<SInt32> aba = {a.GetInstanceID(), b.GetInstanceID(), a.GetInstanceID()};
    EXPECT_EQ(IDs(inner->GetAnimationClips()), aba);
    const std::vector<SInt32> zero = {0, b.GetInstanceID(), 0};
    EXPECT_EQ(IDs(inner->CopyAnimationClips()), zero);
}

TEST_F(OverrideControllerTest, EntriesSurviveAMissingBaseAndApplyWhenItReturns)
{
    const PPtr<AnimationClip> a = MakeClip(), x = MakeClip();
    AnimatorController& base = MakeBase(a);
    auto* controller = Make<AnimatorOverrideController>();
    controller->SetBaseController(&base);
    controller->SetOverrides({{a, x}});
    // Builds the bindings now, so that removing the base below has something to drop.
    ASSERT_NE(controller->GetAnimationSetBindings(), nullptr);
    controller->SetBaseController(nullptr);
    EXPECT_EQ(controller->GetAsset(), nullptr);
    EXPECT_TRUE(controller->GetAnimationClips().empty());
    EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(controller->StringFromID(7), "");
    EXPECT_EQ(controller->GetOverrides().size(), 1u) << "the entries are kept";
    controller->SetBaseController(&base);
    // The entry applies again without another SetOverrides call.
    EXPECT_EQ(IDs(controller->GetAnimationClips()), std::vector<SInt32>{x.GetInstanceID()});
    EXPECT_NE(controller->GetAnimationSetBindings(), nullptr);
}

TEST_F(OverrideControllerTest, AnAnimatorPlaysTheOverridesAndRebindsWhenTheBaseOrAClipChanges)
{
    // The ranges do not overlap, so the child's position shows which clip played: after 0.5 s the
    // base's clip would give 0.5 and the override gives 2 + 0.5 = 2.5.
    const PPtr<AnimationClip> slide = MakeClip(0, 1), lifted = MakeClip(2, 3);
    AnimatorController& base = MakeBase(slide);
    auto* controller = Make<AnimatorOverrideController>();
    controller->SetBaseController(&base);
    controller->SetOverrides({{slide, lifted}});
    Animator& animator = MakeAnimator(controller);
    ASSERT_TRUE(animator.IsInitialized());
    Step(animator, 0.5f);
    EXPECT_NEAR(m_Child->GetLocalPosition().x, 2.5f, 1e-4f);

    // The base changes: the override drops its bindings and its animator rebinds on the next pass.
    MessageData data;
    // Sent by hand through the base's user list. The override's handler clears its bindings and
    // passes the news on to its own users, which unbinds the animator at once; the rebinding waits
    // for the next Step.
    base.GetUserList().SendMessage(kOnDidModifyAnimatorController, data);
    EXPECT_FALSE(animator.IsInitialized());
    Step(animator, 0.25f);
    EXPECT_TRUE(animator.IsInitialized());
    // A clip of the override changes: the same.
    static_cast<AnimationClip*>(lifted)->GetUserList().SendMessage(kOnDidModifyMotion, data);
    EXPECT_FALSE(animator.IsInitialized());

    // Without a base there is no constant: the animator stays unbound.
    auto* orphan = Make<AnimatorOverrideController>();
    Animator& unbound = MakeAnimator(orphan);
    EXPECT_FALSE(unbound.IsInitialized());
}

TEST_F(OverrideControllerTest, TheOverridesRoundTripInEveryReadKind)
{
    const PPtr<AnimationClip> a = MakeClip(), x = MakeClip();
    AnimatorController& base = MakeBase(a);
    auto* written = Make<AnimatorOverrideController>();
    written->SetBaseController(&base);
    // The entries swap a and x, which also shows that one list is not applied twice: a becomes x
    // and stops there instead of turning back into a.
    written->SetOverrides({{a, x}, {x, a}});
    using namespace SerializationTest;
    const std::vector<UInt8> bytes = WriteToBytes(*written, "AnimatorOverrideController");
    TypeTree tree;
    GenerateTypeTree(*written, "AnimatorOverrideController", tree);
    for (ReadKind kind : kReadKinds) {
        SCOPED_TRACE(ReadKindName(kind));
        auto* read = Make<AnimatorOverrideController>();
        // Each read kind gets its own copy because the byte swap works in place.
        std::vector<UInt8> copy = bytes;
        if (IsSwappedKind(kind))
            SwapBytesByTypeTree(tree, copy);
        ReadWithKind(kind, *read, "AnimatorOverrideController", copy, tree);
        // Awaking joins the base's user list, as after a real load.
        read->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_EQ(read->GetOverrides().size(), 2u);
        // Checking the second entry proves that the order and the pointers both survive.
        EXPECT_EQ(read->GetOverrides()[1].m_OverrideClip, a);
        EXPECT_EQ(read->GetBaseController(), &base);
        EXPECT_EQ(IDs(read->GetAnimationClips()), std::vector<SInt32>{x.GetInstanceID()});
    }
}
