#pragma once
// The run controller's fixture: the content and a fresh profile (tutorials off), the modifier filter, the lane's
// room controller standing still (its rooms under "RoomParent", none generated), the party's root and the
// controller with a linear place curve and flat lunge curves; frames at 60 a second; particle systems.
#include "Game/Framework/Repository.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Finale/Internal/FinaleParts.h"
#include "Game/Profile/ThePlayer.h"
#include "Game/Run/Controller/Filter.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Lane/RoomController.h"

namespace RunControllerTestSupport {

class RunControllerTest : public GameDataTest::GameDataEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The party's shock and shell wear particle systems.
    void AddModules(EngineTestScope::Modules& modules) const override;

    static VexilEngine::GameObject* Object(const char* name);
    // A two-key curve from `from` at 0 to `to` at 1.
    static VexilEngine::AnimationCurve* Curve(float from, float to);
    void Seconds(double seconds) { Frames(int(seconds * 60.0 + 0.5), 1.0 / 60.0); }
    // The first frame (Start) and the start animation over.
    void StartRunning();
    // A monster that never dies of the party's blows and never strikes.
    Game::Mob* StubbornMob(const char* name = "Goblin");

    Game::Repository* m_Repository = nullptr;
    Game::ThePlayer* m_Player = nullptr;
    Game::Filter* m_Filter = nullptr;
    Game::RoomController* m_Rooms = nullptr;
    Game::InteractionController* m_Run = nullptr;
};

}  // namespace RunControllerTestSupport
