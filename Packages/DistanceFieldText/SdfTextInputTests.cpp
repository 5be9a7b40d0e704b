// The font asset's tables, the text input paths (SetText formatting, escapes, buffer growth, the scans) and the
// rich-text tags, on the fixture font.
#include "Packages/DistanceFieldText/SdfTextMesh.h"
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace SdfText;
using SdfTextTest::SdfTextEngineTest;
using VexilEngine::Color32;

namespace {

class SdfTextFontAsset : public SdfTextEngineTest {};
class SdfTextInput : public SdfTextEngineTest {};
class SdfTextTags : public SdfTextEngineTest {};

Transil::Array<int32_t>* InputTestBuffer(const std::u16string& text)
{
    auto* buffer = Transil::Array<int32_t>::New(static_cast<int32_t>(text.size()) + 1);
    for (size_t i = 0; i < text.size(); ++i)
        (*buffer)[static_cast<int32_t>(i)] = text[i];
    return buffer;
}

// Runs the tag parser on the characters after '<' of "<tag>..." and reports whether it took the tag.
bool InputTestTag(SdfTextMesh* text, const std::u16string& tag)
{
    int32_t end = 0;
    return text->ValidateHtmlTag(InputTestBuffer(tag), 1, end);
}

}  // namespace

TEST_F(SdfTextFontAsset, ReadingMakesSpaceTabAndLineBreakRecords)
{
    GlyphDictionary* glyphs = m_Font->m_characterDictionary;
    GlyphInfo* space = glyphs->get_Item(32);
    EXPECT_FLOAT_EQ(space->xAdvance, 2.5f);  // a quarter of the point size
    EXPECT_FLOAT_EQ(space->width, 1.6f);     // a fifth of the ascender
    EXPECT_FLOAT_EQ(space->height, 10.0f);
    GlyphInfo* tab = glyphs->get_Item(9);
    EXPECT_FLOAT_EQ(tab->xAdvance, 25.0f);
    EXPECT_FLOAT_EQ(tab->width, 16.0f);
    EXPECT_EQ(glyphs->get_Item(10), glyphs->get_Item(13));  // one empty record for both
    EXPECT_FLOAT_EQ(m_Font->m_fontInfo->TabWidth, 2.5f);
    // Reading again changes nothing: the space and tab edits apply to the stored records.
    m_Font->ReadFontDefinition();
    EXPECT_FLOAT_EQ(m_Font->m_characterDictionary->get_Item(32)->width, 1.6f);

    // A line feed without a carriage return: no record for 13.
    auto* font = VexilEngine::ScriptableObject::CreateInstance<SdfTextMeshFont>();
    auto* face = Transil::New<FaceInfo>();
    face->PointSize = 10;
    face->Ascender = 8;
    face->CharacterCount = 1;
    font->AddFaceInfo(face);
    auto* lineFeed = Transil::New<GlyphInfo>();
    lineFeed->id = 10;
    auto* source = Transil::Array<GlyphInfo*>::New(1);
    source->Set(0, lineFeed);
    font->AddGlyphInfo(source);
    font->ReadFontDefinition();
    EXPECT_TRUE(font->m_characterDictionary->ContainsKey(10));
    EXPECT_FALSE(font->m_characterDictionary->ContainsKey(13));
}

