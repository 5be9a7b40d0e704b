// The quest bus over the game's own quests and hand-made ones: every event to every included quest in list order
// (complete ones too, unset handlers passed over), nothing without a dungeon or its list, and the settlement at
// the run's end (completions, captures, the next dungeon's unlock, the save) with the currency event of the
// profile.
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/TestSupport/GameEngineTest.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/Quests/QuestObserver.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/RunQuestEvents.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <functional>
#include <string>
#include <vector>

using Game::Dungeon;
using Game::Quest;
using Game::QuestObserver;
using GameDataTest::S;

namespace {

// Gives each test a loaded repository, a started run and an observer in the scene, but no dungeon;
// a test that needs one calls PlayDungeon. Quests made by NotingQuest write what they hear into
// m_Heard, which the tests compare as a whole, so order and repeats count as well.
class QuestBusTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here before the repository is used.
        if (HasFatalFailure())
            return;
        // The cached observer is static and outlives a test, so it is dropped both before the new
        // scene is built and before the old one goes.
        QuestObserver::ClearCache();
        m_Repository = LoadedRepository();
        StartRun();
        m_Observer = Transil::New<VexilEngine::GameObject>(S("Quests"))->AddComponent<QuestObserver>();
    }
    void TearDown() override
    {
        QuestObserver::ClearCache();
        ProfileEngineTest::TearDown();
    }
    // The current dungeon is what the bus reads, so the tests depend on CreateFromTemplate making
    // its result current; some of them ignore the returned pointer.
    Dungeon* PlayDungeon(const char* name)
    {
        Dungeon* dungeon = Dungeon::CreateFromTemplate(m_Repository->GetDungeonByName(S(name)));
        // Starts with an empty list, so that only the quests a test adds can hear its events.
        dungeon->CurrentlyIncludedQuests = Transil::List<Quest*>::New();
        return dungeon;
    }
    // A quest that notes "<name>:<event>" for the events whose slots it fills.
    Quest* NotingQuest(const std::string& name, bool complete = false)
    {
        auto* quest = Transil::New<Quest>();
        quest->IsComplete = complete;
        // The handlers keep an index, not a reference to the name: m_Names may reallocate when a
        // later quest is added, and a reference would then dangle.
        const size_t index = m_Names.size();
        m_Names.push_back(name);
        auto note = [this, index](const char* event) { m_Heard.push_back(m_Names[index] + ":" + event); };
        using namespace Game;
        // Each handler takes its own copy of note, since the local one is gone by the time an
        // event is raised.
        quest->OnMobKill = Game::QuestEventHandlerFor<Game::MobKilledData>([note](MobKilledData*) { note("MobKill"); });
        quest->OnMobStatusChange = Game::QuestEventHandlerFor<Game::MobStatusChangeData>(
            [note](MobStatusChangeData*) { note("MobStatusChange"); });
        quest->OnArtifactFound =
            Game::QuestEventHandlerFor<Game::ArtifactFoundData>([note](ArtifactFoundData*) { note("ArtifactFound"); });
        quest->OnChestOpen =
            Game::QuestEventHandlerFor<Game::ChestOpenData>([note](ChestOpenData*) { note("ChestOpen"); });
        quest->OnCurrencyGained = Game::QuestEventHandlerFor<Game::CurrencyGainedData>(
            [note](CurrencyGainedData*) { note("CurrencyGained"); });
        quest->OnTrapTerminated = Game::QuestEventHandlerFor<Game::TrapTerminatedData>(
            [note](TrapTerminatedData*) { note("TrapTerminated"); });
        quest->OnTileMatched =
            Game::QuestEventHandlerFor<Game::TileMatchData>([note](TileMatchData*) { note("TileMatched"); });
        quest->OnItemUsed = Game::QuestEventHandlerFor<Game::ItemUsedData>([note](ItemUsedData*) { note("ItemUsed"); });
        quest->OnShieldChange =
            Game::QuestEventHandlerFor<Game::ShieldChangeData>([note](ShieldChangeData*) { note("ShieldChange"); });
        quest->OnDoruzarore =
            Game::QuestEventHandlerFor<Game::DoruzaroreData>([note](DoruzaroreData*) { note("Doruzarore"); });
        quest->OnDungeonComplete = Game::QuestEventHandlerFor<Game::DungeonCompleteData>(
            [note](DungeonCompleteData*) { note("DungeonComplete"); });
        return quest;
    }
    // Each event once, in this order.
    void RaiseEveryEvent()
    {
        using namespace Game;
        // The records are left as created, because the noting handlers look only at which event
        // came. The order here is the one the first test expects.
        m_Observer->NotifyMobKill(Transil::New<MobKilledData>());
        m_Observer->NotifyMobStatusChange(Transil::New<MobStatusChangeData>());
        m_Observer->NotifyArtifactFound(Transil::New<ArtifactFoundData>());
        m_Observer->NotifyChestOpened(Transil::New<ChestOpenData>());
        m_Observer->NotifyCurrencyGainedOpened(Transil::New<CurrencyGainedData>());
        m_Observer->NotifyTrapTerminated(Transil::New<TrapTerminatedData>());
        m_Observer->NotifyTileMatched(Transil::New<TileMatchData>());
        m_Observer->NotifyItemUsed(Transil::New<ItemUsedData>());
        m_Observer->NotifyShieldChange(Transil::New<ShieldChangeData>());
        m_Observer->NotifyDoruzaroreUse(Transil::New<DoruzaroreData>());
        // Raised last because it also settles the run, which records completed quests and saves.
        m_Observer->NotifyDungeonComplete(Transil::New<DungeonCompleteData>());
    }
    // The latest save as JSON text, or an empty string when there is none, so a test can search it
    // without a null check.
    std::string SavedJson()
    {
        Game::PlayerData* latest = Game::SaveGameManager::GetLatestSave();
        return latest == nullptr ? std::string() : Transil::JsonSerializer::Serialize(latest)->ToUtf8();
    }

    Game::Repository* m_Repository = nullptr;
    QuestObserver* m_Observer = nullptr;
    std::vector<std::string> m_Heard;
    std::vector<std::string> m_Names;
};

