/*
 * Checks the scrollbar through its public calls, reading back the value, the handle's anchors and
 * the values its change event reported. The fixture builds a 400 wide bar starting at screen x
 * 100, with a handle of size 0.2, so the handle is 80 wide and has 320 of free travel. Take
 * returns the reported values since the previous Take, so tests call it once after their setup to
 * start from an empty record. Frames lets the track repeat advance.
 */
#include "Packages/UI/Controls/Scrollbar.h"
#include "Packages/UI/Controls/TestSupport/AxisControlTestSupport.h"

#include <gtest/gtest.h>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::EventSystem;
using VexilEngine::EventSystems::MoveDirection;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Image;
using VexilEngine::UI::Scrollbar;

namespace {

// A scrollbar over the background: a sliding area of its size and a handle the bar's anchors drive.
class ScrollbarTest : public AxisControlTest<Scrollbar> {
protected:
    ScrollbarTest() : AxisControlTest("Scrollbar") {}
    Scrollbar* Build(GameObject* background) override
    {
        GameObject* area = MakeRect("Sliding Area", background, 0, 0, 400, 40);
        // With zero size and zero position the handle's rectangle is just the span between its
        // anchors, so its place and width show what the bar wrote there.
        m_Handle = MakeGraphic<Image>("Handle", area, 0, 0, 0, 0);
        Rect(m_Handle)->set_anchoredPosition(Vector2{0, 0});
        auto* bar = background->AddComponent<Scrollbar>();
        bar->set_handleRect(Rect(m_Handle));
        return bar;
    }
    Image* m_Handle = nullptr;
};

TEST_F(ScrollbarTest, StepsRoundTheStoredValueWhenRead)
{
    struct Case {
        int32_t steps;
        float stored;
        float read;
        float stepSize;
    };
    // Each read is the stored value clamped to 0..1, then rounded to a step. For 5 steps, 0.3 * 4
    // = 1.2 rounds to 1 and reads 0.25, while 0.375 * 4 = 1.5 is a half and goes up to 2, reading
    // 0.5.
    const Case cases[] = {
        {5, 0.3f, 0.25f, 0.25f}, {5, 0.375f, 0.5f, 0.25f}, {0, 0.3f, 0.3f, 0.1f},   {1, 0.3f, 0.3f, 0.1f},
        {2, 0.49f, 0.0f, 1.0f},  {5, 1.7f, 1.0f, 0.25f},   {5, -2.0f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        // Steps are switched off before 0.9 is stored, so each case starts from the same unrounded
        // value and not from what the previous case left.
        m_Control->set_numberOfSteps(0);
        m_Control->Set(0.9f, false);
        m_Control->set_numberOfSteps(c.steps);
        m_Control->Set(c.stored, false);
        EXPECT_FLOAT_EQ(m_Control->get_value(), c.read) << c.steps << " steps, " << c.stored;
        EXPECT_FLOAT_EQ(m_Control->get_stepSize(), c.stepSize) << c.steps << " steps";
    }
}

TEST_F(ScrollbarTest, ASetToTheSameSteppedValueChangesNothingVisible)
{
    m_Control->set_numberOfSteps(5);
    m_Control->Set(0.5f);
    Take();
    const float anchor = Rect(m_Handle)->get_anchorMin().x;
    // 0.55 * 4 = 2.2 rounds to step 2, the 0.5 already shown, so neither the event nor the anchors
    // may change. 0.7 * 4 = 2.8 then rounds to step 3.
    m_Control->Set(0.55f);
    EXPECT_EQ(Take(), "") << "0.55 reads as 0.5, as before";
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().x, anchor);
    m_Control->Set(0.7f);
    EXPECT_EQ(Take(), "0.75");
    // The lower anchor is the value times the free share, 0.75 * (1 - 0.2) = 0.6, and the upper
    // one lies a handle size further, at 0.8.
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMax().x, 0.75f * 0.8f + 0.2f);
}

TEST_F(ScrollbarTest, DragsFollowTheGrabPointAndAFullSizeIgnoresThem)
{
    m_Control->Set(0.0f);
    Take();
    // The handle spans 100..180; grabbed 10 right of its centre, moved 160 to the right: corner at 160 of 320.
    m_Control->OnBeginDrag(At(150));
    // Less the grab offset of 10, the handle's centre goes to 300 and its left corner to 260,
    // which is 160 past the bar's start: 160 / 320 = 0.5.
    m_Control->OnDrag(At(310));
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.5f);
    m_Control->OnDrag(At(900));
    EXPECT_EQ(m_Control->get_value(), 1.0f) << "clamped";
    m_Control->OnDrag(At(310, 120, PointerEventData::InputButton::Right));
    EXPECT_EQ(m_Control->get_value(), 1.0f) << "a right drag never moves it";

    // A full size handle leaves no travel to divide by, so the drag must leave the value at 1
    // while the anchors span the whole area.
    m_Control->set_size(1.0f);
    m_Control->OnBeginDrag(At(300));
    m_Control->OnDrag(At(120));
    EXPECT_EQ(m_Control->get_value(), 1.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMax().x, 1.0f);
    m_Control->set_size(7.0f);
    EXPECT_EQ(m_Control->get_size(), 1.0f);
}

TEST_F(ScrollbarTest, RightToLeftStartsAtTheRightAndALeftMoveRaisesTheValue)
{
    m_Control->set_direction(Scrollbar::Direction::RightToLeft);
    m_Control->Set(0.0f);
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.8f);
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMax().x, 1.0f);
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.1f);
    Move(MoveDirection::Right);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.0f);

    // A horizontal bar hands up and down to the selection; with an explicit empty left link a left move steps.
    Move(MoveDirection::Up);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.0f);
    // The mode is changed on a local copy, so it takes effect with set_navigation. The links stay
    // null, and in explicit mode a null left link counts as no neighbour.
    VexilEngine::UI::Navigation nav = m_Control->get_navigation();
    nav.m_Mode = VexilEngine::UI::Navigation::Mode::Explicit;
    m_Control->set_navigation(nav);
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.1f);
}

TEST_F(ScrollbarTest, HoldingTheTrackStepsOneHandleSizeAFrameUntilTheHandleIsUnderThePointer)
{
    m_Control->Set(0.0f);
    Take();
    // A right press neither selects nor repeats.
    m_Control->OnPointerDown(At(450, 120, PointerEventData::InputButton::Right));
    Frames(3);
    EXPECT_EQ(m_Control->get_value(), 0.0f);
    EXPECT_NE(EventSystem::get_current()->get_currentSelectedGameObject(), m_Control->get_gameObject());

    PointerEventData* press = At(400);
    m_Control->OnPointerDown(press);
    EXPECT_EQ(EventSystem::get_current()->get_currentSelectedGameObject(), m_Control->get_gameObject());
    // Six frames are more than the four steps needed, so the last two also show that the repeat
    // rests once the handle covers the pointer.
    Frames(6);
    // 0.2 a step: the handle (80 wide) covers 400 from value 0.8 (356 to 436).
    EXPECT_EQ(Take(), "0.2 0.4 0.6 0.8");
    m_Control->OnPointerUp(press);
    Frames(2);
    EXPECT_EQ(Take(), "");
}

}  // namespace
}  // namespace UIControlsTest
