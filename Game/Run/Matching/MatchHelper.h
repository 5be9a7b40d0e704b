#pragma once
// Match detection: every straight run of three or more tiles of one type in a row or a column, rows first (row 0
// from the left), then columns (column 0 from the bottom). Specials never match; a tile in a row run and a column
// run is in both matches. The latest list is kept and its rebuilding announced unless silent.
#include "Game/Framework/GameEnums.h"
#include "Game/Run/Board/BoardTypes.h"
#include "Game/Run/Board/TheGrid.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct Tile;

// One match: its tiles from the lower index to the higher along the run.
struct TileMatch : Transil::Object {
    TRANSIL_CLASS(TileMatch);
    TRANSIL_DECLARE_FIELD(TileList*, matchedTiles, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Tile*, OriginalTile, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ScrollDirection, _direction, .Flags(Transil::kFieldPrivate));
    // The type the match was made with, answered when none of its tiles is left to ask.
    TRANSIL_DECLARE_FIELD(TileType, matchType, .Flags(Transil::kFieldPublic));

    // The first tile's type that is not Wild; Wild when there is none.
    TileType GetMatchType();
    VexilEngine::Vector3 GetMidpoint();
    bool ContainsObject(Tile* tile);
    bool ContainsOneOf(TileList* tiles);
    ScrollDirection get_Direction() { return _direction; }
    void set_Direction(ScrollDirection value) { _direction = value; }
};

using TileMatchList = Transil::List<TileMatch*>;

struct MatchesRecalculatedHandler : Transil::Delegate<void(Transil::Object*, Transil::Object*)> {
    TRANSIL_CLASS(MatchesRecalculatedHandler);
};

struct MatchHelper : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MatchHelper);
    TRANSIL_DECLARE_FIELD(TileMatchList*, currentMatches, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(TheGrid*, _gridToManiplate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Event<MatchesRecalculatedHandler>, MatchesRecalculated);

    // The scene's match finder (null: none), kept once found (FindOnce): asked for by every finger on the board.
    static MatchHelper* Find();
    static MatchHelper* instance;
    TileMatchList* RecalculateMatches(bool silent);
    TileMatch* CreateMatch(Tile* first, Tile* last, Tile* original);
    void add_MatchesRecalculated(MatchesRecalculatedHandler* handler) { MatchesRecalculated.Add(handler); }
    void remove_MatchesRecalculated(MatchesRecalculatedHandler* handler) { MatchesRecalculated.Remove(handler); }
    TheGrid* Board();
};

}  // namespace Game
