// The game clock on a virtual clock: the first-frame rules after a reset and a level load, the nominal step,
// the maximum-delta clamp and the fixed steps after a hitch, time scales, the setters' bounds, the object
// model's clock seam, and the stored fields through every transfer kind.
#include "Runtime/Player/TimeManager.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The reading in seconds that the hooked clock answers. Tests move it by hand, so frame timing is
// exact and repeatable. It is shared by all the tests and outlives each one, which is why SetUp
// puts it back to 10.0.
double s_Now = 0.0;
double VirtualClock() { return s_Now; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Bytes of three floats in this machine's order or the other.
std::vector<UInt8> FloatBytes(std::initializer_list<float> values, bool swapped)
{
    std::vector<UInt8> bytes;
    for (float value : values) {
        UInt8 raw[4];
        memcpy(raw, &value, 4);
        // Reverses the bytes inside each float and keeps the floats in order: raw bytes a b c d go
        // out as d c b a when swapped, since index i reads raw[3 - i].
        for (int i = 0; i < 4; ++i)
            bytes.push_back(raw[swapped ? 3 - i : i]);
    }
    return bytes;
}

using ObjectTest::ReadObject;
using ObjectTest::WriteObject;

// What older data stored: the fixed step and the maximum delta, no time scale.
struct OldTimeManagerData {
    // The defaults are overwritten by the checked read test, which fills both fields with an
    // initializer list in declaration order.
    float fixedTimestep = 0.0f;
    float maximumTimestep = 0.0f;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // These strings equal the first two names TypeTreeNamesThreeFloats expects. The third,
        // m_TimeScale, is absent, which is the case the checked read of older data needs.
        transfer.Transfer(fixedTimestep, "Fixed Timestep");
        transfer.Transfer(maximumTimestep, "Maximum Allowed Timestep");
    }
};

// Gives each test one live TimeManager in its context slot and a clock standing at 10.0. A test
// moves s_Now, calls Update or Frame, and reads the result from m_Time. The context and the hooks
// are global, so both ends of the fixture reset them.
class TimeManagerTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        GetManagerContext() = ManagerContext();
        // The classes have to be registered before the registry is initialized, and both before
        // MakeManager, which creates the object by its class ID.
        RegisterManagerClassLifecycles();
        RegisterTimeManagerClassLifecycle();
        InitializeClassRegistry();
        GetManagerContext().InitializeClassIDs();
        // The clock is set and hooked before the manager is made, because construction already
        // resets the time from it: DefaultsAndRegistration expects a zero time of exactly 10.0.
        s_Now = 10.0;
        SetPlayerClockHooks({.getTimeSinceStartup = VirtualClock});
        m_Time = MakeManager();
        GetManagerContext().SetManager(ManagerContext::kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // A test that deletes the manager itself sets m_Time to null, so nothing is deleted twice.
        // The deletion comes before the context and hooks are wiped because it changes both: the
        // slot goes null and the clock seam is emptied.
        if (m_Time != nullptr)
            DeleteObject(m_Time);
        GetManagerContext() = ManagerContext();
        ResetPlayerHooks();
        ResetTimeManagerHooks();
        ObjectSystemTest::TearDown();
    }
    static TimeManager* MakeManager()
    {
        auto* manager = static_cast<TimeManager*>(
            CreateObjectFromClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // Waking the object is what fills the object model's clock seam; one that is only created
        // leaves the seam alone. The caller owns the result and ends it with DeleteObject, except
        // that TearDown does so for m_Time.
        manager->AwakeFromLoad(4);
        return manager;
    }
    // One frame of the player loop: the update, then the fixed steps; answers how many ran.
    int Frame()
    {
        m_Time->Update();
        int steps = 0;
        // Runs on to the false answer, not just to the last due step: that answer makes the
        // dynamic record active again, so the getters read dynamic time after Frame returns.
        while (m_Time->StepFixedTime())
            ++steps;
        return steps;
    }
    TimeManager* m_Time = nullptr;
};

}  // namespace

