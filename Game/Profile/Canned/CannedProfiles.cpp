/*
 * Builds ready-made PlayerData records for fixed points in the game from constant tables that
 * share one row order. CannedStageIndex picks the row, BuildCannedStage writes that row of each
 * table into a new record, and the ThePlayer factories call it and add what the tables do not
 * hold, such as loot, dock times or a rescue token in the scene. The factories' names are offered
 * for launch during static initialisation; CannedProfileForThisStart later turns the picked name
 * into a factory, or returns null. ValidateCannedProfiles walks the same tables and reports
 * content the repository lacks. A new stage needs its row at the same position in the enum and in
 * the tables it indexes, and an entry in the factories' list.
 */
#include "Game/Profile/Canned/CannedProfiles.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/LaunchProfiles.h"

#include "Platform/Transil/String.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace Game {

TRANSIL_DEFINE_CLASS(ProfileFactory, "", "ProfileFactory", "Game", Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

namespace {

// The order in which the dungeons unlock; a profile holds the first n of them.
constexpr const char* kCannedUnlockOrder[] = {"Pyramid", "Thicket", "Jail",  "Clockwork Ruins", "Sewers",
                                              "Hell",    "Pagoda",  "Vault", "Mage Tower",      "Gallery"};

// The twelve families of upgrades: a profile owning number n of one owns 1 to n of it.
constexpr const char* kCannedUpgradeFamilies[] = {"BAlpha",   "BBeta",      "BMajor",    "SAlpha",
                                                  "SBeta",    "SMajor",     "CritArmor", "CritShield",
                                                  "DavoFire", "DavoFreeze", "DavoShock", "DavoShell"};

// One stage's figures (kCannedStages).
struct CannedStage {
    // Used in ValidateCannedProfiles' reports; a launch looks names up in kCannedProfileEntries
    // instead, so the two spellings have to be kept the same by hand.
    const char* name;
    int32_t gold;
    int32_t dust;
    int32_t power;
    int32_t thought;
    // Independent of the number of dungeons: Debug_EndHell is docked at 6 with 7 unlocked.
    int32_t dock;
    // Counts the first dungeon, which PlayerData's constructor unlocks, so 3 adds Thicket and
    // Jail. It may not pass 10, the length of kCannedUnlockOrder, because the loops index that
    // array without a check.
    int32_t dungeons;
    // Quest numbers start at 1, so 0 leaves the table's part of the quests empty.
    int32_t questsThrough;
    // Inclusive and counted from 0: 6 marks seven lessons.
    int32_t lessonsThrough;
    // Compared with LibraryTemplate::IndexNumber, inclusive; entries up to it become both
    // discovered and viewed. 0 skips the whole library step, the second pass included.
    int32_t libraryBound;
    // Read only when libraryBound is above 0, and it changes something only when it is the larger
    // of the two.
    int32_t discoveredOnlyBound;
};

// In ThePlayer's order of the factories: the currencies, the dock, the number of dungeons unlocked, the quests
// 1 to n done, the lessons 0 to n viewed (-1: none), the library pass's bound and the bound of its
// discovered-only second pass (0: none). Debug_EndOfPyramid's quests and lessons are listed in its factory.
// clang-format off
constexpr CannedStage kCannedStages[] = {
    // name                      gold  dust  power thought dock dungeons quests lessons library discovered
    {"Debug_GainedArkLevel2",     100,    0,    20,    20,   1,   1,      1,     6,     0,     0},
    {"Debug_Start",                50,    0,     0,     0,   1,   1,      0,    -1,     0,     0},
    {"Debug_MidPyramid",           92,    0,    21,     9,   1,   1,      1,     6,     0,     0},
    {"Debug_EndOfPyramid",        500,    0,     0,     0,   1,   1,      0,    -1,     0,     0},
    {"Debug_StartOfThicket",      120,    0,    40,    40,   2,   2,      5,    11,    23,     0},
    {"Debug_EndOfThicket",        200,    0,   300,   300,   2,   2,     12,    11,    23,     0},
    {"Debug_StartOfJail",         280,    0,   220,   199,   3,   3,     12,    12,    23,     0},
    {"Debug_MidJail",            1200,    0,   300,   300,   3,   3,     14,    13,    23,     0},
    {"Debug_EndJail",             200,    0,   300,   300,   3,   3,     19,    13,    63,     0},
    {"Debug_StartClockwork",       40,    0,    30,    30,   4,   4,     21,    13,    23,     0},
    {"Debug_EndClockwork",         40,    0,   200,   200,   4,   4,     26,    13,    23,     0},
    {"Debug_StartSewer",          100,    0,    60,    60,   5,   5,     26,    14,    23,     0},
    {"Debug_StartHell",           100,    1,    90,    30,   6,   6,     33,    14,    23,     0},
    {"Debug_MidHell",             900,    1,   200,   300,   6,   6,     46,    13,    23,     0},
    {"Debug_EndHell",             100,    1,    90,    30,   6,   7,     43,    14,    23,     0},
    {"Debug_StartPagoda",         100,    1,    90,    30,   7,   7,     43,    14,    23,     0},
    {"Debug_EndPagoda",         99100,  991,  9990,  9930,   7,   8,     51,    14,    23,     0},
    {"Debug_StartVault",          100,    1,    90,    30,   8,   8,     51,    14,    23,     0},
    {"Debug_EndVault",            100,    0,    60,    60,   8,   9,     60,    13,    23,     0},
    {"Debug_StartMageTower",      100,    0,    60,    60,   9,   9,     67,    13,    70,    74},
    {"Debug_StartGallery",        100,    0,    60,    60,  10,  10,     69,    14,    23,     0},
    {"Debug_EndGallery",        92100,   95,  8600,  8600,  10,  10,     78,    14,    23,     0},
};

// The highest upgrade owned of each family, in kCannedUpgradeFamilies' order.
constexpr std::array<int32_t, 12> kCannedUpgrades[] = {
    //  BA  BB  BM  SA  SB  SM  CA  CS  Fi  Fr  Sk  Sh  (DavoFire, DavoFreeze, DavoShock, DavoShell)
    {{ 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},  // Debug_GainedArkLevel2
    {{ 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},  // Debug_Start
    {{ 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},  // Debug_MidPyramid
    {{ 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},  // Debug_EndOfPyramid
    {{ 1,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},  // Debug_StartOfThicket
    {{ 1,  2,  0,  1,  2,  1,  0,  0,  0,  0,  0,  0}},  // Debug_EndOfThicket
    {{ 3,  1,  0,  2,  1,  0,  0,  0,  0,  0,  0,  0}},  // Debug_StartOfJail
    {{ 3,  2,  1,  1,  2,  1,  0,  0,  0,  0,  0,  0}},  // Debug_MidJail
    {{ 3,  2,  1,  1,  2,  1,  0,  0,  0,  0,  0,  0}},  // Debug_EndJail
    {{ 3,  3,  2,  2,  3,  1,  1,  1,  0,  0,  0,  0}},  // Debug_StartClockwork
    {{ 3,  3,  1,  3,  3,  1,  3,  3,  0,  0,  0,  0}},  // Debug_EndClockwork
    {{ 3,  3,  1,  3,  2,  2,  2,  2,  1,  0,  0,  0}},  // Debug_StartSewer
    {{ 4,  4,  2,  4,  3,  2,  3,  3,  1,  1,  0,  0}},  // Debug_StartHell
    {{ 5,  4,  3,  2,  4,  2,  3,  2,  1,  0,  0,  0}},  // Debug_MidHell
    {{ 5,  4,  3,  4,  4,  3,  4,  4,  1,  1,  1,  1}},  // Debug_EndHell
    {{ 5,  4,  3,  4,  4,  3,  4,  4,  1,  1,  1,  1}},  // Debug_StartPagoda
    {{ 5,  5,  4,  5,  5,  4,  5,  5,  2,  1,  1,  1}},  // Debug_EndPagoda
    {{ 5,  5,  4,  5,  5,  4,  5,  5,  2,  1,  1,  1}},  // Debug_StartVault
    {{ 6,  6,  3,  5,  6,  4,  6,  5,  1,  1,  0,  0}},  // Debug_EndVault
    {{ 6,  6,  3,  5,  6,  4,  6,  5,  1,  1,  0,  0}},  // Debug_StartMageTower
    {{ 7,  6,  5,  6,  6,  5,  7,  6,  2,  1,  1,  0}},  // Debug_StartGallery
    {{ 8,  8,  7,  8,  8,  7, 11, 11,  3,  3,  2,  2}},  // Debug_EndGallery
};
// clang-format on

// The artifacts owned.
const std::vector<std::vector<const char*>>& CannedArtifacts()
{
    // One row for each CannedStageIndex, in its order. The row count of a vector is not covered by
    // the static_assert on the constant arrays, and BuildCannedStage indexes it unchecked, so a
    // stage without artifacts still needs its empty row.
    static const std::vector<std::vector<const char*>> artifacts = {
        {},                                                               // Debug_GainedArkLevel2
        {},                                                               // Debug_Start
        {},                                                               // Debug_MidPyramid
        {},                                                               // Debug_EndOfPyramid
        {},                                                               // Debug_StartOfThicket
        {},                                                               // Debug_EndOfThicket
        {},                                                               // Debug_StartOfJail
        {},                                                               // Debug_MidJail
        {},                                                               // Debug_EndJail
        {},                                                               // Debug_StartClockwork
        {},                                                               // Debug_EndClockwork
        {},                                                               // Debug_StartSewer
        {"VadadozoScope"},                                                // Debug_StartHell
        {"VadadozoScope", "VadadozoPrewarmer"},                           // Debug_MidHell
        {"VadadozoScope", "VadadozoPrewarmer"},                           // Debug_EndHell
        {"VadadozoScope", "VadadozoPrewarmer"},                           // Debug_StartPagoda
        {"VadadozoScope", "VadadozoPrewarmer", "VadadozoMultiplicator"},  // Debug_EndPagoda
        {"VadadozoScope", "VadadozoPrewarmer", "VadadozoMultiplicator"},  // Debug_StartVault
        {"VadadozoScope", "VadadozoPrewarmer"},                           // Debug_EndVault
        {"VadadozoScope", "VadadozoPrewarmer"},                           // Debug_StartMageTower
        {"VadadozoScope", "VadadozoPrewarmer"},                           // Debug_StartGallery
        {"VadadozoScope", "VadadozoPrewarmer", "VadadozoBlinkDust"},      // Debug_EndGallery
    };
    // The table is a local static, built on the first call, so the reference stays valid for later
    // callers.
    return artifacts;
}

// The monsters captured and recruited, then those only captured.
struct CannedMonsters {
    // These names go into capturedMobs as well as recruitedMobs, so they are not repeated in the
    // second list.
    std::vector<const char*> recruited;
    // These go into capturedMobs alone; moving a name to the first list is what makes the monster
    // recruited.
    std::vector<const char*> capturedOnly;
};
// Indexed by CannedStageIndex like the artifacts, again without a compile-time check of the row
// count. A stage with no monsters keeps a row of two empty lists, so that the rows after it stay
// aligned.
const std::vector<CannedMonsters>& CannedMonsterTable()
{
    // clang-format off
    static const std::vector<CannedMonsters> monsters = {
        // Debug_GainedArkLevel2
        {{}, {}},
        // Debug_Start
        {{}, {}},
        // Debug_MidPyramid
        {{}, {}},
        // Debug_EndOfPyramid
        {{}, {"Pharoah", "White Dragon", "Mummy"}},
        // Debug_StartOfThicket
        {{}, {"Pharoah", "White Dragon", "Mummy"}},
        // Debug_EndOfThicket
        {{"Skeleton", "Zombie"}, {"Pharoah", "White Dragon", "Mummy", "Swarm", "Slimethrower", "Imp"}},
        // Debug_StartOfJail
        {{"Skeleton", "Zombie"}, {"Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp"}},
        // Debug_MidJail
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Slimethrower", "Imp"}, {}},
        // Debug_EndJail
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Slimethrower", "Imp"}, {}},
        // Debug_StartClockwork
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant"},
         {}},
        // Debug_EndClockwork
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant"},
         {}},
        // Debug_StartSewer
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Slimethrower"},
         {"Golem", "Spheer"}},
        // Debug_StartHell
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Golem", "Slimethrower", "Spheer", "Ratter"},
         {"Troll", "Muck Beetle"}},
        // Debug_MidHell
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Muck Beetle", "Troll", "Ratter"},
         {}},
        // Debug_EndHell
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Golem", "Slimethrower", "Spheer", "Ratter", "Troll", "Muck Beetle", "Doom Engine"},
         {"Flamethrower", "Red Dragon"}},
        // Debug_StartPagoda
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Golem", "Slimethrower", "Spheer", "Ratter", "Troll", "Muck Beetle", "Doom Engine"},
         {"Flamethrower", "Red Dragon"}},
        // Debug_EndPagoda
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Golem", "Slimethrower", "Spheer", "Ratter", "Troll", "Muck Beetle", "Doom Engine",
          "Flamethrower", "Akaname"},
         {"Red Dragon", "Bushido", "Jewel Golem"}},
        // Debug_StartVault
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Golem", "Slimethrower", "Spheer", "Ratter", "Troll", "Muck Beetle", "Doom Engine",
          "Flamethrower", "Red Dragon", "Akaname"},
         {"Bushido", "Jewel Golem"}},
        // Debug_EndVault
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Muck Beetle", "Troll", "Ratter", "Doom Engine", "Flamethrower", "Red Dragon"},
         {"Bushido", "Akaname", "Jewel Golem"}},
        // Debug_StartMageTower
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Muck Beetle", "Troll", "Ratter", "Doom Engine", "Flamethrower", "Red Dragon"},
         {"Bushido", "Akaname", "Jewel Golem"}},
        // Debug_StartGallery
        {{"Skeleton", "Zombie", "Pharoah", "White Dragon", "Mummy", "Swarm", "Asp", "Imp", "Fallen Warrior",
          "Sapper", "Giant", "Muck Beetle", "Troll", "Ratter", "Doom Engine", "Flamethrower", "Red Dragon",
          "Bushido", "Akaname", "Jewel Golem", "Orc", "Goblin Cannon Crew", "Treant", "Witch", "Mage", "Demon"},
         {}},
        // Debug_EndGallery
        {{"Sapper", "Robber", "Orc", "Goblin Cannon Crew", "Vampire", "Zombie", "Skeleton", "White Dragon",
          "Giant", "Red Dragon", "Pharoah", "Skeleton King", "Imp", "Witch", "Mage", "Slimethrower", "Asp",
          "Flamethrower", "Catapult", "Swarm", "Muck Beetle", "Geltower", "Fallen Warrior", "Bushido", "Golem",
          "Troll", "Jewel Golem", "Spheer", "Doom Engine", "Treant", "Mummy", "Ratter", "Demon", "Wraith",
          "Reaper", "Akaname"},
         {"Bonesaur"}},
    };
    // clang-format on
    return monsters;
}