// Eleven events with three noting quests give 33 notes. The names are added as "b", "done", "a",
// so an alphabetical order would fail, and so would skipping the completed quest.
TEST_F(QuestBusTest, EveryEventReachesEveryIncludedQuestInListOrder)
{
    // The cache was cleared in SetUp, so this goes through the scene search and finds the
    // component added there.
    EXPECT_EQ(QuestObserver::Get(), m_Observer);
    Dungeon* dungeon = PlayDungeon("Pyramid");
    dungeon->CurrentlyIncludedQuests->Add(NotingQuest("b"));
    Quest* done = NotingQuest("done", true);
    // The event at the run's end settles this completed quest, which puts index 3 into the
    // profile's completed quests.
    done->QuestIndex = 3;
    dungeon->CurrentlyIncludedQuests->Add(done);
    // Stands between two noting quests to show that unset slots neither fail nor stop the walk
    // before "a".
    Quest* deaf = Transil::New<Quest>();  // no handler set
    dungeon->CurrentlyIncludedQuests->Add(deaf);
    dungeon->CurrentlyIncludedQuests->Add(NotingQuest("a"));
    RaiseEveryEvent();
    std::vector<std::string> expected;
    // The event is the outer loop: "b:MobKill", "done:MobKill", "a:MobKill" and only then
    // "b:MobStatusChange". One event is finished with every quest before the next is raised.
    for (const char* event :
         {"MobKill", "MobStatusChange", "ArtifactFound", "ChestOpen", "CurrencyGained", "TrapTerminated", "TileMatched",
          "ItemUsed", "ShieldChange", "Doruzarore", "DungeonComplete"})
        for (const char* quest : {"b", "done", "a"})
            expected.push_back(std::string(quest) + ":" + event);
    EXPECT_EQ(m_Heard, expected);
}

