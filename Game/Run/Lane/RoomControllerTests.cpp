#include "Game/Profile/ThePlayer.h"
#include "Game/Profile/TutorialSeams.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Lane/JustInTimeSpawner.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/TestSupport/LaneTestSupport.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace RoomControllerTestsFile {

namespace {

using namespace Game;
using VexilEngine::GameObject;
using VexilEngine::Object;
using VexilEngine::Vector3;

class RoomControllerTest : public LaneTest::LaneEngineTest {
protected:
    void SetUp() override
    {
        LaneEngineTest::SetUp();
        MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}});
    }

    int32_t RoomCount()
    {
        int32_t count = 0;
        VexilEngine::Transform* parent = m_Lane->RoomParent->get_transform();
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            if (Object::op_Implicit(parent->GetChild(i)->GetComponent<Room>()))
                ++count;
        return count;
    }

    // Runs frames at 60 a second until the total distance passes the value (at most limit frames).
    void RunTo(float total, int32_t limit = 4000)
    {
        for (int32_t i = 0; i < limit && m_Lane->totalDistanceRan <= total; ++i)
            FramesAt60(1);
    }
};

TEST_F(RoomControllerTest, InitLaysFourRoomsAndTheLaneRunsFourUnitsASecond)
{
    MakeLane();
    ASSERT_EQ(RoomCount(), 4);
    VexilEngine::Transform* parent = m_Lane->RoomParent->get_transform();
    float previous = NAN;
    for (int32_t i = 0, rooms = 0; i < parent->get_childCount(); ++i) {
        Room* room = parent->GetChild(i)->GetComponent<Room>();
        if (!Object::op_Implicit(room))
            continue;
        const float x = room->get_transform()->get_position().x;
        if (rooms++ > 0) {
            EXPECT_NEAR(x - previous, 6.16f, 1e-4f);
        }
        previous = x;
    }
    EXPECT_FLOAT_EQ(m_Lane->SpawnImpetus, Locator::FirstRoomPosition().x + 3.08f - 6.16f);
    std::string names;
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (Object::op_Implicit(parent->GetChild(i)->GetComponent<Room>()))
            names += Transil::String::ToUtf8(parent->GetChild(i)->get_gameObject()->get_name()) + " ";
    EXPECT_EQ(names, "FirstRoom Room0 Room1 Room2 ");

    // Still until the run controller lets it move.
    FramesAt60(30);
    EXPECT_EQ(m_Lane->totalDistanceRan, 0.0f);
    m_Lane->ResumeMoving();
    FramesAt60(1050);                                                    // 17.5 s
    EXPECT_NEAR(m_Lane->totalDistanceRan, 70.0f, 4.0f / 60.0f + 1e-3f);  // within a frame
    EXPECT_EQ(m_Lane->liveDistanceRan, m_Lane->totalDistanceRan);
    // Rooms came on the right and went on the left: never fewer than four ahead, never a pile.
    EXPECT_GE(RoomCount(), 4);
    EXPECT_LE(RoomCount(), 7);
}

