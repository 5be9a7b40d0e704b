/*
 * Compares the marker's x with the spawn line each frame and, once it is past, hands the room and
 * position to the generator found in Start, then destroys the marker.
 */
#include "Game/Run/Lane/JustInTimeSpawner.h"

#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/RoomGenerator.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

namespace Game {

using VexilEngine::Object;

TRANSIL_DEFINE_CLASS(JustInTimeSpawner, "", "JustInTimeSpawner", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

void JustInTimeSpawner::Start() { generator = Object::FindObjectOfType<RoomGenerator>(); }

void JustInTimeSpawner::Update()
{
    if (spawned)
        return;
    VexilEngine::Vector3 position = get_transform()->get_position();
    if (position.x >= Locator::SpawnAtX())
        return;
    // Set before the generator is called: Destroy takes effect later, and the flag keeps this
    // marker from asking twice.
    spawned = true;
    position.y += VexilEngine::Random::Range(0.0f, 0.04f);
    if (Object::op_Implicit(generator))
        generator->JustInTimeSpawn(RoomParent, position);
    else
        VexilEngine::Debug::LogError(Transil::String::New("JustInTimeSpawner: no RoomGenerator in the scene"), this);
    Object::Destroy(get_gameObject());
}

}  // namespace Game
