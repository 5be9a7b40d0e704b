// The Animator component in a running object model: it binds its controller to its hierarchy, the frame passes
// evaluate and write back, parameters are set by hash with the setter's codes, and the component leaves and joins
// the manager, unbinds and rebinds as its controller, activity and enabled state change.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Foundation/BaseAllocator.h"
#include "Runtime/Foundation/JobScheduler.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/MemorySystem.h"
#include "Runtime/Kinetra/ClipBuilder.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/TestSupport/PlayerTestModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/TestSupport/RenderersTestModule.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "TestSupport/EngineTestScope.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The hash as unsigned, the form stored in bindings and state paths. The setters take it as
// SInt32, and the casts back and forth keep its bits.
UInt32 NameHash(const char* text) { return UInt32(AnimatorStringToHash(text)); }

// Builds its clips, controllers and trees in code. MakeClip feeds MakeController, MakeAnimator
// puts the controller on a root with one child, and Step runs the frame passes; what is made is
// recorded in m_Made for TearDown.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Renderers, Module::Meshes, Module::MeshRenderers, Module::Animation,
                        Module::Animator});
    }
    void TearDown() override
    {
        // Goes backwards, so an animator's root, made after its controller, is destroyed before
        // the controller and clips it uses. The look-up by instance ID skips an object that is
        // already gone, where a stored pointer would dangle.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            if (Object* object = GetInstanceIDMap()->FindObject(*it))
                DestroyObjectImmediate(object);
        }
        // The engine stops last, since the loop above still needs its instance map.
        m_Engine.Stop();
    }

    Vexil::GameObject& MakeObject(const char* name, Vexil::GameObject* parent = nullptr)
    {
        // The null ends the variable list of component names.
        Vexil::GameObject& object = CreateGameObjectWithComponents(name, "Transform", nullptr);
        if (parent != nullptr)
            object.GetTransformPtr()->SetParent(parent->GetTransformPtr());
        else
            m_Made.push_back(object.GetInstanceID());
        // A child is not recorded in m_Made: it is reached through its parent, and only roots are
        // destroyed by name of their ID.
        return object;
    }

    // A clip moving the child's x from `from` to `to` over one second; with `speed`, also a curve of the animator's own
    // parameter "Speed" from speed[0] to speed[1].
    PPtr<AnimationClip> MakeClip(float from, float to, const float* speed = nullptr)
    {
        // The clip is made first, because its own allocator provides the memory for the constant
        // built below.
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Made.push_back(clip->GetInstanceID());
        kinetra::ClipDescription description;
        // A straight curve over the second.
        const auto line = [&description](float start, float end, UInt32 id, UInt32 typeID, bool keepStreamed) {
            ::Keyframe a(0.0f, start), b(1.0f, end);
            // With both slopes equal to the rise per second the curve is straight. From 0 to 2,
            // for example, the slope is 2 and the value at 0.25 s is 0.5.
            a.outSlope = b.inSlope = end - start;
            kinetra::ClipCurveDescription curve;
            const ::Keyframe keys[] = {a, b};
            curve.curve.Assign(keys, keys + 2);
            curve.id = id;
            curve.typeID = typeID;
            curve.keepStreamed = keepStreamed;
            description.curves.push_back(curve);
        };
        // Start and end value of x, y and z; the last two stay at 0.
        const float values[3][2] = {{from, to}, {0, 0}, {0, 0}};
        for (const auto& value : values)
            line(value[0], value[1], HashBindingText("child"), 1, true);
        // A curve on the animator itself has the empty path, and the hash of the parameter's name
        // stands where the position curves have their type.
        if (speed != nullptr)
            line(speed[0], speed[1], HashBindingText(""), NameHash("Speed"), false);
        std::string error;
        const kinetra::BuiltClip built =
            kinetra::BuildClipMuscleConstant(description, clip->GetMuscleClipAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        // The bindings are added in the order of the curves: one for the three of the position,
        // then one for the parameter.
        StoredGenericBinding binding;
        binding.path = HashBindingText("child");
        binding.attribute = 1;  // the position
        binding.classID = 4;
        clip->m_ClipBindingConstant.genericBindings.push_back(binding);
        if (speed != nullptr) {
            StoredGenericBinding parameter;
            parameter.path = HashBindingText("");
            // The same hash as in the curve and in the controller's parameter, which is what ties
            // the three together.
            parameter.attribute = NameHash("Speed");
            // Naming the Animator class makes this a curve on a parameter and not on a transform.
            parameter.classID = UInt16(Animator::GetClassIDStatic());
            clip->m_ClipBindingConstant.genericBindings.push_back(parameter);
        }
        // Handed over once the bindings are complete; the constant lives in the clip's own
        // allocator.
        clip->SetMuscleClip(built.constant, 1);
        return PPtr<AnimationClip>(clip);
    }

    // States Slide (the child's x 0 to 1) and Hold (x at 5), an any-state transition to Hold on trigger "Go";
    // the parameters "Speed" (float), "Go" (trigger) and "Count" (int). With `slideSpeed`, Slide's clip also
    // drives "Speed" between those two values.
    AnimatorController& MakeController(const float* slideSpeed = nullptr)
    {
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectFromClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Made.push_back(controller->GetInstanceID());
        kinetra::ControllerDescription description;
        // One parameter of each of three types, so that each setter can be tried on a wrong type
        // as well.
        description.parameters = {
            {"Speed", kinetra::kFloatType}, {"Go", kinetra::kTriggerType}, {"Count", kinetra::kIntType}};
        kinetra::LayerDescription layer;
        layer.name = "Base";
        kinetra::StateDescription slide;
        slide.name = "Slide";
        // The number refers to the clips array further down: 0 is the moving clip and 1 the one
        // held at 5.
        slide.motion.clip = 0;
        kinetra::StateDescription hold;
        hold.name = "Hold";
        hold.motion.clip = 1;
        // No default state is named; the tests find the controller in Slide, the first of the
        // list.
        layer.states = {slide, hold};
        kinetra::TransitionDescription go;
        go.destination = "Hold";
        // Without a duration there is no blend: the child's x jumps from Slide's value to 5.
        go.duration = 0;
        // The condition tests a trigger, so the threshold of 0 plays no part.
        go.conditions.push_back({kinetra::kConditionIf, "Go", 0});
        layer.anyStateTransitions.push_back(go);
        description.layers.push_back(layer);
        std::string error;
        const kinetra::BuiltController built =
            kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        // In the order of the description's clip numbers.
        const PPtr<AnimationClip> clips[] = {MakeClip(0, 1, slideSpeed), MakeClip(5, 5)};
        // The constant refers to clips by their place in leafClips, so the asset list has to
        // follow that order and not the order of the description.
        for (SInt32 leaf : built.leafClips)
            controller->m_AnimationClips.push_back(clips[leaf]);
        controller->SetConstant(built.constant, 4096);
        // Comes last, when the clips and the constant can be used together.
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }

    // The root with the animator, its child "child".
    Animator& MakeAnimator(AnimatorController* controller)
    {
        Vexil::GameObject& root = MakeObject("root");
        // Overwritten by each call, so a test with several animators must save the pointer before
        // it makes the next one.
        m_Child = MakeObject("child", &root).GetTransformPtr();
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
        animator->m_Controller = controller;
        // The controller is set before this call, which binds the animator and lists it with the
        // manager.
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animator;
    }

    // Runs the passes for one animator outside the player's frame slots. The delta goes in for
    // both time arguments, and the results can be read as soon as the call returns.
    static void Step(Animator& animator, float delta)
    {
        Animator* one = &animator;
        UpdateAnimators(&one, 1, true, true, delta, delta);
    }

    EngineTestScope m_Engine;
    // Instance IDs of the root objects and assets in the order they were made; TearDown relies on
    // that order.
    std::vector<SInt32> m_Made;
    Transform* m_Child = nullptr;
};

