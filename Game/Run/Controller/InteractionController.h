#pragma once
// The run's controller: the party's place on the lane (`Progress`, 0 to 0.9), its state (running, engaged with what
// stands in front of it, acting out an attack), the queue of the board's match attacks acted out one at a time
// against the engaged monster, chest or artifact, the run's start and its end; and what acts on the party
// (PartyEffects.cpp): hits, shields, ice, shock, the shell, the traps flying at it and the potions of the start.
#include "Game/Framework/GameEnums.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace VexilEngine {
struct Collider;
}  // namespace VexilEngine

namespace Game {

struct CorridorCollidable;
struct CorridorShield;

enum class CharacterState : int32_t { Running = 0, Engaged = 1, Acting = 2 };
// Under FullRestriction the run cannot end (the first lessons).
enum class TutorialState : int32_t { None = 0, AllowDeath = 1, FullRestriction = 2 };
// Who dealt a blow to a monster.
enum class AttackSource : int32_t {
    SwordTile = 0,
    StaffTile = 1,
    Fireball = 2,
    ArrowSpell = 3,
    ShellReflect = 4,
    Doruzarore = 5
};

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::CharacterState);
TRANSIL_DECLARE_ENUM(Game::TutorialState);
TRANSIL_DECLARE_ENUM(Game::AttackSource);

namespace Game {

// One match as the controller queues it: `multipliers` is 1, plus 1 for each Double and 2 for each Triple tile.
struct MatchAttack : Transil::Object {
    TRANSIL_CLASS(MatchAttack);
    TRANSIL_DECLARE_FIELD(TileType, tileType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, length, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, multipliers, .Flags(Transil::kFieldPublic));
    void Ctor(TileType type, int32_t tiles, int32_t multiplierSteps);
};

// One blow handed to a monster's hit handling; `PresetDamage` serves the sources that carry a fixed damage.
struct Attack : Transil::Object {
    TRANSIL_CLASS(Attack);
    TRANSIL_DECLARE_FIELD(AttackSource, AttackType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, PresetDamage, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, length, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, TileMultiplier, .Flags(Transil::kFieldPublic));
    void Ctor(AttackSource source);
};

using MatchAttackQueue = Transil::Queue<MatchAttack*>;
// The traps flying at the party (trap flyers).
using TrapFlyerList = Transil::List<VexilEngine::TransilBehaviour*>;

// The run's controller; one per run scene, null outside a run.
struct InteractionController : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InteractionController);
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, CharacterParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, Progress, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSpriteAnimator*, characterAnimation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, footstepPaticles, .Flags(Transil::kFieldPublic));
    // Progress a second while running, and lost a second while held up (recomputed each frame from the distance).
    TRANSIL_DECLARE_FIELD(float, ProgressMultiplier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, DecrementMultiplier, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ForcePositiveIncrements, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CharacterState, CurrentCharacterState, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, SuspendProgressChanges, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, SuspendAllProgressMoves, .Flags(Transil::kFieldPublic));
    // While the party is held, how far the lane stands shifted from where it was when the party last moved: the
    // lane is shifted to the party's offset from its progress position, not by that offset again every frame.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_LaneShift);
    TRANSIL_DECLARE_FIELD(float, TotalTimeRunning, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, dead, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, TilesSmashed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, ActionPause, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, DoruzaroreProtect, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TutorialState, TutorialExceptions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doingStartJuice, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, frozen, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, ExCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, AttackCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, ReturnCurve, .Flags(Transil::kFieldPublic));
    // The monster, chest or artifact in front of the party, or null.
    TRANSIL_DECLARE_FIELD(CorridorCollidable*, EngagedCollidable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CorridorShield*, TheShield, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MatchAttackQueue*, queuedActions, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, currentShield, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ShieldSprite, .Flags(Transil::kFieldPublic));
    // Ice left on the party: only matches wear it down.
    TRANSIL_DECLARE_FIELD(float, FreezeTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TrapFlyerList*, ActiveTraps, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, Shocked, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, CurrentShockParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ShockTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, ShellTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, Shelled, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, CurrentShellParticles, .Flags(Transil::kFieldPublic));
    // Every match heard this run, in order (what the board reported, whatever the controller made of it).
    TRANSIL_DECLARE_FIELD(Transil::List<MatchAttack*>*, heardActions, .Flags(Transil::kFieldPublic));

    static InteractionController* instance;
    static InteractionController* Get();

    void Ctor();
    void Start();
    void Update();
    void ProcessQueues();
    void DoProgressMoves();
    VexilEngine::Vector3 GetPositionForProgress(float progress);
    void PotentiallyEngage(CorridorCollidable* collidable);
    void NotifyAction(TileType type, int32_t length, int32_t multipliers);
    Transil::Enumerator ForwardAnimation(MatchAttack* attack);
    Transil::Enumerator ContinueRunning(float delay);
    void Boost(float amount);
    void FlashAndBoost(float amount);
    void BoostToMin(float amount);
    void NotifyComponentComplete(CorridorCollidable* collidable);
    void NotifyChestAndLootComplete(CorridorCollidable* collidable);
    void NotifyChestComplete();
    // The green progress flash over the lane.
    static void CorridorFlash();
    // "Chest", "Artifact" or the monster's name; "None" when nothing is engaged.
    Transil::String* GetSafeEngagedName();
    void DoStartJuice();
    void FinishStartJuice();
    // The attacks waiting to be acted out.
    int32_t QueuedCount();

    // What acts on the party (PartyEffects.cpp).
    bool NotifyEnemyHasHitPlayer(float damage);
    void RemoveShield(int32_t amount);
    void ForceShieldBoost(int32_t amount);
    void FreezeCharacter(float seconds);
    Transil::Enumerator DoFreezeWobble(int32_t reduction);
    void ShockPlayer(float seconds);
    void ShellUp();
    void RegisterTrap(VexilEngine::TransilBehaviour* trap);
    void ClearTraps();
    void UpdateCharTimers();
    Transil::Enumerator DoPotionDrinks();
    Transil::Enumerator GoPotion(Transil::String* spriteName);

    // The run's end: the record, the quest bus, the profile's totals, the end screen.
    void EndTheRun();
    // Shields from a shield match of that length and multiplier steps.
    void AddMatchShields(int32_t length, int32_t multipliers);
    // Disarms every active trap of the matched type that is not immune.
    void DisarmTrapsOfType(TileType type);
    // A lane flash over the corridor (`targetAlpha`, fade in, fade out, hold).
    static void FlashCorridor(VexilEngine::Color color, float targetAlpha, float timeIn, float timeOut, float hold);
    // A small text ("Double!", "Counter!") over the party.
    void ShowSmallText(const char* text);
};

// The party's trigger: engages the party with a corridor collidable it touches.
struct EngagementWatcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(EngagementWatcher);
    void OnTriggerEnter(VexilEngine::Collider* other);
};

}  // namespace Game
