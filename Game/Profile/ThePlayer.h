#pragma once
// The profile in play and its record. PlayerData is the save's JSON: its public fields are the keys, in this
// order; a key missing from a stored profile keeps the constructor's value. ThePlayer holds the live record,
// answers the profile's questions and carries the gear compiled from the owned upgrades.
#include "Game/Framework/GameEnums.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/DateTime.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

struct LootTemplate;
struct MobTeamTemplate;
struct QuillmarkImportData;

using PlayerIntBoolMap = Transil::Dictionary<int32_t, bool>*;
using PlayerNameBoolMap = Transil::Dictionary<Transil::String*, bool>*;
using PlayerIntFloatMap = Transil::Dictionary<int32_t, float>*;
using PlayerNameIntMap = Transil::Dictionary<Transil::String*, int32_t>*;

#define PLAYER_FIELD(Type, name) TRANSIL_DECLARE_FIELD(Type, name, .Flags(Transil::kFieldPublic))

// One of the bank's outlooks, saved whole inside the offer rolled with it: its colour ({"r","g","b","a"}), its
// name, the drawn return's bounds in percent (the high one never drawn) and the chance (1-100) that stops the
// result roll.
struct OutlookLevel : Transil::Object {
    TRANSIL_CLASS(OutlookLevel);
    PLAYER_FIELD(VexilEngine::Color, DisplayColor);
    PLAYER_FIELD(Transil::String*, LevelName);
    PLAYER_FIELD(int32_t, LowYield);
    PLAYER_FIELD(int32_t, HighYield);
    PLAYER_FIELD(int32_t, RolldownChance);
};

// The bank's running investment: its outlook, the metres of its term still to run, the expected return in
// percent, the currency (Gold 0 or Dust 1) and the amount invested.
struct InvestmentOffer : Transil::Object {
    TRANSIL_CLASS(InvestmentOffer);
    PLAYER_FIELD(OutlookLevel*, Outlook);
    PLAYER_FIELD(int32_t, MetersRemaining);
    PLAYER_FIELD(int32_t, RolledYield);
    TRANSIL_DECLARE_FIELD_AS(Game::CurrencyType, m_CurrencyType, "CurrencyType", .Flags(Transil::kFieldPublic));
    PLAYER_FIELD(int32_t, AmountInvested);
};

struct PlayerData : Transil::Object {
    TRANSIL_CLASS(PlayerData);
    PLAYER_FIELD(Transil::String*, id);
    PLAYER_FIELD(Transil::DateTime, LastSaveTime);
    // The record layout's version: written, ignored on reading.
    PLAYER_FIELD(int32_t, SerializationVersion);
    PLAYER_FIELD(int32_t, CurrentGold);
    PLAYER_FIELD(int32_t, CurrentDust);
    PLAYER_FIELD(int32_t, CurrentPower);
    PLAYER_FIELD(int32_t, CurrentThought);
    PLAYER_FIELD(int32_t, CurrentBackupAmount);
    // Reserved counters: kept and saved, changed by nothing.
    PLAYER_FIELD(int32_t, CurrentPowerProgress);
    PLAYER_FIELD(int32_t, CurrentThoughtProgress);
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
    PLAYER_FIELD(PlayerNameBoolMap, viewedLibraryEntries);
    PLAYER_FIELD(PlayerIntBoolMap, tutorialsViewed);

    // A new profile: a new id, the zero save time, version 100, the horn at 70, ace level 1, docked at 1, "Pyramid" unlocked,
    // every map and list empty, nothing earned.
    void Ctor();
};

