// Layout goldens on the fixture font at size 10 (one font unit is one local unit, padding 0), computed by hand:
// the character loop, line breaking and wrapping, overflow and pages, auto-size, alignment, and the mesh
// channels (colours, packed second coordinates, underlines).
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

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
