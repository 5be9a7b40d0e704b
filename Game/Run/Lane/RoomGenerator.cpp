#include "Game/Run/Lane/RoomGenerator.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/Helpers.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Board/TheGrid.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/FinalArtifactNotifier.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/RunRecords.h"

#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <string>

namespace Game {

TRANSIL_DEFINE_CLASS(RoomGenerator, "", "RoomGenerator", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(CurrentDungeon).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(grid).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(controller).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(PendingArtifactQuests).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Init);
}

int32_t RoomGenerator::doodadNumber = 0;
int32_t RoomGenerator::RoomNumber = 0;

void RoomGenerator::Ctor() {}
void RoomGenerator::Init() {}
void RoomGenerator::Start() {}
Room* RoomGenerator::GetInitialRoom() { return nullptr; }
Room* RoomGenerator::GetRoom() { return nullptr; }
void RoomGenerator::JustInTimeSpawn(Room*, VexilEngine::Vector3) {}
void RoomGenerator::SpawnMob(Room*, Transil::String*, VexilEngine::Vector3) {}
void RoomGenerator::SpawnChest(Room*, VexilEngine::Vector3) {}
void RoomGenerator::SpawnArtifact(Room*, VexilEngine::Vector3) {}
bool RoomGenerator::ShouldSpawn() { return false; }
bool RoomGenerator::ShouldSpawnArtifact() { return false; }
MobTemplate* RoomGenerator::RollMob(bool& wanderer)
{
    wanderer = false;
    return nullptr;
}
void RoomGenerator::LoadWanderCharts() {}
void RoomGenerator::CheckUpdates() {}
void RoomGenerator::DecorateRoom(Room*) {}
DoodadDefinition* RoomGenerator::RollDoodad() { return nullptr; }
void RoomGenerator::TrapRoom() {}
void RoomGenerator::SpawnTrap() {}
TrapFlyer* RoomGenerator::SpawnTrapFlyer() { return nullptr; }
bool RoomGenerator::DoStatefulSpawnRoll(float) { return false; }
MobTemplate* RoomGenerator::ChooseMobTemplate(bool& wanderer) { return RollMob(wanderer); }
int32_t RoomGenerator::PreviousWanderIndex(int32_t d) { return d - 1 < 1 ? 1 : d - 1; }
int32_t RoomGenerator::NextWanderIndex(int32_t d) { return d + 1 > 10 ? 10 : d + 1; }
float RoomGenerator::LiveDistance() { return 0.0f; }
float RoomGenerator::TotalDistance() { return 0.0f; }
void RoomGenerator::PlaceOnRoom(VexilEngine::Component*, Room*, VexilEngine::Vector3) {}

}  // namespace Game
