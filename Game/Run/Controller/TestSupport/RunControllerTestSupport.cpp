/*
 * Builds a small run scene for a test and takes it down again. SetUp loads the content through the
 * base fixture, clears the lane's static state, then wires a filter, a still room controller and a
 * run controller whose curves are made in code. StartRunning carries a test past the opening
 * frames, and StubbornMob gives it a target that outlasts the blows. The tutorial switch and the
 * room controller's instance are static, so TearDown has to reset both or the next test would
 * inherit them.
 */
#include "Game/Run/Controller/TestSupport/RunControllerTestSupport.h"
#include "Game/Framework/ContentTemplates.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Finale/Internal/FinaleParts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"
#include "Game/Run/TestSupport/RunParticlesModule.h"

#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include <gtest/gtest.h>

namespace RunControllerTestSupport {

using GameDataTest::S;

void RunControllerTest::SetUp()
{
    GameDataEngineTest::SetUp();
    // A fatal assertion in the base leaves only the base's own SetUp; without this check the lines
    // below would run on content that failed to load.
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
    m_Run = Object("Run")->AddComponent<Game::InteractionController>();
    m_Run->CharacterParent = Object("Party")->get_transform();
    m_Run->ExCurve = Curve(0.0f, 1.0f);
    m_Run->AttackCurve = Curve(0.0f, 0.0f);
    m_Run->ReturnCurve = Curve(0.0f, 0.0f);
}

void RunControllerTest::AddModules(EngineTestScope::Modules& modules) const
{
    GameDataEngineTest::AddModules(modules);
    modules.push_back(RunTest::kParticlesModule);
}

void RunControllerTest::TearDown()
{
    Game::ThePlayer::IgnoreTutorials = false;
    Game::RoomController::instance = nullptr;
    GameDataEngineTest::TearDown();
}

VexilEngine::GameObject* RunControllerTest::Object(const char* name)
{
    return Transil::New<VexilEngine::GameObject>(S(name));
}

VexilEngine::AnimationCurve* RunControllerTest::Curve(float from, float to)
{
    auto* curve = Transil::New<VexilEngine::AnimationCurve>();
    auto* keys = Transil::Array<VexilEngine::Keyframe>::New(2);
    for (int32_t i = 0; i < 2; ++i) {
        VexilEngine::Keyframe key{};
        key.m_Time = float(i);
        key.m_Value = i == 0 ? from : to;
        // The keys lie 1 apart in time, so the difference is the slope: Curve(0, 1) gets tangents
        // of 1 and rises in a straight line, Curve(0, 0) stays at 0.
        key.m_InTangent = key.m_OutTangent = to - from;
        keys->Set(i, key);
    }
    curve->SetKeys(keys);
    return curve;
}

void RunControllerTest::StartRunning()
{
    Frame(1.0 / 60.0);
    // 1.7 s comes to int(1.7 * 60 + 0.5) = 102 frames, on top of the single frame above.
    Seconds(1.7);
    ASSERT_FALSE(m_Run->doingStartJuice);
}

Game::Mob* RunControllerTest::StubbornMob(const char* name)
{
    Game::Mob* mob = Object("Mob")->AddComponent<Game::Mob>();
    auto* record = Transil::New<Game::MobTemplate>();
    record->MobName = S(name);
    record->AttackInterval = 100000.0f;
    record->AttackDamage = 1.0f;
    record->PhysicalResist = 1.0f;
    record->MagicResist = 1.0f;
    mob->m_Template = record;
    mob->StartHP = mob->CurrentHP = 1000000;
    return mob;
}

}  // namespace RunControllerTestSupport
