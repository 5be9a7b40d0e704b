// The Game Center result queue across threads: completion threads pushing while the main thread drains lose
// nothing, keep each thread's order, and make no script call off the main thread.
#include "Runtime/Platform/iOS/GameCenter.h"

#include "Runtime/Platform/iOS/Internal/GameCenterCallbackQueue.h"
#include "Runtime/Platform/iOS/TestSupport/GameCenterTestSupport.h"

#include "Platform/iOS/GameKit.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace GameCenterTest;
namespace Sim = iOS::GameKitSimulation;

using ThreadedGameCenterTest = GameCenterFixture;

TEST_F(ThreadedGameCenterTest, PushesFromSeveralThreadsArriveWholeAndInEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kEach; ++i) {
                // A delivery and a final result per step, as a completion handler pushes them.
                QueueGameCenterDelivery([t, i] { InvokeGameCenterCallbackInt("ClearUsers", t * 1000 + i); });
                QueueGameCenterCallback("ScoreCallbackWrapper", t);
            }
            --running;
        });
    }
    // Frames while they push, then until the queue is empty.
    while (running.load() != 0 || GetQueuedGameCenterCallbackCount() != 0)
        ProcessGameCenterCallbacks();
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> calls = Take();
    ASSERT_EQ(calls.size(), size_t(2 * kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    std::vector<int> finals(kThreads, 0);
    for (const std::string& call : calls) {
        if (call.rfind("ClearUsers ", 0) == 0) {
            const int value = std::stoi(call.substr(11));
            const int t = value / 1000;
            EXPECT_EQ(value % 1000, next[t]) << "thread " << t << " out of order";
            // Each delivery's own final result came before the next delivery of the same thread.
            EXPECT_EQ(finals[t], next[t]);
            ++next[t];
        } else {
            ++finals[std::stoi(call.substr(call.rfind(' ') + 1))];
        }
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(next[t], kEach);
        EXPECT_EQ(finals[t], kEach);
    }
    EXPECT_EQ(g_OffMainThreadCalls, 0);
}

// The whole path: the service's thread answers friends, users and their photos while the main thread runs
// frames.
TEST_F(ThreadedGameCenterTest, PlayerBatchesFromTheServiceThreadReachTheMainThreadOnly)
{
    Sim::SetLocalPlayer({"G:0", "Me", false}, false, nullptr);
    std::vector<std::string> ids;
    for (int i = 1; i <= 20; ++i) {
        const std::string id = "G:" + std::to_string(i);
        ids.push_back(id);
        Sim::AddPlayer({id, "P" + std::to_string(i), false},
                       std::make_shared<iOS::GKImage>(iOS::GKImage{{8, 8}, "png"}));
    }
    Sim::SetFriends(ids);
    GameCenter::Authenticate();
    Settle();
    Take();
    for (int round = 0; round < 5; ++round) {
        GameCenter::LoadFriends();
        GameCenter::LoadUsers(Strings({"G:1", "G:2", "G:3"}));
        for (int frame = 0; frame < 20; ++frame)
            ProcessGameCenterCallbacks();  // racing the service
    }
    Settle();
    int friendTriggers = 0, userTriggers = 0;
    for (const std::string& call : Take()) {
        friendTriggers += call == "TriggerFriendsCallbackWrapper 1";
        userTriggers += call == "TriggerUsersCallbackWrapper";
    }
    EXPECT_EQ(friendTriggers, 5);
    EXPECT_EQ(userTriggers, 5);
    EXPECT_EQ(g_OffMainThreadCalls, 0);
}

// A main thread that stalls while a completion thread pushes: the queue keeps the newest entries up to its
// bound and warns once for the whole stall; once a drain has emptied it, a new stall warns again.
TEST_F(ThreadedGameCenterTest, AStalledMainThreadKeepsTheNewestEntriesAndWarnsOnce)
{
    constexpr int kExtra = 100;
    constexpr int kPushed = int(kMaxQueuedGameCenterCallbacks) + kExtra;
    for (int stall = 0; stall < 2; ++stall) {
        SCOPED_TRACE(stall);
        LogCapture log;
        std::thread completion([] {
            for (int i = 0; i < kPushed; ++i)
                QueueGameCenterDelivery([i] { InvokeGameCenterCallbackInt("ClearUsers", i); });
        });
        completion.join();
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Game Center result queue is full"), 1);
        EXPECT_EQ(GetQueuedGameCenterCallbackCount(), kMaxQueuedGameCenterCallbacks);
        ProcessGameCenterCallbacks();  // deliveries only: one drain runs them all
        const std::vector<std::string> calls = Take();
        ASSERT_EQ(calls.size(), kMaxQueuedGameCenterCallbacks);
        EXPECT_EQ(calls.front(), "ClearUsers " + std::to_string(kExtra));
        EXPECT_EQ(calls.back(), "ClearUsers " + std::to_string(kPushed - 1));
    }
    EXPECT_EQ(g_OffMainThreadCalls, 0);
}

}  // namespace
