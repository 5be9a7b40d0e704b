#pragma once
// What the framework calls of the run's board: the tiles a finger can land on, the line slider that follows a
// finger, the match handler, the generator and the board the scene start-up prepares (Board/, Matching/), and
// the least of the run controller the board reports to: the actions of matches, the tiles broken and the name of
// what the party is engaged with.
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Board/SpecialTiles.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Lane/CorridorFlash.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchHandler.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

// One action of a match as the run controller heard it.
struct MatchAttack : Transil::Object {
    TRANSIL_CLASS(MatchAttack);
    TRANSIL_DECLARE_FIELD(TileType, tileType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, length, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, multipliers, .Flags(Transil::kFieldPublic));
};

// The run's controller; null outside a run. For now it records the actions it hears, in order.
struct InteractionController : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InteractionController);
    TRANSIL_DECLARE_FIELD(bool, dead, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, TilesSmashed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::List<MatchAttack*>*, heardActions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, EngagedCollidable, .Flags(Transil::kFieldPublic));
    static InteractionController* instance;
    static InteractionController* Get();
    void NotifyAction(TileType type, int32_t length, int32_t multipliers);
    // The engaged object's name, "None" when nothing is engaged.
    Transil::String* GetSafeEngagedName();
};

}  // namespace Game
