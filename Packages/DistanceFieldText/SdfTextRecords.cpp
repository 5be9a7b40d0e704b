/*
 * Describes the text layout's records and enums to the runtime's type system, all under the
 * SdfText namespace and the Packages assembly name, and writes the two extents records as text.
 * Both extents types share one formatting helper, and their ToStringImpl methods are registered
 * under the name ToString. The enum blocks pair names with numbers written out by hand or taken
 * from a name's place in a list, so they have to be kept in step with the C++ enums they describe.
 */
#include "Packages/DistanceFieldText/SdfTextRecords.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/NumberFormat.h"

#include <string>

namespace SdfText {

namespace {

// Formats with two decimals, so 1.5 reads "1.50". The format string is made on the first call and
// kept for later ones.
std::string RecordsFixed2(float value)
{
    static Transil::String* s_F2 = nullptr;
    if (s_F2 == nullptr)
        s_F2 = Transil::String::New("f2");
    return Transil::FormatFloating(value, true, s_F2)->ToUtf8();
}

// Gives, for example, "Min (0.00, -1.50)   Max (12.25, 3.00)", with three spaces between the two
// halves. A change here shows in both extents types.
Transil::String* RecordsExtentsText(VexilEngine::Vector2 min, VexilEngine::Vector2 max)
{
    std::string text = "Min (" + RecordsFixed2(min.x) + ", " + RecordsFixed2(min.y) + ")   Max (" +
                       RecordsFixed2(max.x) + ", " + RecordsFixed2(max.y) + ")";
    return Transil::String::New(text);
}

}  // namespace

Transil::String* Extents::ToStringImpl() { return RecordsExtentsText(min, max); }
Transil::String* Mesh_Extents::ToStringImpl() { return RecordsExtentsText(min, max); }

TRANSIL_DEFINE_STRUCT(Extents, "SdfText", "Extents", "Packages")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // Registered under another name than the C++ method's, so script code finds it as ToString.
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}
TRANSIL_DEFINE_STRUCT(Mesh_Extents, "SdfText", "Mesh_Extents", "Packages")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(ToStringImpl, "ToString");
}
TRANSIL_DEFINE_STRUCT(VertexGradient, "SdfText", "VertexGradient", "Packages")
{
    b.Flags(Transil::kClassPublic | Transil::kClassSerializable);
    // The constructor is overloaded, so each registration spells out its signature to choose one:
    // a single colour here, four colours next.
    TRANSIL_CONSTRUCTOR_OVERLOAD(void(VertexGradient::*)(VexilEngine::Color));
    TRANSIL_CONSTRUCTOR_OVERLOAD(
        void(VertexGradient::*)(VexilEngine::Color, VexilEngine::Color, VexilEngine::Color, VexilEngine::Color));
}
// The records with empty bodies register no methods or constructors of their own here.
TRANSIL_DEFINE_STRUCT(SdfText_CharacterInfo, "SdfText", "SdfText_CharacterInfo", "Packages") {}
TRANSIL_DEFINE_STRUCT(WordInfo, "SdfText", "WordInfo", "Packages") {}
TRANSIL_DEFINE_STRUCT(LineInfo, "SdfText", "LineInfo", "Packages") {}
TRANSIL_DEFINE_STRUCT(PageInfo, "SdfText", "PageInfo", "Packages") {}
TRANSIL_DEFINE_STRUCT(SdfText_MeshInfo, "SdfText", "SdfText_MeshInfo", "Packages") {}
TRANSIL_DEFINE_STRUCT(SdfText_TextMetrics, "SdfText", "SdfText_TextMetrics", "Packages") {}
// Unlike its neighbours this is a class with Transil::Object as its base, not a struct.
TRANSIL_DEFINE_CLASS(TextInfo, "SdfText", "TextInfo", "Packages", Transil::Object) {}
TRANSIL_DEFINE_STRUCT(WordWrapState, "SdfText", "WordWrapState", "Packages") {}
TRANSIL_DEFINE_STRUCT(LineWrapState, "SdfText", "LineWrapState", "Packages") {}

}  // namespace SdfText

