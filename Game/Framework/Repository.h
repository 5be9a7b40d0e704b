#pragma once
// The game's content: the twelve content lists (JSON text assets) read into dictionaries of templates keyed by
// a name, the loot grouped by level, the quest table built in code, and the player's progress merged in.
// SafeInit reads the lists and builds the quests; FinalInit (after the profile is loaded) unlocks dungeons,
// restores completed quests, attaches the special-tile charts and has the profile compile its gear. Every
// problem in the lists is logged, one line each, and the start goes on: a list that does not read stops
// SafeInit there (logged), a retry starts over from empty; the profile's unknown dungeons and quests are
// skipped, each kind said in one warning with its count, however many.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace Game {

struct Quest;
struct ShieldTemplate;
struct SpellTemplate;
struct StaffTemplate;
struct TileTemplate;
struct WeaponTemplate;

using TileTemplateMap = Transil::Dictionary<TileType, TileTemplate*>;
using MobTemplateMap = Transil::Dictionary<Transil::String*, MobTemplate*>;
using LootTemplateMap = Transil::Dictionary<Transil::String*, LootTemplate*>;
using DungeonTemplateMap = Transil::Dictionary<Transil::String*, DungeonTemplate*>;
using WeaponTemplateMap = Transil::Dictionary<Transil::String*, WeaponTemplate*>;
using StaffTemplateMap = Transil::Dictionary<Transil::String*, StaffTemplate*>;
using ShieldTemplateMap = Transil::Dictionary<Transil::String*, ShieldTemplate*>;
using SpellTemplateMap = Transil::Dictionary<Transil::String*, SpellTemplate*>;
using ArtifactTemplateMap = Transil::Dictionary<Transil::String*, ArtifactTemplate*>;
using LibraryTemplateMap = Transil::Dictionary<Transil::String*, LibraryTemplate*>;
using ModifierTemplateMap = Transil::Dictionary<Transil::String*, DungeonModifierTemplate*>;
using MobTeamTemplateMap = Transil::Dictionary<Transil::String*, MobTeamTemplate*>;
using DungeonSpecList = Transil::List<GauntletDungeonSpecification*>;
using QuestTable = Transil::Dictionary<int32_t, Quest*>;
using LootGroup = Transil::List<LootTemplate*>;
using LootByLevel = Transil::Dictionary<int32_t, LootGroup*>;
using QuestList = Transil::List<Quest*>;

