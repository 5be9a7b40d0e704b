#pragma once
// The profile in play and its record. For now the profile service makes a fresh profile in memory once per
// process; loading the latest save, saving and the profile's operations come with the service itself.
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

    // A fresh profile: a new id, nothing earned.
    void Ctor();
};

struct ThePlayer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ThePlayer);
    TRANSIL_DECLARE_FIELD(PlayerData*, data, .Flags(Transil::kFieldPublic));
    static ThePlayer* instance;
    static bool initialised;

    // The profile singleton, or null.
    static ThePlayer* Get();
    // Forgets the cached profile holder (a test's fresh engine).
    static void ClearCache() { instance = nullptr; }
    // Once per process: the scene's profile object gets a fresh profile.
    static void Init();
    void Awake();
};

}  // namespace Game
