// Layout goldens on the fixture font at size 10 (one font unit is one local unit, padding 0), computed by hand:
// the character loop, line breaking and wrapping, overflow and pages, auto-size, alignment, and the mesh
// channels (colours, packed second coordinates, underlines).
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>

using namespace SdfText;
using SdfTextTest::RecordText;
using SdfTextTest::SdfTextEngineTest;
using VexilEngine::Color32;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

namespace {

class SdfTextLayout : public SdfTextEngineTest {};
class SdfTextMeshOutput : public SdfTextEngineTest {};

SdfText_CharacterInfo& LayoutRecord(SdfTextMesh* text, int32_t i) { return (*text->get_textInfo()->characterInfo)[i]; }
float LayoutLeft(SdfTextMesh* text, int32_t i) { return LayoutRecord(text, i).bottomLeft.x; }
float LayoutRight(SdfTextMesh* text, int32_t i) { return LayoutRecord(text, i).topRight.x; }
Vector3 LayoutVertex(SdfTextMesh* text, int32_t v) { return (*text->m_vertices)[v]; }

}  // namespace

TEST_F(SdfTextLayout, CharacterLoopGoldens)
{
    SdfTextMesh* text = MakeText();
    // A '<' that opens no tag is a character; the first baseline sits the ascender below the box top.
    Lay(text, "a<b");
    EXPECT_EQ(RecordText(text), "a<b");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 1), 5);
    EXPECT_FLOAT_EQ(LayoutLeft(text, 2), 10);
    EXPECT_FLOAT_EQ(LayoutRecord(text, 0).bottomLeft.y, -8);
    EXPECT_FLOAT_EQ(LayoutRecord(text, 0).topRight.y, -2);
    EXPECT_FLOAT_EQ(LayoutRecord(text, 0).baseLine, -8);

    // Kerning reaches across a colour tag: A then B pulled back by one unit.
    text->set_enableKerning(true);
    Lay(text, "A<#FF0000>B");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 1), 4);
    text->set_enableKerning(false);
    Lay(text, "A<#FF0000>B");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 1), 5);

    // Tab stops every 2.5 units (a quarter of the size); a tab at a stop moves a whole step.
    Lay(text, "a\tb");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 2), 7.5f);
    // A carriage return brings the pen back on the same line.
    Lay(text, "ab\rc");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 3), 0);
    EXPECT_EQ(LayoutRecord(text, 3).lineNumber, 0);
    EXPECT_EQ(text->get_textInfo()->lineCount, 1);
    // Small caps: the lower-case letter as a capital at 0.8 of the size; a capital keeps the size.
    Lay(text, "<smallcaps>aA");
    EXPECT_EQ(RecordText(text), "AA");
    EXPECT_FLOAT_EQ(LayoutRight(text, 0), 3.2f);
    EXPECT_FLOAT_EQ(LayoutLeft(text, 1), 4);
    EXPECT_FLOAT_EQ(LayoutRight(text, 1), 8);
    // Bold widens the quad by 2 x 0.75 on each side and advances 1.07 times.
    Lay(text, "<b>a</b>b");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 0), -1.5f);
    EXPECT_FLOAT_EQ(LayoutRight(text, 0), 5.5f);
    EXPECT_FLOAT_EQ(LayoutLeft(text, 1), 5.35f);
    // A lower-case letter missing from the font takes its capital, silently.
    LogCapture capture;
    Lay(text, "w");
    EXPECT_EQ(RecordText(text), "W");
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "was not found"), 0);
}

