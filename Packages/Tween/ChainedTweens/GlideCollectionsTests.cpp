// Chains and flows: placing items, their times inside the collection, the refused items, prepending, overlap,
// restart loops without item events, ping-pong legs, and the empty collection.
#include "Packages/Tween/ChainedTweens/TestSupport/GlideTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;
using GlideTest::g_Events;
using GlideTest::GlideProbe;
using Transil::String;

namespace {

// Checks chains and flows by stepping them by hand with exact deltas and reading the level of a
// probe. The fixture's helper makes tweens whose level equals their own elapsed time, so an
// expected level is simply the collection time minus the item's start. Most tests call update on
// the collection directly, and some finish with a frame of the manager. Events go to a shared
// record that a test clears between phases.
class GlideCollections : public GlideTest::GlideEngineTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the log level chosen here is the one in force during the
        // test.
        GlideEngineTest::SetUp();
        Glide::logLevel = GlideLogLevel::Error;
    }
    // A linear tween of the probe's level from 0 to its duration (so its value is its own time).
    GlideTween* Timed(GlideProbe* probe, float duration)
    {
        // No ease is given, so the expected levels rest on the default ease being linear. The
        // tween also enters the manager's list until a collection takes it.
        return Glide::to(probe, duration,
                         Transil::New<GlideTweenConfig>()->floatProp(String::New("level"), duration, false));
    }
};

}  // namespace

TEST_F(GlideCollections, AChainPlaysItsItemsOneAfterAnother)
{
    auto* a = Transil::New<GlideProbe>();
    auto* b = Transil::New<GlideProbe>();
    auto* chain = Transil::New<GlideTweenChain>();
    chain->append(Timed(a, 1.0f))->append(Timed(b, 2.0f));
    EXPECT_EQ(chain->duration, 3.0f);
    // The one entry left is the chain itself.
    EXPECT_EQ(Glide::tweens()->get_Count(), 1);  // the items left the manager's list
    EXPECT_EQ(chain->state, GlideTweenState::Paused);
    chain->play();
    // A single step crosses the border between the items: 1.0 finishes the first and the remaining
    // 0.5 goes to the second.
    chain->update(1.5f);
    EXPECT_EQ(a->m_Level, 1.0f);
    EXPECT_EQ(chain->itemAt(0)->tween->state, GlideTweenState::Complete);
    EXPECT_EQ(b->m_Level, 0.5f);

    auto* c = Transil::New<GlideProbe>();
    // Prepending to a running chain is checked for layout only: both older items move by 0.5, and
    // the chain is not updated afterwards.
    chain->prepend(Timed(c, 0.5f));
    EXPECT_EQ(chain->duration, 3.5f);
    EXPECT_EQ(chain->itemAt(0)->startTime, 0.0f);
    EXPECT_EQ(chain->itemAt(1)->startTime, 0.5f);
    EXPECT_EQ(chain->itemAt(2)->startTime, 1.5f);
}

TEST_F(GlideCollections, AFlowOverlapsItsItemsInStartOrder)
{
    auto* a = Transil::New<GlideProbe>();
    auto* b = Transil::New<GlideProbe>();
    auto* flow = Transil::New<GlideTweenFlow>();
    GlideTween* tb = Timed(b, 2.0f);
    GlideTween* ta = Timed(a, 2.0f);
    // Inserted in the wrong order on purpose, so the first slot shows whether the flow sorted
    // them.
    flow->insert(1.0f, tb)->insert(0.0f, ta);
    EXPECT_EQ(flow->duration, 3.0f);
    EXPECT_EQ(flow->itemAt(0)->tween, ta);
    flow->play();
    flow->update(1.5f);
    EXPECT_EQ(a->m_Level, 1.5f);
    EXPECT_EQ(b->m_Level, 0.5f);
    // The flow is at 2.5 of 3.0: the first item has ended at 2.0 and the second has run 1.5. The
    // next 0.5 reaches the end, and update returns true.
    EXPECT_FALSE(flow->update(1.0f));
    EXPECT_EQ(a->m_Level, 2.0f);
    EXPECT_EQ(b->m_Level, 1.5f);
    EXPECT_TRUE(flow->update(0.5f));
    EXPECT_EQ(b->m_Level, 2.0f);
    // A finished collection stays in the manager's list.
    Frame();
    EXPECT_EQ(Glide::tweens()->get_Count(), 1);
}

