/*
 * Checks the pacing rules of a run by building a RoomGenerator on a lane that stands still and
 * asking it directly what it would spawn. The dungeon, with any quests a test needs, is laid out
 * before the generator starts, because the starting thresholds and the list of pending quests
 * depend on both. After that a test moves the run along by writing distances, counters or the
 * segment state straight into the generator and its controller. Rules that involve chance are
 * checked over many rolls, or with a counter set so that chance cannot decide.
 */
#include "Game/Framework/ContentTemplates.h"
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/Framework/Quest.h"
#include "Game/Framework/Repository.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/CorridorCollidable.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Lane/RoomGenerator.h"
#include "Game/Run/Lane/TestSupport/LaneTestSupport.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace RoomGeneratorTestsFile {

namespace {

using namespace Game;
using Transil::String;
using VexilEngine::GameObject;

// A null template becomes readable text, so a failed comparison prints "(null)" instead of
// dereferencing it.
std::string Name(MobTemplate* mob) { return mob != nullptr ? String::ToUtf8(mob->MobName) : "(null)"; }

class RoomGeneratorTest : public LaneTest::LaneEngineTest {
protected:
    // A generator in the open part of a segment at that live distance (a controller that does not move).
    RoomGenerator* Running(float liveDistance)
    {
        RoomGenerator* generator = MakeGenerator();
        // The controller is published as the instance before Init and Start run, so the generator
        // starts at the wanted distance. Both distances begin equal; tests that need them apart
        // change one afterwards, the live distance for bosses and the total distance for the final
        // artifact.
        auto* controller = MakeObject("Lane")->AddComponent<RoomController>();
        controller->liveDistanceRan = liveDistance;
        controller->totalDistanceRan = liveDistance;
        RoomController::instance = controller;
        generator->Init();
        generator->Start();
        return generator;
    }
};

// Covers the values that starting the generator derives from the dungeon index, and which quests
// it takes up as pending.
TEST_F(RoomGeneratorTest, ArtifactDistancesAndTrapsFollowTheDungeonIndex)
{
    struct Case {
        int32_t index;
        float allowed, forced;
        bool traps;
    };
    // The allowed distance fits 10 + 5 * index up to index 3 (3 gives 25) and 40 + 5 * index from
    // index 5 (5 gives 65), so the rows on both sides of that jump matter. Traps begin between
    // index 2 and index 3.
    const Case kCases[] = {{0, 10, 25, false}, {2, 20, 39, false}, {3, 25, 46, true},
                           {5, 65, 88, true},  {9, 85, 106, true}, {10, 90, 113, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        MakeDungeon(c.index, {{"Rat", 5}, {"Bat", 6}});
        // Only the first of these three may be counted: the second artifact quest is already done
        // and the third is of another type. The expected count stays 1 in each pass, so quests of
        // an earlier pass must not carry over.
        IncludeQuest(QuestType::Artifact, false, "Sling");
        IncludeQuest(QuestType::Artifact, true, "Done Already");
        IncludeQuest(QuestType::Capture, false);
        RoomGenerator* generator = Running(0);
        EXPECT_EQ(generator->PendingArtifactQuests->get_Count(), 1);
        EXPECT_FLOAT_EQ(generator->ArtifactsAllowedAfter, c.allowed);
        EXPECT_FLOAT_EQ(generator->ForceArtifactBy, c.forced);
        // 999999 is the countdown of a dungeon without traps. With traps, the first one is due
        // after 6 to 11 rooms.
        EXPECT_EQ(generator->RoomsBeforeNextTrap == 999999, !c.traps);
        if (c.traps) {
            EXPECT_GE(generator->RoomsBeforeNextTrap, 6);
            EXPECT_LT(generator->RoomsBeforeNextTrap, 12);
        }
    }
}

TEST_F(RoomGeneratorTest, TheFirstTwoMonstersAreNeverTheStrongestEvenOnAChartOfOnlyIt)
{
    // Ogre and Troll tie at 80, but only the one kept as StrongestNonBoss is barred at the start;
    // the loop below would accept a Troll.
    MakeDungeon(4, {{"Imp", 10}, {"Ogre", 80}, {"Troll", 80}, {"Kobold", 20}});
    RoomGenerator* generator = Running(0);
    EXPECT_EQ(Name(generator->StrongestNonBoss), "Ogre");  // ties keep the first met
    for (int32_t run = 0; run < 40; ++run) {
        // Alternates between 0 and 1 monsters spawned, the two counts for which the strongest is
        // refused.
        generator->spawnedMobs = run % 2;
        // Starts true so that the check after the call proves the flag is written, not merely left
        // alone.
        bool wanderer = true;
        EXPECT_NE(generator->ChooseMobTemplate(wanderer), generator->StrongestNonBoss);
        EXPECT_FALSE(wanderer);
    }
    // With two monsters already out the bar is lifted, so in 200 rolls the Ogre has to turn up at
    // least once.
    generator->spawnedMobs = 2;
    std::set<std::string> later;
    for (int32_t run = 0; run < 200; ++run) {
        bool wanderer = false;
        later.insert(Name(generator->ChooseMobTemplate(wanderer)));
    }
    EXPECT_TRUE(later.count("Ogre"));

    // A chart of nothing but the strongest: the reroll gives up and keeps it.
    MakeDungeon(4, {{"Lonely Giant", 50}});
    // Rerolling until another monster came up would never end on this chart, so the number of
    // rerolls has to be bounded.
    RoomGenerator* lonely = Running(0);
    bool wanderer = false;
    EXPECT_EQ(Name(lonely->ChooseMobTemplate(wanderer)), "Lonely Giant");
}

TEST_F(RoomGeneratorTest, TheBossComesByChanceFromSeventyAndIsForcedByQuests)
{
    // Without a boss the dungeon keeps rolling ordinary monsters past 70.
    MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}}, /*bossless=*/true);
    RoomGenerator* bossless = Running(500);
    // Past the first two monsters, so the reroll of the strongest plays no part in this test.
    bossless->spawnedMobs = 5;
    for (int32_t run = 0; run < 100; ++run) {
        bool wanderer = false;
        ASSERT_NE(bossless->ChooseMobTemplate(wanderer), nullptr);
    }
    // The threshold moves only when a boss comes, so after 100 ordinary monsters it is still 70.
    EXPECT_FLOAT_EQ(bossless->BossesAllowedAfter, 70);

    // Below 70 never; past it the chance grows one point a monster until the boss comes.
    MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}});
    RoomGenerator* chance = Running(60);
    chance->spawnedMobs = 5;
    for (int32_t run = 0; run < 100; ++run) {
        bool wanderer = false;
        ASSERT_FALSE(chance->ChooseMobTemplate(wanderer)->IsBoss);
    }
    // Still 93 after 100 calls: below the threshold the chance does not build up. A higher number
    // means a rarer boss, and 100 rules it out, as the quest cases below rely on.
    EXPECT_EQ(chance->statefulBossRoll, 93);
    // The distance is read again on each call, so moving the controller is enough to open the boss
    // window.
    chance->controller->liveDistanceRan = 75;
    int32_t spawns = 0;
    bool wanderer = false;
    while (!chance->ChooseMobTemplate(wanderer)->IsBoss)
        ASSERT_LT(++spawns, 100);
    EXPECT_EQ(chance->statefulBossRoll, 98);
    // The next window opens at 140 wherever the boss appeared: here it came at 75, in the forced
    // cases below at 71 or 90.5.
    EXPECT_FLOAT_EQ(chance->BossesAllowedAfter, 140);

    struct Case {
        bool early;
        float distance;
        bool forced;
    };
    // A quest with EarlyBoss forces the boss just past 70: not at 70, but at 71. Without it 71 is
    // still too soon and 90.5 is far enough.
    const Case kCases[] = {{true, 70, false}, {true, 71, true}, {false, 71, false}, {false, 90.5f, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.early) + " " + std::to_string(c.distance));
        MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}});
        Quest* quest = IncludeQuest(QuestType::Capture, false);
        quest->BossForce = true;
        quest->EarlyBoss = c.early;
        RoomGenerator* generator = Running(c.distance);
        generator->statefulBossRoll = 100;  // no boss by chance
        generator->spawnedMobs = 3;
        EXPECT_EQ(generator->ChooseMobTemplate(wanderer)->IsBoss, c.forced);
        EXPECT_FLOAT_EQ(generator->BossesAllowedAfter, c.forced ? 140 : 70);
    }
}

