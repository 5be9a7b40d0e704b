/*
 * Checks the text graphic from its stored settings through to the vertices on the renderer, on a
 * real canvas with a real font. The tests look at the outcome in three ways: counted dirty marks
 * show what a setter or a rebuild asks for, Filled gives the vertices of a direct fill, and
 * RendererVertices shows what an actual canvas update delivered. Positions are compared through
 * bounds with a tolerance, since exact glyph shapes depend on the font. Where two layouts must be
 * identical, they are compared exactly.
 */
#include "Packages/UI/Layout/Fitters.h"
#include "Packages/UI/Layout/LayoutElement.h"
#include "Packages/UI/Layout/LayoutRebuilder.h"
#include "Packages/UI/Text/FontData.h"
#include "Packages/UI/Text/TestSupport/UITextTestSupport.h"
#include "Packages/UI/Text/Text.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/ScriptingAPI/TextAPI.h"

#include "Platform/Transil/Array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace UITextTest {
using VexilEngine::Canvas;
using VexilEngine::Font;
using VexilEngine::FontStyle;
using VexilEngine::HorizontalWrapMode;
using VexilEngine::TextAnchor;
using VexilEngine::TextGenerationSettings;
using VexilEngine::Vector2;
using VexilEngine::VerticalWrapMode;
namespace UI = VexilEngine::UI;
namespace Events = VexilEngine::Events;
using VexilEngine::UI::FontData;
using VexilEngine::UI::FontUpdateTracker;
using VexilEngine::UI::Text;
using Verts = std::vector<VexilEngine::UIVertex>;