TEST_F(SdfTextLayout, MissingGlyphsAndFontAreReported)
{
    SdfTextMesh* text = MakeText();
    LogCapture capture;
    Lay(text, "az");
    std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(
                  log, "Character with ASCII value of 122 was not found in the Font Asset Glyph Table."),
              1)
        << log;
    EXPECT_EQ(RecordText(text), "aX");
    Color32 red = (*text->m_vertColors)[4];
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(red.a, 127);

    // A layout that restarts (auto-size shrinking the text into a small box) reports each missing character
    // once, from its first pass: not once a pass.
    SdfTextMesh* fitted = MakeText(20, 12);
    fitted->set_enableAutoSizing(true);
    fitted->set_fontSizeMin(1);
    fitted->set_fontSizeMax(36);
    fitted->set_fontSize(36);
    LogCapture restarts;
    Lay(fitted, "z aaaa aaaa aaaa z");
    log = restarts.Stop();
    EXPECT_LT(fitted->get_fontSize(), 36.0f) << "the layout restarted";
    EXPECT_EQ(LogCapture::CountOccurrences(
                  log, "Character with ASCII value of 122 was not found in the Font Asset Glyph Table."),
              2)
        << log;

    text->m_fontAsset = nullptr;
    LogCapture missing;
    text->GenerateTextMesh();
    EXPECT_EQ(LogCapture::CountOccurrences(missing.Stop(),
                                           "Can't Generate Mesh! No Font Asset has been assigned to Object ID: " +
                                               std::to_string(text->GetInstanceID())),
              1);
}

TEST_F(SdfTextLayout, AlignmentGoldens)
{
    // Centred: a line whose pen ends at 40 in a width of 100 moves right by 30.
    SdfTextMesh* centred = MakeText(100, 50);
    centred->set_alignment(TextAlignmentOptions::Top);
    Lay(centred, "aaaaaaaa");
    EXPECT_FLOAT_EQ(LayoutLeft(centred, 0), 30);
    // Right: by the whole gap; trailing spaces do not count.
    centred->set_alignment(TextAlignmentOptions::TopRight);
    Lay(centred, "aaaaaaaa  ");
    EXPECT_FLOAT_EQ(LayoutLeft(centred, 0), 60);

    // Justified: of the gap of 5, 40 per cent between the letters and 60 between the words; the last line and
    // the first character stay where they are.
    SdfTextMesh* justified = MakeText(25, 50);
    justified->set_alignment(TextAlignmentOptions::TopJustified);
    justified->set_enableWordWrapping(true);
    Lay(justified, "a a a a");
    TextInfo* info = justified->get_textInfo();
    EXPECT_EQ(info->lineCount, 2);
    EXPECT_EQ((*info->lineInfo)[0].lastCharacterIndex, 5);
    EXPECT_FLOAT_EQ(LayoutLeft(justified, 0), 0);
    EXPECT_FLOAT_EQ(LayoutLeft(justified, 2), 7.5f + 2.5f);
    EXPECT_FLOAT_EQ(LayoutLeft(justified, 4), 15 + 5);
    EXPECT_FLOAT_EQ(LayoutLeft(justified, 6), 0);

    // Middle, bottom and baseline rows place the text in the box vertically (box top at 0, height 50).
    struct Row {
        TextAlignmentOptions alignment;
        float baseline;
    } rows[] = {{TextAlignmentOptions::Left, -25 - 3},
                {TextAlignmentOptions::BottomLeft, -50 + 2},
                {TextAlignmentOptions::BaselineLeft, -25}};
    for (const Row& row : rows) {
        justified->set_alignment(row.alignment);
        Lay(justified, "a");
        EXPECT_FLOAT_EQ(LayoutRecord(justified, 0).baseLine, row.baseline) << static_cast<int>(row.alignment);
    }
}

TEST_F(SdfTextLayout, VisibleLimitsAndPages)
{
    SdfTextMesh* text = MakeText();
    text->set_maxVisibleCharacters(3);
    Lay(text, "abcde");
    EXPECT_FLOAT_EQ(LayoutLeft(text, 3), 15);  // the record keeps its place
    for (int32_t v = 12; v < 20; ++v)
        EXPECT_FLOAT_EQ(LayoutVertex(text, v).x, 0) << v;  // the quad collapses to the origin
    EXPECT_FLOAT_EQ(LayoutVertex(text, 8).x, 10);

    // Page mode: the second line does not fit a height of 15 and starts page 1 at the top.
    SdfTextMesh* paged = MakeText(100, 15);
    paged->set_OverflowMode(TextOverflowModes::Page);
    paged->set_pageToDisplay(1);
    Lay(paged, "a\nb");
    TextInfo* info = paged->get_textInfo();
    EXPECT_EQ(info->pageCount, 1);
    EXPECT_EQ(LayoutRecord(paged, 2).pageNumber, 1);
    EXPECT_FLOAT_EQ(LayoutRecord(paged, 2).baseLine, -8);
    EXPECT_FLOAT_EQ(LayoutVertex(paged, 0).y, 0);   // 'a' is on page 0: hidden
    EXPECT_FLOAT_EQ(LayoutVertex(paged, 5).y, -2);  // 'b' drawn at the top
    paged->set_pageToDisplay(99);
    EXPECT_EQ(paged->get_pageToDisplay(), 15);

    // A line that fits no page (a box of negative height, the text's first lines empty) starts one new page, then
    // stays there overflowing: it used to start page after page from itself, without end.
    SdfTextMesh* none = MakeText(100, -5);
    none->set_OverflowMode(TextOverflowModes::Page);
    Lay(none, "\n\nb");
    EXPECT_EQ(RecordText(none), "\n\nb");
    EXPECT_EQ(LayoutRecord(none, 2).pageNumber, 1);
}