// At the ends of the range the neighbour index is clamped, so a dungeon can be its own neighbour:
// for index 1 the previous is max(0, 1) = 1, and for index 10 the next is min(11, 10) = 10.
TEST_F(RoomGeneratorTest, WanderersComeFromExistingNeighboursAtBothEnds)
{
    for (int32_t index = 1; index <= 10; ++index)
        if (index != 1 && index != 10)
            AddDungeonTemplate(("Middle" + std::to_string(index)).c_str(), index);
    struct Case {
        int32_t index;
        const char* previous;
        const char* next;
    };
    // The played dungeons supply indices 1 and 10 themselves.
    const Case kCases[] = {{1, "Played1 One", "Middle2 One"}, {10, "Middle9 One", "Played10 One"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        MakeDungeon(c.index, {{"Imp", 10}, {"Kobold", 20}});
        RoomGenerator* generator = Running(0);
        generator->LoadWanderCharts();
        ASSERT_NE(generator->PreviousRollchart, nullptr);
        ASSERT_NE(generator->NextRollchart, nullptr);
        // A fixed position on the chart makes the result repeatable. The expected names belong to
        // the dungeon templates, not to the Imp and Kobold chart of the run.
        EXPECT_EQ(Name(generator->PreviousRollchart->get_Item(40)), c.previous);
        EXPECT_EQ(Name(generator->NextRollchart->get_Item(40)), c.next);
        // A wanderer is rolled once the window opens, and the first roll after one never is.
        int32_t wanderers = 0;
        // Carries the previous result into the next pass, where two wanderers in a row would fail.
        bool last = false;
        for (int32_t run = 0; run < 300; ++run) {
            bool wanderer = false;
            ASSERT_NE(generator->RollMob(wanderer), nullptr);
            EXPECT_FALSE(last && wanderer);
            wanderers += wanderer;
            last = wanderer;
        }
        EXPECT_GT(wanderers, 0);
    }
    EXPECT_EQ(RoomGenerator::PreviousWanderIndex(1), 1);
    EXPECT_EQ(RoomGenerator::NextWanderIndex(10), 10);
}

TEST_F(RoomGeneratorTest, AfterFourSpawnsInARowTheFifthIsRefused)
{
    MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}});
    // So far along that every roll beats the threshold.
    RoomGenerator* generator = Running(100000);
    LogCapture log;
    // Four grants exceed the 3 named in the log message, so the fifth call is refused and sets the
    // count back to 0. That is why the sixth call is granted again and the message appears just
    // once.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(generator->ShouldSpawn()) << i;
    EXPECT_FALSE(generator->ShouldSpawn());
    EXPECT_EQ(generator->SpawnsInARow, 0);
    EXPECT_TRUE(generator->ShouldSpawn());
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "more than 3 in a row"), 1);
    // Outside the open part of a segment nothing spawns.
    generator->controller->segmentState = SegmentUpdateState::EnteredSafeZone;
    EXPECT_FALSE(generator->ShouldSpawn());
}

