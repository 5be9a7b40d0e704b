// The Animator as scripts reach it: the name hash, the state and transition records' name tests and bits, the
// animator's side of the AnimationEvent, and the state machine behaviours' messages (delivery order, a behaviour
// that unbinds the animator, a throwing one, a disabled one, an unknown message, immediate destruction forbidden
// while they run, the sub-state machines' messages).
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorRegistration.h"
#include "Runtime/Kinetra/ControllerBuilder.h"
#include "Runtime/Kinetra/TestSupport/KinetraTestControllers.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace AnimatorBindingTest {

// The messages received, in order. Tests mostly compare the whole list, so a missing, extra or
// swapped message fails. It is global because the behaviours are made by the engine and have no
// link to the fixture.
std::vector<std::string> g_Calls;
::Animator* g_Unbinds = nullptr;  // the animator a "Cut" behaviour takes the controller from

// The state record carries hashes, not text, so the name cannot be read back from it. The one
// expected name is tested instead, and any other state gives "?".
std::string StateText(VexilEngine::AnimatorStateInfo& state)
{
    return state.IsName(Transil::String::New("Slide")) ? "Slide" : "?";
}

// Takes the controller away from its own animator in the middle of a message, to show what becomes
// of the behaviours queued after it.
struct CutBehaviour : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(CutBehaviour);
    void OnStateEnter(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo state, int32_t layer)
    {
        // Noted before the unbinding, so the entry is in the list whatever the unbinding does.
        g_Calls.push_back("cut enter " + StateText(state) + " " + std::to_string(layer));
        // Null unless a test sets it, in which case entering a state just leaves a note.
        if (g_Unbinds != nullptr)
            g_Unbinds->SetRuntimeAnimatorController(nullptr);
    }
};
TRANSIL_DEFINE_CLASS(CutBehaviour, "Game", "CutBehaviour", "TestScripts", VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateEnter);
}

// Throws from its update after leaving a note, which proves that the method was reached and that
// the exception came from inside it.
struct ThrowingBehaviour : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(ThrowingBehaviour);
    void OnStateUpdate(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t)
    {
        g_Calls.push_back("throw update");
        Transil::ThrowInvalidOperation("update failed");
    }
};
TRANSIL_DEFINE_CLASS(ThrowingBehaviour, "Game", "ThrowingBehaviour", "TestScripts", VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateUpdate);
}

// A plain listener, placed after the behaviours that misbehave to show whether messages still
// arrive behind them.
struct NoteBehaviour : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(NoteBehaviour);
    void OnStateEnter(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo state, int32_t)
    {
        g_Calls.push_back("note enter " + StateText(state));
    }
    void OnStateUpdate(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t)
    {
        g_Calls.push_back("note update");
    }
};
TRANSIL_DEFINE_CLASS(NoteBehaviour, "Game", "NoteBehaviour", "TestScripts", VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateEnter);
    TRANSIL_METHOD(OnStateUpdate);
}

// A game object a "Doom" behaviour tries to destroy at once in every message it receives.
Vexil::GameObject* g_Doomed = nullptr;

// Tries a forbidden immediate destruction in each message it handles and notes whether the engine
// had forbidden it at that moment.
struct DoomBehaviour : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(DoomBehaviour);
    static void Try(const char* message)
    {
        // The flag is read before the attempt, so the note tells the state in which the message
        // arrived.
        g_Calls.push_back(std::string(message) + (IsImmediateDestroyForbidden() ? " forbidden" : " allowed"));
        if (g_Doomed != nullptr)
            DestroyObjectImmediate(g_Doomed);
    }
    void OnStateEnter(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t) { Try("enter"); }
    void OnStateUpdate(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t) { Try("update"); }
    void OnStateExit(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t) { Try("exit"); }
    void OnStateMove(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo, int32_t) { Try("move"); }
    void OnStateMachineEnter(VexilEngine::Animator*, int32_t) { Try("machine enter"); }
};
TRANSIL_DEFINE_CLASS(DoomBehaviour, "Game", "DoomBehaviour", "TestScripts", VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateEnter);
    TRANSIL_METHOD(OnStateUpdate);
    TRANSIL_METHOD(OnStateExit);
    TRANSIL_METHOD(OnStateMove);
    // OnStateMachineExit is not among this behaviour's methods, so the "exit" notes come from
    // leaving a state and not from leaving a sub-state machine.
    TRANSIL_METHOD(OnStateMachineEnter);
}

