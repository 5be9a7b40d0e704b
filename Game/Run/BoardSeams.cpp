#include "Game/Run/BoardSeams.h"

namespace Game {

TRANSIL_DEFINE_CLASS(Tile, "", "Tile", "Game", VexilEngine::TransilBehaviour) {}

TRANSIL_DEFINE_CLASS(InteractionController, "", "InteractionController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Get);
}

InteractionController* InteractionController::instance = nullptr;

InteractionController* InteractionController::Get()
{
    if (!VexilEngine::Object::op_Implicit(instance))
        instance = VexilEngine::Object::FindObjectOfType<InteractionController>();
    return instance;
}

}  // namespace Game
