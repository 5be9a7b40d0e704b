#pragma once
// What every new tile of the board is: a type rolled from the weighted chart (sword, staff and key scaled by the
// run's modifiers), a rare multiplier for sword, staff and key, a special from the dungeon's own chart; before
// tutorial lesson 2 the type comes from a fixed script (the roll is still made). It makes the tile objects, or
// re-dresses one for a reroll, as children of the board, numbered in order.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/RollChart.h"
#include "Game/Run/Board/BoardTypes.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Tile;

struct TheGrid;
struct Repository;
struct DungeonTemplate;

using TileTypeChart = RollChart<TileType>;
using SpecialTypeChart = RollChart<SpecialType>;
using MultiplierChart = RollChart<MultiplierType>;

struct TileGenerator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileGenerator);
    // grid and repo are recorded in the .cpp (their classes include this one).
    TheGrid* grid;
    Repository* repo;
    TRANSIL_DECLARE_FIELD(TileTypeChart*, majorRollChart, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpecialTypeChart*, specialsRollChart, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MultiplierChart*, multiplierRollChart, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, TutorialBuffer, .Flags(Transil::kFieldPublic));
    // The dungeon's template the generator was last prepared from.
    TRANSIL_DECLARE_FIELD(DungeonTemplate*, m_Template);
    static int32_t _tileNumber;
    static TileGenerator* instance;
    // The opening scripts of the first tutorial, one group of letters per column.
    static const char* const kLandscapeTutorialScript;
    static const char* const kPortraitTutorialScript;

    static TileGenerator* Get();
    void Init(DungeonTemplate* dungeon);
    // The type and multiplier charts alone (Init without a dungeon's specials and the tutorial script).
    void BuildCharts();
    Tile* GenerateTile(bool forceSpecial, Tile* reuse, SpecialType specialType);
    TileType RollMajorType() { return Transil::CheckNull(majorRollChart)->Roll(); }
    SpecialType RollSpecialType();
    static TileType TutorialCharToTileType(char16_t c);
    bool IsMultiplicable(TileType t) { return t == TileType::Sword || t == TileType::Staff || t == TileType::Key; }
    Tile* RerollTile(Tile* t) { return GenerateTile(false, t, SpecialType::NoSpecial); }
    Tile* GenerateRandomSpecial() { return GenerateTile(true, nullptr, SpecialType::NoSpecial); }
    Tile* GenerateSpecialOfType(SpecialType s) { return GenerateTile(true, nullptr, s); }
};

// Closes the gaps of each column: survivors fall in their order, new tiles drop in from above.
struct GridRefiller : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GridRefiller);
    TRANSIL_DECLARE_FIELD(float, RefillBaseY, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, RefillYMod, .Flags(Transil::kFieldPublic));
    TheGrid* grid;  // recorded in the .cpp
    TRANSIL_DECLARE_FIELD(TileGenerator*, TileGen, .Flags(Transil::kFieldPublic));

    void Ctor()
    {
        RefillBaseY = 5.0f;
        RefillYMod = 0.5f;
    }
    void Start();
    void Update() { CheckForRefills(); }
    // Again after every update of the frame: a hole a later update opened (the match handler's, whose order
    // against this one is not fixed) is closed within its frame, so the board is whole at every frame's end.
    void LateUpdate() { CheckForRefills(); }
    void CheckForRefills();
};

using TileCell = Tuple<int32_t, int32_t>;
using TileCellMap = Transil::Dictionary<Tile*, TileCell>;

// At the end of every frame in the editor (or when enabled): no empty cell, no tile in two cells.
struct GridDebugChecker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(GridDebugChecker);
    TheGrid* grid;  // recorded in the .cpp
    TRANSIL_DECLARE_FIELD(TileCellMap*, existing, .Flags(Transil::kFieldPublic));
    // Checks outside the editor too (the whole-game checks).
    static bool ForceChecks;
    void Start();
    void LateUpdate();
    // The check itself: the number of empty cells; a tile in two cells raises InvalidOperationException.
    int32_t CheckBoard();
};

}  // namespace Game
