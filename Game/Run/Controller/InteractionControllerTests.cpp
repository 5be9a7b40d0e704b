#include "Game/Framework/TestSupport/GameDataTestSupport.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/Locator.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Game::CharacterState;
using Game::InteractionController;
using Game::TileType;
using GameDataTest::S;

// A run scene of the controller's own pieces: the profile and content, the filter, the lane's room controller
// (standing still), the party's root and the controller with a linear place curve and flat lunge curves.
class RunControllerTest : public GameDataTest::GameDataEngineTest {
protected:
    void SetUp() override
    {
        GameDataEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        Game::ThePlayer::IgnoreTutorials = true;
        // The lane remembers its rooms across tests otherwise.
        Game::RoomController::instance = nullptr;
        m_Repository = LoadedRepository();
        m_Player = Game::ThePlayer::Get();
        m_Player->ShieldMaxAmount = 11;
        m_Player->ShieldsPerMatch = 1;
        m_Filter = Object("Filter")->AddComponent<Game::Filter>();
        m_Rooms = Object("Rooms")->AddComponent<Game::RoomController>();
        m_Rooms->MoveSpeed = 0.0f;
        m_Rooms->RoomParent = Object("RoomParent");
        m_Run = Object("Run")->AddComponent<InteractionController>();
        m_Run->CharacterParent = Object("Party")->get_transform();
        m_Run->ExCurve = Curve(0.0f, 1.0f);
        m_Run->AttackCurve = Curve(0.0f, 0.0f);
        m_Run->ReturnCurve = Curve(0.0f, 0.0f);
    }
    void TearDown() override
    {
        Game::ThePlayer::IgnoreTutorials = false;
        GameDataEngineTest::TearDown();
    }

    static VexilEngine::GameObject* Object(const char* name) { return Transil::New<VexilEngine::GameObject>(S(name)); }
    static VexilEngine::AnimationCurve* Curve(float from, float to)
    {
        auto* curve = Transil::New<VexilEngine::AnimationCurve>();
        auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
        for (int32_t i = 0; i < 2; ++i) {
            VexilEngine::Keyframe key{};
            key.m_Time = float(i);
            key.m_Value = i == 0 ? from : to;
            key.m_InTangent = key.m_OutTangent = to - from;
            keys->Set(i, key);
        }
        curve->SetKeys(keys);
        return curve;
    }
    // Frames at 60 a second.
    void Seconds(double seconds) { Frames(int(std::lround(seconds * 60.0)), 1.0 / 60.0); }
    // Start, and the start animation over.
    void StartRunning()
    {
        Frame(1.0 / 60.0);
        Seconds(1.7);
        ASSERT_FALSE(m_Run->doingStartJuice);
    }
    // A monster that never dies of the party's blows and never strikes.
    Game::Mob* StubbornMob(const char* name = "Goblin")
    {
        Game::Mob* mob = Object("Mob")->AddComponent<Game::Mob>();
        auto* record = Transil::New<Game::MobTemplate>();
        record->MobName = S(name);
        record->AttackInterval = 100000.0f;
        record->AttackDamage = 1.0f;
        mob->m_Template = record;
        mob->StartHP = mob->CurrentHP = 1000000;
        return mob;
    }

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Game::Filter* m_Filter = nullptr;
    Game::RoomController* m_Rooms = nullptr;
    InteractionController* m_Run = nullptr;
};

TEST_F(RunControllerTest, RunningTakesProgressFromHalfToTheCapIn22Seconds)
{
    StartRunning();
    EXPECT_NEAR(m_Run->Progress, 0.5f, 0.005f);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Running);
    Seconds(11.1);
    EXPECT_NEAR(m_Run->Progress, 0.7f, 0.002f);
    Seconds(11.2);
    EXPECT_FLOAT_EQ(m_Run->Progress, 0.9f);
    Seconds(5.0);
    EXPECT_FLOAT_EQ(m_Run->Progress, 0.9f);
    // The party stands where its progress says.
    const float left = Game::Locator::LevelFailPosition().x;
    const float right = Game::Locator::RankUpPosition().x;
    EXPECT_NEAR(m_Run->CharacterParent->get_position().x, left + (right - left) * 0.9f, 0.001f);
}

