/*
 * Registers the two finale runner classes with the scripting runtime, listing no methods for them.
 */
#include "Game/Hub/HubSeams.h"

namespace Game {

TRANSIL_DEFINE_CLASS(PreflightRunner, "", "PreflightRunner", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(FlightRunner, "", "FlightRunner", "Game", VexilEngine::TransilBehaviour) {}

}  // namespace Game
