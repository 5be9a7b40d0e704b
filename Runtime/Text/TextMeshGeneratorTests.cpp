/*
 * Lays strings out with a dynamic font of size 16 and checks the quads, index lists, lines and pen
 * positions that come back. Expected widths and positions are built from the font's own rounded
 * advances instead of fixed numbers. The fixture's Layout helper drives TextMeshGenerator
 * directly, while the last test goes through PopulateTextGenerator, which adds best fit, anchoring
 * and the y flip. Character indices in the tests count tag characters too, since each of them
 * takes a quad of its own.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include "Runtime/Text/TestSupport/TextTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace TextMeshGeneratorTestsFile {

using namespace TextRenderingPrivate;

namespace {

class TextLayoutTest : public TextFontTest {
protected:
    void SetUp() override
    {
        TextFontTest::SetUp();
        m_Font = MakeDynamicFont(16);
    }
    // Lays the text out at the font's size, no wrapping, unlimited height.
    TextMeshGenerator& Layout(const std::u16string& text, float wrap = 0.0f, int32_t alignment = kAlignLeft,
                              float scale = 1.0f)
    {
        // fontSize stays 0 here, which selects the font's own size of 16; richText and
        // pixelCorrect keep their default of true.
        TextLayoutSettings settings;
        settings.font = m_Font;
        settings.extents = Vector2f(wrap, 1.0e30f);
        settings.alignment = alignment;
        settings.scale = scale;
        m_Vertices.clear();
        // Replacing the generator destroys the previous one, so a reference returned by an earlier
        // Layout call must not be used after the next call. Copy out what has to be compared
        // across two layouts.
        m_Generator = std::make_unique<TextMeshGenerator>(text, settings, m_Vertices);
        m_Generator->Setup();
        m_Generator->Generate();
        return *m_Generator;
    }
    // Requests the glyph first so the dynamic font has it when the advance is read, then rounds
    // half up to match pixel-correct layout: 8.5 becomes 9.
    float Advance(char16_t c)
    {
        m_Font->RequestCharactersInTexture(&c, 1, 0, 0);
        return std::floor(m_Font->GetCharacterAdvance(c, 0, 0) + 0.5f);
    }
    // A character owns four consecutive vertices, so corner 0 of character 3 is vertex 12.
    const UIVertex& Vertex(int32_t character, int corner) { return m_Vertices[size_t(character) * 4 + corner]; }
    // Corners 0 and 1 span the width and corners 0 and 2 the height; a quad counts as empty only
    // when both are zero.
    bool QuadIsEmpty(int32_t character)
    {
        return Vertex(character, 0).position.x == Vertex(character, 1).position.x &&
               Vertex(character, 0).position.y == Vertex(character, 2).position.y;
    }

    Font* m_Font = nullptr;
    // The generator keeps a reference to this vector, so it is declared before m_Generator and
    // destroyed after it.
    std::vector<UIVertex> m_Vertices;
    std::unique_ptr<TextMeshGenerator> m_Generator;
};

struct TextLayoutColorCase {
    const char* text;
    int32_t character;  // the 'x'
    uint32_t rgba;      // r in the high byte
};

TEST_F(TextLayoutTest, RichTextColoursAndInvalidNestingOnDejaVu)
{
    // The first tag is 12 characters long, so its 'x' has index 12. Three digits give an opaque
    // colour and eight carry their own alpha (0x80). Five digits are no colour: the tag still
    // vanishes, but 'x' keeps the white of the settings.
    const TextLayoutColorCase cases[] = {
        {"<color=#f00>x</color>", 12, 0xff0000ff},
        {"<color='red'>x</color>", 13, 0xff0000ff},
        {"<color=#12345>x</color>", 14, 0xffffffff},
        {"<color=#00ff0080>x</color>", 17, 0x00ff0080},
    };
    for (const TextLayoutColorCase& c : cases) {
        Layout(UTF16FromUTF8(c.text));
        const ColorRGBA32 colour = Vertex(c.character, 0).color;
        // Packing the channels by name keeps the expected constants independent of how ColorRGBA32
        // is laid out in memory.
        EXPECT_EQ(uint32_t(colour.r) << 24 | uint32_t(colour.g) << 16 | uint32_t(colour.b) << 8 | colour.a, c.rgba)
            << c.text;
        EXPECT_FALSE(QuadIsEmpty(c.character)) << c.text;
        EXPECT_TRUE(QuadIsEmpty(0)) << "tag characters get empty quads: " << c.text;
    }
    // Tags that do not nest are text: '<' and 'b' are drawn and the width includes them.
    TextMeshGenerator& plain = Layout(u"<b>x</i>");
    EXPECT_FALSE(QuadIsEmpty(0));
    EXPECT_FALSE(QuadIsEmpty(1));
    // All eight characters are summed, because mismatched tags take up width like any other text.
    float width = 0.0f;
    for (char16_t c : std::u16string(u"<b>x</i>"))
        width += Advance(c);
    EXPECT_FLOAT_EQ(plain.GetTextRect().width, width);
    // A nesting <b> makes 'x' bold: wider than the plain one.
    Layout(u"<b>x</b>");
    // '<b>' fills indices 0 to 2, so 'x' is character 3. Its width is saved now because the next
    // Layout clears the vertices.
    const float bold = Vertex(3, 1).position.x - Vertex(3, 0).position.x;
    Layout(u"x");
    EXPECT_GT(bold, Vertex(0, 1).position.x - Vertex(0, 0).position.x);
}

TEST_F(TextLayoutTest, SizeTagsScaleAndHugeSizesLayOutWithoutGlyphs)
{
    Layout(u"<size=20>x</size>", 0.0f, kAlignLeft, 0.53f);
    EXPECT_TRUE(m_Font->HasCharacterInTexture('x', 11, 0)) << "20 x 0.53 rounds to 11";
    EXPECT_EQ(m_Generator->GetResolvedSize(), 8) << "16 x 0.53 rounds to 8";

    ConsoleCapture console;
    // The opening tag fills indices 0 to 15, 'abc' 16 to 18, the closing tag 19 to 25 and the
    // space 26. The 't' is therefore 27 and the count is 31. Three characters at the huge size
    // still log one message.
    TextMeshGenerator& huge = Layout(u"<size=100000000>abc</size> tail");
    EXPECT_EQ(console.Count("beyond what a glyph atlas can hold"), 1);
    EXPECT_EQ(huge.GetCharacterCount(), 31);
    EXPECT_FALSE(QuadIsEmpty(27)) << "the plain tail is drawn";
    for (const UIVertex& v : m_Vertices)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

TEST_F(TextLayoutTest, MaterialIndicesOutOfRangeUseMaterialZero)
{
    for (const char* text : {"<material=9>x</material>", "<material=-1>x</material>"}) {
        ConsoleCapture console;
        TextMeshGenerator& generator = Layout(UTF16FromUTF8(text));
        EXPECT_EQ(console.Count("Only 8 materials are allowed per TextMesh."), 1) << text;
        EXPECT_EQ(generator.GetMaterialCount(), 1) << text;
        // A glyph is two triangles, so six indices; the tag characters add none.
        EXPECT_EQ(generator.GetIndices(0).size(), 6u) << text;
    }
    TextMeshGenerator& two = Layout(u"a<material=1>b</material>");
    EXPECT_EQ(two.GetMaterialCount(), 2);
    EXPECT_EQ(two.GetIndices(0).size(), 6u);
    ASSERT_EQ(two.GetIndices(1).size(), 6u);
    // The 12-character tag fills indices 1 to 12 after the 'a'. The third index of a quad names
    // its first vertex, here 4 x 13 = 52.
    EXPECT_EQ(two.GetIndices(1)[2], 4 * 13) << "the 'b' at index 13";
}

TEST_F(TextLayoutTest, WrappingBreaksAfterTheSpaceAndInsideLongWords)
{
    const float a = Advance('A'), space = Advance(' '), b = Advance('B');
    // The wrap width is one unit less than the whole text needs, so 'B' overflows and goes to the
    // second line, starting at index 2.
    TextMeshGenerator& wrapped = Layout(u"A B", a + space + b - 1.0f);
    ASSERT_EQ(wrapped.GetLines().size(), 2u);
    EXPECT_EQ(wrapped.GetLines()[1].start, 2);
    EXPECT_FLOAT_EQ(wrapped.GetPositions()[2].x, 0.0f);
    EXPECT_GT(wrapped.GetPositions()[2].y, 0.0f);
    // The first line is aligned by the width of its letter alone (the trailing space is left out).
    TextMeshGenerator& right = Layout(u"A B", a + space + b - 1.0f, kAlignRight);
    // Lines are aligned about x = 0: a right-aligned line ends there, so its first character
    // starts at minus the line's width.
    EXPECT_FLOAT_EQ(right.GetPositions()[0].x, -a);
    EXPECT_FLOAT_EQ(right.GetPositions()[2].x, -b);

    // A word longer than the width breaks before each character that overflows.
    TextMeshGenerator& word = Layout(u"AAAAAA", 2.0f * a + 1.0f);
    // Two letters fit into 2a + 1 and a third does not, so the lines start at 0, 2 and 4.
    ASSERT_EQ(word.GetLines().size(), 3u);
    EXPECT_EQ(word.GetLines()[1].start, 2);
    EXPECT_EQ(word.GetLines()[2].start, 4);

    // Centred lines move left by half their width; the end of the text closes the last line.
    TextMeshGenerator& centred = Layout(u"AB", 0.0f, kAlignCenter);
    // The half width is rounded before it is negated: a total of 23 gives 11.5, then 12, so the
    // line starts at -12.
    EXPECT_FLOAT_EQ(centred.GetPositions()[0].x, -std::floor((a + b) / 2.0f + 0.5f));
    EXPECT_FLOAT_EQ(centred.GetTextRect().x, -std::floor((a + b) / 2.0f + 0.5f));

    TextMeshGenerator& empty = Layout(u"");
    // The end of the text gets a quad of its own, so even empty text yields four vertices and one
    // line.
    EXPECT_EQ(empty.GetVertexCount(), 4);
    ASSERT_EQ(empty.GetLines().size(), 1u);
    EXPECT_FLOAT_EQ(empty.GetLines()[0].height, empty.GetBaseLineHeight());

    // Tabs stop at multiples of the tab width (4 spaces).
    TextMeshGenerator& tab = Layout(u"A\tB");
    const float stop = 4.0f * space;
    // The formula picks the first stop strictly beyond the pen: a pen already on a stop moves on
    // to the next one.
    EXPECT_FLOAT_EQ(tab.GetPositions()[2].x, stop * (std::floor(a / stop) + 1.0f));
    // A stop past the wrap width closes the line at the tab: the next character starts the second line.
    TextMeshGenerator& tabWrap = Layout(u"A\tB", a + 0.5f);
    ASSERT_EQ(tabWrap.GetLines().size(), 2u);
    EXPECT_EQ(tabWrap.GetLines()[1].start, 2);
    EXPECT_FLOAT_EQ(tabWrap.GetPositions()[2].x, 0.0f);
    EXPECT_GT(tabWrap.GetPositions()[2].y, 0.0f);
}

TEST_F(TextLayoutTest, TooLongTextIsCutAndStaysWithinSixteenBitIndices)
{
    // One character more than kMaxCharacters. The 16382 that remain plus the end quad make 16383 x
    // 4 = 65532 vertices, which 16-bit indices can still address.
    const std::u16string text(16383, u'a');
    ConsoleCapture console;
    TextMeshGenerator& generator = Layout(text);
    EXPECT_EQ(console.Count("String too long for TextMeshGenerator. Cutting off characters."), 1);
    EXPECT_EQ(generator.GetCharacterCount(), 16382);
    EXPECT_EQ(generator.GetVertexCount(), 65532);
    uint16_t largest = 0;
    for (uint16_t index : generator.GetIndices(0))
        largest = std::max(largest, index);
    EXPECT_LT(largest, 65532);
}

TEST_F(TextLayoutTest, PopulateBestFitsAnchorsAndFlips)
{
    // One line: the height allows size 23 and not 24.
    const float h23 = std::floor(m_Font->m_LineSpacing * 23.0f / 16.0f + 0.5f);
    const float h24 = std::floor(m_Font->m_LineSpacing * 24.0f / 16.0f + 0.5f);
    // If both sizes rounded to the same height, 24 would fit the box as well and the expected size
    // below would be wrong.
    ASSERT_LT(h23, h24);
    TextGenerationSettings settings;
    settings.font = m_Font;
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 40;
    settings.fontSize = 40;
    settings.horizontalOverflow = kHorizontalOverflow;
    settings.extents = Vector2f(400.0f, h23);
    // With the default upper-left anchor, this pivot puts the first pen position at the origin.
    settings.pivot = Vector2f(0.0f, 1.0f);
    TextGeneratorResult result;
    PopulateTextGenerator(result, u"Fit me", settings);
    ASSERT_TRUE(result.populated);
    EXPECT_EQ(result.fontSizeUsed, 23);
    // Six characters and the end of the text: 7 records and 7 x 4 = 28 vertices.
    EXPECT_EQ(result.vertexCount, 28);
    EXPECT_EQ(result.characters.size(), 7u);
    EXPECT_FLOAT_EQ(result.characters[0].cursorPos.x, 0.0f);
    EXPECT_FLOAT_EQ(result.characters[0].cursorPos.y, 0.0f);
    EXPECT_LT(result.vertices[2].position.y, result.vertices[0].position.y) << "y grows upward for scripts";

    // Middle-centre in a box shorter than one line is laid out as upper-centre.
    settings.bestFit = false;
    settings.fontSize = 16;
    settings.extents = Vector2f(200.0f, 5.0f);
    settings.anchor = kMiddleCenter;
    TextGeneratorResult middle, upper;
    PopulateTextGenerator(middle, u"Hi", settings);
    settings.anchor = kUpperCenter;
    PopulateTextGenerator(upper, u"Hi", settings);
    ASSERT_EQ(middle.vertices.size(), upper.vertices.size());
    for (size_t i = 0; i < middle.vertices.size(); ++i)
        EXPECT_EQ(middle.vertices[i].position.y, upper.vertices[i].position.y) << i;

    // A null font must leave the result unpopulated.
    TextGeneratorResult none;
    settings.font = nullptr;
    PopulateTextGenerator(none, u"x", settings);
    EXPECT_FALSE(none.populated);
}

}  // namespace

}  // namespace TextMeshGeneratorTestsFile
