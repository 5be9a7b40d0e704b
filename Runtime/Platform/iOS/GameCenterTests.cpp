// The Game Center support over the simulated service: what the scripts hear, in which order and frame, and
// on which thread.
#include "Runtime/Platform/iOS/GameCenter.h"

#include "Runtime/Platform/iOS/Internal/GameCenterCallbackQueue.h"
#include "Runtime/Platform/iOS/Internal/GameCenterInternal.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/Platform/iOS/TestSupport/GameCenterTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Platform/iOS/GameKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace GameCenterTest;
using iOS::GameKitSimulation::Operation;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Sim = iOS::GameKitSimulation;

class GameCenterTest : public GameCenterFixture {
protected:
    static iOS::GKImagePtr Photo(double width, double height, size_t bytes)
    {
        return std::make_shared<iOS::GKImage>(iOS::GKImage{{width, height}, std::string(bytes, 'p')});
    }
    static void SignIn()
    {
        Sim::SetLocalPlayer({"G:1", "Ann", false}, false, Photo(64, 64, 10));
        GameCenter::Authenticate();
        Settle();
        Take();
    }
};

// ---- The result queue ----

TEST_F(GameCenterTest, QueuedResultsArriveOnePerFrameInOrderAndDeliveriesDoNotWait)
{
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    QueueGameCenterCallback(nullptr, 7);  // no result: dropped unread
    QueueGameCenterDelivery([] { InvokeGameCenterCallbackInt("ClearUsers", 2); });
    QueueGameCenterCallbackNoArgument("TriggerUsersCallbackWrapper");
    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    ProcessGameCenterCallbacks();
    EXPECT_THAT(Take(), ElementsAre("ScoreCallbackWrapper 1"));
    // The null record goes without a call; the delivery and the final result after it share the frame.
    ProcessGameCenterCallbacks();
    EXPECT_THAT(Take(), ElementsAre("ClearUsers 2", "TriggerUsersCallbackWrapper"));
    ProcessGameCenterCallbacks();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 0"));
    ProcessGameCenterCallbacks();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GameCenterTest, AScriptQueueingDuringTheDrainGetsItsResultNextFrame)
{
    QueueGameCenterDelivery([] { QueueGameCenterCallback("ScoreCallbackWrapper", 2); });
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    ProcessGameCenterCallbacks();
    EXPECT_THAT(Take(), ElementsAre("ScoreCallbackWrapper 1"));
    ProcessGameCenterCallbacks();
    EXPECT_THAT(Take(), ElementsAre("ScoreCallbackWrapper 2"));
}

// ---- Without the service ----

