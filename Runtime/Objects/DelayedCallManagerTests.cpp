// The delayed calls: the five passes of a frame, due times and their order, calls that schedule and cancel
// during a pass, objects that go away, repeats, delayed destruction and clearing.
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TestSupport/BehaviourTestSupport.h"

#include <string>
#include <vector>

using BehaviourTest::TestClock;
using ObjectTest::TestThing;
using Strings = std::vector<std::string>;

namespace {
Strings g_Calls;
DelayedCallManager* g_Manager = nullptr;

// User data of the test calls: the call's name.
void Note(Object*, void* userData) { g_Calls.push_back(static_cast<const char*>(userData)); }
void NoteOther(Object*, void* userData)
{
    g_Calls.push_back(std::string("other ") + static_cast<const char*>(userData));
}
void NoteCleanup(void* userData) { g_Calls.push_back(std::string("cleanup ") + static_cast<const char*>(userData)); }

class DelayedCalls : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        g_Manager = ObjectTest::CreateTestDelayedCallManager();
        ASSERT_EQ(GetDelayedCallManager(), g_Manager);
        m_Thing = MakeThing();
        g_Calls.clear();
    }
    void TearDown() override
    {
        DeleteObject(g_Manager);
        g_Manager = nullptr;
        EXPECT_EQ(GetDelayedCallManager(), nullptr);
        for (SInt32 id : m_Things)
            DeleteObject(GetInstanceIDMap()->FindObject(id));
        ObjectSystemTest::TearDown();
    }
    TestThing* MakeThing()
    {
        Object* thing = CreateObjectFromClassID(ObjectTest::kTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Things.push_back(thing->GetInstanceID());
        return static_cast<TestThing*>(thing);
    }
    void Call(const char* name, int mode, float delay = 0.0f, float repeatRate = 0.0f, Object* object = nullptr,
              DelayedCall callback = &Note)
    {
        CallDelayed(callback, PPtr<Object>(object != nullptr ? object : m_Thing), delay, const_cast<char*>(name),
                    repeatRate, &NoteCleanup, mode);
    }
    static Strings Take()
    {
        Strings calls;
        calls.swap(g_Calls);
        return calls;
    }
    // One frame of the player loop: the frame-start pass, `fixedSteps` fixed steps of 0.02 s each followed
    // by their pass, then the frame time moves to the fixed time and the two frame passes and the
    // end-of-frame pass run.
    void Frame(int fixedSteps = 1)
    {
        ++m_Clock.frameCount;
        g_Calls.push_back("[start]");
        g_Manager->Update(kDelayedCallPassFrameStart);
        for (int i = 0; i < fixedSteps; ++i) {
            m_Clock.inFixedStep = true;
            m_Clock.fixedTime += 0.02;
            g_Calls.push_back("[fixed]");
            g_Manager->Update(kDelayedCallPassFixedStep);
            m_Clock.inFixedStep = false;
        }
        m_Clock.dynamicTime = m_Clock.fixedTime;
        g_Calls.push_back("[update]");
        g_Manager->Update(kDelayedCallPassDynamicFrame);
        g_Calls.push_back("[late]");
        g_Manager->Update(kDelayedCallPassDynamicFrame);
        g_Calls.push_back("[end]");
        g_Manager->Update(kDelayedCallPassEndOfFrame);
    }

    TestClock m_Clock;
    TestThing* m_Thing = nullptr;
    std::vector<SInt32> m_Things;
};
}  // namespace

TEST_F(DelayedCalls, FramePassesRunEachModeAtItsPoints)
{
    Call("frame-start", kDelayedCallFrameStart);
    Call("fixed", kDelayedCallFixedStep);
    Call("dynamic", kDelayedCallDynamicFrame);
    Call("end", kDelayedCallEndOfFrame);
    Call("first-start", kDelayedCallFixedStep | kDelayedCallDynamicFrame | kDelayedCallFrameStart, -10.0f);
    // Polled once a frame until cancelled, as a wait on a web request is.
    Call("poll", kDelayedCallDynamicFrame | kDelayedCallNextFrame, 0.0f, -1.0f);
    Frame(2);
    EXPECT_EQ(Take(), (Strings{"[start]", "first-start", "cleanup first-start", "frame-start", "cleanup frame-start",
                               "[fixed]", "fixed", "cleanup fixed", "[fixed]", "[update]", "dynamic", "cleanup dynamic",
                               "poll", "[late]", "[end]", "end", "cleanup end"}));
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Strings{"[start]", "[fixed]", "[update]", "poll", "[late]", "[end]", "[start]", "[fixed]",
                               "[update]", "poll", "[late]", "[end]"}));
    CancelCallDelayed(PPtr<Object>(m_Thing), &Note, nullptr, nullptr);
    EXPECT_EQ(Take(), (Strings{"cleanup poll"}));
    EXPECT_EQ(g_Manager->GetCallCount(), 0u);
}