namespace {

// Starts inside out, so the first vertex replaces all four values. With no vertices it stays that
// way, and a width taken from it is negative.
struct Bounds {
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
};
Bounds BoundsOf(const Verts& verts)
{
    Bounds b;
    for (const VexilEngine::UIVertex& v : verts) {
        b.xMin = std::min(b.xMin, v.position.x);
        b.yMin = std::min(b.yMin, v.position.y);
        b.xMax = std::max(b.xMax, v.position.x);
        b.yMax = std::max(b.yMax, v.position.y);
    }
    return b;
}

// Quads with an area: the generator also writes an empty quad for each tag character and for the end.
size_t Drawn(const Verts& verts)
{
    size_t n = 0;
    // Corners 0 and 2 of a quad lie diagonally, so a difference in both x and y means it covers an
    // area. The bound i + 3 leaves out an incomplete last quad.
    for (size_t i = 0; i + 3 < verts.size(); i += 4)
        if (verts[i].position.x != verts[i + 2].position.x && verts[i].position.y != verts[i + 2].position.y)
            ++n;
    return n;
}

// Gives each test a canvas and a dynamic font of its own. The counters start at 0 and count after
// Watch has been called on a text.
class TextTest : public UITextTest {
protected:
    void SetUp() override
    {
        UITextTest::SetUp();
        // A fatal failure in the base setup ends just that function, so it is checked here before
        // anything is built on the engine.
        if (HasFatalFailure())
            return;
        m_Canvas = MakeCanvas("Canvas");
        m_Font = MakeDynamicFont();
    }
    // Counts the text's dirty-layout and dirty-vertices callbacks.
    void Watch(Text* text)
    {
        // The callbacks capture the fixture, and several watched texts would add to the same two
        // counters.
        text->RegisterDirtyLayoutCallback(
            Transil::NewDelegateFromLambda<Events::VexilAction<>>([this]() { ++m_LayoutMarks; }));
        text->RegisterDirtyVerticesCallback(
            Transil::NewDelegateFromLambda<Events::VexilAction<>>([this]() { ++m_VertexMarks; }));
    }
    UI::CanvasUpdateRegistry* Registry() { return UI::CanvasUpdateRegistry::get_instance(); }
    Canvas* m_Canvas = nullptr;
    Font* m_Font = nullptr;
    int m_LayoutMarks = 0;
    int m_VertexMarks = 0;
};

TEST_F(TextTest, FontDataDefaultsAndTheSizesALoadRepairs)
{
    FontData* defaults = FontData::get_defaultFontData();
    EXPECT_EQ(defaults->get_fontSize(), 14);
    EXPECT_EQ(defaults->get_lineSpacing(), 1.0f);
    EXPECT_EQ(defaults->get_minSize(), 10);
    EXPECT_EQ(defaults->get_maxSize(), 40);
    EXPECT_TRUE(defaults->get_richText());
    EXPECT_FALSE(defaults->get_bestFit());
    EXPECT_EQ(defaults->get_alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(defaults->get_font(), nullptr);

    // A bare New runs no defaults: the fields are zero, unlike those of get_defaultFontData.
    auto* plain = Transil::New<FontData>();
    EXPECT_EQ(plain->get_fontSize(), 0);
    EXPECT_FALSE(plain->get_richText());
    EXPECT_EQ(plain->get_lineSpacing(), 0.0f);

    // One value above the range, one below and one on its upper edge: 500 becomes 300, -3 becomes
    // 0 and 300 stays.
    plain->set_fontSize(500);
    plain->set_minSize(-3);
    plain->set_maxSize(300);
    EXPECT_EQ(plain->get_fontSize(), 500) << "the setters store as given";
    plain->OnAfterDeserialize();
    EXPECT_EQ(plain->get_fontSize(), 300);
    EXPECT_EQ(plain->get_minSize(), 0);
    EXPECT_EQ(plain->get_maxSize(), 300);

    auto* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 100, 20, nullptr, "");
    EXPECT_TRUE(text->get_supportRichText()) << "a text starts from the defaults";
    EXPECT_TRUE(Transil::String::Equals(text->get_text(), Transil::String::Empty()));
}

// Follows one text through the tracker's lists: on a second tracking, a change of font, disabling
// and enabling.
TEST_F(TextTest, TrackerKeepsOneEntryPerTextAndFollowsFontChangesAndEnabling)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 100, 20, m_Font, "abc");
    FontUpdateTracker::TrackText(text);
    ASSERT_NE(FontUpdateTracker::TextsOf(m_Font), nullptr);
    EXPECT_EQ(FontUpdateTracker::TextsOf(m_Font)->Count(), 1) << "tracked on enable, on the font setter and again";

    // Moving to another font has to take the text out of the first list and put it in the second,
    // or rebuilds of the old font would still reach it.
    Font* other = MakeDynamicFont();
    text->set_font(other);
    EXPECT_EQ(FontUpdateTracker::TextsOf(m_Font)->Count(), 0) << "the list stays, empty";
    EXPECT_EQ(FontUpdateTracker::TextsOf(other)->Count(), 1);

    text->set_enabled(false);
    EXPECT_EQ(FontUpdateTracker::TextsOf(other)->Count(), 0);
    text->set_enabled(true);
    EXPECT_EQ(FontUpdateTracker::TextsOf(other)->Count(), 1);

    // With no font there is nothing to file the text under: both calls must pass quietly and make
    // no list for null.
    Text* fontless = MakeText(m_Canvas->get_gameObject(), 0, 0, 100, 20, nullptr, "x");
    FontUpdateTracker::TrackText(fontless);
    FontUpdateTracker::UntrackText(fontless);
    EXPECT_EQ(FontUpdateTracker::TextsOf(nullptr), nullptr);
}

// Runs the same announcement in four situations: outside an update, inside one, during the text's
// own fill, and for another font.
TEST_F(TextTest, ARebuildRegeneratesAtOnceWhileTheCanvasesRebuildAndOnlyMarksOutside)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 40, m_Font, "Hello");
    Font* other = MakeDynamicFont();
    Text* bystander = MakeText(m_Canvas->get_gameObject(), 0, 50, 200, 40, other, "Other");
    // A first full update, so the renderer holds the five glyphs of "Hello" to compare against.
    Canvas::SendWillRenderCanvases();
    ASSERT_EQ(Drawn(RendererVertices(text)), 5u);
    Watch(text);

    // Outside an update: marked, nothing drawn yet.
    text->set_text(Transil::String::New("Hello world"));
    // Setting the longer string made marks of its own; they are cleared so that just those of the
    // announcement are counted.
    m_VertexMarks = m_LayoutMarks = 0;
    AnnounceRebuild(m_Font);
    EXPECT_EQ(m_VertexMarks, 1);
    EXPECT_EQ(m_LayoutMarks, 1) << "SetAllDirty";
    // The renderer still shows the five glyphs of the old string, as no update has run since.
    EXPECT_EQ(Drawn(RendererVertices(text)), 5u);

    // Inside the render stage: drawn at once.
    Registry()->m_PerformingGraphicUpdate = true;
    m_VertexMarks = 0;
    AnnounceRebuild(m_Font);
    // Put back at once, since the registry would otherwise go on reporting a rebuild to the steps
    // below.
    Registry()->m_PerformingGraphicUpdate = false;
    // Regenerating on the spot goes straight to the geometry and leaves no mark.
    EXPECT_EQ(m_VertexMarks, 0);
    EXPECT_EQ(Drawn(RendererVertices(text)), 10u) << "'Hello world' has ten visible glyphs";
    EXPECT_EQ(Drawn(RendererVertices(bystander)), 5u);

    // While the text fills its own vertices a rebuild is its own doing and is ignored.
    text->m_DisableFontTextureRebuiltCallback = true;
    // The flag is set by hand here to stand for the time inside OnFillVBOImpl.
    m_VertexMarks = m_LayoutMarks = 0;
    AnnounceRebuild(m_Font);
    EXPECT_EQ(m_VertexMarks + m_LayoutMarks, 0);
    text->m_DisableFontTextureRebuiltCallback = false;

    // Another font's rebuild leaves the text alone.
    AnnounceRebuild(other);
    EXPECT_EQ(m_VertexMarks + m_LayoutMarks, 0);
}