// A device without the kit: every request answers its failure, none goes unanswered, and the placeholder
// is one texture however often it is asked for.
TEST_F(GameCenterTest, WithoutTheServiceEveryRequestAnswersItsFailure)
{
    Sim::Shutdown();  // not installed: the load by path fails
    EXPECT_EQ(GameCenter::UserName(), "");
    EXPECT_EQ(GameCenter::UserID(), "");
    EXPECT_FALSE(GameCenter::IsAuthenticated());
    EXPECT_FALSE(GameCenter::IsUnderage());
    ScriptingObjectPtr image = GameCenter::UserImage();
    EXPECT_EQ(DescribeTexture(image), "texture 76x76");
    EXPECT_EQ(GameCenter::UserImage(), image);
    EXPECT_EQ(g_TexturesMade, 1);

    struct Case {
        const char* name;
        void (*request)();
        std::vector<std::string> direct;  // before the request returns
        std::vector<std::string> queued;  // one per frame
    };
    const Case kCases[] = {
        {"authenticate", [] { GameCenter::Authenticate(); }, {"AuthenticateCallbackWrapper 0"}, {}},
        {"friends", [] { GameCenter::LoadFriends(); }, {"TriggerFriendsCallbackWrapper 0"}, {}},
        {"users", [] { GameCenter::LoadUsers(Strings({"G:2"})); }, {}, {"TriggerUsersCallbackWrapper"}},
        {"descriptions",
         [] { GameCenter::LoadAchievementDescriptions(); },
         {},
         {"ClearAchievementDescriptions 0", "TriggerAchievementDescriptionCallback"}},
        {"achievements", [] { GameCenter::LoadAchievements(); }, {"AchievementCallbackWrapper []"}, {}},
        {"progress", [] { GameCenter::ReportProgress("a", 10.0); }, {}, {"ProgressCallbackWrapper 0"}},
        {"reset", [] { GameCenter::ResetAllAchievements(); }, {}, {"TriggerResetAchievementCallback 0"}},
        {"score", [] { GameCenter::ReportScore(5, "c"); }, {}, {"ScoreCallbackWrapper 0"}},
        {"scores", [] { GameCenter::LoadScores("c"); }, {"ScoreLoaderCallbackWrapper []"}, {}},
        {"leaderboard",
         [] {
             GcLeaderboardNative leaderboard;
             leaderboard.CreateLeaderboard();
             leaderboard.SetOwner(MakeOwner());
             leaderboard.LoadScores("c", 1, 10, 0, 2);
         },
         {},
         {"LeaderboardCallbackWrapper 0"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.request();
        EXPECT_EQ(Take(), c.direct);
        for (const std::string& result : c.queued) {
            ProcessGameCenterCallbacks();
            EXPECT_THAT(Take(), ElementsAre(result));
        }
        EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);
    }
    GameCenter::ShowAchievementsUI();
    GameCenter::ShowLeaderboardUI();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GameCenterTest, SystemVersionsCompareNumerically)
{
    struct Case {
        const char* system;
        const char* asked;
        bool atLeast;
    };
    const Case kCases[] = {{"8.2", "5.0", true}, {"4.1", "4.1", true}, {"4.10", "4.9", true}, {"4.0.2", "4.1", false},
                           {"", "4.1", false},   {"5", "5.0", false},  {"10.0", "5.0", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.system) + " vs " + c.asked);
        SetSystemVersion(c.system);
        EXPECT_EQ(GameCenter::SystemVersionAtLeast(c.asked), c.atLeast);
    }
}

TEST_F(GameCenterTest, BelowTheFirstSupportedVersionAuthenticationFailsAtOnce)
{
    SetSystemVersion("4.0");
    Sim::SetLocalPlayer({"G:1", "Ann", false}, false, nullptr);
    GameCenter::Authenticate();
    EXPECT_THAT(Take(), ElementsAre("AuthenticateCallbackWrapper 0"));
    Settle();
    EXPECT_THAT(Take(), IsEmpty());
}

// ---- The local player ----

TEST_F(GameCenterTest, AuthenticationDeliversThePhotoBeforeItsResultOnTheMainThread)
{
    Sim::SetLocalPlayer({"G:1", "Ann", false}, true, Photo(64, 48, 10));
    GameCenter::Authenticate();
    EXPECT_THAT(Take(), IsEmpty());  // the service answers later
    Frame();
    EXPECT_THAT(Take(), ElementsAre("AuthenticateCallbackWrapper 1"));
    EXPECT_EQ(g_OffMainThreadCalls, 0);
    EXPECT_TRUE(GameCenter::IsAuthenticated());
    EXPECT_EQ(GameCenter::UserName(), "Ann");
    EXPECT_EQ(GameCenter::UserID(), "G:1");
    EXPECT_TRUE(GameCenter::IsUnderage());
    EXPECT_EQ(DescribeTexture(GameCenter::UserImage()), "texture 64x48 png 10");

    // Already authenticated: answered before returning, without asking the service or reloading the photo.
    const int textures = g_TexturesMade;
    GameCenter::Authenticate();
    EXPECT_THAT(Take(), ElementsAre("AuthenticateCallbackWrapper 1"));
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);
    EXPECT_EQ(g_TexturesMade, textures);
}