// The row number shared by kCannedStages, kCannedUpgrades, CannedArtifacts and CannedMonsterTable.
// The values are implicit, so inserting a name in the middle shifts all later ones and needs a row
// inserted at the same place in each of those tables.
enum CannedStageIndex : size_t {
    kCannedGainedArkLevel2,
    kCannedStart,
    kCannedMidPyramid,
    kCannedEndOfPyramid,
    kCannedStartOfThicket,
    kCannedEndOfThicket,
    kCannedStartOfJail,
    kCannedMidJail,
    kCannedEndJail,
    kCannedStartClockwork,
    kCannedEndClockwork,
    kCannedStartSewer,
    kCannedStartHell,
    kCannedMidHell,
    kCannedEndHell,
    kCannedStartPagoda,
    kCannedEndPagoda,
    kCannedStartVault,
    kCannedEndVault,
    kCannedStartMageTower,
    kCannedStartGallery,
    kCannedEndGallery,
    // Has to stay last: its value is then the number of stages, 22, which the static_asserts and
    // the loop in ValidateCannedProfiles rely on.
    kCannedStageCount
};
// Compares lengths only. Two rows swapped in one table still compile and give a stage another
// one's figures, so the order has to be checked by eye against the stage names beside the rows.
static_assert(std::size(kCannedStages) == kCannedStageCount && std::size(kCannedUpgrades) == kCannedStageCount);