// Covers both early returns of the bus: first no current dungeon, then a dungeon whose quest list
// is null.
TEST_F(QuestBusTest, WithoutADungeonOrItsListAnEventReachesNothing)
{
    RaiseEveryEvent();  // no dungeon: not even the settlement
    EXPECT_TRUE(m_Heard.empty());
    // The run's end was raised as well, so a missing file shows that the settlement was not
    // reached.
    EXPECT_FALSE(ProfileEngineTest::FileExists("save"));
    Dungeon* dungeon = PlayDungeon("Pyramid");
    dungeon->CurrentlyIncludedQuests = nullptr;
    m_Observer->NotifyItemUsed(Transil::New<Game::ItemUsedData>());
    EXPECT_TRUE(m_Heard.empty());
}

// Settles three times on the same profile: with one quest still open, with all complete, and once
// more to show that repeating it adds nothing. The steps build on each other and cannot be
// reordered.
TEST_F(QuestBusTest, TheSettlementRecordsCompletionsAndCapturesAndSaves)
{
    Dungeon* dungeon = PlayDungeon("Pyramid");
    Game::QuestList* pyramid = m_Repository->GetAllObjectivesFor(1);
    Quest* capture = nullptr;
    Quest* other = nullptr;
    for (Quest* quest : *pyramid) {
        // A second capture quest falls through to the other branch and is refused there by its
        // type, so "other" can never be a capture.
        if (capture == nullptr && quest->questType == Game::QuestType::Capture)
            capture = quest;
        else if (other == nullptr && quest->questType != Game::QuestType::Capture)
            other = quest;
    }
    // Fatal checks, because both pointers are dereferenced below.
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(other, nullptr);
    dungeon->CurrentlyIncludedQuests->Add(other);
    dungeon->CurrentlyIncludedQuests->Add(capture);
    capture->ForceSetComplete(true);
    other->OnDungeonComplete = nullptr;  // stays open whatever the run did
    Game::PlayerData* profile = Game::ThePlayer::Get()->data;

    ConsoleCapture console;
    m_Observer->NotifyDungeonComplete(Transil::New<Game::DungeonCompleteData>());
    EXPECT_TRUE(profile->completedQuests->ContainsKey(capture->QuestIndex));
    EXPECT_FALSE(profile->completedQuests->ContainsKey(other->QuestIndex));
    EXPECT_TRUE(profile->capturedMobs->ContainsKey(capture->UnlockInformation));
    // Exactly one entry: the open quest must not have added a capture of its own.
    EXPECT_EQ(profile->capturedMobs->Count(), 1);
    // At least "other" is still open in the repository, so the count of open quests is not 0 and
    // the unlock is skipped.
    EXPECT_FALSE(console.Contains("All Quests complete!"));
    // Saved: a later start finds it.
    const std::string json = SavedJson();
    // Map keys are quoted in the JSON, so a quest with index 4 would appear as "4":true.
    EXPECT_NE(json.find("\"" + std::to_string(capture->QuestIndex) + "\":true"), std::string::npos) << json;
    EXPECT_NE(json.find("\"" + capture->UnlockInformation->ToUtf8() + "\":true"), std::string::npos) << json;

    // Every quest of the dungeon done: the next one opens, once.
    for (Quest* quest : *pyramid)
        quest->ForceSetComplete(true);
    // Only what the second settlement logs may count towards the single unlock line expected
    // below.
    console.Clear();
    m_Observer->NotifyDungeonComplete(Transil::New<Game::DungeonCompleteData>());
    EXPECT_EQ(console.Count("All Quests complete! Making sure Thicket is unlocked!"), 1) << console.Text();
    // The unlock shows in two places, the repository's template and the profile's list of names,
    // and both are checked.
    EXPECT_TRUE(m_Repository->GetDungeonByName(S("Thicket"))->IsUnlocked);
    EXPECT_TRUE(profile->DungeonsUnlocked->Contains(S("Thicket")));
    // The dungeon is still complete, so the unlock branch runs again with Thicket already in the
    // list.
    m_Observer->NotifyDungeonComplete(Transil::New<Game::DungeonCompleteData>());
    int32_t thickets = 0;
    // Counts the name instead of asking whether it is there, since Contains would also hold with a
    // duplicate.
    for (Transil::String* name : *profile->DungeonsUnlocked)
        thickets += name->ToUtf8() == "Thicket" ? 1 : 0;
    EXPECT_EQ(thickets, 1);
    // The exact array also fixes the order: Pyramid is there from the start and Thicket is
    // appended after it.
    EXPECT_NE(SavedJson().find(R"("DungeonsUnlocked":["Pyramid","Thicket"])"), std::string::npos);
}

