#pragma once
// The profile in play and its record. PlayerData is the save's JSON: its public fields are the keys, in this
// order; a key missing from a stored profile keeps the constructor's value. ThePlayer holds the live record,
// answers the profile's questions and carries the gear compiled from the owned upgrades.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Game/Framework/ContentTemplates.h"
#include "Game/Profile/Saves/QuillmarkImportData.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

using PlayerIntBoolMap = Transil::Dictionary<int32_t, bool>*;
using PlayerNameBoolMap = Transil::Dictionary<Transil::String*, bool>*;
using PlayerIntFloatMap = Transil::Dictionary<int32_t, float>*;
using PlayerNameIntMap = Transil::Dictionary<Transil::String*, int32_t>*;

#define PLAYER_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

// The bank's running investment, as far as the run reads it.
struct InvestmentOffer : Transil::Object {
    TRANSIL_CLASS(InvestmentOffer);
    PLAYER_FIELD(int32_t, MetersRemaining);
};

struct PlayerData : Transil::Object {
    TRANSIL_CLASS(PlayerData);
    PLAYER_FIELD(Transil::String*, id);
    PLAYER_FIELD(Transil::DateTime, LastSaveTime);
    PLAYER_FIELD(int32_t, CurrentGold);
    PLAYER_FIELD(int32_t, CurrentDust);
    PLAYER_FIELD(int32_t, CurrentPower);
    PLAYER_FIELD(int32_t, CurrentThought);
    PLAYER_FIELD(int32_t, CurrentBackupAmount);
    PLAYER_FIELD(int32_t, TotalTilesSmashed);
    PLAYER_FIELD(bool, HasTookFlight);
    PLAYER_FIELD(InvestmentOffer*, CurrentInvestment);
    PLAYER_FIELD(int32_t, CurrentAceLevel);
    PLAYER_FIELD(QuillmarkImportData*, BestImportData);
    PLAYER_FIELD(PlayerIntBoolMap, RedeemedIronLevels);
    PLAYER_FIELD(PlayerIntFloatMap, SceneTimes);
    PLAYER_FIELD(PlayerIntBoolMap, LockedTimes);
    PLAYER_FIELD(PlayerNameIntMap, PotionTimes);
    PLAYER_FIELD(Transil::List<LootTemplate*>*, lootItems);
    PLAYER_FIELD(PlayerNameBoolMap, AchievementsDone);
    PLAYER_FIELD(PlayerNameIntMap, BestDistances);
    PLAYER_FIELD(Transil::List<SpecialType>*, savedItems);
    PLAYER_FIELD(int32_t, CurrentlyDockedAt);
    PLAYER_FIELD(Transil::List<Transil::String*>*, DungeonsUnlocked);
    PLAYER_FIELD(PlayerNameBoolMap, capturedMobs);
    PLAYER_FIELD(PlayerNameBoolMap, recruitedMobs);
    PLAYER_FIELD(PlayerIntBoolMap, completedQuests);
    PLAYER_FIELD(PlayerNameBoolMap, tileUpgrades);
    PLAYER_FIELD(PlayerNameBoolMap, ownedArtifacts);
    PLAYER_FIELD(PlayerNameBoolMap, discoveredLibraryEntries);
    PLAYER_FIELD(PlayerIntBoolMap, tutorialsViewed);

    // A new profile: a new id, the zero save time, the horn at 70, ace level 1, docked at 1, "Pyramid" unlocked,
    // every map and list empty, nothing earned.
    void Ctor();
};

struct GameSettings;

