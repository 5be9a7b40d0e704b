#include "Packages/UI/Controls/Scrollbar.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::AxisEventData;
using VexilEngine::EventSystems::EventSystem;
using VexilEngine::EventSystems::MoveDirection;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Image;
using VexilEngine::UI::Scrollbar;
using VexilEngine::UI::Selectable;

namespace {

// A 400 x 40 scrollbar at (100, 100) of the overlay canvas: a sliding area of its size and a handle the bar's
// anchors drive. Value changes log "<value>".
class ScrollbarTest : public UIGraphicsTest::UIGraphicsTest {
protected:
    void SetUp() override
    {
        Selectable::ResetForTests();
        UIGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        Canvas* canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        auto* background = MakeGraphic<Image>("Scrollbar", canvas->get_gameObject(), 100, 100, 400, 40);
        GameObject* area = MakeRect("Sliding Area", background->get_gameObject(), 0, 0, 400, 40);
        m_Handle = MakeGraphic<Image>("Handle", area, 0, 0, 0, 0);
        Rect(m_Handle)->set_anchoredPosition(Vector2{0, 0});
        m_Bar = background->get_gameObject()->AddComponent<Scrollbar>();
        m_Bar->set_handleRect(Rect(m_Handle));
        m_Bar->get_onValueChanged()->AddListener(Transil::NewDelegateFromLambda<Events::VexilAction<float>>(
            [this](float value) { m_Log += (m_Log.empty() ? "" : " ") + Text(value); }));
        Frame();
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
    PointerEventData* At(float x, float y = 120.0f,
                         PointerEventData::InputButton button = PointerEventData::InputButton::Left)
    {
        PointerEventData* data = NewPointerData();
        data->button = button;
        data->position = Vector2{x, y};
        return data;
    }
    void Move(MoveDirection dir)
    {
        auto* data = Transil::New<AxisEventData>(EventSystem::get_current());
        data->m_MoveDir = dir;
        m_Bar->OnMove(data);
    }
    std::string Take()
    {
        std::string log = m_Log;
        m_Log.clear();
        return log;
    }
    Scrollbar* m_Bar = nullptr;
    Image* m_Handle = nullptr;
    std::string m_Log;
};

TEST_F(ScrollbarTest, StepsRoundTheStoredValueWhenRead)
{
    struct Case {
        int32_t steps;
        float stored;
        float read;
        float stepSize;
    };
    const Case cases[] = {
        {5, 0.3f, 0.25f, 0.25f}, {5, 0.375f, 0.5f, 0.25f}, {0, 0.3f, 0.3f, 0.1f},   {1, 0.3f, 0.3f, 0.1f},
        {2, 0.49f, 0.0f, 1.0f},  {5, 1.7f, 1.0f, 0.25f},   {5, -2.0f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        m_Bar->set_numberOfSteps(0);
        m_Bar->Set(0.9f, false);
        m_Bar->set_numberOfSteps(c.steps);
        m_Bar->Set(c.stored, false);
        EXPECT_FLOAT_EQ(m_Bar->get_value(), c.read) << c.steps << " steps, " << c.stored;
        EXPECT_FLOAT_EQ(m_Bar->get_stepSize(), c.stepSize) << c.steps << " steps";
    }
}

TEST_F(ScrollbarTest, ASetToTheSameSteppedValueChangesNothingVisible)
{
    m_Bar->set_numberOfSteps(5);
    m_Bar->Set(0.5f);
    Take();
    const float anchor = Rect(m_Handle)->get_anchorMin().x;
    m_Bar->Set(0.55f);
    EXPECT_EQ(Take(), "") << "0.55 reads as 0.5, as before";
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().x, anchor);
    m_Bar->Set(0.7f);
    EXPECT_EQ(Take(), "0.75");
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMax().x, 0.75f * 0.8f + 0.2f);
}

TEST_F(ScrollbarTest, DragsFollowTheGrabPointAndAFullSizeIgnoresThem)
{
    m_Bar->Set(0.0f);
    Take();
    // The handle spans 100..180; grabbed 10 right of its centre, moved 160 to the right: corner at 160 of 320.
    m_Bar->OnBeginDrag(At(150));
    m_Bar->OnDrag(At(310));
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.5f);
    m_Bar->OnDrag(At(900));
    EXPECT_EQ(m_Bar->get_value(), 1.0f) << "clamped";
    m_Bar->OnDrag(At(310, 120, PointerEventData::InputButton::Right));
    EXPECT_EQ(m_Bar->get_value(), 1.0f) << "a right drag never moves it";

    m_Bar->set_size(1.0f);
    m_Bar->OnBeginDrag(At(300));
    m_Bar->OnDrag(At(120));
    EXPECT_EQ(m_Bar->get_value(), 1.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.0f);
    EXPECT_EQ(Rect(m_Handle)->get_anchorMax().x, 1.0f);
    m_Bar->set_size(7.0f);
    EXPECT_EQ(m_Bar->get_size(), 1.0f);
}

TEST_F(ScrollbarTest, RightToLeftStartsAtTheRightAndALeftMoveRaisesTheValue)
{
    m_Bar->set_direction(Scrollbar::Direction::RightToLeft);
    m_Bar->Set(0.0f);
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMin().x, 0.8f);
    EXPECT_FLOAT_EQ(Rect(m_Handle)->get_anchorMax().x, 1.0f);
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.1f);
    Move(MoveDirection::Right);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.0f);

    // A horizontal bar hands up and down to the selection; with an explicit empty left link a left move steps.
    Move(MoveDirection::Up);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.0f);
    VexilEngine::UI::Navigation nav = m_Bar->get_navigation();
    nav.m_Mode = VexilEngine::UI::Navigation::Mode::Explicit;
    m_Bar->set_navigation(nav);
    Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.1f);
}

TEST_F(ScrollbarTest, HoldingTheTrackStepsOneHandleSizeAFrameUntilTheHandleIsUnderThePointer)
{
    m_Bar->Set(0.0f);
    Take();
    // A right press neither selects nor repeats.
    m_Bar->OnPointerDown(At(450, 120, PointerEventData::InputButton::Right));
    Frames(3);
    EXPECT_EQ(m_Bar->get_value(), 0.0f);
    EXPECT_NE(EventSystem::get_current()->get_currentSelectedGameObject(), m_Bar->get_gameObject());

    PointerEventData* press = At(400);
    m_Bar->OnPointerDown(press);
    EXPECT_EQ(EventSystem::get_current()->get_currentSelectedGameObject(), m_Bar->get_gameObject());
    Frames(6);
    // 0.2 a step: the handle (80 wide) covers 400 from value 0.8 (356 to 436).
    EXPECT_EQ(Take(), "0.2 0.4 0.6 0.8");
    m_Bar->OnPointerUp(press);
    Frames(2);
    EXPECT_EQ(Take(), "");
}

}  // namespace
}  // namespace UIControlsTest