// With Gallery's quests all complete the unlock branch is entered, but no dungeon has the next
// index. The missing log line therefore comes from the failed lookup, not from an open quest.
TEST_F(QuestBusTest, TheLastDungeonUnlocksNothingAndStillSaves)
{
    PlayDungeon("Gallery");
    for (Quest* quest : *m_Repository->GetAllObjectivesFor(10))
        quest->ForceSetComplete(true);
    ConsoleCapture console;
    m_Observer->NotifyDungeonComplete(Transil::New<Game::DungeonCompleteData>());
    EXPECT_FALSE(console.Contains("All Quests complete!"));
    // The flush stands outside the unlock branch, so the profile is saved all the same.
    EXPECT_FALSE(SavedJson().empty());
}

// AddCurrency raises the quest event only when its last argument is true, and before the balance
// changes; the handler proves the order by reading the player's gold while it runs.
TEST_F(QuestBusTest, ACurrencyGainIsHeardBeforeItIsAddedAndOnlyWithTheFlag)
{
    Dungeon* dungeon = PlayDungeon("Pyramid");
    Game::ThePlayer* player = Game::ThePlayer::Get();
    auto* quest = Transil::New<Quest>();
    std::vector<std::string> heard;
    quest->OnCurrencyGained =
        Game::QuestEventHandlerFor<Game::CurrencyGainedData>([&heard, player](Game::CurrencyGainedData* e) {
            // Written as type, "x", amount, then the gold at that moment: 30 gold on an empty
            // balance gives "0x30 with 0".
            heard.push_back(std::to_string(int(e->type)) + "x" + std::to_string(e->amount) + " with " +
                            std::to_string(player->data->CurrentGold));
        });
    dungeon->CurrentlyIncludedQuests->Add(quest);
    player->AddCurrency(Game::CurrencyType::Gold, 30, true);
    player->AddCurrency(Game::CurrencyType::Gold, 5, false);  // the reward screen's credit
    player->AddCurrency(Game::CurrencyType::Thought, 2, true);
    // The credit of 5 is not heard but is added: 30 + 5 = 35 is the gold seen by the later Thought
    // event, whose type prints as 3.
    EXPECT_EQ(heard, (std::vector<std::string>{"0x30 with 0", "3x2 with 35"}));
    EXPECT_EQ(player->data->CurrentGold, 35);
    EXPECT_EQ(player->data->CurrentThought, 2);
    // 7 is not a currency the player knows, and the exception must name the parameter at fault.
    EXPECT_EQ(GameTest::ParamOfRaise([&] { player->AddCurrency(static_cast<Game::CurrencyType>(7), 1, false); }),
              "currencyType");
    // Adding currency changes the profile only in memory.
    EXPECT_FALSE(ProfileEngineTest::FileExists("save"));  // no save
}

}  // namespace