TEST_F(DelayedCalls, DueTimesOrderTheCallsAndEqualTimesKeepSchedulingOrder)
{
    Call("c", kDelayedCallDynamicFrame, 0.5f);
    Call("a1", kDelayedCallDynamicFrame, 0.25f);
    Call("b", kDelayedCallDynamicFrame, 0.3f);
    Call("a2", kDelayedCallDynamicFrame, 0.25f);
    Call("later", kDelayedCallDynamicFrame, 2.0f);
    m_Clock.dynamicTime = 0.2;
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_TRUE(Take().empty());
    m_Clock.dynamicTime = 0.5;  // due exactly now counts as due
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"a1", "cleanup a1", "a2", "cleanup a2", "b", "cleanup b", "c", "cleanup c"}));
    EXPECT_EQ(g_Manager->GetCallCount(), 1u);
}

namespace {
// Schedules "inner" for the same object with no delay from inside a pass.
void ScheduleInner(Object* object, void*)
{
    g_Calls.push_back("outer");
    CallDelayed(&Note, PPtr<Object>(object), 0.0f, const_cast<char*>("inner"), 0.0f, nullptr, kDelayedCallDynamicFrame);
}
}  // namespace

TEST_F(DelayedCalls, CallScheduledDuringAPassWaitsForTheNextOne)
{
    CallDelayed(&ScheduleInner, PPtr<Object>(m_Thing), 0.0f, nullptr, 0.0f, nullptr, kDelayedCallDynamicFrame);
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"outer"}));
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"inner"}));
}

TEST_F(DelayedCalls, NextFrameModeHoldsTheCallBackForOneFrame)
{
    m_Clock.frameCount = 7;
    Call("next", kDelayedCallDynamicFrame | kDelayedCallNextFrame);
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_TRUE(Take().empty());
    m_Clock.frameCount = 8;
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"next", "cleanup next"}));
}

TEST_F(DelayedCalls, CallOfAnObjectThatIsGoneEndsWithItsCleanupOnly)
{
    TestThing* doomed = MakeThing();
    Call("gone", kDelayedCallDynamicFrame, 1.0f, 0.0f, doomed);
    Call("kept", kDelayedCallDynamicFrame, 1.0f);
    DeleteObject(doomed);
    m_Clock.dynamicTime = 1.0;
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"cleanup gone", "kept", "cleanup kept"}));
    // No object at all: instance ID 0 never runs.
    CallDelayed(&Note, PPtr<Object>(), 0.0f, const_cast<char*>("null"), 0.0f, &NoteCleanup, kDelayedCallDynamicFrame);
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"cleanup null"}));
}

TEST_F(DelayedCalls, DelayedDestructionUsesTheSmallerClock)
{
    struct Case {
        double fixedTime, dynamicTime;  // at scheduling
        double notYet, due;             // active times of the passes that follow
    };
    const Case cases[] = {{1.0, 3.0, 2.99, 3.0}, {5.0, 4.5, 6.49, 6.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixedTime);
        TestThing* thing = MakeThing();
        const SInt32 id = thing->GetInstanceID();
        m_Clock.fixedTime = c.fixedTime;
        m_Clock.dynamicTime = c.dynamicTime;
        DestroyObjectDelayed(thing, 2.0f);
        m_Clock.dynamicTime = c.notYet;
        g_Manager->Update(kDelayedCallPassDynamicFrame);
        EXPECT_TRUE(IsObjectAvailable(id));
        m_Clock.inFixedStep = true;
        m_Clock.fixedTime = c.due;
        g_Manager->Update(kDelayedCallPassFrameStart);  // not a pass delayed destruction runs in
        EXPECT_TRUE(IsObjectAvailable(id));
        g_Manager->Update(kDelayedCallPassFixedStep);
        EXPECT_FALSE(IsObjectAvailable(id));
        m_Clock.inFixedStep = false;
    }
    // The destruction the scene utilities install is the one that runs.
    static SInt32 s_Destroyed = 0;
    SetDelayedDestroyFunction([](Object* object) { s_Destroyed = object->GetInstanceID(); });
    DestroyObjectDelayed(m_Thing, 0.0f);
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(s_Destroyed, m_Thing->GetInstanceID());
    SetDelayedDestroyFunction(nullptr);
}

