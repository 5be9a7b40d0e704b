#pragma once
// The lane of a run: a row of rooms under one parent that scrolls right to left past the party while it runs
// (4 x MoveSpeed units a second), a new room appended whenever the spawn indicator has come one room width left,
// the total distance and the live distance (only while running to the next segment), and the segment cycle: a
// safe zone every so many units, where a green flash marks it, the traps are cleared and a new modifier is rolled
// before running resumes. Also the one room (its floor sprite, gone once scrolled off), the hub's optional rooms
// and the corridor backdrop.
#include "Packages/SpriteToolkit/Sprite.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"

namespace Game {

struct Dungeon;
struct RoomGenerator;

enum class SegmentUpdateState : int32_t { RunningToNextSegment = 0, EnteredSafeZone = 1, ViewingNextZoneInfo = 2 };

}  // namespace Game

TRANSIL_DECLARE_ENUM(Game::SegmentUpdateState);

namespace Game {

// One room instance of the lane.
struct Room : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Room);
    // The floor and wall sprite: its bounds give the room's width and bottom.
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, CorridorSprite, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, SelfDestructX, .Flags(Transil::kFieldPublic));
    void Ctor() { SelfDestructX = -20.0f; }
    void Start() {}
    // Destroys the room once its world x is below SelfDestructX.
    void Update();
};

struct RoomController : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(RoomController);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, SpawnIndicator, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Room*, LastGeneratedRoom, .Flags(Transil::kFieldPublic));
    // Recorded in the .cpp: the generator's and the dungeon's headers reach back to this one.
    RoomGenerator* generator;
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, RoomParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, RoomXSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, SpawnImpetus, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, MoveSpeed, .Flags(Transil::kFieldPublic));
    Dungeon* CurrentDungeon;
    TRANSIL_DECLARE_FIELD(bool, moving, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, LeftMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, RightMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, totalDistanceRan, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, liveDistanceRan, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, nextSegementAt, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, distanceBetweenSegments, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, currentSegment, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(SegmentUpdateState, segmentState, .Flags(Transil::kFieldPublic));
    // The dungeon the rooms were last prepared for (the scene start-up's check).
    TRANSIL_DECLARE_FIELD(VexilEngine::TransilBehaviour*, m_PreparedFor);
    static RoomController* instance;

    void Ctor();
    // The cached instance, refound when it is gone.
    static RoomController* Get();
    // Hands the dungeon to the generator, places the first room and the indicator, and appends three rooms.
    // A scene without a generator logs an error and prepares nothing more.
    void Init(Dungeon* dungeon);
    void AppendRoom();
    void Update();
    void StopMoving() { moving = false; }
    void ResumeMoving() { moving = true; }
    // Moves the rooms without counting distance.
    void NudgeBy(float x, float y, float z);
    void SetNextSegmentAt(float value) { nextSegementAt = value; }
    bool ShouldSpawnArtifact() { return true; }

private:
    void UpdateSegmentCycle();
};

// An optional room of the boat hub, shown only when unlocked.
struct SpecialRoom : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SpecialRoom);
    TRANSIL_DECLARE_FIELD(Transil::String*, RoomName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, ActiveParent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, NavCollider, .Flags(Transil::kFieldPublic));
    void Start();
    void Update() {}
};

// The corridor backdrop, placed by the layout.
struct TheCorridor : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(TheCorridor);
    TRANSIL_DECLARE_FIELD(SpriteToolkit::sk2dSprite*, corridorContainer, .Flags(Transil::kFieldPublic));
    void Start();
    void Update() {}
};

}  // namespace Game
