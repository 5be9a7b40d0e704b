/*
 * Checks style measurement against layouts from the real text library. Expected sizes are built
 * from the text size that library reports, not from fixed glyph widths, so the tests pin how text,
 * image, padding and fixed sizes are combined. The fixture installs a dynamic font of size 16 as
 * the default GUI font, and styles that name no font resolve to it.
 */
#include "Runtime/ImmediateGUI/GUIStyleMetrics.h"

#include "Runtime/Text/TestSupport/TextTestSupport.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using TextRenderingPrivate::Font;

namespace {

class GUIStyleMetricsTest : public TextFontTest {
protected:
    void SetUp() override
    {
        TextFontTest::SetUp();
        m_Font = MakeDynamicFont(16);
        // Set as the default and not on each style, so a plain GUIStyle already measures with this
        // font.
        SetDefaultGUIFont(m_Font);
    }
    void TearDown() override
    {
        // The remembered font IDs are global, so they are dropped before the base class tears down
        // the fonts they refer to.
        ResetGUIStyleFonts();
        TextFontTest::TearDown();
    }
    static GUIContentData Content(const char* text, SInt32 image = 0)
    {
        GUIContentData content;
        content.text = UTF16FromUTF8(text);
        content.image = image;
        return content;
    }
    // The plain text size of the style's font, as the text library lays it out.
    Vector2f TextSize(const char* text, const GUIStyle& style)
    {
        // Padding is cleared on a copy because GetGUIStyleText takes it off the rectangle first.
        // The remaining settings, such as font size and wrapping, still apply to the result.
        GUIStyle plain = style;
        plain.m_Padding = RectOffset();
        const TextRenderingPrivate::TextMeshCacheEntry* entry =
            GetGUIStyleText(plain, Content(text), Rectf(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255));
        // A negative size cannot equal a measured one, so a missing layout fails the comparison
        // instead of passing as empty text.
        return entry != nullptr ? Vector2f(entry->textRect.width, entry->textRect.height) : Vector2f(-1, -1);
    }
    Font* m_Font = nullptr;
};

}  // namespace

TEST_F(GUIStyleMetricsTest, EmptyContentMeasuresOneLineAndThePadding)
{
    GUIStyle style;
    style.m_Padding = RectOffset{2, 2, 3, 3};
    const float line = GetGUIStyleLineHeight(style);
    EXPECT_GT(line, 0.0f);
    // The width is the padding alone, 2 + 2, and the height is one line plus 3 + 3.
    EXPECT_EQ(CalcGUIStyleSize(style, Content("")), Vector2f(4.0f, line + 6.0f));
    // The style's font size scales the font's line spacing.
    style.m_FontSize = 32;
    // The font was made at size 16, so 32 doubles its line spacing.
    EXPECT_FLOAT_EQ(GetGUIStyleLineHeight(style), line * 2.0f);

    // Fixed sizes win where they are set; the other dimension still measures.
    style.m_FontSize = 0;
    style.m_FixedWidth = 70;
    const Vector2f text = TextSize("Label", style);
    // The fixed 70 is the whole width, with no padding on top, while the measured height still
    // gains 3 + 3.
    EXPECT_EQ(CalcGUIStyleSize(style, Content("Label")), Vector2f(70.0f, text.y + 6.0f));
    style.m_FixedHeight = 9;
    EXPECT_EQ(CalcGUIStyleSize(style, Content("Label")), Vector2f(70.0f, 9.0f));
}

