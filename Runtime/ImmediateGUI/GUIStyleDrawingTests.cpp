/*
 * Checks style drawing in two layers. The first tests call the pure steps directly (state choice,
 * edge snapping, content placement, the draw plan, the clip matrix) with plain numbers and no
 * device, so each expected rectangle can be worked out by hand. The fixture tests at the end run
 * real clip pushes and pops against a test device and read back its world and clip matrices. The
 * current clip rectangle, the clip texture and the player hooks are global state, so the tests
 * that create textures or register hooks clear them again before the next test.
 */
#include "Runtime/ImmediateGUI/GUIStyleDrawing.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Text only, so the image size passed to a plan or placement plays no part and the expected
// numbers depend on the text and the rectangle alone.
GUIStyle TextOnlyStyle()
{
    GUIStyle style;
    style.m_ImagePosition = kTextOnly;
    return style;
}

// Large enough that the controls placed in it are neither culled nor cut.
const Rectf kScreen(0, 0, 1000, 1000);

}  // namespace

TEST(GUIStyleDrawing, SnapsEveryEdgeSoAControlAtTenPointFourDrawsTwentyOneWide)
{
    const GUIStyle style = TextOnlyStyle();
    // The edges are snapped, not the size: left 10.4 gives 10 and right 30.6 gives 31, so the
    // width is 21 although 20.2 alone would round to 20. Top 5.6 gives 6 and bottom 15.4 gives 15,
    // so the height is 9.
    EXPECT_EQ(SnapGUIStyleRect(style, Rectf(10.4f, 5.6f, 20.2f, 9.8f)), Rectf(10, 6, 21, 9));
    GUIStyle fixed = style;
    fixed.m_FixedWidth = 50.0f;
    // The fixed width replaces 20.2 before snapping: the edges 10.4 and 60.4 become 10 and 60,
    // which keeps exactly 50.
    EXPECT_EQ(SnapGUIStyleRect(fixed, Rectf(10.4f, 5.6f, 20.2f, 9.8f)).width, 50.0f);
}

TEST(GUIStyleDrawing, HoverWithoutABackgroundDrawsNormalWithNormalsTextColour)
{
    GUIStyle style = TextOnlyStyle();
    style.m_Normal.background = 7;
    style.m_Normal.textColor = ColorRGBAf(1, 0, 0, 1);
    style.m_Hover.textColor = ColorRGBAf(0, 1, 0, 1);
    GUIStyleDrawFlags flags;
    flags.isHover = true;
    // A text colour alone does not make the hover state eligible. The choice depends on a nonzero
    // background ID, so the green hover text is ignored and the whole normal state is used.
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_Normal);
    style.m_Hover.background = 8;
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_Hover);
    // Active needs hover too, and a background.
    flags.isActive = true;
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_Hover);
    style.m_Active.background = 9;
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_Active);
    // Focus without a focused background falls back to hover.
    GUIStyleDrawFlags focus;
    // isHover stays false in these flags, so the hover state is reached through the focus fallback
    // and not through the mouse.
    focus.hasKeyboardFocus = true;
    EXPECT_EQ(&SelectGUIStyleState(style, focus), &style.m_Hover);
}

TEST(GUIStyleDrawing, OnStatesFallBackToOnNormalThenNormal)
{
    GUIStyle style = TextOnlyStyle();
    GUIStyleDrawFlags flags;
    flags.on = true;
    flags.isHover = true;
    // No "on" state has a background yet, so the search runs through to the plain normal state,
    // which is returned even without a background of its own.
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_Normal);
    style.m_OnNormal.background = 3;
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_OnNormal);
    style.m_OnHover.background = 4;
    EXPECT_EQ(&SelectGUIStyleState(style, flags), &style.m_OnHover);
}

TEST(GUIStyleDrawing, AControlEntirelyBelowTheVisibleRectangleIsCulled)
{
    const GUIStyle style = TextOnlyStyle();
    const Rectf visible(0, 0, 200, 100);
    // The control starts at y 120, past the visible bottom of 100. The next one spans -40 to -20
    // and ends above the visible top of 0.
    EXPECT_TRUE(PlanGUIStyleDraw(style, Rectf(0, 120, 50, 20), {}, visible, {0, 0}, {10, 10}).culled);
    EXPECT_TRUE(PlanGUIStyleDraw(style, Rectf(0, -40, 50, 20), {}, visible, {0, 0}, {10, 10}).culled);
    // Only the vertical extent culls.
    EXPECT_FALSE(PlanGUIStyleDraw(style, Rectf(500, 10, 50, 20), {}, visible, {0, 0}, {10, 10}).culled);
}

