// The camera shake's priority rule and its completion, object shakes beside it, the rectifier that puts the camera
// back, the shake controller's mob rule and the sticky friction's pause held on real time.
#include "Game/Framework/Shakes.h"

#include "Game/TestSupport/GameEngineTest.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <algorithm>

using Game::CameraPositionRectifier;
using Game::JuicePriority;
using Game::ShakeController;
using Game::Shaker;
using Packages::HashTween;
using VexilEngine::GameObject;
using VexilEngine::Time;
using VexilEngine::Vector3;

namespace {

// Gives each test a tagged main camera and one Shaker in a fresh scene.
class ShakesTest : public GameTest::GameEngineTest {
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // objects would be made in a broken fixture.
        if (HasFatalFailure())
            return;
        // The static pointer outlives a test; cleared, it makes Get search this test's scene.
        Shaker::instance = nullptr;
        m_Camera = MakeObject("Main Camera");
        m_Camera->AddComponent<VexilEngine::Camera>();
        // The main camera is found by this tag, and RequestCameraShake uses it unchecked.
        m_Camera->set_tag(Transil::String::New("MainCamera"));
        m_Shaker = MakeObject("Shaker")->AddComponent<Shaker>();
    }
    void TearDown() override
    {
        Shaker::instance = nullptr;
        // The time scale is shared by the whole process, and tests here change it; a failed one
        // could leave the next test paused.
        Time::set_timeScale(1.0f);
        GameEngineTest::TearDown();
    }
    GameObject* m_Camera = nullptr;
    Shaker* m_Shaker = nullptr;
};

}  // namespace

TEST_F(ShakesTest, ALowerPriorityIsDroppedWhileAShakeRunsAnEqualOrHigherOneReplacesIt)
{
    ASSERT_EQ(VexilEngine::Camera::get_main()->get_gameObject(), m_Camera);
    EXPECT_EQ(Shaker::Get(), m_Shaker);
    EXPECT_EQ(m_Shaker->XY, (Vector3{1, 1, 0}));
    m_Shaker->RequestCameraShake({0.2f, 0.1f, 0}, 0.5f, JuicePriority::CriticallyImportant, false);
    EXPECT_TRUE(m_Shaker->inShake);
    EXPECT_EQ(HashTween::Count(m_Camera), 1);
    // VeryImportant (1) is below the running CriticallyImportant (2), so the request returns
    // before it touches the priority or adds a tween.
    m_Shaker->RequestCameraShake({0.2f, 0.1f, 0}, 0.5f, JuicePriority::VeryImportant, true);
    EXPECT_EQ(m_Shaker->CurrentJuicePriority, JuicePriority::CriticallyImportant);
    EXPECT_EQ(HashTween::Count(m_Camera), 1);
    m_Shaker->RequestCameraShake({0.2f, 0.1f, 0}, 0.5f, JuicePriority::CriticallyImportant, true);
    EXPECT_EQ(HashTween::Count(m_Camera), 2);
    m_Shaker->RequestCameraShake({0.2f, 0.1f, 0}, 0.5f, JuicePriority::MostImportant, true);
    EXPECT_EQ(m_Shaker->CurrentJuicePriority, JuicePriority::MostImportant);
}

TEST_F(ShakesTest, TheShakesEndClearsTheFlagSoAnyPriorityRunsAgainAndObjectShakesNeverBlock)
{
    GameObject* crate = MakeObject("Crate");
    // Even the highest priority leaves the flag alone here, as object shakes do not use it.
    m_Shaker->RequestObjectShake(crate, {1, 1, 0}, 0.2f, JuicePriority::MostImportant, true);
    EXPECT_FALSE(m_Shaker->inShake);
    m_Shaker->RequestCameraShake({0.3f, 0, 0}, 0.2f, JuicePriority::OutragouslyImportant, false);
    m_Shaker->RequestObjectShake(crate, {1, 1, 0}, 0.2f, JuicePriority::Important, false);
    EXPECT_EQ(m_Shaker->CurrentJuicePriority, JuicePriority::OutragouslyImportant);
    Time::set_timeScale(0.0f);  // the shakes run on real time
    // Ten frames of 0.05 seconds make 0.5 seconds, well past the shake's 0.2.
    Frames(10, 0.05);
    EXPECT_FALSE(m_Shaker->inShake);
    // The Shaker still holds OutragouslyImportant from the finished shake; the lower request
    // passes only because inShake is false.
    m_Shaker->RequestCameraShake({0.3f, 0, 0}, 0.2f, JuicePriority::Important, false);
    EXPECT_TRUE(m_Shaker->inShake);
    EXPECT_EQ(m_Shaker->CurrentJuicePriority, JuicePriority::Important);
}

TEST_F(ShakesTest, TheRectifierLeavesAShakingCameraAloneAndThenPutsItBack)
{
    GameObject* rig = MakeObject("CameraParent");
    m_Camera->get_transform()->set_parent(rig->get_transform());
    // Must come before the rectifier is added, since its Awake records this position as the one to
    // return to.
    m_Camera->get_transform()->set_localPosition({0, 0, -500});
    m_Camera->AddComponent<CameraPositionRectifier>();
    m_Shaker->RequestCameraShake({0.5f, 0.5f, 0}, 0.5f, JuicePriority::Important, false);
    // 0.15 seconds into a shake of 0.5, so the camera must be off its resting place.
    Frames(3, 0.05);
    EXPECT_NE(m_Camera->get_transform()->get_localPosition(), (Vector3{0, 0, -500}));
    // Now 0.75 seconds in all: the shake is over and the rectifier has had frames to write the
    // position back.
    Frames(12, 0.05);
    EXPECT_FALSE(m_Shaker->inShake);
    EXPECT_EQ(m_Camera->get_transform()->get_localPosition(), (Vector3{0, 0, -500}));
}