// Both overloads make a new Transil string on each call; the second takes the names put together
// at run time, such as a family and its number.
Transil::String* CannedText(const char* text) { return Transil::String::New(text); }
Transil::String* CannedText(const std::string& text) { return Transil::String::New(text); }

// Steps 1 to 10 of every factory: a new record, then the stage's values written into it.
PlayerData* BuildCannedStage(CannedStageIndex index)
{
    // The index is used unchecked in all the tables, so it has to be a real stage, below
    // kCannedStageCount.
    const CannedStage& stage = kCannedStages[index];
    const CannedMonsters& monsters = CannedMonsterTable()[index];
    auto* data = Transil::New<PlayerData>();
    for (int32_t quest = 1; quest <= stage.questsThrough; ++quest)
        data->completedQuests->set_Item(quest, true);
    // A recruited monster is written to both maps, which keeps the rule that whoever is recruited
    // has also been captured.
    for (const char* mob : monsters.recruited) {
        data->capturedMobs->set_Item(CannedText(mob), true);
        data->recruitedMobs->set_Item(CannedText(mob), true);
    }
    for (const char* mob : monsters.capturedOnly)
        data->capturedMobs->set_Item(CannedText(mob), true);
    // The constructor has put in the first.
    for (int32_t i = 1; i < stage.dungeons; ++i)
        data->DungeonsUnlocked->Add(CannedText(kCannedUnlockOrder[i]));
    // Stored as it stands in the table, without a check that the dungeon of this dock is among
    // those unlocked above.
    data->CurrentlyDockedAt = stage.dock;
    // With lessonsThrough at -1 the condition fails at once and no lesson is stored, as for
    // Debug_Start.
    for (int32_t lesson = 0; lesson <= stage.lessonsThrough; ++lesson)
        data->tutorialsViewed->set_Item(lesson, true);
    // The library is the one part that needs loaded content, as the tables hold index numbers
    // while the record is keyed by headline. Without a repository or its list of entries the step
    // is skipped silently and the rest of the record is still built.
    if (stage.libraryBound > 0) {
        Repository* repository = Repository::Get();
        Transil::List<LibraryTemplate*>* entries = repository != nullptr ? repository->GetAllLibraryEntries() : nullptr;
        if (entries != nullptr) {
            for (LibraryTemplate* entry : *entries) {
                // The headline is the key in the record, so an entry without one cannot be stored.
                // The bound itself is included: with 23, index 23 is taken and 24 is passed over.
                if (entry == nullptr || entry->Headline == nullptr || entry->IndexNumber > stage.libraryBound)
                    continue;
                data->discoveredLibraryEntries->set_Item(entry->Headline, true);
                data->viewedLibraryEntries->set_Item(entry->Headline, true);
            }
            // Goes over the entries again from the start; those already stored get the same value
            // once more, and viewedLibraryEntries is left alone. For Debug_StartMageTower, with
            // bounds 70 and 74, the entries with indices 71 to 74 end up discovered but not
            // viewed.
            if (stage.discoveredOnlyBound > 0)
                for (LibraryTemplate* entry : *entries)
                    if (entry != nullptr && entry->Headline != nullptr &&
                        entry->IndexNumber <= stage.discoveredOnlyBound)
                        data->discoveredLibraryEntries->set_Item(entry->Headline, true);
        }
    }
    // Each figure is the highest number owned, and the lower ones are stored too.
    // Debug_EndOfThicket has 1 for BAlpha and 2 for BBeta, which gives BAlpha1, BBeta1 and BBeta2;
    // a 0 gives nothing for that family.
    const std::array<int32_t, 12>& upgrades = kCannedUpgrades[index];
    for (size_t family = 0; family < upgrades.size(); ++family)
        for (int32_t number = 1; number <= upgrades[family]; ++number)
            data->tileUpgrades->set_Item(
                CannedText(std::string(kCannedUpgradeFamilies[family]) + std::to_string(number)), true);
    for (const char* artifact : CannedArtifacts()[index])
        data->ownedArtifacts->set_Item(CannedText(artifact), true);
    // Plain assignments, so these figures replace whatever the PlayerData constructor set.
    data->CurrentGold = stage.gold;
    data->CurrentDust = stage.dust;
    data->CurrentPower = stage.power;
    data->CurrentThought = stage.thought;
    return data;
}

