/*
 * Tests the order of callbacks in the run loop and the notification center, above all when a
 * callback changes the list it is called from. A new loop is in Virtual mode, where a pass moves
 * the clock by one interval, so delays are exact and nothing waits for real time. Callbacks append
 * to a vector, and comparing it whole catches missing, extra and misplaced calls alike. The last
 * test posts from a second thread.
 */
#include "Platform/iOS/DisplayLink.h"
#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <string>
#include <vector>

namespace iOS {
namespace {

TEST(RunLoop, PostedTasksRunInOrderInTheNextPassAndTheirOwnPostsWaitForTheOneAfter)
{
    RunLoop loop;
    std::vector<std::string> ran;
    loop.Post([&] {
        ran.push_back("a");
        // Due at once on the virtual clock, yet left for the second pass, because the due tasks
        // were collected before "a" ran.
        loop.Post([&] { ran.push_back("c (posted by a)"); });
    });
    loop.Post([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty()) << "posting never runs the task inside the caller";
    loop.RunOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    loop.RunOnePass();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c (posted by a)"}));
    EXPECT_EQ(loop.PendingTaskCount(), 0u);
}

TEST(RunLoop, DelayedTasksRunWhenTheVirtualClockReachesThem)
{
    RunLoop loop;
    // 0.25 is exact in binary, so the second pass lands on 0.5 exactly and the task due then is
    // not missed by a rounding error.
    loop.Reset(RunLoopConfig{RefreshMode::Virtual, 0.25});
    std::vector<std::string> ran;
    loop.PostDelayed([&] { ran.push_back("after 0.5"); }, 0.5);
    loop.PostDelayed([&] { ran.push_back("after 0"); }, 0);
    // Its due time becomes 0, equal to that of the task before it, so posting order decides
    // between them.
    loop.PostDelayed([&] { ran.push_back("negative counts as 0"); }, -3);
    loop.RunOnePass();  // t = 0.25
    EXPECT_EQ(ran, (std::vector<std::string>{"after 0", "negative counts as 0"}));
    loop.RunOnePass();  // t = 0.5
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran.back(), "after 0.5");
    EXPECT_DOUBLE_EQ(loop.Now(), 0.5);
}

TEST(RunLoop, ResetDropsTasksAndRestartsTheClock)
{
    RunLoop loop;
    bool ran = false;
    loop.Post([&] { ran = true; });
    loop.RunOnePass();
    // The first pass proved that a posted task does run, so a false at the end can only come from
    // Reset dropping the second one.
    ran = false;
    loop.Post([&] { ran = true; });
    loop.Reset();
    loop.RunOnePass();
    EXPECT_FALSE(ran);
    // One pass ran before Reset and one after; without the restart the clock would read 2/60.
    EXPECT_DOUBLE_EQ(loop.Now(), 1.0 / 60.0);
}

TEST(RunLoop, RunReturnsAfterStopInsideATask)
{
    RunLoop loop;
    int passes = 0;
    // The lambda posts copies of tick and refers to it by reference, so tick has to outlive Run().
    // Passes 1 and 2 post it again and pass 3 stops the loop.
    std::function<void()> tick = [&] {
        if (++passes == 3)
            loop.Stop();
        else
            loop.Post(tick);
    };
    loop.Post(tick);
    loop.Run();
    EXPECT_EQ(passes, 3);
}

TEST(RunLoop, TheEventPumpRunsFirstInEveryPass)
{
    RunLoop loop;
    std::vector<std::string> order;
    loop.SetEventPump([&](double) { order.push_back("pump"); });
    DisplayLink link([&](DisplayLink&) { order.push_back("tick"); });
    link.AddToRunLoop(loop);
    loop.Post([&] { order.push_back("task"); });
    loop.RunOnePass();
    // The order comes from the steps of a pass: pump, refresh, then tasks.
    EXPECT_EQ(order, (std::vector<std::string>{"pump", "tick", "task"}));
}

TEST(NotificationCenter, PostCallsMatchingObserversInOrderWithTheObjectAndUserInfo)
{
    NotificationCenter center;
    int a = 0, b = 0, poster = 0, otherPoster = 0;  // their addresses are the identities
    std::vector<std::string> calls;
    const void* seenObject = nullptr;
    const void* seenInfo = nullptr;
    int info = 7;
    center.AddObserver(&a, "Name", [&](const Notification& n) {
        calls.push_back("a (any poster)");
        seenObject = n.object;
        seenInfo = n.userInfo;
    });
    // The last argument limits this observer to posts from &poster; the observer above leaves it
    // out and hears any poster.
    center.AddObserver(
        &b, "Name", [&](const Notification&) { calls.push_back("b (poster only)"); }, &poster);
    center.AddObserver(&b, "Else", [&](const Notification&) { calls.push_back("wrong name"); });
    center.Post("Name", &poster, &info);
    EXPECT_EQ(calls, (std::vector<std::string>{"a (any poster)", "b (poster only)"}));
    EXPECT_EQ(seenObject, &poster);
    EXPECT_EQ(seenInfo, &info);
    calls.clear();
    // Same name but another poster, so the filtered observer stays silent.
    center.Post("Name", &otherPoster);
    EXPECT_EQ(calls, (std::vector<std::string>{"a (any poster)"}));
}

TEST(NotificationCenter, ObserversRemovedOrAddedDuringAPostAreNotCalledByIt)
{
    NotificationCenter center;
    int first = 0, second = 0, late = 0;
    std::vector<std::string> calls;
    center.AddObserver(&first, "N", [&](const Notification&) {
        calls.push_back("first");
        center.RemoveObserver(&second);
        // The running handler drops its own registration and then still uses its captures on the
        // next line, so it has to stay alive until it returns.
        center.RemoveObserver(&first, "N");
        center.AddObserver(&late, "N", [&](const Notification&) { calls.push_back("late"); });
    });
    center.AddObserver(&second, "N", [&](const Notification&) { calls.push_back("second"); });
    center.Post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // The list is not cleared in between: "late" is the only call this second post adds.
    center.Post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(NotificationCenter, RemoveObserverByNameLeavesItsOtherNames)
{
    NotificationCenter center;
    int observer = 0;
    int count = 0;
    center.AddObserver(&observer, "A", [&](const Notification&) { ++count; });
    // The different steps tell the handlers apart: 10 means only "B" ran, 11 would mean both did.
    center.AddObserver(&observer, "B", [&](const Notification&) { count += 10; });
    center.RemoveObserver(&observer, "A");
    // Removing a name that was never registered must not disturb the registration for "B".
    center.RemoveObserver(&observer, "Never added");
    center.Post("A");
    center.Post("B");
    EXPECT_EQ(count, 10);
}

}  // namespace
}  // namespace iOS

namespace iOS {
namespace {

TEST(RunLoop, TasksPostedFromOtherThreadsRunOnTheLoopInTheirOrderAndWakeIt)
{
    RunLoop loop;
    // Atomic because the wake-up runs on the posting thread. The vector below needs no lock, since
    // tasks run on this thread.
    std::atomic<int> wakes{0};
    loop.SetWakeUp([&] { ++wakes; });
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            loop.Post([&ran, i] { ran.push_back(i); });
    });
    while (ran.size() < 100)
        loop.RunOnePass();
    // The wake-up is called after the task is queued and the lock released, so the last task may
    // run before its wake is counted. Joining first makes 100 certain.
    worker.join();
    std::vector<int> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(wakes.load(), 100);
}

}  // namespace
}  // namespace iOS
