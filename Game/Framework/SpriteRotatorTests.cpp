// The conveyor's step and wraps, the per-sprite factor drawn once (or never), and the cover's alpha from the zoom,
// left rising by other levels and faded out by the run's.
#include "Game/Framework/SpriteRotator.h"

#include "Game/Framework/Fades.h"
#include "Game/TestSupport/GameEngineTest.h"

#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

using namespace Game;
using SpriteToolkit::sk2dSprite;
using Transil::String;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

class SpriteRotatorTest : public GameTest::GameEngineTest {
protected:
    SpriteRotator* MakeRow(std::initializer_list<float> xs)
    {
        GameObject* row = MakeObject("River");
        auto* rotator = row->AddComponent<SpriteRotator>();
        rotator->DoPerlin = false;
        rotator->sprites = Transil::Array<sk2dSprite*>::New(int32_t(xs.size()));
        int32_t i = 0;
        for (float x : xs) {
            GameObject* object = MakeObject("Wave");
            object->get_transform()->set_parent(row->get_transform());
            object->get_transform()->set_localPosition({x, 0, 0});
            rotator->sprites->Set(i++, object->AddComponent<sk2dSprite>());
        }
        return rotator;
    }
    static float X(sk2dSprite* s) { return s->get_transform()->get_localPosition().x; }
};

}  // namespace

TEST_F(SpriteRotatorTest, EverySpriteStepsBySpeedTimesFrameAndWrapsPastItsLimit)
{
    SpriteRotator* rotator = MakeRow({0, 4, 5.99f});
    rotator->moveSpeed = 4;
    rotator->rotateAtAX = 6;
    rotator->forceTranslate = true;
    rotator->forceTranslateAmount = -12;
    Frame(0.25);
    const float step = 4.0f * VexilEngine::Time::get_deltaTime();
    EXPECT_NEAR(X(rotator->sprites->Get(0)), step, 1e-5f);
    EXPECT_NEAR(X(rotator->sprites->Get(1)), 4 + step, 1e-5f);
    EXPECT_NEAR(X(rotator->sprites->Get(2)), 5.99f + step - 12, 1e-4f);  // past 6: moved back by the fixed amount
    EXPECT_EQ(rotator->speedDict, nullptr);                              // the factor is never asked for in this mode
}

TEST_F(SpriteRotatorTest, TheOtherWayDrawsEachSpritesFactorOnceOrNeverWhenSwitchedOff)
{
    SpriteRotator* rotator = MakeRow({-1, -2});
    EXPECT_EQ(rotator->Rejig(rotator->sprites->Get(0)), 1.0f);
    EXPECT_EQ(rotator->speedDict->get_Count(), 0);
    rotator->minMoveRange = 0.5f;
    const float first = rotator->Rejig(rotator->sprites->Get(0));
    EXPECT_GE(first, 0.75f);
    EXPECT_LE(first, 1.25f);
    EXPECT_EQ(rotator->Rejig(rotator->sprites->Get(0)), first);
    rotator->otherWay = true;
    rotator->forceTranslate = true;
    rotator->forceTranslateAmount = 10;
    rotator->rotateAtAX = 0;
    rotator->moveSpeed = -1;
    const float before = X(rotator->sprites->Get(0));
    Frame(0.1);
    const float moved = -VexilEngine::Time::get_deltaTime();
    EXPECT_NEAR(X(rotator->sprites->Get(0)), before + moved + first * 10, 1e-4f);
    EXPECT_EQ(rotator->speedDict->get_Count(), 2);
}

TEST_F(SpriteRotatorTest, TheCoverFollowsTheZoomAndFadesOutOnlyForTheRunsLevel)
{
    GameObject* cameraObject = MakeObject("Main Camera");
    cameraObject->AddComponent<VexilEngine::Camera>();
    cameraObject->set_tag(String::New("MainCamera"));
    auto* camera = cameraObject->AddComponent<SpriteToolkit::sk2dCamera>();
    camera->version = SpriteToolkit::sk2dCamera::CURRENT_VERSION;
    camera->cameraSettings = Transil::New<SpriteToolkit::sk2dCameraSettings>();
    GameObject* object = MakeObject("Transition");
    auto* transition = object->AddComponent<EnterTransition>();
    transition->sprite = object->AddComponent<sk2dSprite>();
    Frame();
    EXPECT_EQ(transition->theCamera, camera);
    transition->live = true;
    camera->set_ZoomFactor(5.25f);
    Frame();
    EXPECT_NEAR(transition->sprite->get_color().a, 0.5f, 1e-6f);
    camera->set_ZoomFactor(1.5f);
    Frame();
    EXPECT_EQ(transition->sprite->get_color().a, 0.0f);
    transition->OnLevelWasLoaded(2);
    EXPECT_TRUE(transition->live);
    transition->OnLevelWasLoaded(1);
    EXPECT_FALSE(transition->live);
    auto* fade = object->GetComponent<FadeSprite>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->fadeDuration, 0.5f);
    Frames(6, 0.05);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(object));
}