TEST_F(SdfTextLayout, WrappingGoldens)
{
    // Two three-letter words in a width that holds the first word, the space and one more letter.
    SdfTextMesh* text = MakeText(23, 100);
    text->set_enableWordWrapping(true);
    Lay(text, "abc abc");
    TextInfo* info = text->get_textInfo();
    EXPECT_EQ(info->lineCount, 2);
    EXPECT_EQ((*info->lineInfo)[0].lastCharacterIndex, 3);
    EXPECT_EQ((*info->lineInfo)[1].firstCharacterIndex, 4);
    EXPECT_FLOAT_EQ(LayoutLeft(text, 4), 0);
    EXPECT_FLOAT_EQ(LayoutRecord(text, 4).baseLine, -8 - 12);
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), 32.5f);
    EXPECT_EQ(info->wordCount, 2);

    // A word that fits no line is broken between characters; digits and commas hold together.
    SdfTextMesh* chars = MakeText(12, 100);
    chars->set_enableWordWrapping(true);
    Lay(chars, "abcde");
    EXPECT_EQ(chars->get_textInfo()->lineCount, 3);
    EXPECT_FLOAT_EQ(LayoutLeft(chars, 2), 0);
    SdfTextMesh* number = MakeText(17, 100);
    number->set_enableWordWrapping(true);
    Lay(number, "aa1,2");
    EXPECT_EQ(number->get_textInfo()->lineCount, 2);
    EXPECT_FLOAT_EQ(LayoutLeft(number, 2), 0);  // the break falls after the letters, never inside "1,2"
}

TEST_F(SdfTextLayout, AGlyphWiderThanTheBoxOverflowsAloneOnItsLine)
{
    SdfTextMesh* text = MakeText(8, 100);
    text->set_enableWordWrapping(true);
    Lay(text, "ab");
    Lay(text, "aaW");
    EXPECT_EQ(RecordText(text), "aaW");  // laid out, not the old text
    EXPECT_EQ(LayoutRecord(text, 2).lineNumber, 1);
    EXPECT_FLOAT_EQ(LayoutLeft(text, 2), 0);
    Lay(text, "W");
    EXPECT_EQ(RecordText(text), "W");
    EXPECT_NE(LayoutVertex(text, 3).x, 0.0f);
    EXPECT_FALSE(text->m_isCharacterWrappingEnabled);
}

TEST_F(SdfTextLayout, OverflowCuts)
{
    // Ellipsis without wrapping: 5,000 letters end in '...' at the box edge, in one restart.
    SdfTextMesh* text = MakeText(100, 100);
    text->set_OverflowMode(TextOverflowModes::Ellipsis);
    Lay(text, std::string(5000, 'a').c_str());
    EXPECT_EQ(text->get_textInfo()->characterCount, 20);
    EXPECT_EQ(LayoutRecord(text, 19).character, 8230);
    EXPECT_TRUE(text->m_isTextTruncated);

    // Vertical Truncate keeps the lines that fit.
    SdfTextMesh* lines = MakeText(100, 30);
    lines->set_OverflowMode(TextOverflowModes::Truncate);
    Lay(lines, "a\nb\nc\nd");
    EXPECT_EQ(RecordText(lines), "a\nb");  // cut after the character before the last line feed
    EXPECT_TRUE(lines->m_isTextTruncated);

    // 10,000 letters: 8,191 quads (the 16-bit vertex index limit), the rest cut.
    SdfTextMesh* many = MakeText();
    Lay(many, std::string(10000, 'a').c_str());
    EXPECT_EQ(many->get_textInfo()->characterCount, SdfTextMesh::kMaxVisibleQuads);
    EXPECT_EQ(many->m_visibleCharacterCount, SdfTextMesh::kMaxVisibleQuads);
    EXPECT_TRUE(many->m_isTextTruncated);
    EXPECT_EQ(LayoutRecord(many, 8190).vertexIndex, 4 * 8190);
}

