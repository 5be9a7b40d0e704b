// The repository over the game's own lists: what loading builds, the checks of the lists, the merge of a
// profile (unknown names and indices skipped, stored values honoured), a retried load, and the queries.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Framework/UpgradeTemplates.h"
#include "Game/Profile/ThePlayer.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

using Game::Quest;
using Game::Repository;
using GameDataTest::S;

namespace {

using RepositoryTest = GameDataTest::GameDataEngineTest;

// Runs the body and returns the description of the script exception it raises, or an empty string
// when it raises none. Callers search the text for the expected exception, so a body that fails to
// raise fails their check as well. Only Transil::ScriptException is caught; another C++ exception
// goes on to the test framework.
std::string RepositoryRaised(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Transil::ScriptException& e) {
        return Transil::DescribeException(e.Get());
    }
    return "";
}

TEST_F(RepositoryTest, TheListsLoadWithoutAProblemAndBuildTheQuestTable)
{
    Repository* repository = MakeRepository();
    MakePlayer();
    // Starts before SafeInit so that a count other than 0 prints the logged problems with the
    // failure.
    ConsoleCapture capture;
    // SafeInit answers its problem count and leaves Initialised false; only FinalInit sets the
    // flag. That gap is what lets a failed load be tried again.
    EXPECT_EQ(repository->SafeInit(), 0) << capture.Text();
    EXPECT_FALSE(repository->Initialised);
    repository->FinalInit();
    EXPECT_TRUE(repository->Initialised);

    // These counts pin the shipped lists and the quest table, so a content change that adds or
    // removes an entry must change them too. Library entries have a lower bound only and may grow
    // freely.
    EXPECT_EQ(repository->AllQuests->Count(), 82);
    EXPECT_EQ(repository->TileTemplates->Count(), 7);
    EXPECT_EQ(repository->MobTemplates->Count(), 43);
    EXPECT_EQ(repository->DungeonTemplates->Count(), 10);
    EXPECT_EQ(repository->DungeonModifierTemplates->Count(), 34);
    EXPECT_EQ(repository->MobTeamTemplates->Count(), 13);
    EXPECT_GE(repository->LibraryEntries->Count(), 77);
    // Levels 1 to 11 must each have a group, since get_Item raises on a missing key. Five items in
    // each makes 55 pieces of loot over these levels.
    for (int32_t level = 1; level <= 11; ++level)
        EXPECT_EQ(repository->LootLevelLookup->get_Item(level)->Count(), 5) << level;

    // The 25 unlock indices, in the table's order.
    const int32_t unlocks[] = {repository->StanUnlockQuestID,
                               repository->WoodwardUnlockQuestID,
                               repository->SilverUnlockQuestID,
                               repository->LivingstoneUnlockQuestID,
                               repository->DoruzaroreUnlockQuestID,
                               repository->TobrennUnlockQuestID,
                               repository->AllendilUnlockQuestID,
                               repository->SatchelUnlockQuestID,
                               repository->DavoUnlockQuestID,
                               repository->BrackelMastsQuestID,
                               repository->VadadozoUnlockQuestID,
                               repository->WavewoodBowUnlockID,
                               repository->RingOfConcentrationUnlockQuestID,
                               repository->MudderUnlockQuestID,
                               repository->LuckyCoinQuestID,
                               repository->DaviesUnlockQuestID,
                               repository->CloudwovenSailsQuestId,
                               repository->FastfireUnlockID,
                               repository->AgnetiUnlockQuestID,
                               repository->LuckierCoinUnlockQuestID,
                               repository->SlingUnlockQuestID,
                               repository->HattanUnlockQuestID,
                               repository->LuckiestCoinUnlockQuestID,
                               repository->ProeUnlockQuestID,
                               repository->EastWindUnlockQuestID};
    // Compared as whole sequences, so two swapped indices fail even though the set of numbers is
    // the same. Position ties a value to its field: the second entry, 5, is WoodwardUnlockQuestID.
    EXPECT_EQ(std::vector<int32_t>(std::begin(unlocks), std::end(unlocks)),
              (std::vector<int32_t>{1,  5,  8,  12, 14, 16, 19, 25, 26, 30, 33, 36, 40,
                                    43, 49, 51, 53, 57, 60, 65, 66, 69, 73, 74, 78}));

    // A fresh profile: only the first dungeon is open; every dungeon has its special-tile chart.
    for (auto& entry : *repository->DungeonTemplates) {
        EXPECT_EQ(entry.m_Value->IsUnlocked, entry.m_Key->ToUtf8() == "Pyramid") << entry.m_Key->ToUtf8();
        EXPECT_NE(entry.m_Value->specialsRollChart, nullptr) << entry.m_Key->ToUtf8();
    }
    // Collects the chart's keys in the order the chart is walked, so the check covers their order
    // as well as their values.
    std::vector<int32_t> pyramid;
    for (auto& entry : *repository->GetDungeonByName(S("Pyramid"))->specialsRollChart)
        pyramid.push_back(entry.m_Key);
    EXPECT_EQ(pyramid, (std::vector<int32_t>{40, 70, 80}));
    EXPECT_EQ(repository->GetDungeonByName(S("Mage Tower"))->specialsRollChart->Top(), 130);

    // Both steps again change nothing.
    Game::QuestTable* quests = repository->AllQuests;
    // Initialised is true by now, so this returns 0 at once. LoadQuests makes a new table each
    // time it runs, so the unchanged pointer below shows that the quests were not rebuilt; a count
    // of 82 could not tell the difference.
    EXPECT_EQ(repository->SafeInit(), 0);
    repository->FinalInit();
    EXPECT_EQ(repository->AllQuests, quests);
}