TEST(GUIStyleDrawing, ImageLeftPutsTheTextOnePixelRightOfTheImage)
{
    GUIStyle style;
    style.m_ImagePosition = kImageLeft;
    const GUIContentPlacement placed = PlaceGUIContent(style, Rectf(0, 0, 200, 40), Vector2f(16, 16), Vector2f(50, 12));
    EXPECT_EQ(placed.imageRect, Rectf(0, 0, 16, 16));
    // The text starts at 16 + 1 = 17 and is centred on the image's height: (16 - 12) / 2 = 2. The
    // one pixel gap is not part of contentSize, whose width is 16 + 50 = 66.
    EXPECT_EQ(placed.textRect, Rectf(17, 2, 50, 12));
    EXPECT_EQ(placed.contentSize, Vector2f(66, 16));
}

TEST(GUIStyleDrawing, AnchorAndContentOffsetPlaceTheText)
{
    GUIStyle style = TextOnlyStyle();
    style.m_Alignment = 4;  // MiddleCenter
    style.m_ContentOffset = Vector2f(2, 0);
    const GUIContentPlacement placed = PlaceGUIContent(style, Rectf(10, 10, 100, 20), Vector2f(0, 0), Vector2f(40, 10));
    // Centring gives x = 10 + (100 - 40) / 2 = 40, and the content offset moves it to 42.
    // Vertically it is 10 + (20 - 10) / 2 = 15.
    EXPECT_EQ(placed.textRect, Rectf(42, 15, 40, 10));
    EXPECT_EQ(placed.imageRect.width, 0.0f);
}

TEST(GUIStyleDrawing, ImageOnlyShrinksToFitButNeverGrows)
{
    GUIStyle style;
    style.m_ImagePosition = kImageOnly;
    // The scale is the smaller of 32 / 64 and 100 / 64, so both sides are halved and the aspect
    // ratio is kept.
    EXPECT_EQ(PlaceGUIContent(style, Rectf(0, 0, 32, 100), Vector2f(64, 64), Vector2f(0, 0)).imageRect,
              Rectf(0, 0, 32, 32));
    // Here the ratio would be 10, but the scale stops at 1 and the image keeps its own size.
    EXPECT_EQ(PlaceGUIContent(style, Rectf(0, 0, 100, 100), Vector2f(10, 10), Vector2f(0, 0)).imageRect,
              Rectf(0, 0, 10, 10));
}

TEST(GUIStyleDrawing, ClippedTextIsCutAtThePaddingEdgeAndUnclippedTextOnlyAtTheGroup)
{
    GUIStyle style = TextOnlyStyle();
    style.m_Padding = RectOffset{4, 4, 2, 2};
    style.m_TextClipping = 1;
    const Rectf visible(0, 0, 300, 100);
    const GUIStyleDrawPlan clipped = PlanGUIStyleDraw(style, Rectf(10, 10, 50, 20), {}, visible, {0, 0}, {120, 12});
    EXPECT_TRUE(clipped.clipContent);
    EXPECT_FALSE(clipped.contentHidden);
    // The clip is the control less its padding: x 10 + 4, y 10 + 2, width 50 - 8, height 20 - 4.
    // The text is 120 wide and would otherwise run past it.
    EXPECT_EQ(clipped.contentClip, Rectf(14, 12, 42, 16));
    style.m_TextClipping = 0;
    const GUIStyleDrawPlan overflow = PlanGUIStyleDraw(style, Rectf(10, 10, 50, 20), {}, visible, {0, 0}, {120, 12});
    EXPECT_FALSE(overflow.clipContent);
    // A content clip outside the visible rectangle hides the content.
    style.m_TextClipping = 1;
    // The clip offset moves the content clip itself, here far past the visible width of 300, so
    // the intersection is empty.
    style.m_ClipOffset = Vector2f(1000, 0);
    EXPECT_TRUE(PlanGUIStyleDraw(style, Rectf(10, 10, 50, 20), {}, visible, {0, 0}, {120, 12}).contentHidden);
}