TEST_F(RunControllerTest, TheHoldUpRateGrowsWithTheDistanceUpToItsCap)
{
    StartRunning();
    struct Case {
        float distance, rate;
    };
    const Case kCases[] = {{0.0f, 0.012f}, {50.0f, 0.016675f}, {100.0f, 0.023f}, {200.0f, 0.03f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.distance);
        m_Rooms->totalDistanceRan = c.distance;
        Frame(1.0 / 60.0);
        EXPECT_NEAR(m_Run->DecrementMultiplier, c.rate, 1e-6f);
    }
}

TEST_F(RunControllerTest, WhileRunningAMatchOnlyDisarmsThawsAndShields)
{
    StartRunning();
    auto* trap = Object("Trap")->AddComponent<Game::TrapFlyer>();
    trap->TrapType = TileType::Sword;
    auto* immune = Object("Immune")->AddComponent<Game::TrapFlyer>();
    immune->TrapType = TileType::Sword;
    immune->immune = true;
    m_Run->RegisterTrap(trap);
    m_Run->RegisterTrap(immune);
    m_Run->NotifyAction(TileType::Sword, 3, 1);
    EXPECT_TRUE(trap->disarmed);
    EXPECT_EQ(m_Run->ActiveTraps->get_Count(), 1);
    m_Run->NotifyAction(TileType::Shield, 4, 2);  // (4 + 2 - 3) x 1
    EXPECT_EQ(m_Run->currentShield, 3);
    EXPECT_EQ(m_Run->QueuedCount(), 0);
    EXPECT_EQ(m_Run->heardActions->get_Count(), 2);
    m_Filter->RegisterEffect(S("Vulnerability"));
    m_Run->NotifyAction(TileType::Shield, 5, 1);
    EXPECT_EQ(m_Run->currentShield, 3);
}

TEST_F(RunControllerTest, EngagedAttacksAreTakenOneAtATimeAndMisfitsDropped)
{
    StartRunning();
    Game::Mob* mob = StubbornMob();
    m_Run->PotentiallyEngage(mob);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);
    m_Run->NotifyAction(TileType::Key, 3, 1);  // a key cannot hurt a monster
    for (int i = 0; i < 3; ++i)
        m_Run->NotifyAction(TileType::Sword, 3, 1);
    EXPECT_EQ(m_Run->QueuedCount(), 4);
    Frame(1.0 / 60.0);
    EXPECT_EQ(m_Run->QueuedCount(), 3);  // the key went without effect
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);
    Frame(1.0 / 60.0);
    EXPECT_EQ(m_Run->QueuedCount(), 2);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Acting);
    // Lunge, pose and return: the queue waits.
    Seconds(0.8);
    EXPECT_EQ(m_Run->QueuedCount(), 2);
    Seconds(0.2);
    EXPECT_EQ(m_Run->QueuedCount(), 1);
    // Held up: progress falls at the hold-up rate.
    EXPECT_LT(m_Run->Progress, 0.5f);
}