// The order in which quests are added does not decide: "East Wind" is added first, yet it is held
// back while another artifact is pending.
TEST_F(RoomGeneratorTest, TheFinalArtifactComesLastAndOnlyPastTwoHundredFifty)
{
    MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}});
    IncludeQuest(QuestType::Artifact, false, "East Wind");
    IncludeQuest(QuestType::Artifact, false, "Sling");
    RoomGenerator* generator = Running(1000);
    EXPECT_TRUE(generator->ShouldSpawnArtifact());  // past ForceArtifactBy
    GameObject* room = MakeObject("SomeRoom");
    auto* holder = room->AddComponent<Room>();
    MakePrefabs();
    generator->SpawnArtifact(holder, VexilEngine::Vector3{1, 2, 3});
    auto* crate = room->get_transform()->GetComponentInChildren<CorridorArtifact>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(String::ToUtf8(crate->ContainedArtifact), "Sling");
    // The z of the given position (3) is replaced by the layer of the room's objects.
    EXPECT_FLOAT_EQ(crate->get_transform()->get_position().z, Layers::ActiveRoomObjects);
    // The next forced artifact is due 80 further on: 1000 + 80.
    EXPECT_FLOAT_EQ(generator->ForceArtifactBy, 1080);

    // Only the total distance is moved back. The limit is strict, so 250 is refused while 250.5 is
    // enough, even though ForceArtifactBy still stands at 1080.
    generator->controller->totalDistanceRan = 250;
    EXPECT_FALSE(generator->ShouldSpawnArtifact());
    generator->controller->totalDistanceRan = 250.5f;
    EXPECT_TRUE(generator->ShouldSpawnArtifact());
    generator->SpawnArtifact(holder, VexilEngine::Vector3{});
    // With no quest left the forced distance is put out of reach, so no further artifact is asked
    // for.
    EXPECT_FLOAT_EQ(generator->ForceArtifactBy, 100000000.0f);
    EXPECT_FALSE(generator->ShouldSpawnArtifact());
    LogCapture log;
    // Asking with an empty list must log a message and return, not fail.
    generator->SpawnArtifact(holder, VexilEngine::Vector3{});
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Asked to spawn artifact, but we dont have any"), 1);
}

