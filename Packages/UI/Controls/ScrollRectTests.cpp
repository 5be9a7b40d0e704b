/*
 * Drives a real ScrollRect with a coupled Scrollbar through synthetic pointer events and stepped
 * frames, then checks how far the content moved, its velocity and the bar. The fixture builds the
 * scene and records the settled content position, and Moved measures every later position against
 * it. Pointer calls take effect at once, while gliding, springing back and velocity measurement
 * need Frame or Frames to run the late update.
 */
#include "Packages/UI/Controls/ScrollRect.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "Runtime/ScriptingAPI/InputClasses.h"

#include <gtest/gtest.h>

#include <cmath>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::EventSystems::PointerEventData;
using VexilEngine::UI::Image;
using VexilEngine::UI::Scrollbar;
using VexilEngine::UI::ScrollRect;
using VexilEngine::UI::Selectable;

namespace {

// A 200 x 200 view at (100, 100) of the overlay canvas over a 200 x 400 content whose top meets the view's top
// (content from y -200 to 200 of the view), with a vertical scrollbar beside it.
class ScrollRectTest : public ControlsTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function, so the check after
        // this call keeps the rest from running on a half-built scene.
        ControlsTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject* view = MakeRect("View", m_Canvas->get_gameObject(), 100, 100, 200, 200);
        m_Content = MakeGraphic<Image>("Content", view, 0, -200, 200, 400);
        auto* bar = MakeGraphic<Image>("Bar", m_Canvas->get_gameObject(), 300, 100, 20, 200);
        GameObject* area = MakeRect("Area", bar->get_gameObject(), 0, 0, 20, 200);
        auto* handle = MakeGraphic<Image>("Handle", area, 0, 0, 0, 0);
        // The scrollbar places its handle by anchors alone, so a leftover anchored position would
        // shift the handle away from the value it shows.
        Transil::Cast<RectTransform>(handle->get_transform())->set_anchoredPosition(Vector2{0, 0});
        m_Bar = bar->get_gameObject()->AddComponent<Scrollbar>();
        // The handle must already sit under Area, since the bar takes the handle's parent as its
        // track when the handle is set.
        m_Bar->set_handleRect(Transil::Cast<RectTransform>(handle->get_transform()));
        m_Bar->set_direction(Scrollbar::Direction::BottomToTop);
        m_Scroll = view->AddComponent<ScrollRect>();
        m_Scroll->set_content(Content());
        m_Scroll->set_verticalScrollbar(m_Bar);
        // One frame lets the late update measure the bounds and size the bar before the start
        // position is recorded.
        Frame();
        m_Start = Content()->get_anchoredPosition();
    }
    RectTransform* Content() { return Transil::Cast<RectTransform>(m_Content->get_transform()); }
    // Positive means the content went up, towards showing its bottom. The view hides 200 of the
    // content's 400 units, so Moved runs from 0 at the top to 200 at the bottom.
    float Moved() { return Content()->get_anchoredPosition().y - m_Start.y; }
    PointerEventData* At(float x, float y)
    {
        PointerEventData* data = NewPointerData();
        data->button = PointerEventData::InputButton::Left;
        data->position = Vector2{x, y};
        return data;
    }
    Image* m_Content = nullptr;
    Scrollbar* m_Bar = nullptr;
    ScrollRect* m_Scroll = nullptr;
    Vector2 m_Start{};
};

