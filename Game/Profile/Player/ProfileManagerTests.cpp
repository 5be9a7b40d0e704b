// The profile manager over real files: the first start's fresh profile, the first lessons started over, which
// operations save, the currencies, the monster teams' scores and the times.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/DateTimeClockHooks.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <functional>
#include <string>
#include <vector>

using Game::CurrencyType;
using Game::PlayerData;
using Game::SaveGameManager;
using Game::ThePlayer;
using GameDataTest::S;

namespace {

// Every write stamps the profile with the time now: the clock's reads count the writes.
int g_ManagerClockReads = 0;
// Returns the fixture's settable time rather than the real one, so a test decides which of two
// saves is the later.
int64_t ManagerCountingNow() noexcept
{
    ++g_ManagerClockReads;
    return ProfileTest::g_ProfileUtcNowTicks;
}

// Runs the manager against real save files and counts its writes through the clock. The two static
// flags it resets outlive a test, so they are put back both before and after each one.
class ProfileManagerTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        Game::TutorialBase::IgnoreTutorials = false;
        // With the flag left true by an earlier test, Init would return without doing its work.
        ThePlayer::initialised = false;
        // Installed after the base's SetUp, so that the counting clock is the one in force during
        // the test.
        Transil::SetDateTimeClockHooks({.utcNowTicks = &ManagerCountingNow});
    }
    void TearDown() override
    {
        Game::TutorialBase::IgnoreTutorials = false;
        ThePlayer::initialised = false;
        ProfileEngineTest::TearDown();
    }
    // The writes the call made.
    int WritesOf(const std::function<void()>& call)
    {
        // Zeroed here, so clock reads made while a test was setting up are not counted as writes
        // of the call.
        g_ManagerClockReads = 0;
        call();
        return g_ManagerClockReads;
    }
    // A null argument leaves its slot null, which makes a team of fewer than three.
    static Game::MobTeamTemplate* Team(const char* first, const char* second, const char* third)
    {
        auto* team = Transil::New<Game::MobTeamTemplate>();
        team->FirstMob = first == nullptr ? nullptr : S(first);
        team->SecondMob = second == nullptr ? nullptr : S(second);
        team->ThirdMob = third == nullptr ? nullptr : S(third);
        return team;
    }
};

TEST_F(ProfileManagerTest, TheFirstStartWritesAFreshProfile)
{
    // The capture has to begin before Init, whose messages are checked below.
    LogCapture log;
    ThePlayer::Init();
    const std::string text = log.Stop();
    EXPECT_NE(text.find("Not initialised so I'm doing initial init"), std::string::npos) << text;
    EXPECT_NE(text.find("did fresh player with hammerhorn of 70"), std::string::npos) << text;
    ThePlayer* player = ThePlayer::Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->get_gameObject()->get_name()->ToUtf8(), "Fresh Player");
    PlayerData* saved = SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    // Equal ids show that the file holds the very profile the player object carries, not another
    // one.
    EXPECT_EQ(saved->id->ToUtf8(), player->data->id->ToUtf8());
    EXPECT_EQ(saved->CurrentGold, 50);
    EXPECT_EQ(saved->CurrentBackupAmount, 70);
    EXPECT_EQ(saved->CurrentlyDockedAt, 1);
    EXPECT_TRUE(saved->DungeonsUnlocked->Contains(S("Pyramid")));
    // The two starting mobs must be in both dictionaries: captured and recruited are recorded
    // separately.
    for (const char* mob : {"Skeleton", "Zombie"}) {
        EXPECT_TRUE(saved->capturedMobs->ContainsKey(S(mob))) << mob;
        EXPECT_TRUE(saved->recruitedMobs->ContainsKey(S(mob))) << mob;
    }
    EXPECT_EQ(FilesIn("save").size(), 1u);
    // Once per process.
    EXPECT_EQ(WritesOf([] { ThePlayer::Init(); }), 0);
}

TEST_F(ProfileManagerTest, AProfileBeforeLessonSixStartsTheFirstLessonsOverWithFiveWrites)
{
    // The second pass repeats the same profile with lessons ignored, which must leave it
    // untouched.
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        ThePlayer::initialised = false;
        Game::TutorialBase::IgnoreTutorials = ignore;
        ProfileTest::g_ProfileUtcNowTicks += Transil::TimeSpan::FromSeconds(1).m_Ticks;  // the later save
        ThePlayer* holder = MakePlayer();
        for (int lesson = 1; lesson <= 5; ++lesson)
            holder->data->tutorialsViewed->set_Item(lesson, true);
        holder->data->tutorialsViewed->set_Item(6, false);  // stored false: not done
        ASSERT_TRUE(holder->Flush());
        // Five writes for the five lessons reset; none with the flag set, when HasDoneTutorial
        // answers true for lesson six as well.
        EXPECT_EQ(WritesOf([] { ThePlayer::Init(); }), ignore ? 0 : 5);
        PlayerData* saved = SaveGameManager::GetLatestSave();
        for (int lesson = 1; lesson <= 5; ++lesson) {
            bool done = false;
            // The key must still be there: a lesson started over is stored as false, not removed.
            ASSERT_TRUE(saved->tutorialsViewed->TryGetValue(lesson, done));
            EXPECT_EQ(done, ignore) << lesson;
        }
        EXPECT_EQ(ThePlayer::Get()->HasDoneTutorial(6), ignore);
        // Lesson nine was never stored, so this covers the missing key, while lesson six covers a
        // stored false.
        EXPECT_EQ(ThePlayer::Get()->HasDoneTutorial(9), ignore);
        // Destroyed at once and the static pointer cleared, so the next pass does not find this
        // pass's player.
        VexilEngine::Object::DestroyImmediate(holder->get_gameObject());
        ThePlayer::instance = nullptr;
    }
}