TEST_F(RepositoryTest, EveryProblemOfTheListsIsOneLogLine)
{
    // The faults are made by editing the real list's text. Each replace length is that of the
    // quoted name, such as 8 for "Scarab" with its quotes, and only the first match changes. If a
    // name leaves the list, find gives npos and replace throws, so the edit cannot be missed
    // silently.
    std::string dungeons = ListText("DungeonList");
    // An unknown monster, one monster twice and an unknown start modifier.
    dungeons.replace(dungeons.find("\"Scarab\""), 8, "\"Sphinx\"");
    // Imp is a real monster, so this causes no unknown-name line; it repeats one that the Thicket
    // already names.
    dungeons.replace(dungeons.find("\"Asp\""), 5, "\"Imp\"");
    dungeons.replace(dungeons.find("\"Misty\""), 7, "\"Foggy\"");
    // An index without loot (Jail's 3 becomes 12).
    const size_t jail = dungeons.find("\"DungeonIndex\": 3,", dungeons.find("\"Jail\""));
    // The search starts at Jail's name, so the index found is the one that follows it and not an
    // earlier dungeon's. The 18 characters run from the opening quote through the comma.
    dungeons.replace(jail, 18, "\"DungeonIndex\": 12,");
    std::string loot = ListText("LootList");
    // No loot of level 11 left.
    std::string kept;
    // Copies the list line by line without those that carry level 11, which counts on each loot
    // entry taking one line of the text.
    size_t start = 0;
    while (start < loot.size()) {
        size_t end = loot.find('\n', start);
        std::string line = loot.substr(start, end - start + 1);
        if (line.find("\"LootLevel\": 11,") == std::string::npos)
            kept += line;
        start = end + 1;
    }
    // If the dropped lines stood at the end of the list, the last entry kept still has its comma
    // before the closing bracket. That comma is removed so the text stays valid JSON and the test
    // meets the missing level, not a list that fails to read.
    const size_t comma = kept.rfind(",\n]");
    if (comma != std::string::npos)
        kept.erase(comma, 1);
    Repository* repository = MakeRepository({{"DungeonList", dungeons}, {"LootList", kept}});
    // The dungeon specifications are already there before SafeInit, unlike the templates, so this
    // fault is made on the object itself and not in a list's text.
    repository->GetDungeonSpecByName(S("Vault"))->dungeonDoodads->RemoveAt(0);
    ConsoleCapture capture;
    // Six faults, six lines: Sphinx, the repeated Imp, Foggy, the missing level 11, the Vault's
    // doodads and Jail's index 12. The exact count also shows that no fault causes a second line.
    EXPECT_EQ(repository->SafeInit(), 6) << capture.Text();
    EXPECT_TRUE(capture.Contains("the dungeon Pyramid names the monster Sphinx, which MobList lacks"));
    EXPECT_TRUE(capture.Contains("the dungeon Thicket names one monster twice among Mob1 to Mob3"));
    EXPECT_TRUE(capture.Contains("the dungeon Sewers starts with the modifier Foggy"));
    EXPECT_TRUE(capture.Contains("LootList has no loot of level 11"));
    EXPECT_TRUE(capture.Contains("the dungeon Vault has 1 distinct doodads"));
    EXPECT_TRUE(capture.Contains("the dungeon Jail has the index 12, which no loot level (1 to 11) answers"));
    EXPECT_EQ(repository->AllQuests->Count(), 82);  // the checks report; loading goes on
}

