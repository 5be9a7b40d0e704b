// The scripts' Game Center platform over the simulated service: requests and the callbacks they get (on the
// main thread, in order, one final result per frame), the refusals before sign-in, the failure every request
// answers without the service, leaderboards, and the social records' conversions and text.
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Platform/iOS/GameCenter.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GameCenterPlatform.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/iOS/GameKit.h"
#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VexilEngine {
namespace {

namespace Sim = iOS::GameKitSimulation;
using namespace SocialPlatforms::Impl;
using testing::ElementsAre;
using testing::IsEmpty;
using Transil::Array;
using Transil::String;

// What the callbacks heard, in order; "!" marks a call off the main thread.
std::vector<std::string> s_Heard;

// No expected text in these tests starts with "!", so a callback that runs off the main thread
// fails the comparison it appears in.
void Hear(std::string what) { s_Heard.push_back((CurrentThreadIsMainThread() ? "" : "!") + what); }

// Builds a callback that records its name and result, such as "score true". The lambda keeps the
// bare pointer, so the name must outlive the delegate; string literals do.
GameCenterPlatform::Done* Done(const char* name)
{
    return Transil::NewDelegateFromLambda<GameCenterPlatform::Done>(
        [name](bool ok) { Hear(std::string(name) + (ok ? " true" : " false")); });
}

template <class T>
GameCenterPlatform::Loaded<T>* Loaded(const char* name)
{
    // A null array and an empty one are both recorded as "name []", so an expectation such as
    // "scores []" does not tell them apart. Items are joined by single spaces, in array order.
    return Transil::NewDelegateFromLambda<GameCenterPlatform::Loaded<T>>([name](Array<T*>* items) {
        std::string text = std::string(name) + " [";
        for (int32_t i = 0; items != nullptr && i < items->Length(); ++i)
            text += (i != 0 ? " " : "") + Utf8(Transil::ObjectToString(items->Data()[i]));
        Hear(text + "]");
    });
}

// The engine's records as a script holds them: through the social interfaces.
SocialPlatforms::ILocalUser* AsUser(LocalUser* user) { return Transil::Cast<SocialPlatforms::ILocalUser>(user); }
SocialPlatforms::ILeaderboard* AsBoard(Leaderboard* board)
{
    return Transil::Cast<SocialPlatforms::ILeaderboard>(board);
}

// A leaderboard of another platform.
struct ForeignBoard : Transil::Object {
    TRANSIL_CLASS(ForeignBoard);
    String* get_id() { return String::New("elsewhere"); }
};
TRANSIL_DEFINE_CLASS(ForeignBoard, "Tests", "ForeignBoard", "TestScripts", Transil::Object)
{
    // The C++ type derives only from Transil::Object; this registration is what lets Transil::Cast
    // accept it as an ILeaderboard. The refusal under test therefore comes from the platform's own
    // conversion and not from the test's cast.
    b.Interface<SocialPlatforms::ILeaderboard>();
    TRANSIL_METHOD(get_id);
}

// Every test gets a fresh simulated service, cleared script statics and a new platform object.
// Answers arrive only when a test pumps them with Settle, so a test can look at the state between
// a request and its result.
class GameCenterPlatformTest : public RuntimeBindingsTest {
protected:
    void SetUp() override
    {
        RuntimeBindingsTest::SetUp();
        SetPlatformDeviceInfoHooks({.getSystemVersion = [] { return "8.2"; }});
        Sim::Install();
        ::GameCenter::ResetForTests();
        ResetPlatformState();
        s_Heard.clear();
        // Made last, after the statics were cleared, so that nothing its construction may store is
        // wiped by the reset.
        m_Platform = Transil::New<GameCenterPlatform>();
    }
    void TearDown() override
    {
        Sim::Shutdown();
        ::GameCenter::ResetForTests();
        // The reset uses the script class and may run its static initialiser, so it has to come
        // before the base teardown below.
        ResetPlatformState();
        ResetPlatformLayerHooks();
        ScriptBehaviourTest::TearDown();
        CleanupDefaultResourceRegistry();
    }
    // The script statics belong to the runtime of one test.
    static void ResetPlatformState()
    {
        using P = GameCenterPlatform;
        P::s_AuthenticateCallback = P::s_FriendsCallback = P::s_ProgressCallback = P::s_ScoreCallback = nullptr;
        P::s_LeaderboardCallback = P::s_ResetAchievements = nullptr;
        P::s_AchievementDescriptionLoaderCallback = nullptr;
        P::s_AchievementLoaderCallback = nullptr;
        P::s_ScoreLoaderCallback = nullptr;
        P::s_UsersCallback = nullptr;
        P::s_adCache = nullptr;
        P::s_friends = P::s_users = nullptr;
        P::m_LocalUser = nullptr;
        P::m_GcBoards = nullptr;
        // Initialising the class may leave the statics cleared above as they are. If the board
        // list is still null afterwards, StaticInit is run directly, because the tests dereference
        // m_GcBoards without a check.
        Transil::ClassOf<P>()->EnsureStaticInitialized();
        if (P::m_GcBoards == nullptr)
            P::StaticInit();
    }
    // Frames until the service is idle and the result queue empty.
    static void Settle()
    {
        // The number of rounds is fixed and there is no early exit. At one final result per frame,
        // 100 rounds leave ample room for the few requests a test makes. Waiting comes before
        // processing in each round, because a request can take several steps: a progress report
        // first reads the stored achievements and only then sends its own.
        for (int frame = 0; frame < 100; ++frame) {
            Sim::WaitUntilIdle();
            ProcessGameCenterCallbacks();
        }
    }
    static std::vector<std::string> Take()
    {
        std::vector<std::string> heard;
        // The swap empties the shared list, so each expectation sees only what was heard since the
        // previous Take.
        heard.swap(s_Heard);
        return heard;
    }
    // Signs in through the platform's own Authenticate and consumes the "auth true" entry, so
    // later expectations start from an empty list. A failed assertion here ends only this helper;
    // the calling test goes on.
    void SignIn()
    {
        Sim::SetLocalPlayer({"G:1", "Ann", false}, true, nullptr);
        m_Platform->Authenticate(AsUser(m_Platform->get_localUser()), Done("auth"));
        Settle();
        ASSERT_THAT(Take(), ElementsAre("auth true"));
    }