// The asset comes from data: a face the layout cannot use is refused whole (the text then has no font to lay out
// with, and says so), and glyph or kerning records that hold no numbers are left out.
TEST_F(SdfTextFontAsset, FaceInfoAndRecordsThatAreNoNumbersAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*spoil)(FaceInfo*, float);
        float value;
    };
    const Case cases[] = {
        {"point size 0", [](FaceInfo* f, float v) { f->PointSize = v; }, 0.0f},
        {"negative point size", [](FaceInfo* f, float v) { f->PointSize = v; }, -10.0f},
        {"point size NaN", [](FaceInfo* f, float v) { f->PointSize = v; }, nan},
        {"infinite ascender", [](FaceInfo* f, float v) { f->Ascender = v; }, inf},
        {"line height NaN", [](FaceInfo* f, float v) { f->LineHeight = v; }, nan},
        {"atlas width NaN", [](FaceInfo* f, float v) { f->AtlasWidth = v; }, nan},
    };
    for (const Case& c : cases) {
        SdfTextMeshFont* font = SdfTextTest::MakeFixtureFont();
        c.spoil(font->m_fontInfo, c.value);
        LogCapture capture;
        font->ReadFontDefinition();
        const std::string log = capture.Stop();
        EXPECT_EQ(font->m_characterDictionary, nullptr) << c.what;
        EXPECT_NE(log.find("Font Asset 'Fixture' has face info that cannot be used"), std::string::npos)
            << c.what << ": " << log;
        SdfTextMesh* text = MakeText(0, 0, font);
        LogCapture layout;
        Lay(text, "abc");
        const std::string laid = layout.Stop();
        EXPECT_NE(laid.find("Can't Generate Mesh! No Font Asset has been assigned"), std::string::npos)
            << c.what << ": " << laid;
    }

    // Records: a glyph with a NaN advance and a kerning pair with an infinite offset are left out, the rest read.
    SdfTextMeshFont* font = SdfTextTest::MakeFixtureFont();
    for (int32_t i = 0; i < font->m_glyphInfoList->get_Count(); ++i)
        if (font->m_glyphInfoList->get_Item(i)->id == 'b')
            font->m_glyphInfoList->get_Item(i)->xAdvance = nan;
    font->m_kerningInfo->kerningPairs->get_Item(0)->XadvanceOffset = inf;
    LogCapture capture;
    font->ReadFontDefinition();
    const std::string log = capture.Stop();
    EXPECT_NE(log.find("1 glyph records holding values that are no numbers were left out"), std::string::npos) << log;
    EXPECT_FALSE(font->m_characterDictionary->ContainsKey('b'));
    EXPECT_TRUE(font->m_characterDictionary->ContainsKey('a'));
    EXPECT_EQ(font->m_kerningDictionary->get_Count(), 0);
}

TEST_F(SdfTextFontAsset, KerningKeysAndDuplicates)
{
    KerningPairKey ab{};
    ab.Ctor(65, 86);
    KerningPairKey ba{};
    ba.Ctor(86, 65);
    EXPECT_EQ(ab.key, 5636161);
    EXPECT_EQ(ba.key, 4259926);
    EXPECT_TRUE(m_Font->m_kerningDictionary->ContainsKey('A' + 'B' * 65536));

    KerningTable* table = Transil::New<KerningTable>();
    EXPECT_EQ(table->AddKerningPair(65, 86, -1), 0);
    EXPECT_EQ(table->AddKerningPair(65, 86, -2), -1);
    EXPECT_EQ(table->kerningPairs->get_Count(), 1);
    // A stored duplicate (added past the check) is reported once and the first pair wins.
    table->kerningPairs->Add(Transil::New<KerningPair>(65, 86, -3));
    m_Font->AddKerningInfo(table);
    LogCapture capture;
    m_Font->ReadFontDefinition();
    std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Kerning Key for [65] and [86] already exists."), 1) << log;
    EXPECT_FLOAT_EQ(m_Font->m_kerningDictionary->get_Item(5636161)->XadvanceOffset, -1.0f);
}