TEST_F(RepositoryTest, AListThatDoesNotReadStopsLoadingAndARetryFilesLootOnce)
{
    // Three ways to fail: text cut off in the middle, valid JSON that holds no list, and an object
    // where an array is expected. The null case has its own message.
    const struct {
        const char* list;
        const char* text;
        const char* logged;
    } broken[] = {
        {"DungeonList", "[{\"DungeonName\": \"Pyramid\",", "the content list DungeonList could not be read"},
        {"DungeonList", "null", "the content list DungeonList is null"},
        {"DungeonList", "{\"DungeonName\": 3}", "the content list DungeonList could not be read"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.text);
        Repository* repository = MakeRepository({{c.list, c.text}});
        MakePlayer();
        ConsoleCapture capture;
        EXPECT_GT(repository->SafeInit(), 0);
        EXPECT_TRUE(capture.Contains(c.logged)) << capture.Text();
        // The quest table is built after the lists are read, so a null table shows that loading
        // stopped at the broken one.
        EXPECT_EQ(repository->AllQuests, nullptr);
        EXPECT_EQ(repository->LootLevelLookup->get_Item(1)->Count(), 5);  // read before the broken list
        repository->FinalInit();                                          // refuses: nothing was read to merge into
        EXPECT_FALSE(repository->Initialised);

        // Mended and retried: every level holds its loot once.
        repository->DungeonList = TextAssetOf("DungeonList", ListText("DungeonList"));
        // The first attempt left Initialised false, so this one does the full work. Were the loot
        // added to what the first attempt had filed, each level would hold 10 items instead of 5.
        EXPECT_EQ(repository->SafeInit(), 0);
        for (int32_t level = 1; level <= 11; ++level)
            EXPECT_EQ(repository->LootLevelLookup->get_Item(level)->Count(), 5) << level;
        repository->FinalInit();
        EXPECT_TRUE(repository->Initialised);
    }
}

// The lists are read from their UTF-8 bytes: a name beyond ASCII is the same name, not its bytes one by one.
TEST_F(RepositoryTest, AListsNamesAreReadAsUtf8)
{
    Repository* repository =
        MakeRepository({{"ArtifactList", "[{\"FriendlyName\": \"Caf\xC3\xA9 \xE2\x9A\x93\", \"Index\": 7}]"}});
    ConsoleCapture capture;
    repository->SafeInit();
    // The name has 6 characters in 9 bytes; taken byte by byte it would become a different key,
    // and the lookup below would raise. The assert comes first so that a list that failed to load
    // shows its log instead.
    ASSERT_EQ(repository->VadadozoArtifacts->Count(), 1) << capture.Text();
    EXPECT_EQ(repository->VadadozoArtifacts->get_Item(S("Caf\xC3\xA9 \xE2\x9A\x93"))->Index, 7);
}