TEST_F(GUIStyleMetricsTest, ImagePositionsCombineTextAndImage)
{
    Texture2D* image = Make(64, 32, kTexFormatRGBA32);
    GUIStyle style;
    const Vector2f text = TextSize("ab", style);
    ASSERT_GT(text.x, 0.0f);
    // The image-above case expects a width of exactly 64, which holds only while the text is
    // narrower than the image.
    ASSERT_LT(text.x, 64.0f);
    struct Case {
        SInt32 position;
        Vector2f expected;
    };
    for (const Case& test : {Case{kImageLeft, Vector2f(text.x + 64.0f, std::max(text.y, 32.0f))},
                             Case{kImageAbove, Vector2f(64.0f, text.y + 32.0f)}, Case{kImageOnly, Vector2f(64, 32)},
                             Case{kTextOnly, text}}) {
        style.m_ImagePosition = test.position;
        EXPECT_EQ(CalcGUIStyleSize(style, Content("ab", image->GetInstanceID())), test.expected) << test.position;
    }
    style.m_ImagePosition = kImageAbove;
    style.m_Padding = RectOffset{1, 1, 2, 2};
    // Image and text heights stack, and the vertical padding adds 2 + 2.
    EXPECT_FLOAT_EQ(CalcGUIStyleHeight(style, Content("ab", image->GetInstanceID()), 200.0f), 32.0f + text.y + 4.0f);
}

TEST_F(GUIStyleMetricsTest, MinMaxWidthOfAWrappingStyleStartsAt32)
{
    GUIStyle style;
    style.m_Padding = RectOffset{3, 5, 0, 0};
    const char* longText = "a text well over thirty-two pixels wide";
    const float width = TextSize(longText, style).x;
    // Text shorter than 32 pixels would keep its own width as the minimum, and the wrapping check
    // below would show nothing.
    ASSERT_GT(width, 32.0f);
    float min = -1, max = -1;
    CalcGUIStyleMinMaxWidth(style, Content(longText), min, max);
    // Without wrapping the text cannot be squeezed, so both bounds are the full width plus the
    // padding 3 + 5.
    EXPECT_FLOAT_EQ(min, width + 8.0f);
    EXPECT_FLOAT_EQ(max, width + 8.0f);
    style.m_WordWrap = true;
    CalcGUIStyleMinMaxWidth(style, Content(longText), min, max);
    // Wrapping lowers only the minimum, to 32 + 8 = 40; the maximum remains the unwrapped line.
    EXPECT_FLOAT_EQ(min, 32.0f + 8.0f);
    EXPECT_FLOAT_EQ(max, width + 8.0f);
    // Wrapped at a narrow width the text grows in height.
    EXPECT_GT(CalcGUIStyleHeight(style, Content(longText), 60.0f),
              CalcGUIStyleHeight(style, Content(longText), 1000.0f));
    style.m_FixedWidth = 50;
    CalcGUIStyleMinMaxWidth(style, Content(longText), min, max);
    EXPECT_EQ(min, 50.0f);
    EXPECT_EQ(max, 50.0f);
}

TEST_F(GUIStyleMetricsTest, CursorPositionsMoveRightAlongTheTextAndFollowTheOffsets)
{
    GUIStyle style;
    const Rectf rect(0, 0, 200, 40);
    const Vector2f start = GetGUIStyleCursorPixelPosition(style, rect, Content("abc"), 0);
    const Vector2f end = GetGUIStyleCursorPixelPosition(style, rect, Content("abc"), 3);
    EXPECT_GT(end.x, start.x);
    EXPECT_EQ(GetGUIStyleCursorPixelPosition(style, rect, Content("abc"), 99), end);  // clamped to the text
    style.m_ContentOffset = Vector2f(5, 0);
    style.m_ClipOffset = Vector2f(0, 7);
    // The two offsets add up, (5, 0) + (0, 7), even though one is named for the clip.
    EXPECT_EQ(GetGUIStyleCursorPixelPosition(style, rect, Content("abc"), 0), start + Vector2f(5, 7));
}

TEST_F(GUIStyleMetricsTest, MissingFontsAreReported)
{
    // Drops the default set by the fixture. The style names no font either, so the lookup runs
    // through the whole chain and logs the error.
    ResetGUIStyleFonts();
    GUIStyle style;
    LogCapture log;
    EXPECT_EQ(GetGUIStyleFont(style), nullptr);
    EXPECT_EQ(GetGUIStyleLineHeight(style), 0.0f);
    EXPECT_NE(log.Stop().find("Couldn't load default font or font material!"), std::string::npos);
    // A style's own font is tried first, so it resolves while the default is still unset.
    style.m_Font = m_Font->GetInstanceID();
    EXPECT_EQ(GetGUIStyleFont(style), m_Font);
}