TEST_F(GameCenterTest, AuthenticationOutcomesAndTheUserImage)
{
    struct Case {
        const char* name;
        const char* version;
        const char* failure;
        iOS::GKImagePtr photo;
        const char* result;
        const char* image;
    };
    const Case kCases[] = {
        {"below 5.0 the placeholder", "4.3", "", Photo(64, 64, 3), "AuthenticateCallbackWrapper 1", "texture 76x76"},
        {"no photo", "8.2", "", nullptr, "AuthenticateCallbackWrapper 1", "texture 76x76"},
        {"refused", "8.2", "The player cancelled.", Photo(64, 64, 3), "AuthenticateCallbackWrapper 0", "texture 76x76"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameCenter::ResetForTests();
        Sim::Shutdown();
        Sim::Install();
        SetSystemVersion(c.version);
        Sim::SetLocalPlayer({"G:1", "Ann", false}, false, c.photo);
        Sim::SetFailure(Operation::Authenticate, c.failure);
        GameCenter::Authenticate();
        Frame();
        EXPECT_THAT(Take(), ElementsAre(c.result));
        EXPECT_EQ(DescribeTexture(GameCenter::UserImage()), c.image);
    }
}

// ---- Friends and other players ----

TEST_F(GameCenterTest, FriendsArriveWithTheirPhotosAndTheTriggerComesLast)
{
    SignIn();
    Sim::AddPlayer({"G:2", "Bo", false}, Photo(32, 32, 4));
    Sim::AddPlayer({"G:3", "Cy", false}, nullptr);  // no photo: the placeholder
    Sim::SetFriends({"G:2", "G:3"});
    // The first photo comes after the second: the trigger still waits for both.
    Sim::SetDelay(Operation::LoadPhoto, 30);
    GameCenter::LoadFriends();
    Settle();
    const std::vector<std::string> calls = Take();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "ClearFriends 2");
    EXPECT_EQ(calls[1], "SetFriends {\"Bo\" \"G:2\" 1 null} 0");
    EXPECT_EQ(calls[2], "SetFriends {\"Cy\" \"G:3\" 1 null} 1");
    EXPECT_THAT(
        std::vector<std::string>(calls.begin() + 3, calls.begin() + 5),
        testing::UnorderedElementsAre("SetFriendImage texture 32x32 png 4 0", "SetFriendImage texture 76x76 1"));
    EXPECT_EQ(calls[5], "TriggerFriendsCallbackWrapper 1");
    EXPECT_EQ(g_OffMainThreadCalls, 0);
}

TEST_F(GameCenterTest, FriendListsThatAreEmptyOrFailKeepTheScriptsListAndStillTrigger)
{
    // Not signed in: answered before returning.
    GameCenter::LoadFriends();
    EXPECT_THAT(Take(), ElementsAre("TriggerFriendsCallbackWrapper 0"));
    SignIn();
    GameCenter::LoadFriends();  // no friends: no clear
    Settle();
    EXPECT_THAT(Take(), ElementsAre("TriggerFriendsCallbackWrapper 1"));
    Sim::SetFriends({"G:2"});
    Sim::SetFailure(Operation::LoadFriends, "The network is down.");
    GameCenter::LoadFriends();
    Settle();
    EXPECT_THAT(Take(), ElementsAre("TriggerFriendsCallbackWrapper 1"));
}

TEST_F(GameCenterTest, UsersByIdentifier)
{
    SignIn();
    Sim::AddPlayer({"G:2", "Bo", false}, Photo(16, 16, 1));
    Sim::SetFriends({"G:2"});
    GameCenter::LoadUsers(Strings({"G:2", "G:9"}));  // G:9 is unknown
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ClearUsers 1", "SetUser {\"Bo\" \"G:2\" 1 null} 0",
                                    "SetUserImage texture 16x16 png 1 0", "TriggerUsersCallbackWrapper"));

    // Nothing to ask for, or a failed load: the trigger alone.
    GameCenter::LoadUsers(nullptr);
    GameCenter::LoadUsers(Strings({}));
    Sim::SetFailure(Operation::LoadPlayers, "The network is down.");
    GameCenter::LoadUsers(Strings({"G:2"}));
    Settle();
    EXPECT_THAT(Take(), ElementsAre("TriggerUsersCallbackWrapper", "TriggerUsersCallbackWrapper",
                                    "TriggerUsersCallbackWrapper"));
}

