#pragma once
// Traps: a flyer that comes in over the lane carrying a payload shaped like a board tile, hovers over the party
// and drops it, unless a match of the payload's tile type disarms it first. The payload's effect then hits the
// party: damage (sword), a shock (staff), ice (key) or lost shields (shield). A paused run holds the flyer.
#include "Game/Framework/GameEnums.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

#include <vector>

namespace Game {

struct ExplodeBreaky;

// The base of the four payload effects; each does its whole work in its Start.
struct TrapEffect : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrapEffect);
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, BangParticles, .Flags(Transil::kFieldPublic));
    void Go() {}
    void Update() {}
};

// A hit on the party of the dungeon's index x 1.5 x the trap power; it scrolls away with the rooms.
struct SwordTrapEffect : TrapEffect {
    TRANSIL_CLASS(SwordTrapEffect);
    void Start();
};

// A shock of 10 s x the trap power.
struct StaffTrapEffect : TrapEffect {
    TRANSIL_CLASS(StaffTrapEffect);
    void Start();
};

// Ice of 9 s x the trap power.
struct KeyTrapEffect : TrapEffect {
    TRANSIL_CLASS(KeyTrapEffect);
    void Start();
};

// Takes 0.7 x the trap power of the shield's maximum, truncated.
struct ShieldTrapEffect : TrapEffect {
    TRANSIL_CLASS(ShieldTrapEffect);
    void Start();
};

struct TrapFlyer : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrapFlyer);
    // Carries the visuals and bobs.
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, PerlinParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, PayloadSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::ParticleSystem*, ReleaseParticles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TrapEffect*, SwordEffectPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TrapEffect*, KeyEffectPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TrapEffect*, ShieldEffectPrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TrapEffect*, StaffEffectPrefab, .Flags(Transil::kFieldPublic));
    // While set, matches do not disarm the flyer; the traps lesson clears it on every flyer.
    TRANSIL_DECLARE_FIELD(bool, immune, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, reached, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileType, TrapType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, released, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ExplodeBreaky*, explodePrefab, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, disarmed, .Flags(Transil::kFieldPublic));
    // The payload's effect fired, or the party dodged it.
    TRANSIL_DECLARE_FIELD(bool, triggered, .Flags(Transil::kFieldPublic));

    // Picks the kind by the dungeon (ice only until the traps lesson) and goes as it.
    void Start();
    void GoAs(TileType type);
    Transil::Enumerator JourneyToTarget();
    // The dodge roll, then the payload's effect.
    void SpawnEffect();
    // A silent disarm (the lane's next segment) tells the quests nothing.
    void Disarm(bool silent);
    void ZoomAway();
    void KillExpiredTrap();
    void Update();

    // The kinds a dungeon draws from, in draw order.
    static std::vector<TileType> CandidateTypes(int32_t dungeonIndex);
    static Transil::String* TileTypeToTrapName(TileType type);
    static Transil::String* TrapNameToTileName(Transil::String* name);
};

}  // namespace Game
