#pragma once
// What the party can run into on the lane: the base of monsters, chests and artifact crates (the engagement flags
// the run controller sets), and the artifact crate of an artifact quest, which asks for one or two tile contracts
// before it opens and reports its artifact.
#include "Game/Framework/GameEnums.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct ContractDisplay;
struct MatchAttack;

// The base of Mob, Chest and CorridorArtifact. Every derived class records its own "SetEngaged".
struct CorridorCollidable : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CorridorCollidable);
    TRANSIL_DECLARE_FIELD(bool, IsEngaged, .Flags(Transil::kFieldPublic));
    // Done with: needs no more engagement.
    TRANSIL_DECLARE_FIELD(bool, Handled, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, TimeEngaged, .Flags(Transil::kFieldPublic));

    void SetEngaged() { Transil::CallVirtual<&CorridorCollidable::SetEngagedSlot>(this); }
    // The base logs an error: a derived class forgot its own.
    void SetEngagedSlot();
    void Start() {}
    // While engaged and not handled, counts the seconds engaged.
    void Update();
};

struct CorridorArtifact : CorridorCollidable {
    TRANSIL_CLASS(CorridorArtifact);
    // Recorded in the .cpp: the contract's header reaches back to this one.
    ContractDisplay* FirstContract;
    ContractDisplay* SecondContract;
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, CrateSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isSingle, .Flags(Transil::kFieldPublic));
    // The artifact's name (set by the room generator).
    TRANSIL_DECLARE_FIELD(Transil::String*, ContainedArtifact, .Flags(Transil::kFieldPublic));

    void Ctor();
    void SetEngagedSlot() { Init(); }
    // Rolls the one or two contracts and phases them in.
    void Init();
    Transil::Enumerator PhaseInContracts();
    // True while a contract of that type still asks for tiles (the first contract tested first).
    bool WillAccept(TileType type);
    // Applies one match; true when this match completed the crate.
    bool NotifyTiles(MatchAttack* attack);
    Transil::Enumerator FinishArtifact();
    // 1.0 for None, Sword, Staff, Key, Special and Wild; 0.7 for Shield, Crate, Power and Thought; any other value
    // raises ArgumentOutOfRangeException "firstTileType".
    static float GetTileMod(TileType type);
    void Start() {}
    void Update() {}

private:
    bool CountDown(ContractDisplay* contract, MatchAttack* attack, bool second);
};

}  // namespace Game