// Unlike an unreadable list, a bad entry costs only itself. Tile entries 0 and 2 share type 100:
// the first stays with sprite "a" and the second is dropped. Entry numbers in the log count from 0
// and include the null entry.
TEST_F(RepositoryTest, DuplicatesAndEmptyEntriesAreLeftOutWithALine)
{
    Repository* repository = MakeRepository({{"TileList",
                                              "[{\"TileType\": 100, \"SpriteName\": \"a\"}, null, "
                                              "{\"TileType\": 100, \"SpriteName\": \"b\"}]"},
                                             {"MobTeamList", "[]"},
                                             {"ArtifactList", "[{\"VisibleName\": \"nameless\"}]"}});
    ConsoleCapture capture;
    repository->SafeInit();
    EXPECT_TRUE(capture.Contains("TileList entry 1 is null; left out"));
    EXPECT_TRUE(capture.Contains("TileList has a second entry called 100; left out"));
    // Artifacts are keyed by FriendlyName, so an entry with only a VisibleName counts as nameless.
    EXPECT_TRUE(capture.Contains("ArtifactList entry 0 has no name; left out"));
    EXPECT_EQ(repository->TileTemplates->get_Item(Game::TileType::Sword)->SpriteName->ToUtf8(), "a");
    // An empty array is a valid list and gives an empty dictionary, whereas the text null stops
    // the load.
    EXPECT_EQ(repository->MobTeamTemplates->Count(), 0);
    EXPECT_EQ(repository->AllQuests->Count(), 82);
}

TEST_F(RepositoryTest, TheProfileMergeSkipsUnknownEntriesAndHonoursStoredValues)
{
    Repository* repository = MakeRepository();
    Game::ThePlayer* player = MakePlayer();
    player->data->DungeonsUnlocked->Add(S("Atlantis"));
    player->data->DungeonsUnlocked->Add(S("Jail"));
    player->data->completedQuests->Add(999, true);
    player->data->completedQuests->Add(5, false);
    player->data->completedQuests->Add(3, true);
    // Reset so that the count at the end leaves out compiles made while the player was set up.
    player->m_Compiles = 0;
    ASSERT_EQ(repository->SafeInit(), 0);
    // Starts after SafeInit, so it holds only what the merge logs.
    ConsoleCapture capture;
    repository->FinalInit();
    EXPECT_TRUE(repository->Initialised);
    // A single unknown entry is named in the singular form; several are summed up in a plural line
    // with a count and the first one.
    EXPECT_TRUE(capture.Contains("the profile unlocks the dungeon Atlantis, which does not exist; skipped"));
    EXPECT_TRUE(capture.Contains("the profile completes the quest 999, which does not exist; skipped"));
    EXPECT_TRUE(repository->GetDungeonByName(S("Jail"))->IsUnlocked);
    EXPECT_FALSE(repository->GetDungeonByName(S("Thicket"))->IsUnlocked);
    EXPECT_TRUE(repository->GetQuestByIndex(3)->IsComplete);
    EXPECT_FALSE(repository->GetQuestByIndex(5)->IsComplete);  // stored false: still open
    EXPECT_EQ(player->m_Compiles, 3);                          // sword, staff, shield
}

// A stored collection of unknown names is outside input of any length: said in one line with its count, however
// many (100,000 names were 100,000 lines and a start five times as long).
TEST_F(RepositoryTest, ManyUnknownDungeonsAndQuestsOfTheProfileAreOneLineEach)
{
    Repository* repository = MakeRepository();
    Game::ThePlayer* player = MakePlayer();
    for (int32_t i = 0; i < 20000; ++i) {
        player->data->DungeonsUnlocked->Add(S(("Nowhere" + std::to_string(i)).c_str()));
        player->data->completedQuests->Add(1000 + i, true);
        player->data->SceneTimes->Add(100 + i, 1.5f);
    }
    // Added after the 20000 unknown names, so it is unlocked only if the merge carries on past all
    // of them.
    player->data->DungeonsUnlocked->Add(S("Jail"));
    ASSERT_EQ(repository->SafeInit(), 0);
    ConsoleCapture capture;
    repository->FinalInit();
    // The singular wording must be absent and the plural must appear exactly twice, once for
    // dungeons and once for quests. Failure output is cut to 2000 characters in case the log is
    // flooded again.
    EXPECT_EQ(capture.Count("does not exist"), 0) << capture.Text().substr(0, 2000);
    EXPECT_EQ(capture.Count("do not exist"), 2) << capture.Text().substr(0, 2000);
    EXPECT_TRUE(capture.Contains("the profile unlocks 20000 dungeons that do not exist (the first Nowhere0); skipped"))
        << capture.Text().substr(0, 2000);
    EXPECT_TRUE(capture.Contains("the profile completes 20000 quests that do not exist (the first 1000); skipped"))
        << capture.Text().substr(0, 2000);
    EXPECT_TRUE(repository->GetDungeonByName(S("Jail"))->IsUnlocked);
}

