#pragma once
// A marker in a room that asks the room generator for a monster, chest or artifact when the lane has carried it
// left of the spawn line, so that what comes reflects the board and the run at that moment. It spawns once.

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Room;
struct RoomGenerator;

struct JustInTimeSpawner : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(JustInTimeSpawner);
    TRANSIL_DECLARE_FIELD(bool, spawned, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(RoomGenerator*, generator, .Flags(Transil::kFieldPublic));
    // The room the spawned object belongs to (set on the prefab).
    TRANSIL_DECLARE_FIELD(Room*, RoomParent, .Flags(Transil::kFieldPublic));
    void Start();
    void Update();
};

}  // namespace Game