TEST_F(GlideCollections, EndlessAndReversedItemsAreRefusedAndLeaveTheCollectionUnchanged)
{
    auto* probe = Transil::New<GlideProbe>();
    auto* chain = Transil::New<GlideTweenChain>();
    GlideTween* endless = Glide::to(
        probe, 1.0f, Transil::New<GlideTweenConfig>()->floatProp(String::New("level"), 1.0f, false)->setIterations(-1));
    GlideTween* reversed = Timed(Transil::New<GlideProbe>(), 1.0f);
    // Turned before it is appended, so its direction differs from that of the forward chain.
    reversed->reverse();
    ConsoleCapture capture;
    chain->append(endless)->append(reversed);
    EXPECT_TRUE(capture.Contains("adding a Tween with infinite iterations to a TweenChain is not permitted"));
    EXPECT_TRUE(capture.Contains(
        "adding a Tween that doesn't match the isReversed property of the TweenChain is not permitted."));
    EXPECT_EQ(chain->itemCount(), 0);
    EXPECT_EQ(chain->duration, 0.0f);
    // The chain and the two refused tweens.
    EXPECT_EQ(Glide::tweens()->get_Count(), 3);  // both stay the manager's
}

TEST_F(GlideCollections, ARestartLoopRestartsItsItemsWithoutTheirEvents)
{
    auto* a = Transil::New<GlideProbe>();
    GlideTween* item = Glide::to(a, 1.0f,
                                 Transil::New<GlideTweenConfig>()
                                     ->floatProp(String::New("level"), 1.0f, false)
                                     ->onBegin(Recorder("begin"))
                                     ->onComplete(Recorder("complete")));
    // Only the count is set, so the loop type is Glide's default, which this test needs to be the
    // restarting one.
    auto* chain = Transil::New<GlideTweenChain>(Transil::New<GlideTweenCollectionConfig>()->setIterations(2));
    GlideTweenChain* made = chain;
    made->append(item);
    made->play();
    made->update(0.5f);
    made->update(0.5f);
    EXPECT_EQ(a->m_Level, 1.0f);
    EXPECT_EQ(g_Events, (std::vector<std::string>{"begin", "complete"}));
    g_Events.clear();
    made->update(0.25f);  // the update after the iteration's end: restarts, fires nothing of the item's
    EXPECT_TRUE(g_Events.empty());
    // The restart frame leaves the item at its start; the next update brings it to 0.5, the sum of
    // both quarter steps.
    EXPECT_EQ(a->m_Level, 0.0f);
    made->update(0.25f);
    EXPECT_EQ(a->m_Level, 0.5f);
}

TEST_F(GlideCollections, APingPongLegRunsTheItemsBackward)
{
    auto* a = Transil::New<GlideProbe>();
    auto* b = Transil::New<GlideProbe>();
    auto* chain = Transil::New<GlideTweenChain>(
        Transil::New<GlideTweenCollectionConfig>()->setIterationsAndLoop(2, GlideLoopType::PingPong));
    chain->append(Timed(a, 1.0f))->append(Timed(b, 1.0f));
    chain->play();
    // The deltas add up to 4.0, two legs of 2.0 each, so the last update is the one that completes
    // the chain.
    chain->update(1.0f);
    chain->update(1.0f);
    EXPECT_EQ(b->m_Level, 1.0f);
    chain->update(0.5f);  // held on the boundary
    chain->update(0.5f);  // collection time 1.0 on the back leg: b has run back to its start
    EXPECT_EQ(b->m_Level, 0.0f);
    EXPECT_EQ(a->m_Level, 1.0f);
    EXPECT_TRUE(chain->update(1.0f));
    EXPECT_EQ(a->m_Level, 0.0f);
}

TEST_F(GlideCollections, AnEmptyCollectionCompletesAtOnce)
{
    auto* chain = Transil::New<GlideTweenChain>();
    chain->play();
    // With no items the total is 0 times 1, so any step reaches the end.
    EXPECT_TRUE(chain->update(0.1f));
    EXPECT_EQ(chain->state, GlideTweenState::Complete);
    Frame();
}
