// An animator without a transform hierarchy: its skeleton pose is written from the evaluated values and made
// global for skinning, skinned bones are found in its avatar by path hash (one missing bone fails the whole
// mapping with the avatar named; an animator keeping its hierarchy answers false), and the skinning pose job
// builds the bone matrices from the pose, or the bind poses with an error when the animator has no pose.
#include "Runtime/Animator/TestSupport/AnimatorObjectsTest.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarBuilder.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Mesh/SkinPoseJob.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Objects/Transform.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Hashes the bytes of the path without the terminating zero, the form in which the avatar's bones
// are looked up.
UInt32 PathHash(const char* path) { return Crc32End(Crc32Update(Crc32Begin(), path, std::strlen(path))); }

class AnimatorSkeletonTest : public AnimatorObjectsTest {
protected:
    // The child's x from 0 to 1 over a second, in a one-state controller.
    AnimatorController& MakeController()
    {
        auto* clip = Make<AnimationClip>();
        kinetra::ClipDescription clipDescription;
        // One row each for x, y and z, as start and end value; only x moves.
        const float values[3][2] = {{0, 1}, {0, 0}, {0, 0}};
        for (const auto& value : values) {
            ::Keyframe a(0.0f, value[0]), b(1.0f, value[1]);
            // Both slopes equal the rise over the one second, which makes the curve a straight
            // line: at 0.5 s x is 0.5.
            a.outSlope = b.inSlope = value[1] - value[0];
            kinetra::ClipCurveDescription curve;
            const ::Keyframe keys[] = {a, b};
            curve.curve.Assign(keys, keys + 2);
            curve.id = HashBindingText("child");
            curve.typeID = 1;
            curve.keepStreamed = true;
            clipDescription.curves.push_back(curve);
        }
        std::string error;
        const kinetra::BuiltClip builtClip =
            kinetra::BuildClipMuscleConstant(clipDescription, clip->GetMuscleClipAllocator(), &error);
        // The helper returns a reference, so the ASSERT macros, which return nothing, cannot be
        // used; a failed build is reported with its error text and the code goes on.
        EXPECT_NE(builtClip.constant, nullptr) << error;
        // One binding covers the three curves, since they are the components of one vector. Its
        // path hash has to equal the curves' id.
        StoredGenericBinding binding;
        binding.path = HashBindingText("child");
        binding.attribute = 1;
        binding.classID = 4;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        clip->SetMuscleClip(builtClip.constant, 1);

        auto* controller = Make<AnimatorController>();
        kinetra::ControllerDescription description;
        kinetra::LayerDescription layer;
        layer.name = "Base";
        kinetra::StateDescription slide;
        slide.name = "Slide";
        slide.motion.clip = 0;
        layer.states = {slide};
        description.layers.push_back(layer);
        const kinetra::BuiltController built =
            kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
        controller->SetConstant(built.constant, 4096);
        // Called after the clip list and the constant are in place.
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }
    // root (at x 3) with "child" at x 0; the animator on root, with the tree's generic avatar.
    Animator& MakeAnimator(AnimatorController& controller, bool hierarchy)
    {
        Vexil::GameObject& root = CreateGameObjectWithComponents("root", "Transform", nullptr);
        // Only the root is recorded for the clean-up; the child hangs below it.
        m_Made.push_back(root.GetInstanceID());
        Vexil::GameObject& child = CreateGameObjectWithComponents("child", "Transform", nullptr);
        child.GetTransformPtr()->SetParent(root.GetTransformPtr());
        // The offset of 3 tells global from local values: a child at local x 0.5 is at 3.5
        // globally.
        root.GetTransformPtr()->SetPosition(Vector3f(3, 0, 0));
        auto* avatar = Make<Avatar>();
        avatar->SetName("Strip Avatar");
        // The avatar is built from the tree as it stands, so the child must be parented before
        // this line to become node 1.
        EXPECT_TRUE(BuildGenericAvatar(*avatar, *root.GetTransformPtr()));
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
        animator->m_Controller = &controller;
        animator->m_Avatar = avatar;
        // The controller, the avatar and this flag are set before the awake call, which binds the
        // animator with them.
        animator->m_HasTransformHierarchy = hierarchy;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animator;
    }
    static void Step(Animator& animator, float delta)
    {
        // The update takes an array of animators, so the address of a local pointer serves as an
        // array of one. The same delta goes in for both time arguments.
        Animator* one = &animator;
        UpdateAnimators(&one, 1, true, true, delta, delta);
    }
};

}  // namespace