// The movement type is left at its default here, which has to be elastic for the first half to
// hold.
TEST_F(ScrollRectTest, AnElasticDragResistsPastTheEdgeAndSpringsBack)
{
    EXPECT_FLOAT_EQ(m_Scroll->get_verticalNormalizedPosition(), 1.0f) << "the top at the top";
    // The bar's size is the visible share of the content: 200 of 400.
    EXPECT_FLOAT_EQ(m_Bar->get_size(), 0.5f);
    m_Scroll->OnBeginDrag(At(200, 200));
    m_Scroll->OnDrag(At(200, 250));
    EXPECT_FLOAT_EQ(Moved(), 50.0f) << "inside the edges the content follows";
    // Travel counts from the press at y 200, not from the previous event at 250, so this asks for
    // -100 and not -150. The stretch formula lets about 43.1 of that show.
    m_Scroll->OnDrag(At(200, 100));
    // 100 past the edge of a 200 view: 200 x (1 - 1 / 1.275) past.
    EXPECT_NEAR(Moved(), -200.0f * (1.0f - 1.0f / 1.275f), 1e-3f);
    m_Scroll->OnEndDrag(At(200, 100));
    Frames(40);
    EXPECT_NEAR(Moved(), 0.0f, 0.05f) << "sprung back";

    // Whatever sliver the spring left, up to 0.05, must be gone too: the clamped drag ends on the
    // edge itself.
    m_Scroll->set_movementType(ScrollRect::MovementType::Clamped);
    m_Scroll->OnBeginDrag(At(200, 200));
    m_Scroll->OnDrag(At(200, 100));
    EXPECT_NEAR(Moved(), 0.0f, 1e-3f) << "clamped: stops at the edge";
}

TEST_F(ScrollRectTest, InertiaDecaysByTheRatePerSecondAndStopsBelowOne)
{
    // The glide covers about 410 units, well beyond the 200 between the edges. A bar keeps its
    // value within 0 to 1 and drives the content, so it could pull an unrestricted glide back.
    m_Scroll->set_verticalScrollbar(nullptr);
    m_Scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
    m_Scroll->set_velocity(Vector2{0.0f, 1000.0f});
    // 20 frames of 0.05 make one second, so 1000 is multiplied by the default rate of 0.135
    // exactly once.
    Frames(20, 0.05);
    EXPECT_NEAR(m_Scroll->get_velocity().y, 135.0f, 0.01f);
    // One frame multiplies by 0.135 to the power 0.05, about 0.905. That takes 1.05 to about 0.95,
    // which is below 1 and is therefore cut to 0.
    m_Scroll->set_velocity(Vector2{0.0f, 1.05f});
    Frame(0.05);
    EXPECT_EQ(m_Scroll->get_velocity().y, 0.0f);

    m_Scroll->set_inertia(false);
    m_Scroll->set_velocity(Vector2{0.0f, 500.0f});
    const float before = Moved();
    Frame(0.05);
    EXPECT_EQ(m_Scroll->get_velocity().y, 0.0f);
    EXPECT_EQ(Moved(), before) << "no inertia: it stops at once";
}

TEST_F(ScrollRectTest, AClampedFlingStopsExactlyAtTheEdge)
{
    m_Scroll->set_movementType(ScrollRect::MovementType::Clamped);
    // Fast enough to overshoot the 200 units of travel, so the clamp and not the decay has to end
    // the motion.
    m_Scroll->set_velocity(Vector2{0.0f, 5000.0f});
    Frames(20);
    EXPECT_FLOAT_EQ(Moved(), 200.0f) << "the content's bottom at the view's bottom";
    EXPECT_FLOAT_EQ(m_Scroll->get_verticalNormalizedPosition(), 0.0f);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.0f) << "the scrollbar follows";
}