    GameCenterPlatform* m_Platform = nullptr;
};

TEST_F(GameCenterPlatformTest, BeforeSignInRequestsAnswerTheirFailureAtOnceAndReachNoService)
{
    LogCapture log;
    m_Platform->ReportScore(5, String::New("c"), Done("score"));
    m_Platform->ReportProgress(String::New("a"), 50.0, Done("progress"));
    m_Platform->LoadScores(String::New("c"), Loaded<Score>("scores"));
    m_Platform->LoadAchievements(Loaded<Achievement>("achievements"));
    m_Platform->LoadAchievementDescriptions(Loaded<AchievementDescription>("descriptions"));
    m_Platform->LoadUsers(Array<String*>::New(0), Loaded<UserProfile>("users"));
    m_Platform->LoadScores(AsBoard(m_Platform->CreateLeaderboard()), Done("board"));
    // A loading query is refused in the same way as a request, but it has no callback, so it shows
    // up only in the log.
    EXPECT_FALSE(m_Platform->GetLoading(AsBoard(m_Platform->CreateLeaderboard())));
    // Taken before any Settle, which proves that the callbacks ran inside the calls themselves.
    EXPECT_THAT(Take(), ElementsAre("score false", "progress false", "scores []", "achievements []", "descriptions []",
                                    "users []", "board false"));
    const std::string logged = log.Stop();
    size_t lines = 0;
    // Each search starts one character after the last match, so every occurrence is counted.
    for (size_t at = logged.find("Must authenticate first"); at != std::string::npos;
         at = logged.find("Must authenticate first", at + 1))
        ++lines;
    // Seven requests and one GetLoading query, each logging the message once, make eight.
    EXPECT_EQ(lines, 8u);
    EXPECT_EQ(GameCenterPlatform::s_ScoreCallback, nullptr);  // the slots keep what they had
    EXPECT_EQ(GameCenterPlatform::m_GcBoards->get_Count(), 0);
    // Pumping frames afterwards shows that no second answer follows the immediate one and that
    // nothing was queued for the service.
    Settle();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(Sim::ReportedScores(), IsEmpty());
    EXPECT_THAT(Sim::ScoreRequests(), IsEmpty());
    // A missing callback is the caller's fault.
    LogCapture quiet;
    EXPECT_EQ(RaisedText([&] { m_Platform->ReportScore(5, String::New("c"), nullptr); }),
              "System.NullReferenceException: ");
}

TEST_F(GameCenterPlatformTest, WithoutTheServiceEveryRequestDeliversItsFailure)
{
    // The fixture has installed the simulation, so it is taken away again here and the platform
    // layer's state reset to match.
    Sim::Shutdown();
    ::GameCenter::ResetForTests();
    LocalUser* user = m_Platform->get_localUser();
    m_Platform->Authenticate(AsUser(user), Done("auth"));
    m_Platform->LoadFriends(AsUser(user), Done("friends"));
    GameCenterPlatform::ResetAllAchievements(Done("reset"));
    Settle();
    EXPECT_THAT(Take(), ElementsAre("auth false", "friends false", "reset false"));
    EXPECT_FALSE(user->get_authenticated());
    EXPECT_EQ(Utf8(user->get_id()), "");  // populated from the absent service
    // These calls have no callback to answer through; the test only asks that they return and that
    // nothing is heard.
    m_Platform->ShowAchievementsUI();
    m_Platform->ShowLeaderboardUI();
    GameCenterPlatform::ShowLeaderboardUI(String::New("c"), SocialPlatforms::TimeScope::Week);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GameCenterPlatformTest, SignedInRequestsReachTheServiceAndAnswerOnTheMainThreadInOrder)
{
    Sim::SetNow(1000.0);
    // The friend list holds only ids. The player added on the next line is what the id "G:2"
    // resolves to when the friends are loaded.
    Sim::SetFriends({"G:2"});
    Sim::AddPlayer({"G:2", "Bo", true}, nullptr);
    Sim::AddScore([] {
        iOS::GKScore score("c");
        // Chosen to lie above the largest signed 32-bit number, 2147483647, while still fitting in
        // 32 unsigned bits: the low half has its top bit set and the high half is zero.
        score.value = 3000000000;
        score.playerID = "G:2";
        score.date = 60.0;
        return score;
    }());
    // Stored at 25 and reported at 50 further down. The loaded achievement must show 50, which
    // proves that the report reached the service and was not merely acknowledged.
    Sim::SetStoredAchievement("a", 25.0, false, 0.0);
    SignIn();
    LocalUser* user = m_Platform->get_localUser();
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_TRUE(user->get_underage());
    EXPECT_EQ(Utf8(user->get_id()), "G:1");
    EXPECT_EQ(Utf8(user->get_userName()), "Ann");
    EXPECT_NE(user->get_image(), nullptr);

    m_Platform->ReportScore(-7, String::New("c"), Done("score"));
    m_Platform->ReportProgress(String::New("a"), 50.0, Done("progress"));
    m_Platform->LoadFriends(AsUser(user), Done("friends"));
    Settle();
    // Each answer in the frame the service's order puts it in (the progress report reads the stored
    // achievements first), every one on the main thread.
    EXPECT_THAT(Take(), testing::UnorderedElementsAre("score true", "progress true", "friends true"));
    ASSERT_EQ(Sim::ReportedScores().size(), 1u);
    // A negative score must arrive with its sign.
    EXPECT_EQ(Sim::ReportedScores()[0].value, -7);
    ASSERT_EQ(user->get_friends()->Length(), 1);
    EXPECT_EQ(Utf8(user->get_friends()->Data()[0]->get_id()), "G:2");
    EXPECT_TRUE(user->get_friends()->Data()[0]->get_isFriend());

    m_Platform->LoadScores(String::New("c"), Loaded<Score>("scores"));
    m_Platform->LoadAchievements(Loaded<Achievement>("achievements"));
    Settle();
    const std::vector<std::string> heard = Take();
    // The size is asserted first because the two entries are then read by index. Unlike the group
    // above, these two answers are expected in the order of their requests.
    ASSERT_EQ(heard.size(), 2u);
    // The 64-bit values come back whole: the low word's top bit does not make 3000000000 negative.
    EXPECT_THAT(heard[0], testing::HasSubstr("Value: '3000000000' Category: 'c' PlayerID: 'G:2'"));
    // Only the beginning is compared; whatever follows the last dash is left open.
    EXPECT_THAT(heard[1], testing::StartsWith("achievements [a - 50 - False - False - "));
}

TEST_F(GameCenterPlatformTest, LeaderboardsAreFilledByTheirRequestThenCalledBack)
{
    Sim::AddLeaderboard("c", "Champions");
    for (int64_t value : {30, 20}) {
        iOS::GKScore score("c");
        score.value = value;
        score.playerID = "G:9";
        Sim::AddScore(score);
    }
    SignIn();
    Leaderboard* board = m_Platform->CreateLeaderboard();
    board->set_id(String::New("c"));
    m_Platform->LoadScores(AsBoard(board), Done("board"));
    m_Platform->LoadScores(AsBoard(board), Done("board again"));
    // The list grows by one entry for each request, not for each board: the same board was passed
    // twice.
    EXPECT_EQ(GameCenterPlatform::m_GcBoards->get_Count(), 2);
    Settle();
    // Both requests complete, but there is one static callback slot for all leaderboards, so the
    // first callback is never heard and the second is called for each completion.
    EXPECT_THAT(Take(), ElementsAre("board again true", "board again true"));  // the slot holds the later one
    EXPECT_FALSE(m_Platform->GetLoading(AsBoard(board)));
    EXPECT_EQ(Utf8(board->get_title()), "Champions");
    ASSERT_EQ(board->get_scores()->Length(), 2);
    EXPECT_EQ(board->get_scores()->Data()[0]->get_value(), 30);
    // The board was given nothing but its id, so range 1,10 and time 2 are the defaults of a new
    // Leaderboard, which prints them as "Range: [1,10]" and "AllTime".
    EXPECT_THAT(Sim::ScoreRequests(), ElementsAre("c range 1,10 player 0 time 2", "c range 1,10 player 0 time 2"));
    // A board with a user filter asks for those players.
    board->m_UserIDs = Array<String*>::New(1);
    board->m_UserIDs->Data()[0] = String::New("G:9");
    m_Platform->LoadScores(AsBoard(board), Done("filtered"));
    Settle();
    EXPECT_THAT(Take(), ElementsAre("filtered true"));
    // With a user filter set, the recorded request names the players and carries no range; the
    // time scope is still sent.
    EXPECT_EQ(Sim::ScoreRequests().back(), "c players G:9 time 2");
}

TEST_F(GameCenterPlatformTest, ThePlatformItsPlayerAndItsBoardsAreTheSocialInterfacesAndAForeignBoardIsRefused)
{
    EXPECT_NE(Transil::As<SocialPlatforms::ISocialPlatform>(m_Platform), nullptr);
    // The same reference is kept across the sign-in. It answers false before and true after, so
    // scripts need not fetch the local user again.
    SocialPlatforms::ILocalUser* user = AsUser(m_Platform->get_localUser());
    EXPECT_FALSE(user->get_authenticated());
    // Signing in first also means that the refusal of the foreign board below cannot be the answer
    // given to a platform that is not signed in.
    SignIn();
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_NE(Transil::As<SocialPlatforms::ILeaderboard>(m_Platform->CreateLeaderboard()), nullptr);
    // Only the platform's own leaderboards can be loaded: another implementation is an invalid cast, and no
    // request is made for it.
    auto* foreign = Transil::Cast<SocialPlatforms::ILeaderboard>(Transil::New<ForeignBoard>());
    // A result of 0 from rfind with position 0 means that the text starts with the given prefix.
    // Only the exception type is compared, not its message.
    EXPECT_EQ(
        RaisedText([&] { m_Platform->LoadScores(foreign, Done("foreign")); }).rfind("System.InvalidCastException", 0),
        0u);
    // The cast fails before the request is entered in the list, so a refused board leaves no entry
    // behind.
    EXPECT_EQ(GameCenterPlatform::m_GcBoards->get_Count(), 0);
    EXPECT_EQ(RaisedText([&] { m_Platform->GetLoading(foreign); }).rfind("System.InvalidCastException", 0), 0u);
    Settle();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GameCenterPlatformTest, CollectedResultsReuseTheirArrayAndRefuseOutOfRangeIndexes)
{
    LocalUser* user = m_Platform->get_localUser();
    GameCenterPlatform::ClearFriends(3);
    Array<UserProfile*>* friends = GameCenterPlatform::s_friends;
    ASSERT_EQ(friends->Length(), 3);
    // The pointers are compared, not the contents: asking for the same length again must keep the
    // existing array, while the different length below must replace it.
    GameCenterPlatform::ClearFriends(3);
    EXPECT_EQ(GameCenterPlatform::s_friends, friends);
    GameCenterPlatform::ClearFriends(2);
    EXPECT_NE(GameCenterPlatform::s_friends, friends);

    GcUserProfileData data{String::New("Cy"), String::New("G:3"), 2, nullptr};
    LogCapture log;
    // The array now has length 2, so 0 and 1 are its valid indexes. Indexes 2 and -1 cover both
    // ends of the refusal, and 1 is the last one accepted.
    GameCenterPlatform::SetFriends(data, 2);
    GameCenterPlatform::SetFriends(data, -1);
    GameCenterPlatform::SetFriends(data, 1);
    // Index 5 is out of range as well as the image being null; the test expects the index to be
    // reported, and the null image to be reported for the valid index in the next call.
    GameCenterPlatform::SetFriendImage(nullptr, 5);
    GameCenterPlatform::SetFriendImage(nullptr, 1);  // a missing image: a placeholder instead
    const std::string logged = log.Stop();
    EXPECT_THAT(logged, testing::HasSubstr("Index number out of bounds when setting user data"));
    EXPECT_THAT(logged, testing::HasSubstr("User number out of bounds when setting image"));
    EXPECT_THAT(logged, testing::HasSubstr("Invalid texture when setting user image"));
    UserProfile* cy = GameCenterPlatform::s_friends->Data()[1];
    ASSERT_NE(cy, nullptr);
    EXPECT_FALSE(cy->get_isFriend());  // 2 is not 1
    EXPECT_NE(cy->get_image(), nullptr);
    EXPECT_EQ(Utf8(cy->ToStringImpl()), "G:3 - Cy - False - Offline");
    GameCenterPlatform::s_FriendsCallback = Done("friends");
    GameCenterPlatform::TriggerFriendsCallbackWrapper(1);
    // The local user receives the collected array itself and not a copy of it.
    EXPECT_EQ(user->get_friends(), GameCenterPlatform::s_friends);

    GameCenterPlatform::s_AchievementDescriptionLoaderCallback = Loaded<AchievementDescription>("descriptions");
    GameCenterPlatform::ClearAchievementDescriptions(0);
    LogCapture empty;
    // An empty result is logged, yet the callback still runs with nothing in it, so a waiting
    // script is answered.
    GameCenterPlatform::TriggerAchievementDescriptionCallback();
    EXPECT_THAT(empty.Stop(), testing::HasSubstr("No achivevement descriptions returned"));
    // Unlike SetFriends, which logs a bad index and returns, this setter raises: the array has
    // length 0, so even index 0 is out of range.
    EXPECT_EQ(RaisedText([] {
                  GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData{}, 0);
              }).rfind("System.IndexOutOfRangeException", 0),
              0u);
    EXPECT_THAT(Take(), ElementsAre("friends true", "descriptions []"));

