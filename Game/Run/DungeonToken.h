#pragma once
// Carries the dungeon chosen in the hub into the run scene.
#include "Game/Framework/ContentTemplates.h"

namespace Game {

struct Dungeon;

struct DungeonToken : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DungeonToken);
    CONTENT_FIELD(Dungeon*, DungeonToPlay);
};

}  // namespace Game