TEST_F(AnimatorSkeletonTest, BonesAreFoundByPathHashAndOneMissingBoneFailsTheMapping)
{
    AnimatorController& controller = MakeController();
    Animator& optimized = MakeAnimator(controller, false);
    IAnimation* animation = GetKinetraAnimationInterface();
    ASSERT_NE(animation, nullptr);
    // The child comes first on purpose: the answers 1 and 0 follow the order of the hashes asked
    // for, not that of the skeleton.
    const UInt32 good[2] = {PathHash("child"), PathHash("")};
    // Filled with 9, which is no node of this two-node skeleton, so a slot left unwritten shows.
    UInt16 indices[2] = {9, 9};
    EXPECT_TRUE(animation->GetSkeletonIndices(optimized, good, 2, indices));
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0);
    EXPECT_TRUE(animation->GetSkeletonIndices(optimized, good, 0, indices)) << "no bones: nothing to miss";
    EXPECT_EQ(animation->GetJobFence(optimized), &optimized.GetJobFence());

    LogCapture log;
    // The first hash does exist, so the failure comes from the second alone.
    const UInt32 bad[2] = {PathHash("child"), PathHash("elsewhere")};
    EXPECT_FALSE(animation->GetSkeletonIndices(optimized, bad, 2, indices));
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(),
                                           "The input bones do not match the skeleton of the Avatar(Strip Avatar)."),
              1);

    Animator& full = MakeAnimator(controller, true);
    EXPECT_FALSE(animation->GetSkeletonIndices(full, good, 2, indices)) << "it animates real transforms";
}

TEST_F(AnimatorSkeletonTest, ThePoseJobSkinsFromTheWrittenPoseOrDrawsTheBindPoseWithoutOne)
{
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(controller, false);
    ASSERT_TRUE(animator.IsInitialized());
    // Half a second in, the child is at local x 0.5 below a root at 3, hence the 3.5 expected.
    Step(animator, 0.5f);
    kinetra::SkeletonPose* temporary = nullptr;
    const kinetra::SkeletonPose* pose = animator.GetGlobalSkeletonPose(temporary);
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(temporary, nullptr) << "the written pose is ready";
    EXPECT_NEAR(pose->m_X[1].t.x, 3.5f, 1e-4f) << "global: the root's x and the clip's";

    const AnimatorPoseJobFunction job = GetAnimatorPoseJob();
    ASSERT_NE(job, nullptr);
    // Bone 0 of the mesh is node 1 of the skeleton, the child.
    const UInt16 indices[1] = {1};
    Matrix4x4f bind;
    bind.SetTranslate(Vector3f(0, 2, 0));
    Matrix4x4f matrices[1];
    // The job frees this data, which is why the second run allocates its own. The bind pose and
    // the matrices are the test's locals and must outlive the call.
    auto* data = AllocateSkinPoseJobData(indices, 1);
    data->animator = &animator;
    // Matrices are made relative to this node: 3.5 - 3 gives x 0.5, and the bind pose adds its 2
    // in y.
    data->rootIndex = 0;
    data->bindPoses = &bind;
    data->matrices = matrices;
    job(data);
    EXPECT_NEAR(matrices[0].Get(0, 3), 0.5f, 1e-4f) << "relative to the root";
    EXPECT_NEAR(matrices[0].Get(1, 3), 2.0f, 1e-4f) << "times the bind pose";

    // Unbound, the animator has no pose: the bind pose, and the error.
    animator.Unbind();
    LogCapture log;
    data = AllocateSkinPoseJobData(indices, 1);
    data->animator = &animator;
    data->rootIndex = 0;
    data->bindPoses = &bind;
    data->matrices = matrices;
    job(data);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "no animated pose. thread failure."), 1);
    EXPECT_NEAR(matrices[0].Get(0, 3), 0.0f, 1e-6f);
    EXPECT_NEAR(matrices[0].Get(1, 3), 2.0f, 1e-6f);
}

