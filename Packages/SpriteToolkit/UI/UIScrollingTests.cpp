// Scrolling in the touch UI: the area's lengths and offsets, a content no longer than its window, the rubber
// band past the start and the spring back, a swipe taking the press from a button inside, the measuring error;
// the scrollbar's clamps and events, its thumb and track under touches, and a bar no longer than its thumb.
#include "Packages/SpriteToolkit/TestSupport/UITestSupport.h"
#include "Packages/SpriteToolkit/UI/UIScrolling.h"

#include "TestSupport/LogCapture.h"

#include <cmath>

namespace UIScrollingTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

// Fixture for the scrolling tests: each test gets a manager and a UI camera, then builds the area
// or bar it needs with MakeArea and MakeBar.
class UIScrollingTest : public UIEngineTest {
protected:
    void SetUp() override
    {
        UIEngineTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is checked here
        // before more is built on a half-made setup.
        if (HasFatalFailure())
            return;
        m_Manager = MakeManager();
        MakeUICamera("UICamera");
    }
    // A vertical area at the origin, its background item 8 x 8 units, the content its child.
    sk2dUIScrollableArea* MakeArea(float content, float visible, sk2dUIScrollbar* bar = nullptr)
    {
        GameObject* go = MakeObject("Area");
        // The object stays inactive while its references are assigned, so the area first wakes
        // with its content, background and bar in place. The two lengths are set afterwards,
        // through the setters of a live area.
        go->SetActive(false);
        auto* area = go->AddComponent<sk2dUIScrollableArea>();
        area->contentContainer = MakeObject("Content");
        area->contentContainer->get_transform()->set_parent(go->get_transform());
        area->backgroundUIItem = MakeItem("Background", 0, 0, 8, 8, 0.0f, go->get_transform());
        area->scrollBar = bar;
        go->SetActive(true);
        area->set_ContentLength(content);
        area->set_VisibleAreaLength(visible);
        UIFrame();
        return area;
    }
    // A vertical bar at the origin: the track runs 5 units down, the thumb (its origin at its top) is 1 long.
    sk2dUIScrollbar* MakeBar(float barLength = 5.0f, float thumbLength = 1.0f)
    {
        GameObject* go = MakeObject("Bar");
        go->SetActive(false);
        auto* bar = go->AddComponent<sk2dUIScrollbar>();
        bar->scrollBarLength = barLength;
        bar->thumbLength = thumbLength;
        // The track's centre lies half its length down, so by default it covers y 0 to -5. The
        // thumb sits at z -0.5, in front of the track.
        bar->barUIItem = MakeItem("Track", 0, -barLength / 2, 0.5f, barLength, 0.0f, go->get_transform());
        bar->thumbBtn = MakeItem("Thumb", 0, 0, 0.5f, thumbLength, -0.5f, go->get_transform());
        // The box moves down by half the thumb so that the thumb's origin is its top edge: a thumb
        // 1 long is hit from y 0 to -1 below it.
        bar->thumbBtn->GetComponent<BoxCollider>()->set_center(Vector3{0, -thumbLength / 2, 0});
        bar->thumbTransform = bar->thumbBtn->get_transform();
        go->SetActive(true);
        UIFrame();
        return bar;
    }
    float ContentY(sk2dUIScrollableArea* area)
    {
        return area->contentContainer->get_transform()->get_localPosition().y;
    }
    // World y to screen pixels: 100 pixels a unit with the origin at 500, so -2 becomes 300.
    static float PixelY(float wy) { return wy * 100.0f + 500.0f; }

    sk2dUIManager* m_Manager = nullptr;
};