// Fixes which operations reach the disk at once and which only change memory. An operation that
// gains or loses a Flush shows up here as a changed count.
TEST_F(ProfileManagerTest, TheWriteTableHolds)
{
    ThePlayer* player = MakePlayer();
    auto* upgrade = Transil::New<Game::WeaponTemplate>();
    upgrade->FriendlyName = S("Sword1");
    struct Row {
        const char* name;
        std::function<void()> call;
        int writes;
    };
    // The rows run in order on one player, and some depend on earlier ones: the second Jail row
    // writes nothing because the first already unlocked it, and DecrementPotions works on the time
    // set just before it. A new row's place therefore matters.
    const Row rows[] = {
        {"SetTutorialDone", [&] { player->SetTutorialDone(3, true); }, 1},
        {"SetTutorialDoneNoFlush", [&] { player->SetTutorialDoneNoFlush(4); }, 0},
        {"SetMobRecruited", [&] { player->SetMobRecruited(S("Mummy")); }, 1},
        {"SetDungeonUnlocked new", [&] { player->SetDungeonUnlocked(S("Jail")); }, 1},
        {"SetDungeonUnlocked again", [&] { player->SetDungeonUnlocked(S("Jail")); }, 0},
        {"SetTileUpgradeOwned", [&] { player->SetTileUpgradeOwned(upgrade); }, 1},
        {"SetArtifactBought", [&] { player->SetArtifactBought(S("Lamp")); }, 1},
        {"SetTookFlight", [&] { player->SetTookFlight(); }, 1},
        {"SetCurrentlyDockedAt", [&] { player->SetCurrentlyDockedAt(2); }, 1},
        {"AddSceneTime", [&] { player->AddSceneTime(2, 1.5f); }, 1},
        {"RemoveCurrency four", [&] { player->RemoveCurrency(1, 0, 0, 0); }, 1},
        {"RemoveCurrency one", [&] { player->RemoveCurrency(CurrencyType::Dust, 1); }, 1},
        {"AddCurrency", [&] { player->AddCurrency(CurrencyType::Gold, 5, false); }, 0},
        {"AddLootItem", [&] { player->AddLootItem(Transil::New<Game::LootTemplate>()); }, 0},
        {"SetLibraryEntryDiscovered", [&] { player->SetLibraryEntryDiscovered(S("Bat")); }, 0},
        {"SetLibraryEntryViewed", [&] { player->SetLibraryEntryViewed(S("Bat")); }, 0},
        {"SetCurrentInvestment", [&] { player->SetCurrentInvestment(nullptr); }, 0},
        {"LockDungeonTime", [&] { player->LockDungeonTime(2); }, 0},
        {"SetPotionTime", [&] { player->SetPotionTime(S("Haste"), 3); }, 0},
        {"DecrementPotions", [&] { player->DecrementPotions(); }, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WritesOf(row.call), row.writes) << row.name;
    // Read back from disk, so these fields prove that the writing rows stored their values and did
    // not merely stamp a file.
    PlayerData* saved = SaveGameManager::GetLatestSave();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->CurrentlyDockedAt, 2);
    EXPECT_TRUE(saved->HasTookFlight);
    EXPECT_TRUE(saved->tileUpgrades->ContainsKey(S("Sword1")));
    // The library and potion rows come after the last row that writes, so their results are looked
    // up on the player in memory and not in the save.
    EXPECT_TRUE(player->HasViewedEntry(S("Bat")));
    EXPECT_TRUE(player->HasDiscoveredLibraryEntry(S("Bat")));
    EXPECT_TRUE(player->HasUnlockedDungeon(S("Jail")));
    // Set to 3 runs, then lowered once by DecrementPotions.
    EXPECT_EQ(player->GetPotionTimeFor(S("Haste")), 2);
    // Compares pointers: the getter hands out the profile's own dictionary, so a caller that
    // changes it changes the profile.
    EXPECT_EQ(player->GetOwnedArtifacts(), player->data->ownedArtifacts);
    LogCapture log;
    // Kept until after the checks on the save, which expect dock 2.
    player->SetCurrentlyDockedAt(3);
    EXPECT_NE(log.Stop().find("Current dock updated to 3"), std::string::npos);
}

