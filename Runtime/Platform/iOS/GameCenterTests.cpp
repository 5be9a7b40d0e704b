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
        if (call == "TriggerFriendsCallbackWrapper 1")
            EXPECT_EQ(friendImages, 2);
        if (call == "TriggerUsersCallbackWrapper")
            EXPECT_EQ(userImages, 2);
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TriggerFriendsCallbackWrapper 1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TriggerUsersCallbackWrapper"), 1);
}

}  // namespace
