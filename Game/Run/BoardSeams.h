#pragma once
// What the framework calls of the run's board before the board exists: the tiles and the run controller. For
// now they answer "none": the board's own code grows them here.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Tile : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Tile);
};

// The run's controller; null outside a run.
struct InteractionController : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(InteractionController);
    TRANSIL_DECLARE_FIELD(bool, dead, .Flags(Transil::kFieldPublic));
    static InteractionController* instance;
    static InteractionController* Get();
};

}  // namespace Game
