#pragma once
// A monster standing in a room of the lane (Mob): its attack clock (melee blows while engaged, thrown projectiles
// from range), the hits it takes from tiles, spells, the shell and the hammerhorn's summons, its statuses (frozen,
// burning, shocked) and enchantment, its death, loot and capture. Enchant is the small mark of an enchantment,
// also shown by the hub's library. AttackEvents is one hit as the quests read it.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Lane/CorridorCollidable.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace VexilEngine {
struct AnimationCurve;
struct Material;
struct ParticleSystem;
}  // namespace VexilEngine

namespace SpriteToolkit {
struct sk2dSprite;
struct sk2dUIProgressBar;
}  // namespace SpriteToolkit

namespace Game {

struct MonsterHitEmitter;
struct MobKilledData;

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

// The particle mark of an enchantment.
struct Enchant : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Enchant);
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, EnchantParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(EnchantType, MyEnchantType, .Flags(Transil::kFieldPublic));

    // Stores the type and colours the particles; a value outside Power..Magic raises ArgumentOutOfRangeException.
    void GoWith(EnchantType type);
    // The mark's colour of each type.
    static VexilEngine::Color ColorFor(EnchantType type);
};

// A monster on the lane. `Handled` (of the base) is set when it dies: no hit or attack after that.
struct Mob : CorridorCollidable {
    TRANSIL_CLASS(Mob);
    TRANSIL_DECLARE_FIELD_AS(MobTemplate*, m_Template, "template", .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, mySprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, MobFlashMaterial, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, GotHitParticles, .Flags(Transil::kFieldPublic));
    // Hidden until the first hit.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dUIProgressBar*, HealthBar, .Flags(Transil::kFieldPublic));
    // Every hit taken, in order.
    CONTENT_FIELD(Transil::List<AttackEvents*>*, history);
    TRANSIL_DECLARE_FIELD(float, freezeTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, frozen, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, shockTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, shocked, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, burningTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, burning, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MonsterHitEmitter*, hitEmitter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, timeSinceLastAttack, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, StartHP, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, CurrentHP, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MyAttackInterval, .Flags(Transil::kFieldPublic));
    // Attacks launched at the party, and the melee blows of them that cost it progress.
    TRANSIL_DECLARE_FIELD(int32_t, TotalHits, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, DamagingHits, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MaxRangedAttackDistance, .Flags(Transil::kFieldPublic));
    // A wanderer is drawn at alpha 0.6 whenever its tint is restored.
    TRANSIL_DECLARE_FIELD(bool, IsWanderer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Enchant*, MyEnchant, .Flags(Transil::kFieldPublic));
    // The one-second clock of regeneration and burn damage.
    TRANSIL_DECLARE_FIELD(float, HealthEffectsTick, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::AnimationCurve*, KnockbackCurve, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, currentlyAttacking, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, CurrentShockParticles, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Init(MobTemplate* mobTemplate);
    // True when this hit killed the monster; false, and nothing happens, once it is dead.
    bool Hit(Attack* attack);
    void Burnt(float seconds);
    void Shocked(float seconds);
    void FlashFrozen(float seconds);
    void RestoreToFullHealth();
    void SetEngagedSlot();
    // Animation events: the melee blow lands; an attack clip ends.
    void AttackApex();
    void AttackFinished();
    void DoDeath(bool notify);
    Transil::Enumerator DoLoot(MobKilledData* data);
    Transil::Enumerator DoWhiteFlash(float frictionTime);
    Transil::Enumerator LittleKnockback();
    void UpdateHealthBar();
    void RollEnchant();
    void EnchantWith(EnchantType type);
    void Start() {}
    void Update();

    // The damage of this monster's blow or projectile: attack damage x the run's modifier, x 1.5 with Power.
    float BlowDamage();
    bool HasEnchant(EnchantType type);

private:
    void RestoreTint();
    void Tint(VexilEngine::Color color);
    void RaiseStatusChange(bool toFrozen, bool toShocked, bool toBurning);
    // Records the hit with the current statuses and takes the damage; true when it killed.
    bool TakeDamage(AttackEvents* record, int32_t damage);
    // Shows a number over the monster (no emitter: nothing).
    void ShowNumber(Element element, float amount);
};

}  // namespace Game

// The hit numbers and projectiles hold monsters and monsters hold their emitter: either header brings both.