TEST_F(TimeManagerTest, DefaultsAndRegistration)
{
    EXPECT_EQ(GetTimeManagerPtr(), m_Time);
    EXPECT_EQ(&GetTimeManager(), m_Time);
    EXPECT_EQ(ClassNameToID("TimeManager"), 5);
    EXPECT_EQ(GetBaseClassID(5), GlobalGameManager::GetClassIDStatic());
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(m_Time->GetFixedTimeHolder().m_InvDeltaTime, 1.0f / 0.02f);
    EXPECT_EQ(m_Time->GetFixedTimeHolder().m_SmoothDeltaTime, 0.02f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 1.0f / 3.0f);
    EXPECT_EQ(m_Time->GetTimeScale(), 1.0f);
    EXPECT_EQ(m_Time->GetFrameCount(), 0);
    EXPECT_EQ(m_Time->GetCurTime(), 0.0);
    // Constructed with a plain reset: no nominal delta yet.
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
    EXPECT_EQ(m_Time->GetZeroTime(), 10.0);
    // Real time needs no Update: it is the clock now minus the clock at the reset, 12.5 - 10.0 =
    // 2.5.
    s_Now = 12.5;
    EXPECT_EQ(m_Time->GetRealtimeSinceStartup(), 2.5);
}

TEST_F(TimeManagerTest, FirstFrameHoldsSecondAddsTheNominalStepThirdFollowsTheClock)
{
    // One manager serves every scale, so ResetTime has to bring back the frame count and the
    // first-frame hold each time; otherwise the count of 1 below would fail on the second pass.
    // Scale 0 covers frozen game time.
    for (const float scale : {1.0f, 0.5f, 2.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        m_Time->SetTimeScale(scale);
        s_Now = 100.0;
        m_Time->ResetTime(true);
        // The delta given by a level start is the plain 0.02 s at every scale. The scale first
        // shows in the second frame.
        EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
        EXPECT_EQ(m_Time->GetInvDeltaTime(), 50.0f);

        s_Now = 100.75;  // loading took a while: not game time
        m_Time->Update();
        EXPECT_EQ(m_Time->GetFrameCount(), 1);
        EXPECT_EQ(m_Time->GetRenderFrameCount(), 1);
        EXPECT_EQ(m_Time->GetCurTime(), 0.0);
        EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
        // The held frame leaves the zero time at the reset's reading, while the unscaled values
        // below already see the 0.75 s.
        EXPECT_EQ(m_Time->GetZeroTime(), 100.0);
        EXPECT_EQ(m_Time->GetUnscaledTime(), 0.75);
        EXPECT_EQ(m_Time->GetUnscaledDeltaTime(), 0.75);

        s_Now = 101.0;
        m_Time->Update();
        // The 0.25 s of real time since the last update is replaced by the nominal step. The zero
        // time then moves so that clock minus zero time gives the game time again: at scale 1 it
        // goes from 100.0 to about 100.98.
        const float second = 0.02f * scale;
        EXPECT_EQ(m_Time->GetFrameCount(), 2);
        EXPECT_EQ(m_Time->GetCurTime(), double(second));
        EXPECT_EQ(m_Time->GetLastTime(), 0.0);
        EXPECT_EQ(m_Time->GetDeltaTime(), second);
        EXPECT_EQ(m_Time->GetSmoothDeltaTime(), second);
        // A zero delta has no inverse, so 1 is reported instead of dividing by zero.
        EXPECT_EQ(m_Time->GetInvDeltaTime(), scale == 0.0f ? 1.0f : 1.0f / second);
        EXPECT_EQ(m_Time->GetZeroTime(), 101.0 - double(second));
        EXPECT_EQ(m_Time->GetUnscaledDeltaTime(), 0.25);

        s_Now = 101.01;
        m_Time->Update();
        // Elapsed time is the clock minus the zero time minus the current game time. At scale 2
        // the second frame ended at 0.04 with the zero time at 100.96, so 0.05 - 0.04 leaves 0.01,
        // and the third frame ends near 0.06. The order of the subtractions matters, since the
        // result is compared exactly.
        const double elapsed = (101.01 - (101.0 - double(second))) - double(second);
        // At scale 1 the game time is taken straight from the clock, with no float step in
        // between; other scales add a scaled float delta to the previous time.
        const double third =
            scale == 1.0f ? 101.01 - (101.0 - double(second)) : double(second) + double(scale * float(elapsed));
        EXPECT_EQ(m_Time->GetCurTime(), third);
        EXPECT_EQ(m_Time->GetDeltaTime(), float(third - double(second)));
        EXPECT_NEAR(m_Time->GetDeltaTime(), 0.01f * scale, 1e-6);
        // The restart dropped the smoothing history: this frame's smoothed delta is its own delta.
        EXPECT_EQ(m_Time->GetSmoothDeltaTime(), m_Time->GetDeltaTime());
        if (scale == 0.0f) {
            EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
            EXPECT_EQ(m_Time->GetInvDeltaTime(), 1.0f);
        }
    }
}

TEST_F(TimeManagerTest, SmoothingWeighsTheNewDeltaByTheGrowingWeight)
{
    m_Time->ResetTime(true);
    // The first update holds, the second takes the nominal step, and the third, 0.01 s long,
    // starts the smoothing afresh, so its smoothed delta is its own.
    for (double t : {10.0, 10.02, 10.03}) {
        s_Now = t;
        m_Time->Update();
    }
    const float smoothBefore = m_Time->GetSmoothDeltaTime();
    s_Now = 10.08;
    m_Time->Update();
    // The weight, 0.2 after one smoothed frame, decays by 0.8 and gains 0.2, which makes the new
    // delta count 0.2 / 0.36, about 0.556. With 0.01 smoothed so far and a new delta of 0.05, the
    // result is about 0.444 * 0.01 + 0.556 * 0.05 = 0.032.
    const float weight = 0.2f / (0.2f * 0.8f + 0.2f);
    EXPECT_EQ(m_Time->GetSmoothDeltaTime(), (1.0f - weight) * smoothBefore + weight * m_Time->GetDeltaTime());
}

TEST_F(TimeManagerTest, TimeScaleOneTracksTheClockExactly)
{
    m_Time->ResetTime(true);
    // Two frames use up the hold and the nominal step, so the loop below sees only frames that
    // follow the clock.
    Frame();
    s_Now = 10.02;
    Frame();
    // Irregular real steps, none clamped: each frame lands exactly on clock minus the zero time.
    for (double step : {0.0161, 0.0173, 0.0099, 0.3, 0.0167, 0.05}) {
        s_Now += step;
        // Read before the update, so the check ties the new time to the zero time the frame
        // started with. Because time is derived from the clock and not summed from float deltas,
        // rounding does not build up over the frames.
        const double zero = m_Time->GetZeroTime();
        const double before = m_Time->GetCurTime();
        m_Time->Update();
        EXPECT_EQ(m_Time->GetDynamicTime(), s_Now - zero);
        EXPECT_EQ(m_Time->GetDeltaTime(), float(m_Time->GetDynamicTime() - before));
        EXPECT_EQ(m_Time->GetUnscaledTime(), s_Now - 10.0);
    }
}

TEST_F(TimeManagerTest, TinyAndHugeRealStepsAreClampedTimesTheScale)
{
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        m_Time->SetTimeScale(scale);
        s_Now = 50.0;
        m_Time->ResetTime(true);
        // The hold and the nominal step pass without the clock moving, so the update after them
        // finds practically no elapsed time and gets the smallest step.
        Frame();
        Frame();
        const double start = m_Time->GetDynamicTime();
        m_Time->Update();  // no real time passed
        EXPECT_EQ(m_Time->GetDynamicTime(), start + double(scale * 0.00001f));
        EXPECT_EQ(m_Time->GetDeltaTime(), float(double(scale * 0.00001f)));
        EXPECT_EQ(m_Time->GetInvDeltaTime(), 1.0f);  // at or below the smallest delta
        const double before = m_Time->GetDynamicTime();
        // The clamp comes before the scale: at 0.5 the 30 s become a third of a second and then
        // about 0.167 s. Scaling first would give 15 s, clamped to the full third.
        s_Now += 30.0;
        m_Time->Update();
        EXPECT_EQ(m_Time->GetDynamicTime(), before + double(scale * (1.0f / 3.0f)));
        EXPECT_EQ(m_Time->GetDeltaTime(), scale * (1.0f / 3.0f));
    }
}

