// The quest record and the quest table's objectives: completion only inside a live run, the rewards, and the
// handlers whose thresholds differ from their texts, by feeding them the run's event records.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Matching/MatchHelper.h"
#include "Game/Run/RunQuestEvents.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

using Game::Quest;
using Game::Repository;
using GameDataTest::S;

namespace {

using QuestTableTest = GameDataTest::GameDataEngineTest;

// The tiles are null entries, so a match carries just its type and the length of its list. That is
// enough for objectives that count tiles by type; a handler that looked into a tile would find
// nothing there.
Game::TileMatch* QuestTestMatch(Game::TileType type, int32_t tiles)
{
    auto* match = Transil::New<Game::TileMatch>();
    match->matchType = type;
    match->matchedTiles = Transil::List<Game::Tile*>::New();
    for (int32_t i = 0; i < tiles; ++i)
        match->matchedTiles->Add(nullptr);
    return match;
}

Game::TileMatchData* QuestTestMatches(std::initializer_list<Game::TileMatch*> matches)
{
    auto* data = Transil::New<Game::TileMatchData>();
    data->info = Transil::List<Game::TileMatch*>::New();
    for (Game::TileMatch* match : matches)
        data->info->Add(match);
    return data;
}

Game::CurrencyGainedData* QuestTestCurrency(Game::CurrencyType type, int32_t amount)
{
    auto* data = Transil::New<Game::CurrencyGainedData>();
    data->type = type;
    data->amount = amount;
    return data;
}

// The tests vary the one measure that an objective reads and leave the others at 0, or the segment
// at 1, so a completion can be traced to a single value.
Game::DungeonCompleteData* QuestTestRunEnd(float time, int32_t distance, int32_t segment)
{
    auto* data = Transil::New<Game::DungeonCompleteData>();
    data->TimeRunning = time;
    data->DistanceTravelled = distance;
    data->FinalSegment = segment;
    return data;
}

TEST_F(QuestTableTest, CompletionNeedsALiveRunAndRewardsKeepTheirOrder)
{
    auto* quest = Transil::New<Quest>();
    quest->SetComplete(true);
    EXPECT_FALSE(quest->IsQuestComplete());  // the hub: no run
    // ForceSetComplete works without a run, and its false does not mean "not complete": the quest
    // is complete afterwards. A caller that restores a stored state must therefore test the stored
    // value before the call.
    quest->ForceSetComplete(false);
    EXPECT_TRUE(quest->IsQuestComplete());

    auto* second = Transil::New<Quest>();
    // A run controller alone is not enough: while dead is set the quest stays open, and the same
    // quest completes once dead is cleared. SetComplete(false) completes it too, so the argument
    // is not the new state.
    auto* run = Transil::New<VexilEngine::GameObject>(S("Run"))->AddComponent<Game::InteractionController>();
    run->dead = true;
    second->SetComplete(true);
    EXPECT_FALSE(second->IsComplete);  // over
    run->dead = false;
    second->SetComplete(false);
    EXPECT_TRUE(second->IsComplete);

    EXPECT_EQ(second->GetAdditionalRewards()->Count(), 0);
    // The amounts are assigned as Dust, Gold, Thought but expected as Gold, Thought, Dust, so the
    // order has to come from GetAdditionalRewards and not from the assignments.
    second->AdditionalDust = 1;
    second->AdditionalGold = 80;
    second->AdditionalThought = 2;
    std::vector<Game::CurrencyType> order;
    for (auto& entry : *second->GetAdditionalRewards())
        order.push_back(entry.m_Key);
    EXPECT_EQ(order, (std::vector<Game::CurrencyType>{Game::CurrencyType::Gold, Game::CurrencyType::Thought,
                                                      Game::CurrencyType::Dust}));
}

TEST_F(QuestTableTest, TheTableCarriesItsRowsTextsAndSprites)
{
    Repository* repository = LoadedRepository();
    Quest* breaker = repository->GetQuestByIndex(7);
    EXPECT_EQ(breaker->Title->ToUtf8(), "Breaker");
    EXPECT_EQ(breaker->questType, Game::QuestType::Capture);
    EXPECT_EQ(breaker->RewardSprite->ToUtf8(), "RoomMob_Imp");
    EXPECT_EQ(breaker->AdditionalGold, 48);
    EXPECT_TRUE(breaker->Required);
    EXPECT_EQ(repository->GetQuestByIndex(59)->RewardSprite->ToUtf8(), "RoomMob_GoblinCannonCrew");
    Quest* davo = repository->GetQuestByIndex(26);
    EXPECT_EQ(davo->IncludedModifier1->ToUtf8(), "Life Enchanted");
    EXPECT_EQ(davo->IncludedModifier2->ToUtf8(), "Fragile Monsters");
    EXPECT_EQ(davo->RewardSprite->ToUtf8(), "BraddSheet/9");
    Quest* troll = repository->GetQuestByIndex(32);
    EXPECT_TRUE(troll->BossForce && troll->EarlyBoss);
    EXPECT_EQ(troll->DifficultyMod, -10);
    EXPECT_TRUE(repository->GetQuestByIndex(55)->UltraMythicForce);
    // A quest may have no title at all: null, not an empty string, so code that shows titles has
    // to allow for it.
    EXPECT_EQ(repository->GetQuestByIndex(79)->Title, nullptr);
    EXPECT_EQ(repository->GetQuestByIndex(82)->RewardSprite->ToUtf8(), "Artifact_WestWind");
    EXPECT_EQ(repository->GetQuestByIndex(50)->AdditionalPower, 40);
    // Every quest watches at least one kind of event.
    for (auto& entry : *repository->AllQuests) {
        // A handler is null when the quest does not listen to that kind of event, so one must be
        // tested before it is invoked. A row with none of them would have no event to react to.
        Quest* q = entry.m_Value;
        const bool any = q->OnMobKill || q->OnDungeonComplete || q->OnItemUsed || q->OnCurrencyGained ||
                         q->OnArtifactFound || q->OnTileMatched || q->OnShieldChange || q->OnChestOpen ||
                         q->OnTrapTerminated || q->OnMobStatusChange || q->OnDoruzarore;
        EXPECT_TRUE(any) << entry.m_Key;
    }
}

TEST_F(QuestTableTest, ThresholdsAreTheHandlersNotTheTexts)
{
    Repository* repository = LoadedRepository();
    // The run has to be live before the events are fed in: SetComplete is refused without one.
    StartRun();
    using Game::TileType;

    // "Break 16 crates": 16 crate tiles leave it open, the 17th completes it; other tiles do not count.
    Quest* breaker = repository->GetQuestByIndex(7);
    // 10 crates and 9 swords make 19 tiles, which would already pass 17 if the type were ignored.
    // The crates then go 10, 16, 17 over three events, so the count has to persist between events.
    breaker->OnTileMatched->Invoke(
        QuestTestMatches({QuestTestMatch(TileType::Crate, 10), QuestTestMatch(TileType::Sword, 9)}));
    breaker->OnTileMatched->Invoke(QuestTestMatches({QuestTestMatch(TileType::Crate, 6)}));
    EXPECT_FALSE(breaker->IsComplete);
    breaker->OnTileMatched->Invoke(QuestTestMatches({QuestTestMatch(TileType::Crate, 1)}));
    EXPECT_TRUE(breaker->IsComplete);

    // "Match 56 Key Tiles" counts Sword tiles, 57 of them.
    Quest* lockdown = repository->GetQuestByIndex(67);
    // 60 Key tiles are more than the 57 needed and still complete nothing; the 56 Sword tiles
    // beside them stop one short.
    lockdown->OnTileMatched->Invoke(
        QuestTestMatches({QuestTestMatch(TileType::Key, 60), QuestTestMatch(TileType::Sword, 56)}));
    EXPECT_FALSE(lockdown->IsComplete);
    lockdown->OnTileMatched->Invoke(QuestTestMatches({QuestTestMatch(TileType::Sword, 1)}));
    EXPECT_TRUE(lockdown->IsComplete);

    // "Gain 33 Power and 33 Thought" needs 34 Thought.
    Quest* train = repository->GetQuestByIndex(56);
    // Power gets no more than the 33 of the text, which is enough: one further Thought (33 + 1 =
    // 34) completes the quest.
    train->OnCurrencyGained->Invoke(QuestTestCurrency(Game::CurrencyType::Power, 33));
    train->OnCurrencyGained->Invoke(QuestTestCurrency(Game::CurrencyType::Thought, 33));
    EXPECT_FALSE(train->IsComplete);
    train->OnCurrencyGained->Invoke(QuestTestCurrency(Game::CurrencyType::Thought, 1));
    EXPECT_TRUE(train->IsComplete);

    // Run ends: "Last for 90 seconds" above 78, "Run for 220 Meters" at 111, "Take 300 steps" above 150.
    const struct {
        int32_t quest;
        Game::DungeonCompleteData* end;
        bool completes;
    } ends[] = {
        {12, QuestTestRunEnd(78.0f, 0, 1), false},  {12, QuestTestRunEnd(78.5f, 0, 1), true},
        {51, QuestTestRunEnd(129.9f, 0, 1), false}, {51, QuestTestRunEnd(130.0f, 0, 1), true},
        {19, QuestTestRunEnd(0, 110, 1), false},    {19, QuestTestRunEnd(0, 111, 1), true},
        {60, QuestTestRunEnd(0, 150, 1), false},    {60, QuestTestRunEnd(0, 151, 1), true},
        {43, QuestTestRunEnd(0, 0, 2), false},      {43, QuestTestRunEnd(0, 0, 3), true},
    };
    // The rows come in pairs on either side of a threshold: 78.0 fails and 78.5 passes for quest
    // 12, while 130.0 itself passes for quest 51 and 129.9 does not. Quest 43 goes by the final
    // segment, open at 2 and complete at 3.
    for (const auto& c : ends) {
        Quest* quest = repository->GetQuestByIndex(c.quest);
        // The flag is written directly, past SetComplete, so each row starts from an open quest
        // whatever the row before it did.
        quest->IsComplete = false;
        quest->OnDungeonComplete->Invoke(c.end);
        EXPECT_EQ(quest->IsComplete, c.completes)
            << c.quest << " " << c.end->TimeRunning << " " << c.end->DistanceTravelled;
    }

    // "Grim Task" completes at the 6th kill; "Wizz" on any kill without a sword attack, an empty history too.
    Quest* grim = repository->GetQuestByIndex(70);
    for (int i = 0; i < 5; ++i)
        grim->OnMobKill->Invoke(Transil::New<Game::MobKilledData>());
    EXPECT_FALSE(grim->IsComplete);
    grim->OnMobKill->Invoke(Transil::New<Game::MobKilledData>());
    EXPECT_TRUE(grim->IsComplete);
    Quest* wizz = repository->GetQuestByIndex(34);
    auto* swordKill = Transil::New<Game::MobKilledData>();
    swordKill->history = Transil::List<Game::AttackEvents*>::New();
    swordKill->history->Add(Transil::New<Game::AttackEvents>());  // source 0: SwordTile
    wizz->OnMobKill->Invoke(swordKill);
    EXPECT_FALSE(wizz->IsComplete);
    wizz->OnMobKill->Invoke(Transil::New<Game::MobKilledData>());
    EXPECT_TRUE(wizz->IsComplete);

    // A last-attack objective ignores an empty history.
    Quest* overkill = repository->GetQuestByIndex(28);
    overkill->OnMobKill->Invoke(Transil::New<Game::MobKilledData>());
    EXPECT_FALSE(overkill->IsComplete);

    // Dungeon 13's quests never complete through events.
    Quest* westWind = repository->GetQuestByIndex(82);
    auto* found = Transil::New<Game::ArtifactFoundData>();
    found->ArtifactName = S("West Wind");
    westWind->OnArtifactFound->Invoke(found);
    EXPECT_FALSE(westWind->IsComplete);
    // "The Idol" compares with its own target.
    Quest* idol = repository->GetQuestByIndex(6);
    // The handler reads UnlockInformation when the event arrives, so a target written after
    // loading counts. The same event record that left the quest above open completes this one.
    idol->UnlockInformation = S("West Wind");
    idol->OnArtifactFound->Invoke(found);
    EXPECT_TRUE(idol->IsComplete);
}

TEST_F(QuestTableTest, NaturalIsSpoiledByAnItemInTheFirstSegmentOnly)
{
    Repository* repository = LoadedRepository();
    StartRun();
    // The item objective depends on the segment the run is in, which the test sets through this
    // controller, so it has to exist before the first event.
    auto* rooms = Transil::New<VexilEngine::GameObject>(S("Rooms"))->AddComponent<Game::RoomController>();
    auto* item = Transil::New<Game::ItemUsedData>();
    item->ItemName = S("Tomato");

    Quest* natural = repository->GetQuestByIndex(68);
    rooms->currentSegment = 2;
    natural->OnItemUsed->Invoke(item);  // later segments do not spoil it
    natural->OnDungeonComplete->Invoke(QuestTestRunEnd(0, 0, 2));
    EXPECT_TRUE(natural->IsComplete);

    repository->LoadQuests();  // a new table: new quest objects
    // LoadQuests replaces the quest objects. The old pointer would still show the completed quest,
    // so it has to be fetched again.
    natural = repository->GetQuestByIndex(68);
    EXPECT_FALSE(natural->IsComplete);
    rooms->currentSegment = 1;
    ConsoleCapture capture;
    natural->OnItemUsed->Invoke(item);
    EXPECT_TRUE(capture.Contains("Bwoo Bwoop! Tomatoused!"));
    // Register1 holds the mark of the spoiling, which lasts from the item event until the run end
    // below.
    EXPECT_EQ(natural->Register1, 88);
    // Segment 5 lies beyond the 2 that sufficed above, so it is the item and not the segment
    // reached that keeps the quest open.
    natural->OnDungeonComplete->Invoke(QuestTestRunEnd(0, 0, 5));
    EXPECT_FALSE(natural->IsComplete);
}

}  // namespace