TEST_F(ScrollRectTest, OnlyVerticalScrollingTakesTheLargerHorizontalWheelDelta)
{
    m_Scroll->set_horizontal(false);
    m_Scroll->set_movementType(ScrollRect::MovementType::Unrestricted);
    PointerEventData* wheel = At(200, 200);
    // The size of x, 5, beats that of y, 2, so x replaces the vertical delta.
    wheel->scrollDelta = Vector2{-5.0f, 2.0f};
    m_Scroll->OnScroll(wheel);
    EXPECT_FLOAT_EQ(Moved(), -5.0f) << "the horizontal delta, with its sign";
    wheel->scrollDelta = Vector2{1.0f, 3.0f};
    m_Scroll->OnScroll(wheel);
    EXPECT_FLOAT_EQ(Moved(), -8.0f) << "the wheel's y is negated";

    m_Scroll->set_movementType(ScrollRect::MovementType::Clamped);
    // The content stands at -8, past the top, and the wheel asks for 500 more in the same
    // direction; clamping brings it back to 0.
    wheel->scrollDelta = Vector2{0.0f, 500.0f};
    m_Scroll->OnScroll(wheel);
    EXPECT_FLOAT_EQ(Moved(), 0.0f) << "clamped at the top";
}

TEST_F(ScrollRectTest, NormalizedPositionsWithinAHundredthKeepTheVelocityAndAPressStopsAGlide)
{
    m_Scroll->set_velocity(Vector2{0.0f, 300.0f});
    // Over 200 units of travel this asks for a move of 0.005 units, below the hundredth that
    // counts as a change.
    m_Scroll->set_verticalNormalizedPosition(1.0f - 0.005f / 200.0f);
    EXPECT_EQ(m_Scroll->get_velocity().y, 300.0f);
    EXPECT_EQ(Moved(), 0.0f);
    m_Scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_EQ(m_Scroll->get_velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(Moved(), 100.0f);
    // Setting the bar reaches the content through the bar's value event, without a frame in
    // between.
    m_Bar->set_value(0.0f);
    EXPECT_FLOAT_EQ(Moved(), 200.0f) << "the scrollbar drives the content";

    m_Scroll->set_velocity(Vector2{0.0f, -300.0f});
    m_Scroll->OnInitializePotentialDrag(At(200, 200));
    EXPECT_EQ(m_Scroll->get_velocity().y, 0.0f);
}

// Velocity while dragging is distance over frame time, so a frame of length 0 with 10 units of
// fresh motion would divide by zero. An infinite velocity would then carry into the frames that
// follow.
TEST_F(ScrollRectTest, APausedFrameWhileDraggingLeavesTheVelocityFinite)
{
    m_Scroll->OnBeginDrag(At(200, 200));
    Frame(0.05);
    m_Scroll->OnDrag(At(200, 210));
    Frame(0.0);
    EXPECT_EQ(Time::get_unscaledDeltaTime(), 0.0f) << "a paused frame";
    EXPECT_TRUE(std::isfinite(m_Scroll->get_velocity().y));
    m_Scroll->OnDrag(At(200, 220));
    Frame(0.05);
    EXPECT_TRUE(std::isfinite(m_Scroll->get_velocity().y));
    EXPECT_GT(m_Scroll->get_velocity().y, 0.0f) << "the next frame measures the motion";
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewReadsZeroOrOne)
{
    // Content 100 high in a view 200 high leaves nothing to scroll, and the elastic pull has to
    // settle it against an edge.
    Content()->SetSizeWithCurrentAnchors(RectTransformAxis::Vertical, 100.0f);
    Content()->set_pivot(Vector2{0.0f, 1.0f});
    m_Scroll->set_movementType(ScrollRect::MovementType::Elastic);
    Frames(40);
    const float pos = m_Scroll->get_verticalNormalizedPosition();
    EXPECT_TRUE(pos == 0.0f || pos == 1.0f) << pos;
    Vector3 corners[4];
    auto* array = Transil::Array<Vector3>::New(4);
    Content()->GetWorldCorners(array);
    for (int i = 0; i < 4; ++i)
        corners[i] = array->Get(i);
    // The view spans y 100 to 300 on the canvas and starts at x 100. Corner 1 is the top left and
    // corner 0 the bottom left.
    EXPECT_NEAR(corners[1].y, 300.0f, 0.05f) << "it rests at the top";
    EXPECT_NEAR(corners[0].x, 100.0f, 0.05f);
}

}  // namespace
}  // namespace UIControlsTest