TEST_F(TimeManagerTest, ATwoSecondHitchRunsAThirdOfASecondOfFixedSteps)
{
    struct Case {
        float scale;
        int steps;
    };
    // After two frames the fixed clock stands at the dynamic one (0.02 s times the scale, whole steps), so
    // the hitch's third of a second times the scale holds floor(scale / 3 / 0.02) steps.
    const Case kCases[] = {{1.0f, 16}, {0.5f, 8}, {2.0f, 33}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scale);
        m_Time->SetTimeScale(c.scale);
        s_Now = 20.0;
        m_Time->ResetTime(true);
        // The first fixed step after a reset runs at fixed time 0 although none is due.
        EXPECT_EQ(Frame(), 1);
        EXPECT_EQ(m_Time->GetFixedTime(), 0.0);
        s_Now = 20.02;
        // The nominal step makes the dynamic time 0.02 s times the scale: one fixed step at scale
        // 1, two at scale 2, and none at 0.5, where 0.01 s is short of a whole step.
        EXPECT_EQ(Frame(), c.scale == 0.5f ? 0 : int(c.scale));
        const double fixedBefore = m_Time->GetFixedTime();
        EXPECT_EQ(fixedBefore, c.scale == 0.5f ? 0.0 : double(0.02f) * c.scale);

        s_Now += 2.0;
        m_Time->Update();
        EXPECT_EQ(m_Time->GetDeltaTime(), c.scale * (1.0f / 3.0f));
        // At scale 1 the dynamic time is now about 0.353, which holds 17 whole steps, and the
        // fixed clock already stands at the first, leaving 16. At 0.5 it is about 0.177, which
        // holds 8, with the fixed clock still at 0.
        int steps = 0;
        double expectedFixed = fixedBefore;
        while (m_Time->StepFixedTime()) {
            ++steps;
            // Adds the float step widened to double, which is not the same number as the double
            // 0.02; the exact comparison below depends on it.
            expectedFixed += double(0.02f);
            // Inside a step the fixed record is the active one.
            EXPECT_TRUE(m_Time->IsUsingFixedTimeStep());
            EXPECT_EQ(m_Time->GetCurTime(), expectedFixed);
            EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
            EXPECT_EQ(m_Time->GetInvDeltaTime(), 50.0f);
            // Ends the test with a failure if StepFixedTime never answers false, instead of
            // looping forever.
            ASSERT_LE(steps, 100);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());
        EXPECT_EQ(m_Time->GetCurTime(), m_Time->GetDynamicTime());
        EXPECT_EQ(m_Time->GetDeltaTime(), c.scale * (1.0f / 3.0f));
    }
}

