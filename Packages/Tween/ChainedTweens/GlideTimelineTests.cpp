// A tween's timeline through the manager: the property times of restart and ping-pong loops, the event order,
// seeking, endless tweens, reversal, delays, the zero-length tween, suppressed events and the default ease.
#include "Packages/Tween/ChainedTweens/TestSupport/GlideTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;
using GlideTest::g_Events;
using GlideTest::GlideProbe;
using Transil::String;

namespace {

// A property that records the iteration times it is ticked with.
std::vector<float> g_GlideTimelineTicks;

struct GlideTimeProbeProperty : AbstractTweenProperty {
    TRANSIL_CLASS(GlideTimeProbeProperty);
    void Ctor() {}
    void tickOverride(float t)
    {
        g_GlideTimelineTicks.push_back(t);
        // Goes into the same list as the recorded event handlers, so a single comparison shows
        // where ticks fall between events.
        g_Events.push_back("tick");
    }
    void prepareForUseOverride() { g_Events.push_back("prepare"); }
};

class GlideTimeline : public GlideTest::GlideEngineTest {
protected:
    void SetUp() override
    {
        GlideEngineTest::SetUp();
        // The list is global to the file; without this, ticks of an earlier test would stand at
        // the front of the next comparison.
        g_GlideTimelineTicks.clear();
        m_Target = MakeTransform("Target");
    }
    // A tween of one probe property, not in the manager's list: the test drives it.
    GlideTween* Loose(float duration, GlideTweenConfig* config)
    {
        // Changes the config it is given, so each call here passes one made for that tween alone.
        config->addTweenProperty(Transil::New<GlideTimeProbeProperty>());
        return Transil::New<GlideTween>(static_cast<Transil::Object*>(m_Target), duration, config,
                                        static_cast<GlideTweenHandler*>(nullptr));
    }
    GlideTweenConfig* Config() { return Transil::New<GlideTweenConfig>(); }
    VexilEngine::Transform* m_Target = nullptr;
};

}  // namespace

TRANSIL_DEFINE_CLASS(GlideTimeProbeProperty, "Game", "GlideTimeProbeProperty", "TestScripts", AbstractTweenProperty)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // The C++ names carry the Override suffix; registering them as tick and prepareForUse gives
    // the methods the names the class is known by.
    TRANSIL_METHOD_AS(tickOverride, "tick");
    TRANSIL_METHOD_AS(prepareForUseOverride, "prepareForUse");
}

// Eight steps of 0.25 cover two iterations of 1 s. The step to 1.0 still shows the end of the
// first iteration, and the step to 1.25 shows the start of the second: 0 when restarting, 1 when
// playing back. No time is lost by this, since the step to 1.5 ticks 0.5 in both modes.
TEST_F(GlideTimeline, LoopsTickTheTimesOfTheirIterations)
{
    struct Case {
        GlideLoopType loop;
        std::vector<float> ticks;
    } cases[] = {
        {GlideLoopType::RestartFromBeginning, {0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.5f, 0.75f, 1.0f}},
        {GlideLoopType::PingPong, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.5f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        g_GlideTimelineTicks.clear();
        GlideTween* tween = Loose(1.0f, Config()->setIterationsAndLoop(2, c.loop));
        std::vector<bool> done;
        for (int i = 0; i < 8; ++i)
            done.push_back(tween->update(0.25f));
        // Exact comparison of floats works because 0.25 and its multiples have exact binary forms.
        EXPECT_EQ(g_GlideTimelineTicks, c.ticks) << int(c.loop);
        EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, false, false, false, true})) << int(c.loop);
        EXPECT_EQ(tween->state, GlideTweenState::Complete);
    }
}

TEST_F(GlideTimeline, EventsFireInTheirOrder)
{
    GlideTweenConfig* config = Config()
                                   ->onInit(Recorder("init"))
                                   ->onBegin(Recorder("begin"))
                                   ->onIterationStart(Recorder("iteration start"))
                                   ->onUpdate(Recorder("update"))
                                   ->onIterationEnd(Recorder("iteration end"))
                                   ->onComplete(Recorder("complete"));
    GlideTween* tween = Loose(1.0f, config);
    tween->update(0.5f);
    // Init comes before the properties are prepared and begin after. The tick precedes update, so
    // an update handler already sees the new values.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"init", "prepare", "begin", "iteration start", "tick", "update"}));
    g_Events.clear();
    tween->update(0.5f);
    // The second update repeats none of the opening events, and the iteration ends before the
    // tween completes.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"tick", "update", "iteration end", "complete"}));
}

TEST_F(GlideTimeline, GoToTheEndFiresIterationEndAndCompleteAndTheSamePlaceDoesNothing)
{
    GlideTween* tween =
        Loose(1.0f, Config()->onIterationEnd(Recorder("iteration end"))->onComplete(Recorder("complete")));
    tween->update(0.25f);
    g_Events.clear();
    // The tween already stands at 0.25, so there is no tick either, not merely no event.
    tween->goTo(0.25f, false);
    EXPECT_TRUE(g_Events.empty());
    tween->goTo(1.0f, false);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"tick", "iteration end", "complete"}));
    EXPECT_EQ(tween->state, GlideTweenState::Complete);
    EXPECT_EQ(g_GlideTimelineTicks.back(), 1.0f);
}

