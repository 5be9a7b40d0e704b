// The dungeon model over the game's lists: what a new dungeon holds, its loot and currency weights, quests
// added and removed (also after a restart's restore), the massaged difficulty and the music roll.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Locator.h"

#include "Runtime/Foundation/GlobalRandom.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <set>
#include <string>
#include <vector>

using Game::Dungeon;
using Game::LootRarity;
using Game::Repository;
using GameDataTest::S;

namespace {

using DungeonModelTest = GameDataTest::GameDataEngineTest;

// The names in list order, duplicates kept, so the tests can compare the whole list at once. It
// expects a list without null entries.
std::vector<std::string> DungeonTestModifierNames(Dungeon* dungeon)
{
    std::vector<std::string> names;
    for (Game::DungeonModifierTemplate* modifier : *dungeon->CurrentModifiers)
        names.push_back(modifier->ModifierName->ToUtf8());
    return names;
}

// Returns the description of the script exception that the body raised, or an empty string if it
// raised none. The tests search it for the exception's type or parameter name, which fails on an
// empty string. Other kinds of exceptions are not caught and fail the test themselves.
std::string DungeonTestRaised(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Transil::ScriptException& e) {
        return Transil::DescribeException(e.Get());
    }
    return "";
}

TEST_F(DungeonModelTest, ANewDungeonTakesItsChartsFromTheTemplate)
{
    Repository* repository = LoadedRepository();
    Dungeon* pyramid = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Pyramid")));
    // Asked while this is the only dungeon in the scene, so the search has just one possible
    // answer. Later calls would return the cached one.
    EXPECT_EQ(Dungeon::GetCurrentDungeon(), pyramid);
    // The power formula counts at least one step, so the first two dungeons share floor(40 / 12) =
    // 3. Gallery's 46 is the value for 9 steps.
    EXPECT_EQ(pyramid->PowerAndThoughtAmount, 3);
    EXPECT_EQ(Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Thicket")))->PowerAndThoughtAmount, 3);
    Dungeon* gallery = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Gallery")));
    EXPECT_EQ(gallery->PowerAndThoughtAmount, 46);
    EXPECT_EQ(DungeonTestModifierNames(gallery), (std::vector<std::string>{"Dark", "Misty"}));
    EXPECT_EQ(gallery->CurrentQuality, 100);
    EXPECT_EQ(gallery->BossMob->MobName->ToUtf8(), "Black Dragon");
    EXPECT_EQ(gallery->spec->ForDungeon->ToUtf8(), "Gallery");

    std::vector<int32_t> mobs;
    // A chart entry's key is the running total up to and including it, so weights of 40, 30 and 30
    // read 40, 70, 100.
    for (auto& entry : *pyramid->MobRollchart)
        mobs.push_back(entry.m_Key);
    EXPECT_EQ(mobs, (std::vector<int32_t>{40, 70, 100}));
    std::vector<int32_t> levels;
    for (auto& entry : *pyramid->ChestLevelRollchart)
        levels.push_back(entry.m_Key);
    EXPECT_EQ(levels, (std::vector<int32_t>{70, 95, 99, 100}));

    // Loot of levels 1, 2 and 3: the weights of the table, in list order.
    std::vector<int32_t> weights;
    // Subtracting the previous total turns the running keys back into single weights.
    int32_t previous = 0;
    for (auto& entry : *pyramid->LootRollchart) {
        weights.push_back(entry.m_Key - previous);
        previous = entry.m_Key;
    }
    // Three groups of five rarities, for level differences of 0, 1 and 2. The first of each is
    // common: 3400, 440 and 160.
    EXPECT_EQ(weights, (std::vector<int32_t>{3400, 1700, 850, 1020, 510, 440, 220, 110, 132, 66, 160, 80, 40, 48, 24}));
    // Out of range, above or below: 0.001 x 10000 x the rarity, rounded.
    for (int32_t diff : {3, -1}) {
        std::vector<int32_t> far;
        for (LootRarity r :
             {LootRarity::Common, LootRarity::Uncommon, LootRarity::Rare, LootRarity::Epic, LootRarity::Relic})
            far.push_back(Dungeon::LootWeightFor(diff, r));
        // The products are 4, 2, 1, 1.2 and 0.6, so the last three all round to 1.
        EXPECT_EQ(far, (std::vector<int32_t>{4, 2, 1, 1, 1})) << diff;
    }
    // 7 is no rarity and must reach the branch that raises, with the parameter's name in the
    // message.
    EXPECT_NE(DungeonTestRaised([] { Dungeon::GetRarityModifierFor(static_cast<LootRarity>(7)); }).find("lootRarity"),
              std::string::npos);
}

// With the prefab registry's dungeon prefab the new dungeon is a copy of it, the prefab left as it was.
TEST_F(DungeonModelTest, ANewDungeonIsACopyOfTheRegistrysPrefab)
{
    Repository* repository = LoadedRepository();
    VexilEngine::GameObject* prefabObject = MakeObject("DungeonPrefab");
    Dungeon* prefab = prefabObject->AddComponent<Dungeon>();
    prefabObject->SetActive(false);
    // The registry has to exist before the dungeon is made, because CreateFromTemplate asks for it
    // then and falls back to a bare object without it.
    MakeObject("Prefabs")->AddComponent<Game::PrefabManager>()->DungeonPrefab = prefab;

    Dungeon* pyramid = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Pyramid")));
    ASSERT_NE(pyramid, prefab);
    // The clone's name shows which way was taken: the fallback would be called just "Dungeon".
    EXPECT_EQ(pyramid->get_gameObject()->get_name()->ToUtf8(), "DungeonPrefab(Clone)");
    EXPECT_EQ(pyramid->Template->DungeonName->ToUtf8(), "Pyramid");
    EXPECT_EQ(pyramid->PowerAndThoughtAmount, 3);
    // The fields are set on the copy only, so the prefab can serve for the next dungeon.
    EXPECT_EQ(prefab->Template, nullptr);
    EXPECT_EQ(prefab->LootRollchart, nullptr);
}

TEST_F(DungeonModelTest, ContentFaultsMakeNoDungeon)
{
    Repository* repository = LoadedRepository();
    Game::DungeonTemplate* broken = repository->GetDungeonByName(S("Jail"));
    // This changes the loaded template itself. The same monster twice means the same dictionary
    // key twice, hence the ArgumentException.
    broken->Mob2 = broken->Mob1;
    EXPECT_NE(DungeonTestRaised([&] { Dungeon::CreateFromTemplate(broken); }).find("ArgumentException"),
              std::string::npos);
    // Replaces the duplicate with a name the monster list does not have, so now the lookup fails,
    // before any chart is built.
    broken->Mob2 = S("Sphinx");
    EXPECT_NE(DungeonTestRaised([&] { Dungeon::CreateFromTemplate(broken); }).find("KeyNotFoundException"),
              std::string::npos);
    // Both attempts failed before an object was made, so there is nothing to find, not even an
    // empty dungeon.
    EXPECT_EQ(Dungeon::GetCurrentDungeon(), nullptr);

    // A dungeon placed without a template refuses quests with a script exception, not a crash.
    Dungeon* bare = Transil::New<VexilEngine::GameObject>(S("Bare"))->AddComponent<Dungeon>();
    // The quest's modifiers are looked up first and are found. What raises is the check of the
    // list that only CreateFromTemplate fills.
    EXPECT_NE(DungeonTestRaised([&] { bare->AddQuest(repository->GetQuestByIndex(1)); }).find("NullReferenceException"),
              std::string::npos);
    EXPECT_NE(DungeonTestRaised([&] { bare->Snapshot(); }).find("NullReferenceException"), std::string::npos);
    EXPECT_NE(DungeonTestRaised([&] { bare->GetMassagedDifficulty(); }).find("NullReferenceException"),
              std::string::npos);
}

TEST_F(DungeonModelTest, CurrencyAmountsFollowTheChestLevel)
{
    Repository* repository = LoadedRepository();
    Dungeon* dungeon = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Pyramid")));
    // Fixed base amounts make the limits below independent of the game's data.
    dungeon->Template->ChestGoldAmount = 10;
    dungeon->Template->ChestDustAmount = 4;
    // A fixed seed makes the rolls repeat from run to run, so the checks of the extreme values
    // cannot fail by chance now and then.
    GetGlobalRandom()->Seed(11);
    std::set<int32_t> chest;
    std::set<int32_t> monster;
    for (int i = 0; i < 2000; ++i) {
        chest.insert(dungeon->GetCurrencyAmountFor(Game::CurrencyType::Gold, 2));
        monster.insert(dungeon->GetCurrencyAmountFor(Game::CurrencyType::Gold, 99));
        // The level runs through 0 to 4 and dust must stay at its base amount for all of them.
        ASSERT_EQ(dungeon->GetCurrencyAmountFor(Game::CurrencyType::Dust, i % 5), 4);
    }
    // 10 x 0.9 and 10 x 1.4. Both ends are expected to turn up within the 2000 rolls.
    EXPECT_EQ(*chest.begin(), 9);
    EXPECT_EQ(*chest.rbegin(), 14);
    // Level 99 gives gold a range of 5 to 7.5.
    EXPECT_EQ(*monster.begin(), 5);
    EXPECT_GE(*monster.rbegin(), 7);
    EXPECT_LE(*monster.rbegin(), 8);  // only the very top, 7.5, rounds (to even) to 8
    EXPECT_NE(DungeonTestRaised([&] {
                  dungeon->GetCurrencyAmountFor(static_cast<Game::CurrencyType>(9), 1);
              }).find("currencyType"),
              std::string::npos);
}

TEST_F(DungeonModelTest, QuestsAddAndRemoveTheirModifiersAlsoAfterARestore)
{
    Repository* repository = LoadedRepository();
    Game::DungeonTemplate* sewers = repository->GetDungeonByName(S("Sewers"));
    // Never changed after this, it gives the starting values that the other dungeon is compared
    // with.
    Dungeon* fresh = Dungeon::CreateFromTemplate(sewers);
    const std::vector<std::string> start = DungeonTestModifierNames(fresh);
    EXPECT_EQ(start, std::vector<std::string>{"Misty"});

    Dungeon* dungeon = Dungeon::CreateFromTemplate(sewers);
    Game::Quest* davo = repository->GetQuestByIndex(26);    // Life Enchanted, Fragile Monsters; 30, 10
    Game::Quest* faster = repository->GetQuestByIndex(31);  // Misty, a start modifier: kept on removal
    dungeon->AddQuest(davo);
    dungeon->AddQuest(faster);
    EXPECT_EQ(DungeonTestModifierNames(dungeon),
              (std::vector<std::string>{"Misty", "Life Enchanted", "Fragile Monsters", "Misty"}));
    // Quality rises by both quests' shares, 30 and 20.
    EXPECT_EQ(dungeon->CurrentQuality, fresh->CurrentQuality + 30 + 20);
    // The list stays the same, second "Misty" included, because the name is one of the start
    // modifiers. The quest's quality and difficulty are still taken back.
    dungeon->RemoveQuest(faster);
    EXPECT_EQ(DungeonTestModifierNames(dungeon),
              (std::vector<std::string>{"Misty", "Life Enchanted", "Fragile Monsters", "Misty"}));

    // A restart restores copies; removing a quest afterwards finds them by name.
    dungeon->Snapshot();
    dungeon->CurrentModifiers->Add(repository->GetDungeonModifierByName(S("Long")));  // rolled in the run
    // Changed after the snapshot, so the restore has to undo it.
    dungeon->CurrentQuality += 7;
    dungeon->RestoreFromSnapshot();
    dungeon->CurrentModifiers->Add(repository->GetDungeonModifierByName(S("Long")));
    dungeon->RestoreFromSnapshot();  // a second restart still finds the snapshot as taken
    // The list now holds the snapshot's copies, not the objects that AddQuest put in, so comparing
    // pointers would find nothing to remove.
    dungeon->RemoveQuest(davo);
    EXPECT_EQ(DungeonTestModifierNames(dungeon), (std::vector<std::string>{"Misty", "Misty"}));
    dungeon->RemoveQuest(davo);  // not included any more: nothing changes
    // The snapshot was taken with 30 of davo's quality still in it, and the one removal that
    // counts takes it off. A second subtraction would show here as 30 too little.
    EXPECT_EQ(dungeon->CurrentQuality, fresh->CurrentQuality + 20 - 20);
    EXPECT_EQ(dungeon->CurrentDifficulty, fresh->CurrentDifficulty + 15 - 15);
    EXPECT_EQ(dungeon->CurrentlyIncludedQuests->Count(), 0);

    // An unknown modifier changes nothing.
    auto* odd = Transil::New<Game::Quest>();
    // The first modifier stays unset and counts as none, so the fault is only met at the second
    // lookup. Nothing may have been added by then.
    odd->IncludedModifier2 = S("Foggy");
    odd->QualityMod = 5;
    EXPECT_NE(DungeonTestRaised([&] { dungeon->AddQuest(odd); }).find("KeyNotFoundException"), std::string::npos);
    EXPECT_EQ(dungeon->CurrentlyIncludedQuests->Count(), 0);
    EXPECT_EQ(dungeon->CurrentQuality, fresh->CurrentQuality);
}

TEST_F(DungeonModelTest, DifficultyIsMassagedAndTheMusicRolled)
{
    Repository* repository = LoadedRepository();
    Dungeon* hell = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Hell")));
    // Set up before the call, since the lines to be checked are logged during it.
    ConsoleCapture capture;
    // -15 for landscape and -15 for dungeon 6, with no extra from the area.
    EXPECT_EQ(hell->GetMassagedDifficulty(), hell->CurrentDifficulty - 30);  // landscape, dungeon 6
    EXPECT_TRUE(capture.Contains("ace mod is -30"));
    EXPECT_TRUE(capture.Contains("Base of " + std::to_string(hell->CurrentDifficulty) + " massage of -30"));
    // From here on portrait applies, and its share is -30 instead of -15.
    Game::Locator::SetPortraitForTests(true);
    auto* filter = Transil::New<VexilEngine::GameObject>(S("Filter"))->AddComponent<Game::Filter>();
    filter->extraDifficulty = 12;
    Dungeon* jail = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Jail")));
    // Jail has no share of its own, so the sum is -30 for portrait and +12 from the filter.
    EXPECT_EQ(jail->GetMassagedDifficulty(), jail->CurrentDifficulty - 30 + 12);

    Dungeon* sewers = Dungeon::CreateFromTemplate(repository->GetDungeonByName(S("Sewers")));
    GetGlobalRandom()->Seed(5);
    std::set<std::string> tracks;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(sewers->RollTrack()->ToUtf8(), "SewerRun");
        // Both tracks have to turn up within the 200 rolls, and no third one, while Sewers gives
        // its fixed track each time.
        tracks.insert(hell->RollTrack()->ToUtf8());
    }
    EXPECT_EQ(tracks, (std::set<std::string>{"FleaHackedLoop", "QarrRun"}));
}

}  // namespace