TEST_F(TimeManagerTest, ALevelLoadRestartsTimeSinceLevelLoadAndHoldsOneFrame)
{
    m_Time->ResetTime(true);
    // The four frames hold, add 0.02, then add 0.05 twice, so the level loads at about 0.12 s of
    // game time.
    for (int i = 0; i < 4; ++i) {
        s_Now += 0.05;
        Frame();
    }
    const double atLoad = m_Time->GetDynamicTime();
    ASSERT_GT(atLoad, 0.0);
    // Only the offset of the level changes here: time since level load is the active time plus
    // that offset, so it reads 0 while the dynamic time stays where it was.
    m_Time->DidLoadLevel();
    EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.0);

    s_Now += 1.5;  // the load itself
    m_Time->Update();
    EXPECT_EQ(m_Time->GetFrameCount(), 5);  // frames keep counting across a level load
    EXPECT_EQ(m_Time->GetDynamicTime(), atLoad);
    EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), 0.0);

    s_Now += 0.05;
    m_Time->Update();
    EXPECT_EQ(m_Time->GetDynamicTime(), atLoad + double(0.02f));
    EXPECT_EQ(m_Time->GetDeltaTime(), 0.02f);
    // Written as a sum and a difference because that is how the value arises; after rounding it
    // need not equal 0.02f exactly.
    EXPECT_EQ(m_Time->GetTimeSinceLevelLoad(), (atLoad + double(0.02f)) - atLoad);

    // From here the clock is followed again, the load's interval left out.
    s_Now += 0.01;
    m_Time->Update();
    EXPECT_NEAR(m_Time->GetDeltaTime(), 0.01, 1e-9);
}

