/*
 * Checks the fitters and the canvas scaler on a real canvas, by changing settings and reading back
 * rectangle sizes and canvas values. The aspect tests read the size straight after the setters,
 * the content test forces a canvas update first, and the scaler tests run a frame between a change
 * and its check. That difference in timing is part of what the tests pin down.
 */
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"
#include "Packages/UI/Layout/CanvasScaler.h"
#include "Packages/UI/Layout/Fitters.h"
#include "Packages/UI/Layout/LayoutElement.h"
#include "Packages/UI/Layout/LayoutGroup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace UILayoutTest {
using namespace VexilEngine;
using VexilEngine::UI::AspectRatioFitter;
using VexilEngine::UI::CanvasScaler;
using VexilEngine::UI::ContentSizeFitter;
using VexilEngine::UI::HorizontalLayoutGroup;
using VexilEngine::UI::LayoutElement;

namespace {

// Gives each test one root canvas that has already been through a frame, plus helpers that read
// the current rectangle of a component.
class FittersTest : public UIGraphicsTest::UIGraphicsTest {
protected:
    void SetUp() override
    {
        UIGraphicsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the canvas is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        m_Canvas = MakeCanvas("Canvas");
        Frame();
    }
    static RectTransform* R(Component* c) { return Transil::Cast<RectTransform>(c->get_transform()); }
    static Vector2 SizeOf(Component* c) { return R(c)->get_rect().get_size(); }
    Canvas* m_Canvas = nullptr;
};

// The child starts at 100 x 50 in a 400 x 400 parent, so each expected size differs from the start
// except in the None case.
TEST_F(FittersTest, AspectModesSizeTheRectangleFromItsOwnSideOrItsParent)
{
    struct Case {
        AspectRatioFitter::AspectMode mode;
        float ratio;
        float w, h;
        const char* why;
    };
    const Case cases[] = {
        {AspectRatioFitter::AspectMode::FitInParent, 2.0f, 400, 200, "inside the 400 x 400 parent"},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 2.0f, 800, 400, "covering the parent"},
        {AspectRatioFitter::AspectMode::FitInParent, 0.5f, 200, 400, "a tall ratio"},
        {AspectRatioFitter::AspectMode::WidthControlsHeight, 0.5f, 100, 200, "the width of 100 sets the height"},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, 3.0f, 150, 50, "the height of 50 sets the width"},
        {AspectRatioFitter::AspectMode::None, 3.0f, 100, 50, "nothing"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh parent and child, destroyed at the end, so a size or anchor left
        // by one mode cannot carry over into the next.
        GameObject* parent = MakeRect("Parent", m_Canvas->get_gameObject(), 0, 0, 400, 400);
        GameObject* child = MakeRect("Child", parent, 0, 0, 100, 50);
        auto* fitter = child->AddComponent<AspectRatioFitter>();
        fitter->set_aspectRatio(c.ratio);
        fitter->set_aspectMode(c.mode);
        EXPECT_FLOAT_EQ(SizeOf(fitter).x, c.w) << c.why;
        EXPECT_FLOAT_EQ(SizeOf(fitter).y, c.h) << c.why;
        VexilEngine::Object::DestroyImmediate(parent);
    }
}

TEST_F(FittersTest, ARatioThatIsNotAPositiveNumberLeavesTheRectangleAlone)
{
    const AspectRatioFitter::AspectMode modes[] = {
        AspectRatioFitter::AspectMode::WidthControlsHeight, AspectRatioFitter::AspectMode::HeightControlsWidth,
        AspectRatioFitter::AspectMode::FitInParent, AspectRatioFitter::AspectMode::EnvelopeParent};
    // Zero and the negative fail the test for greater than zero, and so does NaN; infinity passes
    // that one and is stopped only by the finite check.
    const float ratios[] = {0.0f, -1.0f, NAN, INFINITY};
    for (AspectRatioFitter::AspectMode mode : modes) {
        for (float ratio : ratios) {
            GameObject* parent = MakeRect("Parent", m_Canvas->get_gameObject(), 0, 0, 400, 400);
            GameObject* child = MakeRect("Child", parent, 0, 0, 100, 50);
            auto* fitter = child->AddComponent<AspectRatioFitter>();
            // The ratio goes in before the mode. The other way round, the constructor's ratio of 1
            // would take effect first, and WidthControlsHeight would already have made the
            // rectangle 100 x 100.
            fitter->set_aspectRatio(ratio);
            fitter->set_aspectMode(mode);
            EXPECT_EQ(SizeOf(fitter).x, 100.0f) << int(mode) << " ratio " << ratio;
            EXPECT_EQ(SizeOf(fitter).y, 50.0f) << int(mode) << " ratio " << ratio;
            VexilEngine::Object::DestroyImmediate(parent);
        }
    }
}

