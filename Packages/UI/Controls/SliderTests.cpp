/*
 * Drives a real slider through pointer and move events and checks its value, its anchors and the
 * log of change events. The track covers x from 100 to 500, so a pointer at x stands for (x - 100)
 * / 400 of the range. Take empties the log, which keeps events raised during setup out of later
 * checks.
 */
#include "Packages/UI/Controls/Slider.h"
#include "Packages/UI/Controls/TestSupport/AxisControlTestSupport.h"

#include <gtest/gtest.h>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::MoveDirection;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Image;
using VexilEngine::UI::Slider;

namespace {

// A slider over the background: a fill area and a handle area of its size, a fill and a 20-wide handle driven by
// the slider's anchors.
class SliderTest : public AxisControlTest<Slider> {
protected:
    SliderTest() : AxisControlTest("Slider") {}
    Slider* Build(GameObject* background) override
    {
        GameObject* fillArea = MakeRect("Fill Area", background, 0, 0, 400, 40);
        m_Fill = MakeGraphic<Image>("Fill", fillArea, 0, 0, 0, 0);
        GameObject* handleArea = MakeRect("Handle Area", background, 0, 0, 400, 40);
        m_Handle = MakeGraphic<Image>("Handle", handleArea, 0, 0, 20, 0);
        // The slider drives anchors only, so a leftover offset would shift the handle away from
        // the place its value gives.
        Rect(m_Fill)->set_anchoredPosition(Vector2{0, 0});
        Rect(m_Handle)->set_anchoredPosition(Vector2{0, 0});
        auto* slider = background->AddComponent<Slider>();
        // The setters find the containers through each part's parent, so both areas have to exist
        // by now.
        slider->set_fillRect(Rect(m_Fill));
        slider->set_handleRect(Rect(m_Handle));
        return slider;
    }
    Image* m_Fill = nullptr;
    Image* m_Handle = nullptr;
};

TEST_F(SliderTest, WholeNumbersRoundDragsAwayFromZeroAfterTheClamp)
{
    m_Control->set_maxValue(10.0f);
    m_Control->set_wholeNumbers(true);
    EXPECT_EQ(m_Control->get_stepSize(), 1.0f);
    Take();
    // Position 0.43 of 0 to 10 is 4.3, which rounds to 4. No press came before, so no grab offset
    // enters the sum.
    m_Control->OnDrag(At(100 + 0.43f * 400));
    EXPECT_EQ(m_Control->get_value(), 4.0f);
    m_Control->OnDrag(At(100 + 0.25f * 400));
    EXPECT_EQ(m_Control->get_value(), 3.0f) << "2.5 goes away from zero";
    EXPECT_EQ(Take(), "4 3");
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.3f);

    m_Control->set_minValue(0.4f);
    // The value stays 3 here: it is clamped to 2.6, which rounds back to 3.
    m_Control->set_maxValue(2.6f);
    m_Control->Set(0.3f);
    EXPECT_EQ(m_Control->get_value(), 0.0f) << "clamped to 0.4, then rounded";

    // A right drag never moves it; the default step is a tenth of the range.
    m_Control->set_wholeNumbers(false);
    m_Control->set_minValue(0.0f);
    m_Control->set_maxValue(2.0f);
    EXPECT_FLOAT_EQ(m_Control->get_stepSize(), 0.2f);
    m_Control->Set(1.0f);
    // With the left button this point would give 350 / 400 of 2, which is 1.75.
    PointerEventData* right = At(450);
    right->button = PointerEventData::InputButton::Right;
    m_Control->OnDrag(right);
    EXPECT_EQ(m_Control->get_value(), 1.0f);
}

TEST_F(SliderTest, BoundsClampAndNotify)
{
    m_Control->set_maxValue(10.0f);
    m_Control->Set(8.0f);
    Take();
    m_Control->set_maxValue(5.0f);
    EXPECT_EQ(m_Control->get_value(), 5.0f);
    EXPECT_EQ(Take(), "5");
    // The value is already 5, so Set returns early; the fill collapses only because set_minValue
    // redraws by itself.
    m_Control->set_minValue(5.0f);
    EXPECT_EQ(m_Control->get_normalizedValue(), 0.0f) << "equal bounds";
    EXPECT_EQ(Rect(m_Fill)->get_anchorMax().x, 0.0f);
}

TEST_F(SliderTest, AFilledImageFollowsTheValueByAmount)
{
    m_Fill->set_type(Image::Type::Filled);
    // Passing through null makes the second assignment a change, so the image and the container
    // are looked up anew.
    m_Control->set_fillRect(nullptr);
    m_Control->set_fillRect(Rect(m_Fill));
    m_Control->set_normalizedValue(0.3f);
    EXPECT_FLOAT_EQ(m_Fill->get_fillAmount(), 0.3f);
    EXPECT_EQ(Rect(m_Fill)->get_anchorMin().x, 0.0f);
    EXPECT_EQ(Rect(m_Fill)->get_anchorMax().x, 1.0f);
}

TEST_F(SliderTest, PressingTheHandleKeepsTheValueAndTheTrackJumps)
{
    m_Control->set_value(0.5f);
    Take();
    // At 0.5 the handle is centred on x = 300 and reaches from 290 to 310, so 305 grabs it 5 to
    // the right of its centre.
    m_Control->OnPointerDown(At(305));
    EXPECT_EQ(m_Control->get_value(), 0.5f) << "grabbed: no jump";
    // (345 - 100 - 5) / 400 = 0.6; without the grab offset it would be 0.6125.
    m_Control->OnDrag(At(345));
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.6f) << "the grab point follows the pointer";
    m_Control->OnPointerUp(At(345));
    // The handle now stands around 340, so this press hits the bare track and jumps to 50 / 400 =
    // 0.125.
    m_Control->OnPointerDown(At(150));
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.125f);
}

TEST_F(SliderTest, ReversedDirectionsPlaceTheHandleAndStepTheOtherWay)
{
    m_Control->set_direction(Slider::Direction::RightToLeft);
    m_Control->Set(0.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().x, 1.0f) << "value 0 at the right";
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.1f) << "a left move raises the value";

    m_Control->set_direction(Slider::Direction::TopToBottom);
    // The mirrored position is 1 - 1 = 0, and y = 0 is the lower edge.
    m_Control->Set(1.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().y, 0.0f) << "the maximum at the bottom";
    m_Control->Set(0.5f);
    Move(MoveDirection::Down);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.6f) << "a down move adds the step";
    Move(MoveDirection::Up);
    EXPECT_FLOAT_EQ(m_Control->get_value(), 0.5f);
}

}  // namespace
}  // namespace UIControlsTest
