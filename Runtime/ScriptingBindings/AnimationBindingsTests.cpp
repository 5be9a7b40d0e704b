// The legacy animation members as scripts reach them: curves made and freed through Init and Cleanup, their
// keys; the Animation component's states and their handles, the bounds and null checks, play and the default
// clip; and the AnimationEvent an event method receives, which says what fired it.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/AnimationAPI.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace AnimationBindingTest {

// The event that Take received last. The test sets it to null right before the update, so a
// non-null value proves that this update delivered one.
VexilEngine::AnimationEvent* g_Received = nullptr;

// A script whose one method keeps the event it is given, so the test can look at it after the
// update.
struct EventTaker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(EventTaker);
    int32_t m_Id;
    void Take(VexilEngine::AnimationEvent* event) { g_Received = event; }
};
TRANSIL_DEFINE_CLASS(EventTaker, "Game", "EventTaker", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    // The clip's event names its receiver by the text "Take", so the method has to be recorded
    // under that name.
    TRANSIL_METHOD(Take);
}

}  // namespace AnimationBindingTest

namespace {

namespace VE = VexilEngine;

// Runs with the animation classes registered and owns the clips its tests make. Tests may leave
// their clips alone, as TearDown deletes them.
class AnimationBindingsTest : public BindingsTest {
protected:
    // Clips and Animation components are created by class ID in these tests, which needs their
    // classes registered first.
    void RegisterClasses() override { RegisterAnimationClassLifecycles(); }
    void SetUp() override { BindingsTest::SetUp(); }
    void TearDown() override
    {
        // The clips are deleted before the base teardown runs, while the fixture's environment
        // still stands.
        for (::AnimationClip* clip : m_Clips)
            DeleteObject(clip);
        ScriptBehaviourTest::TearDown();
    }
    ::AnimationClip* MakeClip(const char* name, bool legacy = true)
    {
        auto* clip = static_cast<::AnimationClip*>(
            CreateObjectFromClassID(::AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        // Recorded at once, so the clip is deleted in TearDown even if the test stops at a failed
        // assertion.
        m_Clips.push_back(clip);
        clip->SetName(name);
        // Set before AwakeFromLoad, so the clip already has its legacy flag when it wakes.
        clip->m_Legacy = legacy;
        clip->AwakeFromLoad(0);
        return clip;
    }
    std::vector<::AnimationClip*> m_Clips;
};

// Makes a script array from (time, value) pairs and keeps the order given, so that a test can pass
// unsorted keys and see the binding sort them.
Transil::Array<VE::Keyframe>* Keys(std::vector<std::pair<float, float>> keys)
{
    auto* array = Transil::Array<VE::Keyframe>::New(int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        ::Keyframe key(keys[i].first, keys[i].second);
        // The script key and the engine key are separate types with one layout, so the bytes are
        // copied rather than the fields.
        std::memcpy(&array->Data()[i], &key, sizeof key);
    }
    return array;
}

// Reads the time by copying the script key back into an engine key, the reverse of what Keys does.
float TimeOf(const VE::Keyframe& key)
{
    ::Keyframe native;
    std::memcpy(&native, &key, sizeof native);
    return native.time;
}

// Follows one curve from construction through setting, reading and emptying its keys to repeated
// release, then makes a second one with initial keys.
TEST_F(AnimationBindingsTest, CurvesSortTheirKeysAndCleanupFreesOnce)
{
    auto* curve = Transil::New<VE::AnimationCurve>();
    // Construction alone must have made the native curve; the calls below depend on it.
    ASSERT_NE(curve->m_Ptr, nullptr);
    // The times go in as 2, 0, 1 and must come out as 0, 1, 2, which the reads at indexes 0, 2 and
    // 1 confirm.
    curve->SetKeys(Keys({{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}}));
    EXPECT_EQ(curve->get_length(), 3);
    Transil::Array<VE::Keyframe>* keys = static_cast<Transil::Array<VE::Keyframe>*>(curve->GetKeys());
    ASSERT_EQ(keys->Length(), 3);
    EXPECT_EQ(TimeOf(keys->Data()[0]), 0.0f);
    EXPECT_EQ(TimeOf(keys->Data()[2]), 2.0f);
    EXPECT_EQ(TimeOf(curve->GetKey_Internal(1)), 1.0f);
    // With three keys the valid indexes are 0 to 2, so 3 and -1 are the nearest ones on either
    // side that must raise.
    EXPECT_EQ(RaisedText([&] { curve->GetKey_Internal(3); }), "System.IndexOutOfRangeException: GetKey");
    EXPECT_EQ(RaisedText([&] { curve->GetKey_Internal(-1); }), "System.IndexOutOfRangeException: GetKey");
    // A null array empties the curve instead of raising.
    curve->SetKeys(nullptr);
    EXPECT_EQ(static_cast<Transil::ArrayBase*>(curve->GetKeys())->Length(), 0) << "an empty array, not null";
    const auto* native = static_cast<::AnimationCurve*>(curve->m_Ptr);
    EXPECT_EQ(native->GetPreInfinity(), 2);
    EXPECT_EQ(native->GetPostInfinity(), 2);

    // Called directly as the internal call, to release the curve ahead of the finalizer.
    VEXIL_INTERNAL_CALL(AnimationCurve_Cleanup)(curve);
    EXPECT_EQ(curve->m_Ptr, nullptr);
    curve->Finalize();  // the finaliser after Cleanup frees nothing twice
    // Another Cleanup on a handle whose pointer is already null must pass quietly, while a read of
    // such a handle raises.
    VEXIL_INTERNAL_CALL(AnimationCurve_Cleanup)(curve);
    EXPECT_EQ(RaisedText([&] { curve->get_length(); }), "System.NullReferenceException: GetRef");

    auto* made = Transil::New<VE::AnimationCurve>();
    VEXIL_INTERNAL_CALL(AnimationCurve_Init)(made, Keys({{1.0f, 3.0f}, {0.5f, 1.0f}}));
    EXPECT_EQ(made->get_length(), 2);
}

// Covers lookup by name and index, play and fade, the default clip, and what remains of the script
// objects once the component is destroyed.
TEST_F(AnimationBindingsTest, StatesAreReachedByNameAndIndexThroughOneHandleEach)
{
    Vexil::GameObject& object = MakeObject("animated");
    auto* animation =
        static_cast<::Animation*>(AddComponent(object, ::Animation::GetClassIDStatic(), nullptr, nullptr));
    ::AnimationClip* walk = MakeClip("walk");
    ::AnimationClip* run = MakeClip("run");
    // The clips go straight into the component's list, and the queries below find one state for
    // each of the two.
    animation->m_Animations = {walk, run};
    auto* script = static_cast<VE::Animation*>(GetOrCreateScriptingObject(animation));
    EXPECT_EQ(script->GetStateCount(), 2);
    VE::AnimationState* state = script->GetState(Transil::String::New("walk"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state, script->GetState(Transil::String::New("walk"))) << "one handle per state";
    // An unknown name gives null, without an exception, for states here and for clips further
    // down.
    EXPECT_EQ(script->GetState(Transil::String::New("swim")), nullptr);
    EXPECT_NE(script->GetStateAtIndex(1), nullptr);
    EXPECT_EQ(RaisedText([&] { script->GetStateAtIndex(-1); }),
              "VexilEngine.VexilException: Animation State out of bounds!");
    // Two states make 2 the first index past the end, so the upper bound is tested exactly at its
    // edge.
    EXPECT_EQ(RaisedText([&] { script->GetStateAtIndex(2); }),
              "VexilEngine.VexilException: Animation State out of bounds!");
    VE::AnimationClip* clip = state->get_clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->get_length(), 1.0f) << "an empty legacy clip lasts a second";
    EXPECT_EQ(script->GetClip(Transil::String::New("run")), GetOrCreateScriptingObject(run));
    EXPECT_EQ(script->GetClip(Transil::String::New("swim")), nullptr);

    EXPECT_TRUE(script->Play(Transil::String::New("run")));
    EXPECT_TRUE(animation->GetState("run")->IsEnabled());
    // No update follows the call, so no fade time passes and both states are still enabled.
    script->CrossFade(Transil::String::New("walk"), 0.5f);
    EXPECT_TRUE(animation->GetState("walk")->IsEnabled()) << "the faded-in state plays";
    EXPECT_TRUE(animation->GetState("run")->IsEnabled()) << "the state fading out plays until it is out";
    // Stop without a name must end both states, the one fading in as well as the one fading out.
    script->Stop();
    EXPECT_FALSE(animation->GetState("run")->IsEnabled());
    EXPECT_FALSE(animation->GetState("walk")->IsEnabled());

    ::AnimationClip* stray = MakeClip("stray");
    // This clip is not in the component's list. Reading it back works, but playing it as the
    // default fails and logs why.
    script->set_clip(static_cast<VE::AnimationClip*>(GetOrCreateScriptingObject(stray)));
    EXPECT_EQ(script->get_clip(), GetOrCreateScriptingObject(stray));
    ObjectTest::LogCapture log;
    EXPECT_FALSE(script->Play());
    EXPECT_NE(log.Stop().find("Default clip could not be found in attached animations list."), std::string::npos);

    // The component takes its states with it, and each state with a wrapper has that wrapper
    // detached. The script objects themselves remain, with nothing native behind them.
    DestroyObjectImmediate(animation);
    EXPECT_EQ(state->m_Ptr, nullptr) << "the state's going clears its handle";
    // The two failures differ in text: a state goes through its handle's pointer, which reports
    // "GetRef", while the component goes through the native object lookup, whose message is empty.
    EXPECT_EQ(RaisedText([&] { state->get_clip(); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(RaisedText([&] { script->GetStateCount(); }), "System.NullReferenceException: ");
}

// Sends one event from a playing clip to a script method and compares each value set on the native
// event with what the method received.
TEST_F(AnimationBindingsTest, EventMethodsReceiveAFilledAnimationEvent)
{
    Vexil::GameObject& object = MakeObject("listener");
    auto* animation =
        static_cast<::Animation*>(AddComponent(object, ::Animation::GetClassIDStatic(), nullptr, nullptr));
    // The listener sits on the same game object as the Animation component, which is where the
    // event has to find its method.
    ASSERT_NE(AddScript(object, Transil::ClassOf<AnimationBindingTest::EventTaker>()), nullptr);
    ::AnimationClip* clip = MakeClip("blink");
    ::AnimationEvent event;
    // Each value differs from the field's zero or empty default, so a field left unfilled would
    // show.
    event.time = 0.5f;
    event.functionName = "Take";
    event.data = "text";
    event.floatParameter = 2.5f;
    event.intParameter = 9;
    event.messageOptions = 1;
    clip->m_Events.push_back(event);
    clip->AwakeFromLoad(0);
    animation->m_Animations = {clip};
    animation->Play("blink", 0);
    AnimationBindingTest::g_Received = nullptr;
    // The event lies at 0.5, so updating with 0.75 passes it and the method has run by the time
    // the call returns.
    animation->UpdateAnimation(0.75);
    VE::AnimationEvent* received = AnimationBindingTest::g_Received;
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->m_Time, 0.5f);
    EXPECT_EQ(Transil::String::ToUtf8(received->m_FunctionName), "Take");
    EXPECT_EQ(Transil::String::ToUtf8(received->m_StringParameter), "text");
    EXPECT_EQ(received->m_FloatParameter, 2.5f);
    EXPECT_EQ(received->m_IntParameter, 9);
    EXPECT_EQ(received->m_MessageOptions, 1);
    EXPECT_EQ(received->m_Source, VE::AnimationEventSource::Legacy);
    ASSERT_NE(received->m_StateSender, nullptr);
    // The sender's wrapper must point at the very state that the component finds by name.
    EXPECT_EQ(received->m_StateSender->m_Ptr, animation->GetState("blink"));
    // Fired by the Animation: its state is there to be read, and reading it is no misuse.
    LogCapture log;
    EXPECT_TRUE(received->get_isFiredByLegacy());
    EXPECT_FALSE(received->get_isFiredByAnimator());
    EXPECT_EQ(received->get_animationState(), received->m_StateSender);
    // An empty log shows that reading the state of a legacy event brings no misuse message.
    EXPECT_EQ(log.Stop(), "");
}

// An event's source answers what it was fired by; the Animation's state read from an event of another source is
// logged as a misuse and still answered.
TEST_F(AnimationBindingsTest, AnimationEventsSayWhatFiredThemAndTheStateIsForLegacyEvents)
{
    using VexilEngine::AnimationEventSource;
    // One row for each event source, with the answers expected from the two "fired by" properties.
    // The misuse count follows from the legacy column.
    struct Case {
        const char* name;
        AnimationEventSource source;
        bool legacy, animator;
    };
    const Case kCases[] = {
        {"no source", AnimationEventSource::NoSource, false, false},
        {"legacy", AnimationEventSource::Legacy, true, false},
        {"animator", AnimationEventSource::Animator, false, true},
    };
    const char* kMisuse =
        "AnimationEvent was not fired by Animation component, you shouldn't use AnimationEvent.animationState";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* event = Transil::New<VexilEngine::AnimationEvent>();
        // The state is set for each source, so the getter can be seen to return it even where it
        // also logs.
        auto* state = Transil::New<VexilEngine::AnimationState>();
        event->m_Source = c.source;
        event->m_StateSender = state;
        EXPECT_EQ(event->get_isFiredByLegacy(), c.legacy);
        EXPECT_EQ(event->get_isFiredByAnimator(), c.animator);
        LogCapture log;
        EXPECT_EQ(event->get_animationState(), state);
        const std::string text = log.Stop();
        // The count is exact: 0 for the legacy row and 1 for the other two, so a message logged
        // twice would fail as well.
        EXPECT_EQ(LogCapture::CountOccurrences(text, kMisuse), c.legacy ? 0 : 1) << text;
    }
}

}  // namespace