// Skinned meshes of an optimized animator: their pose jobs run on the workers, chained on the animator's fence, which
// the animator waits for before it evaluates again or unbinds; each job reads only its own copy of the indices and
// the matrices it multiplies in place.
class AnimatorSkinJobTest : public AnimatorSkeletonTest {
protected:
    // Starts its own list of modules, with the mesh ones that the skinned renderers need.
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Animation,
                        Module::Animator});
    }
};

TEST_F(AnimatorSkinJobTest, SkinJobsRunOnWorkersBehindTheAnimatorsFenceAndUnbindWaitsForThem)
{
    // The scheduler is replaced by one with workers, so that the skinning really runs beside the
    // main thread.
    DestroyJobScheduler();
    CreateJobScheduler(4);
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(controller, false);
    Transform& root = *animator.GetGameObject().GetTransformPtr();
    auto* mesh = Make<Mesh>();
    Matrix4x4f bind;
    bind.SetTranslate(Vector3f(0, 2, 0));
    mesh->SetBindposes(&bind, 1);
    // The mesh names its one bone by path hash, which BindToAnimatorSkeleton matches against the
    // avatar; there is one hash for the one bind pose.
    mesh->GetBoneNameHashes().push_back(PathHash("child"));
    SkinnedMeshRenderer* renderers[2] = {};
    for (SkinnedMeshRenderer*& renderer : renderers) {
        Vexil::GameObject& skin = CreateGameObjectWithComponents("skin", "Transform", nullptr);
        m_Made.push_back(skin.GetInstanceID());
        // Parented after MakeAnimator built the avatar, so the skins are below the root without
        // being nodes of the skeleton.
        skin.GetTransformPtr()->SetParent(&root);
        renderer = static_cast<SkinnedMeshRenderer*>(
            AddComponent(skin, SkinnedMeshRenderer::GetClassIDStatic(), nullptr, nullptr));
        renderer->SetMesh(mesh->GetInstanceID());
        ASSERT_TRUE(renderer->BindToAnimatorSkeleton());
    }
    LogCapture log;
    for (int frame = 0; frame < 40; ++frame) {
        Step(animator, 0.02f);
        kinetra::SkeletonPose* temporary = nullptr;
        const kinetra::SkeletonPose* pose = animator.GetGlobalSkeletonPose(temporary);
        ASSERT_NE(pose, nullptr);
        // The expected value is read before the jobs are scheduled, because Unbind takes the pose
        // away on odd frames. It is the child's global x less the root's, for example 3.02 - 3 =
        // 0.02 on the first frame.
        const float x = pose->m_X[1].t.x - pose->m_X[0].t.x;
        animator.ReleaseTemporaryPose(temporary);
        // The jobs write into these locals, so both fences must be waited for before the loop body
        // ends.
        Matrix4x4f matrices[2][1];
        JobGroupRef fences[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(renderers[i]->CalculateSkeletonSkinMatrices(matrices[i], 1, &fences[i]));
            EXPECT_FALSE(fences[i].IsEmpty()) << "scheduled on a worker";
        }
        EXPECT_FALSE(animator.GetJobFence().IsEmpty());
        // Frames alternate: on even ones the jobs are waited for through their own fences, on odd
        // ones Unbind has to wait first, and the following step binds again.
        if (frame % 2 == 1) {
            animator.Unbind();  // the jobs still read its pose: it waits for them
            EXPECT_TRUE(animator.GetJobFence().IsEmpty());
        }
        for (int i = 0; i < 2; ++i) {
            // Nothing may read the matrices before this wait; after an Unbind the work is already
            // done and there is nothing left to wait for.
            WaitForJobGroup(fences[i]);
            EXPECT_NEAR(matrices[i][0].Get(0, 3), x, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(matrices[i][0].Get(1, 3), 2.0f, 1e-4f) << "times the bind pose";
        }
    }
    // The error would show a job that ran after its pose was gone; none may appear in the 40
    // frames.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "no animated pose. thread failure."), 0);
    DestroyJobScheduler();
}