TEST_F(GameCenterTest, BelowVersionFiveUsersCarryThePlaceholderAndNoPhotosAreLoaded)
{
    SetSystemVersion("4.3");
    SignIn();
    Sim::AddPlayer({"G:2", "Bo", false}, Photo(16, 16, 1));
    GameCenter::LoadUsers(Strings({"G:2"}));
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ClearUsers 1", "SetUser {\"Bo\" \"G:2\" 0 texture 76x76} 0",
                                    "TriggerUsersCallbackWrapper"));
}

// Two batches at once: each counts its own photos, so neither trigger comes before its batch's photos.
TEST_F(GameCenterTest, OverlappingBatchesCountTheirOwnPhotos)
{
    SignIn();
    Sim::AddPlayer({"G:2", "Bo", false}, Photo(16, 16, 1));
    Sim::AddPlayer({"G:3", "Cy", false}, Photo(8, 8, 1));
    Sim::SetFriends({"G:2", "G:3"});
    GameCenter::LoadFriends();
    GameCenter::LoadUsers(Strings({"G:2", "G:3"}));
    Settle();
    const std::vector<std::string> calls = Take();
    int friendImages = 0, userImages = 0;
    for (const std::string& call : calls) {
        friendImages += call.rfind("SetFriendImage", 0) == 0;
        userImages += call.rfind("SetUserImage", 0) == 0;
        if (call == "TriggerFriendsCallbackWrapper 1") {
            EXPECT_EQ(friendImages, 2);
        }
        if (call == "TriggerUsersCallbackWrapper") {
            EXPECT_EQ(userImages, 2);
        }
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TriggerFriendsCallbackWrapper 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TriggerUsersCallbackWrapper"), 1);
}

}  // namespace

namespace {

using namespace GameCenterTest;
using iOS::GameKitSimulation::Operation;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
namespace Sim = iOS::GameKitSimulation;

using GameCenterAchievementsTest = GameCenterFixture;

iOS::GKImagePtr Image(double width, double height)
{
    return std::make_shared<iOS::GKImage>(iOS::GKImage{{width, height}, std::string(5, 'i')});
}

// ---- Achievement descriptions and achievements ----

TEST_F(GameCenterAchievementsTest, DescriptionsArriveAtOnceAndTheTriggerAfterEveryImageFailedOrNot)
{
    Sim::AddAchievementDescription({"first", "First", "Done", "Not yet", false, 10}, Image(40, 40));
    Sim::AddAchievementDescription({"secret", "Secret", "Found", "Hidden", true, 50}, nullptr);  // no image
    GameCenter::LoadAchievementDescriptions();
    Settle();
    EXPECT_THAT(
        Take(),
        ElementsAre("ClearAchievementDescriptions 2",
                    "SetAchievementDescription {\"first\" \"First\" null \"Done\" \"Not yet\" 0 10} 0",
                    "SetAchievementDescription {\"secret\" \"Secret\" null \"Found\" \"Hidden\" 1 50} 1",
                    "SetAchievementDescriptionImage texture 40x40 png 5 0", "TriggerAchievementDescriptionCallback"));
    EXPECT_EQ(g_OffMainThreadCalls, 0);

    Sim::Shutdown();
    Sim::Install();  // no descriptions at all
    GameCenter::LoadAchievementDescriptions();
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ClearAchievementDescriptions 0", "TriggerAchievementDescriptionCallback"));
}

TEST_F(GameCenterAchievementsTest, FailedLoadsAreLoggedWithTheErrorAndAnsweredEmpty)
{
    Sim::SetFailure(Operation::LoadAchievementDescriptions, "The service is busy.");
    Sim::SetFailure(Operation::LoadAchievements, "The service is down.");
    LogCapture log;
    GameCenter::LoadAchievementDescriptions();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("ClearAchievementDescriptions 0"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("TriggerAchievementDescriptionCallback"));
    GameCenter::LoadAchievements();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("AchievementCallbackWrapper []"));
    const std::string text = log.Stop();
    EXPECT_THAT(text, HasSubstr("Failed to load achievement descriptions The service is busy.\n"));
    EXPECT_THAT(text, HasSubstr("Failed to load achievements The service is down.\n"));
}

