// The IK callbacks of a human animator: each frame, after the first pass (its root motion handed to
// OnAnimatorMove), every layer with an IK pass hears OnAnimatorIK with its index, in layer order; layers without
// one are skipped and a generic animator hears none.
#include "Runtime/Animator/TestSupport/AnimatorObjectsTest.h"
#include "Runtime/Animator/TestSupport/AnimatorMessageRecorder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarBuilder.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace AnimatorIKTest {

// Drives animators by hand and checks which callbacks they send and what poses they reach.
// MakeController builds a controller around one muscle clip, MakeAnimator builds a character that
// plays it, and Step or a direct UpdateAnimators call advances it by a chosen time, without the
// player's frame loop. The recorder on each character writes into one shared list, which the first
// test compares with the messages it expects. The second test runs the same crowd with and without
// workers and compares bone positions. SetUp has to start the modules before the helpers make any
// object.
class AnimatorIKCallbackTest : public AnimatorObjectsTest {
protected:
    void SetUp() override
    {
        RegisterAnimatorMessageRecorder();
        m_Engine.Start({Module::Objects, Module::Animation, Module::Animator});
    }
    // One clip taking the spine's front-back muscle from 0 to 1 over a second, looping, played by every layer;
    // ikPasses[n] sets layer n's IK pass.
    AnimatorController& MakeController(const std::vector<bool>& ikPasses)
    {
        auto* clip = Make<AnimationClip>();
        kinetra::ClipDescription clipDescription;
        const char* muscle = "Spine Front-Back";
        ::Keyframe a(0.0f, 0.0f), b(1.0f, 1.0f);
        // A slope of 1 matches the rise of 1 over one second, so the curve is a straight line:
        // 0.25 at a quarter second.
        a.outSlope = b.inSlope = 1;
        kinetra::ClipCurveDescription curve;
        const ::Keyframe keys[] = {a, b};
        curve.curve.Assign(keys, keys + 2);
        curve.id = 0;
        curve.typeID = HashBindingText(muscle);
        curve.keepStreamed = true;
        clipDescription.curves.push_back(curve);
        clipDescription.loopTime = true;
        std::string error;
        const kinetra::BuiltClip builtClip =
            kinetra::BuildClipMuscleConstant(clipDescription, clip->GetMuscleClipAllocator(), &error);
        EXPECT_NE(builtClip.constant, nullptr) << error;
        // Points the muscle's slot at curve 0, the clip's only curve. The slot is used as an index
        // unchecked, so the name must be one FindHumanCurveSlot knows.
        builtClip.constant->m_IndexArray[size_t(kinetra::FindHumanCurveSlot(HashBindingText(muscle)))] = 0;
        StoredGenericBinding binding;
        // The same hash as the curve's typeID, so binding and curve name the same muscle.
        binding.attribute = HashBindingText(muscle);
        binding.classID = 95;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        clip->SetMuscleClip(builtClip.constant, 1);

        auto* controller = Make<AnimatorController>();
        kinetra::ControllerDescription description;
        for (size_t n = 0; n < ikPasses.size(); ++n) {
            kinetra::LayerDescription layer;
            layer.name = "Layer" + std::to_string(n);
            layer.ikPass = ikPasses[n];
            kinetra::StateDescription bend;
            bend.name = "Bend";
            bend.motion.clip = 0;
            layer.states = {bend};
            description.layers.push_back(layer);
        }
        const kinetra::BuiltController built =
            kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        // The controller wants a clip entry for each leaf the builder lists; all of them get the
        // one clip.
        for (size_t leaf = 0; leaf < built.leafClips.size(); ++leaf)
            controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
        controller->SetConstant(built.constant, 16384);
        // Comes last, once both the clip list and the constant are in place.
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }
    // A character of the twenty bones a humanoid needs under "root", its avatar made human when asked, the
    // recorder beside the animator.
    Animator& MakeAnimator(AnimatorController& controller, bool human, std::vector<Transform*>* bonesOut = nullptr)
    {
        struct Bone {
            int human;
            // Row of the parent in the table below, or -1 for the root. A parent must stand before
            // its children, as its transform and path are looked up while the rows are being
            // built.
            int parent;
            float x, y, z;
        };
        using namespace kinetra;
        // Positions are relative to the parent row. The 0.02 steps in z bend knees and elbows
        // slightly and cancel out by the foot or hand: a quite straight limb would not show which
        // way it bends.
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
        std::vector<Transform*> transforms;
        std::vector<std::string> paths;
        for (const Bone& bone : bones) {
            const char* name = bone.human < 0 ? "root" : HumanBoneName(bone.human);
            Vexil::GameObject& object = CreateGameObjectWithComponents(name, "Transform", nullptr);
            Transform* transform = object.GetTransformPtr();
            if (bone.parent < 0) {
                // Only the root is noted in m_Made; the other objects hang below it.
                m_Made.push_back(object.GetInstanceID());
                paths.push_back("");
            } else {
                transform->SetParent(transforms[size_t(bone.parent)]);
                transform->SetLocalPosition(Vector3f(bone.x, bone.y, bone.z));
                const std::string& above = paths[size_t(bone.parent)];
                // Paths are relative to the root and leave out its name, so the hips' path is just
                // their name and the spine's is hips, slash, spine. The text is built as a
                // temporary before push_back can move the elements that above refers into.
                paths.push_back(above.empty() ? name : above + "/" + name);
            }
            transforms.push_back(transform);
        }
        if (bonesOut != nullptr)
            *bonesOut = transforms;
        Transform& root = *transforms[0];
        auto* avatar = Make<Avatar>();
        avatar->SetName(human ? "Human Avatar" : "Generic Avatar");
        if (human) {
            std::vector<HumanBoneMapping> mapping;
            // Starts at 1 because row 0 is the root, which stands for no human bone.
            for (size_t i = 1; i < std::size(bones); ++i)
                mapping.push_back({HumanBoneName(bones[i].human), paths[i]});
            std::string why;
            EXPECT_TRUE(BuildHumanoidAvatar(*avatar, root, mapping, why)) << why;
            EXPECT_TRUE(avatar->IsHuman());
        } else {
            EXPECT_TRUE(BuildGenericAvatar(*avatar, root));
        }
        Vexil::GameObject& character = root.GetGameObject();
        auto* animator =
            static_cast<Animator*>(AddComponent(character, Animator::GetClassIDStatic(), nullptr, nullptr));
        AddAnimatorMessageRecorder(character);
        // Controller and avatar are assigned before AwakeFromLoad, so it finds both.
        animator->m_Controller = &controller;
        animator->m_Avatar = avatar;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animator;
    }
    static void Step(Animator& animator, float delta)
    {
        Animator* one = &animator;
        // Runs both passes at once for this animator alone. Scaled and unscaled time are equal, so
        // its update mode makes no difference to the step.
        UpdateAnimators(&one, 1, true, true, delta, delta);
    }
};

}  // namespace AnimatorIKTest

