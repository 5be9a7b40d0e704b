#pragma once
// The stations' dispatch: a point reached (or tapped while standing on it) blocks input for three frames, swings
// the camera onto the station (0.15 above it, zoom 1.75 portrait, 1.4 landscape) and, while no station screen is
// open, opens the screen its Tag names, attached to the main camera at (0, 0, 480): "Helm" the scene's dungeon
// select (reused), "Smithy", "Staffmaker", "Shieldmaker" and "Arcanery" the upgrade shop of their kind, the other
// ten their screens. Another tag opens nothing. The run's report to the next hub start is
// TrialResultsToken (Framework/DungeonToken.h).
#include "Game/Framework/DungeonToken.h"
#include "Game/Framework/GameEnums.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Coroutine.h"

namespace Game {

struct ClosableGui;
struct DungeonSelectGui;
struct NavPoint;
struct Repository;

struct TrialActioner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrialActioner);
    TRANSIL_DECLARE_FIELD(Repository*, repo, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(DungeonSelectGui*, SavedDSG, .Flags(Transil::kFieldPublic));
    // The open screen (one for the whole hub); open while its object exists.
    static ClosableGui* LiveGui;

    void Start();
    void Action(NavPoint* node);
    Transil::Enumerator ReenableInput();
    Transil::Enumerator MoveTransitionAway() { co_return; }

    // The prefab of the station's screen in the prefab registry, null for a tag without one (the helm too).
    static ClosableGui* ScreenPrefabFor(Transil::String* tag);
    // The shop kind of the four shop tags, None for the others.
    static TileType ShopTypeFor(Transil::String* tag);
};

}  // namespace Game