TEST_F(RoomGeneratorTest, DoodadRollsEndWhateverTheDungeonOffers)
{
    MakeDungeon(4, {{"Imp", 10}});
    // Init and Start are left out: rolling a doodad needs only the dungeon and its specification.
    RoomGenerator* generator = MakeGenerator();
    auto* spec = MakeObject("Spec")->AddComponent<GauntletDungeonSpecification>();
    spec->dungeonDoodads = Transil::List<DoodadDefinition*>::New();
    m_Dungeon->spec = spec;
    EXPECT_EQ(generator->RollDoodad(), nullptr);  // none: a bare room
    auto doodad = [](const char* sprite) {
        auto* d = Transil::New<DoodadDefinition>();
        d->spriteName = String::New(sprite);
        return d;
    };
    spec->dungeonDoodads->Add(doodad("Pillar"));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(String::ToUtf8(generator->RollDoodad()->spriteName), "Pillar");  // one: repeats are accepted
    spec->dungeonDoodads->Add(doodad("Skull"));
    spec->dungeonDoodads->Add(doodad("Urn"));
    // The last roll above was a Pillar and the generator remembers it, so even the first of these
    // rolls must differ.
    std::string previous = "Pillar";
    for (int32_t i = 0; i < 50; ++i) {
        const std::string now = String::ToUtf8(generator->RollDoodad()->spriteName);
        EXPECT_NE(now, previous);
        previous = now;
    }
}

TEST_F(RoomGeneratorTest, TheFirstTutorialRunPlaysItsScript)
{
    // An empty record of viewed tutorials, with tutorials not ignored, makes this count as the
    // first tutorial run.
    m_Player->data->tutorialsViewed = Transil::Dictionary<int32_t, bool>::New();
    ThePlayer::IgnoreTutorials = false;
    MakeDungeon(1, {{"Imp", 10}});
    RoomGenerator* generator = Running(0);
    // The script is already queued by now. The flag is static, so it is set back at once to keep
    // it from affecting other tests.
    ThePlayer::IgnoreTutorials = true;
    ASSERT_EQ(generator->TutorialCollidables->get_Count(), 41);
    std::vector<std::string> named;
    auto* queue = generator->TutorialCollidables;
    // Each entry goes back to the end after it is read, so after 41 steps the queue has its
    // original order for the spawn below.
    for (int32_t i = 0; i < 41; ++i) {
        String* entry = queue->Dequeue();
        if (entry != nullptr)
            named.push_back(std::to_string(i) + ":" + String::ToUtf8(entry));
        queue->Enqueue(entry);
    }
    const std::vector<std::string> expected = {"2:Mummy",    "8:Pharoah", "12:Chest", "22:Chest",       "23:Asp",
                                               "26:Pharoah", "30:Mummy",  "34:Chest", "40:White Dragon"};
    EXPECT_EQ(named, expected);
    // A null entry takes the marker without a spawn and without asking whether to spawn.
    generator->controller->segmentState = SegmentUpdateState::EnteredSafeZone;
    GameObject* room = MakeObject("SomeRoom");
    // The first name sits at position 2, so this call takes the null entry at position 0. The
    // queue shrinks from 41 to 40 although the safe zone would refuse an ordinary spawn.
    generator->JustInTimeSpawn(room->AddComponent<Room>(), VexilEngine::Vector3{});
    EXPECT_EQ(generator->TutorialCollidables->get_Count(), 40);
    EXPECT_EQ(room->get_transform()->GetComponentInChildren<CorridorArtifact>(), nullptr);
}

