// Animation events reaching script methods: which events a step fires under each wrap mode, the argument each
// signature gets, the refused signatures, immediate destruction forbidden during the call, and the walk's end
// when a method stops the animation or empties the clip's events.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationRegistration.h"

#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AnimationEventTest {

// The script methods report through these globals, which the tests then read. SetUp empties the
// call list, and PlayClip points the other two at its newest animation and clip.
std::vector<std::string> g_Calls;
Animation* g_Animation = nullptr;
AnimationClip* g_Clip = nullptr;
bool g_ForbiddenDuringCall = false;

// Each method appends its name, and most of those with a parameter append its value too, so a test
// can compare both order and arguments. Floats go through std::to_string, which writes 0.5 as
// "0.500000".
struct EventReceiver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(EventReceiver);
    int32_t m_Id;
    void Step() { g_Calls.push_back("Step " + std::to_string(m_Id)); }
    void TakeFloat(float value) { g_Calls.push_back("TakeFloat " + std::to_string(value)); }
    void TakeInt(int32_t value) { g_Calls.push_back("TakeInt " + std::to_string(value)); }
    void TakeString(Transil::String* value) { g_Calls.push_back("TakeString " + value->ToUtf8()); }
    // TakeTwo and TakeBool have signatures that events refuse. They record a call all the same, so
    // a wrong delivery would show up in the list.
    void TakeTwo(int32_t, int32_t) { g_Calls.push_back("TakeTwo"); }
    void TakeBool(bool) { g_Calls.push_back("TakeBool"); }
    // Stops the very animation whose update is delivering this event.
    void Halt()
    {
        g_Calls.push_back("Halt");
        g_Animation->Stop();
    }
    // Empties the clip's event vector while the update that called this method is still going
    // through it.
    void Clear()
    {
        g_Calls.push_back("Clear");
        g_Clip->m_Events.clear();
    }
    void Probe()
    {
        // Samples the flag inside the call, since by the time the update returns it has been put
        // back.
        g_ForbiddenDuringCall = IsImmediateDestroyForbidden();
        g_Calls.push_back("Probe");
    }
};

TRANSIL_DEFINE_CLASS(EventReceiver, "Game", "EventReceiver", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(m_Id);
    TRANSIL_METHOD(Step);
    TRANSIL_METHOD(TakeFloat);
    TRANSIL_METHOD(TakeInt);
    TRANSIL_METHOD(TakeString);
    TRANSIL_METHOD(TakeTwo);
    TRANSIL_METHOD(TakeBool);
    TRANSIL_METHOD(Halt);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(Probe);
}

}  // namespace AnimationEventTest

namespace {

using namespace AnimationEventTest;

class AnimationEvents : public LifecycleTest::ScriptBehaviourTest {
protected:
    void RegisterClasses() override { RegisterAnimationClassLifecycles(); }
    void SetUp() override
    {
        ScriptBehaviourTest::SetUp();
        g_Calls.clear();
    }
    void TearDown() override
    {
        // The clips are deleted here, before the base class tears down. A list is needed because a
        // test may call PlayClip more than once.
        for (AnimationClip* clip : m_Clips)
            DeleteObject(clip);
        ScriptBehaviourTest::TearDown();
    }
    struct EventSpec {
        float time;
        const char* function;
        const char* data = "";
    };
    // A legacy clip over [0, length] holding only the events, played from time 0 at global time 0 by the
    // Animation of a new game object with an EventReceiver.
    AnimationState* PlayClip(unsigned wrapMode, float length, std::vector<EventSpec> events)
    {
        // A second call replaces the object, the animation and the globals. The earlier object
        // stays, but the test's later updates no longer reach its animation.
        m_Object = &MakeObject("dancer");
        m_Animation = static_cast<Animation*>(AddComponent(*m_Object, Animation::GetClassIDStatic(), nullptr, nullptr));
        g_Animation = m_Animation;
        EXPECT_NE(AddScript(*m_Object, Transil::ClassOf<EventReceiver>()), nullptr);
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Clips.push_back(clip);
        clip->SetName("clip");
        clip->m_Legacy = true;
        clip->m_WrapMode = int(wrapMode);
        // Two keys of value 0, at 0 and at the given length, give the clip its duration without
        // any visible motion.
        FloatCurve span;
        span.attribute = "nothing";
        span.classID = 4;
        const ::Keyframe keys[] = {{0.0f, 0.0f}, {length, 0.0f}};
        span.curve.Assign(keys, keys + 2);
        clip->m_FloatCurves.push_back(span);
        for (const EventSpec& spec : events) {
            AnimationEvent event;
            event.time = spec.time;
            event.functionName = spec.function;
            event.data = spec.data;
            // Every event carries the same numbers, so TakeFloat must record 0.500000 and TakeInt
            // 3 whichever spec produced them.
            event.floatParameter = 0.5f;
            event.intParameter = 3;
            clip->m_Events.push_back(event);
        }
        clip->AwakeFromLoad(0);
        g_Clip = clip;
        // Play and GetState find the clip by the name set above, so the two strings must match.
        m_Animation->m_Animations = {clip};
        m_Animation->Play("clip", 0);
        return m_Animation->GetState("clip");
    }