TEST_F(TimeManagerTest, RestartedFrameTimingStepsOnceNominallyAfterAPause)
{
    m_Time->SetTimeScale(1.5f);
    m_Time->ResetTime(true);
    for (int i = 0; i < 3; ++i) {
        s_Now += 1.0 / 60.0;
        Frame();
    }
    const double before = m_Time->GetDynamicTime();
    const int framesBefore = m_Time->GetFrameCount();
    s_Now += 5.0;  // paused
    // Has to come before the update that follows the pause. Without it that frame would take the 5
    // s as elapsed time and move by the maximum delta, 1.5 / 3 = 0.5 s, instead of 0.03 s.
    m_Time->RestartFrameTiming();
    m_Time->Update();
    EXPECT_EQ(m_Time->GetFrameCount(), framesBefore + 1);  // unlike a level load, this frame advances
    EXPECT_EQ(m_Time->GetDynamicTime(), before + double(1.5f * 0.02f));
    EXPECT_EQ(m_Time->GetDeltaTime(), 1.5f * 0.02f);
    EXPECT_NEAR(m_Time->GetUnscaledDeltaTime(), 5.0, 1e-9);  // real time still sees the pause
    // With the weight at 0 no smoothing history is left, so the next frame's smoothed delta equals
    // its own delta, as checked at the end.
    EXPECT_EQ(m_Time->GetDynamicTimeHolder().m_SmoothingWeight, 0.0f);

    const double afterRestart = m_Time->GetDynamicTime();
    s_Now += 0.01;
    m_Time->Update();
    EXPECT_NEAR(m_Time->GetDynamicTime() - afterRestart, 1.5 * 0.01, 1e-6);
    EXPECT_EQ(m_Time->GetSmoothDeltaTime(), m_Time->GetDeltaTime());
}

