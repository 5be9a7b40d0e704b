#include "Packages/UI/Controls/Slider.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::AxisEventData;
using VexilEngine::EventSystems::MoveDirection;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Image;
using VexilEngine::UI::Selectable;
using VexilEngine::UI::Slider;

namespace {

// A 400 x 40 slider at (100, 100) of the overlay canvas: a fill area and a handle area of its size, a fill and a
// 20-wide handle driven by the slider's anchors. Value changes log "<value>".
class SliderTest : public UIGraphicsTest::UIGraphicsTest {
protected:
    void SetUp() override
    {
        Selectable::ResetForTests();
        UIGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        Canvas* canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        auto* background = MakeGraphic<Image>("Slider", canvas->get_gameObject(), 100, 100, 400, 40);
        GameObject* fillArea = MakeRect("Fill Area", background->get_gameObject(), 0, 0, 400, 40);
        m_Fill = MakeGraphic<Image>("Fill", fillArea, 0, 0, 0, 0);
        GameObject* handleArea = MakeRect("Handle Area", background->get_gameObject(), 0, 0, 400, 40);
        m_Handle = MakeGraphic<Image>("Handle", handleArea, 0, 0, 20, 0);
        Rect(m_Fill)->set_anchoredPosition(Vector2{0, 0});
        Rect(m_Handle)->set_anchoredPosition(Vector2{0, 0});
        m_Slider = background->get_gameObject()->AddComponent<Slider>();
        m_Slider->set_fillRect(Rect(m_Fill));
        m_Slider->set_handleRect(Rect(m_Handle));
        m_Slider->get_onValueChanged()->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<float>>(
            [this](float value) { m_Log += (m_Log.empty() ? "" : " ") + Text(value); }));
        Frame();  // the canvas takes the screen's rectangle
    }
    void TearDown() override
    {
        UIGraphicsTest::TearDown();
        Selectable::ResetForTests();
    }
    static RectTransform* Rect(Image* image) { return Transil::Cast<RectTransform>(image->get_transform()); }
    static std::string Text(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%g", v);
        return buffer;
    }
    PointerEventData* At(float x, float y = 120.0f)
    {
        PointerEventData* data = NewPointerData();
        data->button = PointerEventData::InputButton::Left;
        data->position = Vector2{x, y};
        return data;
    }
    void Move(MoveDirection dir)
    {
        auto* data = Transil::New<AxisEventData>(EventSystems::EventSystem::get_current());
        data->m_MoveDir = dir;
        m_Slider->OnMove(data);
    }
    std::string Take()
    {
        std::string log = m_Log;
        m_Log.clear();
        return log;
    }
    Slider* m_Slider = nullptr;
    Image* m_Fill = nullptr;
    Image* m_Handle = nullptr;
    std::string m_Log;
};

TEST_F(SliderTest, WholeNumbersRoundDragsAwayFromZeroAfterTheClamp)
{
    m_Slider->set_maxValue(10.0f);
    m_Slider->set_wholeNumbers(true);
    EXPECT_EQ(m_Slider->get_stepSize(), 1.0f);
    Take();
    m_Slider->OnDrag(At(100 + 0.43f * 400));
    EXPECT_EQ(m_Slider->get_value(), 4.0f);
    m_Slider->OnDrag(At(100 + 0.25f * 400));
    EXPECT_EQ(m_Slider->get_value(), 3.0f) << "2.5 goes away from zero";
    EXPECT_EQ(Take(), "4 3");
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.3f);

    m_Slider->set_minValue(0.4f);
    m_Slider->set_maxValue(2.6f);
    m_Slider->Set(0.3f);
    EXPECT_EQ(m_Slider->get_value(), 0.0f) << "clamped to 0.4, then rounded";

    // A right drag never moves it; the default step is a tenth of the range.
    m_Slider->set_wholeNumbers(false);
    m_Slider->set_minValue(0.0f);
    m_Slider->set_maxValue(2.0f);
    EXPECT_FLOAT_EQ(m_Slider->get_stepSize(), 0.2f);
    m_Slider->Set(1.0f);
    PointerEventData* right = At(450);
    right->button = PointerEventData::InputButton::Right;
    m_Slider->OnDrag(right);
    EXPECT_EQ(m_Slider->get_value(), 1.0f);
}

TEST_F(SliderTest, BoundsClampAndNotify)
{
    m_Slider->set_maxValue(10.0f);
    m_Slider->Set(8.0f);
    Take();
    m_Slider->set_maxValue(5.0f);
    EXPECT_EQ(m_Slider->get_value(), 5.0f);
    EXPECT_EQ(Take(), "5");
    m_Slider->set_minValue(5.0f);
    EXPECT_EQ(m_Slider->get_normalizedValue(), 0.0f) << "equal bounds";
    EXPECT_EQ(Rect(m_Fill)->get_anchorMax().x, 0.0f);
}

TEST_F(SliderTest, AFilledImageFollowsTheValueByAmount)
{
    m_Fill->set_type(Image::Type::Filled);
    m_Slider->set_fillRect(nullptr);
    m_Slider->set_fillRect(Rect(m_Fill));
    m_Slider->set_normalizedValue(0.3f);
    EXPECT_FLOAT_EQ(m_Fill->get_fillAmount(), 0.3f);
    EXPECT_EQ(Rect(m_Fill)->get_anchorMin().x, 0.0f);
    EXPECT_EQ(Rect(m_Fill)->get_anchorMax().x, 1.0f);
}

TEST_F(SliderTest, PressingTheHandleKeepsTheValueAndTheTrackJumps)
{
    m_Slider->set_value(0.5f);
    Take();
    m_Slider->OnPointerDown(At(305));
    EXPECT_EQ(m_Slider->get_value(), 0.5f) << "grabbed: no jump";
    m_Slider->OnDrag(At(345));
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.6f) << "the grab point follows the pointer";
    m_Slider->OnPointerUp(At(345));
    m_Slider->OnPointerDown(At(150));
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.125f);
}

TEST_F(SliderTest, ReversedDirectionsPlaceTheHandleAndStepTheOtherWay)
{
    m_Slider->set_direction(Slider::Direction::RightToLeft);
    m_Slider->Set(0.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().x, 1.0f) << "value 0 at the right";
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.1f) << "a left move raises the value";

    m_Slider->set_direction(Slider::Direction::TopToBottom);
    m_Slider->Set(1.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().y, 0.0f) << "the maximum at the bottom";
    m_Slider->Set(0.5f);
    Move(MoveDirection::Down);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.6f) << "a down move adds the step";
    Move(MoveDirection::Up);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 0.5f);
}

}  // namespace
}  // namespace UIControlsTest
