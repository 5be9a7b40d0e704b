/*
 * Drives the run's interaction controller through scripted situations and checks what it exposes:
 * progress, character state, shields, the attack queue, timers and worn particles. Most tests call
 * StartRunning, plant state by writing public fields, call the same entry points the game uses,
 * then step simulated time with Frame, Frames or Seconds. Stepping matters because queued attacks,
 * timers and coroutines take effect as frames pass, while shields and hits change at the call. The
 * last test needs no controller: it compares positions in the scene and prefab JSON with Locator's
 * layout.
 */
#include "Game/Framework/GameEnums.h"
#include "Game/Framework/PrefabManager.h"
#include "Game/TestSupport/GameDataTestSupport.h"
#include "Game/Hub/Finale/Internal/FinaleParts.h"
#include "Game/Run/Controller/InteractionController.h"
#include "Game/Run/Controller/TestSupport/RunControllerTestSupport.h"
#include "Game/Run/Effects/TrapFlyer.h"
#include "Game/Run/Foes/Chest.h"
#include "Game/Run/Foes/Mob.h"
#include "Game/Run/Locator.h"
#include "Game/Run/TestSupport/RunContentJson.h"

#include "Packages/SpriteToolkit/Sprite.h"
#include "Packages/SpriteToolkit/SpriteAnimation.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace InteractionControllerTestsFile {

namespace {

using Game::CharacterState;
using Game::InteractionController;
using Game::TileType;
using GameDataTest::S;

using RunControllerTestSupport::RunControllerTest;

TEST_F(RunControllerTest, RunningTakesProgressFromHalfToTheCapIn22Seconds)
{
    StartRunning();
    EXPECT_NEAR(m_Run->Progress, 0.5f, 0.005f);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Running);
    // A climb of 0.4 in 22 s is about 0.01818 a second, so 11.1 s add about 0.202, which the
    // tolerance around 0.7 allows for.
    Seconds(11.1);
    EXPECT_NEAR(m_Run->Progress, 0.7f, 0.002f);
    // By now 22.3 s have passed, which would give about 0.905 without a limit; the exact
    // comparison with 0.9 shows the cap holding.
    Seconds(11.2);
    EXPECT_FLOAT_EQ(m_Run->Progress, 0.9f);
    Seconds(5.0);
    EXPECT_FLOAT_EQ(m_Run->Progress, 0.9f);
    // The party stands where its progress says.
    const float left = Game::Locator::LevelFailPosition().x;
    const float right = Game::Locator::RankUpPosition().x;
    // Progress is a linear place between the fail position (0) and the rank-up position (1), so at
    // the cap the party stands nine tenths of the way along.
    EXPECT_NEAR(m_Run->CharacterParent->get_position().x, left + (right - left) * 0.9f, 0.001f);
}

