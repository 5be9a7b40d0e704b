#pragma once
// The profile in play and its record. For now the profile service makes a fresh profile in memory once per
// process; loading the latest save, saving and the profile's operations come with the service itself. The gear
// compiled from the owned upgrades keeps its starting values until the compilation comes.
#include "Game/Framework/ContentTemplates.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

namespace Game {

using PlayerIntBoolMap = Transil::Dictionary<int32_t, bool>*;
using PlayerNameBoolMap = Transil::Dictionary<Transil::String*, bool>*;

struct PlayerData : Transil::Object {
    TRANSIL_CLASS(PlayerData);
    TRANSIL_DECLARE_FIELD(Transil::String*, id, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentGold, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentDust, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentPower, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentThought, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentAceLevel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::String*>*, DungeonsUnlocked, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PlayerIntBoolMap, completedQuests, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PlayerNameBoolMap, AchievementsDone, .Flags(Transil::kFieldPublic));
    // The special tiles kept for the next run.
    TRANSIL_DECLARE_FIELD(Transil::List<Game::SpecialType>*, savedItems, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PlayerIntBoolMap, tutorialsDone, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PlayerNameBoolMap, libraryDiscovered, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<Transil::String*>*, lootItems, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, SwordLevel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, StaffLevel, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ShieldLevel, .Flags(Transil::kFieldPublic));

    // A fresh profile: a new id, nothing earned.
    void Ctor();
};

struct ThePlayer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ThePlayer);
    TRANSIL_DECLARE_FIELD(PlayerData*, data, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, SwordName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, StaffName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, ShieldName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, SwordMinDamage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, SwordMaxDamage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, SwordCritChance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, StaffMinDamage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, StaffMaxDamage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, StaffCritChance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ShieldMaxAmount, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, ShieldsPerMatch, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, DamageReducePercent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, EnemyAttackReducePercent, .Flags(Transil::kFieldPublic));
    // Compile calls so far, for tests of their order.
    TRANSIL_DECLARE_FIELD(int32_t, m_Compiles);
    static ThePlayer* instance;
    static bool initialised;

    // The profile singleton, or null.
    static ThePlayer* Get();
    // Once per process: the scene's profile object gets a fresh profile (a "ThePlayer" object is made when the
    // scenes have none).
    static void Init();
    void Awake();
    void CompileSword();
    void CompileStaff();
    void CompileShield();
    // Every lesson counts as done while set (runs without the tutorial).
    static bool IgnoreTutorials;
    bool HasDoneTutorial(int32_t lesson);
    void SetTutorialDone(int32_t lesson, bool done);
    void SetLibraryEntryDiscovered(Transil::String* entry);
    // "" for level 0 and for types without a gear level, else the sword, staff or shield level.
    Transil::String* GetVisualLevelFor(TileType type);
    // Raises NotifyCurrencyGained first when notify is set; does not save.
    void AddCurrency(CurrencyType type, int32_t amount, bool notify);
    void AddLootItem(LootTemplate* item);
    // Saves the profile (for now: counts the saves; the store comes with the save files).
    void Flush() { ++m_Flushes; }
    TRANSIL_DECLARE_FIELD(int32_t, m_Flushes);
    // The spell's display name for the owned spell upgrades: none yet, so the base name.
    Transil::String* CompileSpell(Transil::String* baseType) { return baseType; }
};

// The type of the tutorial lesson prefabs.
struct TutorialBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TutorialBase);
};

}  // namespace Game