#if !VEXIL_MALLOC_PASSTHROUGH
// Counts, label by label, the labelled allocations made while it lives: each label's allocator is stood in for by
// one that counts and forwards (every request of up to 16-byte alignment reaches the label's allocator through
// it). TempAlloc, the calling thread's stack, is left alone: the frame passes' temporary lists live there.
class LabelAllocationCounter {
public:
    LabelAllocationCounter()
    {
        // Every stand-in is made before the first goes in: the counter's own allocations are not counted.
        for (int label = 0; label < kMemLabelCount; ++label) {
            BaseAllocator* allocator = LabelFastPath::g_Entries[label].allocator;
            // A label that has no allocator, or is TempAlloc, keeps a null entry here, and the
            // later loops pass it over.
            if (label != kMemTempAlloc && allocator != nullptr)
                m_Counting[label] = std::make_unique<Counting>(allocator);
        }
        for (int label = 0; label < kMemLabelCount; ++label) {
            if (m_Counting[label] != nullptr)
                LabelFastPath::g_Entries[label].allocator = m_Counting[label].get();
        }
    }
    ~LabelAllocationCounter() { Stop(); }
    // Puts the labels' own allocators back; the counts stay.
    void Stop()
    {
        // Each round writes the same original allocator, so the destructor's second call after an
        // explicit Stop changes nothing.
        for (int label = 0; label < kMemLabelCount; ++label) {
            if (m_Counting[label] != nullptr)
                LabelFastPath::g_Entries[label].allocator = m_Counting[label]->target;
        }
    }
    // A copy would have its own claim on the global table, so none can be made.
    LabelAllocationCounter(const LabelAllocationCounter&) = delete;
    LabelAllocationCounter& operator=(const LabelAllocationCounter&) = delete;

    // Lets a test check that a label is watched at all, since the count of an unwatched one is 0
    // whatever happens.
    bool Counts(MemoryLabel label) const { return m_Counting[label] != nullptr; }
    // "label: n" for each label that allocated, or "" (after Stop).
    std::string Report() const
    {
        std::string text;
        for (int label = 0; label < kMemLabelCount; ++label) {
            // Labels with a count of 0 are left out, so an empty text means that no watched label
            // allocated.
            if (m_Counting[label] != nullptr && m_Counting[label]->count.load() != 0)
                text += std::string(GetMemoryLabelName(MemoryLabel(label))) + ": " +
                        std::to_string(m_Counting[label]->count.load()) + "\n";
        }
        return text;
    }

private:
    struct Counting : BaseAllocator {
        explicit Counting(BaseAllocator* to) : BaseAllocator("counting"), target(to) {}
        void* Allocate(size_t size, size_t alignment) override
        {
            ++count;
            return target->Allocate(size, alignment);
        }
        void* Reallocate(void* pointer, size_t size, size_t alignment) override
        {
            // Counts even if the block stays where it is, because a growing buffer is just what
            // the test looks for.
            ++count;
            return target->Reallocate(pointer, size, alignment);
        }
        // Frees are forwarded but not counted.
        void Deallocate(void* pointer) override { target->Deallocate(pointer); }
        bool DeallocateIfOwned(void* pointer) override { return target->DeallocateIfOwned(pointer); }
        bool Contains(const void* pointer) override { return target->Contains(pointer); }
        size_t GetPtrSize(const void* pointer) override { return target->GetPtrSize(pointer); }
        // Not owned: the label's real allocator, which Stop writes back into the table.
        BaseAllocator* target;
        // Atomic, because several threads may allocate under one label at the same time.
        std::atomic<int> count{0};
    };
    // One slot per label, null where the label is left alone.
    std::unique_ptr<Counting> m_Counting[kMemLabelCount];
};