// Pins which marks a change makes, as a needless mark costs a new layout or a new generation.
TEST_F(TextTest, SettingTheTextMarksOnlyWhatChanged)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 100, 20, m_Font, "abc");
    Watch(text);
    text->set_text(nullptr);
    EXPECT_TRUE(Transil::String::Equals(text->get_text(), Transil::String::Empty()));
    EXPECT_EQ(m_VertexMarks, 1);
    EXPECT_EQ(m_LayoutMarks, 0) << "emptying marks only the vertices";
    // The text is already empty, so neither null nor the empty string adds a mark.
    text->set_text(nullptr);
    text->set_text(Transil::String::Empty());
    EXPECT_EQ(m_VertexMarks, 1);
    // The second string is a new object with equal content. It adds nothing, which shows that
    // content is compared and not the reference: the vertices go from 1 to 2, the layout from 0 to
    // 1.
    text->set_text(Transil::String::New("abc"));
    text->set_text(Transil::String::New("abc"));
    EXPECT_EQ(m_VertexMarks, 2);
    EXPECT_EQ(m_LayoutMarks, 1);

    // Every font setting marks both once, an equal value nothing.
    m_VertexMarks = m_LayoutMarks = 0;
    // Ten different settings follow, with the font size set twice. The repeat must not count, so
    // both counters end at 10 and not 11.
    text->set_fontSize(20);
    text->set_fontSize(20);
    text->set_lineSpacing(1.5f);
    text->set_alignment(TextAnchor::LowerRight);
    text->set_supportRichText(false);
    text->set_resizeTextForBestFit(true);
    text->set_resizeTextMinSize(3);
    text->set_resizeTextMaxSize(50);
    text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    text->set_verticalOverflow(VerticalWrapMode::Overflow);
    text->set_fontStyle(FontStyle::Bold);
    EXPECT_EQ(m_VertexMarks, 10);
    EXPECT_EQ(m_LayoutMarks, 10);
}

// Compares the bounds of the filled vertices with the edges of the rectangle, for the four corner
// anchors and then for two canvas scales.
TEST_F(TextTest, AlignmentPlacesTheBlockAtItsCornerAndPositionsScaleByThePixelsPerUnit)
{
    struct Case {
        TextAnchor anchor;
        bool right, bottom;
    };
    // The rectangle runs from (-100, -20) to (100, 20) about its centred pivot.
    for (const Case& c : {Case{TextAnchor::UpperLeft, false, false}, Case{TextAnchor::UpperRight, true, false},
                          Case{TextAnchor::LowerLeft, false, true}, Case{TextAnchor::LowerRight, true, true}}) {
        Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 40, m_Font, "Wide");
        text->set_alignment(c.anchor);
        const Bounds b = BoundsOf(Filled(text));
        // The edge on the anchored side is checked. The tolerance is wider vertically, 6 against
        // 3, because glyphs fill a line's height less closely than its width.
        if (c.right)
            EXPECT_NEAR(b.xMax, 100.0f, 3.0f) << int(c.anchor);
        else
            EXPECT_NEAR(b.xMin, -100.0f, 3.0f) << int(c.anchor);
        if (c.bottom)
            EXPECT_NEAR(b.yMin, -20.0f, 6.0f) << int(c.anchor);
        else
            EXPECT_NEAR(b.yMax, 20.0f, 6.0f) << int(c.anchor);
    }

    // A canvas scale of 2 generates at twice the size and halves the positions back: the same block.
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 40, m_Font, "Wide");
    const Bounds one = BoundsOf(Filled(text));
    // The same text is filled again after the scale changes, so the two bounds differ just by the
    // scale.
    m_Canvas->set_scaleFactor(2.0f);
    EXPECT_EQ(text->get_pixelsPerUnit(), 2.0f);
    EXPECT_EQ(text->GetGenerationSettings(Vector2{200, 40}).generationExtents.x, 400.0f + Text::kEpsilon);
    const Bounds two = BoundsOf(Filled(text));
    // Glyphs made at twice the size are not exact doubles of the small ones, so the edges may
    // differ by about a unit.
    EXPECT_NEAR(two.xMin, one.xMin, 1.0f);
    EXPECT_NEAR(two.xMax, one.xMax, 1.5f);
}

