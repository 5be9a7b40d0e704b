#pragma once
// Between the board and the run: the actioner turns one destroyed match into the run controller's action and
// pays power, thought, crate loot and dust itself; the visualiser gives every tile of a pending match its
// proximity score while a line is dragged.
#include "Game/Run/Matching/MatchHelper.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct InteractionController;
struct TheGrid;

struct MatchToActioner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MatchToActioner);
    TRANSIL_DECLARE_FIELD(InteractionController*, interacter, .Flags(Transil::kFieldPublic));
    static MatchToActioner* instance;

    static MatchToActioner* Get();
    void Start();
    void ProcessMatch(TileMatch* match);
    // 1 + the Double tiles + 2 x the Triple tiles.
    static int32_t CountMultipliers(TileMatch* match);
};

struct MatchVisualiserHelper : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MatchVisualiserHelper);
    TRANSIL_DECLARE_FIELD(MatchHelper*, matcher, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TheGrid*, grid, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TileMatchList*, CurrentVisuals, .Flags(Transil::kFieldPublic));

    void Start();
    void matcher_MatchesRecalculated(Transil::Object* sender, Transil::Object* arguments);
    void Update() { DoUpdate(); }
    void DoUpdate();
    float GetProximityScore(TileMatch* match);
};

}  // namespace Game