TEST(GUIStyleDrawing, OverflowGrowsTheBackgroundRectangle)
{
    GUIStyle style = TextOnlyStyle();
    style.m_Overflow = RectOffset{1, 2, 3, 4};
    const GUIStyleDrawPlan plan = PlanGUIStyleDraw(style, Rectf(10, 10, 50, 20), {}, kScreen, {0, 0}, {0, 0});
    // Left 1 and top 3 move the origin to (9, 7). The width grows by left plus right (1 + 2) and
    // the height by top plus bottom (3 + 4).
    EXPECT_EQ(plan.backgroundRect, Rectf(9, 7, 53, 27));
}

TEST(GUIStyleDrawing, ClipTextureMatrixMapsTheVisibleRectangleOntoTheOpaqueInterior)
{
    const Matrix4x4f m = GUIClipTextureMatrix(Rectf(100, 50, 200, 100));
    // The scale sits on the diagonal and the translation in column 3, so these two helpers apply
    // the matrix to one axis at a time.
    const auto u = [&](float px) { return m.Get(0, 0) * px + m.Get(0, 3); };
    const auto v = [&](float py) { return m.Get(1, 1) * py + m.Get(1, 3); };
    // The texture is 16 texels wide with a transparent ring one texel thick, so the opaque part
    // runs from 1/16 = 0.0625 to 15/16 = 0.9375. The visible edges must land exactly there for
    // pixels outside them to sample alpha 0.
    EXPECT_FLOAT_EQ(u(100), 0.0625f);
    EXPECT_FLOAT_EQ(u(300), 0.9375f);
    EXPECT_FLOAT_EQ(v(50), 0.0625f);
    EXPECT_FLOAT_EQ(v(150), 0.9375f);
    EXPECT_EQ(m.Get(2, 3), 1.0f);
    SetGUIClipTextureMatrix(Rectf(100, 50, 200, 100));
    EXPECT_EQ(GetCurrentGUIClipRect(), Rectf(100, 50, 200, 100));
    // A zero width is not special-cased: the scale divides by it and becomes infinite.
    EXPECT_TRUE(std::isinf(GUIClipTextureMatrix(Rectf(0, 0, 0, 10)).Get(0, 0)));
    uint8_t alpha[256];
    BuildGUIClipTextureAlpha(alpha);
    EXPECT_EQ(alpha[0], 0);
    // The index is row * 16 + column, so this is the last row, part of the outer ring. The two
    // opaque checks below are the first and last texels inside it.
    EXPECT_EQ(alpha[15 * 16 + 7], 0);
    EXPECT_EQ(alpha[1 * 16 + 1], 255);
    EXPECT_EQ(alpha[14 * 16 + 14], 255);
}

