// The self-contained button: its events frame by frame through a press that slides off, back on and lifts
// over it, its pictures and message, and a collider in front that blocks the press.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"
#include "Packages/SpriteToolkit/UI/LegacyButton.h"

namespace LegacyButtonTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;
using VexilEngine::Camera;

namespace {

// Fixture with one button, its camera and a three-picture collection. The button's four events and
// the target's message all end up in one log, so Joined() shows their order relative to each other
// and not just that they happened.
class LegacyButtonTest : public UIEngineTest {
protected:
    void SetUp() override
    {
        UIEngineTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the engine objects are used.
        if (HasFatalFailure())
            return;
        m_Camera = MakeUICamera("View")->get_HostCamera();
        // The order of the definitions gives the sprite ids the tests compare with: 0 is up, 1 is
        // down and 2 is pressed.
        m_Collection = MakeCollection(
            MakeObject("Atlas"), {QuadDefinition("button_up", 0, 0, 1, 1), QuadDefinition("button_down", 1, 0, 1, 1),
                                  QuadDefinition("pressed", 2, 0, 1, 1)});
    }
    sk2dButton* MakeButton()
    {
        GameObject* go = MakeObject("Button", true);
        m_Sprite = sk2dBaseSprite::AddComponent<sk2dSprite>(go, m_Collection, 0);
        go->AddComponent<BoxCollider>()->set_size(Vector3{1, 1, 0.2f});
        auto* button = go->AddComponent<sk2dButton>();
        button->viewCamera = m_Camera;
        button->targetScale = 1.0f;
        button->buttonPressedSprite = Transil::String::New("pressed");
        auto log = [](ButtonEvent& e, const char* name) {
            e +=
                Transil::NewDelegateFromLambda<ButtonHandlerDelegate>([name](sk2dButton*) { g_UILog.push_back(name); });
        };
        log(button->ButtonDownEvent, "Down");
        log(button->ButtonAutoFireEvent, "AutoFire");
        log(button->ButtonUpEvent, "Up");
        log(button->ButtonPressedEvent, "Pressed");
        GameObject* target = MakeObject("Target");
        target->AddComponent<UIMessageReceiver>();
        button->targetObject = target;
        button->messageName = Transil::String::New("Pressed");
        // One frame passes before any press, so a test begins with a button that is already
        // running.
        UIFrame();
        return button;
    }
    Camera* m_Camera = nullptr;
    sk2dSpriteCollectionData* m_Collection = nullptr;
    sk2dSprite* m_Sprite = nullptr;
};

TEST_F(LegacyButtonTest, APressThatSlidesOffAndBackThenLiftsOverTheButtonRaisesEveryEventInOrder)
{
    MakeButton();
    Down(0, 500, 500);
    UIFrame();
    EXPECT_EQ(Joined(), "Down AutoFire");  // the handling's first step runs in the frame of the press
    EXPECT_EQ(m_Sprite->get_spriteId(), 1);
    // A finger that stays on the button adds one AutoFire for the frame, without a second Down.
    UIFrame();
    EXPECT_EQ(Joined(), "Down AutoFire AutoFire");
    Move(0, 900, 900);
    UIFrame();
    EXPECT_EQ(Joined(), "Down AutoFire AutoFire Up");
    EXPECT_EQ(m_Sprite->get_spriteId(), 0);
    Move(0, 500, 500);
    UIFrame();
    EXPECT_EQ(Joined(), "Down AutoFire AutoFire Up Down AutoFire");
    // Cleared so that the next check covers the lift alone.
    g_UILog.clear();
    Up(0);
    UIFrame();
    EXPECT_EQ(Joined(), "msg:Pressed Up Pressed");
    EXPECT_EQ(m_Sprite->get_spriteId(), 2);
    // Eight steps of 0.05 make 0.4, long enough for the pressed picture to give way to the up
    // picture.
    UIFrames(8, 0.05);
    EXPECT_EQ(m_Sprite->get_spriteId(), 0);
}

TEST_F(LegacyButtonTest, LiftingOffTheButtonAfterSlidingOffRaisesNoPress)
{
    MakeButton();
    Down(0, 500, 500);
    UIFrame();
    Move(0, 900, 900);
    UIFrame();
    // Up was already raised by the slide, so the lift must add neither a second Up nor a Pressed
    // nor the message.
    Up(0);
    UIFrames(2);
    EXPECT_EQ(Joined(), "Down AutoFire Up");
}

TEST_F(LegacyButtonTest, AColliderInFrontByMoreThanOneHundredthBlocksThePress)
{
    // The two gaps lie on either side of the 0.01 limit: 0.5 must block the press and 0.005 must
    // let it through.
    for (float gap : {0.5f, 0.005f}) {
        sk2dButton* button = MakeButton();
        GameObject* cover = MakeObject("Cover");
        // The button's face is at z -0.1; the cover's face `gap` nearer the camera.
        cover->get_transform()->set_position(Vector3{0, 0, -0.1f - gap + 0.1f});
        // The cover's centre is at z -gap and its half depth is 0.1, so its face is at -0.6 for
        // the first gap and at -0.105 for the second.
        cover->AddComponent<BoxCollider>()->set_size(Vector3{1, 1, 0.2f});
        g_UILog.clear();
        Down(0, 500, 500);
        UIFrame();
        EXPECT_EQ(Joined(), gap > 0.01f ? "" : "Down AutoFire") << gap;
        Up(0);
        UIFrames(10);
        // Both objects go at once, so the next round's ray cannot meet this round's cover or
        // button.
        VexilEngine::Object::DestroyImmediate(cover);
        VexilEngine::Object::DestroyImmediate(button->get_gameObject());
    }
}

}  // namespace

}  // namespace LegacyButtonTestsFile
