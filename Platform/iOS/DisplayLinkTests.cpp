/*
 * Drives display links through real run loops, one pass at a time, and checks which passes tick.
 * The cases cover the frame interval, pausing, invalidation and destruction, on both the virtual
 * and the free-running clock. Each test builds its own loop before its links, so the links are
 * destroyed first and can still leave the loop.
 */
#include "Platform/iOS/DisplayLink.h"
#include "Platform/iOS/RunLoop.h"

#include <gtest/gtest.h>
#include <vector>

namespace iOS {
namespace {

// Runs passes and answers, per pass, whether the link ticked.
std::vector<bool> TickPattern(RunLoop& loop, DisplayLink& link, int passes)
{
    std::vector<bool> pattern;
    for (int i = 0; i < passes; ++i) {
        // The count is compared across the pass because the link's target belongs to the test and
        // need not record anything.
        unsigned long before = link.TickCount();
        loop.RunOnePass();
        pattern.push_back(link.TickCount() != before);
    }
    return pattern;
}

TEST(DisplayLink, FrameIntervalTwoTicksOnEveryOtherRefreshOfTheVirtualClock)
{
    RunLoop loop;
    loop.Reset(RunLoopConfig{RefreshMode::Virtual, 0.5});
    std::vector<double> stamps;
    DisplayLink link([&](DisplayLink& l) { stamps.push_back(l.Timestamp()); });
    link.SetFrameInterval(2);
    link.AddToRunLoop(loop);
    // Refreshes come at 0.5, 1.0, 1.5 and so on; every second one ticks, which gives the stamps
    // 1.0, 2.0 and 3.0.
    EXPECT_EQ(TickPattern(loop, link, 6), (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(stamps, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_DOUBLE_EQ(link.Duration(), 0.5);
}

TEST(DisplayLink, RefreshesWhilePausedAreDroppedNotDeliveredLater)
{
    RunLoop loop;
    int ticks = 0;
    DisplayLink link([&](DisplayLink&) { ++ticks; });
    link.AddToRunLoop(loop);
    loop.RunOnePass();
    link.SetPaused(true);
    for (int i = 0; i < 5; ++i)
        loop.RunOnePass();
    EXPECT_EQ(ticks, 1);
    link.SetPaused(false);
    loop.RunOnePass();
    EXPECT_EQ(ticks, 2) << "one tick for one refresh, none for the five dropped";
}

TEST(DisplayLink, PausedRefreshesDoNotCountTowardTheInterval)
{
    RunLoop loop;
    DisplayLink link([](DisplayLink&) {});
    link.SetFrameInterval(3);
    link.AddToRunLoop(loop);
    loop.RunOnePass();  // 1 of 3
    link.SetPaused(true);
    loop.RunOnePass();
    loop.RunOnePass();
    link.SetPaused(false);
    // The count stayed at 1 through the two paused passes, so the next refreshes make it 2, then
    // 3, which ticks, then 1 again.
    EXPECT_EQ(TickPattern(loop, link, 3), (std::vector<bool>{false, true, false}));
}

TEST(DisplayLink, ATargetThatPausesItsLinkGetsNoTickUntilItUnpauses)
{
    // The shell's pattern: pause on the tick, un-pause from a task on the main queue.
    RunLoop loop;
    int ticks = 0;
    DisplayLink link([&](DisplayLink& l) {
        ++ticks;
        l.SetPaused(true);
        loop.Post([&] { l.SetPaused(false); });
    });
    link.AddToRunLoop(loop);
    for (int i = 0; i < 4; ++i)
        loop.RunOnePass();
    // Tick in pass 1, the task un-pauses at the end of pass 1, tick in pass 2, and so on.
    EXPECT_EQ(ticks, 4);
}

TEST(DisplayLink, IntervalsBelowOneAreIgnored)
{
    DisplayLink link([](DisplayLink&) {});
    link.SetFrameInterval(4);
    link.SetFrameInterval(0);
    link.SetFrameInterval(-2);
    EXPECT_EQ(link.FrameInterval(), 4);
}

TEST(DisplayLink, AnInvalidatedOrDestroyedLinkIsNeverCalledAgain)
{
    RunLoop loop;
    int ticks = 0;
    DisplayLink link([&](DisplayLink&) { ++ticks; });
    link.AddToRunLoop(loop);
    {
        // Destroyed at the end of this block, before the first pass, so a tick could only come
        // through a pointer left in the loop.
        DisplayLink gone([&](DisplayLink&) { ADD_FAILURE() << "destroyed link ticked"; });
        gone.AddToRunLoop(loop);
    }
    loop.RunOnePass();
    link.Invalidate();
    // Adding an invalidated link does nothing, so the count stays at the one tick from before.
    link.AddToRunLoop(loop);
    loop.RunOnePass();
    EXPECT_EQ(ticks, 1);
}

TEST(DisplayLink, FreeRunningTicksEveryPassOnTheMonotonicClock)
{
    RunLoop loop;
    loop.Reset(RunLoopConfig{RefreshMode::FreeRunning, 1.0 / 60.0});
    DisplayLink link([](DisplayLink&) {});
    link.AddToRunLoop(loop);
    EXPECT_EQ(TickPattern(loop, link, 3), (std::vector<bool>{true, true, true}));
    // The clock is real here, so the test can only check a wide range, not an exact time.
    EXPECT_GE(link.Timestamp(), 0.0);
    EXPECT_LT(link.Timestamp(), 5.0);
}

}  // namespace
}  // namespace iOS