// A rescue reported to the hub: a new object of the engine's default name in the current scene, carrying the
// run's results token (not kept across a scene load; the hub's start reads and removes it).
void LeaveCannedRescueToken()
{
    // A side effect on the scene, apart from the record returned: calling such a factory twice
    // leaves two objects, so the factories that use this are not pure builders.
    auto* holder = Transil::New<VexilEngine::GameObject>();
    holder->AddComponent<TrialResultsToken>()->didRescue = true;
}

// One piece of loot with its own values. The worth belongs to the row and not to the name: Chips
// are worth 30 gold in the mid-Jail list, and 330 and 530 in the end-of-Jail list.
struct CannedLoot {
    const char* name;
    LootRarity rarity;
    int32_t gold;
    int32_t dust;
};

// Adds to the record's list without clearing it. Each row becomes a LootTemplate of its own, so
// repeated names stay separate items; three rows of Fishfingers give three objects. Names are not
// looked up in the repository.
void AppendCannedLoot(PlayerData* data, const std::vector<CannedLoot>& loot)
{
    for (const CannedLoot& item : loot) {
        auto* template_ = Transil::New<LootTemplate>();
        template_->LootName = CannedText(item.name);
        template_->Rarity = item.rarity;
        template_->GoldValue = item.gold;
        template_->DustValue = item.dust;
        data->lootItems->Add(template_);
    }
}