// Notes sub-state machine messages with the path hash they carry. A missing animator adds " null"
// to the text, which makes an exact comparison fail.
struct MachineBehaviour : VexilEngine::StateMachineBehaviour {
    TRANSIL_CLASS(MachineBehaviour);
    void OnStateMachineEnter(VexilEngine::Animator* animator, int32_t path)
    {
        g_Calls.push_back(std::string("machine enter ") + std::to_string(path) + (animator != nullptr ? "" : " null"));
    }
    void OnStateMachineExit(VexilEngine::Animator* animator, int32_t path)
    {
        g_Calls.push_back(std::string("machine exit ") + std::to_string(path) + (animator != nullptr ? "" : " null"));
    }
    void OnStateEnter(VexilEngine::Animator*, VexilEngine::AnimatorStateInfo state, int32_t)
    {
        // Hold is the one name tested, so entering Slide is noted as "enter ?".
        g_Calls.push_back(std::string("enter ") + (state.IsName(Transil::String::New("Hold")) ? "Hold" : "?"));
    }
};
TRANSIL_DEFINE_CLASS(MachineBehaviour, "Game", "MachineBehaviour", "TestScripts", VexilEngine::StateMachineBehaviour)
{
    TRANSIL_METHOD(OnStateMachineEnter);
    TRANSIL_METHOD(OnStateMachineExit);
    TRANSIL_METHOD(OnStateEnter);
}

}  // namespace AnimatorBindingTest

namespace {

namespace VE = VexilEngine;
using namespace AnimatorBindingTest;

// Builds controllers in memory instead of loading them, binds animators to them and advances
// frames one at a time. Usual order in a test: make the behaviours, the controller, the animator,
// then call Step.
class AnimatorBindingsTest : public BindingsTest {
protected:
    void RegisterClasses() override
    {
        RegisterAnimationClassLifecycles();
        RegisterAnimatorClassLifecycles();
    }
    void SetUp() override
    {
        BindingsTest::SetUp();
        // These globals outlive a single test, so each one starts by clearing what the last may
        // have left.
        g_Calls.clear();
        g_Unbinds = nullptr;
    }
    void TearDown() override
    {
        // Reset before the assets go, so a behaviour still called during teardown no longer
        // touches the animator.
        g_Unbinds = nullptr;
        // The list runs from controllers to behaviours, so a controller is destroyed before the
        // behaviours it refers to.
        for (Object* object : m_Assets)
            DestroyObjectImmediate(object);
        BindingsTest::TearDown();
    }

    // One state, Slide, without a motion; its behaviours are the given ones, in order.
    AnimatorController& MakeController(const std::vector<TransilBehaviour*>& behaviours)
    {
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectFromClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        // Put at the front, ahead of the behaviours, which were made earlier and added at the
        // back; TearDown relies on this order.
        m_Assets.insert(m_Assets.begin(), controller);
        kinetra::ControllerDescription description;
        kinetra::LayerDescription layer;
        layer.name = "Base";
        kinetra::StateDescription slide;
        slide.name = "Slide";
        layer.states.push_back(slide);
        description.layers.push_back(layer);
        std::string error;
        // The constant is built with the controller's own allocator, and SetConstant below then
        // hands it to that controller.
        const kinetra::BuiltController built =
            kinetra::BuildControllerConstant(description, controller->GetBlobAllocator(), &error);
        EXPECT_NE(built.constant, nullptr) << error;
        controller->SetConstant(built.constant, 2048);
        // The accessors return const references. The lists are filled through them before
        // AwakeFromLoad, so the controller wakes with its behaviours in place.
        std::vector<PPtr<TransilBehaviour>>& list =
            const_cast<std::vector<PPtr<TransilBehaviour>>&>(controller->GetStateMachineBehaviours());
        auto& description2 = const_cast<StateMachineBehaviourVectorDescription&>(
            controller->GetStateMachineBehaviourVectorDescription());
        // A range maps a state, given by the hash of its full path and its layer, to a stretch of
        // the index list. With two behaviours it starts at 0 with count 2, and the indices are 0
        // and 1, which keeps the given order.
        StateBehaviourRange range;
        range.first.m_StateID = UInt32(AnimatorStringToHash("Base.Slide"));
        range.first.m_LayerIndex = 0;
        range.second.m_StartIndex = 0;
        range.second.m_Count = UInt32(behaviours.size());
        description2.m_StateMachineBehaviourRanges = {range};
        for (size_t i = 0; i < behaviours.size(); ++i) {
            list.push_back(PPtr<TransilBehaviour>(behaviours[i]));
            description2.m_StateMachineBehaviourIndices.push_back(UInt32(i));
        }
        // Comes last, once the constant, the behaviours and their ranges are all set.
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }

    // States Slide and Hold; on the trigger "Go", Slide leaves (at once) through the sub-state machine
    // "Base.Sub": its entry selector leads to its exit selector, which leads to Hold. The behaviour plays on the
    // sub-state machine and on both states; the state machine runs on the main thread unless told otherwise.
    AnimatorController& MakeSubMachineController(TransilBehaviour* behaviour, bool onMainThread = true)
    {
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectFromClassID(AnimatorController::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Assets.insert(m_Assets.begin(), controller);
        kinetra::ControllerDescription description;
        // The trigger must be declared as a parameter, or the SetTrigger calls in the tests would
        // have nothing to set.
        description.parameters = {{"Go", kinetra::kTriggerType}};
        kinetra::LayerDescription layer;
        layer.name = "Base";
        kinetra::StateDescription slide;
        slide.name = "Slide";
        kinetra::TransitionDescription leave;
        // First built as a direct transition to Hold; its destination is rewritten below to pass
        // through the selectors.
        leave.destination = "Hold";
        leave.duration = 0;
        leave.conditions.push_back({kinetra::kConditionIf, "Go", 0});
        slide.transitions.push_back(leave);
        kinetra::StateDescription hold;
        hold.name = "Hold";
        // The order fixes the indexes used below: Slide is state 0 and Hold is state 1.
        layer.states = {slide, hold};
        description.layers.push_back(layer);
        std::string error;
        kinetra::memory::Allocator& blobs = controller->GetBlobAllocator();
        const kinetra::BuiltController built = kinetra::BuildControllerConstant(description, blobs, &error);
        EXPECT_NE(built.constant, nullptr) << error;
        kinetra::StateMachineConstant& machine = *built.constant->m_StateMachineArray[0];
        // Makes room for two selectors of the one sub-state machine: number 0 is its entry and
        // number 1 its exit.
        KinetraTest::Links(machine.m_SelectorStateConstantArray, 2, blobs);
        for (UInt32 i = 0; i < 2; ++i) {
            kinetra::SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[i];
            selector.m_FullPathID = UInt32(AnimatorStringToHash("Base.Sub"));
            selector.m_IsEntry = i == 0;
            KinetraTest::Links(selector.m_TransitionConstantArray, 1, blobs);
            // Destinations from kSelectorStateBase upward mean selectors, and smaller ones mean
            // states. The entry (i = 0) therefore leads to base + 1, the exit selector, and the
            // exit (i = 1) leads to 1, which is Hold.
            selector.m_TransitionConstantArray[0]->m_Destination = i == 0 ? kinetra::kSelectorStateBase + 1 : 1;
        }
        // Slide's single transition now aims at selector 0, so the route is Slide, entry, exit,
        // Hold.
        machine.m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = kinetra::kSelectorStateBase;
        controller->SetConstant(built.constant, 4096);
        EXPECT_NE(controller->GetAsset()->m_LayerArray.m_Count, 0u) << "the patched constant validates";
        std::vector<PPtr<TransilBehaviour>>& list =
            const_cast<std::vector<PPtr<TransilBehaviour>>&>(controller->GetStateMachineBehaviours());
        list.push_back(PPtr<TransilBehaviour>(behaviour));
        auto& ranges = const_cast<StateMachineBehaviourVectorDescription&>(
            controller->GetStateMachineBehaviourVectorDescription());
        std::vector<UInt32> keys = {UInt32(AnimatorStringToHash("Base.Sub")),
                                    UInt32(AnimatorStringToHash("Base.Slide")),
                                    UInt32(AnimatorStringToHash("Base.Hold"))};
        // The ranges are stored in ascending order of ID. Hashes do not follow the order of the
        // names, so the keys are sorted after hashing.
        std::sort(keys.begin(), keys.end());
        for (UInt32 key : keys) {
            StateBehaviourRange range;
            range.first.m_StateID = key;
            range.first.m_LayerIndex = 0;
            // The three ranges share start 0 and count 1, so one behaviour serves the sub-state
            // machine and both states.
            range.second.m_StartIndex = 0;
            range.second.m_Count = 1;
            ranges.m_StateMachineBehaviourRanges.push_back(range);
        }
        ranges.m_StateMachineBehaviourIndices = {0};
        // A state machine on the jobs has no sender: only the main thread's reports sub-state machines.
        controller->SetMultiThreadedStateMachine(!onMainThread);
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }

    template <class Script>
    TransilBehaviour* MakeBehaviour()
    {
        // The script object is created first and brings its native behaviour with it, which is
        // then read from its cached pointer.
        VE::ScriptableObject* script = VE::ScriptableObject::CreateInstance<Script>();
        auto* native = dynamic_cast<TransilBehaviour*>(static_cast<::Object*>(ScriptingObjectGetCachedPtr(script)));
        EXPECT_NE(native, nullptr);
        // Added at the back, behind the controllers, so that it outlives them in TearDown.
        if (native != nullptr)
            m_Assets.push_back(native);
        return native;
    }

    ::Animator& MakeAnimator(AnimatorController& controller)
    {
        Vexil::GameObject& root = MakeObject("animated");
        auto* animator = static_cast<::Animator*>(AddComponentExpectingSuccess(root, ::Animator::GetClassIDStatic()));
        // Bound before AwakeFromLoad, so the animator wakes with a controller and is initialized
        // by the time the test gets it.
        animator->m_Controller = &controller;
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *animator;
    }

    // Advances one animator by a single frame of 0.1 seconds. The first step enters the starting
    // state and the next one updates it, so tests count their steps accordingly.
    static void Step(::Animator& animator)
    {
        ::Animator* one = &animator;
        UpdateAnimators(&one, 1, true, true, 0.1f, 0.1f);
    }

    // Controllers first, then behaviours; TearDown destroys them in this order.
    std::vector<Object*> m_Assets;
};

}  // namespace

TEST_F(AnimatorBindingsTest, NamesHashAndTheRecordsTestTheirNamesAndBits)
{
    // A literal value pins the hash itself. The other checks hash both sides with the same
    // function and would hold for a different one too.
    EXPECT_EQ(VE::Animator::StringToHash(Transil::String::New("abc")), int32_t(0x352441C2u));
    EXPECT_EQ(VE::Animator::StringToHash(Transil::String::New("")), 0);
    // A null name must behave like the empty one and give 0, without raising.
    EXPECT_EQ(VE::Animator::StringToHash(nullptr), 0);

    VE::AnimatorStateInfo state{};
    // The record keeps three hashes for one state, and IsName must accept a match with any of
    // them. Each gets a different text here, so the loop tests them one by one.
    state.m_Name = AnimatorStringToHash("Idle");
    state.m_Path = AnimatorStringToHash("Base.Idle");
    state.m_FullPath = AnimatorStringToHash("Base.Locomotion.Idle");
    for (const char* name : {"Idle", "Base.Idle", "Base.Locomotion.Idle"})
        EXPECT_TRUE(state.IsName(Transil::String::New(name))) << name;
    EXPECT_FALSE(state.IsName(Transil::String::New("Walk")));

    VE::AnimatorTransitionInfo transition{};
    // The type is a set of bits, of which 2 marks an entry and 4 an exit. Type 1 has neither, and
    // 7 (1 + 2 + 4) has both, which shows that the bits are tested singly and not by comparing the
    // whole value.
    const struct {
        int32_t type;
        bool entry, exit;
    } kBits[] = {{1, false, false}, {2, true, false}, {4, false, true}, {7, true, true}};
    for (const auto& c : kBits) {
        transition.m_TransitionType = c.type;
        EXPECT_EQ(transition.get_entry(), c.entry) << c.type;
        EXPECT_EQ(transition.get_exit(), c.exit) << c.type;
    }

    // The animator's records of an event another source fired are a misuse, answered all the same.
    auto* event = Transil::New<VE::AnimationEvent>();
    event->m_Source = VE::AnimationEventSource::Legacy;
    // A recognizable weight, to show that the getter returns the event's own record even though it
    // logs.
    event->m_AnimatorClipInfo.m_Weight = 0.5f;
    LogCapture log;
    EXPECT_EQ(event->get_animatorClipInfo().m_Weight, 0.5f);
    // The value is dropped on purpose, as this call is checked by its log message.
    event->get_animatorStateInfo();
    const std::string text = log.Stop();
    EXPECT_EQ(
        LogCapture::CountOccurrences(
            text,
            "AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorClipInfo"),
        1)
        << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "you shouldn't use AnimationEvent.animatorStateInfo"), 1) << text;
}