TEST_F(UIScrollingTest, TheScrolledDistanceStaysWhenTheContentGrows)
{
    sk2dUIScrollableArea* area = MakeArea(10, 4);
    int scrolls = 0;
    area->OnScroll += Transil::NewDelegateFromLambda<Transil::Action<sk2dUIScrollableArea*>>(
        [&scrolls](sk2dUIScrollableArea*) { ++scrolls; });
    area->set_Value(0.5f);
    // The content can move 10 - 4 = 6 units, so a value of 0.5 puts it at 3.
    EXPECT_NEAR(ContentY(area), 3.0f, 1e-5f);
    area->set_ContentLength(16);
    // With 16 units of content the range is 12. The 3 units already scrolled are kept, so the
    // value becomes 3 / 12 = 0.25.
    EXPECT_NEAR(area->get_Value(), 0.25f, 1e-6f);
    EXPECT_NEAR(ContentY(area), 3.0f, 1e-5f);
    area->set_Value(1.5f);
    EXPECT_EQ(area->get_Value(), 1.0f);
    // The value 0.5, the longer content and the clamped 1.5 raise the event once each; setting the
    // 1.0 it already holds raises nothing.
    EXPECT_EQ(scrolls, 3);
    area->set_Value(1.0f);
    EXPECT_EQ(scrolls, 3);
}

TEST_F(UIScrollingTest, ContentNoLongerThanTheWindowHidesTheScrollbarAndNeverSwipes)
{
    sk2dUIScrollbar* bar = MakeBar();
    sk2dUIScrollableArea* area = MakeArea(3, 4, bar);
    EXPECT_FALSE(bar->get_gameObject()->get_activeSelf());
    area->set_Value(1.0f);
    EXPECT_NEAR(ContentY(area), 0.0f, 1e-6f);
    Down(0, 500, 500);
    UIFrame();
    // The finger moves 300 pixels, which is 3 units and far more than a swipe needs, yet 3 units
    // of content in a window of 4 have nowhere to go.
    Move(0, 500, 800);
    UIFrame();
    EXPECT_NEAR(ContentY(area), 0.0f, 1e-6f);
    EXPECT_FALSE(area->isSwipeScrollingInProgress);
    area->set_ContentLength(10);
    EXPECT_TRUE(bar->get_gameObject()->get_activeSelf());
}

TEST_F(UIScrollingTest, DraggingPastTheStartStretchesLessThanTheFingerAndSpringsBack)
{
    sk2dUIScrollableArea* area = MakeArea(10, 4);
    Down(0, 500, 500);
    UIFrame();
    Move(0, 500, PixelY(-2.0f));
    UIFrame();
    EXPECT_TRUE(area->isSwipeScrollingInProgress);
    // Scrolling forward raises the content, so a negative y is past the start. The finger went 2
    // units down and the content followed for 1.75.
    EXPECT_NEAR(ContentY(area), -1.75f, 1e-4f);
    Up(0);
    // 40 frames of 0.02 seconds give the spring 0.8 seconds to settle.
    UIFrames(40, 0.02);
    EXPECT_NEAR(ContentY(area), 0.0f, 1e-4f);
    EXPECT_FALSE(area->isSwipeScrollingInProgress);
    // The input event must have no handler left once the content rests, or the area would still be
    // called for input it no longer follows.
    EXPECT_FALSE(m_Manager->OnInputUpdate);
}

TEST_F(UIScrollingTest, ASwipeTakesThePressFromAButtonInsideTheList)
{
    sk2dUIScrollableArea* area = MakeArea(10, 4);
    sk2dUIItem* row = MakeItem("Row", 0, 0, 2, 1, -0.5f, area->contentContainer->get_transform());
    // The row's transform hangs under the content, not under the background item, so the link
    // between the two UI items is set by hand.
    row->ManuallySetParent(area->backgroundUIItem);
    UIFrame();
    g_UILog.clear();
    Down(0, 500, 500);
    UIFrame();
    Move(0, 500, 501);  // 0.01 units: not yet a swipe
    UIFrame();
    EXPECT_TRUE(row->get_IsPressed());
    // 100 pixels are 1 unit, enough to count as a swipe: the row loses its press while the finger
    // is still down.
    Move(0, 500, 600);
    UIFrame();
    EXPECT_FALSE(row->get_IsPressed());
    Up(0);
    UIFrame();
    // Lifting the finger afterwards must not click the row. It still gets exactly one OnUp and one
    // OnRelease, so its pressed look can end.
    EXPECT_EQ(LogCapture::CountOccurrences(Joined(), "Row.OnClick"), 0);
    EXPECT_EQ(LogCapture::CountOccurrences(Joined(), "Row.OnUp"), 1);
    EXPECT_EQ(LogCapture::CountOccurrences(Joined(), "Row.OnRelease"), 1);
}