constexpr LootRarity kCannedCommon = LootRarity::Common;

// Twelve items in the order they are appended, worth 945 gold and 1 dust together; the dust comes
// from the Pizza alone.
const std::vector<CannedLoot>& CannedMidJailLoot()
{
    static const std::vector<CannedLoot> loot = {
        {"Chips", kCannedCommon, 30, 0},          {"Eggs", kCannedCommon, 35, 0},
        {"Sausage", LootRarity::Uncommon, 45, 0}, {"Fishfingers", kCannedCommon, 45, 0},
        {"Ketchup", kCannedCommon, 55, 0},        {"Bacon", LootRarity::Rare, 125, 0},
        {"Fishfingers", kCannedCommon, 45, 0},    {"Ketchup", kCannedCommon, 55, 0},
        {"Chocolate", LootRarity::Epic, 180, 0},  {"Fishfingers", kCannedCommon, 45, 0},
        {"Pineapple", kCannedCommon, 55, 0},      {"Pizza", LootRarity::Relic, 230, 1},
    };
    return loot;
}

// Also twelve items, but worth 5045 gold and no dust, of which the Chocolate alone makes up 2180.
// The Pizza of the mid-Jail list is replaced by a second row of Chips.
const std::vector<CannedLoot>& CannedEndJailLoot()
{
    static const std::vector<CannedLoot> loot = {
        {"Chips", kCannedCommon, 330, 0},          {"Eggs", kCannedCommon, 135, 0},
        {"Sausage", LootRarity::Uncommon, 145, 0}, {"Fishfingers", kCannedCommon, 245, 0},
        {"Ketchup", kCannedCommon, 255, 0},        {"Bacon", LootRarity::Rare, 125, 0},
        {"Fishfingers", kCannedCommon, 245, 0},    {"Ketchup", kCannedCommon, 255, 0},
        {"Chocolate", LootRarity::Epic, 2180, 0},  {"Fishfingers", kCannedCommon, 245, 0},
        {"Pineapple", kCannedCommon, 355, 0},      {"Chips", kCannedCommon, 530, 0},
    };
    return loot;
}

