#include "Game/Run/Lane/RoomController.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Run/Lane/RoomGenerator.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

TRANSIL_DEFINE_ENUM(Game::SegmentUpdateState, "", "SegmentUpdateState", "Game")
{
    b.Value("RunningToNextSegment", 0).Value("EnteredSafeZone", 1).Value("ViewingNextZoneInfo", 2);
}

namespace Game {

using VexilEngine::Object;

TRANSIL_DEFINE_CLASS(Room, "", "Room", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(RoomController, "", "RoomController", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_FIELD(generator).Flags(Transil::kFieldPublic);
    TRANSIL_FIELD(CurrentDungeon).Flags(Transil::kFieldPublic);
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Get);
    TRANSIL_METHOD(Init);
    TRANSIL_METHOD(AppendRoom);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(StopMoving);
    TRANSIL_METHOD(ResumeMoving);
    TRANSIL_METHOD(NudgeBy);
    TRANSIL_METHOD(SetNextSegmentAt);
    TRANSIL_METHOD(ShouldSpawnArtifact);
}

TRANSIL_DEFINE_CLASS(SpecialRoom, "", "SpecialRoom", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

TRANSIL_DEFINE_CLASS(TheCorridor, "", "TheCorridor", "Game", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(Update);
}

RoomController* RoomController::instance = nullptr;

void Room::Update() {}

void RoomController::Ctor()
{
    RoomXSize = 6.16f;
    MoveSpeed = 1.0f;
    nextSegementAt = 70.0f;
    distanceBetweenSegments = 55.0f;
    currentSegment = 1;
    segmentState = SegmentUpdateState::RunningToNextSegment;
}

RoomController* RoomController::Get()
{
    if (!Object::op_Implicit(instance))
        instance = Object::FindObjectOfType<RoomController>();
    return instance;
}

void RoomController::Init(Dungeon* dungeon)
{
    CurrentDungeon = dungeon;
    m_PreparedFor = dungeon;
}

void RoomController::AppendRoom() {}

void RoomController::Update() {}

void RoomController::UpdateSegmentCycle() {}

void RoomController::NudgeBy(float, float, float) {}

void SpecialRoom::Start() {}

void TheCorridor::Start() {}

}  // namespace Game