TEST_F(GlideTimeline, EndlessTweensNeverCompleteAndRefuseComplete)
{
    GlideTween* tween = Loose(0.5f, Config()->setIterations(-1));
    EXPECT_TRUE(std::isinf(tween->totalDuration));
    // 400 steps of 0.1 s make 40 s, about 80 iterations of 0.5 s, and update must answer false at
    // every one.
    for (int i = 0; i < 400; ++i)
        ASSERT_FALSE(tween->update(0.1f)) << i;
    // With an infinite total duration there is no end to jump to, so the call leaves the tween
    // running.
    tween->complete();
    EXPECT_EQ(tween->state, GlideTweenState::Running);
}

TEST_F(GlideTimeline, AReversedTweenPlaysBackToTheStartAndCompletes)
{
    GlideTween* tween = Loose(1.0f, Config()->onComplete(Recorder("complete")));
    tween->update(0.3f);
    tween->reverse();
    EXPECT_FALSE(tween->update(0.2f));
    EXPECT_NEAR(g_GlideTimelineTicks.back(), 0.1f, 1e-6f);
    // Only 0.1 s is left before the start, so a step of 0.2 is cut off at 0. That is why the tick
    // below is compared exactly, while the 0.1 above carries the rounding of 0.3 - 0.2.
    EXPECT_TRUE(tween->update(0.2f));
    EXPECT_EQ(g_GlideTimelineTicks.back(), 0.0f);
    EXPECT_EQ(g_Events.back(), "complete");
}

TEST_F(GlideTimeline, ADelayRunsInUnscaledTimeAndNeverEndsAtTimeScaleZero)
{
    GlideTween* tween = Loose(1.0f, Config()->setDelay(1.0f)->setTimeScale(2));
    // The manager passes delta × timeScale: 0.5 s of manager time is 1 s here.
    tween->update(1.0f);
    EXPECT_TRUE(g_GlideTimelineTicks.empty());
    tween->update(1.0f);
    EXPECT_TRUE(g_GlideTimelineTicks.empty());  // the update that ends the delay does not advance
    tween->update(1.0f);
    // The first two updates, worth 0.5 s each once the time scale is taken out, use up the delay
    // of 1 s. The third counts in scaled time and covers the whole duration in one tick.
    EXPECT_EQ(g_GlideTimelineTicks, (std::vector<float>{1.0f}));

    GlideTween* frozen = Loose(1.0f, Config()->setDelay(0.1f));
    frozen->timeScale = 0.0f;
    // At scale 0 the manager's product is 0 as well, so each update passes 0 and the delay gains
    // nothing, however many arrive.
    for (int i = 0; i < 10; ++i)
        frozen->update(0.0f);
    EXPECT_FALSE(frozen->_delayComplete);
}

TEST_F(GlideTimeline, AZeroLengthTweenCompletesOnItsEndValue)
{
    auto* probe = Transil::New<GlideProbe>();
    probe->m_Level = 2.0f;
    // Goes through Glide::to instead of Loose, so the manager owns the run and the tween's removal
    // can be checked too.
    GlideTween* tween = Glide::to(
        probe, 0.0f, Config()->floatProp(String::New("level"), 7.0f, false)->onComplete(Recorder("complete")));
    Frame();
    EXPECT_EQ(probe->m_Level, 7.0f);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"complete"}));
    // Destroyed and not Complete: within the same frame the manager has also dropped the finished
    // tween, hence the empty list.
    EXPECT_EQ(tween->state, GlideTweenState::Destroyed);
    EXPECT_EQ(Glide::tweens()->get_Count(), 0);
}

TEST_F(GlideTimeline, SuppressedInitAndBeginFireAtTheFirstUpdateThatAllowsThem)
{
    // During the delay the timeline stands at its start, so the begin suppressed at the first update is
    // still due at the next.
    GlideTween* tween = Loose(1.0f, Config()->setDelay(0.5f)->onInit(Recorder("init"))->onBegin(Recorder("begin")));
    tween->allowEvents = false;
    tween->update(0.25f);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"prepare"}));  // the properties are prepared regardless
    tween->allowEvents = true;
    tween->update(0.25f);
    // The properties are prepared a second time when init finally fires, so prepareForUse has to
    // bear repeated calls. No tick appears, as both updates of 0.25 went into the delay of 0.5.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"prepare", "init", "prepare", "begin"}));
}

TEST_F(GlideTimeline, ConfigsTakeTheDefaultEaseOfTheirMaking)
{
    GlideTweenConfig* before = Config();
    Glide::defaultEaseType = GlideEaseType::QuadOut;
    GlideTweenConfig* after = Config();
    // A config copies the default when it is made, so a later change leaves it alone. The tween in
    // turn takes its ease from the config.
    EXPECT_EQ(before->easeType, GlideEaseType::Linear);
    EXPECT_EQ(after->easeType, GlideEaseType::QuadOut);
    EXPECT_EQ(Loose(1.0f, after)->get_easeType(), GlideEaseType::QuadOut);
}