TEST_F(TimeManagerTest, TimeScaleOutsideZeroToHundredIsRefused)
{
    struct Case {
        float value;
        bool accepted;
    };
    // Both bounds themselves are accepted. NaN needs its own case because it compares false with
    // everything, so a test for "below 0 or above 100" alone would let it through.
    const Case kCases[] = {{100.0f, true},  {0.0f, true},   {0.25f, true},
                           {100.5f, false}, {-0.1f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        // 3.0 is in range and not among the table's values, so a refused value is seen to leave it
        // in place. It is set before the capture starts, so the log text belongs to the tested
        // call alone.
        m_Time->SetTimeScale(3.0f);
        ObjectTest::LogCapture log;
        m_Time->SetTimeScale(c.value);
        const std::string text = log.Stop();
        EXPECT_EQ(m_Time->GetTimeScale(), c.accepted ? c.value : 3.0f);
        EXPECT_EQ(Contains(text, "Time.timeScale is out of range. Needs to be between 0 and 100."), !c.accepted)
            << text;
    }
}

TEST_F(TimeManagerTest, FixedDeltaTimeIsClampedAndRaisesTheMaximumDelta)
{
    struct Case {
        float value;
        float stored;
        float maximum;
    };
    // The maximum follows the clamped step and not the value passed in: 20.0 is stored as 10.0 and
    // raises the maximum to 10.0. Steps below a third of a second leave it alone.
    const Case kCases[] = {{0.0f, 0.0001f, 1.0f / 3.0f},
                           {-1.0f, 0.0001f, 1.0f / 3.0f},
                           {0.05f, 0.05f, 1.0f / 3.0f},
                           {0.5f, 0.5f, 0.5f},
                           {20.0f, 10.0f, 10.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        // Each case needs a new manager, since a maximum raised by one case would carry over into
        // the next.
        TimeManager* fresh = MakeManager();
        ObjectTest::LogCapture log;
        fresh->SetFixedDeltaTime(c.value);
        EXPECT_EQ(log.Stop(), "");  // silently
        EXPECT_EQ(fresh->GetFixedDeltaTime(), c.stored);
        EXPECT_EQ(fresh->GetFixedTimeHolder().m_SmoothDeltaTime, c.stored);
        EXPECT_EQ(fresh->GetFixedTimeHolder().m_InvDeltaTime, 1.0f / c.stored);
        EXPECT_EQ(fresh->GetMaximumDeltaTime(), c.maximum);
        DeleteObject(fresh);
    }
}

TEST_F(TimeManagerTest, ThreeHundredFramesAtSixtyHertz)
{
    s_Now = 0.0;
    m_Time->ResetTime(true);
    int steps = 0;
    double deltaSum = 0.0;
    for (int frame = 1; frame <= 300; ++frame) {
        // Computed from the frame number instead of added up, so rounding does not gather and the
        // last reading is exactly 5.0, which the unscaled time is compared with.
        s_Now = frame / 60.0;
        steps += Frame();
        deltaSum += double(m_Time->GetDeltaTime());
    }
    // Frame 1 holds, frame 2 adds 0.02 s, frames 3 to 300 add the real 1/60 s each.
    const double expectedTime = 298.0 / 60.0 + double(0.02f);
    // One fixed step at 0, then one for every whole 0.02 s up to the dynamic time.
    const int expectedSteps = 1 + int(std::floor(expectedTime / double(0.02f)));
    EXPECT_EQ(expectedSteps, 250);
    EXPECT_EQ(m_Time->GetFrameCount(), 300);
    EXPECT_EQ(m_Time->GetRenderFrameCount(), 300);
    EXPECT_NEAR(m_Time->GetDynamicTime(), expectedTime, 1e-12);
    EXPECT_NEAR(deltaSum - 0.02, 298.0 / 60.0 + double(0.02f), 1e-5);  // frame 1 reports the reset's 0.02
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_NEAR(m_Time->GetFixedTime(), 249 * double(0.02f), 1e-12);
    EXPECT_EQ(m_Time->GetUnscaledTime(), 5.0);
    EXPECT_EQ(m_Time->GetUnscaledDeltaTime(), 300 / 60.0 - 299 / 60.0);
    EXPECT_NEAR(m_Time->GetDeltaTime(), 1.0 / 60.0, 1e-6);
    EXPECT_NEAR(m_Time->GetSmoothDeltaTime(), 1.0 / 60.0, 1e-6);
}

TEST_F(TimeManagerTest, TheObjectModelReadsThisClockUntilTheManagerGoes)
{
    m_Time->ResetTime(true);
    s_Now += 0.02;
    Frame();
    s_Now += 0.02;
    // Update alone, without the fixed steps, leaves one step due, so the seam can be read first
    // outside a step and then, after StepFixedTime, inside it.
    m_Time->Update();
    const TimeManagerHooks& hooks = GetTimeManagerHooks();
    EXPECT_EQ(hooks.frameCount(), 2);
    EXPECT_EQ(hooks.dynamicTime(), double(0.02f));
    EXPECT_EQ(hooks.activeTime(), double(0.02f));
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(hooks.fixedTime(), double(0.02f));
    EXPECT_EQ(hooks.activeTime(), double(0.02f));

    // A second manager that never came to life (a type-tree prototype, say) leaves the seam alone.
    Object* other = CreateObjectFromClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    DeleteObject(other);
    EXPECT_EQ(GetTimeManagerHooks().frameCount(), 2);

    DeleteObject(m_Time);
    // Cleared so that TearDown does not delete the object again.
    m_Time = nullptr;
    EXPECT_EQ(GetManagerContext().GetManager(ManagerContext::kTimeManager), nullptr);
    // The emptied seam stays callable and answers 0, so the object model can ask for the time with
    // no manager alive.
    EXPECT_EQ(GetTimeManagerHooks().frameCount(), 0);
    EXPECT_EQ(GetTimeManagerHooks().dynamicTime(), 0.0);
}

TEST_F(TimeManagerTest, TypeTreeNamesThreeFloats)
{
    TypeTree tree;
    GenerateTypeTreeForObject(*m_Time, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "TimeManager");
    std::vector<std::string> names;
    // Walks the direct children of the root in stored order until the cursor is null. The order
    // checked below is also the byte order the round trip test expects: three floats, 12 bytes.
    for (TypeTreeCursor child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        names.push_back(child.GetName());
        EXPECT_STREQ(child.GetTypeName(), "float");
        EXPECT_EQ(child.GetNode().m_ByteSize, 4);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"}));
}

TEST_F(TimeManagerTest, StoredFieldsRoundTripInBothByteOrders)
{
    m_Time->SetFixedDeltaTime(0.025f);
    m_Time->SetTimeScale(0.75f);
    const std::vector<UInt8> written = WriteObject(*m_Time);
    EXPECT_EQ(written, FloatBytes({0.025f, 1.0f / 3.0f, 0.75f}, false));

    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        TimeManager* read = MakeManager();
        // All three values differ from a new manager's 0.02, a third and 1.0, so a field that was
        // not read cannot pass unnoticed.
        const std::vector<UInt8> bytes = FloatBytes({0.04f, 0.25f, 2.0f}, swapped);
        EXPECT_EQ(ReadObject(*read, bytes, swapped), SInt64(bytes.size()));
        // Only three floats are stored. The fixed record's smoothed and inverse deltas are not
        // among them, so they must be derived again from the loaded step, here 1 / 0.04.
        read->CheckConsistency();
        read->AwakeFromLoad(3);
        EXPECT_EQ(read->GetFixedDeltaTime(), 0.04f);
        EXPECT_EQ(read->GetFixedTimeHolder().m_SmoothDeltaTime, 0.04f);
        EXPECT_EQ(read->GetFixedTimeHolder().m_InvDeltaTime, 1.0f / 0.04f);
        EXPECT_EQ(read->GetMaximumDeltaTime(), 0.25f);
        EXPECT_EQ(read->GetTimeScale(), 2.0f);
        DeleteObject(read);
    }

    // The reference remap visits nothing and changes nothing.
    PPtrRemapTransfer remap(0, false);
    m_Time->VirtualRedirectTransfer(remap);
    EXPECT_EQ(WriteObject(*m_Time), written);
}

TEST_F(TimeManagerTest, LoadedFixedStepsOutsideTheRangeAreClamped)
{
    struct Case {
        float fixed;
        float maximum;
        float storedFixed;
        float storedMaximum;
    };
    // Columns are the loaded step and maximum, then the kept ones. The step is clamped before the
    // maximum is raised to it: 20.0 with 0.1 ends as 10.0 and 10.0, not as a maximum of 20.0. A
    // NaN step becomes the smallest one, and a NaN maximum becomes the step.
    const Case kCases[] = {{20.0f, 0.1f, 10.0f, 10.0f},
                           {0.0f, 0.1f, 0.0001f, 0.1f},
                           {std::numeric_limits<float>::quiet_NaN(), 0.1f, 0.0001f, 0.1f},
                           {0.2f, 0.1f, 0.2f, 0.2f},
                           {-1.0f, 0.1f, 0.0001f, 0.1f},
                           {1e-9f, 0.1f, 0.0001f, 0.1f},
                           {0.02f, 0.0f, 0.02f, 0.02f},
                           {0.02f, std::numeric_limits<float>::quiet_NaN(), 0.02f, 0.02f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fixed);
        TimeManager* read = MakeManager();
        ReadObject(*read, FloatBytes({c.fixed, c.maximum, 1.0f}, false), false);
        read->CheckConsistency();
        read->AwakeFromLoad(3);
        EXPECT_EQ(read->GetFixedDeltaTime(), c.storedFixed);
        EXPECT_EQ(read->GetFixedTimeHolder().m_InvDeltaTime, 1.0f / c.storedFixed);
        EXPECT_EQ(read->GetMaximumDeltaTime(), c.storedMaximum);
        DeleteObject(read);
    }
}

TEST_F(TimeManagerTest, LoadedTimeScalesOutsideTheRangeAreClamped)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Pairs of loaded and kept scale. Loading differs from SetTimeScale, which refuses a bad
    // value: here it moves to the nearer bound, and NaN, which has none, becomes 1.
    const float kCases[][2] = {{1e30f, 100.0f}, {-5.0f, 0.0f}, {kNaN, 1.0f}, {0.5f, 0.5f}, {100.0f, 100.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c[0]);
        TimeManager* read = MakeManager();
        ReadObject(*read, FloatBytes({0.02f, 0.1f, c[0]}, false), false);
        read->CheckConsistency();
        EXPECT_EQ(read->GetTimeScale(), c[1]);
        DeleteObject(read);
    }
}

TEST_F(TimeManagerTest, CheckedReadOfOlderDataKeepsTheTimeScale)
{
    OldTimeManagerData old{0.03f, 0.5f};
    TypeTree stored;
    TypeTreeTransfer declare(stored, 0, &old, sizeof(old));
    // Builds the type tree of the two-field layout under the root name TimeManager, so the checked
    // read below is told that the bytes hold no time scale.
    declare.TransferRoot(old, "TimeManager");
    const std::vector<UInt8> bytes = FloatBytes({0.03f, 0.5f}, false);

    // 4.0 differs from the default of 1.0, so the check shows that a field missing from the data
    // keeps its current value and is not reset.
    m_Time->SetTimeScale(4.0f);
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), 0, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    m_Time->VirtualRedirectTransfer(transfer);
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.03f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.5f);
    EXPECT_EQ(m_Time->GetTimeScale(), 4.0f);

    // Today's layout through the checked read gives the same values as the plain read.
    TypeTree current;
    GenerateTypeTreeForObject(*m_Time, current, kTypeTreeForComparison);
    // All three values differ from those the manager holds after the first read, so each one has
    // to come from these bytes.
    const std::vector<UInt8> now = FloatBytes({0.01f, 0.2f, 0.5f}, false);
    MemoryCacheReader nowReader(now);
    CheckedReadTransfer nowTransfer(current.Root(), 0, SInt64(now.size()), 0, kMemDefault);
    nowTransfer.GetCache().Attach(nowReader, 0, SInt64(now.size()));
    m_Time->VirtualRedirectTransfer(nowTransfer);
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.01f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.2f);
    EXPECT_EQ(m_Time->GetTimeScale(), 0.5f);
}