TEST_F(GameCenterAchievementsTest, AchievementsArriveAsRecords)
{
    Sim::SetStoredAchievement("first", 100.0, false, 1700000000.5);
    Sim::SetStoredAchievement("half", 50.0, true, 1600000000.0);
    LogCapture log;
    GameCenter::LoadAchievements();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("AchievementCallbackWrapper [{\"first\" 100 1 0 1700000000} "
                                    "{\"half\" 50 0 1 1600000000}]"));
    EXPECT_THAT(log.Stop(), HasSubstr("Nr 0: first - 1 - 2023-11-14 22:13:20 +0000\n"));
}

// ---- Progress reports and the report cache ----

TEST_F(GameCenterAchievementsTest, ProgressIsReportedOnlyWhenItGrows)
{
    Sim::SetStoredAchievement("done", 100.0, false, 0);
    Sim::SetStoredAchievement("half", 50.0, false, 0);
    // Before any load: the achievements are loaded first, then the report is sent.
    LogCapture log;
    GameCenter::ReportProgress("new", 20.0);
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 1"));
    EXPECT_THAT(log.Stop(), HasSubstr("Looking for new, cache count is 2\n"));

    struct Case {
        const char* identifier;
        double progress;
        bool sent;
    };
    const Case kCases[] = {{"new", 20.0, false},  {"new", 10.0, false}, {"new", 30.0, true},
                           {"half", 50.0, false}, {"half", 60.0, true}, {"done", 120.0, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.identifier) + " " + std::to_string(c.progress));
        const size_t before = Sim::ReportedAchievements().size();
        GameCenter::ReportProgress(c.identifier, c.progress);
        Settle();
        EXPECT_THAT(Take(), ElementsAre(c.sent ? "ProgressCallbackWrapper 1" : "ProgressCallbackWrapper 0"));
        EXPECT_EQ(Sim::ReportedAchievements().size(), before + (c.sent ? 1 : 0));
    }
}

// A reset empties the cache along with the service, so progress at or below what was cached is sent again.
TEST_F(GameCenterAchievementsTest, AResetClearsTheReportCache)
{
    GameCenter::ReportProgress("a", 40.0);
    Settle();
    GameCenter::ResetAllAchievements();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 1", "TriggerResetAchievementCallback 1"));
    EXPECT_EQ(Sim::ResetCount(), 1);
    GameCenter::ReportProgress("a", 40.0);
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 1"));
    EXPECT_EQ(Sim::ReportedAchievements().size(), 2u);

    Sim::SetFailure(Operation::ResetAchievements, "No.");
    GameCenter::ResetAllAchievements();
    Settle();
    EXPECT_THAT(Take(), ElementsAre("TriggerResetAchievementCallback 0"));
}

TEST_F(GameCenterAchievementsTest, FailedReportsAreAnsweredAndCanBeSentAgain)
{
    // The load the first report needs fails: nothing is sent, and the scripts hear so.
    Sim::SetFailure(Operation::LoadAchievements, "The service is down.");
    GameCenter::ReportProgress("a", 40.0);
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 0"));
    Sim::SetFailure(Operation::LoadAchievements, "");

    // The report itself fails: the cache does not keep the progress the service never took.
    Sim::SetFailure(Operation::ReportAchievement, "The service is busy.");
    GameCenter::ReportProgress("a", 40.0);
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 0"));
    Sim::SetFailure(Operation::ReportAchievement, "");
    GameCenter::ReportProgress("a", 40.0);
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ProgressCallbackWrapper 1"));
    ASSERT_EQ(Sim::ReportedAchievements().size(), 1u);
    EXPECT_EQ(Sim::ReportedAchievements()[0].percent, 40.0);
}