// The layout asks the font for each pair of characters; the codes it answers misses from must follow changes made
// to the dictionary after it was read (script code holds it through get_kerningDictionary).
TEST_F(SdfTextFontAsset, KerningPairLookupFollowsTheDictionary)
{
    KerningDictionary* pairs = m_Font->m_kerningDictionary;
    auto key = [](int32_t left, int32_t right) {
        return static_cast<int32_t>(static_cast<uint32_t>(right) * 65536u + static_cast<uint32_t>(left));
    };
    EXPECT_EQ(m_Font->FindKerningPair('A', 'B'), pairs->get_Item(key('A', 'B')));
    EXPECT_NE(m_Font->FindKerningPair('A', 'B'), nullptr);
    EXPECT_EQ(m_Font->FindKerningPair('B', 'A'), nullptr);
    EXPECT_EQ(m_Font->FindKerningPair('A', 'A'), nullptr);
    EXPECT_EQ(m_Font->FindKerningPair('X', 'B'), nullptr);

    // Added and removed in the dictionary itself, after the font was read and asked.
    auto* xy = Transil::New<KerningPair>('X', 'Y', -2.0f);
    pairs->Add(key('X', 'Y'), xy);
    EXPECT_EQ(m_Font->FindKerningPair('X', 'Y'), xy);
    pairs->Remove(key('A', 'B'));
    EXPECT_EQ(m_Font->FindKerningPair('A', 'B'), nullptr);
    // A code past 16 bits runs into the key's other half; such a pair is looked up as its key says.
    auto* wide = Transil::New<KerningPair>('A', 0x1F600, -3.0f);
    pairs->Add(key('A', 0x1F600), wide);
    EXPECT_EQ(m_Font->FindKerningPair('A', 0x1F600), wide);

    // Read again: a new dictionary, the asset's pairs again.
    m_Font->ReadFontDefinition();
    EXPECT_NE(m_Font->FindKerningPair('A', 'B'), nullptr);
    EXPECT_EQ(m_Font->FindKerningPair('X', 'Y'), nullptr);
}

TEST_F(SdfTextInput, SetTextFormatsNumbers)
{
    SdfTextMesh* text = MakeText();
    struct Case {
        const char* format;
        float a0, a1;
        int args;
        const char* expected;
    } cases[] = {
        {"{0:2} gold", 3.14159f, 0, 1, "3.14 gold"},
        {"{0}", 2.5f, 0, 1, "3"},
        {"{0}", -1.5f, 0, 1, "-2"},
        {"{0:1} / {1}", 1.25f, 4, 2, "1.2 / 4.0"},
        {"Lv {1}", 7, 0, 1, "Lv 255"},
        // Sound forms: a cut placeholder stays text, numbers saturate, NaN is 0.
        {"x {0", 5, 0, 1, "x {0"},
        {"x {0:", 5, 0, 1, "x {0:"},
        {"{0}", 1e12f, 0, 1, "2147483647"},
        {"{0}", -1e12f, 0, 1, "-2147483647"},
        {"{0:2}", std::numeric_limits<float>::quiet_NaN(), 0, 1, "0.00"},
        {"{0}", std::numeric_limits<float>::infinity(), 0, 1, "2147483647"},
    };
    for (const Case& c : cases) {
        Transil::String* format = Transil::String::New(c.format);
        if (c.args == 1)
            text->SetText1(format, c.a0);
        else
            text->SetText2(format, c.a0, c.a1);
        EXPECT_EQ(SdfTextTest::InputText(text), c.expected) << c.format;
    }
    int32_t index = 0;
    text->AddIntToCharArray(INT32_MIN, index, 0);
    EXPECT_EQ(std::u16string(text->m_input_CharArray->Data(), static_cast<size_t>(index)), u"-2147483648");
}