TEST(GUIStyleDrawing, AControlUnderTheMouseIsHoveredOnlyWithoutAnotherHotControl)
{
    GUIState state;
    GUIEventRecord& event = state.GetCurrentEvent();
    event.m_Type = kGUIEventRepaint;
    event.m_MousePosition = Vector2f(15, 15);
    state.clips.BeginOnGUI(event);
    // Hover needs the mouse inside the current clip as well as inside the position, so a clip
    // holding (15, 15) has to be pushed before the flags are asked for.
    state.clips.Push(event, Rectf(0, 0, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    GUIStyleDrawFlags flags = GUIStyleFlagsForControl(state, Rectf(10, 10, 20, 20), 5, false);
    EXPECT_TRUE(flags.isHover);
    EXPECT_FALSE(flags.isActive);
    EXPECT_TRUE(state.mouseUsed);
    state.idSource->hotControl = 5;
    flags = GUIStyleFlagsForControl(state, Rectf(10, 10, 20, 20), 5, false);
    EXPECT_TRUE(flags.isHover);
    EXPECT_TRUE(flags.isActive);
    // The mouse has not moved, but another control is now hot, so hover and active are both lost.
    // Keyboard focus follows its own ID and is unaffected by the hot control.
    state.idSource->hotControl = 6;
    state.keyboardControl = 5;
    flags = GUIStyleFlagsForControl(state, Rectf(10, 10, 20, 20), 5, false);
    EXPECT_FALSE(flags.isHover);
    EXPECT_FALSE(flags.isActive);
    EXPECT_TRUE(flags.hasKeyboardFocus);
    // The right and bottom edges are outside.
    state.idSource->hotControl = 0;
    // The earlier hovered calls set this flag, so it is cleared to show that a miss leaves it
    // alone.
    state.mouseUsed = false;
    // The rectangle ends at 15 on both axes and the mouse is at exactly (15, 15).
    EXPECT_FALSE(GUIStyleFlagsForControl(state, Rectf(0, 0, 15, 15), 7, false).isHover);
    EXPECT_FALSE(state.mouseUsed);
    state.idSource->hotControl = 0;
    state.clips.Pop(event);
    state.clips.EndOnGUI(event);
}

namespace {

// The clip texture a repaint makes is kept by the engine for later repaints: tear-down deletes it with every
// object left (as the player's clean-up deletes every object), then forgets it.
class GUIRepaintTransformTest : public Texture2DTest {
protected:
    void TearDown() override
    {
        // Runs before the base tear-down, while the object system that owns the texture still
        // exists.
        DeleteObjectsLeft();
        ResetGUIDrawingResources();
        Texture2DTest::TearDown();
    }
};

}  // namespace

TEST_F(GUIRepaintTransformTest, RepaintClipsDrawContentAtItsUnclippedPixelsAndSetTheClipMatrix)
{
    GUIEventRecord event;
    event.m_Type = kGUIEventRepaint;
    GUIClipState clips;
    clips.BeginOnGUI(event);
    EXPECT_EQ(m_Device->GetWorldMatrix().Get(0, 3), 0.0f);
    clips.Push(event, Rectf(10, 10, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    // A group starting left of its parent is cut, yet its content keeps its place: content x 0 is screen x -10.
    clips.Push(event, Rectf(-20, 5, 40, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    // The offsets of nested clips add up: 10 - 20 = -10 across and 10 + 5 = 15 down.
    EXPECT_EQ(m_Device->GetWorldMatrix().Get(0, 3), -10.0f);
    EXPECT_EQ(m_Device->GetWorldMatrix().Get(1, 3), 15.0f);
    // The group covers screen x -10 to 30, but its parent starts at 10. The first 20 of its 40
    // pixels are cut, leaving content x 20 to 40.
    EXPECT_EQ(clips.GetVisibleRect(), Rectf(20, 0, 20, 10));
    const Matrix4x4f expected = GUIClipTextureMatrix(Rectf(20, 0, 20, 10));
    const Matrix4x4f& clip = m_Device->GetBuiltinParamValues().GetMatrixParam(kShaderMatGUIClipTexture);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(clip[i], expected[i]) << i;
    clips.Pop(event);
    // Popping loads the parent's transform again, so what is drawn after a group returns to the
    // parent's origin at 10.
    EXPECT_EQ(m_Device->GetWorldMatrix().Get(0, 3), 10.0f);

    // Other events never touch the device.
    GUIEventRecord layout;
    layout.m_Type = kGUIEventLayout;
    clips.Push(layout, Rectf(100, 100, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(m_Device->GetWorldMatrix().Get(0, 3), 10.0f);
}

TEST_F(GUIRepaintTransformTest, ARestartedPlayersGUIMakesItsOwnClipTexture)
{
    // Registers the real hooks so that the GUI is created and destroyed by the same route as in
    // the player.
    RegisterImmediateGUIModule();
    GetPlayerGUIHooks().createGUIManager();
    const SInt32 firstID = GetGUIClipTexture()->GetInstanceID();
    // The player's clean-up: the GUI goes, then every object; then the engine starts again and hands the same
    // instance IDs out in the same order.
    GetPlayerGUIHooks().destroyGUIManager();
    DeleteObjectsLeft();
    // The base fixture is taken down and set up by hand to restart the object system within one
    // test. The fixture's own TearDown later ends this second run.
    Texture2DTest::TearDown();
    Texture2DTest::SetUp();
    Texture2D* gameTexture = Make(4, 4, kTexFormatRGBA32);
    // Precondition of the test: the old clip texture's ID now belongs to a game texture. A
    // remembered ID would therefore resolve to a live but wrong object instead of null.
    ASSERT_EQ(gameTexture->GetInstanceID(), firstID);

    GetPlayerGUIHooks().createGUIManager();
    Texture2D* clip = GetGUIClipTexture();
    EXPECT_NE(clip, gameTexture);
    // 16 is the clip texture's size; the game texture is 4 wide.
    EXPECT_EQ(clip->GetDataWidth(), 16);
    GetPlayerGUIHooks().destroyGUIManager();
    // The hooks are global and would otherwise stay registered for later tests.
    ResetPlayerHooks();
}