namespace {
// Cancels the "victim" call of the same object, which the pass is about to examine next.
void CancelVictim(Object* object, void*)
{
    g_Calls.push_back("canceller");
    CancelCallDelayed(PPtr<Object>(object), &NoteOther, nullptr, nullptr);
}
}  // namespace

TEST_F(DelayedCalls, CancellingTheNextCallFromACallbackRemovesIt)
{
    CallDelayed(&CancelVictim, PPtr<Object>(m_Thing), 0.0f, nullptr, 0.0f, nullptr, kDelayedCallDynamicFrame);
    Call("victim", kDelayedCallDynamicFrame, 0.0f, 0.0f, nullptr, &NoteOther);
    Call("after", kDelayedCallDynamicFrame);
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"canceller", "cleanup victim", "after", "cleanup after"}));
    EXPECT_EQ(g_Manager->GetCallCount(), 0u);
}

TEST_F(DelayedCalls, CancelMatchesObjectCallbackAndPredicate)
{
    TestThing* other = MakeThing();
    Call("keep-a", kDelayedCallDynamicFrame, 5.0f);
    Call("drop-b", kDelayedCallDynamicFrame, 5.0f);
    Call("other-object", kDelayedCallDynamicFrame, 5.0f, 0.0f, other);
    Call("other-callback", kDelayedCallDynamicFrame, 5.0f, 0.0f, nullptr, &NoteOther);
    const auto startsWithDrop = [](void* callData, void*) { return static_cast<const char*>(callData)[0] == 'd'; };
    CancelCallDelayed(PPtr<Object>(m_Thing), &Note, startsWithDrop, nullptr);
    EXPECT_EQ(Take(), (Strings{"cleanup drop-b"}));
    CancelCallDelayed2(PPtr<Object>(m_Thing), &NoteOther, &Note);
    EXPECT_EQ(Take(), (Strings{"cleanup keep-a", "cleanup other-callback"}));
    EXPECT_EQ(g_Manager->GetCallCount(), 1u);
}

// A repeat goes back into the set at its new due time; the pass reaches it again only when it lands behind
// the record the pass examines next.
TEST_F(DelayedCalls, RepeatsRunAgainWhenTheyLandBehindTheNextRecord)
{
    Call("tick", kDelayedCallDynamicFrame, 0.0f, 1.0f);
    Call("x", kDelayedCallDynamicFrame, 0.5f);
    m_Clock.dynamicTime = 2.5;
    g_Manager->Update(kDelayedCallPassDynamicFrame);  // tick at 0 lands at 1, behind x; tick at 1 is last
    EXPECT_EQ(Take(), (Strings{"tick", "x", "cleanup x", "tick"}));
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"tick"}));
    g_Manager->Update(kDelayedCallPassDynamicFrame);  // now at 3, not due
    EXPECT_TRUE(Take().empty());

    // Held back to the next frame, a repeat runs once a frame however far behind it is.
    Call("frame-tick", kDelayedCallDynamicFrame | kDelayedCallNextFrame, 0.0f, 0.5f);  // due 2.5, frame 1
    m_Clock.frameCount = 1;
    m_Clock.dynamicTime = 10.0;
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"frame-tick", "tick", "tick"}));
    // The object goes: both end with their clean-ups, never with their callbacks.
    DeleteObject(m_Thing);
    m_Clock.frameCount = 2;
    g_Manager->Update(kDelayedCallPassDynamicFrame);
    EXPECT_EQ(Take(), (Strings{"cleanup frame-tick", "cleanup tick"}));
    EXPECT_EQ(g_Manager->GetCallCount(), 0u);
    m_Thing = MakeThing();
}

TEST_F(DelayedCalls, ClearingRunsCallbacksOfClearModeCallsWithLiveObjectsAndEveryCleanup)
{
    TestThing* doomed = MakeThing();
    Call("plain", kDelayedCallDynamicFrame, 3.0f);
    Call("on-clear", kDelayedCallDynamicFrame | kDelayedCallOnClearAll, 1.0f);
    Call("on-clear-gone", kDelayedCallDynamicFrame | kDelayedCallOnClearAll, 2.0f, 0.0f, doomed);
    DeleteObject(doomed);
    g_Manager->ClearAll();
    EXPECT_EQ(Take(), (Strings{"on-clear", "cleanup on-clear", "cleanup on-clear-gone", "cleanup plain"}));
    EXPECT_EQ(g_Manager->GetCallCount(), 0u);
    // Deleting the manager clears it the same way.
    Call("at-delete", kDelayedCallOnClearAll, 1.0f);
    DeleteObject(g_Manager);
    EXPECT_EQ(Take(), (Strings{"at-delete", "cleanup at-delete"}));
    g_Manager = static_cast<DelayedCallManager*>(
        CreateObjectFromClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
}