TEST_F(SdfTextLayout, AutoSizeBisectsToTheLargestFittingSize)
{
    // Four letters fit a height of 30 up to size 30 (ascender 8 and descender 2 at scale size / 10).
    SdfTextMesh* text = MakeText(100, 30);
    text->set_enableAutoSizing(true);
    text->set_fontSizeMin(10);
    text->set_fontSizeMax(36);
    text->m_fontSize = 36;
    Lay(text, "aaaa");
    // 36 does not fit; 23, 29.5 fit; 32.75, 31.125, 30.3125 do not; 29.90625 fits; 30.109375, 30.0078125 do
    // not; 29.95703125 fits and the interval is below 0.25.
    EXPECT_FLOAT_EQ(text->get_fontSize(), 29.95703125f);
    EXPECT_LE(text->m_maxFontSize - text->get_fontSize(), 0.25f);
    EXPECT_GT(text->loopCountB, 0);
}

TEST_F(SdfTextMeshOutput, ColoursPackingAndUnderlines)
{
    SdfTextMesh* text = MakeText();
    Lay(text, "a<b>a</b><#ffffff80>a<b>a");
    int expected[4] = {127, 255, 64, 192};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ((*text->m_vertColors)[q * 4].a, expected[q]) << q;

    struct Pack {
        float x, y, packed;
    } packs[] = {{1, 0, 819}, {0, 1, 0.2f}, {0.5f, 0.5f, 410.1f}, {-1, 0, -819}, {5, 0, 0}};
    for (const Pack& p : packs) {
        Vector2 v = SdfTextMesh::PackUV(p.x, p.y, 2.0f);
        EXPECT_FLOAT_EQ(v.x, p.packed) << p.x << "," << p.y;
        EXPECT_FLOAT_EQ(v.y, 2.0f);
    }
    // Character mapping: the fractions (0, 0), (0, 1), (1, 0), (1, 1) packed with the scale 1.
    float corners[4] = {0, 0.2f, 819, 819.2f};
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ((*text->m_uv2s)[k].x, corners[k]) << k;

    // An underlined word and a space: one run from the left of 'a' to the right of 'b', three quads after the
    // characters' quads, one unit below the baseline and the underscore's height deep.
    SdfTextMesh* underlined = MakeText();
    Lay(underlined, "<u>ab</u> c");
    text = underlined;
    EXPECT_EQ(text->m_vertices->Length(), 6 * 4);
    Vector3 expect[12] = {{0, -10, 0}, {0, -9, 0}, {3, -10, 0}, {3, -9, 0}, {3, -10, 0}, {3, -9, 0},
                          {6, -10, 0}, {6, -9, 0}, {6, -10, 0}, {6, -9, 0}, {9, -10, 0}, {9, -9, 0}};
    for (int k = 0; k < 12; ++k) {
        EXPECT_FLOAT_EQ(LayoutVertex(text, 12 + k).x, expect[k].x) << k;
        EXPECT_FLOAT_EQ(LayoutVertex(text, 12 + k).y, expect[k].y) << k;
    }
    EXPECT_EQ((*text->m_vertColors)[12].a, 127);

    Extents extents{Vector2{0, 0}, Vector2{1.5f, 2.25f}};
    EXPECT_EQ(extents.ToStringImpl()->ToUtf8(), "Min (0.00, 0.00)   Max (1.50, 2.25)");
}