TEST_F(SdfTextInput, SetTextStopsAt255AndSkipsRepeats)
{
    SdfTextMesh* text = MakeText();
    std::string longFormat(300, 'a');
    text->SetText1(Transil::String::New(longFormat + "{0}"), 1);
    EXPECT_EQ(text->m_charArray_Length, 255);
    EXPECT_EQ((*text->m_input_CharArray)[255], 0);
    std::string digits(250, 'b');
    text->SetText1(Transil::String::New(digits + "{0:9}"), 123456.0f);
    EXPECT_EQ(text->m_charArray_Length, 255);
    EXPECT_EQ(SdfTextTest::InputText(text).substr(250), "12345");

    text->SetText1(Transil::String::New("{0} gold"), 5);
    text->ForceMeshUpdate();
    EXPECT_FALSE(text->havePropertiesChanged);
    text->SetText1(Transil::String::New("{0} gold"), 5);  // same format and number: nothing
    EXPECT_FALSE(text->havePropertiesChanged);
    EXPECT_FALSE(text->isInputParsingRequired);
    text->SetText1(Transil::String::New("{0} gold"), 6);
    EXPECT_TRUE(text->havePropertiesChanged);
    text->ForceMeshUpdate();
    EXPECT_EQ(SdfTextTest::BufferText(text), "6 gold");
}

TEST_F(SdfTextInput, EscapesAndBufferGrowth)
{
    SdfTextMesh* text = MakeText();
    Transil::Array<int32_t>* buffer = Transil::Array<int32_t>::New(8);
    text->StringToCharArray(Transil::String::New("a\\nb\\"), buffer);
    EXPECT_EQ((*buffer)[0], 'a');
    EXPECT_EQ((*buffer)[1], 10);
    EXPECT_EQ((*buffer)[2], 'b');
    EXPECT_EQ((*buffer)[3], '\\');  // a final backslash stays
    EXPECT_EQ((*buffer)[4], 0);

    struct Growth {
        int length;
        int expected;
    } growth[] = {{1500, 1756}, {100, 128}, {128, 256}};
    for (const Growth& g : growth) {
        Transil::Array<int32_t>* small = Transil::Array<int32_t>::New(8);
        text->StringToCharArray(Transil::String::New(std::string(static_cast<size_t>(g.length), 'a')), small);
        EXPECT_EQ(small->Length(), g.expected) << g.length;
    }
}

TEST_F(SdfTextInput, ArraySizesCountCharactersAndQuads)
{
    SdfTextMesh* text = MakeText();
    EXPECT_EQ(text->SetArraySizes(InputTestBuffer(u"<u>ab</u>")), 2);
    EXPECT_EQ(text->m_vertices->Length(), 5 * 4);  // two letters and one underline of three quads
    EXPECT_EQ(text->m_triangles->Length(), 5 * 6);
    EXPECT_EQ(text->SetArraySizes(InputTestBuffer(u"a b\n")), 4);
    EXPECT_EQ(text->SetArraySizes(InputTestBuffer(u"abcdef")), 6);
    EXPECT_EQ(text->m_vertices->Length(), 8 * 4);  // grown to a power of two past the first sizing
    EXPECT_EQ((*text->m_triangles)[6], 4);
    EXPECT_EQ((*text->m_triangles)[11], 5);
}