// The memory system set up as the player sets it up (the labels' allocators, the main thread's stack), for this
// suite's process alone.
class AnimatorAllocationTest : public AnimatorTest {
protected:
    void SetUp() override
    {
        // Done before the engine starts, so that the start already finds the memory system set up.
        MemorySystem::Get().InitializeThreadTempAllocator(0);
        AnimatorTest::SetUp();
    }
};
#endif

// The hook is a plain function without state, so the virtual time has to live outside the fixture.
double s_AnimatorVirtualNow = 0.0;
double AnimatorVirtualClock() { return s_AnimatorVirtualNow; }

// The player's time manager on a virtual clock, for the frame slots' own deltas.
class AnimatorTimeTest : public AnimatorTest {
protected:
    void SetUp() override
    {
        // Starts its own list instead of calling the base SetUp, because the Player module has to
        // be part of it.
        m_Engine.Start({Module::Objects, Module::Player, Module::Renderers, Module::Meshes, Module::MeshRenderers,
                        Module::Animation, Module::Animator});
        s_AnimatorVirtualNow = 10.0;
        // Installed before the time manager is made, so the manager never reads the real clock.
        // SetUp puts the time back to 10 for each test.
        SetPlayerClockHooks({.getTimeSinceStartup = AnimatorVirtualClock});
        m_Time = static_cast<TimeManager*>(
            CreateObjectFromClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->AwakeFromLoad(4);
        // The frame slots read their deltas through the manager context, so the time manager is
        // registered there.
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // Unregistered before it is deleted, so the context holds no dangling pointer while the
        // rest is torn down.
        GetManagerContext().SetManager(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        ResetPlayerHooks();
        AnimatorTest::TearDown();
    }
    // One frame of the given real time: the time manager's update, then the normal slots.
    void Frame(double seconds)
    {
        // The clock moves before Update, which takes the difference as the frame's real time:
        // after Frame(0.1) the unscaled delta is 0.1, after Frame(0) it is 0.
        s_AnimatorVirtualNow += seconds;
        m_Time->Update();
        // Pass 1 comes before pass 2, and both come after the time manager, whose deltas they use.
        GetPlayerFrameCallbacks().slots[kFrameCallbackAnimatorsPass1]();
        GetPlayerFrameCallbacks().slots[kFrameCallbackAnimatorsPass2]();
    }
    TimeManager* m_Time = nullptr;
};

// The stored layout of version 2: whether it animates physics decides the update mode.
struct Version2Animator {
    // The values differ from case to case only in m_AnimatePhysics and m_UpdateMode; the others
    // are there to show that the fields around them are still read at the right place.
    PPtr<Object> m_GameObject;
    UInt8 m_Enabled = 1;
    PPtr<Object> m_Avatar;
    PPtr<Object> m_Controller;
    SInt32 m_CullingMode = 1;
    SInt32 m_UpdateMode = 0;
    bool m_ApplyRootMotion = true;
    bool m_AnimatePhysics = true;
    static const char* GetTypeString() { return "Animator"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Written into the data as its version, which is what sends the reader down the path for
        // older data.
        transfer.DeclareVersion(2);
        // The order of these calls is the order of the bytes, so it must not change.
        transfer.Transfer(m_GameObject, "m_GameObject");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // Pads the one-byte m_Enabled, so that the next reference starts on a multiple of four
        // bytes.
        transfer.AlignTo4();
        transfer.Transfer(m_Avatar, "m_Avatar");
        transfer.Transfer(m_Controller, "m_Controller");
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
        transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
        // Pads the two flags, which end the layout.
        transfer.AlignTo4();
    }
};

}  // namespace

TEST_F(AnimatorTest, OlderDataThatAnimatesPhysicsReadsAsTheFixedUpdateMode)
{
    for (const bool physics : {true, false}) {
        Version2Animator old;
        old.m_AnimatePhysics = physics;
        // The stored mode contradicts the flag in both rounds: with physics it says 0 and must
        // read as fixed, without it says 1 and must read as scaled.
        old.m_UpdateMode = physics ? 0 : 1;  // what the stored mode said is overruled
        // The bytes and the type tree below come from the same old struct, so the reader sees the
        // old layout and not the current one.
        const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(old, "Animator");
        TypeTree tree;
        SerializationTest::GenerateTypeTree(old, "Animator", tree);
        auto* animator = static_cast<Animator*>(
            CreateObjectFromClassID(Animator::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        SerializationTest::ReadChecked(*animator, "Animator", bytes, tree);
        EXPECT_EQ(animator->m_UpdateMode, physics ? kUpdateFixedDelta : kUpdateScaledDelta);
        // Checked beside the mode to show that the upgrade leaves its neighbours as stored.
        EXPECT_EQ(animator->m_CullingMode, 1);
        EXPECT_TRUE(animator->m_ApplyRootMotion);
        // Not recorded in m_Made, so each round deletes its own animator.
        DeleteObject(animator);
    }
}

TEST_F(AnimatorTest, CullingFollowsTheRenderersAndLetsGoOfThemWithTheAnimator)
{
    AnimatorController& controller = MakeController();
    // The tree is put together by hand, since MakeAnimator would wake the animator before the
    // child has its renderer.
    Vexil::GameObject& root = MakeObject("root");
    Vexil::GameObject& child = MakeObject("child", &root);
    m_Child = child.GetTransformPtr();
    auto* renderer = static_cast<Renderer*>(AddComponent(child, MeshRenderer::GetClassIDStatic(), nullptr, nullptr));
    auto* animator = static_cast<Animator*>(AddComponent(root, Animator::GetClassIDStatic(), nullptr, nullptr));
    animator->m_Controller = &controller;
    // Set before the awake call, which gathers the renderers to watch.
    animator->m_CullingMode = kSkipWriteBackWhenHidden;
    animator->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(animator->GetRenderers().size(), 1u);
    EXPECT_TRUE(animator->IsVisible()) << "the renderers keep the visibility of culling mode 0 until they tell";
    // The test calls the visibility events itself; nothing is drawn here.
    renderer->BecameInvisible();
    EXPECT_FALSE(animator->IsVisible());

    // Hidden: the state machine advances, nothing is written.
    Step(*animator, 0.5f);
    EXPECT_EQ(m_Child->GetLocalPosition().x, 0.0f);
    AnimatorStateInfo state;
    ASSERT_TRUE(animator->GetStateInfo(0, 0, state));
    // Half a second of a one-second clip, although the position above stayed at 0.
    EXPECT_NEAR(state.m_NormalizedTime, 0.5f, 1e-5f);
    renderer->BecameVisible();
    EXPECT_TRUE(animator->IsVisible());
    // The hidden half second counts: 0.5 + 0.25 gives x 0.75, so the animation catches up instead
    // of going on from where it was last seen.
    Step(*animator, 0.25f);
    EXPECT_NEAR(m_Child->GetLocalPosition().x, 0.75f, 1e-4f);
    // Hidden again, so that from here on only the second renderer can make the animator visible.
    renderer->BecameInvisible();
    EXPECT_FALSE(animator->IsVisible());

    // A watched renderer that goes is dropped, and the visibility is that of the others.
    Vexil::GameObject& other = MakeObject("other", &root);
    auto* second = static_cast<Renderer*>(AddComponent(other, MeshRenderer::GetClassIDStatic(), nullptr, nullptr));
    // The new renderer came after the awake call, so the list has to be gathered again.
    animator->SetupCulling();
    ASSERT_EQ(animator->GetRenderers().size(), 2u);
    // One visible renderer out of two is enough.
    second->BecameVisible();
    EXPECT_TRUE(animator->IsVisible());
    // Its going must both shorten the list and bring the visibility up to date; a kept result
    // would still say visible.
    DestroyObjectImmediate(second);
    ASSERT_EQ(animator->GetRenderers().size(), 1u);
    EXPECT_EQ(animator->GetRenderers()[0], renderer);
    EXPECT_FALSE(animator->IsVisible()) << "the one left is hidden";

    // The animator goes first: its callbacks go with it, so the renderer's later events reach nothing.
    DestroyObjectImmediate(animator);
    // A callback left behind would run on the destroyed animator here.
    renderer->BecameVisible();
    renderer->BecameInvisible();
    DestroyObjectImmediate(renderer);
}

// A plain test without the fixture, since hashing needs no running engine.
TEST(AnimatorHashTest, NamesHashTheirUTF8BytesAsZlibDoes)
{
    struct Case {
        const char* name;
        UInt32 hash;
    };
    // The accented name has its bytes written out, so the test does not depend on the encoding of
    // the source; a null name hashes like an empty one.
    const Case cases[] = {
        {"abc", 0x352441C2u},
        {"Base.Idle", 0xAC369F07u},
        {"Caf\xC3\xA9", 0x596C6DB1u},  // "Café": the two bytes of its last letter
        {"", 0},
        {nullptr, 0},
    };
    // The null name is replaced in the message, because streaming a null character pointer is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(UInt32(AnimatorStringToHash(c.name)), c.hash) << (c.name != nullptr ? c.name : "null");
}

TEST_F(AnimatorTest, TheFramePassesPlayTheControllerOntoTheHierarchy)
{
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    // An index of -1 stands for not being in that list.
    EXPECT_NE(animator.m_NormalListIndex, -1) << "enabled, active and given a controller: listed";
    EXPECT_TRUE(animator.OwnsDefaultAvatar()) << "no avatar: a default one of its own";

    Step(animator, 0.5f);
    EXPECT_NEAR(m_Child->GetLocalPosition().x, 0.5f, 1e-4f);
    AnimatorStateInfo state;
    ASSERT_TRUE(animator.GetStateInfo(0, 0, state));
    EXPECT_EQ(UInt32(state.m_FullPath), NameHash("Base.Slide"));
    // Half a second of a one-second clip.
    EXPECT_NEAR(state.m_NormalizedTime, 0.5f, 1e-5f);
    EXPECT_FALSE(animator.GetStateInfo(0, 1, state)) << "no transition runs";

    // A trigger set twice before the state machine runs is consumed once.
    EXPECT_EQ(animator.SetTrigger(SInt32(NameHash("Go"))), kAnimatorSetOK);
    EXPECT_EQ(animator.SetTrigger(SInt32(NameHash("Go"))), kAnimatorSetOK);
    Step(animator, 0.1f);
    // Starts as true, so the false below can only come from the call.
    bool go = true;
    EXPECT_EQ(animator.GetBool(SInt32(NameHash("Go")), go), kAnimatorSetOK);
    EXPECT_FALSE(go) << "consumed by the transition";
    // One more frame, after which Hold is the current state and its clip gives x 5.
    Step(animator, 0.1f);
    ASSERT_TRUE(animator.GetStateInfo(0, 0, state));
    EXPECT_EQ(UInt32(state.m_FullPath), NameHash("Base.Hold"));
    EXPECT_NEAR(m_Child->GetLocalPosition().x, 5.0f, 1e-4f);
}

TEST_F(AnimatorTest, ParameterSettersAnswerTheirCodesAndChangeNothingOnFailure)
{
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    struct Case {
        const char* name;
        int trigger;
        int floatSet;
    };
    // One row per kind of answer for the two setters: the right type, an unknown name, and an
    // existing name of another type.
    const Case cases[] = {
        {"Go", kAnimatorSetOK, kAnimatorSetTypeMismatch},
        {"Nope", kAnimatorSetNotFound, kAnimatorSetNotFound},
        {"Count", kAnimatorSetTypeMismatch, kAnimatorSetTypeMismatch},
        {"Speed", kAnimatorSetTypeMismatch, kAnimatorSetOK},
    };
    for (const Case& c : cases) {
        // Names the parameter in a failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(animator.ResetTrigger(SInt32(NameHash(c.name))), c.trigger);
        // Three of the four rows must be refused, so the 0.75 read back below comes from the Speed
        // row alone.
        EXPECT_EQ(animator.SetFloat(SInt32(NameHash(c.name)), 0.75f), c.floatSet);
    }
    float speed = 0;
    EXPECT_EQ(animator.GetFloat(SInt32(NameHash("Speed")), speed), kAnimatorSetOK);
    // Compared exactly: the value is stored and read back without arithmetic, as no frame runs in
    // between.
    EXPECT_EQ(speed, 0.75f);
    EXPECT_EQ(Animator::ParameterErrorText(kAnimatorSetNotFound, "Nope"), "Parameter 'Nope' does not exist.");
    EXPECT_EQ(Animator::ParameterErrorText(kAnimatorSetTypeMismatch, "Count"),
              "Parameter type 'Count' does not match.");
    EXPECT_EQ(Animator::ParameterErrorText(kAnimatorSetDrivenByCurve, "Speed"),
              "Parameter 'Speed' is controlled by a curve.");

    LogCapture log;
    // The controller has one layer, so 0 is the only valid index; 1 and -1 each log an error,
    // which makes the two counted below.
    EXPECT_TRUE(animator.ValidateLayerIndex(0));
    EXPECT_FALSE(animator.ValidateLayerIndex(1)) << "the layer count itself";
    EXPECT_FALSE(animator.ValidateLayerIndex(-1));
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Invalid Layer Index"), 2);

    // The parameters go with the binding, so even a name that exists gets the code for an animator
    // that is not bound.
    animator.Unbind();
    EXPECT_EQ(animator.SetTrigger(SInt32(NameHash("Go"))), kAnimatorSetNotInitialized) << "the setter does not bind";
}

// A parameter a clip's curve drives (a curve of the animator itself on the parameter's name) takes its value from
// the curve: its setter answers 4 and changes nothing, while the parameters no curve drives still take theirs.
TEST_F(AnimatorTest, AParameterDrivenByAClipCurveRefusesItsSetter)
{
    // The parameter rises by 2 a second: 0.5 after the first step of 0.25 s and 1 after the
    // second.
    const float speed[2] = {0.0f, 2.0f};
    AnimatorController& controller = MakeController(speed);
    Animator& animator = MakeAnimator(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    // The curve has to be evaluated once before its value can be compared.
    Step(animator, 0.25f);
    const SInt32 id = SInt32(NameHash("Speed"));
    // The 9 lies outside the curve's range of 0 to 2, so it could not be mistaken for one of its
    // values.
    EXPECT_EQ(animator.SetFloat(id, 9.0f), kAnimatorSetDrivenByCurve);
    float value = -1;
    EXPECT_EQ(animator.GetFloat(id, value), kAnimatorSetOK);
    EXPECT_NEAR(value, 0.5f, 1e-5f) << "the curve's value a quarter in";
    // The next frame shows that the refused value has not slipped in later either.
    Step(animator, 0.25f);
    EXPECT_EQ(animator.GetFloat(id, value), kAnimatorSetOK);
    EXPECT_NEAR(value, 1.0f, 1e-5f) << "still the curve's, half way";
    EXPECT_EQ(animator.SetTrigger(SInt32(NameHash("Go"))), kAnimatorSetOK) << "no curve drives the trigger";
    EXPECT_EQ(Animator::ParameterErrorText(kAnimatorSetDrivenByCurve, "Speed"),
              "Parameter 'Speed' is controlled by a curve.");
}

TEST_F(AnimatorTest, AControllerChangeUnbindsAndTheNextPassRebinds)
{
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    MessageData data;
    // Sent through the controller's own list of users, the way the animator hears of a change.
    controller.GetUserList().SendMessage(kOnDidModifyAnimatorController, data);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_FALSE(animator.OwnsDefaultAvatar()) << "the default avatar goes with the binding";
    // The pass binds and evaluates in the same call, so the whole 0.25 s shows in the position
    // instead of being lost to the binding.
    Step(animator, 0.25f);
    EXPECT_TRUE(animator.IsInitialized());
    EXPECT_NEAR(m_Child->GetLocalPosition().x, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, DisablingOrDeactivatingLeavesTheManagerAndOnlyAControllerRejoins)
{
    AnimatorController& controller = MakeController();
    Animator& animator = MakeAnimator(&controller);
    ASSERT_NE(animator.m_NormalListIndex, -1);
    // Switching off only has to take the animator out of the list; the stronger step, which also
    // unbinds, is the deactivation below.
    animator.SetEnabled(false);
    EXPECT_EQ(animator.m_NormalListIndex, -1);
    animator.SetEnabled(true);
    EXPECT_NE(animator.m_NormalListIndex, -1);
    animator.GetGameObject().SetActive(false);
    EXPECT_EQ(animator.m_NormalListIndex, -1);
    EXPECT_FALSE(animator.IsInitialized()) << "deactivation unbinds";
    animator.GetGameObject().SetActive(true);
    EXPECT_NE(animator.m_NormalListIndex, -1);

    // Taking the controller away delists the animator although it is still enabled and active.
    animator.SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator.m_NormalListIndex, -1);
    animator.SetEnabled(false);
    // Enabling would normally list it, but the missing controller holds it back.
    animator.SetEnabled(true);
    EXPECT_EQ(animator.m_NormalListIndex, -1) << "no controller: not listed";
    // Changed while the animator is in neither list, so the list is chosen by the new mode when
    // the controller comes back.
    animator.m_UpdateMode = kUpdateFixedDelta;
    animator.SetRuntimeAnimatorController(&controller);
    EXPECT_EQ(animator.m_NormalListIndex, -1);
    EXPECT_NE(animator.m_PhysicsListIndex, -1) << "fixed delta: the physics list";
}

TEST_F(AnimatorTest, FiftyAnimatorsOnWorkersFollowTheMainThreadsTriggersAndSwitches)
{
    // Run under the tsan preset too: the jobs touch only their own animator while the main thread, between the
    // passes, sets triggers and switches animators off and on.
    DestroyJobScheduler();
    // Replaces the scheduler by one with workers, which evaluate the animators side by side.
    CreateJobScheduler(4);
    AnimatorController& controller = MakeController();
    std::vector<Animator*> animators;
    std::vector<Transform*> children;
    for (int i = 0; i < 50; ++i) {
        animators.push_back(&MakeAnimator(&controller));
        // Saved here, because m_Child is replaced with each new animator.
        children.push_back(m_Child);
    }
    for (int frame = 0; frame < 300; ++frame) {
        for (size_t i = 0; i < animators.size(); ++i) {
            // Spreads the triggers: animator i gets one on each seventh frame, starting at i % 7,
            // so a frame finds some animators in transition and others not.
            if (frame % 7 == int(i % 7))
                animators[i]->SetTrigger(SInt32(NameHash("Go")));
            // Each eleventh frame switches the animator over. As 7 and 11 have no common factor,
            // triggers and switches meet in every combination within 77 frames.
            if (frame % 11 == int(i % 11))
                animators[i]->SetEnabled(!animators[i]->GetEnabled());
        }
        // A copy of the manager's list is handed to the passes, so they do not depend on that list
        // staying as it is.
        dynamic_array<Animator*> listed(kMemTempAlloc);
        listed.assign(GetAnimatorManager()->GetNormalList().begin(), GetAnimatorManager()->GetNormalList().end());
        UpdateAnimators(listed.data(), listed.size(), true, true, 1.0f / 60, 1.0f / 60);
    }
    for (size_t i = 0; i < animators.size(); ++i) {
        SCOPED_TRACE(i);
        // Within 300 frames an animator with i % 11 of 0, 1 or 2 is switched 28 times and ends
        // enabled; the others are switched 27 times, end disabled and are not checked.
        if (animators[i]->GetEnabled() && animators[i]->IsInitialized()) {
            EXPECT_NEAR(children[i]->GetLocalPosition().x, 5.0f, 1e-4f) << "the trigger took it to Hold";
        }
    }
    // The workers end before the tear-down destroys the animators.
    DestroyJobScheduler();
}

TEST_F(AnimatorTest, BehaviourRangesPastTheirListsEndThere)
{
    AnimatorController& controller = MakeController();
    // The getter is const, so the cast is needed to plant the ranges; it happens before an
    // animator binds to the controller.
    auto& description =
        const_cast<StateMachineBehaviourVectorDescription&>(controller.GetStateMachineBehaviourVectorDescription());
    StateBehaviourRange whole;
    // The state's hash and the layer together make the key of a range.
    whole.first.m_StateID = NameHash("Base.Slide");
    whole.first.m_LayerIndex = 0;
    whole.second.m_StartIndex = 1;
    // 1 + 0xFFFFFFFF is 0 in 32 bits, so an end computed that way would lie before the start. The
    // range has to stop at the end of the three indices instead.
    whole.second.m_Count = 0xFFFFFFFFu;  // start + count wraps in 32 bits
    description.m_StateMachineBehaviourRanges = {whole};
    // Starting at 1, the range covers 7 and 0xFFFFFFFF, both past the end of an empty list of
    // instances, so the message reaches nobody and the answer is false.
    description.m_StateMachineBehaviourIndices = {0, 7, 0xFFFFFFFFu};  // no instance answers any of them
    Animator& animator = MakeAnimator(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    AnimatorStateInfo state;
    EXPECT_FALSE(animator.DispatchBehaviourMessage(NameHash("Base.Slide"), 0, kinetra::kOnStateEnter, &state, 0));
    EXPECT_FALSE(animator.DispatchBehaviourMessage(NameHash("Base.Slide"), 1, kinetra::kOnStateEnter, &state, 0))
        << "the layer is part of the key";
    Step(animator, 0.1f);  // no behaviour instances: the passes send nothing
    EXPECT_TRUE(animator.IsInitialized());
}

// With time stopped (scale 0) the normal slots still run while real time advances: an unscaled animator by the
// real delta, the others by 0 (their state machines still take transitions); a frame in which no real time passes
// runs nothing.
TEST_F(AnimatorTimeTest, WithTimeStoppedTheNormalPassesRunByTheRealDeltaOrByZero)
{
    ASSERT_NE(GetPlayerFrameCallbacks().slots[kFrameCallbackAnimatorsPass1], nullptr);
    AnimatorController& controller = MakeController();
    Animator& scaled = MakeAnimator(&controller);
    // Saved before the second MakeAnimator replaces m_Child.
    Transform* scaledChild = m_Child;
    Animator& unscaled = MakeAnimator(&controller);
    Transform* unscaledChild = m_Child;
    unscaled.m_UpdateMode = kUpdateUnscaledDelta;
    // Three frames bring the clock into steady running. After that the test compares differences,
    // so it does not matter how far the animators have come.
    for (int f = 0; f < 3; ++f)
        Frame(0.02);
    // Running time: each moves by its own delta of the frame.
    float scaledStart = scaledChild->GetLocalPosition().x;
    // The two start values are kept apart, since the animators run by different deltas.
    float unscaledStart = unscaledChild->GetLocalPosition().x;
    Frame(0.02);
    EXPECT_NEAR(scaledChild->GetLocalPosition().x - scaledStart, m_Time->GetDeltaTime(), 1e-5f);
    EXPECT_NEAR(unscaledChild->GetLocalPosition().x - unscaledStart, float(m_Time->GetUnscaledDeltaTime()), 1e-5f);
    EXPECT_GT(m_Time->GetDeltaTime(), 0.0f);
    scaledStart = scaledChild->GetLocalPosition().x;
    unscaledStart = unscaledChild->GetLocalPosition().x;

    m_Time->SetTimeScale(0);
    // Five times the earlier frame, so a real delta cannot be confused with a leftover 0.02.
    Frame(0.1);
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
    EXPECT_NEAR(m_Time->GetUnscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_NEAR(scaledChild->GetLocalPosition().x, scaledStart, 1e-6f) << "moved by 0";
    EXPECT_NEAR(unscaledChild->GetLocalPosition().x, unscaledStart + 0.1f, 1e-4f) << "moved by the real delta";

    // No real time: nothing runs, so the trigger waits.
    ASSERT_EQ(scaled.SetTrigger(SInt32(NameHash("Go"))), kAnimatorSetOK);
    // The clock stands still, so neither pass may run and both positions stay.
    Frame(0);
    // Starts as false, so the true below has to come from the animator.
    bool go = false;
    EXPECT_EQ(scaled.GetBool(SInt32(NameHash("Go")), go), kAnimatorSetOK);
    EXPECT_TRUE(go) << "no pass ran";
    EXPECT_NEAR(unscaledChild->GetLocalPosition().x, unscaledStart + 0.1f, 1e-4f);

    // Real time again: the stopped animator's pass of delta 0 takes the transition and writes Hold's value.
    Frame(0.1);
    EXPECT_EQ(scaled.GetBool(SInt32(NameHash("Go")), go), kAnimatorSetOK);
    EXPECT_FALSE(go);
    // Hold is reached in a pass of delta 0 because the transition has no duration, and its clip is
    // at 5 at any time.
    EXPECT_NEAR(scaledChild->GetLocalPosition().x, 5.0f, 1e-4f);
    // Two frames of 0.1 s make 0.2; the frame without real time added nothing.
    EXPECT_NEAR(unscaledChild->GetLocalPosition().x, unscaledStart + 0.2f, 1e-4f);
}

// Once bound, an animator of the whole-engine scene's kind of controller (a state machine of a clip and a 1D tree of
// three clips on a float, an any-state transition on a trigger, an override layer masked to one transform at
// weight 0.5) evaluates 600 frames, through its transitions and back, without one labelled allocation.
#if !VEXIL_MALLOC_PASSTHROUGH
TEST_F(AnimatorAllocationTest, SixHundredFramesAfterBindingAllocateNothing)
{
    // Built here and not by MakeController, because it takes more states and a second layer.
    auto* controller = static_cast<AnimatorController*>(
        CreateObjectFromClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
    m_Made.push_back(controller->GetInstanceID());
    kinetra::ControllerDescription description;
    description.parameters = {{"Speed", kinetra::kFloatType}, {"Wave", kinetra::kTriggerType}};
    kinetra::LayerDescription base;
    base.name = "Base";
    kinetra::StateDescription idle;
    idle.name = "Idle";
    // Clip numbers run through the whole description: 0 to 2 for Idle and the tree, 3 for Wave, 4
    // for the upper layer.
    idle.motion.clip = 0;
    kinetra::TransitionDescription toMove;
    toMove.destination = "Move";
    // Together with the opposite condition on the way back this leaves Speed at exactly 0.1
    // without a transition in either direction.
    toMove.conditions.push_back({kinetra::kConditionGreater, "Speed", 0.1f});
    idle.transitions.push_back(toMove);
    kinetra::StateDescription move;
    move.name = "Move";
    // A parameter with children in place of a single clip makes the motion a blend tree.
    move.motion.parameter = "Speed";
    for (int c = 0; c < 3; ++c) {
        kinetra::MotionDescription child;
        child.clip = c;
        move.motion.children.push_back(child);
        // The thresholds are 0, 0.5 and 1. The 0.6 set later lies between the second and the
        // third, so two clips are blended.
        move.motion.thresholds.push_back(0.5f * float(c));
    }
    kinetra::TransitionDescription toIdle;
    toIdle.destination = "Idle";
    toIdle.conditions.push_back({kinetra::kConditionLess, "Speed", 0.1f});
    move.transitions.push_back(toIdle);
    kinetra::StateDescription wave;
    wave.name = "Wave";
    wave.motion.clip = 3;
    kinetra::TransitionDescription back;
    back.destination = "Idle";
    // Wave leaves by time alone, with no condition: after one full run of its one-second clip.
    back.hasExitTime = true;
    back.exitTime = 1;
    wave.transitions.push_back(back);
    base.states = {idle, move, wave};
    kinetra::TransitionDescription toWave;
    toWave.destination = "Wave";
    // About six frames at 60 a second, so the counted frames include some in which two states are
    // evaluated and blended.
    toWave.duration = 0.1f;
    toWave.conditions.push_back({kinetra::kConditionIf, "Wave", 0});
    base.anyStateTransitions.push_back(toWave);
    kinetra::LayerDescription upper;
    upper.name = "Upper";
    // At half weight the base layer still shows through, so both layers have to be evaluated and
    // mixed.
    upper.defaultWeight = 0.5f;
    upper.mask = {{"child", 1.0f}};
    kinetra::StateDescription lean;
    lean.name = "Lean";
    lean.motion.clip = 4;
    upper.states = {lean};
    // Base comes first and is therefore layer 0, the one asked about below.
    description.layers = {base, upper};
    std::string error;
    const kinetra::BuiltController built =
        kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
    ASSERT_NE(built.constant, nullptr) << error;
    const PPtr<AnimationClip> clips[] = {MakeClip(0, 0), MakeClip(0, 1), MakeClip(0, 2), MakeClip(3, 4),
                                         MakeClip(-1, -1)};
    // As in MakeController, the asset list follows the order of the built constant.
    for (SInt32 leaf : built.leafClips)
        controller->m_AnimationClips.push_back(clips[leaf]);
    controller->SetConstant(built.constant, 4096);
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    Animator& animator = MakeAnimator(controller);
    ASSERT_TRUE(animator.IsInitialized());
    Step(animator, 1.0f / 60);  // binds and evaluates the first frame

    AnimatorStateInfo state;
    bool waved = false;
    // Starts after the binding and the first evaluation, so memory that is set up once does not
    // count.
    LabelAllocationCounter counter;
    // Without this check an unwatched label would give a count of 0 and the test would pass
    // without proving anything.
    ASSERT_TRUE(counter.Counts(kMemAnimation)) << "the labels' allocators are set up";
    // Frame 1 was the step above, which leaves 599 counted ones.
    for (int frame = 2; frame <= 600; ++frame) {
        // The run in order: Speed 0.6 at frame 20 leads to Move, the trigger at 50 to Wave, whose
        // end leads to Idle and, with Speed still up, to Move again. Speed 0 at 300 brings it back
        // to Idle for the rest.
        if (frame == 20)
            animator.SetFloat(SInt32(NameHash("Speed")), 0.6f);
        if (frame == 50)
            animator.SetTrigger(SInt32(NameHash("Wave")));
        if (frame == 300)
            animator.SetFloat(SInt32(NameHash("Speed")), 0.0f);
        Step(animator, 1.0f / 60);
        // Looked for in each frame, because Wave has long been left by the end of the loop.
        if (animator.GetStateInfo(0, 0, state) && UInt32(state.m_FullPath) == NameHash("Base.Wave"))
            waved = true;
    }
    // Stopped before the report is put together, so the test's own strings stay out of the count.
    counter.Stop();
    const std::string allocations = counter.Report();
    EXPECT_EQ(allocations, "") << "labelled allocations in 599 frames";
    EXPECT_TRUE(waved) << "the frames went through the any-state transition";
    ASSERT_TRUE(animator.GetStateInfo(0, 0, state));
    EXPECT_EQ(UInt32(state.m_FullPath), NameHash("Base.Idle")) << "and back, with the speed down again";

    // The count sees the animator's own memory: binding again allocates under the animation label.
    MessageData data;
    // Unbinds the animator before the second counter starts, so that counter sees only what the
    // next step allocates.
    controller->GetUserList().SendMessage(kOnDidModifyAnimatorController, data);
    LabelAllocationCounter rebind;
    Step(animator, 1.0f / 60);
    rebind.Stop();
    EXPECT_TRUE(animator.IsInitialized());
    // Looks only for the label's name: how often binding allocates may change, but it must show up
    // here, or the empty report above would mean nothing.
    EXPECT_NE(rebind.Report().find(GetMemoryLabelName(kMemAnimation)), std::string::npos) << rebind.Report();
}
#endif