TEST_F(RoomGeneratorTest, TheBoardWeighsMonstersAgainstChestsAndTheKindJustSpawnedStartsBehind)
{
    MakeDungeon(4, {{"Imp", 10}, {"Kobold", 20}});
    MakePrefabs();
    RoomGenerator* generator = Running(100000);
    GameObject* roomHolder = MakeObject("SomeRoom");
    Room* room = roomHolder->AddComponent<Room>();
    // Returns the chests in the room so far, not just those of this batch; a count of 0 therefore
    // only takes stock.
    auto spawnKinds = [&](int32_t count) {
        int32_t chests = 0;
        for (int32_t i = 0; i < count; ++i) {
            // Without this reset the limit on spawns in a row would refuse some markers, and ten
            // calls would not give ten objects.
            generator->SpawnsInARow = 0;
            generator->JustInTimeSpawn(room, VexilEngine::Vector3{1, 2, 3});
        }
        VexilEngine::Transform* t = roomHolder->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i)
            chests += VexilEngine::Object::op_Implicit(t->GetChild(i)->GetComponent<Chest>());
        return chests;
    };
    LayOut({"KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK"});
    EXPECT_GE(spawnKinds(10), 8);  // one in ten is a free pick
    EXPECT_EQ(roomHolder->get_transform()->get_childCount(), 10);
    EXPECT_FLOAT_EQ(roomHolder->get_transform()->GetChild(0)->get_position().z, Layers::ActiveRoomObjects);
    // A board of swords: from now on mostly monsters, the chests' lead spent first.
    LayOut({"SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"});
    // The chests of the first batch are still in the room, so they are counted here and subtracted
    // below.
    const int32_t before = spawnKinds(0);
    EXPECT_LE(spawnKinds(10) - before, 2);
    EXPECT_EQ(generator->UnlockBonus, 0);  // a monster came last: the chests start from 0
}

TEST_F(RoomGeneratorTest, TrapRoomsComeEverySoManyRoomsAndOnlyWhileRunning)
{
    MakeDungeon(4, {{"Imp", 10}});
    MakePrefabs();
    GameObject* trapPrefab = MakeObject("TrapPrefab");
    trapPrefab->get_transform()->set_parent(m_PrefabHolder->get_transform());
    trapPrefab->AddComponent<TrapFlyer>();
    m_Prefabs->TrapPrefab = trapPrefab;
    RoomGenerator* generator = Running(0);
    auto traps = [] { return static_cast<int32_t>(VexilEngine::Object::FindObjectsOfType<TrapFlyer>()->Length()); };
    const int32_t none = traps();  // the prefab's own, under the inactive holder, is not found
    // Counts down 3, 2, 1 over two calls without a trap. The call in the safe zone leaves it at 1,
    // and the next running call builds the trap.
    generator->RoomsBeforeNextTrap = 3;
    generator->TrapRoom();
    generator->TrapRoom();
    EXPECT_EQ(traps(), none);
    generator->controller->segmentState = SegmentUpdateState::EnteredSafeZone;
    generator->TrapRoom();  // a safe zone neither counts nor builds
    EXPECT_EQ(generator->RoomsBeforeNextTrap, 1);
    generator->controller->segmentState = SegmentUpdateState::RunningToNextSegment;
    generator->TrapRoom();
    EXPECT_EQ(traps(), none + 1);
    // The countdown is rolled anew after a trap, now from 1 to 13 rooms, a wider range than the 6
    // to 11 at the start.
    EXPECT_GE(generator->RoomsBeforeNextTrap, 1);
    EXPECT_LT(generator->RoomsBeforeNextTrap, 14);
}

}  // namespace

}  // namespace RoomGeneratorTestsFile
