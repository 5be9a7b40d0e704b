/*
 * Registers the token component with the runtime; it has no methods.
 */
#include "Game/Run/DungeonToken.h"

namespace Game {

TRANSIL_DEFINE_CLASS(DungeonToken, "", "DungeonToken", "Game", VexilEngine::TransilBehaviour) {}

}  // namespace Game