TEST_F(GameCenterAchievementsTest, NewAchievementsShowTheBannerAsSetFromVersionFive)
{
    GameCenter::SetShowDefaultAchievementBanner(true);
    GameCenter::ReportProgress("a", 10.0);
    Settle();
    SetSystemVersion("4.3");
    GameCenter::ReportProgress("b", 10.0);
    Settle();
    const std::vector<Sim::ReportedAchievement> reported = Sim::ReportedAchievements();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[0].showsCompletionBanner);
    EXPECT_FALSE(reported[1].showsCompletionBanner);
}

// ---- Scores and leaderboards ----

iOS::GKScore Score(SInt64 value, const char* formatted, const char* playerID, double date)
{
    iOS::GKScore score("high");
    score.value = value;
    score.formattedValue = formatted;
    score.playerID = playerID;
    score.date = date;
    return score;
}

void AddBoard()
{
    Sim::AddLeaderboard("high", "High Scores");
    Sim::SetNow(2000000000.0);
    Sim::AddScore(Score((SInt64(1) << 32) + 5, "4,294,967,301", "G:2", 1999990000.0));
    Sim::AddScore(Score(900, "900", "G:1", 1000000000.0));
    Sim::AddScore(Score(800, "800", "G:3", 1999999000.0));
}

TEST_F(GameCenterAchievementsTest, ScoresAreReportedAndTheTopScoreLoaded)
{
    AddBoard();
    GameCenter::ReportScore(1234, "high");
    Sim::SetFailure(Operation::ReportScore, "No.");
    GameCenter::ReportScore(1, "high");
    Settle();
    EXPECT_THAT(Take(), ElementsAre("ScoreCallbackWrapper 1", "ScoreCallbackWrapper 0"));
    ASSERT_EQ(Sim::ReportedScores().size(), 1u);
    EXPECT_EQ(Sim::ReportedScores()[0].value, 1234);

    LogCapture log;
    GameCenter::LoadScores("high");
    Frame();
    // 2^32 + 5 arrives split in halves.
    EXPECT_THAT(Take(), ElementsAre("ScoreLoaderCallbackWrapper [{\"high\" 5 1 1999990000 \"4,294,967,301\" "
                                    "\"G:2\" 1}]"));
    EXPECT_THAT(Sim::ScoreRequests(), ElementsAre("high range 1,1 player 0 time 2"));
    // The log counts the scores; other players' identifiers stay out of it.
    const std::string text = log.Stop();
    EXPECT_THAT(text, HasSubstr("Loaded 1 scores\n"));
    EXPECT_THAT(text, Not(HasSubstr("G:2")));

    Sim::SetFailure(Operation::LoadScores, "The leaderboard is closed.");
    LogCapture failed;
    GameCenter::LoadScores("high");
    Frame();
    EXPECT_THAT(Take(), ElementsAre("ScoreLoaderCallbackWrapper []"));
    EXPECT_THAT(failed.Stop(), HasSubstr("Failed to load scores The leaderboard is closed.\n"));
}

TEST_F(GameCenterAchievementsTest, ALeaderboardObjectGetsItsScoresAndDetailsThenTheResult)
{
    AddBoard();
    Sim::SetLocalPlayer({"G:1", "Ann", false}, false, nullptr);
    GameCenter::Authenticate();
    Settle();
    Take();

    GcLeaderboardNative leaderboard;
    EXPECT_FALSE(leaderboard.IsLoading());
    leaderboard.CreateLeaderboard();
    leaderboard.SetOwner(MakeOwner());
    Sim::SetDelay(Operation::LoadScores, 20);
    leaderboard.LoadScores("high", 2, 5, 0, 2);
    EXPECT_TRUE(leaderboard.IsLoading());
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("owner SetScores [{\"high\" 900 0 1000000000 \"900\" \"G:1\" 2} "
                            "{\"high\" 800 0 1999999000 \"800\" \"G:3\" 3}]",
                            "owner SetLocalScore {\"high\" 900 0 1000000000 \"900\" \"G:1\" 2}", "owner SetMaxRange 3",
                            "owner SetTitle \"High Scores\"", "LeaderboardCallbackWrapper 1"));
    EXPECT_FALSE(leaderboard.IsLoading());

    // By players, today only: the local player's old score is out of scope, so no local score.
    GcLeaderboardNative byPlayers;
    byPlayers.CreateLeaderboardWithPlayerIDs(Strings({"G:3", "G:1"}));
    byPlayers.SetOwner(MakeOwner());
    byPlayers.LoadScores("high", 1, 10, 0, 0);
    Frame();
    EXPECT_THAT(Take(),
                ElementsAre("owner SetScores [{\"high\" 800 0 1999999000 \"800\" \"G:3\" 2}]", "owner SetMaxRange 2",
                            "owner SetTitle \"High Scores\"", "LeaderboardCallbackWrapper 1"));
    EXPECT_THAT(Sim::ScoreRequests(), ElementsAre("high range 2,5 player 0 time 2", "high players G:3,G:1 time 0"));
}