struct GameSettings;
struct TileUpgradeBase;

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
    // Once per process ("Not initialised so I'm doing initial init"): the scene's profile object (a "ThePlayer"
    // object is made when the scenes have none, kept across scene loads) takes the latest save, whose first five
    // lessons start over (each saved) while lesson 6 is not done; without a save a fresh profile (ReloadToFresh).
    // A development start (--profile <name>, or the editor) runs a prepared profile's factory instead: the
    // object is named "Debug Player", the factory's record becomes the profile, and nothing is written.
    static void Init();
    // The prepared profiles (Canned/CannedProfiles.cpp): each returns a new record as it stands at one stage of
    // the game, built from scratch; nothing is written, no gear compiled. Debug_GainedArkLevel2 and
    // Debug_EndOfPyramid leave a rescue's results token in the current scene; Debug_EndVault logs one line.
    static PlayerData* Debug_GainedArkLevel2();
    static PlayerData* Debug_Start();
    static PlayerData* Debug_MidPyramid();
    static PlayerData* Debug_EndOfPyramid();
    static PlayerData* Debug_StartOfThicket();
    static PlayerData* Debug_EndOfThicket();
    static PlayerData* Debug_StartOfJail();
    static PlayerData* Debug_MidJail();
    static PlayerData* Debug_EndJail();
    static PlayerData* Debug_StartClockwork();
    static PlayerData* Debug_EndClockwork();
    static PlayerData* Debug_StartSewer();
    static PlayerData* Debug_StartHell();
    static PlayerData* Debug_MidHell();
    static PlayerData* Debug_EndHell();
    static PlayerData* Debug_StartPagoda();
    static PlayerData* Debug_EndPagoda();
    static PlayerData* Debug_StartVault();
    static PlayerData* Debug_EndVault();
    static PlayerData* Debug_StartMageTower();
    static PlayerData* Debug_StartGallery();
    static PlayerData* Debug_EndGallery();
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
    // Names the holder "Fresh Player", gives the profile a new record (a new id, the starting values: 50 gold,
    // "Skeleton" and "Zombie" captured and recruited), saves it and compiles the gear again.
    void ReloadToFresh(VexilEngine::GameObject* holder, Transil::Object* requester);
    void CompileSword();
    void CompileStaff();
    void CompileShield();
    // The sword's, staff's or shield's display name from the owned upgrades of its kind, in content order: the
    // minor upgrades' prefixes (each followed by a blank), the base name, a blank and "of A, B and C" of their
    // suffixes. The base is the last owned major upgrade's word (sword, staff: else baseName); the shield's is
    // its material (group 7, else "Pine") and shape (group 8, else "Shield"). "Blurgh" adds nothing. Another
    // tile type gives the base name.
    Transil::String* CompileItemNameFor(TileType kind, Transil::String* baseName);
    // The SetsToken of every owned spell upgrade, in content order, made anew at each call.
    Transil::List<Transil::String*>* GetSpellTokens();
    // The sword's, staff's or shield's visual level as text, empty for 0; empty for None, Key, Crate, Power,
    // Thought, Special and Wild; another type raises ArgumentOutOfRangeException ("TileType").
    Transil::String* GetVisualLevelFor(TileType type);
    // The spell's display name: that of the highest of its three upgrades owned, else the base spell's; empty
    // for a base type that is none of "Fireball", "Freeze", "Shock" and "Shell".
    Transil::String* CompileSpell(Transil::String* baseType);
    // The tutorial's switch, TutorialBase::IgnoreTutorials under the profile's name.
    static bool& IgnoreTutorials;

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
    // Logs "Current dock updated to " and the number, stores it and saves.
    void SetCurrentlyDockedAt(int32_t dungeonIndex);
    void SetLibraryEntryDiscovered(Transil::String* name);
    // The greater of the current ace level and the imported one (BestAceLevel less one above 1; -1 without an
    // initialised import).
    int32_t GetCombinedBestAce();
    // 1 and 2: an initialised import scoring above kIronScoreThreshold, twice it; 3 and 4: the combined best ace
    // above 1, above 2; others false.
    bool HasAchievedIronLevel(int32_t level);
    bool HasRedeemedIronLevel(int32_t level);
    static constexpr int32_t kIronScoreThreshold = 5000;

    // The rest of the profile's questions and changes (Player/ThePlayerProgress.cpp). Those that save say so.
    // A lesson is done only when stored true, or while the tutorial is switched off.
    bool HasDoneTutorial(int32_t lesson);
    void SetTutorialDone(int32_t lesson, bool value);  // saves
    void SetTutorialDoneNoFlush(int32_t lesson);
    void SetMobRecruited(Transil::String* name);  // saves
    bool HasUnlockedDungeon(Transil::String* dungeonName);
    // Logs the name followed by "now owned"; saves.
    void SetTileUpgradeOwned(TileUpgradeBase* upgrade);
    // A shop's purchase in one save: the price taken (without a check; callers ask CanAfford first) and the
    // upgrade recorded as owned, its name logged followed by "now owned". The gear is not compiled here.
    void BuyTileUpgrade(TileUpgradeBase* upgrade, int32_t gold, int32_t power, int32_t thought, int32_t dust);
    // A recruit in one save: the price taken (without a check) and the monster recorded as recruited.
    void RecruitMob(Transil::String* name, int32_t power, int32_t thought, int32_t dust);
    bool HasDiscoveredLibraryEntry(Transil::String* name);
    bool HasViewedEntry(Transil::String* name);
    void SetLibraryEntryViewed(Transil::String* name);
    // The profile's own map, not a copy.
    PlayerNameBoolMap GetOwnedArtifacts() { return data->ownedArtifacts; }
    void SetArtifactBought(Transil::String* artifact);  // saves
    // Null ends the investment.
    void SetCurrentInvestment(InvestmentOffer* offer) { data->CurrentInvestment = offer; }
    void SetTookFlight();  // saves
    void SetPotionTime(Transil::String* potion, int32_t runs);
    // 1 plus the sum of the docks' times.
    float GetClearTime();
    // Each recruited member 1, each captured and unrecruited one 10; -999 for a team all recruited or empty.
    int32_t GetMobTeamCompletionScore(MobTeamTemplate* team);
    // The members captured and not yet recruited.
    int32_t GetAmountOfMobsAvailableForRecruitInTeam(MobTeamTemplate* team);
    // Each non-zero amount, in this order, through AddCurrency with the quest notification.
    void AddCurrency(int32_t gold, int32_t thought, int32_t power, int32_t dust);
    bool CanAfford(int32_t gold, int32_t power, int32_t thought, int32_t dust);
    // Subtract without a check (callers ask CanAfford first), then save.
    void RemoveCurrency(int32_t gold, int32_t power, int32_t thought, int32_t dust);
    // Another type raises ArgumentOutOfRangeException ("type").
    void RemoveCurrency(CurrencyType type, int32_t amount);
    void Reset() {}
};

}  // namespace Game
