#include "Game/Run/BoardSeams.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

namespace Game {

TRANSIL_DEFINE_CLASS(CorridorFlash, "", "CorridorFlash", "Game", VexilEngine::TransilBehaviour) {}

}  // namespace Game
