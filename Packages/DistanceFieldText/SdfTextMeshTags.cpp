// The rich-text tags: read between '<' and '>', recognised by two positional hashes and applied to the text's
// style state by the table of tags (kTagRules), one effect per tag.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include <algorithm>

namespace SdfText {

using VexilEngine::Color32;

namespace {

// The factor the sub and sup tags multiply the font size by and their closing tags divide by. It
// is 1 when there is no font, no face record or no positive SubSize, so the division never meets
// zero.
float TagSubFactor(SdfTextMeshFont* font)
{
    if (font == nullptr || font->m_fontInfo == nullptr)
        return 1.0f;
    float size = font->m_fontInfo->SubSize;
    return size > 0.0f ? size : 1.0f;
}

// The named colours, as the engine's colours convert to bytes.
constexpr Color32 TagColor(uint8_t r, uint8_t g, uint8_t b) { return Color32{r, g, b, 255}; }

// The two positional hashes of a tag's text: each character times its place from 1, the name's characters
// before the first '=' and the attribute's from the '=' on.
constexpr int32_t TagHash(const char* text)
{
    // A name without '=' is summed whole: "b" gives 98, and "/b" gives 47 + 2 * 98 = 243.
    // ValidateHtmlTag keeps the same sum as it reads, so the two loops must change together.
    int32_t hash = 0;
    for (int32_t i = 0; text[i] != 0 && text[i] != '='; ++i)
        hash += (i + 1) * text[i];
    return hash;
}

// The '=' itself counts, and places run on from the start of the tag. "color=red" sums 6 * 61 + 7
// * 114 + 8 * 101 + 9 * 100 = 2872. A text without '=' gives 0.
constexpr int32_t TagAttributeHash(const char* text)
{
    int32_t hash = 0;
    bool inName = true;
    for (int32_t i = 0; text[i] != 0; ++i) {
        inName = inName && text[i] != '=';
        if (!inName)
            hash += (i + 1) * text[i];
    }
    return hash;
}

// A tag as read: its characters in the text's tag buffer, its length, its attribute hash and where its value
// starts.
struct TagText {
    // Points into the text's m_htmlTag, so it holds only until the next tag is read.
    const char16_t* chars;
    int32_t length;
    int32_t attributeHash;
    // The index after the last '=', or 0 when the tag has none.
    int32_t valueStart;
    // The index of the last '.', or 0 when there is none.
    int32_t decimalPoint;
};

// ConvertToFloat takes the index of the last character, not a length, hence the length - 1.
float TagValue(SdfTextMesh& text, const TagText& tag)
{
    return SdfTextMesh::ConvertToFloat(text.m_htmlTag, tag.valueStart, tag.length - 1, tag.decimalPoint);
}

// Null when there is no font or the font has no face record, so the effects test it before reading
// an offset.
FaceInfo* TagFace(SdfTextMesh& text) { return text.m_fontAsset != nullptr ? text.m_fontAsset->m_fontInfo : nullptr; }

// A tag's effect on the text's style state; false when its value is not one the tag takes.
using TagEffect = bool (*)(SdfTextMesh& text, const TagText& tag);

// One row of the tag table. The effect is a plain function pointer, which is why the lambdas in
// the table capture nothing.
struct TagRule {
    int32_t hash;
    TagEffect effect;
};

struct TagNamedColour {
    int32_t attributeHash;
    Color32 colour;
};

// Each entry spells the whole tag, because an attribute hash depends on where the value stands:
// "red" alone would hash to 0.
constexpr TagNamedColour kTagNamedColours[] = {
    {TagAttributeHash("color=red"), TagColor(255, 0, 0)},
    {TagAttributeHash("color=blue"), TagColor(0, 0, 255)},
    {TagAttributeHash("color=black"), TagColor(0, 0, 0)},
    {TagAttributeHash("color=green"), TagColor(0, 255, 0)},
    {TagAttributeHash("color=white"), TagColor(255, 255, 255)},
    {TagAttributeHash("color=orange"), TagColor(255, 128, 0)},
    {TagAttributeHash("color=purple"), TagColor(160, 32, 240)},
    {TagAttributeHash("color=yellow"), TagColor(255, 235, 4)},
};

struct TagAlignment {
    int32_t attributeHash;
    TextAlignmentOptions alignment;
};

// "align=justified" has 15 characters, the longest tag ValidateHtmlTag accepts, so a longer
// alignment name would need a higher limit there.
constexpr TagAlignment kTagAlignments[] = {
    {TagAttributeHash("align=left"), TextAlignmentOptions::Left},
    {TagAttributeHash("align=center"), TextAlignmentOptions::Center},
    {TagAttributeHash("align=right"), TextAlignmentOptions::Right},
    {TagAttributeHash("align=justified"), TextAlignmentOptions::Justified},
};

// Takes a hex value first and a named colour otherwise. An unknown value returns false and leaves
// the current colour as it was.
bool TagColour(SdfTextMesh& text, const TagText& tag)
{
    // "color=" fills places 0 to 5, so a hex value has its '#' at 6. Six digits then make a length
    // of 13, and eight digits, with alpha, make 15.
    if (tag.chars[6] == '#' && (tag.length == 13 || tag.length == 15)) {
        text.m_htmlColor = SdfTextMesh::HexCharsToColor(text.m_htmlTag, tag.length);
        return true;
    }
    for (const TagNamedColour& named : kTagNamedColours)
        if (named.attributeHash == tag.attributeHash) {
            text.m_htmlColor = named.colour;
            return true;
        }
    return false;
}

bool TagAlign(SdfTextMesh& text, const TagText& tag)
{
    for (const TagAlignment& align : kTagAlignments)
        if (align.attributeHash == tag.attributeHash) {
            text.m_lineJustification = align.alignment;
            return true;
        }
    return false;
}

// A leading '%', '+' or '-' makes the value relative to m_fontSize, not to the size in effect, so
// nested size tags don't add up. With a font size of 36, "size=%50" gives 18, "size=-4" gives 32
// and "size=20" gives 20.
bool TagSize(SdfTextMesh& text, const TagText& tag)
{
    float size = TagValue(text, tag);
    char16_t first = tag.chars[tag.valueStart];
    if (first == '%')
        size = size * text.m_fontSize / 100.0f;
    else if (first == '+' || first == '-')
        size = text.m_fontSize + size;
    // The scale depends on the size, so each effect here that sets m_currentFontSize also raises
    // the recalculation flag.
    text.m_currentFontSize = size;
    text.m_isRecalculateScaleRequired = true;
    return true;
}

// Moves the pen at once as well as storing the indent. A value of 2 at a font scale of 0.5 gives 2
// * 5 * 0.5 = 5.
bool TagIndent(SdfTextMesh& text, const TagText& tag)
{
    float indent = TagValue(text, tag) * 5.0f * text.m_fontScale;
    text.m_indent = indent;
    text.m_xAdvance = indent;
    return true;
}

// Starts a page only in the Page overflow mode: the pen returns to the indent and the line offset
// to 0. In other modes it changes nothing but still returns true, so the tag counts as recognised.
bool TagPage(SdfTextMesh& text, const TagText&)
{
    if (text.m_overflowMode == TextOverflowModes::Page) {
        text.m_xAdvance = text.m_indent;
        text.m_lineOffset = 0.0f;
        text.m_pageNumber += 1;
        text.m_isNewPage = true;
    }
    return true;
}

// The style is a template argument so that each style gets its own function with the TagEffect
// signature.
template <FontStyles Style>
bool TagStyleOn(SdfTextMesh& text, const TagText&)
{
    text.m_style = WithStyle(text.m_style, Style);
    return true;
}

template <FontStyles Style>
bool TagStyleOff(SdfTextMesh& text, const TagText&)
{
    text.m_style = WithoutStyle(text.m_style, Style);
    return true;
}

// The tags by the hash of their names. Any other name with the same hash acts the same (the parser compares
// hashes only); the line-height tag is known by its hashes alone ("line-h" is one name that gives them).
constexpr TagRule kTagRules[] = {
    {TagHash("b"), TagStyleOn<FontStyles::Bold>},
    {TagHash("/b"), TagStyleOff<FontStyles::Bold>},
    {TagHash("i"), TagStyleOn<FontStyles::Italic>},
    {TagHash("/i"), TagStyleOff<FontStyles::Italic>},
    {TagHash("u"), TagStyleOn<FontStyles::Underline>},
    {TagHash("/u"), TagStyleOff<FontStyles::Underline>},
    {TagHash("allcaps"), TagStyleOn<FontStyles::UpperCase>},
    {TagHash("/allcaps"), TagStyleOff<FontStyles::UpperCase>},
    {TagHash("smallcaps"), TagStyleOn<FontStyles::SmallCaps>},
    {TagHash("/smallcaps"),
     [](SdfTextMesh& text, const TagText&) {
         // Returns to the text's base size, which also ends a size set by an earlier size tag.
         text.m_currentFontSize = text.m_fontSize;
         text.m_style = WithoutStyle(text.m_style, FontStyles::SmallCaps);
         text.m_isRecalculateScaleRequired = true;
         return true;
     }},
    {TagHash("sub"),
     [](SdfTextMesh& text, const TagText&) {
         // With a SubSize of 0.5, a current size of 36 becomes 18, and a second sub inside the
         // first makes it 9. Without a face record both the size and the baseline stay neutral.
         FaceInfo* face = TagFace(text);
         text.m_currentFontSize *= TagSubFactor(text.m_fontAsset);
         text.m_baselineOffset = face != nullptr ? face->SubscriptOffset : 0.0f;
         text.m_isRecalculateScaleRequired = true;
         return true;
     }},
    {TagHash("sup"),
     [](SdfTextMesh& text, const TagText&) {
         FaceInfo* face = TagFace(text);
         // Superscript shrinks by the same SubSize as subscript; only the baseline offset differs.
         text.m_currentFontSize *= TagSubFactor(text.m_fontAsset);
         text.m_baselineOffset = face != nullptr ? face->SuperscriptOffset : 0.0f;
         text.m_isRecalculateScaleRequired = true;
         return true;
     }},
    {TagHash("/sub"),
     [](SdfTextMesh& text, const TagText&) {
         // Divides the factor back out instead of returning to m_fontSize, so a size set by a size
         // tag before the sub survives it. The baseline offset goes straight to 0, whatever the
         // nesting.
         text.m_currentFontSize /= TagSubFactor(text.m_fontAsset);
         text.m_baselineOffset = 0.0f;
         text.m_isRecalculateScaleRequired = true;
         return true;
     }},
    {TagHash("/sup"),
     [](SdfTextMesh& text, const TagText&) {
         text.m_currentFontSize /= TagSubFactor(text.m_fontAsset);
         text.m_baselineOffset = 0.0f;
         text.m_isRecalculateScaleRequired = true;
         return true;
     }},
    {TagHash("size"), TagSize},
    {TagHash("/size"),
     [](SdfTextMesh& text, const TagText&) {
         // No stack of sizes is kept: this returns to the base size, not to that of an enclosing
         // size tag.
         text.m_currentFontSize = text.m_fontSize;
         text.m_isRecalculateScaleRequired = true;
         return true;
     }},
    {TagHash("color"), TagColour},
    {TagHash("/color"),
     [](SdfTextMesh& text, const TagText&) {
         // Colours aren't stacked either; the text's own colour comes back.
         text.m_htmlColor = text.m_fontColor32;
         return true;
     }},
    {TagHash("align"), TagAlign},
    {TagHash("/align"),
     [](SdfTextMesh& text, const TagText&) {
         text.m_lineJustification = text.m_textAlignment;
         return true;
     }},
    {TagHash("pos"),
     [](SdfTextMesh& text, const TagText& tag) {
         text.m_tabSpacing = TagValue(text, tag);
         return true;
     }},
    {TagHash("space"),
     [](SdfTextMesh& text, const TagText& tag) {
         text.m_spacing = TagValue(text, tag);
         return true;
     }},
    {TagHash("cspace"),
     [](SdfTextMesh& text, const TagText& tag) {
         text.m_cSpacing = TagValue(text, tag);
         return true;
     }},
    {TagHash("/cspace"),
     [](SdfTextMesh& text, const TagText&) {
         text.m_cSpacing = 0.0f;
         return true;
     }},
    {TagHash("mspace"),
     [](SdfTextMesh& text, const TagText& tag) {
         text.m_monoSpacing = TagValue(text, tag);
         return true;
     }},
    {TagHash("/mspace"),
     [](SdfTextMesh& text, const TagText&) {
         text.m_monoSpacing = 0.0f;
         return true;
     }},
    {TagHash("indent"), TagIndent},
    {TagHash("/indent"),
     [](SdfTextMesh& text, const TagText&) {
         // Clears only the indent; the pen stays where it is on the current line.
         text.m_indent = 0.0f;
         return true;
     }},
    {TagHash("line-h"),
     [](SdfTextMesh& text, const TagText& tag) {
         text.m_lineHeight = TagValue(text, tag);
         return true;
     }},
    {TagHash("/line-h"),
     [](SdfTextMesh& text, const TagText&) {
         text.m_lineHeight = 0.0f;
         return true;
     }},
    {TagHash("page"), TagPage},
    {TagHash("font"),
     [](SdfTextMesh&, const TagText&) {
         VexilEngine::Debug::Log(Transil::String::New("Font Tag used."));
         return true;
     }},
    {TagHash("sprite"),
     [](SdfTextMesh&, const TagText&) {
         VexilEngine::Debug::Log(Transil::String::New("Sprite Tag used."));
         return true;
     }},
};

// Compares each pair of rows at compile time. The parser stops at the first matching row, so of
// two rows with one hash the later could never run.
constexpr bool TagHashesAreDistinct()
{
    for (const TagRule& a : kTagRules)
        for (const TagRule& b : kTagRules)
            if (&a != &b && a.hash == b.hash)
                return false;
    return true;
}
static_assert(TagHashesAreDistinct(), "two tags with one hash: the parser tells tags apart by their hashes");
// Pins the two sums the line-height tag is known by, so a change to TagHash or to these spellings
// stops the build.
static_assert(TagHash("line-h") == 1901 && TagHash("/line-h") == 2521);

}  // namespace

// Reads a tag whose first character, after the '<', is at startIndex, and applies it. On success
// endIndex is the index of the '>'. It can also be there on a false return, when the tag was read
// but not accepted, so callers must go by the result.
bool SdfTextMesh::ValidateHtmlTag(Transil::Array<int32_t>* chars, int32_t startIndex, int32_t& endIndex)
{
    char16_t* tag = m_htmlTag->Data();
    // Clears what the last tag left, since TagColour looks at place 6 even when the tag is
    // shorter. The buffer must hold at least 16 characters.
    std::fill(tag, tag + 16, char16_t(0));
    endIndex = startIndex;
    int32_t tagHash = 0;
    int32_t attributeHash = 0;
    bool inName = true;
    int32_t valueStart = 0;
    int32_t decimalPoint = 0;
    int32_t length = chars != nullptr ? chars->Length() : 0;
    int32_t i = 0;
    for (;; ++i) {
        int32_t at = startIndex + i;
        if (at < 0 || at >= length)
            return false;
        int32_t c = (*chars)[at];
        // The '>' must come by place 15, so a tag has at most 15 characters and the terminating 0
        // still fits in the 16 cleared places.
        if (c == 0 || i > 15)
            return false;
        // A second '<' before any '>' means the first one opened no tag.
        if (c == '<')
            return false;
        if (c == '>')
            break;
        tag[i] = static_cast<char16_t>(c);
        // The switch comes before the sums, so the '=' goes into the attribute hash, as in
        // TagAttributeHash.
        if (c == '=')
            inName = false;
        if (inName)
            tagHash += (i + 1) * c;
        else
            attributeHash += (i + 1) * c;
        if (c == '.')
            decimalPoint = i;
        else if (c == '=')
            valueStart = i + 1;
    }
    endIndex = startIndex + i;
    tag[i] = 0;

    // A bare colour, '#' with six or eight digits, has no name to look up, so it is handled before
    // the table.
    if (tag[0] == '#' && (i == 7 || i == 9)) {
        m_htmlColor = HexCharsToColor(m_htmlTag, i);
        return true;
    }
    const TagText read{tag, i, attributeHash, valueStart, decimalPoint};
    // Only the name's hash picks the rule, and the rule's own result is returned, so a known tag
    // with a value it refuses gives false.
    for (const TagRule& rule : kTagRules)
        if (rule.hash == tagHash)
            return rule.effect(*this, read);
    return false;
}

// Weighs each character by its distance from the decimal point. In "size=12.5" the value runs from
// 5 to 8 with the point at 7, so '1' is 2 away and adds 10, '2' adds 2 and '5', at -1, adds 0.5.
// Four whole places and three decimals count; digits further out are ignored.
float SdfTextMesh::ConvertToFloat(Transil::Array<char16_t>* chars, int32_t startIndex, int32_t endIndex,
                                  int32_t decimalPointIndex)
{
    float sign = 1.0f;
    if ((*chars)[startIndex] == '-') {
        sign = -1.0f;
        ++startIndex;
    }
    // The '+' or '%' is only skipped here; TagSize looks at it again to choose the meaning.
    if ((*chars)[startIndex] == '+' || (*chars)[startIndex] == '%')
        ++startIndex;
    // Without a point, one is assumed just after the last character, which makes that character
    // the units digit.
    int32_t point = decimalPointIndex > 0 ? decimalPointIndex : endIndex + 1;
    float sum = 0.0f;
    for (int32_t k = startIndex; k <= endIndex; ++k) {
        float digit = static_cast<float>(static_cast<int32_t>((*chars)[k]) - '0');
        switch (point - k) {
        case 4:
            sum += digit * 1000.0f;
            break;
        case 3:
            sum += digit * 100.0f;
            break;
        case 2:
            sum += digit * 10.0f;
            break;
        case 1:
            sum += digit;
            break;
        case -1:
            sum += digit * 0.1f;
            break;
        case -2:
            sum += digit * 0.01f;
            break;
        case -3:
            sum += digit * 0.001f;
            break;
        // The point itself, at distance 0, lands here and adds nothing.
        default:
            break;
        }
    }
    return sign * sum;
}

int32_t SdfTextMesh::HexToInt(char16_t hex)
{
    if (hex >= '0' && hex <= '9')
        return hex - '0';
    if (hex >= 'A' && hex <= 'E')
        return hex - 'A' + 10;
    if (hex >= 'a' && hex <= 'e')
        return hex - 'a' + 10;
    // 'F' and 'f' get their 15 here, as does any character that isn't a hex digit.
    return 15;
}

Color32 SdfTextMesh::HexCharsToColor(Transil::Array<char16_t>* hexChars, int32_t tagCount)
{
    // Two digits make a byte, the high one first: "80" gives 8 * 16 + 0 = 128.
    auto channel = [hexChars](int32_t at) {
        return static_cast<uint8_t>(HexToInt((*hexChars)[at]) * 16 + HexToInt((*hexChars)[at + 1]));
    };
    // The length tells where the digits start: at 1 after a bare '#', at 7 after "color=#". The
    // shorter form of each has no alpha and is opaque.
    switch (tagCount) {
    case 7:
        return Color32{channel(1), channel(3), channel(5), 255};
    case 9:
        return Color32{channel(1), channel(3), channel(5), channel(7)};
    case 13:
        return Color32{channel(7), channel(9), channel(11), 255};
    case 15:
        return Color32{channel(7), channel(9), channel(11), channel(13)};
    default:
        return Color32{255, 255, 255, 255};
    }
}

}  // namespace SdfText