TEST_F(RunControllerTest, TheHoldUpRateGrowsWithTheDistanceUpToItsCap)
{
    StartRunning();
    struct Case {
        float distance, rate;
    };
    // The rise steepens with distance: the first 50 add 0.004675 and the next 50 add 0.006325, so
    // a straight line would miss the middle case. The last case sits on the cap of 0.03.
    const Case kCases[] = {{0.0f, 0.012f}, {50.0f, 0.016675f}, {100.0f, 0.023f}, {200.0f, 0.03f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.distance);
        // The rate is recomputed during a frame, so the distance is planted first and the rate
        // read after one step.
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
    // An immune trap of the matching type is passed over and stays registered, which is why one
    // trap remains after the sword match.
    immune->immune = true;
    m_Run->RegisterTrap(trap);
    m_Run->RegisterTrap(immune);
    m_Run->NotifyAction(TileType::Sword, 3, 1);
    EXPECT_TRUE(trap->disarmed);
    EXPECT_EQ(m_Run->ActiveTraps->get_Count(), 1);
    m_Run->NotifyAction(TileType::Shield, 4, 2);  // (4 + 2 - 3) x 1
    EXPECT_EQ(m_Run->currentShield, 3);
    // While running, a match acts at once and leaves nothing in the attack queue, yet both matches
    // are recorded as heard.
    EXPECT_EQ(m_Run->QueuedCount(), 0);
    EXPECT_EQ(m_Run->heardActions->get_Count(), 2);
    // With this effect a shield match adds nothing. Otherwise 5 + 1 - 3 would have added three
    // more shields.
    m_Filter->RegisterEffect(S("Vulnerability"));
    m_Run->NotifyAction(TileType::Shield, 5, 1);
    EXPECT_EQ(m_Run->currentShield, 3);
    // The next segment forgets the rest (an immune trap's disarm is the trap's own rule).
    m_Run->ClearTraps();
    // ClearTraps empties the list whatever the traps answer, so the immune one is no longer
    // tracked either.
    EXPECT_EQ(m_Run->ActiveTraps->get_Count(), 0);
}

TEST_F(RunControllerTest, CompletionsBoostAndOnlyTheEngagedOneResumesTheRun)
{
    StartRunning();
    Game::Mob* engaged = StubbornMob();
    Game::Mob* other = StubbornMob();
    m_Run->PotentiallyEngage(engaged);
    // Suspending the passing of time on progress leaves the boosts as the one thing that moves it,
    // so they can be compared to a millionth.
    m_Run->SuspendProgressChanges = true;
    m_Run->Progress = 0.4f;
    m_Run->NotifyComponentComplete(other);
    // Finishing a collidable the party is not engaged with still pays the boost of 0.1.
    EXPECT_NEAR(m_Run->Progress, 0.5f, 1e-6f);
    Seconds(2.0);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);  // not the engaged one: no resume
    // With this token the boost grows from 0.1 to 0.105, taking 0.5 to 0.605.
    m_Filter->GrantToken(S("SwordMomentum"));
    m_Run->NotifyComponentComplete(engaged);
    EXPECT_NEAR(m_Run->Progress, 0.605f, 1e-6f);
    // The resume is delayed, so the state is sampled on both sides of it: still engaged at 1.2 s,
    // running by 1.4 s.
    Seconds(1.2);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);
    Seconds(0.2);  // 1.3 s after
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Running);
    EXPECT_EQ(m_Run->EngagedCollidable, nullptr);
    // A boost to a minimum lifts a low progress to it, a higher one by it.
    m_Run->SuspendProgressChanges = true;
    m_Run->Progress = 0.02f;
    m_Run->BoostToMin(0.1f);
    EXPECT_NEAR(m_Run->Progress, 0.12f, 1e-6f);
    m_Run->Progress = 0.0f;
    m_Run->BoostToMin(0.1f);
    EXPECT_NEAR(m_Run->Progress, 0.1f, 1e-6f);
}

TEST_F(RunControllerTest, EngagedAttacksAreTakenOneAtATimeAndMisfitsDropped)
{
    StartRunning();
    Game::Mob* mob = StubbornMob();
    m_Run->PotentiallyEngage(mob);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);
    m_Run->NotifyAction(TileType::Key, 3, 1);  // a key cannot hurt a monster
    // The key is already first in the queue, so these three swords bring the count to four and
    // have to wait behind it.
    for (int i = 0; i < 3; ++i)
        m_Run->NotifyAction(TileType::Sword, 3, 1);
    EXPECT_EQ(m_Run->QueuedCount(), 4);
    // A frame takes one entry from the front. The key is used up without starting an action, so
    // the very next frame can take a sword.
    Frame(1.0 / 60.0);
    EXPECT_EQ(m_Run->QueuedCount(), 3);  // the key went without effect
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);
    Frame(1.0 / 60.0);
    EXPECT_EQ(m_Run->QueuedCount(), 2);
    // A fitting attack changes the state to Acting, and that state is what keeps the other two
    // swords queued.
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Acting);
    // Lunge, pose and return: the queue waits.
    Seconds(0.8);
    EXPECT_EQ(m_Run->QueuedCount(), 2);
    // About one second after the blow began the party is ready again and the next sword leaves the
    // queue.
    Seconds(0.2);
    EXPECT_EQ(m_Run->QueuedCount(), 1);
    // Held up: progress falls at the hold-up rate.
    EXPECT_LT(m_Run->Progress, 0.5f);
}