    Vexil::GameObject* m_Object = nullptr;
    Animation* m_Animation = nullptr;
    std::vector<AnimationClip*> m_Clips;
};

TEST_F(AnimationEvents, AOnceStateFiresAnEventAtItsEndFromTheUnclampedTime)
{
    AnimationState* state = PlayClip(kWrapModeOnce, 1.0f, {{1.0f, "Step"}});
    // The step from 0 to 0.9 stops short of the event at 1.0. The next one runs to 1.1, past the
    // end: the event must fire once, and the state must be disabled in the same update.
    m_Animation->UpdateAnimation(0.9);
    EXPECT_TRUE(g_Calls.empty());
    m_Animation->UpdateAnimation(1.1);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"Step 0"});
    EXPECT_FALSE(state->IsEnabled());
}

TEST_F(AnimationEvents, LoopsFireTheEndBeforeTheStartAndPingPongFiresEachTurnOnce)
{
    PlayClip(kWrapModeLoop, 1.0f, {{0.0f, "TakeString", "start"}, {1.0f, "TakeString", "end"}});
    m_Animation->UpdateAnimation(0.9);
    // The first step already fired "start" at time 0; dropping it leaves just the wrap to check.
    // From 0.9 to 1.2 the loop passes its end at 1.0 and then begins again at 0, hence "end"
    // before "start".
    g_Calls.clear();
    m_Animation->UpdateAnimation(1.2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"TakeString end", "TakeString start"}));

    g_Calls.clear();
    PlayClip(kWrapModePingPong, 1.0f, {{0.0f, "TakeString", "low"}, {1.0f, "TakeString", "high"}});
    // Steps of 0.25 are exact in binary, so updates land right on the turns at 1, 2, 3 and 4, and
    // the bound of 4.01 lets the one at 4 run. An event on the border between two steps must not
    // fire in both.
    for (double t = 0.25; t <= 4.01; t += 0.25)
        m_Animation->UpdateAnimation(t);
    // 0 to 1 (high), back to 0 (low), up (high), back (low); the start at time 0 fires low once first.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"TakeString low", "TakeString high", "TakeString low",
                                                 "TakeString high", "TakeString low"}));
}

TEST_F(AnimationEvents, ArgumentsFollowTheSignatureAndOtherSignaturesAreRefused)
{
    // All seven events fall within one step from 0 to 0.8, so they are delivered in time order.
    // Probe comes last to show that two refused signatures and a name without a method do not stop
    // the events after them.
    PlayClip(kWrapModeOnce, 1.0f,
             {{0.1f, "TakeFloat"},
              {0.2f, "TakeInt"},
              {0.3f, "TakeString", "hello"},
              {0.4f, "TakeTwo"},
              {0.5f, "TakeBool"},
              {0.6f, "Missing"},
              {0.7f, "Probe"}});
    ObjectTest::LogCapture log;
    m_Animation->UpdateAnimation(0.8);
    const std::string text = log.Stop();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"TakeFloat 0.500000", "TakeInt 3", "TakeString hello", "Probe"}));
    EXPECT_NE(text.find("Failed to call AnimationEvent TakeTwo of class EventReceiver.\nThe function must have either "
                        "0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and "
                        "AnimationEvent."),
              std::string::npos);
    EXPECT_NE(text.find("Failed to call AnimationEvent TakeBool"), std::string::npos);
    // The flag was set while Probe ran and is clear again once the update has returned.
    EXPECT_TRUE(g_ForbiddenDuringCall);
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

TEST_F(AnimationEvents, AMethodThatStopsTheAnimationOrEmptiesTheEventsEndsTheWalk)
{
    // Both events lie in the single step to 0.5. Halt at 0.1 stops the animation, so Step at 0.2
    // must not be called.
    PlayClip(kWrapModeOnce, 1.0f, {{0.1f, "Halt"}, {0.2f, "Step"}});
    m_Animation->UpdateAnimation(0.5);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"Halt"});

    g_Calls.clear();
    PlayClip(kWrapModeLoop, 1.0f, {{0.1f, "Clear"}, {0.2f, "Step"}, {0.3f, "Step"}});
    m_Animation->UpdateAnimation(0.5);
    // The first update calls Clear at 0.1, which removes the events at 0.2 and 0.3 before their
    // turn. This one carries the loop into its second pass, where an empty list must add no
    // further call.
    m_Animation->UpdateAnimation(1.5);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"Clear"});
}

}  // namespace