TEST_F(ProfileManagerTest, CurrenciesHaveNoLimitsAndNotifyOnlyWhenAsked)
{
    // The observer's cache is static, so it is cleared at both ends to keep this test's quests
    // away from the others.
    Game::QuestObserver::ClearCache();
    Game::Repository* repository = LoadedRepository();
    StartRun();
    Transil::New<VexilEngine::GameObject>(S("Quests"))->AddComponent<Game::QuestObserver>();
    Game::Dungeon* dungeon = Game::Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Pyramid")));
    // A fresh list leaves the quest added below as the only listener in this dungeon.
    dungeon->CurrentlyIncludedQuests = Transil::List<Game::Quest*>::New();
    auto* quest = Transil::New<Game::Quest>();
    // The handler captures this vector by reference, so it must live as long as currency can still
    // be gained.
    std::vector<std::string> heard;
    quest->OnCurrencyGained =
        Game::QuestEventHandlerFor<Game::CurrencyGainedData>([&heard](Game::CurrencyGainedData* e) {
            // Each event is noted as type number, x, amount: five power is "2x5".
            heard.push_back(std::to_string(int(e->type)) + "x" + std::to_string(e->amount));
        });
    dungeon->CurrentlyIncludedQuests->Add(quest);
    ThePlayer* player = ThePlayer::Get();
    player->data->CurrentGold = 10;
    // A negative gain is accepted and may take the balance below zero: 10 - 20 = -10. The false
    // argument keeps the quest from hearing of it.
    player->AddCurrency(CurrencyType::Gold, -20, false);
    EXPECT_EQ(player->data->CurrentGold, -10);
    EXPECT_TRUE(heard.empty());
    // The three zero amounts raise no event, so just one entry is heard.
    player->AddCurrency(0, 0, 5, 0);
    EXPECT_EQ(player->data->CurrentPower, 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"2x5"}));
    // Gold, thought, power, dust.
    player->AddCurrency(1, 2, 3, 4);
    // The events follow the argument order, not the type numbers, which run 0, 3, 2, 1 here.
    EXPECT_EQ(heard, (std::vector<std::string>{"2x5", "0x1", "3x2", "2x3", "1x4"}));
    EXPECT_EQ(player->data->CurrentThought, 2);
    EXPECT_EQ(player->data->CurrentDust, 4);

    // Each amount against its own balance: gold, power, thought, dust.
    EXPECT_TRUE(player->CanAfford(-9, 8, 2, 4));
    EXPECT_FALSE(player->CanAfford(-9, 9, 2, 4));
    EXPECT_FALSE(player->CanAfford(-9, 8, 3, 4));
    EXPECT_FALSE(player->CanAfford(0, 8, 2, 4));
    // Spends past the balance on purpose: gold goes from -9 to -10 and dust from 4 to -1, with no
    // refusal.
    player->RemoveCurrency(1, 8, 2, 5);
    EXPECT_EQ(player->data->CurrentGold, -10);
    EXPECT_EQ(player->data->CurrentPower, 0);
    EXPECT_EQ(player->data->CurrentDust, -1);
    // 7 matches no currency, so the call raises before it subtracts anything; the gold checked
    // next is unchanged.
    EXPECT_EQ(GameTest::ParamOfRaise([&] { player->RemoveCurrency(static_cast<CurrencyType>(7), 1); }), "type");
    EXPECT_EQ(player->data->CurrentGold, -10);
    Game::QuestObserver::ClearCache();
}

TEST_F(ProfileManagerTest, TeamScoresAndTimes)
{
    ThePlayer* player = MakePlayer();
    // Written straight into the dictionaries, so no save is made. Skeleton and Zombie are
    // recruited, Mummy is only captured, and Robber is neither.
    player->data->recruitedMobs->set_Item(S("Skeleton"), true);
    player->data->recruitedMobs->set_Item(S("Zombie"), true);
    player->data->capturedMobs->set_Item(S("Mummy"), true);
    // The empty third slot does not count as a mob still to recruit, so this team is complete.
    EXPECT_EQ(player->GetMobTeamCompletionScore(Team("Skeleton", "Zombie", nullptr)), -999);
    EXPECT_EQ(player->GetMobTeamCompletionScore(Team(nullptr, nullptr, nullptr)), -999);
    // 1 for the recruited Skeleton, 10 for the captured Mummy and 0 for Robber make 11.
    EXPECT_EQ(player->GetMobTeamCompletionScore(Team("Skeleton", "Mummy", "Robber")), 11);
    EXPECT_EQ(player->GetAmountOfMobsAvailableForRecruitInTeam(Team("Skeleton", "Mummy", "Robber")), 1);

    // Without any scene times the result is the starting 1, not 0.
    EXPECT_FLOAT_EQ(player->GetClearTime(), 1.0f);
    player->AddSceneTime(1, 2.5f);
    // A second time for the same scene is added to the first: 2.5 + 0.5 = 3.
    player->AddSceneTime(1, 0.5f);
    player->AddSceneTime(4, 10.0f);
    EXPECT_FLOAT_EQ(player->data->SceneTimes->get_Item(1), 3.0f);
    // 1 + 3 + 10 over the two scenes.
    EXPECT_FLOAT_EQ(player->GetClearTime(), 14.0f);
}

}  // namespace