TEST_F(SdfTextTags, ColoursSizesAndRejections)
{
    SdfTextMesh* text = MakeText();
    auto colour = [](Color32 c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
    };
    struct ColourCase {
        const char16_t* tag;
        const char* expected;
    } colours[] = {
        {u"<#FF8000>", "255,128,0,255"},      {u"<#ff800080>", "255,128,0,128"},
        {u"<color=#00FF00>", "0,255,0,255"},  {u"<color=#00FF0080>", "0,255,0,128"},
        {u"<color=yellow>", "255,235,4,255"}, {u"<color=purple>", "160,32,240,255"},
    };
    for (const ColourCase& c : colours) {
        text->m_htmlColor = Color32{1, 2, 3, 4};
        EXPECT_TRUE(InputTestTag(text, c.tag));
        EXPECT_EQ(colour(text->m_htmlColor), c.expected);
    }
    // <height> has the hash of </color>: it resets the colour.
    text->m_fontColor32 = Color32{9, 9, 9, 9};
    EXPECT_TRUE(InputTestTag(text, u"<height>"));
    EXPECT_EQ(colour(text->m_htmlColor), "9,9,9,9");
    for (const char16_t* rejected : {u"<#FFF>", u"<color=Red>", u"<B>", u"<color=#00FF00FF1>", u"<abcdefghijklmnop>",
                                     u"<align=middle>", u"<b", u"<b<i>"})
        EXPECT_FALSE(InputTestTag(text, rejected));

    struct SizeCase {
        const char16_t* tag;
        float expected;
    } sizes[] = {
        {u"<size=+4>", 40}, {u"<size=-6>", 30}, {u"<size=%50>", 18}, {u"<size=24>", 24}, {u"<size=12345>", 2345}};
    text->m_fontSize = 36;
    for (const SizeCase& c : sizes) {
        EXPECT_TRUE(InputTestTag(text, c.tag));
        EXPECT_FLOAT_EQ(text->m_currentFontSize, c.expected);
    }
    // Sub- and superscript scale by the face's SubSize and back; indent is five units per value at the scale.
    text->m_currentFontSize = 36;
    EXPECT_TRUE(InputTestTag(text, u"<sub>"));
    EXPECT_FLOAT_EQ(text->m_currentFontSize, 18);
    EXPECT_FLOAT_EQ(text->m_baselineOffset, -2);
    EXPECT_TRUE(InputTestTag(text, u"</sub>"));
    EXPECT_FLOAT_EQ(text->m_currentFontSize, 36);
    text->m_fontScale = 0.1f;
    EXPECT_TRUE(InputTestTag(text, u"<indent=2>"));
    EXPECT_FLOAT_EQ(text->m_indent, 1.0f);
    EXPECT_TRUE(InputTestTag(text, u"<page>"));  // outside Page mode: accepted, nothing changes
    EXPECT_EQ(text->m_pageNumber, 0);
    EXPECT_FLOAT_EQ(SdfTextMesh::ConvertToFloat(Transil::Array<char16_t>::New(16), 0, -1, 0), 0.0f);
}

namespace {

// FNV-1a over the bytes of the values given.
struct InputTagDigest {
    uint64_t hash = 14695981039346656037ull;
    template <class T>
    void Add(const T& value)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t k = 0; k < sizeof(T); ++k)
            hash = (hash ^ bytes[k]) * 1099511628211ull;
    }
};

// The tags the parser knows, their closing forms and values, near misses, and the colour and length limits.
std::vector<std::u16string> InputTagTexts()
{
    std::vector<std::u16string> tags;
    const char16_t* names[] = {u"b",      u"i",      u"u",      u"allcaps", u"smallcaps", u"sub",        u"sup",
                               u"size",   u"color",  u"align",  u"pos",     u"space",     u"cspace",     u"mspace",
                               u"indent", u"line-h", u"page",   u"font",    u"sprite",    u"height",     u"B",
                               u"",       u"bb",     u"colour", u"Color",   u"s",         u"line-height"};
    const char16_t* values[] = {u"",        u"=",        u"=5",         u"=+4",       u"=-6",     u"=%50",
                                u"=12345",  u"=1.25",    u"=0.125",     u"=-1.5",     u"=.5",     u"=red",
                                u"=blue",   u"=black",   u"=green",     u"=white",    u"=orange", u"=purple",
                                u"=yellow", u"=Red",     u"=left",      u"=center",   u"=right",  u"=justified",
                                u"=middle", u"=#00FF00", u"=#00ff0080", u"=#00FF00F", u"=#12",    u"=x"};
    for (const char16_t* name : names)
        for (const char16_t* value : values) {
            tags.push_back(std::u16string(name) + value);
            tags.push_back(u"/" + std::u16string(name) + value);
        }
    for (const char16_t* odd : {u"#FF8000", u"#ff800080", u"#FFF", u"#FF80001", u"#", u"#abcdef", u"#ABCDEFAB",
                                u"#abcdefghij", u"#12345678901234", u"abcdefghijklmno", u"abcdefghijklmnop", u"=5",
                                u"size=1=2", u"size==3", u"size=1.2.3", u"cspace=9999.999"})
        tags.push_back(odd);
    // A fixed pseudo-random run over the characters tags are made of.
    const char16_t alphabet[] = u"abcdeilnoprsuz/=#.+-%0123456789";
    uint32_t state = 12345;
    for (int n = 0; n < 4000; ++n) {
        state = state * 1664525u + 1013904223u;
        size_t length = (state >> 24) % 18;
        std::u16string tag;
        for (size_t k = 0; k < length; ++k) {
            state = state * 1664525u + 1013904223u;
            tag.push_back(alphabet[(state >> 16) % (sizeof alphabet / sizeof alphabet[0] - 1)]);
        }
        tags.push_back(tag);
    }
    return tags;
}

}  // namespace