// A behaviour that removes the controller during a message must end that message: the behaviours
// after it are not called for an animator that no longer has a state machine.
TEST_F(AnimatorBindingsTest, ABehaviourThatUnbindsTheAnimatorStopsTheMessageThere)
{
    // The cutting behaviour comes first, so the listener behind it would leave "note enter Slide"
    // if delivery went on.
    AnimatorController& controller = MakeController({MakeBehaviour<CutBehaviour>(), MakeBehaviour<NoteBehaviour>()});
    ::Animator& animator = MakeAnimator(controller);
    ASSERT_TRUE(animator.IsInitialized());
    ASSERT_EQ(animator.GetBehaviourInstances().size(), 2u);
    EXPECT_NE(animator.GetBehaviourInstances()[0], controller.GetStateMachineBehaviours()[0].GetInstanceID())
        << "each animator plays clones";
    // Set after the animator is made and checked, so the unbinding can happen no earlier than the
    // step below.
    g_Unbinds = &animator;
    Step(animator);
    // The single entry proves both halves: the first behaviour ran and the second did not.
    EXPECT_EQ(g_Calls, std::vector<std::string>({"cut enter Slide 0"}));
    EXPECT_FALSE(animator.IsInitialized());
}

TEST_F(AnimatorBindingsTest, AThrowingOrDisabledBehaviourLeavesTheOthersTheirMessages)
{
    // Three behaviours on one state: the first throws on update, the second listens, and the third
    // is a listener that gets disabled.
    AnimatorController& controller = MakeController(
        {MakeBehaviour<ThrowingBehaviour>(), MakeBehaviour<NoteBehaviour>(), MakeBehaviour<NoteBehaviour>()});
    ::Animator& animator = MakeAnimator(controller);
    ASSERT_EQ(animator.GetBehaviourInstances().size(), 3u);
    // Disabled through the animator's instance list, because the animator plays clones and the
    // behaviour in the controller is a different object.
    PPtr<TransilBehaviour>::FromInstanceID(animator.GetBehaviourInstances()[2])->SetEnabled(false);
    Step(animator);  // enters Slide
    LogCapture log;
    Step(animator);  // updates it
    const std::string text = log.Stop();
    // On entry the throwing behaviour has no method to call, so one note appears. On update it
    // throws and the listener behind it still gets its message. The disabled third would have
    // added a second "note" line each time.
    EXPECT_EQ(g_Calls, std::vector<std::string>({"note enter Slide", "throw update", "note update"}));
    EXPECT_NE(text.find("update failed"), std::string::npos) << text;

    LogCapture unknown;
    AnimatorStateInfo state;
    // An ID that matches no message is refused with false. The log prints it in hexadecimal, hence
    // "200", and does so twice, for the throwing behaviour and the enabled listener but not for
    // the disabled one.
    EXPECT_FALSE(animator.DispatchBehaviourMessage(UInt32(AnimatorStringToHash("Base.Slide")), 0, 0x200, &state, 0));
    EXPECT_EQ(LogCapture::CountOccurrences(unknown.Stop(), "Unknow Message ID: 200"), 2)
        << "once per enabled behaviour of the range";
}