// A spacing that is not finite, stored or set by a script, lays out as 1; a finite one so large that the line height
// overflows still reports line heights within the int range.
TEST_F(TextTest, ALineSpacingThatIsNotFiniteLaysOutAsOne)
{
    // Reads the drawing generator, so the text has to be filled first; otherwise there are no
    // lines of its present settings to read.
    auto lineHeights = [](Text* text) {
        std::vector<int32_t> heights;
        auto* lines = text->get_cachedTextGenerator()->GetLinesArray();
        for (int32_t i = 0; i < lines->Length(); ++i)
            heights.push_back(lines->Data()[i].height);
        return heights;
    };
    Text* reference = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 200, m_Font, "ab\ncd");
    reference->set_lineSpacing(1.0f);
    // The reference is laid out with an ordinary spacing of 1, and the odd spacings below must
    // match it vertex for vertex.
    const Verts expected = Filled(reference);
    const std::vector<int32_t> expectedLines = lineHeights(reference);
    ASSERT_EQ(expectedLines.size(), 2u);

    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float spacing;
        bool stored;  // else set by a script
    };
    const Case kCases[] = {{"not a number, set", std::numeric_limits<float>::quiet_NaN(), false},
                           {"infinity, set", inf, false},
                           {"not a number, stored", std::numeric_limits<float>::quiet_NaN(), true},
                           {"negative infinity, stored", -inf, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 200, m_Font, "ab\ncd");
        // The two ways in are handled in different places. A stored value is repaired by the load,
        // so the getter already gives 1. A value set by a script stays in the field and is
        // replaced when the generation settings are made.
        if (c.stored) {
            text->m_FontData->m_LineSpacing = c.spacing;
            text->m_FontData->OnAfterDeserialize();
            EXPECT_EQ(text->get_lineSpacing(), 1.0f);
        } else {
            text->set_lineSpacing(c.spacing);
        }
        const Verts verts = Filled(text);
        ASSERT_EQ(verts.size(), expected.size());
        // Compared exactly: the same string, font and effective spacing must give the same
        // positions.
        for (size_t i = 0; i < verts.size(); ++i) {
            EXPECT_EQ(verts[i].position.x, expected[i].position.x) << i;
            EXPECT_EQ(verts[i].position.y, expected[i].position.y) << i;
        }
        EXPECT_EQ(lineHeights(text), expectedLines);
    }

    // -1e38 times the font's line height is -infinity: the second line's height saturates.
    Text* far = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 200, m_Font, "ab\ncd");
    // This spacing is finite, so it goes to the generator unchanged and the overflow happens
    // there.
    far->set_lineSpacing(-1e38f);
    Filled(far);
    const std::vector<int32_t> farLines = lineHeights(far);
    ASSERT_EQ(farLines.size(), 2u);
    EXPECT_EQ(farLines[1], std::numeric_limits<int32_t>::min());
}

