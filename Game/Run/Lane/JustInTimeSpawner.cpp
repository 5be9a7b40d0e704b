#include "Game/Run/Lane/JustInTimeSpawner.h"

#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/RoomGenerator.h"

namespace Game {

TRANSIL_DEFINE_CLASS(JustInTimeSpawner, "", "JustInTimeSpawner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

void JustInTimeSpawner::Start() {}

void JustInTimeSpawner::Update() {}

}  // namespace Game