TEST_F(SdfTextMeshOutput, EmptyTextEmptiesTheMesh)
{
    SdfTextMesh* text = MakeText();
    Lay(text, "abc");
    Lay(text, "   ");
    EXPECT_EQ(text->get_textInfo()->characterCount, 0);
    EXPECT_EQ(text->get_textInfo()->lineCount, 0);
    for (Vector3 v : *text->m_vertices)
        EXPECT_FLOAT_EQ(v.x, 0);
}

namespace {

// FNV-1a over everything a layout hands out: the mesh channels, the character, line, word and page records, the
// counts and sizes, and the character buffer (cuts and ellipses write into it).
class LayoutDigest {
public:
    template <class T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t k = 0; k < sizeof(T); ++k)
            m_Hash = (m_Hash ^ bytes[k]) * 1099511628211ull;
    }
    void Add(Vector2 v)
    {
        Add(v.x);
        Add(v.y);
    }
    void Add(Vector3 v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Color32 c)
    {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const Extents& e)
    {
        Add(e.min);
        Add(e.max);
    }
    template <class T>
    void AddArray(Transil::Array<T>* array)
    {
        Add(array != nullptr ? array->Length() : -1);
        if (array != nullptr)
            for (const T& v : *array)
                Add(v);
    }
    uint64_t Value() const { return m_Hash; }

private:
    uint64_t m_Hash = 14695981039346656037ull;
};

uint64_t LayoutOutputDigest(SdfTextMesh* text)
{
    LayoutDigest d;
    TextInfo* info = text->get_textInfo();
    d.Add(info->characterCount);
    d.Add(info->spaceCount);
    d.Add(info->wordCount);
    d.Add(info->lineCount);
    d.Add(info->pageCount);
    for (int32_t i = 0; i < info->characterCount; ++i) {
        const SdfText_CharacterInfo& r = (*info->characterInfo)[i];
        d.Add(r.character);
        d.Add(r.lineNumber);
        d.Add(r.pageNumber);
        d.Add(r.index);
        d.Add(r.vertexIndex);
        d.Add(r.topLeft);
        d.Add(r.bottomLeft);
        d.Add(r.topRight);
        d.Add(r.bottomRight);
        d.Add(r.xAdvance);
        d.Add(r.topLine);
        d.Add(r.baseLine);
        d.Add(r.bottomLine);
        d.Add(r.aspectRatio);
        d.Add(r.padding);
        d.Add(r.scale);
        d.Add(r.color);
        d.Add(r.style);
        d.Add(r.isVisible);
    }
    d.Add(info->lineInfo->Length());
    for (const LineInfo& line : *info->lineInfo) {
        d.Add(line.characterCount);
        d.Add(line.spaceCount);
        d.Add(line.wordCount);
        d.Add(line.firstCharacterIndex);
        d.Add(line.lastCharacterIndex);
        d.Add(line.lastVisibleCharacterIndex);
        d.Add(line.lineLength);
        d.Add(line.ascender);
        d.Add(line.descender);
        d.Add(line.maxAdvance);
        d.Add(line.alignment);
        d.Add(line.lineExtents);
    }
    d.Add(info->wordInfo->get_Count());
    for (int32_t i = 0; i < info->wordInfo->get_Count(); ++i) {
        WordInfo word = info->wordInfo->get_Item(i);
        d.Add(word.firstCharacterIndex);
        d.Add(word.lastCharacterIndex);
        d.Add(word.characterCount);
    }
    for (const PageInfo& page : *info->pageInfo) {
        d.Add(page.ascender);
        d.Add(page.descender);
    }
    d.AddArray(text->m_vertices);
    d.AddArray(text->m_uvs);
    d.AddArray(text->m_uv2s);
    d.AddArray(text->m_vertColors);
    d.Add(text->m_anchorOffset);
    d.Add(text->m_meshExtents);
    d.Add(text->get_preferredWidth());
    d.Add(text->m_preferredHeight);
    d.Add(text->get_fontSize());
    d.Add(text->m_isTextTruncated);
    d.Add(text->m_isMaskingEnabled);
    d.Add(text->m_textContainer->m_rect.m_Width);
    d.Add(text->m_textContainer->m_rect.m_Height);
    for (char c : SdfTextTest::BufferText(text))
        d.Add(c);
    return d.Value();
}

