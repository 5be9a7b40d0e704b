/*
 * Scrolls the corridor and turns the distance run into a cycle of segments. Init puts the first
 * room, an indicator and three more rooms under one parent, and Update moves that parent left.
 * When the indicator falls behind SpawnImpetus it jumps one room to the right and AppendRoom adds
 * a room, while old rooms destroy themselves. UpdateSegmentCycle reads the same distance to open a
 * safe zone, start the modifier roll and set the next target. Init has to come first, because
 * AppendRoom needs its generator and last room.
 */
#include "Game/Run/Lane/RoomController.h"

#include "Game/Framework/DungeonModel.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Lane/CorridorFlash.h"
#include "Game/Run/Lane/DungeonUpdater.h"
#include "Game/Run/Lane/RoomGenerator.h"
#include "Game/Run/Locator.h"
#include "Game/Run/RunPrefabs.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/String.h"

// The states run in this order and then return to the first.
TRANSIL_DEFINE_ENUM(Game::SegmentUpdateState, "", "SegmentUpdateState", "Game")
{
    b.Value("RunningToNextSegment", 0).Value("EnteredSafeZone", 1).Value("ViewingNextZoneInfo", 2);
}

namespace Game {

using Transil::String;
using VexilEngine::Color;
using VexilEngine::Debug;
using VexilEngine::Object;
using VexilEngine::Vector3;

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

void Room::Update()
{
    // The room is carried by its parent, so its world position falls as the lane scrolls although
    // the room never moves itself.
    if (get_transform()->get_position().x < SelfDestructX)
        Object::Destroy(get_gameObject());
}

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
    generator = Object::FindObjectOfType<RoomGenerator>();
    if (!Object::op_Implicit(generator)) {
        // Leaving here keeps generator null, and Update tests it before it appends, so the lane
        // stays unbuilt instead of failing every frame.
        Debug::LogError(String::New("RoomController: the scene has no RoomGenerator; the lane is not built"), this);
        return;
    }
    generator->CurrentDungeon = dungeon;
    generator->Init();
    RoomXSize = 6.16f;
    LastGeneratedRoom = generator->GetInitialRoom();
    VexilEngine::Transform* first = LastGeneratedRoom->get_transform();
    first->set_position(Locator::FirstRoomPosition());
    VexilEngine::Transform* indicator = Transil::CheckNull(SpawnIndicator)->get_transform();
    indicator->set_position(first->get_position());
    // Half a room to the right of the first room, with the threshold a full room left of that. For
    // a first room at x 0 the indicator starts at 3.08 and the threshold is -3.08, so one room is
    // added for every 6.16 run.
    indicator->Translate(Vector3{3.08f, 0.0f, -0.1f});
    SpawnImpetus = indicator->get_position().x - 6.16f;
    VexilEngine::Transform* parent = Transil::CheckNull(RoomParent)->get_transform();
    parent->set_position(Vector3{SpawnImpetus, first->get_position().y, first->get_position().z});
    // The parent is placed before anything is attached, since moving it afterwards would drag the
    // first room and the indicator along.
    first->set_parent(parent);
    indicator->set_parent(parent);
    if (Object::op_Implicit(LeftMask))
        LeftMask->get_transform()->set_localPosition(Locator::CorridorLeftMask());
    if (Object::op_Implicit(RightMask))
        RightMask->get_transform()->set_localPosition(Locator::CorridorRightMask());
    for (int32_t i = 0; i < 3; ++i)
        AppendRoom();
}

void RoomController::AppendRoom()
{
    Room* room = Transil::CheckNull(generator)->GetRoom();
    // Measured from where the last room is now, so the rooms join without a gap however far the
    // lane has scrolled in this frame.
    const Vector3 last = Transil::CheckNull(LastGeneratedRoom)->get_transform()->get_position();
    room->get_transform()->set_position(Vector3{last.x + RoomXSize, last.y, Layers::Corridor});
    room->get_transform()->set_parent(Transil::CheckNull(RoomParent)->get_transform());
    LastGeneratedRoom = room;
}