// While the party is held its place stays and the lane stands off by the party's offset from its progress
// position: the lane's shift follows the progress lost, however many frames it is held (it used to be shifted by
// the whole offset every frame, and ran away with the engaged monster).
TEST_F(RunControllerTest, AHeldPartyShiftsTheLaneByItsProgressLostOnly)
{
    StartRunning();
    m_Run->PotentiallyEngage(StubbornMob());
    VexilEngine::Transform* lane = m_Rooms->RoomParent->get_transform();
    const float laneAt = lane->get_position().x;
    const float partyAt = m_Run->CharacterParent->get_position().x;
    // The spans add up to one and then four seconds held. An error repeated every frame would grow
    // between the two checks, whereas the right shift matches at both.
    for (double seconds : {1.0, 3.0}) {
        SCOPED_TRACE(seconds);
        Seconds(seconds);
        // This is how far the place for the current progress lies behind the spot where the party
        // was stopped, so it is negative once progress has dropped.
        const float offset = m_Run->GetPositionForProgress(m_Run->Progress).x - partyAt;
        EXPECT_LT(offset, 0.0f);  // progress fell
        EXPECT_NEAR(lane->get_position().x - laneAt, offset, 1e-4f);
        // The party itself must not move at all; the lane carries the whole shift.
        EXPECT_FLOAT_EQ(m_Run->CharacterParent->get_position().x, partyAt);
    }
}

TEST_F(RunControllerTest, AnAttackForAGoneCollidableIsReportedAndDropped)
{
    StartRunning();
    Game::Mob* mob = StubbornMob();
    m_Run->PotentiallyEngage(mob);
    m_Run->NotifyAction(TileType::Sword, 3, 1);
    m_Run->NotifyAction(TileType::Sword, 4, 1);
    // Immediate destruction makes the mob gone before the next frame, while the controller still
    // counts itself as engaged and holds two attacks for it.
    VexilEngine::Object::DestroyImmediate(mob->get_gameObject());
    // The capture starts before the frames run, as the two reports are logged while they do.
    LogCapture log;
    Frames(2, 1.0 / 60.0);  // one attack a frame, each dropped
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "I'm engaged but dont have a collidable"), 2);
    EXPECT_EQ(m_Run->QueuedCount(), 0);
    // Dropping the attacks does not release the party: it stays engaged until something else
    // resumes the run.
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Engaged);
    // The name lookup has to cope with an engaged collidable that no longer exists and answers
    // with a placeholder.
    EXPECT_EQ(Transil::String::ToUtf8(m_Run->GetSafeEngagedName()), "None");
    m_Run->EngagedCollidable = Object("Chest")->AddComponent<Game::Chest>();
    EXPECT_EQ(Transil::String::ToUtf8(m_Run->GetSafeEngagedName()), "Chest");
}

TEST_F(RunControllerTest, ADecisiveBlowMovesThePartyOnAndRunsAgain)
{
    StartRunning();
    Game::Mob* mob = StubbornMob();
    // One hit point against a minimum damage of 4 makes the blow deadly whatever the damage roll
    // gives.
    mob->StartHP = mob->CurrentHP = 1;
    m_Player->SwordMinDamage = 4;
    m_Player->SwordMaxDamage = 7;
    m_Run->PotentiallyEngage(mob);
    Seconds(0.5);
    // Taken after half a second of being held, so it already includes the ground lost and is the
    // base for the gain checked below.
    const float held = m_Run->Progress;
    m_Run->NotifyAction(TileType::Sword, 3, 1);
    Frame(1.0 / 60.0);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Acting);
    Seconds(0.2);
    // Shortly after the blow the party may still be moving on, with progress suspended, or may
    // already be running; either is accepted.
    EXPECT_TRUE(m_Run->SuspendProgressChanges || m_Run->CurrentCharacterState == CharacterState::Running);
    // The blow must win at least 0.075 of progress; the 0.001 is slack for what the frames in
    // between take away.
    EXPECT_GE(m_Run->Progress, held + 0.075f - 0.001f);
    // Two seconds are enough for the move to finish, after which no trace of the fight may remain:
    // no engaged collidable and no suspension.
    Seconds(2.0);
    EXPECT_EQ(m_Run->CurrentCharacterState, CharacterState::Running);
    EXPECT_EQ(m_Run->EngagedCollidable, nullptr);
    EXPECT_FALSE(m_Run->SuspendProgressChanges);
}