// Every tag text, read from a fixed state in both the Page mode and another, leaves the same result, end, tag
// buffer, style state and log as it did when the digest was captured: the parser's answers, malformed tags
// included, are held as a whole.
TEST_F(SdfTextTags, EveryTagTextHasItsCapturedEffect)
{
    SdfTextMesh* text = MakeText();
    InputTagDigest digest;
    int32_t accepted = 0;
    LogCapture capture;
    for (const std::u16string& tag : InputTagTexts()) {
        for (TextOverflowModes mode : {TextOverflowModes::Overflow, TextOverflowModes::Page}) {
            text->m_overflowMode = mode;
            text->m_style = FontStyles::Normal;
            text->m_fontSize = 36;
            text->m_currentFontSize = 30;
            text->m_fontScale = 0.5f;
            text->m_baselineOffset = 1;
            text->m_isRecalculateScaleRequired = false;
            text->m_htmlColor = Color32{1, 2, 3, 4};
            text->m_fontColor32 = Color32{9, 8, 7, 6};
            text->m_lineJustification = TextAlignmentOptions::Bottom;
            text->m_textAlignment = TextAlignmentOptions::Baseline;
            text->m_tabSpacing = -1;
            text->m_spacing = -2;
            text->m_cSpacing = -3;
            text->m_monoSpacing = -4;
            text->m_indent = -5;
            text->m_xAdvance = -6;
            text->m_lineHeight = -7;
            text->m_lineOffset = -8;
            text->m_pageNumber = 3;
            text->m_isNewPage = false;
            std::u16string input = u"<" + tag + u">a";
            auto* buffer = InputTestBuffer(input);
            int32_t end = -99;
            bool taken = text->ValidateHtmlTag(buffer, 1, end);
            accepted += taken ? 1 : 0;
            digest.Add(taken);
            digest.Add(end);
            for (int32_t k = 0; k < 16; ++k)
                digest.Add((*text->m_htmlTag)[k]);
            digest.Add(text->m_style);
            digest.Add(text->m_currentFontSize);
            digest.Add(text->m_baselineOffset);
            digest.Add(text->m_isRecalculateScaleRequired);
            digest.Add(text->m_htmlColor);
            digest.Add(text->m_lineJustification);
            digest.Add(text->m_tabSpacing);
            digest.Add(text->m_spacing);
            digest.Add(text->m_cSpacing);
            digest.Add(text->m_monoSpacing);
            digest.Add(text->m_indent);
            digest.Add(text->m_xAdvance);
            digest.Add(text->m_lineHeight);
            digest.Add(text->m_lineOffset);
            digest.Add(text->m_pageNumber);
            digest.Add(text->m_isNewPage);
        }
    }
    std::string log = capture.Stop();
    for (char c : log)
        digest.Add(c);
    EXPECT_EQ(accepted, 1992) << "tags taken";
    EXPECT_EQ(digest.hash, 0x65d6ac8dba5b5d67ull) << std::hex << digest.hash;
}
