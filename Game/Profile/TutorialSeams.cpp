#include "Game/Profile/TutorialSeams.h"

namespace Game {

TRANSIL_DEFINE_CLASS(TutorialBase, "", "TutorialBase", "Game", VexilEngine::TransilBehaviour) {}

bool TutorialBase::IgnoreTutorials = false;

}  // namespace Game