struct Repository : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Repository);
    CONTENT_FIELD(VexilEngine::TextAsset*, TileList);
    CONTENT_FIELD(VexilEngine::TextAsset*, MobList);
    CONTENT_FIELD(VexilEngine::TextAsset*, LootList);
    CONTENT_FIELD(VexilEngine::TextAsset*, DungeonList);
    CONTENT_FIELD(VexilEngine::TextAsset*, WeaponList);
    CONTENT_FIELD(VexilEngine::TextAsset*, StaffList);
    CONTENT_FIELD(VexilEngine::TextAsset*, ShieldList);
    CONTENT_FIELD(VexilEngine::TextAsset*, SpellList);
    CONTENT_FIELD(VexilEngine::TextAsset*, ArtifactList);
    CONTENT_FIELD(VexilEngine::TextAsset*, LibraryList);
    CONTENT_FIELD(VexilEngine::TextAsset*, DungeonModifierList);
    CONTENT_FIELD(VexilEngine::TextAsset*, MobTeamList);
    CONTENT_FIELD(TileTemplateMap*, TileTemplates);
    CONTENT_FIELD(MobTemplateMap*, MobTemplates);
    CONTENT_FIELD(LootTemplateMap*, LootTemplates);
    CONTENT_FIELD(DungeonTemplateMap*, DungeonTemplates);
    CONTENT_FIELD(WeaponTemplateMap*, WeaponUpgradeTemplates);
    CONTENT_FIELD(StaffTemplateMap*, StaffUpgradeTemplates);
    CONTENT_FIELD(ShieldTemplateMap*, ShieldUpgradeTemplates);
    CONTENT_FIELD(SpellTemplateMap*, SpellUpgradeTemplates);
    CONTENT_FIELD(ArtifactTemplateMap*, VadadozoArtifacts);
    CONTENT_FIELD(LibraryTemplateMap*, LibraryEntries);
    CONTENT_FIELD(ModifierTemplateMap*, DungeonModifierTemplates);
    CONTENT_FIELD(MobTeamTemplateMap*, MobTeamTemplates);
    CONTENT_FIELD(DungeonSpecList*, DungeonSpecs);
    CONTENT_FIELD(QuestTable*, AllQuests);
    CONTENT_FIELD(bool, Initialised);
    CONTENT_FIELD(LootByLevel*, LootLevelLookup);
    CONTENT_FIELD(int32_t, StanUnlockQuestID);
    CONTENT_FIELD(int32_t, WoodwardUnlockQuestID);
    CONTENT_FIELD(int32_t, SilverUnlockQuestID);
    CONTENT_FIELD(int32_t, LivingstoneUnlockQuestID);
    CONTENT_FIELD(int32_t, DoruzaroreUnlockQuestID);
    CONTENT_FIELD(int32_t, TobrennUnlockQuestID);
    CONTENT_FIELD(int32_t, AllendilUnlockQuestID);
    CONTENT_FIELD(int32_t, SatchelUnlockQuestID);
    CONTENT_FIELD(int32_t, DavoUnlockQuestID);
    CONTENT_FIELD(int32_t, BrackelMastsQuestID);
    CONTENT_FIELD(int32_t, VadadozoUnlockQuestID);
    CONTENT_FIELD(int32_t, WavewoodBowUnlockID);
    CONTENT_FIELD(int32_t, RingOfConcentrationUnlockQuestID);
    CONTENT_FIELD(int32_t, MudderUnlockQuestID);
    CONTENT_FIELD(int32_t, LuckyCoinQuestID);
    CONTENT_FIELD(int32_t, DaviesUnlockQuestID);
    CONTENT_FIELD(int32_t, CloudwovenSailsQuestId);
    CONTENT_FIELD(int32_t, FastfireUnlockID);
    CONTENT_FIELD(int32_t, AgnetiUnlockQuestID);
    CONTENT_FIELD(int32_t, LuckierCoinUnlockQuestID);
    CONTENT_FIELD(int32_t, SlingUnlockQuestID);
    CONTENT_FIELD(int32_t, HattanUnlockQuestID);
    CONTENT_FIELD(int32_t, LuckiestCoinUnlockQuestID);
    CONTENT_FIELD(int32_t, ProeUnlockQuestID);
    CONTENT_FIELD(int32_t, EastWindUnlockQuestID);

    void Ctor();
    // The repository of the loaded scenes, found once and cached until it is destroyed; null when none.
    static Repository* Get();
    // Forgets the cached repository (a new set of scenes, or a test's fresh engine).
    static void ClearCache();
    void OnDestroy();

    // Reads the lists and builds the quests; nothing while Initialised. Answers how many list problems it logged.
    int32_t SafeInit();
    // Merges the profile's progress; nothing while Initialised, which it sets.
    void FinalInit();
    // The profile record's unlocked dungeons and stored quests (through the profile's hooks).
    void AugmentDungeons(Transil::Object* profile);
    void AugmentQuests(Transil::Object* profile);
    void AugmentDungeonTileGen();
    // The quest table (QuestTable.cpp): a new table of new quests and the 25 unlock indices.
    void LoadQuests();
    // The checks of the lists read: one log line per problem; answers the count.
    int32_t ValidateContent();

    // Keyed lookups: a missing key raises KeyNotFoundException.
    Quest* GetQuestByIndex(int32_t id) { return Transil::CheckNull(AllQuests)->get_Item(id); }
    DungeonTemplate* GetDungeonByName(Transil::String* name);
    TileTemplate* GetTileByType(TileType type) { return Transil::CheckNull(TileTemplates)->get_Item(type); }
    MobTemplate* GetMobByName(Transil::String* name);
    DungeonModifierTemplate* GetDungeonModifierByName(Transil::String* name);
    MobTeamTemplate* GetMobTeamByName(Transil::String* name);
    // Searches: null when nothing matches.
    GauntletDungeonSpecification* GetDungeonSpecByName(Transil::String* name);
    DungeonTemplate* GetDungeonByIndex(int32_t index);
    // All entries of a kind, in list order.
    Transil::List<MobTemplate*>* GetAllMobs();
    Transil::List<LibraryTemplate*>* GetAllLibraryEntries();
    Transil::List<DungeonModifierTemplate*>* GetAllDungeonModifiers();
    MobTeamTemplateMap::ValueCollection* GetAllMobTeams() { return Transil::CheckNull(MobTeamTemplates)->get_Values(); }
    ArtifactTemplateMap::ValueCollection* GetAllArtifacts()
    {
        return Transil::CheckNull(VadadozoArtifacts)->get_Values();
    }
    WeaponTemplateMap::ValueCollection* GetAllWeaponUpgrades();
    StaffTemplateMap::ValueCollection* GetAllStaffUpgrades();
    ShieldTemplateMap::ValueCollection* GetAllShieldUpgrades();
    SpellTemplateMap::ValueCollection* GetAllSpellUpgrades();
    Transil::List<WeaponTemplate*>* GetAllWeaponUpgradesInGroup(int32_t group);
    Transil::List<ShieldTemplate*>* GetAllShieldUpgradesInGroup(int32_t group);
    // The quests of a dungeon, in index order.
    QuestList* GetAllObjectivesFor(int32_t dungeonIndex);
    QuestList* getQuestsForDungeon(int32_t currentlyDockedAt) { return GetAllObjectivesFor(currentlyDockedAt); }
    // The loot of the level, then of level + 1 when level <= 10, then of level + 2 when level <= 9.
    LootGroup* GetLootForLevelPlusNexts(int32_t level);
    // Whether the crew member's unlock quest is complete; another name raises
    // "No Room called " + name + " in the unlock lookup ".
    bool IsThisRoomUnlocked(Transil::String* roomName);
    // 1 to 7 by the first complete unlock quest of the crew, from the latest members down.
    int32_t CalculateCurrentArkLevel();
    void Update() {}

private:
    bool IsQuestDone(int32_t id);
};

}  // namespace Game
