#pragma once
// The tokens carried across a scene load: DungeonToken the dungeon chosen in the hub into the run scene (made by the
// dungeon select, read at the run's start, removed by the run's end), TrialResultsToken the run's report to the next
// hub start (a rescue, a boat upgrade).
#include "Game/Framework/ContentTemplates.h"

namespace Game {

struct Dungeon;

struct DungeonToken : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(DungeonToken);
    CONTENT_FIELD(Dungeon*, DungeonToPlay);
};

struct TrialResultsToken : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TrialResultsToken);
    TRANSIL_DECLARE_FIELD(bool, didRescue, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, BoatUpgrade, .Flags(Transil::kFieldPublic));
};

}  // namespace Game