struct ThePlayer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ThePlayer);
    TRANSIL_DECLARE_FIELD(PlayerData*, data, .Flags(Transil::kFieldPublic));
    // The gear compiled from the owned upgrades (Gear/ThePlayerGear.cpp); not saved. The visual levels only rise.
    PLAYER_FIELD(int32_t, SwordMinDamage);
    PLAYER_FIELD(int32_t, SwordMaxDamage);
    PLAYER_FIELD(float, SwordCritChance);
    PLAYER_FIELD(Transil::String*, SwordName);
    PLAYER_FIELD(Transil::List<Transil::String*>*, SwordTokens);
    PLAYER_FIELD(int32_t, SwordVisualLevel);
    PLAYER_FIELD(int32_t, StaffMinDamage);
    PLAYER_FIELD(int32_t, StaffMaxDamage);
    PLAYER_FIELD(float, StaffCritChance);
    PLAYER_FIELD(Transil::String*, StaffName);
    PLAYER_FIELD(Transil::List<Transil::String*>*, StaffTokens);
    PLAYER_FIELD(int32_t, StaffVisualLevel);
    PLAYER_FIELD(int32_t, ShieldMaxAmount);
    PLAYER_FIELD(int32_t, ShieldsPerMatch);
    PLAYER_FIELD(int32_t, EnemyAttackReducePercent);
    PLAYER_FIELD(int32_t, DamageReducePercent);
    PLAYER_FIELD(Transil::String*, ShieldName);
    PLAYER_FIELD(Transil::List<Transil::String*>*, ShieldTokens);
    PLAYER_FIELD(int32_t, ShieldVisualLevel);
    PLAYER_FIELD(Transil::List<Transil::String*>*, SpellTokens);
    // Compile calls so far, for tests of their order.
    TRANSIL_DECLARE_FIELD(int32_t, m_Compiles);
    static ThePlayer* instance;
    static bool initialised;

    // The profile singleton, or null.
    static ThePlayer* Get();
    // Once per process: the scene's profile object (a "ThePlayer" object is made when the scenes have none) takes
    // the latest save, else a new profile.
    static void Init();
    // Both stamp the profile with the local time now and write it whole to its save file through the store
    // (made when the scene has none); a failed write is logged as an error. Flush answers whether it was written.
    bool Flush();
    void FlushToDisk() { Flush(); }
    // Saves the profile in play, makes the other one current and compiles the gear again.
    void ReloadTo(PlayerData* other);
    // Stores the settings, then saves the profile.
    void UpdateSettings(GameSettings* settings);
    // Adds the dungeon to the unlocked ones and saves, when it was not there yet.
    void SetDungeonUnlocked(Transil::String* dungeonName);
    // Raises the currency event first when notify is set and a quest bus exists, then adds the amount to the
    // currency; another type raises ArgumentOutOfRangeException ("currencyType"). Does not save.
    void AddCurrency(CurrencyType type, int32_t amount, bool notify);
    // Adds the seconds to the dock's time and saves.
    void AddSceneTime(int32_t dungeonIndex, float seconds);
    void Awake();
    // Base values (sword 4-6, staff 4-7, crit 0.3; shield 11 and 5 a match) plus the owned upgrades' boosts in
    // content order, their tokens (not "Blurgh" or empty), the major ones' visual level; the maximum never below
    // the minimum, the crit rounded to two decimals (halves to even). Without a repository only the base values.
    // Names the holder "Fresh Player", gives the profile a new record (a new id, the starting values), saves it
    // and compiles the gear again.
    void ReloadToFresh(VexilEngine::GameObject* holder, Transil::Object* requester);
    void CompileSword();
    void CompileStaff();
    void CompileShield();
    // The item's display name from the owned upgrades of its kind: the base name so far.
    Transil::String* CompileItemNameFor(TileType kind, Transil::String* baseName);
    Transil::List<Transil::String*>* GetSpellTokens() { return SpellTokens; }
    // The sword's, staff's or shield's visual level as text, empty for 0; empty for None, Key, Crate, Power,
    // Thought, Special and Wild; another type raises ArgumentOutOfRangeException ("TileType").
    Transil::String* GetVisualLevelFor(TileType type);
    // Every lesson counts as done while set (runs without the tutorial).
    static bool IgnoreTutorials;
    // Whether the lesson is among the viewed ones (always, while IgnoreTutorials); the change does not save.
    bool HasDoneTutorial(int32_t lesson);
    void SetTutorialDone(int32_t lesson, bool done);
    // The spell's display name for the owned spell upgrades: none yet, so the base name.
    Transil::String* CompileSpell(Transil::String* baseType) { return baseType; }

    // The profile's questions and the changes that do not save. A key's presence counts in the maps of captures,
    // recruits, upgrades, artifacts, locked times and redeemed levels.
    bool HasCapturedMob(Transil::String* name);
    bool HasRecruitedMob(Transil::String* name);
    bool HasUpgrade(Transil::String* friendlyName);
    bool HasBoughtArtifact(Transil::String* artifact);
    bool HasTookFlight() { return data->HasTookFlight; }
    void AddLootItem(LootTemplate* item);
    void LockDungeonTime(int32_t dungeonIndex);
    bool IsDungeonTimeLocked(int32_t dungeonIndex);
    int32_t GetBestDungeonDistance(Transil::String* dungeonName);
    // The largest best distance, 0 without any.
    int32_t GetAllTimeDistance();
    int32_t GetPotionTimeFor(Transil::String* potion);
    // Every potion one run less, never below 0.
    void DecrementPotions();
    void SetCurrentlyDockedAt(int32_t dungeonIndex) { data->CurrentlyDockedAt = dungeonIndex; }
    void SetLibraryEntryDiscovered(Transil::String* name);
    // The greater of the current ace level and the imported one (BestAceLevel less one above 1; -1 without an
    // initialised import).
    int32_t GetCombinedBestAce();
    // 1 and 2: an initialised import scoring above kIronScoreThreshold, twice it; 3 and 4: the combined best ace
    // above 1, above 2; others false.
    bool HasAchievedIronLevel(int32_t level);
    bool HasRedeemedIronLevel(int32_t level);
    static constexpr int32_t kIronScoreThreshold = 5000;
};

// The type of the tutorial lesson prefabs.
struct TutorialBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TutorialBase);
};

}  // namespace Game