TEST_F(RunControllerTest, ShieldsAbsorbHitsAndTheWitchIgnoresThem)
{
    StartRunning();
    struct Case {
        const char* what;
        int32_t shields;
        float damage;
        bool witch;
        int32_t shieldsAfter;
        bool costs;
    };
    const Case kCases[] = {
        {"5 against 5", 5, 5.0f, false, 0, false},   {"6 against 5", 5, 6.0f, false, 0, false},
        {"6 against none", 0, 6.0f, false, 0, true}, {"2 against 5", 5, 2.0f, false, 3, false},
        {"the witch", 5, 6.0f, true, 5, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        m_Run->EngagedCollidable = c.witch ? StubbornMob("Witch") : nullptr;
        m_Run->currentShield = c.shields;
        m_Run->Progress = 0.5f;
        EXPECT_EQ(m_Run->NotifyEnemyHasHitPlayer(c.damage), c.costs);
        EXPECT_EQ(m_Run->currentShield, c.shieldsAfter);
        // (the hit's own progress step adds a frame of running)
        EXPECT_NEAR(m_Run->Progress, c.costs ? 0.5f - c.damage * 0.012f : 0.5f, 5e-4f);
    }
    // Shocked, a hit does 1.3 times the damage.
    m_Run->EngagedCollidable = nullptr;
    m_Run->ShockPlayer(6.0f);
    m_Run->ShockPlayer(6.0f);
    EXPECT_FLOAT_EQ(m_Run->ShockTime, 12.0f);
    m_Run->currentShield = 0;
    m_Run->Progress = 0.5f;
    m_Run->NotifyEnemyHasHitPlayer(10.0f);
    EXPECT_NEAR(m_Run->Progress, 0.5f - 13.0f * 0.012f, 5e-4f);
    Seconds(12.1);
    EXPECT_FALSE(m_Run->Shocked);
}

TEST_F(RunControllerTest, OnlyMatchesBreakTheIce)
{
    StartRunning();
    m_Run->FreezeCharacter(4.0f);
    EXPECT_TRUE(m_Run->frozen);
    const float before = m_Run->Progress;
    Seconds(5.0);
    EXPECT_TRUE(m_Run->frozen);
    EXPECT_LT(m_Run->Progress, before);          // frozen, the party loses ground even while running
    m_Run->NotifyAction(TileType::Sword, 3, 1);  // strikes the ice only: 1
    Seconds(0.3);
    EXPECT_FLOAT_EQ(m_Run->FreezeTime, 3.0f);
    EXPECT_EQ(m_Run->QueuedCount(), 0);
    m_Run->NotifyAction(TileType::Staff, 5, 1);  // 3
    Seconds(0.3);
    EXPECT_FALSE(m_Run->frozen);
    EXPECT_FLOAT_EQ(m_Run->FreezeTime, 0.0f);
}

TEST_F(RunControllerTest, TheShellLastsTenSecondsAndReactsOnlyWithAToken)
{
    StartRunning();
    m_Run->ShellUp();
    EXPECT_FLOAT_EQ(m_Run->ShellTime, 10.0f);
    EXPECT_FALSE(m_Run->Shelled);
    Seconds(10.1);
    EXPECT_LE(m_Run->ShellTime, 0.0f);
    m_Filter->GrantToken(S("ShellBurning"));
    m_Run->ShellUp();
    EXPECT_TRUE(m_Run->Shelled);
    Seconds(10.1);
    EXPECT_FALSE(m_Run->Shelled);
}

TEST_F(RunControllerTest, ProgressAtZeroEndsTheRunUnlessTheLessonForbidsIt)
{
    StartRunning();
    m_Run->TutorialExceptions = Game::TutorialState::FullRestriction;
    m_Run->Progress = 0.0f;
    m_Run->CurrentCharacterState = CharacterState::Engaged;
    Seconds(0.5);
    EXPECT_FALSE(m_Run->dead);
    // The hammerhorn's protection holds progress at 0.1 even while held up.
    m_Run->DoruzaroreProtect = true;
    Seconds(0.5);
    EXPECT_GE(m_Run->Progress, 0.1f);
    m_Run->DoruzaroreProtect = false;
    m_Run->TutorialExceptions = Game::TutorialState::None;
    m_Run->TilesSmashed = 7;
    const int32_t smashedBefore = m_Player->data->TotalTilesSmashed;
    m_Run->Progress = 0.0f;
    Frame(1.0 / 60.0);
    EXPECT_TRUE(m_Run->dead);
    EXPECT_TRUE(m_Run->ActionPause);
    EXPECT_EQ(m_Player->data->TotalTilesSmashed, smashedBefore + 7);
    const float time = m_Run->TotalTimeRunning;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(m_Run->TotalTimeRunning, time);
}

TEST_F(RunControllerTest, TheSegmentStaysOutOfReachUntilItsQuestIsDone)
{
    Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(m_Rooms->nextSegementAt, 9999.0f);
    EXPECT_EQ(m_Run->TutorialExceptions, Game::TutorialState::None);
}

}  // namespace