// Covers both meanings of pixels per unit: the canvas scale for the dynamic font, the ratio of
// sizes for the bitmap font.
TEST_F(TextTest, GeneratedSizesAreCappedAndAFixedSizeFontScalesByItsOwnSize)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 200, 40, m_Font, "A", 600);
    m_Canvas->set_scaleFactor(2.0f);
    text->set_resizeTextMaxSize(700);
    TextGenerationSettings settings = text->GetGenerationSettings(Vector2{200, 40});
    // 600 times 2 is 1200 and 700 times 2 is 1400, so both stop at 1000; the default minimum of 10
    // becomes 20.
    EXPECT_EQ(settings.fontSize, 1000);
    EXPECT_EQ(settings.resizeTextMinSize, 20);
    EXPECT_EQ(settings.resizeTextMaxSize, 1000);
    // Back to 1, so the comparison of the bitmap texts below runs at a plain canvas scale.
    m_Canvas->set_scaleFactor(1.0f);

    // The font's own size is 32. Shown at 32 the ratio is 1; shown at 16 it is 2, and the same
    // glyph quads come out at half the width and height.
    Font* bitmap = MakeBitmapFont(32);
    Text* full = MakeText(m_Canvas->get_gameObject(), 0, 0, 400, 100, bitmap, "AB", 32);
    Text* half = MakeText(m_Canvas->get_gameObject(), 0, 0, 400, 100, bitmap, "AB", 16);
    EXPECT_EQ(full->get_pixelsPerUnit(), 1.0f);
    EXPECT_EQ(half->get_pixelsPerUnit(), 2.0f);
    EXPECT_EQ(half->GetGenerationSettings(Vector2{1, 1}).fontSize, 0) << "a fixed font's sizes stay 0";
    const Bounds a = BoundsOf(Filled(full));
    const Bounds b = BoundsOf(Filled(half));
    ASSERT_GT(a.xMax - a.xMin, 0.0f);
    EXPECT_NEAR(b.xMax - b.xMin, (a.xMax - a.xMin) * 0.5f, 0.01f);
    EXPECT_NEAR(b.yMax - b.yMin, (a.yMax - a.yMin) * 0.5f, 0.01f);

    // Without the special case the ratio would be 32 divided by 0.
    half->set_fontSize(0);
    EXPECT_EQ(half->get_pixelsPerUnit(), 1.0f) << "a size of 0 on either side";
}

// The width is measured without wrapping, while the height depends on the rectangle's width.
TEST_F(TextTest, PreferredSizesMeasureUnboundedWidthAndHeightWrappedAtTheRect)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 60, 40, m_Font, "one two three four");
    const float width = text->get_preferredWidth();
    EXPECT_GT(width, 100.0f) << "measured on one line";
    const float height = text->get_preferredHeight();
    // More than two and a half times the font size of 16, so at least three lines at the usual
    // line height.
    EXPECT_GT(height, 2.5f * 16.0f) << "wrapped at 60 units: several lines";
    text->get_rectTransform()->set_sizeDelta(Vector2{1000, 40});
    // At 1000 units the text fits on one line, and the bound of 30 lies below the height of two.
    EXPECT_LT(text->get_preferredHeight(), 1.5f * 20.0f);
    EXPECT_EQ(text->get_minWidth(), 0.0f);
    EXPECT_EQ(text->get_flexibleWidth(), -1.0f);
    EXPECT_EQ(text->get_flexibleHeight(), -1.0f);
    EXPECT_EQ(text->get_layoutPriority(), 0);

    // Measuring never disturbs what is drawn.
    Canvas::SendWillRenderCanvases();
    // What the update drew, taken before another measurement.
    const size_t drawn = RendererVertices(text).size();
    text->get_preferredWidth();
    // Would fail if measuring shared the drawing generator, whose vertices it would replace.
    EXPECT_EQ(text->get_cachedTextGenerator()->get_vertexCount(), int32_t(drawn));

    // As the layout reads it, through the interface.
    auto* element = reinterpret_cast<UI::ILayoutElement*>(text);
    EXPECT_EQ(element->get_preferredWidth(), width);
}

