#pragma once
// What the profile asks of the tutorial before its lessons exist: the process-wide switch that turns the tutorial
// off (while set, every lesson counts as done). The lessons' own code grows it here.
#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct TutorialBase : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TutorialBase);
    // False unless set; the game itself never sets it.
    static bool IgnoreTutorials;
};

}  // namespace Game