// Ties the name given at launch to its factory. It is searched by name and so does not depend on
// the enum's order, but a factory left out here can neither be picked nor is it offered.
constexpr CannedProfileEntry kCannedProfileEntries[] = {
    {"Debug_GainedArkLevel2", &ThePlayer::Debug_GainedArkLevel2},
    {"Debug_Start", &ThePlayer::Debug_Start},
    {"Debug_MidPyramid", &ThePlayer::Debug_MidPyramid},
    {"Debug_EndOfPyramid", &ThePlayer::Debug_EndOfPyramid},
    {"Debug_StartOfThicket", &ThePlayer::Debug_StartOfThicket},
    {"Debug_EndOfThicket", &ThePlayer::Debug_EndOfThicket},
    {"Debug_StartOfJail", &ThePlayer::Debug_StartOfJail},
    {"Debug_MidJail", &ThePlayer::Debug_MidJail},
    {"Debug_EndJail", &ThePlayer::Debug_EndJail},
    {"Debug_StartClockwork", &ThePlayer::Debug_StartClockwork},
    {"Debug_EndClockwork", &ThePlayer::Debug_EndClockwork},
    {"Debug_StartSewer", &ThePlayer::Debug_StartSewer},
    {"Debug_StartHell", &ThePlayer::Debug_StartHell},
    {"Debug_MidHell", &ThePlayer::Debug_MidHell},
    {"Debug_EndHell", &ThePlayer::Debug_EndHell},
    {"Debug_StartPagoda", &ThePlayer::Debug_StartPagoda},
    {"Debug_EndPagoda", &ThePlayer::Debug_EndPagoda},
    {"Debug_StartVault", &ThePlayer::Debug_StartVault},
    {"Debug_EndVault", &ThePlayer::Debug_EndVault},
    {"Debug_StartMageTower", &ThePlayer::Debug_StartMageTower},
    {"Debug_StartGallery", &ThePlayer::Debug_StartGallery},
    {"Debug_EndGallery", &ThePlayer::Debug_EndGallery},
};
// Catches a stage added to the enum but not to this list; it does not notice a name paired with
// the wrong factory.
static_assert(std::size(kCannedProfileEntries) == kCannedStageCount);

// The programs check --profile against these names before anything starts.
const bool s_CannedProfilesOffered = [] {
    // Runs during static initialisation; the bool exists only to give the lambda a place to run.
    // The entries are constexpr and therefore ready by then, whatever the order in which other
    // objects are initialised.
    std::vector<std::string> names;
    for (const CannedProfileEntry& entry : kCannedProfileEntries)
        names.emplace_back(entry.name);
    VexilEngine::OfferLaunchProfiles(names);
    return true;
}();

}  // namespace

