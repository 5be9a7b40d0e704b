#pragma once
// What the framework calls of the run's board before the board exists: the tile kinds a finger can land on, the
// line slider that follows a finger, the match handler and the run controller. For now they answer "none": the
// board's own code grows them here.
#include "Game/Framework/ContentTemplates.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"

namespace Game {

struct Tile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Tile);
};

struct SpellTile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SpellTile);
    // Fires the spell.
    void Go() {}
};

struct TileBomb : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileBomb);
    void Go() {}
};

// Slides a tile's row or column with the finger.
struct HexlyScroller : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(HexlyScroller);
    void GoWith(VexilEngine::Vector3 /*startPosition*/, Tile* /*startTile*/, VexilEngine::Vector3 /*decisionPosition*/)
    {
    }
    void UpdatePosition(VexilEngine::Vector3 /*worldPoint*/) {}
    void Terminate(Transil::Action<>* /*completion*/) {}
};

struct MatchHandler : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MatchHandler);
    static MatchHandler* instance;
    static MatchHandler* Get();
    // Destroys the one tile and refills the board.
    Tile* SingleTileDestroy(Tile* tile) { return tile; }
};

// Rolls the board's tiles; for now it only keeps the dungeon's template it was prepared from.
struct TileGenerator : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TileGenerator);
    TRANSIL_DECLARE_FIELD(DungeonTemplate*, m_Template);
    static TileGenerator* Get();
    void Init(DungeonTemplate* dungeonTemplate) { m_Template = dungeonTemplate; }
};

// The board; for now building it only counts.
struct TheGrid : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TheGrid);
    TRANSIL_DECLARE_FIELD(int32_t, m_Builds);
    static TheGrid* Get();
    void Init() { ++m_Builds; }
};

// The run's controller; null outside a run.
struct InteractionController : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InteractionController);
    TRANSIL_DECLARE_FIELD(bool, dead, .Flags(Transil::kFieldPublic));
    static InteractionController* instance;
    static InteractionController* Get();
};

}  // namespace Game

namespace Game {

// A persistent corridor flash of the run.
struct CorridorFlash : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CorridorFlash);
};

}  // namespace Game
