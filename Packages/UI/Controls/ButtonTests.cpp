/*
 * Checks which input counts as a click on a button and how long a submit keeps the pressed look.
 * The fixture counts clicks with a listener and tells the looks apart by the sprite the image
 * shows. Input is passed straight to the button's handlers, while frames of a fixed length drive
 * the fade. Each test makes an event system first, because the event data comes from it.
 */
#include "Packages/UI/Controls/Button.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Button;
using VexilEngine::UI::Image;
using VexilEngine::UI::Selectable;

namespace {

// A button on an image that swaps to a pressed sprite (the swap is instant, so the pressed look shows at once).
class ButtonTest : public ControlsTest {
protected:
    ButtonTest() : ControlsTest(WithEventSystem::No) {}
    void SetUp() override
    {
        ControlsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The canvas exists only once the base SetUp has succeeded, hence the early return above.
        m_Image = MakeGraphic<Image>("Button", m_Canvas->get_gameObject(), 100, 100, 200, 100);
        Texture2D* texture = MakeTexture(4, 4, Color{1, 1, 1, 1});
        m_Own = MakeSprite(texture, Rect{0, 0, 4, 4});
        // A second sprite on the same texture: the tests compare pointers, so the two only have to
        // be different objects.
        m_Pressed = MakeSprite(texture, Rect{0, 0, 2, 2});
        m_Image->set_sprite(m_Own);
        m_Button = m_Image->get_gameObject()->AddComponent<Button>();
        VexilEngine::UI::SpriteState state = m_Button->get_spriteState();
        state.set_pressedSprite(m_Pressed);
        // get_spriteState is read into a local copy, so the changed state has to be set back.
        m_Button->set_spriteState(state);
        m_Button->set_transition(Selectable::Transition::SpriteSwap);
        m_Button->get_onClick()->AddListener(
            Transil::NewDelegateFromLambda<Events::VexilAction<>>([this]() { ++m_Clicks; }));
    }
    void Click(PointerEventData::InputButton button)
    {
        PointerEventData* data = NewPointerData();
        data->button = button;
        m_Button->OnPointerClick(data);
    }
    // Needs a current event system, whose shared event data is passed along; the button does not
    // read it.
    void Submit() { m_Button->OnSubmit(EventSystems::EventSystem::get_current()->get_baseEventDataCache()); }
    Image* m_Image = nullptr;
    Button* m_Button = nullptr;
    Sprite* m_Own = nullptr;
    Sprite* m_Pressed = nullptr;
    int m_Clicks = 0;
};

TEST_F(ButtonTest, OnlyALeftClickOnAnInteractableButtonClicks)
{
    MakeEventSystem();
    Click(PointerEventData::InputButton::Left);
    EXPECT_EQ(m_Clicks, 1);
    Click(PointerEventData::InputButton::Right);
    Click(PointerEventData::InputButton::Middle);
    EXPECT_EQ(m_Clicks, 1);
    m_Button->set_interactable(false);
    Click(PointerEventData::InputButton::Left);
    Submit();
    // Interactable again before it is disabled, so that the last click is refused for being
    // inactive alone.
    m_Button->set_interactable(true);
    m_Button->set_enabled(false);
    Click(PointerEventData::InputButton::Left);
    EXPECT_EQ(m_Clicks, 1) << "not interactable or not active: ignored";
}

TEST_F(ButtonTest, ASubmitShowsPressedForOneFadeOfUnscaledTime)
{
    MakeEventSystem();
    // A frame before the submit sets the delta time to 0.02 s, which the coroutine already adds
    // within Submit.
    Frame(0.02);
    Submit();
    EXPECT_EQ(m_Clicks, 1);
    EXPECT_EQ(m_Image->get_overrideSprite(), m_Pressed);
    EXPECT_EQ(m_Button->get_currentSelectionState(), Selectable::SelectionState::Normal) << "a look, not a state";
    // Submit itself counted 0.02 s, and two frames bring it to 0.06 s.
    Frames(2, 0.02);
    EXPECT_EQ(m_Image->get_overrideSprite(), m_Pressed) << "0.06 s of 0.1";
    // The fourth of all frames reaches about 0.1 s and still yields; the loop ends on a later one,
    // so four more frames leave room for rounding.
    Frames(4, 0.02);
    EXPECT_EQ(m_Image->get_overrideSprite(), m_Own) << "back to the current state";

    // Fade 0: back within the submit.
    VexilEngine::UI::ColorBlock colors = m_Button->get_colors();
    colors.set_fadeDuration(0.0f);
    m_Button->set_colors(colors);
    Submit();
    EXPECT_EQ(m_Clicks, 2);
    EXPECT_EQ(m_Image->get_overrideSprite(), m_Own);
}

TEST_F(ButtonTest, AListenerThatDisablesTheButtonStopsThePressedLook)
{
    MakeEventSystem();
    // Added after the counting listener, so the click is counted and the button is switched off
    // within the same Invoke.
    m_Button->get_onClick()->AddListener(
        Transil::NewDelegateFromLambda<Events::VexilAction<>>([this]() { m_Button->set_interactable(false); }));
    Submit();
    EXPECT_EQ(m_Clicks, 1);
    // The submit checks the button again after the click and must return before it shows the
    // pressed sprite.
    EXPECT_NE(m_Image->get_overrideSprite(), m_Pressed);
}

}  // namespace
}  // namespace UIControlsTest
