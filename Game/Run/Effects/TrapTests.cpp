// Traps: the kinds by dungeon and lesson, the flight held by a paused run, the drop, and the disarms.
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/Quest.h"
#include "Game/Profile/QuestEvents.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Effects/TestSupport/EffectsTestSupport.h"
#include "Game/Run/Effects/TrapFlyer.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace TrapTestsFile {

using namespace Game;
using SceneObject = VexilEngine::Object;
using VexilEngine::GameObject;

namespace {

Transil::String* S(const char* text) { return Transil::String::New(text); }
std::string U(Transil::String* text) { return Transil::String::ToUtf8(text); }

// The tests step frames of 0.05 s and count on the flight's timetable: reached after 2.6 s,
// released after 3.2 s and fired after about 4.51 s, all at a time modifier of 1.
class TrapTest : public EffectsTest::EffectsEngineTest {
protected:
    // A flyer made as the rooms make it: far off-screen, typed and sent off at its first frame.
    TrapFlyer* SpawnTrap()
    {
        GameObject* holder = MakeObject("Trap");
        holder->get_transform()->set_position(VexilEngine::Vector3{5000.0f, 5000.0f, 0.0f});
        // The flyer's Start has not run when this returns: a test steps a frame before it reads
        // TrapType, and can set fields such as immune before then.
        return holder->AddComponent<TrapFlyer>();
    }
};

TEST_F(TrapTest, EachKindHasItsNameAndItsTileAndTheDungeonsDrawTheirKinds)
{
    // Each row is checked both ways, from type to name and from name to tile, so the two functions
    // cannot drift apart unnoticed.
    const struct {
        TileType type;
        const char* name;
        const char* tile;
    } kinds[] = {{TileType::Sword, "Sword Trap", "Tile_Sword"},
                 {TileType::Staff, "Shock Trap", "Tile_Staff"},
                 {TileType::Key, "Ice Trap", "Tile_Key"},
                 {TileType::Shield, "Disarm Trap", "Tile_Shield"}};
    for (const auto& kind : kinds) {
        EXPECT_EQ(U(TrapFlyer::TileTypeToTrapName(kind.type)), kind.name);
        EXPECT_EQ(U(TrapFlyer::TrapNameToTileName(S(kind.name))), kind.tile);
    }
    // The fallbacks: a tile type with no trap, a name in the wrong case and a null name.
    EXPECT_EQ(U(TrapFlyer::TileTypeToTrapName(TileType::Crate)), "???");
    EXPECT_EQ(U(TrapFlyer::TrapNameToTileName(S("sword trap"))), "??");
    EXPECT_EQ(U(TrapFlyer::TrapNameToTileName(nullptr)), "??");

    using Kinds = std::vector<TileType>;
    const Kinds early{TileType::Key, TileType::Sword};
    const Kinds seventh{TileType::Shield, TileType::Staff, TileType::Shield,
                        TileType::Staff,  TileType::Key,   TileType::Sword};
    const Kinds late{TileType::Shield, TileType::Staff, TileType::Key, TileType::Sword};
    // The indexes sit on both sides of each change of list: 6 is the last early dungeon, 7 has a
    // list of its own and 8 is the first late one.
    const std::pair<int32_t, Kinds> byDungeon[] = {{0, early},   {1, early}, {6, early},
                                                   {7, seventh}, {8, late},  {10, late}};
    for (const auto& [dungeon, expected] : byDungeon)
        EXPECT_EQ(TrapFlyer::CandidateTypes(dungeon), expected) << dungeon;
}

TEST_F(TrapTest, UntilTheTrapsLessonEveryTrapIsAnIceTrap)
{
    MakeDungeon("Gallery", 10);
    for (bool lessonSeen : {false, true}) {
        SCOPED_TRACE(lessonSeen);
        // The fixture's tests otherwise run with lessons ignored. The flag is static and outlives
        // this test, so it is set back to true at the end.
        ThePlayer::IgnoreTutorials = false;
        m_Player->data->tutorialsViewed->Clear();
        if (lessonSeen)
            m_Player->SetTutorialDone(13, true);
        std::map<TileType, int> seen;
        for (int i = 0; i < 40; ++i) {
            TrapFlyer* trap = SpawnTrap();
            Frame();
            ++seen[trap->TrapType];
            SceneObject::Destroy(trap->get_gameObject());
        }
        // The chance that 40 independent draws miss at least one of four equal kinds is about 4 x
        // 0.75^40, or 4 in 100,000.
        if (lessonSeen)
            EXPECT_EQ(seen.size(), 4u);  // 40 draws of four equal kinds
        else
            EXPECT_EQ(seen[TileType::Key], 40);
    }
    ThePlayer::IgnoreTutorials = true;
}

TEST_F(TrapTest, APausedRunHoldsTheTrapInTheAirAndItDropsOnceLetGo)
{
    MakeDungeon("Pyramid", 1);
    TrapFlyer* trap = SpawnTrap();
    Frame();
    // GoAs must have registered the flyer with the run by the end of its first frame.
    ASSERT_TRUE(m_Run->ActiveTraps != nullptr && m_Run->ActiveTraps->Contains(trap));
    m_Run->ActionPause = true;
    Frames(200, 0.05);  // 10 s held
    EXPECT_FALSE(trap->reached);
    m_Run->ActionPause = false;
    // 60 frames are 3.0 s: past the 2.6 s approach but well short of the drop, so reached is set
    // and triggered is not.
    Frames(60, 0.05);  // 2.6 s heading, then over the party
    EXPECT_TRUE(trap->reached);
    EXPECT_FALSE(trap->triggered);
    // 40 more frames bring the unpaused flight to about 5 s, beyond the 4.51 s at which the
    // payload fires.
    Frames(40, 0.05);  // the dip, the drop and the effect
    EXPECT_TRUE(trap->released);
    EXPECT_TRUE(trap->triggered);
    EXPECT_FALSE(trap->disarmed);  // no modifier lowers the dodge chance: never dodged
}

TEST_F(TrapTest, ADisarmStopsTheFlightUnlessTheTrapIsImmuneOrAlreadyFired)
{
    MakeDungeon("Pyramid", 1);
    struct Case {
        bool immune;
        float secondsBefore;  // of flight before the disarm
        bool disarmed;
    };
    // The times pick out the stages: 1.0 s is mid-approach, 3.8 s falls after the release but
    // before the drop, and 6.0 s is after the effect has fired, when a disarm must change nothing.
    const Case cases[] = {{false, 1.0f, true}, {false, 3.8f, true}, {true, 1.0f, false}, {false, 6.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsBefore);
        TrapFlyer* trap = SpawnTrap();
        trap->immune = c.immune;
        Frame();
        Frames(static_cast<int>(c.secondsBefore / 0.05f), 0.05);
        trap->Disarm(true);
        EXPECT_EQ(trap->disarmed, c.disarmed);
        // Another 6 s, enough for a flight that was not stopped to reach its drop even from the
        // 1.0 s case.
        Frames(120, 0.05);
        // A disarmed trap never fires; an immune one flies on and fires.
        EXPECT_EQ(trap->triggered, !c.disarmed);
        // A disarmed flyer may have finished its exit and destroyed itself by now, so it is
        // checked before it is destroyed here.
        if (SceneObject::op_Implicit(trap))
            SceneObject::Destroy(trap->get_gameObject());
        Frame();
    }
}

TEST_F(TrapTest, EachPayloadHitsThePartyItsOwnWay)
{
    MakeDungeon("Jail", 4);
    m_Player->ShieldMaxAmount = 3;
    Frame();
    m_Run->currentShield = 3;
    // The effects are added straight to plain objects, with no flyer and no particle system; the
    // next frame runs their Start, which is where they act.
    MakeObject("Ice")->AddComponent<KeyTrapEffect>();
    MakeObject("Shock")->AddComponent<StaffTrapEffect>();
    MakeObject("Disarm")->AddComponent<ShieldTrapEffect>();
    Frame();
    EXPECT_NEAR(m_Run->FreezeTime, 9.0f, 1e-4);
    EXPECT_TRUE(m_Run->Shocked);
    // A lower bound, 0.1 s under the 10 s that the staff effect passes in.
    EXPECT_GE(m_Run->ShockTime, 9.9f);
    EXPECT_EQ(m_Run->currentShield, 1);  // 3 x 0.7 = 2.1 shields taken, truncated to 2
}

// What the quests hear of a trap: its end once, disarmed or fired, and nothing of a silent disarm.
TEST_F(TrapTest, TheQuestsHearOfADisarmOrADropButNotOfASilentDisarm)
{
    MakeDungeon("Pyramid", 1);
    struct Heard {
        int count = 0;
        bool disarmed = false;
        bool reached = false;
    };
    // The handler below captures nothing, so what it records has to live in static storage. It is
    // reset for each case.
    static Heard heard;
    auto* quest = Transil::New<Quest>();
    quest->OnTrapTerminated = Game::QuestEventHandlerFor<Game::TrapTerminatedData>([](TrapTerminatedData* data) {
        ++heard.count;
        heard.disarmed = data->wasDisarmed;
        heard.reached = data->ReachedPlayer;
    });
    // The quest hears of traps through the dungeon's list of included quests, so it has to be in
    // there before the first trap flies.
    m_Dungeon->CurrentlyIncludedQuests->Add(quest);
    const struct {
        const char* name;
        int disarm;  // 0 none (it drops), 1 a match, 2 silent
        int count;
        bool disarmed;
    } cases[] = {{"drop", 0, 1, false}, {"match", 1, 1, true}, {"segment", 2, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard = Heard{};
        TrapFlyer* trap = SpawnTrap();
        // One second of flight, so both disarms strike during the approach and neither trap has
        // reached the party.
        Frames(20, 0.05);
        if (c.disarm != 0)
            trap->Disarm(c.disarm == 2);
        // Five more seconds let the undisturbed trap drop, and would expose a second report from a
        // disarmed one.
        Frames(100, 0.05);
        EXPECT_EQ(heard.count, c.count);
        EXPECT_EQ(heard.disarmed, c.disarmed);
        EXPECT_EQ(heard.reached, c.disarm == 0);
        if (SceneObject::op_Implicit(trap))
            SceneObject::Destroy(trap->get_gameObject());
        Frame();
    }
}

}  // namespace

}  // namespace TrapTestsFile