// A layout element beside a text: its preferred width, where set, wins over the text's measure (its priority 1
// against the text's 0), even below it; unset, the text's measure stands. A content size fitter on a text sizes the
// rectangle to the text's preferred size, and follows a new text.
TEST_F(TextTest, ALayoutElementOverridesTheMeasuredWidthAndAFitterSizesTheRectangleToTheText)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 60, 40, m_Font, "one two three four");
    const float measured = text->get_preferredWidth();
    auto* rect = text->get_rectTransform();
    auto* element = text->get_gameObject()->AddComponent<UI::LayoutElement>();
    EXPECT_EQ(element->get_layoutPriority(), 1);
    struct Case {
        float preferredWidth;
        float expected;  // < 0: the text's measure
    };
    // 250 lies above the measure and 30 below it, and both must win; -1 stands for unset and lets
    // the text's own measure through.
    for (const Case& c : {Case{250, 250}, Case{-1, -1}, Case{30, 30}}) {
        element->set_preferredWidth(c.preferredWidth);
        const float expected = c.expected < 0 ? measured : c.expected;
        EXPECT_FLOAT_EQ(UI::LayoutUtility::GetPreferredWidth(rect), expected) << c.preferredWidth;
    }
    // Destroyed at once, so that its last value of 30 does not take part in the fitting below.
    VexilEngine::Object::DestroyImmediate(element);

    auto* fitter = text->get_gameObject()->AddComponent<UI::ContentSizeFitter>();
    fitter->set_horizontalFit(UI::ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_verticalFit(UI::ContentSizeFitter::FitMode::PreferredSize);
    // Runs the layout now, so the rectangle has its fitted size when it is read on the next lines.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rect->get_rect().get_width(), measured);
    const float oneLine = text->get_preferredHeight();
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), oneLine);
    EXPECT_LT(oneLine, 1.5f * 20.0f) << "as wide as its measure: one line";

    // The rectangle is not touched by hand: the new string marks the layout, and the next update
    // has to resize it.
    text->set_text(Transil::String::New("one two three four five six"));
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(rect->get_rect().get_width(), measured) << "the new text is longer";
    EXPECT_FLOAT_EQ(rect->get_rect().get_width(), text->get_preferredWidth());
    // The width grew with the string, so the text still fits on one line and the height stays.
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), oneLine);
}

// Tells apart the two places that check for a font: the fill adds no vertices, and the geometry
// update leaves the renderer alone.
TEST_F(TextTest, WithoutAFontNothingIsDrawnAndTheRendererKeepsItsVertices)
{
    Text* text = MakeText(m_Canvas->get_gameObject(), 0, 0, 100, 20, m_Font, "abc");
    Canvas::SendWillRenderCanvases();
    ASSERT_EQ(Drawn(RendererVertices(text)), 3u);
    text->set_font(nullptr);
    EXPECT_TRUE(Filled(text).empty());
    Canvas::SendWillRenderCanvases();
    // The three glyphs of "abc" are still there after a full update, because the update ended
    // before it filled or uploaded anything.
    EXPECT_EQ(Drawn(RendererVertices(text)), 3u);
    EXPECT_GE(text->get_preferredWidth(), 0.0f) << "measured with no font";
}

TEST_F(TextTest, RichTextColoursARunAndBestFitShrinksToTheRect)
{
    Text* rich = MakeText(m_Canvas->get_gameObject(), 0, 0, 300, 40, m_Font, "a<color=#ff0000>b</color>c");
    // Three visible letters stand among many empty quads, one for each character of the tags.
    const Verts verts = Filled(rich);
    ASSERT_EQ(Drawn(verts), 3u) << "the tags are not drawn";
    std::string colours;
    // Builds one letter per visible quad, 'r' for pure red and 'w' for anything else, so "wrw"
    // says that the middle letter alone was coloured and that the colour ended with its tag.
    for (size_t i = 0; i + 3 < verts.size(); i += 4)
        if (verts[i].position.x != verts[i + 2].position.x)
            colours += verts[i].color.g == 0 && verts[i].color.r == 255 ? 'r' : 'w';
    EXPECT_EQ(colours, "wrw");
    rich->set_supportRichText(false);
    // With rich text off the tags are plain characters and are drawn, so the count has to rise.
    EXPECT_GT(Drawn(Filled(rich)), 3u);

    // At size 40 the line is far wider than the 80 units of the rectangle, so best fit has to
    // choose a smaller size between 4 and 40.
    Text* fit = MakeText(m_Canvas->get_gameObject(), 0, 0, 80, 20, m_Font, "A rather long line", 40);
    fit->set_resizeTextForBestFit(true);
    fit->set_resizeTextMinSize(4);
    fit->set_resizeTextMaxSize(40);
    const Bounds b = BoundsOf(Filled(fit));
    // One unit of slack over the 80, for glyph edges that reach slightly past the layout width.
    EXPECT_LE(b.xMax - b.xMin, 81.0f);
    // The size in use is read as well, as wrapping alone could also have kept the width within the
    // bound.
    EXPECT_LT(fit->get_cachedTextGenerator()->get_fontSizeUsedForBestFit(), 40);
}

}  // namespace
}  // namespace UITextTest
