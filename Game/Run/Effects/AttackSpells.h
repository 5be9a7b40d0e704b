#pragma once
// The spells that strike monsters on the lane, each cast by its spell tile and doing all its work from its own
// Start: the fireball flies the lane's length and burns the first monster (or, penetrating, each once); the
// flash freeze freezes what it overlaps, and during a blizzard whatever walks in; the shock strikes the monster
// ahead (or every monster in range, in listing order until the first out of range); the arrow aims at the
// monster ahead and strikes it after its telltales close in.
#include "Game/Run/Board/SpecialTiles.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace VexilEngine {
struct Collider;
}  // namespace VexilEngine

namespace Game {

struct Mob;
struct CorridorFlash;

using SpellMobs = Transil::List<Mob*>*;

struct FireballSpell : Spell {
    TRANSIL_CLASS(FireballSpell);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, fireballSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, whiteOutMaterial, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, tailSystem, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, destroyEffect, .Flags(Transil::kFieldPublic));
    // Dies at the first monster it hits.
    TRANSIL_DECLARE_FIELD(bool, onceOnly, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(CorridorFlash*, _corridorFlashPrefab, .Flags(Transil::kFieldPublic));
    // The flight's ends: the lane's left end to past its right end.
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_From);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, m_To);

    void Ctor() { onceOnly = true; }
    void Start();
    // The flight's tween step: the trigger body is moved (not placed), so it meets the monsters on its way.
    void FlyStep(float t);
    void OnTriggerEnter(VexilEngine::Collider* other);
    Transil::Enumerator DoFlash(Mob* mob);
    void Expire();
};

struct FlashFreeze : Spell {
    TRANSIL_CLASS(FlashFreeze);
    // The blizzard.
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, particles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, blizzardTime, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpellMobs, collidingMobs, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, doneInitialFreeze, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start();
    Transil::Enumerator DoFreeze();
    void OnTriggerEnter(VexilEngine::Collider* other);
};

struct Spell_Shock : Spell {
    TRANSIL_CLASS(Spell_Shock);
    // Put on every monster struck.
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, hitParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpellMobs, TargetMobs, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Start() { Go(); }
    void Go();
    void AcquireAllTargets();
    void AcquireSingleTarget();
};

struct Spell_Arrow : Spell {
    TRANSIL_CLASS(Spell_Arrow);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, ArrowSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, LeftTelltale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, RightTelltale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, hitParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isWavewood, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Mob*, TargetMob, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isFast, .Flags(Transil::kFieldPublic));
    // The friction's seconds of this cast (0.8, or 0.6 fast).
    TRANSIL_DECLARE_FIELD(float, m_FrictionTime);

    void Start() { Go(); }
    void Go();
    void DoArrowHit();
    Transil::Enumerator HandleArrowHit();
    void Frict();
    // 14; 45 with the wavewood bow; 86 with fast fire, whatever the bow.
    static int32_t BaseDamage(bool wavewood, bool fast);
};

// The first monster within 5 units ahead of the party, or null (each outcome logged); shared by the single
// shock and the arrow.
Mob* SpellTargetAhead();

}  // namespace Game
