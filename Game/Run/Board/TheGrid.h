#pragma once
// The match board: the array of tiles, the board's size in the current layout, the world position of each cell,
// the row, column and type queries, and the opening board (dealt without a match, the saved specials placed,
// flown in from off screen in four or five waves while input and matching wait).
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Run/Board/BoardTypes.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct GridRefiller;
struct IntVector2;
struct Tile;
struct TileGenerator;

struct HexlyScroller;
struct MatchHandler;

using TileList = Transil::List<Tile*>;

struct TheGrid : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TheGrid);
    TRANSIL_DECLARE_FIELD(Transil::Array2D<Tile*>*, TileArray, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, TileSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, containerSprite, .Flags(Transil::kFieldPublic));
    HexlyScroller* CurrentScroller;  // recorded in the .cpp, as handler (their classes include this one)
    TRANSIL_DECLARE_FIELD(TileGenerator*, TileGen, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, GridOrigin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(GridRefiller*, refiller, .Flags(Transil::kFieldPublic));
    MatchHandler* handler;
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, TopMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, RightMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, BottomMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, LeftMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, GridX, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, GridY, .Flags(Transil::kFieldPublic));
    // How many times the board was asked to lay itself out.
    TRANSIL_DECLARE_FIELD(int32_t, m_Builds);
    static bool GridDebug;
    static TheGrid* instance;
    // At most this many saved specials are placed on an opening board.
    static constexpr int32_t kMostSavedSpecials = Game::kMostSavedSpecials;

    void Ctor() { TileSize = 1.0f; }
    static TheGrid* Get();
    void Init();
    // GridX and GridY from the layout, and an empty array one larger each way.
    void SetUpArray();
    void CreateTiles();
    void PlaceSavedSpecials();
    Transil::Enumerator DoSpawnJuice();
    // The first index and the size of wave i of groups over count tiles (the last wave takes the rest).
    static int32_t WaveStart(int32_t i, int32_t groups, int32_t count) { return count / groups * i; }
    static int32_t WaveSize(int32_t i, int32_t groups, int32_t count)
    {
        return i == groups - 1 ? count - count / groups * i : count / groups;
    }
    void ShakeOnArrival();
    void RestoreToHome();
    static VexilEngine::Vector3 GetRandomSpawnPoint();
    VexilEngine::Vector3 GetPhysicalPositionForLogical(int32_t x, int32_t y);
    VexilEngine::Vector3 GetPhysicalPositionFor(Tile* tile);
    TileList* GetRow(int32_t y);
    TileList* GetColumn(int32_t x);
    VexilEngine::Vector3 GetGridOrigin();
    void HexlyScrollerReturned(HexlyScroller* s);
    Tile* GetTileAt(int32_t x, int32_t y) { return (*Transil::CheckNull(TileArray))(x, y); }
    void SetTileAt(IntVector2* cell, Tile* tile) { (*Transil::CheckNull(TileArray))(cell->x, cell->y) = tile; }
    TileList* GetAllBlocksOfType(Game::TileType type);
    void Update() {}
};

}  // namespace Game