TEST_F(ShakesTest, ARunningMobShakeBlocksTheControllerAnyOtherShakeIsReplaced)
{
    auto* controller = MakeObject("Shakes")->AddComponent<ShakeController>();
    EXPECT_EQ(controller->originalCameraPosition, (Vector3{0, 0, -500}));
    GameObject* mob = MakeObject("Mob");
    controller->RequestShake({1, 0, 0}, 0.5f, 0.3f, false, mob);
    EXPECT_EQ(HashTween::Count(mob), 1);
    // The running shake is not a mob shake, so this one passes and marks the controller as mob
    // shaking.
    controller->RequestShake({1, 0, 0}, 0.5f, 0.3f, true, mob);
    EXPECT_EQ(HashTween::Count(mob), 2);
    EXPECT_TRUE(controller->isMobShake);
    // Null would mean the main camera, so a count of 0 there shows that the request was dropped.
    controller->RequestShake({1, 0, 0}, 0.5f, 0.3f, false, nullptr);
    EXPECT_EQ(HashTween::Count(m_Camera), 0);
    // 0.5 seconds, beyond the 0.3 of the mob shake; its completion clears inShake while isMobShake
    // stays true.
    Frames(10, 0.05);
    EXPECT_FALSE(controller->inShake);
    controller->RequestShake({1, 0, 0}, 0.5f, 0.3f, false, nullptr);  // null: the main camera
    EXPECT_EQ(HashTween::Count(m_Camera), 1);
}

TEST_F(ShakesTest, AConstantShakeLoopsOnTheRoomParentUntilStopped)
{
    auto* controller = MakeObject("Shakes")->AddComponent<ShakeController>();
    controller->RoomParent = MakeObject("Rooms");
    controller->RequestConstantShake({0, 1, 0}, 0.2f, 0.1f);
    // 0.5 seconds cover about five rounds of the 0.1 second punch, so a tween still counted here
    // must be looping.
    Frames(10, 0.05);
    EXPECT_EQ(HashTween::Count(controller->RoomParent), 1);
    controller->StopConstantShake();
    // A frame passes before the count, so the tween need not vanish within the stop call itself.
    Frame();
    EXPECT_EQ(HashTween::Count(controller->RoomParent), 0);
}

TEST_F(ShakesTest, StickyFrictionToZeroHoldsThePauseForItsRealTimeThenRecovers)
{
    auto* controller = MakeObject("Shakes")->AddComponent<ShakeController>();
    // Scale 0 is held for 0.5 seconds; the four ramps and the overshoot's hold take 0.1 each,
    // about one second or 20 frames in all.
    controller->RequestStickyFriction(0.0f, 0.0f, 0.1f, 0.5f, 0.1f, 0.1f, 0.1f, 1.5f, 0.1f, 0.01f);
    EXPECT_TRUE(controller->inFriction);
    // Already true without a frame, because with no delay the coroutine reaches its first yield
    // inside the request.
    EXPECT_NEAR(Time::get_fixedDeltaTime(), 0.01f, 1e-6f);
    int paused = 0;
    float highest = 0.0f;
    // The limit of 60 frames, three seconds, ends the test with a failure instead of a hang if the
    // scale never recovers.
    for (int frame = 0; frame < 60 && controller->inFriction; ++frame) {
        Frame(0.05);
        paused += Time::get_timeScale() == 0.0f ? 1 : 0;
        highest = std::max(highest, Time::get_timeScale());
    }
    // Half a second of real time at 20 frames a second, then back up, over the overshoot and home.
    EXPECT_GE(paused, 10);
    // The increase ramp starts with a lerp at 0, so its first frame is still paused and adds to
    // the hold's ten.
    EXPECT_LE(paused, 12);
    // The overshoot aims at 1.5, so a peak above 1.2 proves it went past normal speed.
    EXPECT_GT(highest, 1.2f);
    EXPECT_FALSE(controller->inFriction);
    EXPECT_EQ(Time::get_timeScale(), 1.0f);
    EXPECT_NEAR(Time::get_fixedDeltaTime(), 0.02f, 1e-6f);
}

TEST_F(ShakesTest, ANewFrictionReplacesTheRunningOne)
{
    auto* controller = MakeObject("Shakes")->AddComponent<ShakeController>();
    // Durations of 0 skip every ramp, leaving only the hold at 0.5 for five seconds.
    controller->RequestStickyFriction(0.5f, 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.02f);
    Frames(2, 0.05);
    EXPECT_EQ(Time::get_timeScale(), 0.5f);
    controller->RequestStickyFriction(0.25f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.02f);
    // 0.3 seconds outlast the second hold of 0.1 but not the first of five, which would still be
    // writing 0.5 each frame had it survived.
    Frames(6, 0.05);
    EXPECT_FALSE(controller->inFriction);  // the first one's five-second hold ended with it
    EXPECT_EQ(Time::get_timeScale(), 1.0f);
}