TEST_F(RoomControllerTest, TheSegmentCycleMarksSafeZonesAndHoldsTheLiveDistance)
{
    MakeLane();
    m_Lane->ResumeMoving();
    LogCapture log;
    RunTo(70.0f);
    FramesAt60(1);
    EXPECT_EQ(m_Lane->segmentState, SegmentUpdateState::EnteredSafeZone);
    const float liveAtZone = m_Lane->liveDistanceRan;
    RunTo(80.0f);
    FramesAt60(1);
    EXPECT_EQ(m_Lane->segmentState, SegmentUpdateState::ViewingNextZoneInfo);
    EXPECT_TRUE(m_Run->ForcePositiveIncrements);
    RunTo(106.0f);
    FramesAt60(1);
    EXPECT_EQ(m_Lane->segmentState, SegmentUpdateState::RunningToNextSegment);
    EXPECT_FALSE(m_Run->ForcePositiveIncrements);
    EXPECT_EQ(m_Lane->currentSegment, 2);
    EXPECT_NEAR(m_Lane->nextSegementAt, 106.0f + 55.0f, 0.2f);
    // The live distance stood still through the safe zone (at most one frame's step on entering it).
    EXPECT_NEAR(m_Lane->liveDistanceRan - liveAtZone, m_Lane->totalDistanceRan - 106.0f, 0.15f);
    // This scene has no segment panel: said, and the cycle goes on.
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "no DungeonUpdater"), 1);

    // A pause of the run controller freezes everything; a held lane still takes a passed boundary.
    m_Run->ActionPause = true;
    const float total = m_Lane->totalDistanceRan;
    FramesAt60(60);
    EXPECT_EQ(m_Lane->totalDistanceRan, total);
    m_Run->ActionPause = false;
    m_Lane->StopMoving();
    m_Lane->totalDistanceRan = m_Lane->nextSegementAt + 1.0f;
    FramesAt60(1);
    EXPECT_EQ(m_Lane->segmentState, SegmentUpdateState::EnteredSafeZone);

    m_Lane->segmentState = SegmentUpdateState::RunningToNextSegment;
    m_Lane->SetNextSegmentAt(9999);
    m_Lane->ResumeMoving();
    FramesAt60(600);
    EXPECT_EQ(m_Lane->segmentState, SegmentUpdateState::RunningToNextSegment);
}

// With the lesson's prefab the lesson plays and rolls the segment at its end; without it the lane rolls on its own
// (here, with no panel, it says so) rather than stay in its first segment.
TEST_F(RoomControllerTest, ALessonNineProfileGetsTheLessonInsteadOfTheRoll)
{
    for (const bool withPrefab : {true, false}) {
        SCOPED_TRACE(withPrefab ? "with the lesson" : "without its prefab");
        m_Player->data->tutorialsViewed = Transil::Dictionary<int32_t, bool>::New();
        m_Player->data->tutorialsViewed->set_Item(2, true);
        m_Player->data->tutorialsViewed->set_Item(13, true);
        m_ProfilePrefabs->TutorialPrefabs = Transil::List<TutorialBase*>::New();
        for (int32_t i = 0; i < TutorialBase::kLessonCount; ++i)
            m_ProfilePrefabs->TutorialPrefabs->Add(nullptr);
        if (withPrefab) {
            GameObject* lesson = MakeObject("LessonNine");
            lesson->SetActive(false);
            m_ProfilePrefabs->TutorialPrefabs->set_Item(8, lesson->AddComponent<TutorialBase>());
        }
        ThePlayer::IgnoreTutorials = false;
        MakeLane();
        m_Lane->ResumeMoving();
        LogCapture log;
        RunTo(81.0f);
        FramesAt60(1);
        ThePlayer::IgnoreTutorials = true;
        EXPECT_EQ(m_Lane->segmentState, SegmentUpdateState::ViewingNextZoneInfo);
        EXPECT_EQ(m_Run->ForcePositiveIncrements, !withPrefab);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "no DungeonUpdater"), withPrefab ? 0 : 1);
        if (!withPrefab)
            break;
        for (TutorialBase* lesson : *Object::FindObjectsOfType<TutorialBase>())
            Object::DestroyImmediate(lesson->get_gameObject());
        Object::DestroyImmediate(m_Lane->get_gameObject());
        m_Run->ForcePositiveIncrements = false;
    }
}

