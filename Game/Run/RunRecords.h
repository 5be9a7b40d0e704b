#pragma once
// The run's records and components that the content and the quests read: a monster's template and the attacks
// that hit it, one match of tiles, the current segment and the modifier filter (the tiles, the run controller
// and the layout are in BoardSeams.h and Locator.h). Only what the framework reads is here; the board and the run grow them.
#include "Game/Framework/ContentTemplates.h"
#include "Game/Run/BoardSeams.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/RunHud.h"
#include "Game/Run/Locator.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Matching/MatchHelper.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/Collections.h"

namespace Game {

struct Dungeon;

}  // namespace Game

// The rooms come last: their headers reach back to the records above.
#include "Game/Run/Lane/RoomController.h"
