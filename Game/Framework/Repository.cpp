/*
 * Turns the content lists assigned to a scene component into tables by key, merges the player's
 * saved progress into them and answers the game's lookups from them. SafeInit comes first: it
 * reads the lists one by one, builds the quests and checks that names in one table exist in the
 * others. FinalInit follows and marks unlocked dungeons and finished quests, gives dungeons their
 * special tile charts and sets Initialised, after which neither step does its work again. A list
 * that cannot be read stops SafeInit, which may then be called anew. Lookups hand out the table's
 * own template objects, so a change made through one is seen by all.
 */
#include "Game/Framework/Repository.h"

#include "Game/Framework/AreaHooks.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/RollChart.h"
#include "Game/Framework/UpgradeTemplates.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Heap.h"
#include "Platform/Transil/Json.h"

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game {

TRANSIL_DEFINE_CLASS(Repository, "", "Repository", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(SafeInit);
    TRANSIL_METHOD(FinalInit);
    TRANSIL_METHOD(LoadQuests);
    TRANSIL_METHOD(GetQuestByIndex);
    TRANSIL_METHOD(GetDungeonByName);
    TRANSIL_METHOD(GetTileByType);
    TRANSIL_METHOD(GetMobByName);
    TRANSIL_METHOD(GetDungeonModifierByName);
    TRANSIL_METHOD(GetMobTeamByName);
    TRANSIL_METHOD(GetDungeonSpecByName);
    TRANSIL_METHOD(GetDungeonByIndex);
    TRANSIL_METHOD(GetAllMobs);
    TRANSIL_METHOD(GetAllLibraryEntries);
    TRANSIL_METHOD(GetAllDungeonModifiers);
    TRANSIL_METHOD(GetAllObjectivesFor);
    TRANSIL_METHOD(getQuestsForDungeon);
    TRANSIL_METHOD(GetLootForLevelPlusNexts);
    TRANSIL_METHOD(IsThisRoomUnlocked);
    TRANSIL_METHOD(CalculateCurrentArkLevel);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(OnDestroy);
}

namespace {

using Transil::String;

// Remembers the repository that Get found without owning it. OnDestroy and ClearCache reset it,
// and Get tests it again on each call.
Repository* s_RepositoryCache = nullptr;

// Accepts null, so a message about a missing name can be built without a test at the place that
// logs it.
std::string RepositoryText(String* text) { return text != nullptr ? text->ToUtf8() : std::string("(none)"); }

// The three levels separate the cases: Log is for single entries that are left out or fail a
// check, Warn for gaps met while merging, such as unknown names in a profile, and Error for a list
// that cannot be read, steps called out of order and problems with the boats.
void RepositoryLog(const std::string& line) { VexilEngine::Debug::Log(String::New("Repository: " + line)); }
void RepositoryWarn(const std::string& line) { VexilEngine::Debug::LogWarning(String::New("Repository: " + line)); }
void RepositoryError(const std::string& line) { VexilEngine::Debug::LogError(String::New("Repository: " + line)); }

// One list: its asset's JSON array, each element filed under its key in array order. A list that cannot be read
// is logged and answers false (the caller stops); an element without a key or with a key already filed is
// logged and left out.
template <class T, class K, class KeyOf, class Each>
bool RepositoryReadList(const char* listName, VexilEngine::TextAsset* asset, Transil::Dictionary<K, T*>* into,
                        KeyOf keyOf, Each each, int32_t& problems)
{
    // A false answer does not touch the problem count; SafeInit adds 1 for the list itself when it
    // stops.
    if (asset == nullptr) {
        RepositoryError(std::string("the content list ") + listName + " is not assigned");
        return false;
    }
    Transil::List<T*>* items = nullptr;
    // The list is read from its UTF-8 bytes, up to the first zero byte as its text would be, with no string made
    // of it. The bytes are a fresh copy that only the reader sees: they go back to the heap as soon as they are
    // read, which spares the start a collection.
    Transil::Array<uint8_t>* bytes = asset->get_bytes();
    const char* data = reinterpret_cast<const char*>(bytes->Data());
    // The length bounds the search, so bytes without a zero are read whole and never past their
    // end. The view points into the array, so it must not be used once the bytes are freed.
    const std::string_view text(data, strnlen(data, static_cast<size_t>(bytes->Length())));
    try {
        items = Transil::JsonSerializer::DeserializeUtf8<Transil::List<T*>*>(text);
    } catch (const Transil::ScriptException& e) {
        // Both ways out of the parse have to free the bytes: this one when it throws, the call
        // after the block when it succeeds.
        Transil::Heap::FreeEarly(bytes);
        RepositoryError(std::string("the content list ") + listName +
                        " could not be read: " + Transil::DescribeException(e.Get()));
        return false;
    }
    Transil::Heap::FreeEarly(bytes);
    // The JSON text null parses without an exception and yields no list, so it needs a test of its
    // own.
    if (items == nullptr) {
        RepositoryError(std::string("the content list ") + listName + " is null, not an array");
        return false;
    }
    into->Reserve(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) {
        T* item = items->get_Item(i);
        if (item == nullptr) {
            RepositoryLog(std::string(listName) + " entry " + std::to_string(i) + " is null; left out");
            ++problems;
            continue;
        }
        K key = keyOf(item);
        // Keys such as TileType are plain values that cannot be null, so the test is compiled for
        // object keys alone.
        if constexpr (Transil::kIsObjectPointer<K>) {
            if (key == nullptr) {
                RepositoryLog(std::string(listName) + " entry " + std::to_string(i) + " has no name; left out");
                ++problems;
                continue;
            }
        }
        // The first entry under a key wins. The test comes before Add and before each, so a
        // duplicate reaches neither the table nor anything that the callback builds, such as the
        // loot groups by level.
        if (into->ContainsKey(key)) {
            std::string name;
            if constexpr (Transil::kIsObjectPointer<K>)
                name = RepositoryText(key);
            else
                name = std::to_string(static_cast<int64_t>(key));
            RepositoryLog(std::string(listName) + " has a second entry called " + name + "; left out");
            ++problems;
            continue;
        }
        into->Add(key, item);
        each(item);
    }
    return true;
}

// Weights are shares relative to the others in the same row, not percentages: Pyramid's add up to
// 40 + 30 + 10 = 80 and Thicket's to 50 + 30 + 30 + 10 = 120.
struct SpecialWeight {
    SpecialType type;
    int32_t weight;
};

// The name has to equal a DungeonName in the content exactly; AugmentDungeonTileGen warns about a
// row without a match and skips it.
struct DungeonSpecials {
    const char* dungeon;
    std::vector<SpecialWeight> weights;
};

// The table is built on the first call and shared by later ones, so callers get a reference to
// constant data and copy nothing.
const std::vector<DungeonSpecials>& RepositorySpecials()
{
    using S = SpecialType;
    static const std::vector<DungeonSpecials> table = {
        {"Pyramid", {{S::Spell_Arrow, 40}, {S::Spell_Tomato, 30}, {S::Bomb_Crate, 10}}},
        {"Thicket", {{S::Spell_Fireball, 50}, {S::Spell_Arrow, 30}, {S::Spell_Tomato, 30}, {S::Bomb_Crate, 10}}},
        {"Jail", {{S::Spell_Arrow, 30}, {S::Spell_FlashFreeze, 30}, {S::Spell_Tomato, 20}, {S::Bomb_Crate, 10}}},
        {"Clockwork Ruins",
         {{S::Spell_Fireball, 40}, {S::Spell_Tomato, 30}, {S::Spell_Arrow, 20}, {S::Bomb_Crate, 10}}},
        {"Sewers",
         {{S::Spell_Shock, 40},
          {S::Spell_Fireball, 10},
          {S::Spell_FlashFreeze, 10},
          {S::Spell_Tomato, 20},
          {S::Spell_Arrow, 10}}},
        {"Hell",
         {{S::Spell_Shock, 10},
          {S::Spell_Fireball, 10},
          {S::Bomb_Crate, 15},
          {S::Spell_FlashFreeze, 30},
          {S::Spell_Arrow, 30}}},
        {"Pagoda",
         {{S::Spell_Tomato, 15},
          {S::Bomb_Crate, 15},
          {S::Spell_FlashFreeze, 15},
          {S::Spell_Shock, 15},
          {S::Spell_Fireball, 30},
          {S::Spell_Shell, 20}}},
        {"Vault",
         {{S::Spell_Shell, 10},
          {S::Spell_Tomato, 15},
          {S::Bomb_Crate, 15},
          {S::Spell_Fireball, 20},
          {S::Spell_Arrow, 10},
          {S::Spell_Shock, 30}}},
        {"Mage Tower",
         {{S::Spell_Shell, 10},
          {S::Spell_Tomato, 10},
          {S::Bomb_Crate, 10},
          {S::Spell_FlashFreeze, 30},
          {S::Spell_Fireball, 30},
          {S::Spell_Arrow, 10},
          {S::Spell_Shock, 30}}},
        {"Gallery",
         {{S::Spell_Tomato, 15},
          {S::Bomb_Crate, 10},
          {S::Spell_FlashFreeze, 15},
          {S::Spell_Fireball, 15},
          {S::Spell_Arrow, 20},
          {S::Spell_Shock, 15}}},
    };
    return table;
}

}  // namespace

void Repository::Ctor() { LootLevelLookup = LootByLevel::New(); }

Repository* Repository::Get()
{
    // A pointer that is not null may still belong to an object the engine no longer counts as
    // alive, which is what the second test asks. Either case leads to a new search of the scene,
    // and the result may be null.
    if (s_RepositoryCache == nullptr || !VexilEngine::Object::op_Implicit(s_RepositoryCache))
        s_RepositoryCache = VexilEngine::Object::FindObjectOfType<Repository>();
    return s_RepositoryCache;
}

void Repository::ClearCache() { s_RepositoryCache = nullptr; }

void Repository::OnDestroy()
{
    // Only the remembered repository clears the cache; destroying another one must not make Get
    // forget the one in use.
    if (s_RepositoryCache == this)
        s_RepositoryCache = nullptr;
}

// Answers the number of problems found, 0 also when the content is already initialised. Entries
// left out are counted and reading goes on, but an unreadable list ends the work at once: with 2
// entries left out before it the answer is 3, and the lists after it are not read.
int32_t Repository::SafeInit()
{
    if (Initialised)
        return 0;
    // A retry starts over: the lookup is rebuilt with the loot list, never appended to twice.
    LootLevelLookup = LootByLevel::New();
    // Cleared before any list is read, so that after a failed attempt FinalInit finds no quests
    // and refuses to merge, even if an earlier attempt had got through.
    AllQuests = nullptr;
    int32_t problems = 0;
    auto none = [](auto*) {};
    // Each table is created anew just before its list is read; filling the old one on a retry
    // would report every entry as a duplicate.
    TileTemplates = TileTemplateMap::New();
    if (!RepositoryReadList(
            "TileList", TileList, TileTemplates, [](TileTemplate* t) { return t->m_TileType; }, none, problems))
        return problems + 1;
    MobTemplates = MobTemplateMap::New();
    if (!RepositoryReadList(
            "MobList", MobList, MobTemplates, [](MobTemplate* t) { return t->MobName; }, none, problems))
        return problems + 1;
    LootTemplates = LootTemplateMap::New();
    // The callback captures this local pointer by value, so it files loot into the lookup made for
    // this attempt.
    LootByLevel* lookup = LootLevelLookup;
    if (!RepositoryReadList(
            "LootList", LootList, LootTemplates, [](LootTemplate* t) { return t->LootName; },
            [lookup](LootTemplate* t) {
                // The first item of a level creates its group and later ones join it, so a level
                // without loot has no key at all, rather than an empty group.
                LootGroup* group = nullptr;
                if (!lookup->TryGetValue(t->LootLevel, group)) {
                    group = LootGroup::New();
                    lookup->Add(t->LootLevel, group);
                }
                group->Add(t);
            },
            problems))
        return problems + 1;
    DungeonTemplates = DungeonTemplateMap::New();
    if (!RepositoryReadList(
            "DungeonList", DungeonList, DungeonTemplates, [](DungeonTemplate* t) { return t->DungeonName; }, none,
            problems))
        return problems + 1;
    WeaponUpgradeTemplates = WeaponTemplateMap::New();
    if (!RepositoryReadList(
            "WeaponList", WeaponList, WeaponUpgradeTemplates, [](WeaponTemplate* t) { return t->FriendlyName; }, none,
            problems))
        return problems + 1;
    StaffUpgradeTemplates = StaffTemplateMap::New();
    if (!RepositoryReadList(
            "StaffList", StaffList, StaffUpgradeTemplates, [](StaffTemplate* t) { return t->FriendlyName; }, none,
            problems))
        return problems + 1;
    ShieldUpgradeTemplates = ShieldTemplateMap::New();
    if (!RepositoryReadList(
            "ShieldList", ShieldList, ShieldUpgradeTemplates, [](ShieldTemplate* t) { return t->FriendlyName; }, none,
            problems))
        return problems + 1;
    SpellUpgradeTemplates = SpellTemplateMap::New();
    if (!RepositoryReadList(
            "SpellList", SpellList, SpellUpgradeTemplates, [](SpellTemplate* t) { return t->FriendlyName; }, none,
            problems))
        return problems + 1;
    VadadozoArtifacts = ArtifactTemplateMap::New();
    if (!RepositoryReadList(
            "ArtifactList", ArtifactList, VadadozoArtifacts, [](ArtifactTemplate* t) { return t->FriendlyName; }, none,
            problems))
        return problems + 1;
    LibraryEntries = LibraryTemplateMap::New();
    if (!RepositoryReadList(
            "LibraryList", LibraryList, LibraryEntries, [](LibraryTemplate* t) { return t->Headline; }, none, problems))
        return problems + 1;
    DungeonModifierTemplates = ModifierTemplateMap::New();
    if (!RepositoryReadList(
            "DungeonModifierList", DungeonModifierList, DungeonModifierTemplates,
            [](DungeonModifierTemplate* t) { return t->ModifierName; }, none, problems))
        return problems + 1;
    MobTeamTemplates = MobTeamTemplateMap::New();
    if (!RepositoryReadList(
            "MobTeamList", MobTeamList, MobTeamTemplates, [](MobTeamTemplate* t) { return t->TeamName; }, none,
            problems))
        return problems + 1;
    // The quests come after all the lists and the checks after the quests, because ValidateContent
    // walks every one of these tables without testing them for null.
    LoadQuests();
    return problems + ValidateContent();
}

// Reports and counts, but removes and repairs nothing: an entry with a bad reference stays in its
// table. It needs the tables, the loot lookup and the quests to be filled.
int32_t Repository::ValidateContent()
{
    int32_t problems = 0;
    auto problem = [&problems](const std::string& line) {
        RepositoryLog(line);
        ++problems;
    };
    for (TileType type : {TileType::Sword, TileType::Staff, TileType::Key, TileType::Shield, TileType::Crate,
                          TileType::Power, TileType::Thought})
        if (!TileTemplates->ContainsKey(type))
            problem("TileList has no tile of type " + std::to_string(static_cast<int32_t>(type)));
    // GetLootForLevelPlusNexts fetches the groups of these levels by key, so a gap matters even if
    // no dungeon starts at that level: a dungeon of index 3 also draws on 4 and 5.
    for (int32_t level = 1; level <= 11; ++level)
        if (!LootLevelLookup->ContainsKey(level))
            problem("LootList has no loot of level " + std::to_string(level));
    for (auto& entry : *LootTemplates) {
        // Valid values are 100, 200, 300, 400 and 500. The range rules out 600 and the remainder
        // rules out 250.
        const int32_t rarity = static_cast<int32_t>(entry.m_Value->Rarity);
        if (rarity < 100 || rarity > 500 || rarity % 100 != 0)
            problem("the loot " + RepositoryText(entry.m_Key) + " has the rarity " + std::to_string(rarity) +
                    ", which is none of the five");
    }
    // Modifiers are optional, so a null or empty name passes; only a name that is given must
    // exist.
    auto modifierKnown = [this](String* name) {
        return String::IsNullOrEmpty(name) || DungeonModifierTemplates->ContainsKey(name);
    };
    for (auto& entry : *DungeonTemplates) {
        DungeonTemplate* dungeon = entry.m_Value;
        const std::string name = RepositoryText(dungeon->DungeonName);
        // The boss stands last in the array. All four must exist, but the comparison for doubles
        // covers just the first three, so a boss may share its name with one of them.
        String* mobs[] = {dungeon->Mob1, dungeon->Mob2, dungeon->Mob3, dungeon->BossMob};
        for (String* mob : mobs)
            if (mob == nullptr || !MobTemplates->ContainsKey(mob))
                problem("the dungeon " + name + " names the monster " + RepositoryText(mob) + ", which MobList lacks");
        if (String::Equals(mobs[0], mobs[1]) || String::Equals(mobs[0], mobs[2]) || String::Equals(mobs[1], mobs[2]))
            problem("the dungeon " + name + " names one monster twice among Mob1 to Mob3");
        // Its loot is that of its index and the next two levels, at most 11 (GetLootForLevelPlusNexts).
        if (dungeon->DungeonIndex < 1 || dungeon->DungeonIndex > 11)
            problem("the dungeon " + name + " has the index " + std::to_string(dungeon->DungeonIndex) +
                    ", which no loot level (1 to 11) answers");
        for (String* modifier : {dungeon->StartMod1, dungeon->StartMod2})
            if (!modifierKnown(modifier))
                problem("the dungeon " + name + " starts with the modifier " + RepositoryText(modifier) +
                        ", which DungeonModifierList lacks");
        GauntletDungeonSpecification* spec = GetDungeonSpecByName(dungeon->DungeonName);
        // Doodads are told apart by sprite name, so two with the same sprite count once. A dungeon
        // without a layout ends up with an empty set and is reported with 0.
        std::set<std::string> doodads;
        if (spec != nullptr && spec->dungeonDoodads != nullptr)
            for (DoodadDefinition* doodad : *spec->dungeonDoodads)
                if (doodad != nullptr && !String::IsNullOrEmpty(doodad->spriteName))
                    doodads.insert(doodad->spriteName->ToUtf8());
        if (doodads.size() < 2)
            problem("the dungeon " + name + " has " + std::to_string(doodads.size()) +
                    " distinct doodads in its layout; 2 or more are needed");
    }
    for (auto& entry : *AllQuests)
        for (String* modifier : {entry.m_Value->IncludedModifier1, entry.m_Value->IncludedModifier2})
            if (!modifierKnown(modifier))
                problem("the quest " + std::to_string(entry.m_Key) + " includes the modifier " +
                        RepositoryText(modifier) + ", which DungeonModifierList lacks");
    // A team has four places, and an empty one is allowed, unlike a dungeon's monsters, where a
    // null name is a problem.
    for (auto& entry : *MobTeamTemplates)
        for (int32_t i = 0; i < 4; ++i) {
            String* mob = entry.m_Value->GetMobAt(i);
            if (!String::IsNullOrEmpty(mob) && !MobTemplates->ContainsKey(mob))
                problem("the team " + RepositoryText(entry.m_Key) + " names the monster " + RepositoryText(mob) +
                        ", which MobList lacks");
        }
    // The prepared profiles name content too: a development start must find all of it.
    problems += ProfileArea().checkCannedProfiles(this, RepositoryLog);
    // So do the scene's boats, which the hub builds on.
    problems += HubArea().checkBoats(RepositoryError);
    return problems;
}

void Repository::FinalInit()
{
    // Merging happens once. Because Initialised is set at the very end, a call that was refused
    // below can be repeated after SafeInit has succeeded.
    if (Initialised)
        return;
    if (AllQuests == nullptr || DungeonTemplates == nullptr) {
        RepositoryError("FinalInit before the content was read; nothing merged");
        return;
    }
    // Player and profile are looked at separately: a player without a record still has its gear
    // compiled, while the merge steps run with a null profile and apply just what a fresh start
    // needs.
    VexilEngine::TransilBehaviour* player = ProfileArea().player();
    Transil::Object* profile = player != nullptr ? ProfileArea().recordOf(player) : nullptr;
    if (profile == nullptr)
        RepositoryWarn("no profile is loaded; the content starts as for a fresh one");
    AugmentDungeons(profile);
    AugmentQuests(profile);
    // The special tile charts come from the fixed table above and not from the profile, so they
    // are set with or without one.
    AugmentDungeonTileGen();
    if (player != nullptr) {
        ProfileArea().compileGear(AreaGear::Sword);
        ProfileArea().compileGear(AreaGear::Staff);
        ProfileArea().compileGear(AreaGear::Shield);
    }
    Initialised = true;
}

void Repository::AugmentDungeons(Transil::Object* profile)
{
    // The first dungeon is unlocked before the profile is looked at, so a fresh start, or a
    // profile that lists nothing, still has one to enter.
    DungeonTemplate* first = nullptr;
    if (DungeonTemplates->TryGetValue(String::New("Pyramid"), first))
        first->IsUnlocked = true;
    else
        RepositoryWarn("there is no dungeon called Pyramid to unlock");
    Transil::List<String*>* unlocked = profile != nullptr ? ProfileArea().unlockedDungeons(profile) : nullptr;
    if (unlocked == nullptr)
        return;
    // A stored list is outside input: its unknown names are said in one line with their count, however many.
    int32_t unknown = 0;
    String* firstUnknown = nullptr;
    for (String* name : *unlocked) {
        DungeonTemplate* dungeon = nullptr;
        // A null name counts as unknown too and is printed as "(none)". The counter goes up in the
        // else branch for every unknown name, while the test of its old value keeps the first one
        // for the message.
        if (name != nullptr && DungeonTemplates->TryGetValue(name, dungeon)) {
            dungeon->IsUnlocked = true;
        } else if (unknown++ == 0) {
            firstUnknown = name;
        }
    }
    if (unknown == 1)
        RepositoryWarn("the profile unlocks the dungeon " + RepositoryText(firstUnknown) +
                       ", which does not exist; skipped");
    else if (unknown > 1)
        RepositoryWarn("the profile unlocks " + std::to_string(unknown) + " dungeons that do not exist (the first " +
                       RepositoryText(firstUnknown) + "); skipped");
}

void Repository::AugmentQuests(Transil::Object* profile)
{
    Transil::Dictionary<int32_t, bool>* stored = profile != nullptr ? ProfileArea().storedQuests(profile) : nullptr;
    if (stored == nullptr)
        return;
    int32_t unknown = 0;
    int32_t firstUnknown = 0;
    // Stored quests are matched by their key in AllQuests. An unknown key is counted whatever its
    // stored value is, and the rest are still merged.
    for (auto& entry : *stored) {
        Quest* quest = nullptr;
        if (!AllQuests->TryGetValue(entry.m_Key, quest)) {
            if (unknown++ == 0)
                firstUnknown = entry.m_Key;
            continue;
        }
        // The stored value counts: a quest stored as not complete stays open.
        if (entry.m_Value)
            quest->ForceSetComplete(true);
    }
    if (unknown == 1)
        RepositoryWarn("the profile completes the quest " + std::to_string(firstUnknown) +
                       ", which does not exist; skipped");
    else if (unknown > 1)
        RepositoryWarn("the profile completes " + std::to_string(unknown) + " quests that do not exist (the first " +
                       std::to_string(firstUnknown) + "); skipped");
}

void Repository::AugmentDungeonTileGen()
{
    for (const DungeonSpecials& row : RepositorySpecials()) {
        DungeonTemplate* dungeon = nullptr;
        if (!DungeonTemplates->TryGetValue(String::New(row.dungeon), dungeon)) {
            RepositoryWarn(std::string("there is no dungeon called ") + row.dungeon + " for its special tiles");
            continue;
        }
        // No row names a type twice, so each Add below files a new key and the row's size is the
        // exact capacity.
        auto* weights = Transil::Dictionary<SpecialType, int32_t>::New(static_cast<int32_t>(row.weights.size()));
        for (const SpecialWeight& weight : row.weights)
            weights->Add(weight.type, weight.weight);
        // A dungeon without a row in the table is not touched and keeps the chart it has.
        dungeon->specialsRollChart = GenerateRollChart(weights);
    }
}

// ---- queries ----

DungeonTemplate* Repository::GetDungeonByName(String* name)
{
    return Transil::CheckNull(DungeonTemplates)->get_Item(name);
}

MobTemplate* Repository::GetMobByName(String* name) { return Transil::CheckNull(MobTemplates)->get_Item(name); }

DungeonModifierTemplate* Repository::GetDungeonModifierByName(String* name)
{
    return Transil::CheckNull(DungeonModifierTemplates)->get_Item(name);
}

MobTeamTemplate* Repository::GetMobTeamByName(String* name)
{
    return Transil::CheckNull(MobTeamTemplates)->get_Item(name);
}

GauntletDungeonSpecification* Repository::GetDungeonSpecByName(String* name)
{
    // A repository without layouts answers null for every name, just as for a name without a
    // match, so callers have one case to test. Empty places in the list are skipped, and the first
    // layout for the name wins.
    if (DungeonSpecs == nullptr)
        return nullptr;
    for (GauntletDungeonSpecification* spec : *DungeonSpecs)
        if (spec != nullptr && String::Equals(spec->ForDungeon, name))
            return spec;
    return nullptr;
}

DungeonTemplate* Repository::GetDungeonByIndex(int32_t index)
{
    // The table is keyed by name, so an index needs a walk over it. If two dungeons share an index
    // the first one met is returned, and null if none has it.
    for (auto& entry : *Transil::CheckNull(DungeonTemplates))
        if (entry.m_Value->DungeonIndex == index)
            return entry.m_Value;
    return nullptr;
}

namespace {

// Builds a new list on each call, so a caller may sort or shorten it without harm to the table.
// The elements are the table's own objects.
template <class T, class K>
Transil::List<T*>* RepositoryValues(Transil::Dictionary<K, T*>* map)
{
    auto* values = Transil::List<T*>::New();
    for (auto& entry : *Transil::CheckNull(map))
        values->Add(entry.m_Value);
    return values;
}

template <class T, class K>
Transil::List<T*>* RepositoryGroup(Transil::Dictionary<K, T*>* map, int32_t group)
{
    auto* values = Transil::List<T*>::New();
    for (auto& entry : *Transil::CheckNull(map))
        if (entry.m_Value->Group == group)
            values->Add(entry.m_Value);
    return values;
}

}  // namespace

Transil::List<MobTemplate*>* Repository::GetAllMobs() { return RepositoryValues(MobTemplates); }
Transil::List<LibraryTemplate*>* Repository::GetAllLibraryEntries() { return RepositoryValues(LibraryEntries); }
Transil::List<DungeonModifierTemplate*>* Repository::GetAllDungeonModifiers()
{
    return RepositoryValues(DungeonModifierTemplates);
}

// This getter and the three after it hand out the map's own value collection, where GetAllMobs and
// its like build a separate list.
WeaponTemplateMap::ValueCollection* Repository::GetAllWeaponUpgrades()
{
    return Transil::CheckNull(WeaponUpgradeTemplates)->get_Values();
}
StaffTemplateMap::ValueCollection* Repository::GetAllStaffUpgrades()
{
    return Transil::CheckNull(StaffUpgradeTemplates)->get_Values();
}
ShieldTemplateMap::ValueCollection* Repository::GetAllShieldUpgrades()
{
    return Transil::CheckNull(ShieldUpgradeTemplates)->get_Values();
}
SpellTemplateMap::ValueCollection* Repository::GetAllSpellUpgrades()
{
    return Transil::CheckNull(SpellUpgradeTemplates)->get_Values();
}

Transil::List<WeaponTemplate*>* Repository::GetAllWeaponUpgradesInGroup(int32_t group)
{
    return RepositoryGroup(WeaponUpgradeTemplates, group);
}

Transil::List<ShieldTemplate*>* Repository::GetAllShieldUpgradesInGroup(int32_t group)
{
    return RepositoryGroup(ShieldUpgradeTemplates, group);
}

// Goes through all quests on each call and answers an empty list, not null, when none belongs to
// the index.
QuestList* Repository::GetAllObjectivesFor(int32_t dungeonIndex)
{
    auto* quests = QuestList::New();
    for (auto& entry : *Transil::CheckNull(AllQuests))
        if (entry.m_Value->DungeonIndex == dungeonIndex)
            quests->Add(entry.m_Value);
    return quests;
}

LootGroup* Repository::GetLootForLevelPlusNexts(int32_t level)
{
    auto* loot = LootGroup::New();
    LootByLevel* lookup = Transil::CheckNull(LootLevelLookup);
    // The level has to be a key of the lookup; ValidateContent reports those from 1 to 11 that are
    // not.
    auto append = [lookup, loot](int32_t at) {
        for (LootTemplate* item : *lookup->get_Item(at))
            loot->Add(item);
    };
    append(level);
    // The two limits keep the levels at 11 or below: 8 gives 8, 9 and 10, 10 gives 10 and 11, and
    // 11 gives itself alone.
    if (level <= 10)
        append(level + 1);
    if (level <= 9)
        append(level + 2);
    return loot;
}

// The quest found is used without a null test, so the id must be one that the quest table holds.
bool Repository::IsQuestDone(int32_t id) { return GetQuestByIndex(id)->IsQuestComplete(); }

bool Repository::IsThisRoomUnlocked(String* roomName)
{
    // Pairs each room with the quest that opens it. A new room needs an entry here, as a name that
    // is not listed raises an exception instead of counting as locked.
    const std::pair<const char*, int32_t> rooms[] = {
        {"Agneti", AgnetiUnlockQuestID},
        {"Stan", StanUnlockQuestID},
        {"Woodward", WoodwardUnlockQuestID},
        {"Silver", SilverUnlockQuestID},
        {"Livingstone", LivingstoneUnlockQuestID},
        {"Tobrenn", TobrennUnlockQuestID},
        {"Allendil", AllendilUnlockQuestID},
        {"Davo", DavoUnlockQuestID},
        {"Vadadozo", VadadozoUnlockQuestID},
        {"Mudder", MudderUnlockQuestID},
        {"Davies", DaviesUnlockQuestID},
        {"Hattan", HattanUnlockQuestID},
        {"Proe", ProeUnlockQuestID},
    };
    for (const auto& room : rooms)
        if (String::Equals(roomName, String::New(room.first)))
            return IsQuestDone(room.second);
    const std::string message = "No Room called " + RepositoryText(roomName) + " in the unlock lookup ";
    Transil::Raise<Transil::Exception>(message.c_str());
}

// Tests the highest level first and stops at the first finished quest, so one quest of a level is
// enough and earlier ones need not be done: with just the Davies quest complete the answer is 6,
// even if the Stan quest is open. With none complete it is 1.
int32_t Repository::CalculateCurrentArkLevel()
{
    if (IsQuestDone(ProeUnlockQuestID) || IsQuestDone(HattanUnlockQuestID) || IsQuestDone(AgnetiUnlockQuestID) ||
        IsQuestDone(CloudwovenSailsQuestId))
        return 7;
    if (IsQuestDone(DaviesUnlockQuestID) || IsQuestDone(MudderUnlockQuestID) || IsQuestDone(VadadozoUnlockQuestID) ||
        IsQuestDone(DavoUnlockQuestID))
        return 6;
    if (IsQuestDone(AllendilUnlockQuestID) || IsQuestDone(TobrennUnlockQuestID))
        return 5;
    if (IsQuestDone(LivingstoneUnlockQuestID) || IsQuestDone(SilverUnlockQuestID))
        return 4;
    if (IsQuestDone(WoodwardUnlockQuestID))
        return 3;
    if (IsQuestDone(StanUnlockQuestID))
        return 2;
    return 1;
}

}  // namespace Game