TEST_F(UIScrollingTest, ContentWithoutMeshesCannotBeMeasured)
{
    sk2dUIScrollableArea* area = MakeArea(10, 4);
    LogCapture log;
    // With nothing to measure, the result is 3.6, shorter than the window of 4, and not the length
    // of 10 set above.
    EXPECT_NEAR(area->MeasureContentLength(), 3.6f, 1e-5f);
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Unable to measure content length"), 1);
}

TEST_F(UIScrollingTest, TheScrollbarClampsRaisesOnEverySetAndMovesItsThumb)
{
    sk2dUIScrollbar* bar = MakeBar();
    int scrolls = 0;
    bar->OnScroll +=
        Transil::NewDelegateFromLambda<Transil::Action<sk2dUIScrollbar*>>([&scrolls](sk2dUIScrollbar*) { ++scrolls; });
    bar->set_Value(-0.3f);
    EXPECT_EQ(bar->get_Value(), 0.0f);
    bar->set_Value(0.0f);
    // Unlike the scrollable area, the bar raises its event on a set that changes nothing: -0.3
    // clamps to 0, and the second 0 counts too.
    EXPECT_EQ(scrolls, 2);
    bar->set_Value(0.25f);
    // The thumb travels 5 - 1 = 4 units, so 0.25 puts it at -1 and the full value at -4.
    EXPECT_NEAR(bar->thumbTransform->get_localPosition().y, -1.0f, 1e-5f);
    bar->SetScrollPercentWithoutEvent(2.0f);
    EXPECT_EQ(bar->get_Value(), 1.0f);
    EXPECT_NEAR(bar->thumbTransform->get_localPosition().y, -4.0f, 1e-5f);
    EXPECT_EQ(scrolls, 3);
    bar->set_Value(0.5f);
    bar->buttonUpDownScrollDistance = 2.0f;
    bar->ScrollUpFixed();
    // A scroll distance of 2 is not taken from the value as it stands: one step up lowers it by
    // 0.2, from 0.5 to 0.3.
    EXPECT_NEAR(bar->get_Value(), 0.3f, 1e-5f);
}

TEST_F(UIScrollingTest, TheTrackJumpsAndTheThumbKeepsItsGrabPoint)
{
    sk2dUIScrollbar* bar = MakeBar();
    Down(0, 500, PixelY(-4.0f));  // the track below the thumb
    UIFrame();
    Up(0);
    UIFrame();
    EXPECT_NEAR(bar->get_Value(), 1.0f, 1e-5f);
    bar->set_Value(0.0f);
    Down(0, 500, PixelY(-0.3f));  // the thumb, 0.3 below its origin
    UIFrame();
    Move(0, 500, PixelY(-2.3f));
    UIFrame();
    // The finger went from -0.3 to -2.3, 2 of the 4 units of travel, hence 0.5. The thumb's origin
    // stays 0.3 above the finger, at -2.
    EXPECT_NEAR(bar->get_Value(), 0.5f, 1e-5f);
    EXPECT_NEAR(bar->thumbTransform->get_localPosition().y, -2.0f, 1e-5f);
    Up(0);
    UIFrame();
    EXPECT_FALSE(m_Manager->OnInputUpdate);
}

TEST_F(UIScrollingTest, ABarNoLongerThanItsThumbLeavesItsValueOnJumpsAndDrags)
{
    // Bar and thumb are equally long, so the travel is 0 and a position cannot be divided by it to
    // get a value.
    sk2dUIScrollbar* bar = MakeBar(1.0f, 1.0f);
    bar->set_Value(0.4f);
    Down(0, 500, PixelY(-0.9f));  // the track (behind the thumb's box only where they overlap)
    UIFrame();
    Move(0, 500, PixelY(-3.0f));
    UIFrame();
    Up(0);
    UIFrame();
    EXPECT_NEAR(bar->get_Value(), 0.4f, 1e-6f);
    Vector3 p = bar->thumbTransform->get_localPosition();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    // The direct call checks the jump itself, without depending on which item a touch would hit.
    bar->ScrollToPosition(Vector3{0, -0.5f, 0});
    EXPECT_NEAR(bar->get_Value(), 0.4f, 1e-6f);
}

}  // namespace

}  // namespace UIScrollingTestsFile
