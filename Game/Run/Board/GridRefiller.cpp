/*
 * Fills the holes in the board and checks that none are left. CheckForRefills works column by
 * column: it makes as many tiles as are missing, lines them up above the board, and packs new
 * tiles and survivors into the column without gaps. GridDebugChecker reads the same TileArray,
 * reports empty cells and throws when one tile sits in two. Both do nothing while there is no grid
 * or no array.
 */
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Board/Tile.h"
#include "Game/Run/Board/TileGenerator.h"
#include "Game/Run/Controller/RunEventLog.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/Exception.h"

#include <string>

namespace Game {

using VexilEngine::Object;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(GridRefiller, "", "GridRefiller", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(grid).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(CheckForRefills);
}

TRANSIL_DEFINE_CLASS(GridDebugChecker, "", "GridDebugChecker", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(grid).Flags(Transil::kFieldPublic);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(LateUpdate);
    TRANSIL_METHOD(CheckBoard);
}

bool GridDebugChecker::ForceChecks = false;

void GridRefiller::Start()
{
    grid = TheGrid::Get();
    TileGen = TileGenerator::Get();
}

void GridRefiller::CheckForRefills()
{
    // Looked up again when missing, so the method also works before Start has run.
    if (!Object::op_Implicit(grid))
        grid = TheGrid::Get();
    if (!Object::op_Implicit(TileGen))
        TileGen = TileGenerator::Get();
    if (!Object::op_Implicit(grid) || grid->TileArray == nullptr)
        return;
    int32_t made = 0;
    for (int32_t x = 0; x < grid->GridX; ++x) {
        // This list has to be separate from TileArray: the survivors are read from it after the
        // new tiles have been written over their old cells.
        TileList* column = grid->GetColumn(x);
        int32_t missing = 0;
        for (Tile* tile : *column)
            if (tile == nullptr)
                ++missing;
        // A full column is left alone, so its tiles are neither given a cell again nor told to
        // move.
        if (missing == 0)
            continue;
        made += missing;
        auto* fresh = TileList::New();
        // Only x is used, so the row passed here has no effect on the result.
        const float columnX = grid->GetPhysicalPositionForLogical(x, 1).x;
        for (int32_t j = 0; j < missing; ++j) {
            Tile* tile = Transil::CheckNull(TileGen)->GenerateTile(false, nullptr, SpecialType::NoSpecial);
            tile->get_transform()->set_position(
                Vector3{columnX, RefillBaseY + static_cast<float>(j) * RefillYMod, Layers::Tiles});
            // Inserting at the front puts the highest tile first. With two missing, the tiles at
            // heights 5.0 and 5.5 are stored as 5.5, 5.0.
            fresh->Insert(0, tile);
        }
        // The next row to fill, counted down through both loops. With 6 rows and two missing, the
        // new tiles take rows 5 and 4, and the survivors go on from row 3.
        int32_t r = grid->GridY - 1;
        for (Tile* tile : *fresh) {
            tile->SetCell(x, r);
            grid->SetTileAt(tile->get_LogicalPosition(), tile);
            --r;
            tile->DoubleCheckAcquire();
        }
        // Going from the top down keeps the survivors' order: those from rows 5, 4, 2 and 0 land
        // in 3, 2, 1 and 0. As new tiles and survivors add up to GridY, every row is written.
        for (int32_t y = grid->GridY - 1; y >= 0; --y) {
            Tile* tile = column->get_Item(y);
            if (tile == nullptr)
                continue;
            tile->SetCell(x, r);
            grid->SetTileAt(tile->get_LogicalPosition(), tile);
            --r;
            tile->DoubleCheckAcquire();
        }
    }
    if (made > 0)
        RunEventLog::Event("GridRefiller.CheckForRefills({0} tiles)", made);
}

void GridDebugChecker::Start() { grid = Object::FindObjectOfType<TheGrid>(); }

void GridDebugChecker::LateUpdate()
{
    // The scan covers the whole board each frame, so outside the editor it runs only when
    // ForceChecks is set.
    if (VexilEngine::Application::get_isEditor() || ForceChecks)
        CheckBoard();
}

int32_t GridDebugChecker::CheckBoard()
{
    if (!Object::op_Implicit(grid) || grid->TileArray == nullptr)
        return 0;
    // Made once and cleared for each check, so a check every frame does not allocate a new map.
    if (existing == nullptr)
        existing = Transil::New<TileCellMap>();
    existing->Clear();
    int32_t empty = 0;
    for (int32_t x = 0; x < grid->GridX; ++x)
        for (int32_t y = 0; y < grid->GridY; ++y) {
            Tile* tile = grid->GetTileAt(x, y);
            if (tile == nullptr) {
                ++empty;
                const std::string line = "At the end of the frame we still have a null tile at " + std::to_string(x) +
                                         "," + std::to_string(y);
                VexilEngine::Debug::LogError(Transil::String::New(line.c_str()));
                continue;
            }
            // Tested before Add, so a repeat ends the scan with this message. Holes in cells not
            // yet visited then go unreported.
            if (existing->ContainsKey(tile))
                Transil::ThrowInvalidOperation("The same tile sits in two cells of the board");
            existing->Add(tile, TileCell{x, y});
        }
    return empty;
}

}  // namespace Game