    // A result without a stored callback leaves the local user as it was.
    LocalUser* fresh = Transil::New<LocalUser>();
    // Nothing was stored in the authenticate slot in this test, so the wrapper is called without a
    // callback. The id "0" expected below is the one a new LocalUser starts with.
    GameCenterPlatform::m_LocalUser = fresh;
    GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_EQ(Utf8(fresh->get_id()), "0");
}

TEST_F(GameCenterPlatformTest, RecordsConvertAndPrintAsTheAPIShowsThem)
{
    struct Case {
        int32_t low, high;
        int64_t value;
    };
    // The score arrives as two signed 32-bit halves: the value is high times 4294967296 plus the
    // low half read as unsigned. For -7 that is -4294967296 + 4294967289. For 3000000000 the low
    // half is -1294967296 as a signed number, and adding it without the unsigned reading would
    // give a negative score.
    const Case kCases[] = {{int32_t(3000000000u), 0, 3000000000}, {-7, -1, -7}, {0, 1, int64_t(1) << 32}};
    for (const Case& c : kCases) {
        GcScoreData data{String::New("c"), c.low, c.high, 0, String::New(""), String::New("G:1"), 1};
        EXPECT_EQ(data.ToScore()->get_value(), c.value);
    }
    GcAchievementData achievement{String::New("a"), 12.5, 1, 0, 0};
    Achievement* converted = achievement.ToAchievement();
    EXPECT_TRUE(converted->get_completed());
    EXPECT_FALSE(converted->get_hidden());
    EXPECT_EQ(converted->get_lastReportedDate().get_Year(), 1970);
    // The year alone would accept any moment in 1970; the tick count pins a reported date of 0 to
    // the exact start of the Unix epoch.
    EXPECT_EQ(converted->get_lastReportedDate().get_Ticks(), Transil::DateTime::UnixEpochTicks);

    auto* profiles = Array<UserProfile*>::New(1);
    GcUserProfileData user{String::New("Di"), String::New("G:4"), 1, nullptr};
    LogCapture log;
    // Index 1 is one past the end of a one-element array. It must be logged and must leave the
    // array untouched, which the null check on element 0 confirms before the valid index is used.
    user.AddToArray(profiles, 1);
    EXPECT_THAT(log.Stop(), testing::HasSubstr("Index number out of bounds when setting user data"));
    EXPECT_EQ(profiles->Data()[0], nullptr);
    user.AddToArray(profiles, 0);
    EXPECT_TRUE(profiles->Data()[0]->get_isFriend());

    // The whole text is compared, so this pins the defaults of a new board: changing any of them,
    // or the wording, fails here.
    EXPECT_EQ(Utf8(Transil::New<Leaderboard>()->ToStringImpl()),
              "ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: "
              "'Global' TimeScope: 'AllTime' UserFilter: '0");
    EXPECT_EQ(Utf8(Transil::New<Achievement>()->get_id()), "unknown");
}

}  // namespace
}  // namespace VexilEngine