TRANSIL_DEFINE_ENUM(SdfText::TextAlignmentOptions, "SdfText", "TextAlignmentOptions", "Packages")
{
    // The place in the list is the value, in rows of four: top, middle, bottom, baseline, each
    // with left, centre, right and justified. BottomRight is 2 * 4 + 2 = 10. Moving a name changes
    // its number.
    const char* names[16] = {"TopLeft",      "Top",      "TopRight",      "TopJustified",
                             "Left",         "Center",   "Right",         "Justified",
                             "BottomLeft",   "Bottom",   "BottomRight",   "BottomJustified",
                             "BaselineLeft", "Baseline", "BaselineRight", "BaselineJustified"};
    // The bound repeats the array's size, so a new name needs both changed.
    for (int32_t i = 0; i < 16; ++i)
        b.Value(names[i], i);
}
// The same order as the columns of TextAlignmentOptions, so an alignment's remainder by 4 is its
// type here: BottomRight, 10, gives 2, Right.
TRANSIL_DEFINE_ENUM(SdfText::AlignmentTypes, "SdfText", "AlignmentTypes", "Packages")
{
    b.Value("Left", 0);
    b.Value("Center", 1);
    b.Value("Right", 2);
    b.Value("Justified", 3);
}
TRANSIL_DEFINE_ENUM(SdfText::TextOverflowModes, "SdfText", "TextOverflowModes", "Packages")
{
    b.Value("Overflow", 0);
    b.Value("Ellipsis", 1);
    b.Value("Masking", 2);
    b.Value("Truncate", 3);
    b.Value("ScrollRect", 4);
    // The mode in which the page tag starts a new page; in the others that tag has no effect.
    b.Value("Page", 5);
}
TRANSIL_DEFINE_ENUM(SdfText::MaskingTypes, "SdfText", "MaskingTypes", "Packages")
{
    b.Value("MaskOff", 0);
    b.Value("MaskHard", 1);
    b.Value("MaskSoft", 2);
}
TRANSIL_DEFINE_ENUM(SdfText::MaskingOffsetMode, "SdfText", "MaskingOffsetMode", "Packages")
{
    b.Value("Percentage", 0);
    b.Value("Pixel", 1);
}
TRANSIL_DEFINE_ENUM(SdfText::TextRenderFlags, "SdfText", "TextRenderFlags", "Packages")
{
    b.Value("Render", 0);
    b.Value("DontRender", 1);
    b.Value("GetPreferredSizes", 2);
}
TRANSIL_DEFINE_ENUM(SdfText::TextureMappingOptions, "SdfText", "TextureMappingOptions", "Packages")
{
    b.Value("Character", 0);
    b.Value("Line", 1);
    b.Value("Paragraph", 2);
    b.Value("MatchAspect", 3);
}
TRANSIL_DEFINE_ENUM(SdfText::TextInputSources, "SdfText", "TextInputSources", "Packages")
{
    b.Value("Text", 0);
    b.Value("SetText", 1);
    b.Value("SetCharArray", 2);
}
TRANSIL_DEFINE_ENUM(SdfText::FontStyles, "SdfText", "FontStyles", "Packages")
{
    // Marks the enum as a set of bits, so values can be combined.
    b.Attribute<Transil::FlagsAttribute>();
    // The basic styles are single bits from 1 to 32, and each later name is a sum of them:
    // BoldItalicUnderline is 1 + 2 + 4 = 7, and SmallCapsBold is 32 + 1 = 33. A new basic style
    // needs an unused bit.
    const std::pair<const char*, int32_t> values[] = {
        {"Normal", 0},
        {"Bold", 1},
        {"Italic", 2},
        {"Underline", 4},
        {"LowerCase", 8},
        {"UpperCase", 16},
        {"SmallCaps", 32},
        {"BoldItalic", 3},
        {"BoldUnderline", 5},
        {"ItalicUnderline", 6},
        {"BoldItalicUnderline", 7},
        {"LowerCaseBold", 9},
        {"LowerCaseItalic", 10},
        {"LowerCaseBoldItalic", 11},
        {"LowerCaseUnderline", 12},
        {"LowerCaseBoldUnderline", 13},
        {"LowerCaseBoldItalicUnderline", 15},
        {"UpperCaseBold", 17},
        {"UpperCaseItalic", 18},
        {"UpperCaseBoldItalic", 19},
        {"UpperCaseUnderline", 20},
        {"UpperCaseBoldUnderline", 21},
        {"UpperCaseBoltItalicUnderline", 23},
        {"SmallCapsBold", 33},
        {"SmallCapsItalic", 34},
        {"SmallCapsBoldItalic", 35},
        {"SmallCapsUnderline", 36},
        {"SmallCapsBoldUnderline", 37},
        {"SmallCapsBoldItalicUnderline", 39},
    };
    for (const auto& [name, value] : values)
        b.Value(name, value);
}
TRANSIL_DEFINE_ENUM(SdfText::TextContainerAnchors, "SdfText", "TextContainerAnchors", "Packages")
{
    // Three rows of three, numbered from the top left, so Middle is 1 * 3 + 1 = 4 and BottomRight
    // is 8.
    const char* names[9] = {"TopLeft", "Top",        "TopRight", "Left",       "Middle",
                            "Right",   "BottomLeft", "Bottom",   "BottomRight"};
    for (int32_t i = 0; i < 9; ++i)
        b.Value(names[i], i);
}