// Behaviours may destroy only the deferred way: every message of the frame passes and of the state machine's
// sub-state machines comes with immediate destruction forbidden, and the passes leave it as they found it.
TEST_F(AnimatorBindingsTest, BehavioursRunWithImmediateDestructionForbidden)
{
    AnimatorController& controller = MakeSubMachineController(MakeBehaviour<DoomBehaviour>());
    ::Animator& animator = MakeAnimator(controller);
    ASSERT_TRUE(animator.IsInitialized());
    Vexil::GameObject& doomed = MakeObject("doomed");
    // Kept so that the object can be looked up by ID afterwards, without using a reference that
    // would dangle if the destruction had gone through.
    const SInt32 doomedID = doomed.GetInstanceID();
    g_Doomed = &doomed;
    LogCapture log;
    Step(animator);  // enters Slide
    Step(animator);  // updates it
    // Pulled after Slide was entered and updated, so the last step adds leaving the state and
    // passing the sub-state machine to the messages seen.
    ASSERT_EQ(animator.SetTrigger(SInt32(AnimatorStringToHash("Go"))), kAnimatorSetOK);
    Step(animator);  // through the sub-state machine to Hold
    const std::string text = log.Stop();
    // Cleared before the checks and the teardown, so no later message tries the destruction again.
    g_Doomed = nullptr;
    // The ban must end with the passes, or the fixture's own immediate destruction would be
    // refused too.
    EXPECT_FALSE(IsImmediateDestroyForbidden());
    EXPECT_NE(static_cast<Vexil::GameObject*>(PPtr<Vexil::GameObject>::FromInstanceID(doomedID)), nullptr)
        << "still there";
    // Each kind of message must have come at least once; without this, the loop below could
    // succeed on a shorter list.
    for (const char* message :
         {"enter forbidden", "update forbidden", "move forbidden", "machine enter forbidden", "exit forbidden"})
        EXPECT_NE(std::find(g_Calls.begin(), g_Calls.end(), message), g_Calls.end()) << message;
    // The last nine characters are the length of "forbidden", so a note that ends in "allowed"
    // fails for whichever message it came from.
    for (const std::string& call : g_Calls)
        EXPECT_EQ(call.substr(call.size() - 9), "forbidden") << call;
    // Each note goes with one attempt, so the number of refusals logged must equal the number of
    // notes.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "Destroying GameObjects immediately is not permitted"),
              int(g_Calls.size()))
        << text;
}

