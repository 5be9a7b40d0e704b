#pragma once
// The profile: the record PlayerData and the singleton ThePlayer that holds the profile in play and the gear
// compiled from its upgrades. Init makes a fresh profile in memory (no save store yet); the compile steps keep
// the starting gear until the owned upgrades are compiled.
#include "Game/Framework/ContentTemplates.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Collections.h"

namespace Game {

using CompletedQuests = Transil::Dictionary<int32_t, bool>;

struct PlayerData : Transil::Object {
    TRANSIL_CLASS(PlayerData);
    CONTENT_FIELD(Transil::String*, id);
    CONTENT_FIELD(int32_t, CurrentGold);
    CONTENT_FIELD(int32_t, CurrentDust);
    CONTENT_FIELD(int32_t, CurrentPower);
    CONTENT_FIELD(int32_t, CurrentThought);
    CONTENT_FIELD(int32_t, CurrentAceLevel);
    CONTENT_FIELD(Transil::List<Transil::String*>*, DungeonsUnlocked);
    CONTENT_FIELD(CompletedQuests*, completedQuests);

    void Ctor();
};

struct ThePlayer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ThePlayer);
    CONTENT_FIELD(PlayerData*, data);
    CONTENT_FIELD(Transil::String*, SwordName);
    CONTENT_FIELD(Transil::String*, StaffName);
    CONTENT_FIELD(Transil::String*, ShieldName);
    CONTENT_FIELD(int32_t, SwordMinDamage);
    CONTENT_FIELD(int32_t, SwordMaxDamage);
    CONTENT_FIELD(float, SwordCritChance);
    CONTENT_FIELD(int32_t, StaffMinDamage);
    CONTENT_FIELD(int32_t, StaffMaxDamage);
    CONTENT_FIELD(float, StaffCritChance);
    CONTENT_FIELD(int32_t, ShieldMaxAmount);
    CONTENT_FIELD(int32_t, ShieldsPerMatch);
    CONTENT_FIELD(int32_t, DamageReducePercent);
    CONTENT_FIELD(int32_t, EnemyAttackReducePercent);
    // Compile calls so far, for tests of their order.
    TRANSIL_DECLARE_FIELD(int32_t, m_Compiles);

    // The profile's singleton in the loaded scenes, found once and cached until it is destroyed, or null.
    static ThePlayer* Get();
    // Forgets the cached profile holder (a test's fresh engine).
    static void ClearCache();
    void OnDestroy();
    // Once per process: a "ThePlayer" object holding a fresh profile when there is none.
    static void Init();
    void Awake();
    void CompileSword();
    void CompileStaff();
    void CompileShield();
    Transil::String* CompileSpell(Transil::String* baseType) { return baseType; }
};

}  // namespace Game
