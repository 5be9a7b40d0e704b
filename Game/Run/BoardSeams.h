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
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Lane/CorridorFlash.h"
#include "Game/Run/Matching/HexlyScroller.h"
#include "Game/Run/Matching/MatchHandler.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"