// At most one state is left per call. With the starting values the safe zone begins past 70, the
// flash and roll come past 80, and the cycle closes past 106; with a modifier of 1 the next target
// is then about 161.
void RoomController::UpdateSegmentCycle()
{
    switch (segmentState) {
    case SegmentUpdateState::RunningToNextSegment:
        if (totalDistanceRan > nextSegementAt)
            segmentState = SegmentUpdateState::EnteredSafeZone;
        break;
    case SegmentUpdateState::EnteredSafeZone: {
        if (totalDistanceRan <= nextSegementAt + 10.0f)
            break;
        InteractionController* run = InteractionController::Get();
        if (Object::op_Implicit(run))
            run->ClearTraps();
        RunPrefabs* prefabs = RunPrefabs::Get();
        if (Object::op_Implicit(prefabs) && Object::op_Implicit(prefabs->CorridorFlashPrefab))
            Object::Instantiate<CorridorFlash>(prefabs->CorridorFlashPrefab)->Go(false, Color::get_green());
        segmentState = SegmentUpdateState::ViewingNextZoneInfo;
        // The segment lesson, when it plays, starts the roll itself; without its prefab the run rolls on its own
        // rather than stay in its first segment.
        if (TutorialBase::SpawnUnlessDone(9) == nullptr) {
            DungeonUpdater* updater = DungeonUpdater::Get();
            // The new segment is announced here, but currentSegment is raised when the cycle
            // closes, hence the + 1: the first roll shows segment 2.
            if (Object::op_Implicit(updater))
                updater->RollNewSegment(currentSegment + 1);
            else
                Debug::LogError(String::New("RoomController: no DungeonUpdater in the scene; no modifier rolled"),
                                this);
            if (Object::op_Implicit(run))
                run->ForcePositiveIncrements = true;
        }
        break;
    }
    case SegmentUpdateState::ViewingNextZoneInfo: {
        if (totalDistanceRan <= nextSegementAt + 36.0f)
            break;
        // Cleared whether the roll was started here or by the lesson.
        if (InteractionController* run = InteractionController::Get(); Object::op_Implicit(run))
            run->ForcePositiveIncrements = false;
        Filter* filter = Filter::Get();
        const float mod = Object::op_Implicit(filter) ? filter->DistanceToNextSegmentMod() : 1.0f;
        // Counted from the distance already run, not from the old target, so the stretch through
        // the safe zone does not shorten the next segment.
        nextSegementAt = totalDistanceRan + distanceBetweenSegments * mod;
        ++currentSegment;
        segmentState = SegmentUpdateState::RunningToNextSegment;
        break;
    }
    }
}

void RoomController::Update()
{
    InteractionController* run = InteractionController::Get();
    // A pause holds the segment cycle, spawning and scrolling together, whereas a false moving
    // flag stops just the scrolling further down.
    if (Object::op_Implicit(run) && run->ActionPause)
        return;
    UpdateSegmentCycle();
    if (Object::op_Implicit(SpawnIndicator) && Object::op_Implicit(generator) &&
        SpawnIndicator->get_transform()->get_position().x < SpawnImpetus) {
        SpawnIndicator->get_transform()->Translate(Vector3{RoomXSize, 0.0f, 0.0f});
        AppendRoom();
    }
    if (moving && Object::op_Implicit(RoomParent)) {
        // A MoveSpeed of 1 means 4 units a second, so a room of 6.16 passes in about 1.5 seconds.
        const float step = VexilEngine::Time::get_deltaTime() * MoveSpeed * 4.0f;
        RoomParent->get_transform()->Translate(Vector3{-step, 0.0f, 0.0f});
        totalDistanceRan += step;
        // This second distance leaves out the safe zone, while totalDistanceRan keeps growing
        // through all three states.
        if (segmentState == SegmentUpdateState::RunningToNextSegment)
            liveDistanceRan += step;
    }
}

// Shifts rooms and indicator together without counting as distance, so a nudge brings no segment
// closer, though it can carry the indicator over the spawn threshold.
void RoomController::NudgeBy(float x, float y, float z)
{
    Transil::CheckNull(RoomParent)->get_transform()->Translate(Vector3{x, y, z});
}

void SpecialRoom::Start()
{
    Repository* repository = Repository::Get();
    // Without a repository the room counts as locked, and both its content and its collider are
    // switched off.
    const bool unlocked = Object::op_Implicit(repository) && repository->IsThisRoomUnlocked(RoomName);
    if (Object::op_Implicit(ActiveParent))
        ActiveParent->SetActive(unlocked);
    if (Object::op_Implicit(NavCollider))
        NavCollider->set_enabled(unlocked);
}

void TheCorridor::Start() { get_transform()->set_position(Locator::CorridorPosition()); }

}  // namespace Game
