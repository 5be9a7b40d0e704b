// The prepared profiles: each factory's record against the stages' figures, the records every profile shares
// (new identity, the unlock order, whole upgrade families, recruits among the captures), the library pass's
// bounds, the loot, times and flight, what a factory leaves beside its record (the rescue token, one log line,
// no file), the start-up's branch that takes one in place of the saves, and the content check of the names.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Boat/Ark.h"
#include "Game/Hub/Boat/BoatMob.h"
#include "Game/Hub/Boat/TrialActioner.h"
#include "Game/Hub/HubPrefabs.h"
#include "Game/Profile/Canned/CannedProfiles.h"
#include "Game/Profile/Saves/SaveGameManager.h"
#include "Game/TestSupport/ProfileTestSupport.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"

#include "Runtime/ScriptingAPI/LaunchProfiles.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Json.h"
#include "Platform/Transil/String.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using Game::PlayerData;
using Game::ThePlayer;
using GameDataTest::S;

namespace {

// The fixture clears the static state that the start-up reads, before and after a test, because
// both the picked profile name and ThePlayer::initialised outlive a test's scene. The scene
// helpers such as MakeRepository and MakePlayer come from the base class, so its SetUp runs first
// and its TearDown last.
class CannedProfilesTest : public ProfileTest::ProfileEngineTest {
protected:
    void SetUp() override
    {
        ProfileEngineTest::SetUp();
        Game::TutorialBase::IgnoreTutorials = false;
        // Cleared ahead of both Init calls in the start-up test: here for the first one, and again
        // in the test body for the second.
        ThePlayer::initialised = false;
    }
    void TearDown() override
    {
        // The pick is held outside the scene and the start-up test ends with Debug_Nowhere in it,
        // so it is reset here before another test can start from it.
        VexilEngine::SetLaunchProfile("");
        ThePlayer::initialised = false;
        ProfileEngineTest::TearDown();
    }
    // A repository over the content lists, read.
    Game::Repository* ReadRepository()
    {
        Game::Repository* repository = MakeRepository();
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and so
        // fit only functions returning void.
        EXPECT_EQ(repository->SafeInit(), 0);
        return repository;
    }
    // Both counts cover the whole scene, including what earlier factories left in it, so a caller
    // that wants one factory's share has to compare the count before and after the call.
    static int32_t TokenCount() { return VexilEngine::Object::FindObjectsOfType<Game::TrialResultsToken>()->Length(); }
    static int32_t ObjectCount() { return VexilEngine::Object::FindObjectsOfType<VexilEngine::GameObject>()->Length(); }
};

// The keys stored with exactly this value. A key stored false differs from an absent key: for {1:
// true, 3: false} the value true gives {1}, false gives {3}, and 2 is in neither. The set is
// ordered, so its last element is the highest key.
std::set<int32_t> CannedKeysWith(Game::PlayerIntBoolMap map, bool value)
{
    std::set<int32_t> keys;
    for (auto& entry : *map)
        if (entry.m_Value == value)
            keys.insert(entry.m_Key);
    return keys;
}

// The keys alone, whatever bool they carry: a name stored false would be listed too.
std::set<std::string> CannedNames(Game::PlayerNameBoolMap map)
{
    std::set<std::string> names;
    for (auto& entry : *map)
        names.insert(entry.m_Key->ToUtf8());
    return names;
}

// The stages' figures: currencies, dock, dungeons unlocked, quests stored true and false, lessons viewed,
// upgrades, monsters captured and recruited, artifacts.
struct CannedFigures {
    const char* name;
    // The rows below fill these by position, so a new field or a changed order means editing each
    // row. In the Debug_EndOfPyramid row, for instance, "4, 1, 10" reads as four quests stored
    // true, one stored false and ten lessons.
    int32_t gold, dust, power, thought, dock, dungeons, questsDone, questsOpen, lessons, upgrades, captured, recruited,
        artifacts;
};

TEST_F(CannedProfilesTest, EveryFactoryBuildsItsStage)
{
    ReadRepository();
    // A row can't be derived from the one before it, since the stages don't simply grow: from
    // Debug_StartVault to Debug_EndVault the captures go from 23 down to 20 and the artifacts from
    // 3 to 2. Dungeons run one ahead of the dock in three rows, the ends of Hell, Pagoda and
    // Vault, where the next dungeon is unlocked before the boat has moved.
    const CannedFigures kFigures[] = {
        {"Debug_GainedArkLevel2", 100, 0, 20, 20, 1, 1, 1, 0, 7, 0, 0, 0, 0},
        {"Debug_Start", 50, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {"Debug_MidPyramid", 92, 0, 21, 9, 1, 1, 1, 0, 7, 0, 0, 0, 0},
        {"Debug_EndOfPyramid", 500, 0, 0, 0, 1, 1, 4, 1, 10, 0, 3, 0, 0},
        {"Debug_StartOfThicket", 120, 0, 40, 40, 2, 2, 5, 0, 12, 2, 3, 0, 0},
        {"Debug_EndOfThicket", 200, 0, 300, 300, 2, 2, 12, 0, 12, 7, 8, 2, 0},
        {"Debug_StartOfJail", 280, 0, 220, 199, 3, 3, 12, 0, 13, 7, 8, 2, 0},
        {"Debug_MidJail", 1200, 0, 300, 300, 3, 3, 14, 0, 14, 10, 8, 8, 0},
        {"Debug_EndJail", 200, 0, 300, 300, 3, 3, 19, 0, 14, 10, 8, 8, 0},
        {"Debug_StartClockwork", 40, 0, 30, 30, 4, 4, 21, 0, 14, 16, 11, 11, 0},
        {"Debug_EndClockwork", 40, 0, 200, 200, 4, 4, 26, 0, 14, 20, 11, 11, 0},
        {"Debug_StartSewer", 100, 0, 60, 60, 5, 5, 26, 0, 15, 19, 14, 12, 0},
        {"Debug_StartHell", 100, 1, 90, 30, 6, 6, 33, 0, 15, 27, 17, 15, 1},
        {"Debug_MidHell", 900, 1, 200, 300, 6, 6, 46, 0, 14, 26, 14, 14, 2},
        {"Debug_EndHell", 100, 1, 90, 30, 6, 7, 43, 0, 15, 35, 20, 18, 2},
        {"Debug_StartPagoda", 100, 1, 90, 30, 7, 7, 43, 0, 15, 35, 20, 18, 2},
        {"Debug_EndPagoda", 99100, 991, 9990, 9930, 7, 8, 51, 0, 15, 43, 23, 20, 3},
        {"Debug_StartVault", 100, 1, 90, 30, 8, 8, 51, 0, 15, 43, 23, 21, 3},
        {"Debug_EndVault", 100, 0, 60, 60, 8, 9, 60, 0, 14, 43, 20, 17, 2},
        {"Debug_StartMageTower", 100, 0, 60, 60, 9, 9, 67, 0, 14, 43, 20, 17, 2},
        {"Debug_StartGallery", 100, 0, 60, 60, 10, 10, 69, 0, 15, 52, 26, 26, 2},
        {"Debug_EndGallery", 92100, 95, 8600, 8600, 10, 10, 78, 0, 15, 78, 37, 36, 3},
    };
    // Indexed by position up to a row's dungeon count. The highest count is 10, the length of this
    // list, so a row with 11 needs a name added here first.
    const char* const kUnlockOrder[] = {"Pyramid", "Thicket", "Jail",  "Clockwork Ruins", "Sewers",
                                        "Hell",    "Pagoda",  "Vault", "Mage Tower",      "Gallery"};
    // An upgrade's key is a family name followed by a number counted from 1, such as BAlpha8.
    // Upgrades outside these twelve families would be seen by the total count alone.
    const char* const kFamilies[] = {"BAlpha",    "BBeta",      "BMajor",   "SAlpha",     "SBeta",     "SMajor",
                                     "CritArmor", "CritShield", "DavoFire", "DavoFreeze", "DavoShock", "DavoShell"};
    // Asserted, because the loop indexes both lists with the same i.
    ASSERT_EQ(Game::CannedProfiles().size(), std::size(kFigures));
    std::set<std::string> ids;
    for (size_t i = 0; i < std::size(kFigures); ++i) {
        const CannedFigures& expected = kFigures[i];
        SCOPED_TRACE(expected.name);
        // Row i has to describe factory i, so this checks the order as well. It stops the test on
        // a mismatch, as the figures after it would be compared with another stage's record.
        ASSERT_STREQ(Game::CannedProfiles()[i].name, expected.name);
        PlayerData* data = Game::CannedProfiles()[i].factory();
        EXPECT_EQ(data->CurrentGold, expected.gold);
        EXPECT_EQ(data->CurrentDust, expected.dust);
        EXPECT_EQ(data->CurrentPower, expected.power);
        EXPECT_EQ(data->CurrentThought, expected.thought);
        EXPECT_EQ(data->CurrentlyDockedAt, expected.dock);
        // The constructor's values stay.
        EXPECT_EQ(data->SerializationVersion, 100);
        EXPECT_EQ(data->CurrentBackupAmount, 70);
        EXPECT_EQ(data->CurrentAceLevel, 1);
        // The set lives across the loop, so insert answers false as soon as a factory repeats the
        // id of any earlier one.
        EXPECT_TRUE(ids.insert(data->id->ToUtf8()).second) << "a new id each";
        // A leading part of the unlock order, each name once.
        ASSERT_EQ(data->DungeonsUnlocked->get_Count(), expected.dungeons);
        // The assertion on the count keeps get_Item inside the list. With 7 dungeons,
        // Debug_EndHell has to list Pyramid through Pagoda in that order.
        for (int32_t d = 0; d < expected.dungeons; ++d)
            EXPECT_EQ(data->DungeonsUnlocked->get_Item(d)->ToUtf8(), kUnlockOrder[d]);
        EXPECT_EQ(int32_t(CannedKeysWith(data->completedQuests, true).size()), expected.questsDone);
        EXPECT_EQ(int32_t(CannedKeysWith(data->completedQuests, false).size()), expected.questsOpen);
        EXPECT_EQ(data->tutorialsViewed->get_Count(), expected.lessons);
        EXPECT_TRUE(CannedKeysWith(data->tutorialsViewed, false).empty());
        // With n distinct numbers counted from 1, a highest number of n means there is no gap: 46
        // quests done must end at 46, while leaving one out would push the highest to 47.
        // Debug_EndOfPyramid is passed over because its open quest 3 is a gap, and Debug_Start
        // because rbegin of an empty set must not be dereferenced.
        if (expected.questsOpen == 0 && expected.questsDone > 0) {
            EXPECT_EQ(*CannedKeysWith(data->completedQuests, true).rbegin(), expected.questsDone) << "1 to n";
        }
        // Whole families: owning number n of one means owning 1 to n.
        EXPECT_EQ(data->tileUpgrades->get_Count(), expected.upgrades);
        // For each family, first count the unbroken run from 1, then require that no owned number
        // lies beyond it. With BAlpha1, BAlpha2 and BAlpha4 the run ends at 2, and 4 fails the
        // comparison.
        for (const char* family : kFamilies) {
            int32_t owned = 0;
            while (data->tileUpgrades->ContainsKey(S((family + std::to_string(owned + 1)).c_str())))
                ++owned;
            for (const std::string& name : CannedNames(data->tileUpgrades)) {
                // rfind with position 0 is a test for "starts with". The second condition wants
                // nothing but digits after the family name, so a longer name that merely begins
                // the same way is kept out of the number comparison.
                if (name.rfind(family, 0) == 0 &&
                    name.find_first_not_of("0123456789", std::string(family).size()) == std::string::npos) {
                    EXPECT_LE(std::stoi(name.substr(std::string(family).size())), owned) << name;
                }
            }
        }
        EXPECT_EQ(data->capturedMobs->get_Count(), expected.captured);
        // Counts alone would not show a recruit who was never captured, so the names are looked up
        // one by one after this.
        EXPECT_EQ(data->recruitedMobs->get_Count(), expected.recruited);
        for (const std::string& recruit : CannedNames(data->recruitedMobs))
            EXPECT_TRUE(data->capturedMobs->ContainsKey(S(recruit.c_str()))) << recruit << " recruited, not captured";
        EXPECT_EQ(data->ownedArtifacts->get_Count(), expected.artifacts);
        for (const std::string& artifact : CannedNames(data->ownedArtifacts))
            EXPECT_EQ(artifact.rfind("Vadadozo", 0), 0u) << artifact << " is no artifact's key";
    }
}

// The first stage is a new record with 50 gold: no monster (unlike a fresh start through the profile manager),
// nothing else of its own.
TEST_F(CannedProfilesTest, TheStartIsANewRecordWithFiftyGold)
{
    PlayerData* start = ThePlayer::Debug_Start();
    // The comparison goes through the serialised text, so any field written to a save counts, not
    // just those named here. The id is copied over first because two new records differ in it.
    auto* fresh = Transil::New<PlayerData>();
    fresh->id = start->id;
    fresh->CurrentGold = 50;
    EXPECT_EQ(Transil::JsonSerializer::Serialize(start)->ToUtf8(), Transil::JsonSerializer::Serialize(fresh)->ToUtf8());
    EXPECT_EQ(start->capturedMobs->get_Count(), 0);
    EXPECT_EQ(start->recruitedMobs->get_Count(), 0);

    // Two calls, two records: changing one leaves the other.
    PlayerData* again = ThePlayer::Debug_Start();
    EXPECT_NE(again->id->ToUtf8(), start->id->ToUtf8());
    again->CurrentGold = 7;
    // A list is changed as well as a number: if the two records shared one list object, the gold
    // would still differ but the first record's count would become 2.
    again->DungeonsUnlocked->Add(S("Thicket"));
    EXPECT_EQ(start->CurrentGold, 50);
    EXPECT_EQ(start->DungeonsUnlocked->get_Count(), 1);
}

// The end of the first dungeon keeps quest 3 stored false, so the repository's merge leaves it open, and has
// lessons 0 to 8 and 10 without 9.
TEST_F(CannedProfilesTest, TheEndOfTheFirstDungeonKeepsQuestThreeOpen)
{
    // Both stored values are compared as whole sets, so an extra quest or lesson fails as surely
    // as an absent one.
    PlayerData* data = ThePlayer::Debug_EndOfPyramid();
    EXPECT_EQ(CannedKeysWith(data->completedQuests, true), (std::set<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(CannedKeysWith(data->completedQuests, false), (std::set<int32_t>{3}));
    EXPECT_EQ(CannedKeysWith(data->tutorialsViewed, true), (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(CannedNames(data->capturedMobs), (std::set<std::string>{"Pharoah", "White Dragon", "Mummy"}));

    Game::Repository* repository = ReadRepository();
    ThePlayer* player = MakePlayer();
    // The record has to be in the player before FinalInit, which merges the player's quests into
    // the repository's. Quests 2 and 4 are checked around 3 to show that the merge follows the
    // stored values and not a highest number reached.
    player->data = data;
    repository->FinalInit();
    EXPECT_TRUE(repository->GetQuestByIndex(2)->IsQuestComplete());
    EXPECT_FALSE(repository->GetQuestByIndex(3)->IsQuestComplete());
    EXPECT_TRUE(repository->GetQuestByIndex(4)->IsQuestComplete());
}

// The library pass writes the entries up to the bound into both maps, by headline; the mage tower's second pass
// adds 71 to 74 as discovered only. Without a repository both maps stay empty.
TEST_F(CannedProfilesTest, TheLibraryPassStopsAtItsBound)
{
    Game::Repository* repository = ReadRepository();
    // The profile's maps are keyed by headline while the bounds are index numbers, so this
    // translates an index to the key to look for.
    std::map<int32_t, std::string> headlines;
    for (Game::LibraryTemplate* entry : *repository->GetAllLibraryEntries())
        headlines[entry->IndexNumber] = entry->Headline->ToUtf8();
    // The lookup uses at, which throws for an index the library does not have. The subscript
    // operator would add an empty headline instead and make a negative check pass for the wrong
    // reason.
    auto discovered = [&](PlayerData* data, int32_t index) {
        return data->discoveredLibraryEntries->ContainsKey(S(headlines.at(index).c_str()));
    };
    auto viewed = [&](PlayerData* data, int32_t index) {
        return data->viewedLibraryEntries->ContainsKey(S(headlines.at(index).c_str()));
    };
    PlayerData* thicket = ThePlayer::Debug_StartOfThicket();
    EXPECT_TRUE(discovered(thicket, 23) && viewed(thicket, 23));
    EXPECT_FALSE(discovered(thicket, 24) || viewed(thicket, 24));
    // The checks at 23 and 24 show just the edge. The exact count also catches an entry skipped
    // below the bound or added far above it.
    EXPECT_EQ(thicket->discoveredLibraryEntries->get_Count(), 23);
    EXPECT_EQ(thicket->viewedLibraryEntries->get_Count(), 23);
    PlayerData* jail = ThePlayer::Debug_EndJail();
    EXPECT_TRUE(viewed(jail, 63));
    EXPECT_FALSE(discovered(jail, 64));
    PlayerData* tower = ThePlayer::Debug_StartMageTower();
    EXPECT_TRUE(discovered(tower, 70) && viewed(tower, 70));
    // Index 72 lies in the second pass, so it is discovered and not viewed. The totals follow from
    // that: 70 entries from the first pass plus 71 to 74 make 74 discovered, against 70 viewed.
    EXPECT_TRUE(discovered(tower, 72));
    EXPECT_FALSE(viewed(tower, 72));
    EXPECT_TRUE(discovered(tower, 74));
    EXPECT_FALSE(discovered(tower, 75) || viewed(tower, 75));
    EXPECT_EQ(tower->discoveredLibraryEntries->get_Count(), 74);
    EXPECT_EQ(tower->viewedLibraryEntries->get_Count(), 70);
    // The profiles without a bound take no entry.
    EXPECT_EQ(ThePlayer::Debug_EndOfPyramid()->discoveredLibraryEntries->get_Count(), 0);

    // Destroying the object is not enough, as the class keeps a cached repository. Both steps are
    // needed for the next factory to run without one.
    VexilEngine::Object::DestroyImmediate(repository->get_gameObject());
    Game::Repository::ClearCache();
    PlayerData* alone = ThePlayer::Debug_StartMageTower();
    EXPECT_EQ(alone->discoveredLibraryEntries->get_Count(), 0);
    EXPECT_EQ(alone->viewedLibraryEntries->get_Count(), 0);
}

// The jail's loot in order (same names as separate items), the end's times and locks, the last stage's flight and
// iron levels.
TEST_F(CannedProfilesTest, TheLootTheTimesAndTheFlight)
{
    // One expected loot item. The level, power and thought have no column because they are zero
    // for the items in both lists.
    struct Item {
        const char* name;
        Game::LootRarity rarity;
        int32_t gold;
        int32_t dust;
    };
    using R = Game::LootRarity;
    const std::vector<Item> kMid = {
        {"Chips", R::Common, 30, 0},       {"Eggs", R::Common, 35, 0},      {"Sausage", R::Uncommon, 45, 0},
        {"Fishfingers", R::Common, 45, 0}, {"Ketchup", R::Common, 55, 0},   {"Bacon", R::Rare, 125, 0},
        {"Fishfingers", R::Common, 45, 0}, {"Ketchup", R::Common, 55, 0},   {"Chocolate", R::Epic, 180, 0},
        {"Fishfingers", R::Common, 45, 0}, {"Pineapple", R::Common, 55, 0}, {"Pizza", R::Relic, 230, 1}};
    // The same sequence of names as the middle stage except for the last, where Chips replace the
    // Pizza. The gold differs too, apart from the Bacon at 125, so the two lists can't be mistaken
    // for one another.
    const std::vector<Item> kEnd = {
        {"Chips", R::Common, 330, 0},       {"Eggs", R::Common, 135, 0},      {"Sausage", R::Uncommon, 145, 0},
        {"Fishfingers", R::Common, 245, 0}, {"Ketchup", R::Common, 255, 0},   {"Bacon", R::Rare, 125, 0},
        {"Fishfingers", R::Common, 245, 0}, {"Ketchup", R::Common, 255, 0},   {"Chocolate", R::Epic, 2180, 0},
        {"Fishfingers", R::Common, 245, 0}, {"Pineapple", R::Common, 355, 0}, {"Chips", R::Common, 530, 0}};
    for (const auto& [data, items] :
         {std::pair{ThePlayer::Debug_MidJail(), kMid}, {ThePlayer::Debug_EndJail(), kEnd}}) {
        // Asserted so that the index below stays within the profile's list if a factory adds fewer
        // items.
        ASSERT_EQ(data->lootItems->get_Count(), int32_t(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            Game::LootTemplate* loot = data->lootItems->get_Item(int32_t(i));
            EXPECT_EQ(loot->LootName->ToUtf8(), items[i].name);
            EXPECT_EQ(loot->Rarity, items[i].rarity);
            EXPECT_EQ(loot->GoldValue, items[i].gold);
            EXPECT_EQ(loot->DustValue, items[i].dust);
            // One sum stands for three checks: it is zero when the three values are, provided none
            // is negative.
            EXPECT_EQ(loot->LootLevel + loot->PowerValue + loot->ThoughtValue, 0);
        }
        EXPECT_NE(data->lootItems->get_Item(1), data->lootItems->get_Item(6)) << "separate items";
    }
    EXPECT_EQ(ThePlayer::Debug_StartOfJail()->lootItems->get_Count(), 0);

    PlayerData* jail = ThePlayer::Debug_EndJail();
    ASSERT_EQ(jail->SceneTimes->get_Count(), 3);
    EXPECT_EQ(jail->SceneTimes->get_Item(1), 840.0f);
    EXPECT_EQ(jail->SceneTimes->get_Item(2), 1380.0f);
    EXPECT_EQ(jail->SceneTimes->get_Item(3), 1860.0f);
    // Three times are recorded but just the first two are locked. Key 3 may be absent or stored
    // false, which this check does not tell apart.
    EXPECT_EQ(CannedKeysWith(jail->LockedTimes, true), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(ThePlayer::Debug_MidJail()->SceneTimes->get_Count(), 0);

    PlayerData* gallery = ThePlayer::Debug_EndGallery();
    EXPECT_TRUE(gallery->HasTookFlight);
    EXPECT_EQ(CannedKeysWith(gallery->RedeemedIronLevels, true), (std::set<int32_t>{3, 4}));
    EXPECT_FALSE(ThePlayer::Debug_StartGallery()->HasTookFlight);
    EXPECT_EQ(ThePlayer::Debug_StartGallery()->RedeemedIronLevels->get_Count(), 0);
}

// Beside its record a factory leaves only this: the two rescue stages a results token in the scene (a new object
// of the default name, a rescue without a boat upgrade), the vault's end one log line; no factory writes a file.
TEST_F(CannedProfilesTest, WhatAFactoryLeavesBesideItsRecord)
{
    ReadRepository();
    for (const Game::CannedProfileEntry& entry : Game::CannedProfiles()) {
        SCOPED_TRACE(entry.name);
        const std::string name = entry.name;
        // Counted anew before each factory, because the tokens stay in the scene:
        // Debug_GainedArkLevel2 brings the count to 1, and Debug_EndOfPyramid then has to raise it
        // from 1 to 2.
        const int32_t tokens = TokenCount();
        const int32_t objects = ObjectCount();
        // The capture spans the factory call alone, so the counting before it and the checks after
        // it can't add text to the log under test.
        LogCapture log;
        entry.factory();
        const std::string text = log.Stop();
        if (name == "Debug_EndVault")
            EXPECT_EQ(LogCapture::CountOccurrences(text, "Returning fake with CDA8"), 1) << text;
        else
            EXPECT_EQ(text, "");
        const bool rescue = name == "Debug_GainedArkLevel2" || name == "Debug_EndOfPyramid";
        ASSERT_EQ(TokenCount(), tokens + (rescue ? 1 : 0));
        // The one extra object is the token's own, so a factory that made a second object, or any
        // at all at another stage, would show here.
        EXPECT_EQ(ObjectCount(), objects + (rescue ? 1 : 0)) << "nothing else made in the scene";
    }
    auto* tokens = VexilEngine::Object::FindObjectsOfType<Game::TrialResultsToken>();
    ASSERT_EQ(tokens->Length(), 2);
    // The order in which the search returns the two tokens does not matter, since the same values
    // are expected of both.
    for (int32_t i = 0; i < tokens->Length(); ++i) {
        Game::TrialResultsToken* token = tokens->Get(i);
        EXPECT_TRUE(token->didRescue);
        EXPECT_FALSE(token->BoatUpgrade);
        EXPECT_EQ(token->get_gameObject()->get_name()->ToUtf8(), "New Game Object");
    }
    EXPECT_TRUE(FilesIn("save").empty());
}

// The vault's stages own the multiplier artifact by its real key, so that a run from them applies it.
TEST_F(CannedProfilesTest, TheVaultStagesOwnTheMultiplierByItsKey)
{
    Game::Repository* repository = ReadRepository();
    for (PlayerData* data : {ThePlayer::Debug_EndPagoda(), ThePlayer::Debug_StartVault()}) {
        // The whole set is compared, so a wrong key for the multiplier would fail even if the
        // right one stood beside it. The loop then confirms that the repository knows the keys.
        EXPECT_EQ(CannedNames(data->ownedArtifacts),
                  (std::set<std::string>{"VadadozoScope", "VadadozoPrewarmer", "VadadozoMultiplicator"}));
        for (const std::string& artifact : CannedNames(data->ownedArtifacts))
            EXPECT_TRUE(repository->VadadozoArtifacts->ContainsKey(S(artifact.c_str()))) << artifact;
    }
    // The same key is asked for through a player that holds the record, not just in the record's
    // map.
    ThePlayer* player = MakePlayer();
    player->data = ThePlayer::Debug_StartVault();
    EXPECT_TRUE(player->HasBoughtArtifact(S("VadadozoMultiplicator")));
}

// The start-up's development branch: the picked factory's record is the profile of an object named "Debug
// Player", the latest save plays no part and nothing is written; the first write afterwards goes to the
// profile's own new file beside the others. A name no factory has is logged and the saves are used.
TEST_F(CannedProfilesTest, TheStartUpTakesThePickedProfileAndWritesNothing)
{
    ThePlayer* earlier = MakePlayer();
    // A figure that no prepared profile uses, so the gold read after the start-up tells which
    // record was taken.
    earlier->data->CurrentGold = 3;
    ASSERT_TRUE(earlier->Flush());
    const std::string earlierFile = "save/" + earlier->data->id->ToUtf8() + ".sav";
    const std::vector<uint8_t> earlierBytes = FileBytes(earlierFile);
    // The static instance has to be cleared along with the object. Otherwise it would point at a
    // destroyed player when Init runs.
    VexilEngine::Object::DestroyImmediate(earlier->get_gameObject());
    ThePlayer::instance = nullptr;

    VexilEngine::SetLaunchProfile("Debug_EndGallery");
    LogCapture log;
    ThePlayer::Init();
    const std::string text = log.Stop();
    // This line in the log would mean that the start-up had gone on to make an ordinary new
    // profile.
    EXPECT_EQ(text.find("did fresh player"), std::string::npos) << text;
    ThePlayer* player = ThePlayer::Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->get_gameObject()->get_name()->ToUtf8(), "Debug Player");
    EXPECT_EQ(player->data->CurrentGold, 92100);
    EXPECT_TRUE(player->data->HasTookFlight);
    // FilesIn answers names without their folder, so substr(5) drops the five characters of
    // "save/". The file list and the unchanged bytes together show that Init neither added a save
    // nor rewrote the earlier one.
    EXPECT_EQ(FilesIn("save"), std::vector<std::string>{earlierFile.substr(5)});
    EXPECT_EQ(FileBytes(earlierFile), earlierBytes);

    // The test's clock moves only by hand. Without this second both saves would carry the same
    // time, and the last part of the test could not tell which is the latest.
    ProfileTest::g_ProfileUtcNowTicks += Transil::TimeSpan::FromSeconds(1).m_Ticks;  // the later save
    // Marking a lesson done serves as the first write after the start-up, and has to produce a
    // file under the profile's own id.
    player->SetTutorialDone(3, true);
    const std::string ownFile = player->data->id->ToUtf8() + ".sav";
    std::vector<std::string> expected = {earlierFile.substr(5), ownFile};
    // The ids are new on each run, so either file name may come first. Sorting gives the order in
    // which FilesIn is expected to list them.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn("save"), expected);
    EXPECT_EQ(FileBytes(earlierFile), earlierBytes);
    VexilEngine::Object::DestroyImmediate(player->get_gameObject());
    ThePlayer::instance = nullptr;

    // Init runs a second time within this test, so the flag that SetUp cleared has to be cleared
    // again.
    ThePlayer::initialised = false;
    VexilEngine::SetLaunchProfile("Debug_Nowhere");
    LogCapture unknown;
    ThePlayer::Init();
    const std::string unknownText = unknown.Stop();
    EXPECT_NE(unknownText.find("There is no prepared profile called Debug_Nowhere"), std::string::npos) << unknownText;
    ASSERT_NE(ThePlayer::Get(), nullptr);
    EXPECT_NE(ThePlayer::Get()->get_gameObject()->get_name()->ToUtf8(), "Debug Player");
    // Two saves exist by now. Matching the id against the newer file shows that the start-up chose
    // by time, and did not just load any save it found.
    EXPECT_EQ(ThePlayer::Get()->data->id->ToUtf8() + ".sav", ownFile) << "the latest save, the one just written";
}

// Every name the factories use is in the content lists; one missing from them is one line naming the profile.
TEST_F(CannedProfilesTest, TheContentCheckCoversTheNamesTheProfilesUse)
{
    Game::Repository* repository = ReadRepository();
    std::vector<std::string> lines;
    auto collect = [&lines](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(Game::ValidateCannedProfiles(repository, collect), 0);
    // The streamed lines.front() is evaluated only when the expectation fails, and then the list
    // has at least one line.
    EXPECT_TRUE(lines.empty()) << lines.front();

    // The entries are taken from the repository's lists in memory, one of each of four kinds. Each
    // is named by a single profile, so four removals give exactly four lines.
    repository->MobTemplates->Remove(S("Wraith"));
    repository->WeaponUpgradeTemplates->Remove(S("BAlpha8"));
    repository->VadadozoArtifacts->Remove(S("VadadozoBlinkDust"));
    // The entry is searched for by index because the map has another key. The loop breaks right
    // after the removal, as going on would use an iterator into a map that has just changed.
    for (auto& entry : *repository->LibraryEntries)
        if (entry.m_Value->IndexNumber == 74) {
            repository->LibraryEntries->Remove(entry.m_Key);
            break;
        }
    EXPECT_EQ(Game::ValidateCannedProfiles(repository, collect), 4);
    // The order is that of the factories and not of the removals: the mage tower's line comes
    // first although its entry was removed last. Within one profile, monsters come before upgrades
    // and upgrades before artifacts. The first run added no line, so the list holds the second run
    // alone.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "the prepared profile Debug_StartMageTower names the library index 74, which LibraryList lacks",
                  "the prepared profile Debug_EndGallery names the monster Wraith, which MobList lacks",
                  "the prepared profile Debug_EndGallery names the upgrade BAlpha8, which no upgrade list holds",
                  "the prepared profile Debug_EndGallery names the artifact VadadozoBlinkDust, which "
                  "ArtifactList lacks",
              }));
}

// The programs' --profile takes exactly the factories' names, in their order.
TEST_F(CannedProfilesTest, TheProgramsOfferTheFactoriesNames)
{
    std::vector<std::string> names;
    for (const Game::CannedProfileEntry& entry : Game::CannedProfiles())
        names.emplace_back(entry.name);
    EXPECT_EQ(VexilEngine::GetOfferedLaunchProfiles(), names);
    EXPECT_EQ(Game::FindCannedProfile("Debug_StartVault"), &ThePlayer::Debug_StartVault);
    // The lookup is by exact spelling, so a difference in case finds no factory.
    EXPECT_EQ(Game::FindCannedProfile("debug_startvault"), nullptr);
}

}  // namespace

namespace {

// The hub built from each profile: the repository's merge of it (the ark level from its quests), the boat's masts
// and sails by their quests, and a deck of every recruit but "Skeleton" and "Zombie" (room for all of them).
TEST_F(CannedProfilesTest, TheBoatIsBuiltFromEveryProfile)
{
    using VexilEngine::GameObject;
    GameObject* holder = MakeObject("Prefabs");
    // The prefab is placed under an inactive parent, so the pattern itself is not active in the
    // scene while boats are built from it.
    holder->SetActive(false);
    GameObject* prefab = MakeObject("BoatMob");
    prefab->get_transform()->set_parent(holder->get_transform());
    auto* registry = MakeObject("Registry")->AddComponent<Game::PrefabManager>();
    registry->get_gameObject()->AddComponent<Game::HubPrefabs>()->BoatMobPrefab = prefab->AddComponent<Game::BoatMob>();
    ThePlayer* player = MakePlayer();
    std::vector<int32_t> levels;
    for (const Game::CannedProfileEntry& entry : Game::CannedProfiles()) {
        SCOPED_TRACE(entry.name);
        // The merge writes a profile's quest states into the repository, so each profile gets a
        // freshly read one. With a shared repository, quests done at an earlier stage would still
        // count towards a later stage's ark level.
        Game::Repository::ClearCache();
        Game::Repository* repository = MakeRepository();
        ASSERT_EQ(repository->SafeInit(), 0);
        player->data = entry.factory();
        LogCapture log;
        repository->FinalInit();
        const std::string merged = log.Stop();
        EXPECT_EQ(merged.find("Repository: "), std::string::npos) << merged;
        levels.push_back(repository->CalculateCurrentArkLevel());

        // The previous round destroyed its boat, so the static pointer is cleared before a new ark
        // is made.
        Game::Ark::instance = nullptr;
        GameObject* boat = MakeObject("ArkLevel1");
        auto* ark = boat->AddComponent<Game::Ark>();
        ark->SpawnPointParent = MakeObject("Spawns");
        GameObject* masts = MakeObject("Masts");
        GameObject* sails = MakeObject("Sails");
        masts->get_transform()->set_parent(boat->get_transform());
        sails->get_transform()->set_parent(boat->get_transform());
        // Both parts start hidden, so an active one afterwards was switched on by the ark.
        masts->SetActive(false);
        sails->SetActive(false);
        ark->MastsParent = masts;
        ark->SailsParent = sails;
        // The largest crew is the 36 recruits of Debug_EndGallery, so 40 spots leave room for any
        // of the profiles. A profile with more than 40 mobs for the deck needs this number raised.
        for (int i = 0; i < 40; ++i) {
            GameObject* spot = MakeObject("Spawn");
            spot->get_transform()->set_position({float(i), 1, 0});
            ark->SpawnPositions->Add(spot->AddComponent<Game::BoatSpawnPosition>());
        }
        ark->Place();
        ark->Populate();
        // Both start as false, so a quest the profile has not stored counts as not done.
        bool sailsDone = false, mastsDone = false;
        player->data->completedQuests->TryGetValue(repository->CloudwovenSailsQuestId, sailsDone);
        player->data->completedQuests->TryGetValue(repository->BrackelMastsQuestID, mastsDone);
        EXPECT_EQ(sails->get_activeSelf(), sailsDone);
        // The sails take the place of the masts: with both quests done just the sails show, and
        // the masts show only while the sails' quest is open.
        EXPECT_EQ(masts->get_activeSelf(), !sailsDone && mastsDone);
        int32_t onDeck = player->data->recruitedMobs->get_Count();
        // One is taken off for each of the two names the profile has recruited. A crew of 12 with
        // a Skeleton and no Zombie would put 11 on deck.
        for (const char* never : {"Skeleton", "Zombie"})
            onDeck -= player->data->recruitedMobs->ContainsKey(S(never)) ? 1 : 0;
        EXPECT_EQ(ark->WanderingMobs->get_Count(), onDeck);
        VexilEngine::Object::DestroyImmediate(boat);
        VexilEngine::Object::DestroyImmediate(repository->get_gameObject());
    }
    // These positions rest on the factories' order: the front is Debug_GainedArkLevel2 with one
    // quest done, index 1 is Debug_Start with none, and the back is Debug_EndGallery.
    EXPECT_EQ(levels.front(), 2) << "the first quest gains the second boat";
    EXPECT_EQ(levels[1], 1);
    EXPECT_EQ(levels.back(), 7);
    for (int32_t level : levels)
        EXPECT_TRUE(level >= 1 && level <= 7) << level;
}

}  // namespace