using AnimatorIKTest::AnimatorIKCallbackTest;

TEST_F(AnimatorIKCallbackTest, EachIKLayerHearsItsCallbackInLayerOrderAfterTheFirstPass)
{
    std::vector<std::string>& heard = AnimatorMessagesHeard();
    struct Case {
        const char* what;
        std::vector<bool> ikPasses;
        bool human;
        std::vector<std::string> frame;
    };
    // The number in a message is the layer's own index, not its place among the IK layers: with
    // layer 1 skipped, the next message is "IK 2".
    const Case cases[] = {
        {"two IK layers", {true, true}, true, {"Move", "IK 0", "IK 1"}},
        {"the middle layer without IK", {true, false, true}, true, {"Move", "IK 0", "IK 2"}},
        {"only the second layer", {false, true}, true, {"Move", "IK 1"}},
        {"no IK layer", {false, false}, true, {"Move"}},
        {"a generic avatar", {true, true}, false, {"Move"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list outlives a case, so messages of the previous animator must go before this one
        // is made.
        heard.clear();
        Animator& animator = MakeAnimator(MakeController(c.ikPasses), c.human);
        std::vector<std::string> expected;
        // Several frames show that the sequence repeats: two IK layers give nine messages, three
        // per frame.
        for (int frame = 0; frame < 3; ++frame) {
            Step(animator, 0.1f);
            expected.insert(expected.end(), c.frame.begin(), c.frame.end());
        }
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(AnimatorIKCallbackTest, TwentyHumanoidsWithIKPoseAlikeWithAndWithoutWorkers)
{
    // Each run: 20 humanoids with two IK layers, 30 frames; the log is every bone's world position at frames
    // 10, 20 and 30, bit for bit.
    const auto run = [this](int workers) {
        // Replaces any scheduler already there. With 0 workers the manager runs the jobs in list
        // order on the calling thread.
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        AnimatorController& controller = MakeController({true, true});
        std::vector<Animator*> animators;
        // Sized up front, since MakeAnimator is given the address of each element.
        std::vector<std::vector<Transform*>> bones(20);
        for (int i = 0; i < 20; ++i) {
            animators.push_back(&MakeAnimator(controller, true, &bones[size_t(i)]));
            bones[size_t(i)][0]->SetPosition(Vector3f(float(i), 0, 0));
        }
        std::vector<float> log;
        for (int frame = 1; frame <= 30; ++frame) {
            // A different start for each, so the jobs do not all compute one pose.
            for (size_t i = 0; i < animators.size(); ++i) {
                // Only before the first frame: animator i is moved on by i hundredths of a second,
                // from 0 to 0.19, and keeps that lead because later steps are equal for all.
                if (frame == 1)
                    UpdateAnimators(&animators[i], 1, true, true, 0.01f * float(i), 0.01f * float(i));
            }
            // One call for the whole crowd, so the work can be split: in runs of eight, 20
            // animators make three runs, and four workers plus the waiting thread are enough to
            // take them at the same time.
            UpdateAnimators(animators.data(), animators.size(), true, true, 1.0f / 30, 1.0f / 30);
            if (frame % 10 != 0)
                continue;
            for (const std::vector<Transform*>& character : bones) {
                for (Transform* bone : character) {
                    const Vector3f p = bone->GetPosition();
                    log.insert(log.end(), {p.x, p.y, p.z});
                }
            }
        }
        DestroyJobScheduler();
        return log;
    };
    const std::vector<float> alone = run(0);
    const std::vector<float> workers = run(4);
    // Three snapshots of 20 characters with 20 nodes, root included, and three floats each: 3600
    // values.
    ASSERT_EQ(alone.size(), size_t(3 * 20 * 20 * 3));
    ASSERT_EQ(alone.size(), workers.size());
    size_t differing = 0;
    for (size_t n = 0; n < alone.size(); ++n) {
        // Two runs that broke down alike could hold the same NaN bits and pass the comparison
        // below.
        ASSERT_TRUE(std::isfinite(alone[n])) << n;
        // Compares bytes, with no tolerance, so even 0 and -0 differ. Counting gives one failure
        // with a total instead of one per value.
        differing += std::memcmp(&alone[n], &workers[n], sizeof(float)) != 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    // The clip moves the upper body: the head (node 11) of the first character stands elsewhere at frame 20.
    const size_t head = 11 * 3, frame20 = 20 * 20 * 3;
    // Without this, two runs in which nothing moved would also agree. The first character has no
    // lead, so its muscle goes from about a third to two thirds between these frames; a front-back
    // bend shows in y and z, so x is left out.
    EXPECT_GT(
        std::fabs(alone[head + 2] - alone[frame20 + head + 2]) + std::fabs(alone[head + 1] - alone[frame20 + head + 1]),
        1e-3f);
}