// The row has to be widened by the fitter before the group hands out widths: at its starting width
// of 100 it could not give the children the 200 they prefer in total.
TEST_F(FittersTest, AContentSizeFitterRunsBeforeTheGroupOnItsRectangle)
{
    GameObject* row = MakeRect("Row", m_Canvas->get_gameObject(), 0, 0, 100, 40);
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->set_childForceExpandWidth(false);
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::MinSize);
    LayoutElement* children[3];
    const float preferred[] = {100, 50, 50};
    for (int i = 0; i < 3; ++i) {
        children[i] = MakeRect("Child", row, 0, 0, 10, 10)->AddComponent<LayoutElement>();
        children[i]->set_minWidth(20);
        children[i]->set_preferredWidth(preferred[i]);
        children[i]->set_minHeight(30);
    }
    // The fitter only requested a rebuild, so the sizes are not valid until the canvases are
    // updated.
    Canvas::ForceUpdateCanvases();
    // Along the row the widths add up, 100 + 50 + 50 = 200. Across it the largest counts, so three
    // minimum heights of 30 give 30 and not 90.
    EXPECT_FLOAT_EQ(SizeOf(fitter).x, 200.0f);
    EXPECT_FLOAT_EQ(SizeOf(fitter).y, 30.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(SizeOf(children[i]).x, preferred[i]) << "placed in the fitted width, child " << i;

    // Switching the mode alone has to trigger a new rebuild: the row shrinks to 3 * 20 = 60 and
    // the children drop to their minimum.
    fitter->set_horizontalFit(ContentSizeFitter::FitMode::MinSize);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(SizeOf(fitter).x, 60.0f);
    EXPECT_FLOAT_EQ(SizeOf(children[0]).x, 20.0f);
}

TEST_F(FittersTest, TheScalerFollowsTheScreenAgainstTheReference)
{
    // The 1000 x 1000 screen against (500, 1000) is twice as wide and as high: (800, 600) on (1600, 600).
    auto* scaler = m_Canvas->get_gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(Vector2{500.0f, 1000.0f});
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // The width ratio is 2 and the height ratio 1, with logarithms 1 and 0. A match of 0.5 gives 2
    // to the power 0.5, about 1.414, and a match of 7 counts as 1. Expand takes the smaller ratio
    // and Shrink the larger.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 7.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.match);
        // The setters only store their values, so a frame has to pass before the canvas shows the
        // new scale.
        Frame();
        EXPECT_NEAR(m_Canvas->get_scaleFactor(), c.scale, 1e-5f) << int(c.mode) << " match " << c.match;
    }

    // A reference side that is not positive keeps the scale as it was.
    scaler->set_screenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // Brings the scale back to 2 first. A kept 2 can then be told apart from the default of 1.
    scaler->set_matchWidthOrHeight(0.0f);
    Frame();
    scaler->set_referenceResolution(Vector2{0.0f, 600.0f});
    Frame();
    EXPECT_FLOAT_EQ(m_Canvas->get_scaleFactor(), 2.0f);
    scaler->set_referenceResolution(Vector2{500.0f, -1.0f});
    Frame();
    EXPECT_FLOAT_EQ(m_Canvas->get_scaleFactor(), 2.0f);

    // No frame is run here: disabling itself has to put the scale back.
    scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(m_Canvas->get_scaleFactor(), 1.0f) << "disabling restores the canvas";
}

TEST_F(FittersTest, PhysicalSizeUsesTheDotsPerInchAndWorldAndNestedCanvasesAreTheirOwn)
{
    auto* scaler = m_Canvas->get_gameObject()->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    scaler->set_fallbackScreenDPI(326.0f);  // the test screen reports 0 dots per inch
    Frame();
    // Points are the default unit, so the scale is 326 / 72, about 4.53, and the pixels per unit
    // are 100 * 72 / 96 = 75.
    EXPECT_NEAR(m_Canvas->get_scaleFactor(), 326.0f / 72.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_Canvas->get_referencePixelsPerUnit(), 75.0f);
    scaler->set_physicalUnit(CanvasScaler::Unit::Centimeters);
    Frame();
    EXPECT_NEAR(m_Canvas->get_scaleFactor(), 326.0f / 2.54f, 1e-3f);
    // The unit is changed together with the bad DPI on purpose. If only the pixels per unit were
    // guarded, the scale would move to 326 / 1 and the check would fail.
    scaler->set_defaultSpriteDPI(0.0f);
    scaler->set_physicalUnit(CanvasScaler::Unit::Inches);
    Frame();
    EXPECT_NEAR(m_Canvas->get_scaleFactor(), 326.0f / 2.54f, 1e-3f) << "a sprite DPI of 0 changes nothing";

    Canvas* world = MakeCanvas("World", 2);
    auto* worldScaler = world->get_gameObject()->AddComponent<CanvasScaler>();
    // This mode is set to show that it is ignored: a world-space canvas takes its scale from the
    // dynamic pixels per unit, here 3.
    worldScaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    worldScaler->set_dynamicPixelsPerUnit(3.0f);
    Frame();
    EXPECT_FLOAT_EQ(world->get_scaleFactor(), 3.0f);

    GameObject* nested = MakeRect("Nested", m_Canvas->get_gameObject(), 0, 0, 100, 100);
    // The canvas is added before the scaler, which looks for one only when it is enabled.
    auto* inner = nested->AddComponent<Canvas>();
    auto* innerScaler = nested->AddComponent<CanvasScaler>();
    innerScaler->set_scaleFactor(5.0f);
    Frame();
    // Reads the remembered value because Handle returns before any write on a nested canvas, so
    // the requested 5 must never have been accepted.
    EXPECT_NE(innerScaler->m_PrevScaleFactor, 5.0f) << "a nested canvas is not scaled";
    (void)inner;
}

}  // namespace
}  // namespace UILayoutTest