std::string LayoutDigestLine(const std::string& name, uint64_t digest)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(digest));
    return name + ": " + hex + "\n";
}

VertexGradient LayoutGradient()
{
    VertexGradient g{};
    g.Ctor(VexilEngine::Color{1, 0, 0, 1}, VexilEngine::Color{0, 1, 0, 1}, VexilEngine::Color{0, 0, 1, 0.5f},
           VexilEngine::Color{1, 1, 0, 0.25f});
    return g;
}

}  // namespace

// A table of texts over the tags (well-formed and malformed), wrapping, the overflow modes, pages, auto-size,
// alignment, kerning, underlines, gradients and the face mappings; each layout's whole output is digested and
// compared with the digest captured when the layout was last changed on purpose. A difference anywhere in the
// vertices, coordinates, colours or records shows as the case's name.
TEST_F(SdfTextLayout, WholeOutputMatchesItsCapturedDigests)
{
    using Setup = void (*)(SdfTextMesh*);
    struct Case {
        const char* name;
        float width, height;
        Setup setup;
        const char* text;
        uint64_t digest;
    };
    auto none = [](SdfTextMesh*) {};
    auto wrap = [](SdfTextMesh* t) { t->set_enableWordWrapping(true); };
    const Case cases[] = {
        {"plain", 0, 0, none, "abc abc", 0xa4ddd11fc265ef7a},
        {"styles", 0, 0, none, "<b>ab</b><i>cd</i><u>ab c</u>e<b><i>AB</i></b>", 0xed5f36b3ea2c6256},
        {"colours", 0, 0, none, "<color=red>a</color><color=#00ff00>b<#0000ff80>c</color><color=#11223344>d",
         0x405c6cd5a92ee475},
        {"named colours", 0, 0, none,
         "<color=blue>a<color=black>b<color=green>c<color=white>d<color=orange>e<color=purple>a<color=yellow>b",
         0x06cef3bfa90a9ac4},
        {"sizes", 0, 0, none, "<size=150%>a<size=+5>b<size=-2>c<size=8.5>d</size>e", 0x3e5ce8165ebd8801},
        {"sub and sup", 0, 0, none, "a<sub>b</sub><sup>c</sup>d<sub>e</sup>a", 0xd8292d472d3f3232},
        {"case", 0, 0, none, "<uppercase>abc</uppercase>ab<smallcaps>abAB</smallcaps>ab", 0x6b1c1d4e92cba29b},
        {"spacing tags", 0, 0, none,
         "<cspace=2>ab</cspace><mspace=6>ab</mspace>a<pos=3>b<space=2>c<indent=1>ab</indent>", 0xc5da070c8eb8419b},
        {"line height", 0, 0, none, "<line-height=20>a\nb</line-height>\nc", 0x56b93943a67fd8e2},
        {"align tags", 100, 80, none, "<align=center>ab\n<align=right>ab\n<align=justified>a b a b\n</align>a",
         0xecd6163972900eae},
        {"malformed tags", 0, 0, none,
         "<>a<b<b>c<color=pink>d<#12345>e<size=>a<aaaaaaaaaaaaaaaaaaaa>b<align=up>c<#GGHHII>d</nothing>e<",
         0x6b40a5084b7c44a8},
        {"font and sprite tags", 0, 0, none, "<font=x>a<sprite=1>b<page>c", 0xd2bc66244b97c01d},
        {"rich text off", 0, 0, [](SdfTextMesh* t) { t->set_richText(false); }, "<b>a</b>", 0x669fe52cb3c3a675},
        {"word wrap", 23, 100, wrap, "abc abc abc ab1,2 aaaaaaaa", 0x9df0cdbe01f9ef82},
        {"character wrap", 12, 100, wrap, "abcdeabcde", 0x69539ec0e7d77f27},
        {"wide glyph", 8, 100, wrap, "aaWa", 0x2e161e5b93e54774},
        {"justified wrap", 25, 100,
         [](SdfTextMesh* t) {
             t->set_enableWordWrapping(true);
             t->set_alignment(TextAlignmentOptions::TopJustified);
         },
         "a a a a ab ab\na a", 0xab239c94f1cbeef4},
        {"underline wrap", 23, 100, wrap, "<u>abc abc abc</u> a", 0xca87b468835dffb3},
        {"overflow", 20, 15, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::Overflow); }, "aaaaaa\nb\nc",
         0x98a1584ff85896b1},
        {"ellipsis", 20, 15, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::Ellipsis); }, "aaaaaa\nb\nc",
         0xe43c40cc1eed8892},
        {"ellipsis lines", 100, 30, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::Ellipsis); },
         "a\nb\nc\nd\ne", 0xb00799fa64dc0334},
        {"masking", 20, 15, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::Masking); }, "aaaaaa\nb\nc",
         0x98a1584ff85896b1},
        {"truncate", 20, 15, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::Truncate); }, "aaaaaa\nb\nc",
         0x7cbcd1bd5c2c27ea},
        {"scroll rect", 20, 15, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::ScrollRect); },
         "aaaaaa\nb\nc", 0x98a1584ff85896b1},
        {"pages", 30, 27,
         [](SdfTextMesh* t) {
             t->set_enableWordWrapping(true);
             t->set_OverflowMode(TextOverflowModes::Page);
             t->set_pageToDisplay(1);
         },
         "abc abc abc abc abc abc abc abc", 0xe51f114e5bc52bae},
        {"page tag", 100, 100,
         [](SdfTextMesh* t) {
             t->set_OverflowMode(TextOverflowModes::Page);
             t->set_pageToDisplay(2);
         },
         "a<page>b\nc<page>d", 0xfa76c2aaeb4a9a31},
        {"auto-size", 60, 30,
         [](SdfTextMesh* t) {
             t->set_enableWordWrapping(true);
             t->set_enableAutoSizing(true);
             t->set_fontSizeMin(4);
             t->set_fontSizeMax(40);
             t->set_fontSize(40);
         },
         "abc abc abc abc abc", 0x6b9b967d6df0bcc3},
        {"auto-size no wrap", 40, 40,
         [](SdfTextMesh* t) {
             t->set_enableAutoSizing(true);
             t->set_fontSizeMin(2);
             t->set_fontSizeMax(30);
             t->set_fontSize(30);
         },
         "abcdeabcde\nab", 0xadc39252b3b87e6a},
        {"kerning", 0, 0, [](SdfTextMesh* t) { t->set_enableKerning(true); }, "ABAB A<b>B</b>", 0xadf4e22697ab4e6d},
        {"gradient", 0, 0,
         [](SdfTextMesh* t) {
             t->set_colorGradient(LayoutGradient());
             t->set_enableVertexGradient(true);
         },
         "ab<color=red>c</color>d<b>e", 0xafaa4d25f93aa10b},
        {"override colours", 0, 0,
         [](SdfTextMesh* t) {
             t->set_overrideColorTags(true);
             t->set_color(VexilEngine::Color{0.5f, 0.25f, 1, 0.75f});
         },
         "a<color=red>b<#00ff0080>c", 0x94fa42eb9f410a35},
        {"line mapping", 0, 0,
         [](SdfTextMesh* t) {
             t->set_horizontalMapping(TextureMappingOptions::Line);
             t->set_verticalMapping(TextureMappingOptions::Line);
         },
         "ab\nabc\nW", 0x1541bf6431003954},
        {"paragraph mapping", 0, 0,
         [](SdfTextMesh* t) {
             t->set_horizontalMapping(TextureMappingOptions::Paragraph);
             t->set_verticalMapping(TextureMappingOptions::Paragraph);
         },
         "ab\nabc\nW", 0x81ac42dd7e66ea73},
        {"aspect mapping across", 0, 0,
         [](SdfTextMesh* t) {
             t->set_horizontalMapping(TextureMappingOptions::MatchAspect);
             t->set_verticalMapping(TextureMappingOptions::Line);
         },
         "ab\nabcW", 0xbc11f80de2b2d11d},
        {"aspect mapping down", 0, 0,
         [](SdfTextMesh* t) {
             t->set_horizontalMapping(TextureMappingOptions::Paragraph);
             t->set_verticalMapping(TextureMappingOptions::MatchAspect);
         },
         "ab\nabcW", 0x364e5ab58166929e},
        {"line mapping justified", 40, 100,
         [](SdfTextMesh* t) {
             t->set_enableWordWrapping(true);
             t->set_alignment(TextAlignmentOptions::Justified);
             t->set_horizontalMapping(TextureMappingOptions::Line);
         },
         "ab ab ab ab ab ab", 0x0dcd5f271cd35fe5},
        {"visible limits", 0, 0,
         [](SdfTextMesh* t) {
             t->set_maxVisibleCharacters(5);
             t->set_maxVisibleLines(2);
         },
         "abc\nabc\nabc", 0x20a99902f31c4b64},
        {"missing glyphs", 0, 0, none, "azqa", 0xa234d7b9e73bc756},
        {"tabs and returns", 0, 0, none, "a\tb\t\tc\rd\r\ne", 0xf453e8f792847a65},
        {"spacings", 0, 0,
         [](SdfTextMesh* t) {
             t->set_lineSpacing(3);
             t->set_paragraphSpacing(5);
             t->set_characterSpacing(1.5f);
         },
         "ab\nab\n\nab", 0x9881f5d57c85f7a5},
        {"bold italic", 0, 0, [](SdfTextMesh* t) { t->set_fontStyle(WithStyle(FontStyles::Bold, FontStyles::Italic)); },
         "abW", 0x516b507a315dc9bc},
        {"perspective", 0, 0, [](SdfTextMesh* t) { t->set_isOrthographic(false); }, "ab\nc", 0x3cc49959209d6c67},
        {"auto-fit", 0, 0, [](SdfTextMesh* t) { t->m_textContainer->set_isAutoFitting(true); }, "ab\nabc",
         0x45a09f9979552c93},
        {"long ellipsis", 100, 100, [](SdfTextMesh* t) { t->set_OverflowMode(TextOverflowModes::Ellipsis); },
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0x7313d4163cc316ab},
    };
    const TextAlignmentOptions alignments[] = {
        TextAlignmentOptions::TopLeft,       TextAlignmentOptions::Top,
        TextAlignmentOptions::TopRight,      TextAlignmentOptions::TopJustified,
        TextAlignmentOptions::Left,          TextAlignmentOptions::Center,
        TextAlignmentOptions::Right,         TextAlignmentOptions::Justified,
        TextAlignmentOptions::BottomLeft,    TextAlignmentOptions::Bottom,
        TextAlignmentOptions::BottomRight,   TextAlignmentOptions::BottomJustified,
        TextAlignmentOptions::BaselineLeft,  TextAlignmentOptions::Baseline,
        TextAlignmentOptions::BaselineRight, TextAlignmentOptions::BaselineJustified};
    const uint64_t alignmentDigests[16] = {
        0x533882715dbbb5e3, 0xff090272ee56d2fa, 0x4b4328a320a2d484, 0x6766ecfaef3a55c8,
        0xd160bfec14b839ca, 0x3abbe3654f4107ef, 0x880b180102d53111, 0xdf9344bc14fbc7d9,
        0x0cd49a138e701673, 0xce464ab67cab1e72, 0x7312acdd351bb98c, 0xdd46792e9763e62c,
        0x280fb0818f0dd147, 0x0cb009c6134e76ae, 0x56a390f150076ef4, 0x0c6ddd895a0356ac};

    std::string captured;
    LogCapture quiet;
    for (const Case& c : cases) {
        SdfTextMesh* text = MakeText(c.width, c.height);
        c.setup(text);
        Lay(text, c.text);
        uint64_t digest = LayoutOutputDigest(text);
        EXPECT_EQ(digest, c.digest) << c.name;
        captured += LayoutDigestLine(c.name, digest);
    }
    for (int32_t a = 0; a < 16; ++a) {
        SdfTextMesh* text = MakeText(50, 60);
        text->set_enableWordWrapping(true);
        text->set_alignment(alignments[a]);
        Lay(text, "ab ab abc\nab a\nW");
        uint64_t digest = LayoutOutputDigest(text);
        EXPECT_EQ(digest, alignmentDigests[a]) << "alignment " << a;
        captured += LayoutDigestLine("alignment " + std::to_string(a), digest);
    }
    quiet.Stop();
    if (HasFailure())
        std::printf("%s", captured.c_str());
}