TEST_F(RepositoryTest, QueriesFilterInListOrder)
{
    Repository* repository = LoadedRepository();
    // Reduces loot to its runs of equal levels: 3, 3, 4, 4, 5 becomes 3, 4, 5. Only neighbours are
    // merged, so groups out of order or interleaved would still show.
    auto levels = [](Game::LootGroup* loot) {
        std::vector<int32_t> out;
        for (Game::LootTemplate* item : *loot)
            if (out.empty() || out.back() != item->LootLevel)
                out.push_back(item->LootLevel);
        return out;
    };
    // Level 3 takes in the next two levels. Level 10 adds only 11, because the second step stops
    // at level 9. Level 11 adds nothing, and 12 has no group of its own, so the lookup raises.
    EXPECT_EQ(levels(repository->GetLootForLevelPlusNexts(3)), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(levels(repository->GetLootForLevelPlusNexts(10)), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(levels(repository->GetLootForLevelPlusNexts(11)), (std::vector<int32_t>{11}));
    EXPECT_NE(RepositoryRaised([&] { repository->GetLootForLevelPlusNexts(12); }).find("KeyNotFoundException"),
              std::string::npos);

    // Searches by index or specification name answer null for no match, so callers must check; the
    // keyed GetMobByName below raises instead.
    EXPECT_EQ(repository->GetDungeonByIndex(42), nullptr);
    EXPECT_EQ(repository->GetDungeonByIndex(10)->DungeonName->ToUtf8(), "Gallery");
    EXPECT_EQ(repository->GetDungeonSpecByName(S("Hell"))->ForDungeon->ToUtf8(), "Hell");
    EXPECT_EQ(repository->GetDungeonSpecByName(S("Atlantis")), nullptr);
    EXPECT_NE(RepositoryRaised([&] { repository->GetMobByName(S("Sphinx")); }).find("KeyNotFoundException"),
              std::string::npos);

    std::vector<int32_t> pyramidQuests;
    for (Quest* quest : *repository->getQuestsForDungeon(1))
        pyramidQuests.push_back(quest->QuestIndex);
    EXPECT_EQ(pyramidQuests, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(repository->GetAllObjectivesFor(13)->Count(), 4);
    EXPECT_EQ(repository->GetAllWeaponUpgradesInGroup(2)->Count(), 8);  // BBeta1 to BBeta8
    EXPECT_EQ(repository->GetAllShieldUpgradesInGroup(8)->get_Item(0)->FriendlyName->ToUtf8(), "CritShield1");
    EXPECT_EQ(repository->GetAllMobs()->get_Item(0)->MobName->ToUtf8(), "Mummy");
    EXPECT_EQ(repository->GetAllDungeonModifiers()->Count(), 34);
    EXPECT_EQ(repository->GetAllSpellUpgrades()->Count(), 12);

    // Rooms and the boat's level follow the unlock quests; the order of the tests decides.
    EXPECT_FALSE(repository->IsThisRoomUnlocked(S("Woodward")));
    EXPECT_EQ(repository->CalculateCurrentArkLevel(), 1);
    // The argument is not the completion state: the quest is complete after this call, as the next
    // line shows.
    repository->GetQuestByIndex(repository->WoodwardUnlockQuestID)->ForceSetComplete(false);
    EXPECT_TRUE(repository->IsThisRoomUnlocked(S("Woodward")));
    EXPECT_EQ(repository->CalculateCurrentArkLevel(), 3);
    repository->GetQuestByIndex(repository->ProeUnlockQuestID)->ForceSetComplete(false);
    // Woodward's quest is still complete, yet the level is 7: the latest member is tested first
    // and decides alone, without the quests between being done.
    EXPECT_EQ(repository->CalculateCurrentArkLevel(), 7);
    // An unknown room name raises and does not answer false, so a misspelt name cannot pass for a
    // locked room.
    const std::string raised = RepositoryRaised([&] { repository->IsThisRoomUnlocked(S("Helm")); });
    EXPECT_NE(raised.find("No Room called Helm in the unlock lookup "), std::string::npos) << raised;
    EXPECT_EQ(Repository::Get(), repository);
}

}  // namespace