// A destination through sub-state machines reports leaving and entering them, keyed by the machine's full path
// on layer 0, before the state reached is entered.
TEST_F(AnimatorBindingsTest, ASubStateMachinePassedOnTheWayReportsItsEntryAndExit)
{
    AnimatorController& controller = MakeSubMachineController(MakeBehaviour<MachineBehaviour>());
    ::Animator& animator = MakeAnimator(controller);
    ASSERT_TRUE(animator.IsInitialized());
    Step(animator);
    Step(animator);
    // Two steps leave one note, since this behaviour handles entering a state but not updating it.
    EXPECT_EQ(g_Calls, std::vector<std::string>({"enter ?"})) << "Slide entered, no sub-state machine yet";
    g_Calls.clear();
    ASSERT_EQ(animator.SetTrigger(SInt32(AnimatorStringToHash("Go"))), kAnimatorSetOK);
    Step(animator);
    Step(animator);
    // The behaviour notes the path as a decimal number, so the expected hash is turned into the
    // same text.
    const std::string path = std::to_string(AnimatorStringToHash("Base.Sub"));
    // The order matters as much as the content: into the sub-state machine, out of it, and only
    // then into Hold.
    EXPECT_EQ(g_Calls, std::vector<std::string>({"machine enter " + path, "machine exit " + path, "enter Hold"}));
    AnimatorStateInfo state;
    // Reads the state from the animator itself, so the arrival in Hold does not rest on the
    // messages alone.
    ASSERT_TRUE(animator.GetStateInfo(0, 0, state));
    EXPECT_EQ(UInt32(state.m_FullPath), UInt32(AnimatorStringToHash("Base.Hold")));

    // A controller whose state machines may run on the jobs evaluates them without a sender: no script call
    // from a job, so the sub-state machine goes unreported while the states' own messages still come.
    g_Calls.clear();
    // The same graph and behaviour, differing just in the argument that allows its state machines
    // on the jobs.
    AnimatorController& onJobs = MakeSubMachineController(MakeBehaviour<MachineBehaviour>(), false);
    ::Animator& jobAnimator = MakeAnimator(onJobs);
    Step(jobAnimator);
    ASSERT_EQ(jobAnimator.SetTrigger(SInt32(AnimatorStringToHash("Go"))), kAnimatorSetOK);
    Step(jobAnimator);
    Step(jobAnimator);
    // The route ends in Hold as before, and the two machine lines are the sole difference from the
    // first animator's messages.
    EXPECT_EQ(g_Calls, std::vector<std::string>({"enter ?", "enter Hold"}));
}