// The rooms Init lays come before the generator's Start: in the first three dungeons they bring no traps lesson
// (nor its trap) to a profile that has not had it, while a later dungeon's first rooms do.
TEST_F(RoomControllerTest, TheFirstRoomsOfTheFirstDungeonsBringNoTrapsLesson)
{
    for (const int32_t index : {1, 2, 3}) {
        SCOPED_TRACE(index);
        MakeDungeon(index, {{"Imp", 10}, {"Kobold", 20}});
        m_Player->data->tutorialsViewed = Transil::Dictionary<int32_t, bool>::New();
        m_Player->data->tutorialsViewed->set_Item(2, true);
        m_ProfilePrefabs->TutorialPrefabs = Transil::List<TutorialBase*>::New();
        for (int32_t i = 0; i < TutorialBase::kLessonCount; ++i)
            m_ProfilePrefabs->TutorialPrefabs->Add(nullptr);
        GameObject* lesson = MakeObject("LessonThirteen");
        lesson->SetActive(false);
        m_ProfilePrefabs->TutorialPrefabs->set_Item(12, lesson->AddComponent<TutorialBase>());
        GameObject* trap = MakeObject("TrapPrefab");
        trap->get_transform()->set_parent(m_PrefabHolder->get_transform());
        m_Prefabs->TrapPrefab = trap;
        trap->AddComponent<TrapFlyer>();
        const int32_t trapsBefore = Object::FindObjectsOfType<TrapFlyer>()->Length();
        ThePlayer::IgnoreTutorials = false;
        MakeLane();
        ThePlayer::IgnoreTutorials = true;
        // A later dungeon's first room brings the immune trap of the lesson.
        EXPECT_EQ(Object::FindObjectsOfType<TrapFlyer>()->Length() > trapsBefore, index > 2);
        if (index <= 2) {
            EXPECT_EQ(Object::FindObjectsOfType<TutorialBase>()->Length(), 0);
        }
        for (TrapFlyer* flyer : *Object::FindObjectsOfType<TrapFlyer>())
            Object::DestroyImmediate(flyer->get_gameObject());
        for (TutorialBase* spawned : *Object::FindObjectsOfType<TutorialBase>())
            Object::DestroyImmediate(spawned->get_gameObject());
        Object::DestroyImmediate(m_Lane->get_gameObject());
        Object::DestroyImmediate(m_Rooms->get_gameObject());
        m_Rooms = nullptr;
        Object::DestroyImmediate(lesson);
    }
}

TEST_F(RoomControllerTest, WithoutAGeneratorInitSaysSoAndKeepsTheDungeon)
{
    auto* lane = MakeObject("Lane")->AddComponent<RoomController>();
    LogCapture log;
    lane->Init(m_Dungeon);
    EXPECT_EQ(lane->m_PreparedFor, m_Dungeon);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "the scene has no RoomGenerator"), 1);
    FramesAt60(2);  // an unbuilt lane's frames do nothing
}

TEST_F(RoomControllerTest, AMarkerSpawnsOnceWhenItIsLeftOfTheSpawnLine)
{
    MakeLane();
    m_Rooms->TutorialCollidables->Enqueue(nullptr);
    m_Rooms->TutorialCollidables->Enqueue(nullptr);
    auto marker = [this](float x) {
        GameObject* holder = MakeObject("Marker");
        holder->get_transform()->set_position(Vector3{x, 0.0f, 0.0f});
        auto* spawner = holder->AddComponent<JustInTimeSpawner>();
        spawner->RoomParent = m_Lane->LastGeneratedRoom;
        return holder;
    };
    GameObject* waiting = marker(Locator::SpawnAtX() + 1.0f);
    GameObject* ready = marker(Locator::SpawnAtX() - 1.0f);
    FramesAt60(2);
    EXPECT_FALSE(Object::op_Implicit(ready));
    EXPECT_TRUE(Object::op_Implicit(waiting));
    EXPECT_EQ(m_Rooms->TutorialCollidables->get_Count(), 1);
    waiting->get_transform()->set_position(Vector3{Locator::SpawnAtX() - 0.5f, 0.0f, 0.0f});
    FramesAt60(2);
    EXPECT_FALSE(Object::op_Implicit(waiting));
    EXPECT_EQ(m_Rooms->TutorialCollidables->get_Count(), 0);
}

}  // namespace

}  // namespace RoomControllerTestsFile