TEST_F(GameCenterAchievementsTest, ALeaderboardLoadThatFailsOrIsReleasedReachesNoOwner)
{
    AddBoard();
    Sim::SetFailure(Operation::LoadScores, "The leaderboard is closed.");
    GcLeaderboardNative failing;
    failing.CreateLeaderboard();
    failing.SetOwner(MakeOwner());
    failing.LoadScores("high", 1, 10, 0, 2);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("LeaderboardCallbackWrapper 0"));

    Sim::SetFailure(Operation::LoadScores, "");
    Sim::SetDelay(Operation::LoadScores, 20);
    auto released = std::make_unique<GcLeaderboardNative>();
    released->CreateLeaderboard();
    released->SetOwner(MakeOwner());
    released->LoadScores("high", 1, 10, 0, 2);
    released->Release();
    released.reset();  // the script object disposed of it
    Frame();
    EXPECT_THAT(Take(), ElementsAre("LeaderboardCallbackWrapper 1"));
}

// ---- Screens ----

std::vector<iOS::ViewController*> s_Presented;
int s_Dismissed = 0;

TEST_F(GameCenterAchievementsTest, ScreensArePresentedAndTheirWrapperGoesWhenTheyFinish)
{
    s_Presented.clear();
    s_Dismissed = 0;
    // The fixture's texture entries, with this test's screens: reinstalled whole, this file their owner.
    PlatformGameCenterHooks hooks = GetPlatformGameCenterHooks();
    hooks.presentViewController = [](iOS::ViewController* c) { s_Presented.push_back(c); };
    hooks.dismissPresentedViewController = [] { ++s_Dismissed; };
    ResetPlatformGameCenterHooks();
    SetPlatformGameCenterHooks(hooks);
    GameCenter::ShowLeaderboardUI();
    GameCenter::ShowSpecificLeaderboardUI(nullptr, 1);
    GameCenter::ShowSpecificLeaderboardUI("high", 0);
    ASSERT_EQ(s_Presented.size(), 3u);
    auto* first = static_cast<iOS::GKLeaderboardViewController*>(s_Presented[0]);
    auto* second = static_cast<iOS::GKLeaderboardViewController*>(s_Presented[1]);
    auto* third = static_cast<iOS::GKLeaderboardViewController*>(s_Presented[2]);
    EXPECT_EQ(first->category, "");
    EXPECT_EQ(first->timeScope, iOS::kGKLeaderboardTimeScopeAllTime);  // no scope applied without a category
    EXPECT_EQ(second->category, "");
    EXPECT_EQ(second->timeScope, 1);
    EXPECT_EQ(third->category, "high");
    EXPECT_EQ(third->timeScope, 0);
    third->Finish();
    EXPECT_EQ(s_Dismissed, 1);
    Settle();  // the finished wrapper goes, with the controllers it kept

    GameCenter::ShowAchievementsUI();
    ASSERT_EQ(s_Presented.size(), 4u);
    auto* achievements = static_cast<iOS::GKAchievementViewController*>(s_Presented[3]);
    ASSERT_NE(achievements->AchievementDelegate(), nullptr);
    achievements->Finish();
    EXPECT_EQ(s_Dismissed, 2);
    Settle();
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
