#pragma once
// The run's records and components that the content and the quests read: a monster's template and the attacks
// that hit it, one match of tiles, the current segment and the modifier filter (the tiles, the run controller
// and the layout are in BoardSeams.h and Locator.h). Only what the framework reads is here; the board and the run grow them.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Run/BoardSeams.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Collections.h"

namespace Game {

enum class AttackSource : int32_t {
    SwordTile = 0,
    StaffTile = 1,
    Fireball = 2,
    ArrowSpell = 3,
    ShellReflect = 4,
    Doruzarore = 5
};

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::AttackSource);

namespace Game {

struct Dungeon;

// One attack that hit a monster.
struct AttackEvents : Transil::Object {
    TRANSIL_CLASS(AttackEvents);
    CONTENT_FIELD(AttackSource, source);
    CONTENT_FIELD(int32_t, TileLength);
    CONTENT_FIELD(int32_t, TileMulti);
    CONTENT_FIELD(int32_t, Damage);
    CONTENT_FIELD(bool, WasFrozen);
    CONTENT_FIELD(bool, WasBurning);
    CONTENT_FIELD(bool, WasShocked);
};

// A monster on the lane.
struct Mob : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Mob);
    TRANSIL_DECLARE_FIELD_AS(MobTemplate*, m_Template, "template", .Flags(Transil::kFieldPublic));
    CONTENT_FIELD(Transil::List<AttackEvents*>*, history);
};

// The active modifiers' effects. For now every query answers its neutral value (the fields hold them, so a test
// can turn one).
struct Filter : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Filter);
    CONTENT_FIELD(int32_t, extraDifficulty);
    CONTENT_FIELD(float, swordTileChance);
    CONTENT_FIELD(float, staffTileChance);
    CONTENT_FIELD(float, keyTileChance);
    CONTENT_FIELD(bool, allowMultiplierTiles);
    CONTENT_FIELD(bool, allowThreeTimesMulti);
    CONTENT_FIELD(bool, forceAllSpells);
    CONTENT_FIELD(float, foodTastiness);
    CONTENT_FIELD(bool, allowInitialMatches);
    CONTENT_FIELD(bool, hasNoItems);
    CONTENT_FIELD(int32_t, statefulResetAmount);
    CONTENT_FIELD(bool, lootItemsInCrates);
    CONTENT_FIELD(bool, cratesHaveDust);
    CONTENT_FIELD(int32_t, bonusPowerAndThought);
    // How many times the effects were recomputed.
    TRANSIL_DECLARE_FIELD(int32_t, m_Inits);
    static Filter* Get();
    void Ctor();
    void Init() { ++m_Inits; }
    int32_t ExtraDifficulty() { return extraDifficulty; }
    float SwordTileChance() { return swordTileChance; }
    float StaffTileChance() { return staffTileChance; }
    float KeyTileChance() { return keyTileChance; }
    bool AllowMultiplierTiles() { return allowMultiplierTiles; }
    bool AllowThreeTimesMulti() { return allowThreeTimesMulti; }
    bool ForceAllSpells() { return forceAllSpells; }
    float FoodTastiness() { return foodTastiness; }
    bool AllowInitialMatches() { return allowInitialMatches; }
    bool HasNoItems() { return hasNoItems; }
    int32_t StatefulResetAmount() { return statefulResetAmount; }
    bool LootItemsInCrates() { return lootItemsInCrates; }
    bool CratesHaveDust() { return cratesHaveDust; }
    int32_t BonusPowerAndThought() { return bonusPowerAndThought; }
    // 3 with the artifact "VadadozoScope", else 2 once quest 1 is complete, else 1.
    int32_t MaxQuests();
};

// A notice of two lines over the board (the multi-match and long-run notices); for now it keeps its texts.
struct TwoLineNotification : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TwoLineNotification);
    CONTENT_FIELD(Transil::String*, topText);
    CONTENT_FIELD(Transil::String*, bottomText);
    void SetTexts(Transil::String* top, Transil::String* bottom);
};

// The run's HUD, as far as the board reaches it: the silent boosts it was given.
struct InfoTracker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InfoTracker);
    CONTENT_FIELD(float, silentBoosts);
    static InfoTracker* Get();
    void SilentBoost(float amount) { silentBoosts += amount; }
};

}  // namespace Game

// The rooms come last: their headers reach back to the records above.
#include "Game/Run/Lane/RoomController.h"
