/*
 * The class bodies are empty because the tokens carry only fields, without methods to register.
 */
#include "Game/Framework/DungeonToken.h"

namespace Game {

TRANSIL_DEFINE_CLASS(DungeonToken, "", "DungeonToken", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(TrialResultsToken, "", "TrialResultsToken", "Game", VexilEngine::TransilBehaviour) {}

}  // namespace Game
