// The simulated social service: loading by path, where its handlers run, its delays, failures and
// leaderboard scopes, and its thread's end.
#include "Platform/iOS/GameKit.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

namespace {

namespace Sim = iOS::GameKitSimulation;
using iOS::Testing::ThreadCount;
using Sim::Operation;

// Each test installs the service itself and starts from an uninstalled one. Handlers write into
// the test's locals by reference from another thread, so a test must call WaitUntilIdle or
// Shutdown before it reads those locals or lets them go out of scope.
class GameKitTest : public testing::Test {
protected:
    // Keeps players, delays and failures set by one test out of the next. Two tests also call
    // Shutdown themselves, so a second call in a row has to be harmless.
    void TearDown() override { Sim::Shutdown(); }
};

TEST_F(GameKitTest, TheKitLoadsByPathOnlyWhileTheServiceIsInstalled)
{
    EXPECT_FALSE(iOS::LoadGameKitFramework(iOS::kGameKitFrameworkPath));
    EXPECT_EQ(iOS::GameKitClassFromString("GKLocalPlayer"), nullptr);
    Sim::Install();
    EXPECT_EQ(iOS::GameKitClassFromString("GKLocalPlayer"), nullptr);  // not loaded yet
    EXPECT_FALSE(iOS::LoadGameKitFramework("/System/Library/Frameworks/Other.framework"));
    EXPECT_FALSE(iOS::LoadGameKitFramework(nullptr));
    ASSERT_TRUE(iOS::LoadGameKitFramework(iOS::kGameKitFrameworkPath));
    for (const char* name : {"GKLeaderboardViewController", "GKScore", "GKAchievement", "GKAchievementDescription",
                             "GKLeaderboard", "GKPlayer", "GKAchievementViewController", "GKLocalPlayer"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(iOS::GameKitClassFromString(name), nullptr);
    }
    EXPECT_EQ(iOS::GameKitClassFromString("GKMatchmaker"), nullptr);
    EXPECT_EQ(iOS::GameKitClassFromString(nullptr), nullptr);
    Sim::Shutdown();
    // Shutdown undoes the load too: a name that resolved a moment ago is null again.
    EXPECT_EQ(iOS::GameKitClassFromString("GKScore"), nullptr);
}

TEST_F(GameKitTest, HandlersRunOnTheServiceThreadWhenTheirDelaysMakeThemDue)
{
    Sim::Install();
    Sim::SetLocalPlayer({"G:1", "Ann", false}, false, nullptr);
    // A delay counts only for later calls, so it is set before the authentication. That handler is
    // due after 100 ms and the reset's at once, so the second call finishes first.
    Sim::SetDelay(Operation::Authenticate, 100);  // well after the reset asked for next
    std::vector<std::string> order;               // written by the service thread only, read after it is idle
    bool onServiceThread = true;
    const std::thread::id caller = std::this_thread::get_id();
    iOS::GKLocalPlayer::LocalPlayer().AuthenticateWithCompletionHandler([&](iOS::GKErrorPtr error) {
        order.push_back(error == nullptr ? "authenticated" : "refused");
        // The flag is combined with its old value, so one handler on the wrong thread leaves it
        // false whatever the later ones find.
        onServiceThread = onServiceThread && Sim::IsServiceThread() && std::this_thread::get_id() != caller;
    });
    iOS::GKAchievement::ResetAchievementsWithCompletionHandler([&](iOS::GKErrorPtr) {
        order.push_back("reset");
        onServiceThread = onServiceThread && Sim::IsServiceThread();
    });
    // Must be reached within the 100 ms delay: the call alone does not authenticate the player,
    // the service's answer does.
    EXPECT_FALSE(iOS::GKLocalPlayer::LocalPlayer().IsAuthenticated());
    Sim::WaitUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"reset", "authenticated"}));
    EXPECT_TRUE(onServiceThread);
    EXPECT_FALSE(Sim::IsServiceThread());
    EXPECT_TRUE(iOS::GKLocalPlayer::LocalPlayer().IsAuthenticated());
    EXPECT_EQ(iOS::GKLocalPlayer::LocalPlayer().Alias(), "Ann");
}

TEST_F(GameKitTest, FailuresCarryTheirTextUntilCleared)
{
    Sim::Install();
    Sim::SetFailure(Operation::ReportScore, "The network is down.");
    std::vector<std::string> errors;
    // Waits before returning, so the first report has its answer before the failure is cleared and
    // the errors arrive in call order.
    const auto report = [&] {
        iOS::GKScore score("high");
        score.value = 3;
        score.ReportScoreWithCompletionHandler(
            [&](iOS::GKErrorPtr error) { errors.push_back(error != nullptr ? error->localizedDescription : "none"); });
        Sim::WaitUntilIdle();
    };
    report();
    Sim::SetFailure(Operation::ReportScore, "");
    report();
    EXPECT_EQ(errors, (std::vector<std::string>{"The network is down.", "none"}));
    // Two reports were made but one is stored: a failed report leaves nothing behind.
    ASSERT_EQ(Sim::ReportedScores().size(), 1u);
    EXPECT_EQ(Sim::ReportedScores()[0].value, 3);
}