TEST_F(RunControllerTest, DoublesAndCountersComeOnlyWithTheirTokens)
{
    StartRunning();
    m_Run->PotentiallyEngage(StubbornMob());
    constexpr int32_t kMatches = 2000;  // at 1 in 100, no double in all of them is a chance of 2e-9
    for (int32_t i = 0; i < kMatches; ++i)
        m_Run->NotifyAction(TileType::Sword, 3, 1);
    // No frame is stepped anywhere in this test after the engagement, so nothing leaves the queue
    // and its length is an exact count of what was added.
    EXPECT_EQ(m_Run->QueuedCount(), kMatches);
    m_Filter->GrantToken(S("SwordDoubles"));
    for (int32_t i = 0; i < kMatches; ++i)
        m_Run->NotifyAction(TileType::Sword, 3, 1);
    // Two batches of 2000 were requested, so whatever lies beyond 4000 was added by doubling. At 1
    // in 100 about 20 are expected, and the limits of 1 to 99 leave wide room for chance.
    const int32_t doubles = m_Run->QueuedCount() - 2 * kMatches;
    EXPECT_GT(doubles, 0);
    EXPECT_LT(doubles, kMatches / 20);
    m_Filter->GrantToken(S("StaffDoubles"));
    const int32_t before = m_Run->QueuedCount();
    for (int32_t i = 0; i < 200; ++i)
        m_Run->NotifyAction(TileType::Key, 3, 1);  // neither sword nor staff: no roll
    EXPECT_EQ(m_Run->QueuedCount(), before + 200);

    // A counter is queued in 7 of 100 hits, whatever the state.
    m_Filter->GrantToken(S("AutoCounter"));
    m_Run->SuspendProgressChanges = true;
    const int32_t queued = m_Run->QueuedCount();
    for (int32_t i = 0; i < 1000; ++i) {
        // Refilling the shields before each hit lets them absorb all the damage, so a thousand
        // hits cost no progress and cannot end the run.
        m_Run->currentShield = 100;
        m_Run->NotifyEnemyHasHitPlayer(1.0f);
    }
    // Seven in 100 over 1000 hits gives about 70, and the limits lie well to both sides of it.
    const int32_t counters = m_Run->QueuedCount() - queued;
    EXPECT_GT(counters, 30);
    EXPECT_LT(counters, 120);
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
    // The shields take a hit equal to their number, and one hit larger than that breaks them but
    // is still stopped. With no shields, or against the witch, the full 6 damage costs 6 x 0.012 =
    // 0.072, taking progress from 0.5 to 0.428.
    const Case kCases[] = {
        {"5 against 5", 5, 5.0f, false, 0, false},   {"6 against 5", 5, 6.0f, false, 0, false},
        {"6 against none", 0, 6.0f, false, 0, true}, {"2 against 5", 5, 2.0f, false, 3, false},
        {"the witch", 5, 6.0f, true, 5, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The mob has to be the engaged collidable, since the hit reads the attacker's name from
        // there. Null stands for an attacker without special rules.
        m_Run->EngagedCollidable = c.witch ? StubbornMob("Witch") : nullptr;
        m_Run->currentShield = c.shields;
        m_Run->Progress = 0.5f;
        // The return value tells whether the hit cost progress, not whether it landed.
        EXPECT_EQ(m_Run->NotifyEnemyHasHitPlayer(c.damage), c.costs);
        EXPECT_EQ(m_Run->currentShield, c.shieldsAfter);
        // (the hit's own progress step adds a frame of running)
        EXPECT_NEAR(m_Run->Progress, c.costs ? 0.5f - c.damage * 0.012f : 0.5f, 5e-4f);
    }
    // Shocked, a hit does 1.3 times the damage.
    m_Run->EngagedCollidable = nullptr;
    m_Run->ShockPlayer(6.0f);
    // The second shock adds its six seconds to the first, but the damage factor does not stack: 10
    // becomes 13 below, not 16.9.
    m_Run->ShockPlayer(6.0f);
    EXPECT_FLOAT_EQ(m_Run->ShockTime, 12.0f);
    m_Run->currentShield = 0;
    m_Run->Progress = 0.5f;
    m_Run->NotifyEnemyHasHitPlayer(10.0f);
    // 10 x 1.3 = 13 damage at 0.012 each is 0.156, leaving 0.344.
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
    // Waiting longer than the four seconds given shows that the freeze does not run down with
    // time.
    Seconds(5.0);
    EXPECT_TRUE(m_Run->frozen);
    EXPECT_LT(m_Run->Progress, before);          // frozen, the party loses ground even while running
    m_Run->NotifyAction(TileType::Sword, 3, 1);  // strikes the ice only: 1
    // The strike is taken off the ice 0.1 s into a coroutine, so the check has to wait for it.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(m_Run->FreezeTime, 3.0f);
    // A match that goes to the ice is not kept as an attack for later.
    EXPECT_EQ(m_Run->QueuedCount(), 0);
    m_Run->NotifyAction(TileType::Staff, 5, 1);  // 3
    Seconds(0.3);
    // The remaining 3 are struck off, and the next timer update thaws the party and sets the
    // freeze time to zero.
    EXPECT_FALSE(m_Run->frozen);
    EXPECT_FLOAT_EQ(m_Run->FreezeTime, 0.0f);
}

TEST_F(RunControllerTest, TheShellLastsTenSecondsAndReactsOnlyWithAToken)
{
    StartRunning();
    m_Run->ShellUp();
    EXPECT_FLOAT_EQ(m_Run->ShellTime, 10.0f);
    // Without a reacting token the time still counts, but the shell is not marked as worn and gets
    // no particles.
    EXPECT_FALSE(m_Run->Shelled);
    Seconds(10.1);
    // An unworn shell's time is not reset to zero when it runs out; the last frame may leave it
    // slightly negative, hence no exact comparison.
    EXPECT_LE(m_Run->ShellTime, 0.0f);
    m_Filter->GrantToken(S("ShellBurning"));
    m_Run->ShellUp();
    EXPECT_TRUE(m_Run->Shelled);
    // Slightly more than the ten seconds, so that the frame which ends the shell has passed.
    Seconds(10.1);
    EXPECT_FALSE(m_Run->Shelled);
}

// The shock's sparks sit on the party's sprite and the shell's motes on its shield, one set each however often the
// state is renewed, and they go when the state runs out.
TEST_F(RunControllerTest, TheShockAndTheShellWearOneSetOfParticlesEachWhileTheyLast)
{
    auto* prefabs = Object("Prefabs")->AddComponent<Game::PrefabManager>();
    // The controller finds its particle prefabs through this static instance, so it must be set
    // before the first shock or shell.
    Game::PrefabManager::instance = prefabs;
    prefabs->ShockParticles = Object("Sparks")->AddComponent<VexilEngine::ParticleSystem>();
    prefabs->ShellParticles = Object("Motes")->AddComponent<VexilEngine::ParticleSystem>();
    VexilEngine::GameObject* character = Object("Character");
    character->get_transform()->set_parent(m_Run->CharacterParent);
    character->AddComponent<VexilEngine::MeshFilter>();
    character->AddComponent<VexilEngine::MeshRenderer>();
    character->AddComponent<SpriteToolkit::sk2dSprite>();
    // The sparks are parented to the animator's transform and the motes to ShieldSprite's, so both
    // fields must be filled or nothing is attached.
    m_Run->characterAnimation = character->AddComponent<SpriteToolkit::sk2dSpriteAnimator>();
    VexilEngine::GameObject* shield = Object("Shield");
    shield->AddComponent<VexilEngine::MeshFilter>();
    shield->AddComponent<VexilEngine::MeshRenderer>();
    m_Run->ShieldSprite = shield->AddComponent<SpriteToolkit::sk2dSprite>();
    // The motes appear only for a shell that reacts, which takes one of the shell tokens.
    m_Filter->GrantToken(S("ShellBurning"));
    StartRunning();

    struct Case {
        const char* what;
        std::function<void()> renew;
        // A pointer to member lets one loop read the shock's and the shell's particle field by the
        // same steps.
        VexilEngine::ParticleSystem* Game::InteractionController::*current;
        VexilEngine::Transform* parent;
        VexilEngine::Vector3 local;
        float seconds;  // the two renewals' sum
    };
    const Case kCases[] = {
        {"shock",
         [&] { m_Run->ShockPlayer(6.0f); },
         &Game::InteractionController::CurrentShockParticles,
         character->get_transform(),
         {0.0f, 0.4f, -0.1f},
         12.0f},
        {"shell",
         [&] { m_Run->ShellUp(); },
         &Game::InteractionController::CurrentShellParticles,
         shield->get_transform(),
         {0.0f, 0.0f, -0.1f},
         20.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        c.renew();
        VexilEngine::ParticleSystem* worn = m_Run->*c.current;
        ASSERT_TRUE(VexilEngine::Object::op_Implicit(worn));
        // The second renewal must prolong the state and keep the same instance, so the pointer is
        // unchanged and the parent still has one child.
        c.renew();
        EXPECT_EQ(m_Run->*c.current, worn);
        EXPECT_EQ(c.parent->get_childCount(), 1);
        EXPECT_EQ(worn->get_transform()->get_parent(), c.parent);
        const VexilEngine::Vector3 at = worn->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, c.local.x);
        EXPECT_FLOAT_EQ(at.y, c.local.y);
        EXPECT_FLOAT_EQ(at.z, c.local.z);
        // The checks stand 0.2 s before and 0.2 s after the summed time: for the shock, 11.8 s and
        // 12.2 s.
        Seconds(c.seconds - 0.2);
        EXPECT_TRUE(VexilEngine::Object::op_Implicit(worn));
        Seconds(0.4);
        // The field must be cleared as well as the object destroyed; otherwise it would go on
        // pointing at a dead instance.
        EXPECT_EQ(m_Run->*c.current, nullptr);
        EXPECT_FALSE(VexilEngine::Object::op_Implicit(worn));
        EXPECT_EQ(c.parent->get_childCount(), 0);
    }
    // The static instance outlives this test, so it is cleared to keep later tests from finding
    // these prefabs.
    Game::PrefabManager::instance = nullptr;
}

TEST_F(RunControllerTest, ProgressAtZeroEndsTheRunUnlessTheLessonForbidsIt)
{
    StartRunning();
    // The full restriction of a lesson suspends the defeat: half a second at zero progress leaves
    // the party alive.
    m_Run->TutorialExceptions = Game::TutorialState::FullRestriction;
    m_Run->Progress = 0.0f;
    // Set by hand, since a running party would gain progress and leave zero again.
    m_Run->CurrentCharacterState = CharacterState::Engaged;
    Seconds(0.5);
    EXPECT_FALSE(m_Run->dead);
    // The hammerhorn's protection holds progress at 0.1 even while held up.
    m_Run->DoruzaroreProtect = true;
    Seconds(0.5);
    EXPECT_GE(m_Run->Progress, 0.1f);
    m_Run->DoruzaroreProtect = false;
    m_Run->TutorialExceptions = Game::TutorialState::None;
    // The run's own count is added to the player's lasting total at the moment of defeat, so 7
    // must show up there.
    m_Run->TilesSmashed = 7;
    const int32_t smashedBefore = m_Player->data->TotalTilesSmashed;
    m_Run->Progress = 0.0f;
    // With the protection and the restriction both lifted, a single frame at zero is enough to end
    // the run.
    Frame(1.0 / 60.0);
    EXPECT_TRUE(m_Run->dead);
    EXPECT_TRUE(m_Run->ActionPause);
    EXPECT_EQ(m_Player->data->TotalTilesSmashed, smashedBefore + 7);
    // The running time must stand still from the defeat on, however long the scene goes on.
    const float time = m_Run->TotalTimeRunning;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(m_Run->TotalTimeRunning, time);
}

TEST_F(RunControllerTest, TheSegmentStaysOutOfReachUntilItsQuestIsDone)
{
    // The run is not started here: one plain frame has to leave the next segment at a distance the
    // party will not reach.
    Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(m_Rooms->nextSegementAt, 9999.0f);
    EXPECT_EQ(m_Run->TutorialExceptions, Game::TutorialState::None);
}

// The party's sprite (its atlas anchors it at its lower left) stands above the party's place, its feet on the
// lane's walking line, where the rooms' spawn markers put the monsters, with its shield bubble over it; in both
// layouts that line clears the board's top row. The sprite once hung half a unit below the place, and then stood
// on the place itself, its lower half still below the lane over the row's tiles (Game.WholeGame.RunLayout
// measures the drawn sprites).
TEST(RunSceneLayout, ThePartyStandsOnItsPlaceAboveTheBoard)
{
    const rapidjson::Document scene = RunContentJson::Read("Scenes/DungeonRun.json");
    ASSERT_FALSE(scene.HasParseError());
    const rapidjson::Value* character = RunContentJson::Find(scene, "DungeonRun/Run/Party/Character");
    // Finding the animator also proves that the path leads to the party's sprite, before its
    // height is used.
    ASSERT_NE(RunContentJson::Component(character, "sk2dSpriteAnimator"), nullptr);
    const float feet = RunContentJson::LocalPosition(character, "y");
    // The shield bubble must share the sprite's height, or it would not cover the party.
    EXPECT_FLOAT_EQ(RunContentJson::LocalPosition(RunContentJson::Find(scene, "DungeonRun/Run/Party/Shield"), "y"),
                    feet);
    const rapidjson::Document room = RunContentJson::Read("Prefabs/Run/Lane/Room.json");
    ASSERT_FALSE(room.HasParseError());
    const float marker = RunContentJson::LocalPosition(RunContentJson::Find(room, "Room/SpawnMarker"), "y");
    // The marker lies below the room's origin, so adding it to the room's position below lowers
    // the line.
    ASSERT_LT(marker, 0.0f);
    for (const bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        Game::Locator::SetPortraitForTests(portrait);
        // The walking line is the room's height plus the marker's negative offset, and the party's
        // place plus its sprite's offset must meet it in both layouts.
        const float line = Game::Locator::FirstRoomPosition().y + marker;
        EXPECT_NEAR(Game::Locator::LevelFailPosition().y + feet, line, 0.02f);
    }
    struct Layout {
        bool portrait;
        int32_t rows;
        float tileSize;  // the scene's 1.0, nine tenths in landscape
    };
    for (const Layout layout : {Layout{false, 6, 0.9f}, Layout{true, 8, 1.0f}}) {
        SCOPED_TRACE(layout.portrait ? "portrait" : "landscape");
        Game::Locator::SetPortraitForTests(layout.portrait);
        // Measured from the centre of the bottom row: up to the centre of the top row, then half a
        // tile more. Landscape gives 5 x 0.9 + 0.45 = 4.95, portrait 7 x 1.0 + 0.5 = 7.5.
        const float topRowEdge = Game::Locator::GridLivePosition().y + Game::Locator::GridOrigin().y +
                                 float(layout.rows - 1) * layout.tileSize + layout.tileSize * 0.5f;
        EXPECT_GE(Game::Locator::LevelFailPosition().y + feet, topRowEdge);
    }
    // The forced orientation is shared static state, so it is undone for the tests that follow.
    Game::Locator::ResetForTests();
}

}  // namespace

}  // namespace InteractionControllerTestsFile