// The record comes from the table alone; the token is left in the current scene as well, so this
// factory has to be called while the scene that should hold the rescue is the current one.
PlayerData* ThePlayer::Debug_GainedArkLevel2()
{
    PlayerData* data = BuildCannedStage(kCannedGainedArkLevel2);
    LeaveCannedRescueToken();
    return data;
}
// Also the profile an editor start gets when none was picked, through CannedProfileForThisStart.
PlayerData* ThePlayer::Debug_Start() { return BuildCannedStage(kCannedStart); }
PlayerData* ThePlayer::Debug_MidPyramid() { return BuildCannedStage(kCannedMidPyramid); }
// The table row has 0 quests and -1 lessons, so BuildCannedStage stores none of either and the two
// lists below are the whole of them. A figure put in the row would add to these lists;
// ValidateCannedProfiles has its own copy of the quest range, which has to follow any change here.
PlayerData* ThePlayer::Debug_EndOfPyramid()
{
    PlayerData* data = BuildCannedStage(kCannedEndOfPyramid);
    // Quest 3 is stored as not done, so that it stays open; lesson 9 is not viewed.
    for (int32_t quest : {1, 2, 4, 5})
        data->completedQuests->set_Item(quest, true);
    data->completedQuests->set_Item(3, false);
    // Written out one by one because the table can only express an unbroken run from 0, and this
    // one has a gap.
    for (int32_t lesson : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10})
        data->tutorialsViewed->set_Item(lesson, true);
    LeaveCannedRescueToken();
    return data;
}
PlayerData* ThePlayer::Debug_StartOfThicket() { return BuildCannedStage(kCannedStartOfThicket); }
PlayerData* ThePlayer::Debug_EndOfThicket() { return BuildCannedStage(kCannedEndOfThicket); }
PlayerData* ThePlayer::Debug_StartOfJail() { return BuildCannedStage(kCannedStartOfJail); }
// The table row with unsold loot on top; the loot's gold is not added to CurrentGold, which stays
// at 1200.
PlayerData* ThePlayer::Debug_MidJail()
{
    PlayerData* data = BuildCannedStage(kCannedMidJail);
    AppendCannedLoot(data, CannedMidJailLoot());
    return data;
}
PlayerData* ThePlayer::Debug_EndJail()
{
    PlayerData* data = BuildCannedStage(kCannedEndJail);
    AppendCannedLoot(data, CannedEndJailLoot());
    // Seconds spent at each dock: 14, 23 and 31 minutes. The voyage's map shows running sums, so
    // they read 00:14, then 840 + 1380 = 2220 s as 00:37, and with the third 4080 s as 01:08.
    data->SceneTimes->set_Item(1, 840.0f);
    data->SceneTimes->set_Item(2, 1380.0f);
    data->SceneTimes->set_Item(3, 1860.0f);
    // Docks 1 and 2 are marked; dock 3, where this profile is docked, gets no entry.
    data->LockedTimes->set_Item(1, true);
    data->LockedTimes->set_Item(2, true);
    return data;
}
PlayerData* ThePlayer::Debug_StartClockwork() { return BuildCannedStage(kCannedStartClockwork); }
PlayerData* ThePlayer::Debug_EndClockwork() { return BuildCannedStage(kCannedEndClockwork); }
PlayerData* ThePlayer::Debug_StartSewer() { return BuildCannedStage(kCannedStartSewer); }
PlayerData* ThePlayer::Debug_StartHell() { return BuildCannedStage(kCannedStartHell); }
PlayerData* ThePlayer::Debug_MidHell() { return BuildCannedStage(kCannedMidHell); }
PlayerData* ThePlayer::Debug_EndHell() { return BuildCannedStage(kCannedEndHell); }
PlayerData* ThePlayer::Debug_StartPagoda() { return BuildCannedStage(kCannedStartPagoda); }
PlayerData* ThePlayer::Debug_EndPagoda() { return BuildCannedStage(kCannedEndPagoda); }
PlayerData* ThePlayer::Debug_StartVault() { return BuildCannedStage(kCannedStartVault); }
// Differs from the plain factories only by the log line, which ends in the dock number: with the
// table's 8 it reads "Returning fake with CDA8".
PlayerData* ThePlayer::Debug_EndVault()
{
    PlayerData* data = BuildCannedStage(kCannedEndVault);
    VexilEngine::Debug::Log(CannedText("Returning fake with CDA" + std::to_string(data->CurrentlyDockedAt)));
    return data;
}
PlayerData* ThePlayer::Debug_StartMageTower() { return BuildCannedStage(kCannedStartMageTower); }
PlayerData* ThePlayer::Debug_StartGallery() { return BuildCannedStage(kCannedStartGallery); }
// Sets the flight flag and two redeemed iron levels, 3 and 4, for which the tables have no column;
// they are written after the table's values and touch none of them.
PlayerData* ThePlayer::Debug_EndGallery()
{
    PlayerData* data = BuildCannedStage(kCannedEndGallery);
    data->HasTookFlight = true;
    data->RedeemedIronLevels->set_Item(3, true);
    data->RedeemedIronLevels->set_Item(4, true);
    return data;
}

// The span refers to a constant array of static storage, so it may be kept for as long as the
// program runs.
std::span<const CannedProfileEntry> CannedProfiles() { return kCannedProfileEntries; }

// An exact, case-sensitive comparison with the full name: "Debug_Start" is found, "Start" and
// "debug_start" are not. An unknown or empty name gives null, which callers have to test before
// calling the result.
CannedProfileFunction FindCannedProfile(std::string_view name)
{
    for (const CannedProfileEntry& entry : kCannedProfileEntries)
        if (name == entry.name)
            return entry.factory;
    return nullptr;
}

// Decides in a fixed order: a profile picked at launch comes first, then the editor's default,
// then null, which means that no prepared profile is used and the saves decide.
CannedProfileFunction CannedProfileForThisStart()
{
    const std::string& picked = VexilEngine::GetLaunchProfile();
    // An empty string means that nothing was picked; that is not an error and goes on to the
    // editor's default.
    if (!picked.empty()) {
        if (CannedProfileFunction factory = FindCannedProfile(picked))
            return factory;
        // A picked name that is not found ends here with null even in the editor, so a misspelt
        // name does not quietly start Debug_Start in place of the profile asked for.
        VexilEngine::Debug::LogError(
            CannedText("There is no prepared profile called " + picked + "; the profile comes from the saves"));
        return nullptr;
    }
    // Reached only when nothing was picked, so an explicit choice also wins inside the editor.
    if (VexilEngine::Application::get_isEditor())
        return &ThePlayer::Debug_Start;
    return nullptr;
}

