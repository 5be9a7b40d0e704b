#pragma once
// The run's modifiers: which dungeon effects are in force and which tokens the gear, the monster teams and the
// quests grant, and every rule of the run that they change, each a named query. Names compare exactly.
//
// The board's answers (the tile chances, the multiplier and spell rules, the crate rules, the extra difficulty) are
// held in fields, recomputed whenever the effects or tokens change (`Init`, `RegisterEffect`), so the board reads a
// field each frame; a test may set one. Every other query computes its answer when asked.

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

// A monster's enchantment.
enum class EnchantType : int32_t { Power = 0, Life = 1, Iron = 2, Magic = 3 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::EnchantType);

namespace Game {

struct Attack;
struct Dungeon;
struct Repository;
struct ThePlayer;

using NameSet = Transil::Dictionary<Transil::String*, bool>;

struct Filter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Filter);
    // The repository, the profile and the dungeon (held as behaviours: this header sits below theirs).
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, repo, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, player, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, theDungeon, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(NameSet*, effects, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(NameSet*, tokens, .Flags(Transil::kFieldPrivate));
    // The board's answers (see above).
    TRANSIL_DECLARE_FIELD(int32_t, extraDifficulty);
    TRANSIL_DECLARE_FIELD(float, swordTileChance);
    TRANSIL_DECLARE_FIELD(float, staffTileChance);
    TRANSIL_DECLARE_FIELD(float, keyTileChance);
    TRANSIL_DECLARE_FIELD(bool, allowMultiplierTiles);
    TRANSIL_DECLARE_FIELD(bool, allowThreeTimesMulti);
    TRANSIL_DECLARE_FIELD(bool, forceAllSpells);
    TRANSIL_DECLARE_FIELD(float, foodTastiness);
    TRANSIL_DECLARE_FIELD(bool, allowInitialMatches);
    TRANSIL_DECLARE_FIELD(bool, hasNoItems);
    TRANSIL_DECLARE_FIELD(int32_t, statefulResetAmount);
    TRANSIL_DECLARE_FIELD(bool, lootItemsInCrates);
    TRANSIL_DECLARE_FIELD(bool, cratesHaveDust);
    TRANSIL_DECLARE_FIELD(int32_t, bonusPowerAndThought);
    // How many times `Init` ran.
    TRANSIL_DECLARE_FIELD(int32_t, m_Inits);

    // The scene's filter (null: none), kept once found (FindOnce): asked for by every tile the board makes.
    static Filter* Get();
    static Filter* instance;
    void Ctor();
    void Init();
    void RegisterEffect(Transil::String* name);
    bool WeHaveEffect(Transil::String* name);
    bool HasToken(Transil::String* name);
    bool WeHaveToken(Transil::String* name) { return HasToken(name); }
    // Grants a token (Init's sources, and tests).
    void GrantToken(Transil::String* name);

    // Chests, loot and currency.
    bool ChestsAreRich();
    int32_t ChestExtraLocks();
    int32_t LockpickChance();
    int32_t LootRerolls();
    float GoldAmountMod();
    float PowerAmountMod();
    float ThoughtAmountMod();
    float DustAmountMod() { return 1.0f; }
    int32_t StatefulResetAmount() { return statefulResetAmount; }
    bool LootItemsInCrates() { return lootItemsInCrates; }
    bool BetterModifiers();
    bool CratesHaveDust() { return cratesHaveDust; }
    bool HasNoItems() { return hasNoItems; }
    int32_t BonusPowerAndThought() { return bonusPowerAndThought; }
    // 3 with the artifact "VadadozoScope", else 2 once quest 1 is complete, else 1.
    int32_t MaxQuests();

    // Monsters, lane and traps.
    float MobStartHealthMod();
    float MobHitDamageMod();
    float EnemyAttackSpeed();
    bool IncreasedSpawnRate();
    bool HaveMoreMonsters();
    bool HaveMoreChests();
    bool HaveWanderingMonsters();
    // Raises ArgumentOutOfRangeException ("enchantType") for any other value.
    bool HasMonstersEnchantedWith(EnchantType enchantType);
    float DistanceToNextSegmentMod();
    int32_t ExtraDifficulty() { return extraDifficulty; }
    int32_t ModifierPhase();
    bool HasMoreTraps();
    float TrapTimeMod();
    float TrapPowerMod();

    // The party's weapons and shields.
    int32_t RollAttackDamage(Attack* attack);
    float SwordCriticalChance();
    float StaffCriticalChance();
    int32_t MaxShields();
    int32_t ShieldsPerMatch();
    VexilEngine::Color ShieldColor();
    float GetPlayerDamageReductionMod();
    bool WeAreVulnerable();
    int32_t DeflectChance();
    int32_t LightfootChance();
    float DoruzaroreFillMod();
    float ComponentProgress();
    bool WeAreLucky();

    // The board.
    bool AllowMultiplierTiles() { return allowMultiplierTiles; }
    bool AllowThreeTimesMulti() { return allowThreeTimesMulti; }
    bool AllowInitialMatches() { return allowInitialMatches; }
    bool HasBlinkDust();
    float SwordTileChance() { return swordTileChance; }
    float StaffTileChance() { return staffTileChance; }
    float KeyTileChance() { return keyTileChance; }
    bool ForceAllSpells() { return forceAllSpells; }
    bool HasSling();

    // Spells.
    float FoodEffectBonus();
    float FoodTastiness() { return foodTastiness; }
    float ArrowDamageBonus();
    float SpellDamageBonus();
    float GlobalMagicMod();
    float FireballDamage();
    bool FireballShouldPenetrate();
    bool FireballShouldBurn();
    float ShockTime();
    bool ShockWholeScreen();
    bool ShockBonusCrit();
    bool ShellDoesReflect();
    bool ShellDoesBurn();
    bool ShellDoesShock();
    float BlizzardTime();
    bool FreezeShouldPermaslow();
    float FreezeTimeMod();
    bool AllowBurnDOT();

    // Internal: the board's answers from the sets, the profile and the dungeon.
    void RecomputeBoardAnswers();
    bool Effect(const char* name);
    bool Token(const char* name);
    bool PotionActive(const char* name);
    bool QuestComplete(int32_t index);
    bool ArtifactBought(const char* name);
    ThePlayer* Player();
    Repository* Repo();
    Dungeon* TheDungeon();
};

}  // namespace Game