TEST_F(GameKitTest, LeaderboardsAnswerTheirRangeAndScopes)
{
    Sim::Install();
    Sim::SetNow(1000000.0);
    Sim::SetLocalPlayer({"G:1", "Ann", false}, false, nullptr);
    Sim::SetFriends({"G:3"});
    Sim::AddLeaderboard("high", "High");
    // The values all stay 0, so ranks follow the order of adding: G:2 is 1, G:3 is 2, G:1 is 3 and
    // G:4 is 4.
    for (const char* id : {"G:2", "G:3", "G:1", "G:4"}) {
        iOS::GKScore score("high");
        score.playerID = id;
        // The clock stands at 1000000, so 999000 is 1000 seconds ago, while 0 is over 11 days ago
        // and falls outside the week. Converting to std::string compares the text, not the
        // pointers.
        score.date = id == std::string("G:4") ? 0.0 : 999000.0;  // G:4's score is old
        Sim::AddScore(score);
    }
    struct Case {
        const char* name;
        iOS::GKRange range;
        int playerScope;
        int timeScope;
        std::string players;  // id:rank, ...
        uint32_t maxRange;
    };
    // The range cuts the list but not maxRange: "top two" returns two scores and still reports 4.
    // Scopes filter before ranking: among friends G:3 and G:1 become 1 and 2, though globally they
    // are 2 and 3.
    const Case kCases[] = {
        {"top two", {1, 2}, 0, 2, "G:2:1 G:3:2", 4},
        {"from the third", {3, 25}, 0, 2, "G:1:3 G:4:4", 4},
        {"beyond the end", {9, 5}, 0, 2, "", 4},
        {"friends and the player", {1, 25}, 1, 2, "G:3:1 G:1:2", 2},
        {"this week", {1, 25}, 0, 1, "G:2:1 G:3:2 G:1:3", 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so results kept from an earlier load cannot satisfy the
        // checks.
        auto leaderboard = std::make_shared<iOS::GKLeaderboard>();
        leaderboard->category = "high";
        leaderboard->range = c.range;
        leaderboard->playerScope = c.playerScope;
        leaderboard->timeScope = c.timeScope;
        std::string players;
        leaderboard->LoadScoresWithCompletionHandler(
            [&](std::shared_ptr<const std::vector<iOS::GKScore>> scores, iOS::GKErrorPtr error) {
                // A failed ASSERT here leaves only the handler, which avoids dereferencing null
                // scores; the test itself goes on.
                ASSERT_EQ(error, nullptr);
                for (const iOS::GKScore& score : *scores)
                    players += (players.empty() ? "" : " ") + score.playerID + ":" + std::to_string(score.rank);
            });
        Sim::WaitUntilIdle();
        EXPECT_EQ(players, c.players);
        EXPECT_EQ(leaderboard->MaxRange(), c.maxRange);
        EXPECT_EQ(leaderboard->Title(), "High");
        EXPECT_FALSE(leaderboard->IsLoading());
    }
    auto unknown = std::make_shared<iOS::GKLeaderboard>();
    unknown->category = "low";
    std::string error;
    unknown->LoadScoresWithCompletionHandler(
        [&](std::shared_ptr<const std::vector<iOS::GKScore>> scores, iOS::GKErrorPtr e) {
            // The text is kept only if the scores are null as well; otherwise the empty string
            // fails the comparison below.
            error = e != nullptr && scores == nullptr ? e->localizedDescription : "";
        });
    Sim::WaitUntilIdle();
    EXPECT_EQ(error, "The requested leaderboard does not exist.");
}

TEST_F(GameKitTest, ShutdownRunsWhatIsDueAndLeavesNoThread)
{
    const int before = iOS::Testing::SettledThreadCount();  // the last test's service thread may still be counted
    Sim::Install();
    // Keeps the handler pending when Shutdown is called, so Shutdown has to wait for it.
    Sim::SetDelay(Operation::ResetAchievements, 20);
    bool ran = false;
    iOS::GKAchievement::ResetAchievementsWithCompletionHandler([&](iOS::GKErrorPtr) { ran = true; });
    EXPECT_EQ(ThreadCount(), before + 1);
    Sim::Shutdown();
    // Needs no WaitUntilIdle, because Shutdown returns only after the due handler ran.
    EXPECT_TRUE(ran);
    EXPECT_EQ(iOS::Testing::ThreadCountOnceAtMost(before), before);
}

}  // namespace
