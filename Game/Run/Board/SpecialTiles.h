#pragma once
// Special tiles: a spell tile casts its spell when tapped, a bomb tile clears every tile of one type through its
// effect (Loot): a rising flash of the targets, a shake, one destruction, a short slow-down, with input and
// matching blocked throughout. Both tremble at full strength while they lie on the board.
#include "Game/Framework/GameEnums.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct FingerTappable;
struct Shaker;
struct Tile;

// The base of the run's spells: a name and an optional variant. Each spell runs itself once made.
struct Spell : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Spell);
    TRANSIL_DECLARE_FIELD(Transil::String*, SpellName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, SpellVariation, .Flags(Transil::kFieldPublic));
};

struct SpellTile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SpellTile);
    TRANSIL_DECLARE_FIELD(FingerTappable*, TileTappable, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Spell*, SpellToInvoke, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Tile*, TheTile, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, VariationType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, BackgroundParticleParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::ParticleSystem*>*, particleList, .Flags(Transil::kFieldPublic));

    void Start();
    void Go();
    void SetParticleEmission(bool on);
    void DoDie();
    void SpellStep(float t);
    void DeathAnimComplete();
    void TileTappable_OnTap() {}
    void Update() {}
};

struct TileBomb : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileBomb);
    TRANSIL_DECLARE_FIELD(Spell*, BombSpell, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Tile*, TheTile, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, FlashParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileType, OfType, .Flags(Transil::kFieldPublic));

    void Start();
    void SetShake(bool on);
    void Go();
    void Update() {}
};

// The bomb's effect. Destroyed early (a scene load mid-effect), it still gives back the input, the semaphore
// count and the physics step it took.
struct Loot : Spell {
    TRANSIL_CLASS(Loot);
    TRANSIL_DECLARE_FIELD(TileType, typeToDestroy, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Shaker*, shaker, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Tile*, originalTile, .Flags(Transil::kFieldPublic));
    // The effect holds a semaphore count and the input block (returned once, by the end or by OnDestroy).
    TRANSIL_DECLARE_FIELD(bool, holding, .Flags(Transil::kFieldPublic));
    // Physics step while the effect's slow-down runs, and after it.
    static constexpr float kSlowFixedStep = 0.001f;
    static constexpr float kFixedStep = 0.02f;

    void Go(TileType type, Tile* bombTile);
    Transil::Enumerator DoOtherBits();
    void Release();
    void OnDestroy() { Release(); }
    void Update() {}
    // 0.4 + min(0.02 n, 0.4) seconds.
    static float TimeBeforeBoom(int32_t n);
};

}  // namespace Game