// Calls problem once for each finding and returns how many there were, 0 when the tables agree
// with the content. The repository itself must not be null, as it is dereferenced unchecked, but
// any of its maps may be: the names looked up in a null map then count as lacking. A name missing
// from the content is reported again for each stage that uses it.
int32_t ValidateCannedProfiles(Repository* repository, const std::function<void(const std::string&)>& problem)
{
    // The stages name the same content again and again: each name is looked up once (this runs at every start).
    std::unordered_map<std::string, bool> known;
    // try_emplace inserts false and tells whether the key was new, so contains runs on the first
    // request only and later ones read the stored answer, a negative one too. Callers put a letter
    // before the name (m, u, a, d) so that a monster and an artifact of the same name do not share
    // an answer: Skeleton is kept as mSkeleton.
    auto isKnown = [&known](const std::string& key, const std::string& name, auto contains) {
        auto [at, added] = known.try_emplace(key, false);
        if (added)
            at->second = contains(CannedText(name));
        return at->second;
    };
    // Makes a test for one map. A null map answers false instead of failing, so that the names are
    // reported.
    auto has = [](auto* map) {
        return [map](Transil::String* name) { return map != nullptr && map->ContainsKey(name); };
    };
    // The families are spread over four maps and the tables do not say which holds which, so a
    // name counts as known when any one of them has it.
    auto hasUpgrade = [repository](Transil::String* name) {
        return (repository->WeaponUpgradeTemplates != nullptr &&
                repository->WeaponUpgradeTemplates->ContainsKey(name)) ||
               (repository->StaffUpgradeTemplates != nullptr && repository->StaffUpgradeTemplates->ContainsKey(name)) ||
               (repository->ShieldUpgradeTemplates != nullptr &&
                repository->ShieldUpgradeTemplates->ContainsKey(name)) ||
               (repository->SpellUpgradeTemplates != nullptr && repository->SpellUpgradeTemplates->ContainsKey(name));
    };
    // Collected once before the loop, because the bounds are index numbers, which are stored
    // inside the entries.
    std::vector<int32_t> libraryIndices;
    if (repository->LibraryEntries != nullptr)
        for (auto& entry : *repository->LibraryEntries)
            if (entry.m_Value != nullptr)
                libraryIndices.push_back(entry.m_Value->IndexNumber);
    int32_t problems = 0;
    for (size_t index = 0; index < kCannedStageCount; ++index) {
        const CannedStage& stage = kCannedStages[index];
        // Puts the stage's name in front of the message and counts it, so the returned total
        // matches the calls made to problem.
        auto report = [&](const std::string& what) {
            problem(std::string("the prepared profile ") + stage.name + " names " + what);
            ++problems;
        };
        const CannedMonsters& monsters = CannedMonsterTable()[index];
        // Loops over pointers to the two lists, which avoids copying the vectors into the braced
        // list.
        for (const auto* mobs : {&monsters.recruited, &monsters.capturedOnly})
            for (const char* mob : *mobs)
                if (!isKnown(std::string("m") + mob, mob, has(repository->MobTemplates)))
                    report(std::string("the monster ") + mob + ", which MobList lacks");
        const std::array<int32_t, 12>& upgrades = kCannedUpgrades[index];
        for (size_t family = 0; family < upgrades.size(); ++family)
            for (int32_t number = 1; number <= upgrades[family]; ++number) {
                // Has to be put together exactly as in BuildCannedStage, or the check would look
                // for other names than the ones stored.
                const std::string name = std::string(kCannedUpgradeFamilies[family]) + std::to_string(number);
                if (!isKnown("u" + name, name, hasUpgrade))
                    report("the upgrade " + name + ", which no upgrade list holds");
            }
        for (const char* artifact : CannedArtifacts()[index])
            if (!isKnown(std::string("a") + artifact, artifact, has(repository->VadadozoArtifacts)))
                report(std::string("the artifact ") + artifact + ", which ArtifactList lacks");
        // Asks for an entry with exactly the bound's index, although BuildCannedStage would accept
        // a bound that falls between two entries. A bound of 0 means that the pass is not made and
        // is left out; Debug_StartMageTower has both 70 and 74 looked up.
        for (int32_t bound : {stage.libraryBound, stage.discoveredOnlyBound})
            if (bound > 0 && std::find(libraryIndices.begin(), libraryIndices.end(), bound) == libraryIndices.end())
                report("the library index " + std::to_string(bound) + ", which LibraryList lacks");
        // Without this exception the row's 0 would leave the quests that Debug_EndOfPyramid sets
        // by hand unchecked.
        const int32_t lastQuest = index == kCannedEndOfPyramid ? 5 : stage.questsThrough;  // its own list: 1 to 5
        for (int32_t quest = 1; quest <= lastQuest; ++quest)
            if (repository->AllQuests == nullptr || !repository->AllQuests->ContainsKey(quest))
                report("the quest " + std::to_string(quest) + ", which the quest table lacks");
        // Starts at 0, unlike the loop in BuildCannedStage, so that the first dungeon is checked
        // too.
        for (int32_t i = 0; i < stage.dungeons; ++i)
            if (!isKnown(std::string("d") + kCannedUnlockOrder[i], kCannedUnlockOrder[i],
                         has(repository->DungeonTemplates)))
                report(std::string("the dungeon ") + kCannedUnlockOrder[i] + ", which DungeonList lacks");
    }
    return problems;
}

}  // namespace Game
