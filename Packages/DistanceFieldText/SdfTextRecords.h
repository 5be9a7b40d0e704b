/*
 * Holds the plain data that a layout pass and its readers exchange, with almost no logic: the
 * functions written out here are the style-bit helpers and the Ctor setters. TextInfo is the root;
 * it points to arrays of character, line and page records and to a list of words, and embeds one
 * set of mesh arrays. WordWrapState pairs running totals and a copy of the current line with a
 * pointer to a TextInfo, so a saved state does not own a second set of records. The enumerators
 * have explicit numbers, and their order carries meaning.
 */
#pragma once
// The enumerations of the distance-field text and the records a layout pass leaves behind: one per character,
// word, line and page, the mesh arrays, the saved break states, extents and the four-corner gradient.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/String.h"

namespace SdfText {

// Four rows of four: the value divided by 4 gives the row (top, middle, bottom, baseline) and the
// remainder gives the column in the numbering of AlignmentTypes. BottomRight is 10, so 10 / 4 = 2
// is the bottom row and 10 % 4 = 2 is Right. Inserting an enumerator in the middle breaks that
// pattern.
enum class TextAlignmentOptions : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    TopJustified = 3,
    Left = 4,
    Center = 5,
    Right = 6,
    Justified = 7,
    BottomLeft = 8,
    Bottom = 9,
    BottomRight = 10,
    BottomJustified = 11,
    BaselineLeft = 12,
    Baseline = 13,
    BaselineRight = 14,
    BaselineJustified = 15,
};
enum class AlignmentTypes : int32_t { Left = 0, Center = 1, Right = 2, Justified = 3 };
enum class TextOverflowModes : int32_t {
    Overflow = 0,
    Ellipsis = 1,
    Masking = 2,
    Truncate = 3,
    ScrollRect = 4,
    Page = 5
};
enum class MaskingTypes : int32_t { MaskOff = 0, MaskHard = 1, MaskSoft = 2 };
enum class MaskingOffsetMode : int32_t { Percentage = 0, Pixel = 1 };
enum class TextRenderFlags : int32_t { Render = 0, DontRender = 1, GetPreferredSizes = 2 };
enum class TextureMappingOptions : int32_t { Character = 0, Line = 1, Paragraph = 2, MatchAspect = 3 };
enum class TextInputSources : int32_t { Text = 0, SetText = 1, SetCharArray = 2 };
// A bit set; the named combinations are recorded with the enumeration.
enum class FontStyles : int32_t {
    // Zero is the absence of bits, so HasStyle(set, Normal) is false for whatever set it is given.
    Normal = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    LowerCase = 8,
    UpperCase = 16,
    SmallCaps = 32,
};
// Tests for a shared bit, not for equality: a set of Bold and Underline (5) has Underline, since 5
// & 4 = 4. Given a combination as bit, it answers true as soon as one of its bits is set.
inline bool HasStyle(FontStyles set, FontStyles bit)
{
    return (static_cast<int32_t>(set) & static_cast<int32_t>(bit)) != 0;
}
// Returns a new set and leaves the argument as it was, so the caller has to store the result. Bold
// with Underline gives 1 | 4 = 5, a value without an enumerator, which the fixed underlying type
// allows.
inline FontStyles WithStyle(FontStyles set, FontStyles bit)
{
    return static_cast<FontStyles>(static_cast<int32_t>(set) | static_cast<int32_t>(bit));
}
// Clears just the given bits: 5 without Underline is 5 & ~4 = 1, Bold. Removing a bit that is not
// set changes nothing.
inline FontStyles WithoutStyle(FontStyles set, FontStyles bit)
{
    return static_cast<FontStyles>(static_cast<int32_t>(set) & ~static_cast<int32_t>(bit));
}
// Three rows of three, so the column is the value modulo 3 and the row the value divided by 3:
// Bottom is 7, row 2, column 1. The numbers do not line up with TextAlignmentOptions, where Bottom
// is 9, so one cannot be cast to the other.
enum class TextContainerAnchors : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Middle = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

// A rectangle by its lower-left and upper-right corners.
struct Extents {
    TRANSIL_CLASS(Extents);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, min);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, max);
    // Stores the corners as given, without sorting them; a caller that swaps the two gets a
    // rectangle with negative size.
    void Ctor(VexilEngine::Vector2 newMin, VexilEngine::Vector2 newMax)
    {
        min = newMin;
        max = newMax;
    }
    // "Min (0.00, 0.00)   Max (1.50, 2.25)".
    Transil::String* ToStringImpl();
};

// Has the same two corners as Extents but is a separate type; LineInfo and WordWrapState hold
// Extents, not this one.
struct Mesh_Extents {
    TRANSIL_CLASS(Mesh_Extents);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, min);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, max);
    void Ctor(VexilEngine::Vector2 newMin, VexilEngine::Vector2 newMax)
    {
        min = newMin;
        max = newMax;
    }
    Transil::String* ToStringImpl();
};

struct VertexGradient {
    TRANSIL_CLASS(VertexGradient);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, topLeft);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, topRight);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, bottomLeft);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color, bottomRight);
    void Ctor(VexilEngine::Color color) { topLeft = topRight = bottomLeft = bottomRight = color; }
    // The colours run row by row, left before right. This is not the order of the corners in
    // SdfText_CharacterInfo, which goes down the left side first, so the two cannot be matched by
    // position.
    void Ctor(VexilEngine::Color color0, VexilEngine::Color color1, VexilEngine::Color color2,
              VexilEngine::Color color3)
    {
        topLeft = color0;
        topRight = color1;
        bottomLeft = color2;
        bottomRight = color3;
    }
};

struct SdfText_CharacterInfo {
    TRANSIL_CLASS(SdfText_CharacterInfo);
    // One UTF-16 unit, so a code point above U+FFFF does not fit in one record.
    TRANSIL_DECLARE_FIELD(char16_t, character);
    // The five numbers from here to vertexIndex are 16 bits wide and hold at most 32767, while the
    // counts in TextInfo are 32 bits wide.
    TRANSIL_DECLARE_FIELD(int16_t, lineNumber);
    TRANSIL_DECLARE_FIELD(int16_t, charNumber);
    TRANSIL_DECLARE_FIELD(int16_t, pageNumber);
    TRANSIL_DECLARE_FIELD(int16_t, index);
    TRANSIL_DECLARE_FIELD(int16_t, vertexIndex);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, topLeft);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, bottomLeft);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, topRight);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, bottomRight);
    TRANSIL_DECLARE_FIELD(float, xAdvance);
    TRANSIL_DECLARE_FIELD(float, topLine);
    TRANSIL_DECLARE_FIELD(float, baseLine);
    TRANSIL_DECLARE_FIELD(float, bottomLine);
    TRANSIL_DECLARE_FIELD(float, aspectRatio);
    TRANSIL_DECLARE_FIELD(float, padding);
    TRANSIL_DECLARE_FIELD(float, scale);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, color);
    TRANSIL_DECLARE_FIELD(FontStyles, style);
    TRANSIL_DECLARE_FIELD(bool, isVisible);
};

struct WordInfo {
    TRANSIL_CLASS(WordInfo);
    TRANSIL_DECLARE_FIELD(int32_t, firstCharacterIndex);
    TRANSIL_DECLARE_FIELD(int32_t, lastCharacterIndex);
    TRANSIL_DECLARE_FIELD(int32_t, characterCount);
    TRANSIL_DECLARE_FIELD(float, length);
    TRANSIL_DECLARE_FIELD(Transil::String*, word);
};

struct LineInfo {
    TRANSIL_CLASS(LineInfo);
    TRANSIL_DECLARE_FIELD(int32_t, characterCount);
    TRANSIL_DECLARE_FIELD(int32_t, spaceCount);
    TRANSIL_DECLARE_FIELD(int32_t, wordCount);
    TRANSIL_DECLARE_FIELD(int32_t, firstCharacterIndex);
    TRANSIL_DECLARE_FIELD(int32_t, lastCharacterIndex);
    TRANSIL_DECLARE_FIELD(int32_t, lastVisibleCharacterIndex);
    TRANSIL_DECLARE_FIELD(float, lineLength);
    TRANSIL_DECLARE_FIELD(float, lineHeight);
    TRANSIL_DECLARE_FIELD(float, ascender);
    TRANSIL_DECLARE_FIELD(float, descender);
    TRANSIL_DECLARE_FIELD(float, maxAdvance);
    TRANSIL_DECLARE_FIELD(TextAlignmentOptions, alignment);
    TRANSIL_DECLARE_FIELD(Extents, lineExtents);
};

struct PageInfo {
    TRANSIL_CLASS(PageInfo);
    TRANSIL_DECLARE_FIELD(int32_t, firstCharacterIndex);
    TRANSIL_DECLARE_FIELD(int32_t, lastCharacterIndex);
    TRANSIL_DECLARE_FIELD(float, ascender);
    TRANSIL_DECLARE_FIELD(float, baseLine);
    TRANSIL_DECLARE_FIELD(float, descender);
};

struct SdfText_MeshInfo {
    // The arrays are held by pointer: copying this record copies six pointers, and both copies
    // then refer to the same vertex data.
    TRANSIL_CLASS(SdfText_MeshInfo);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector3>*, vertices);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector2>*, uv0s);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector2>*, uv2s);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Color32>*, vertexColors);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector3>*, normals);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Vector4>*, tangents);
};

struct SdfText_TextMetrics {
    TRANSIL_CLASS(SdfText_TextMetrics);
    TRANSIL_DECLARE_FIELD(int32_t, characterCount);
    TRANSIL_DECLARE_FIELD(int32_t, wordCount);
    TRANSIL_DECLARE_FIELD(int32_t, spaceCount);
    TRANSIL_DECLARE_FIELD(int32_t, lineCount);
    TRANSIL_DECLARE_FIELD(VexilEngine::Rect, textRect);
};

using WordInfoList = Transil::List<WordInfo>;

// The result of the last layout pass of one text; handed out by the text's `textInfo`.
struct TextInfo : Transil::Object {
    TRANSIL_CLASS(TextInfo);
    TRANSIL_DECLARE_FIELD(int32_t, characterCount);
    TRANSIL_DECLARE_FIELD(int32_t, spaceCount);
    TRANSIL_DECLARE_FIELD(int32_t, wordCount);
    TRANSIL_DECLARE_FIELD(int32_t, lineCount);
    TRANSIL_DECLARE_FIELD(int32_t, pageCount);
    TRANSIL_DECLARE_FIELD(float, minWidth);
    TRANSIL_DECLARE_FIELD(Transil::Array<SdfText_CharacterInfo>*, characterInfo);
    TRANSIL_DECLARE_FIELD(WordInfoList*, wordInfo);
    TRANSIL_DECLARE_FIELD(Transil::Array<LineInfo>*, lineInfo);
    TRANSIL_DECLARE_FIELD(Transil::Array<PageInfo>*, pageInfo);
    TRANSIL_DECLARE_FIELD(SdfText_MeshInfo, meshInfo);
};

// A layout state saved at a possible break, restored to go back to it.
struct WordWrapState {
    TRANSIL_CLASS(WordWrapState);
    TRANSIL_DECLARE_FIELD(int32_t, previous_WordBreak);
    TRANSIL_DECLARE_FIELD(int32_t, total_CharacterCount);
    TRANSIL_DECLARE_FIELD(int32_t, visible_CharacterCount);
    TRANSIL_DECLARE_FIELD(int32_t, lastVisibleCharIndex);
    TRANSIL_DECLARE_FIELD(float, maxAscender);
    TRANSIL_DECLARE_FIELD(float, maxDescender);
    TRANSIL_DECLARE_FIELD(float, maxFontScale);
    TRANSIL_DECLARE_FIELD(int32_t, wordCount);
    TRANSIL_DECLARE_FIELD(FontStyles, fontStyle);
    TRANSIL_DECLARE_FIELD(float, fontScale);
    TRANSIL_DECLARE_FIELD(float, xAdvance);
    TRANSIL_DECLARE_FIELD(float, currentFontSize);
    TRANSIL_DECLARE_FIELD(float, baselineOffset);
    TRANSIL_DECLARE_FIELD(float, lineOffset);
    // A pointer, unlike lineInfo and meshExtents below, which are held by value. Copying a saved
    // state back returns the totals and the line, but character records written since the save
    // stay as they are in the shared TextInfo.
    TRANSIL_DECLARE_FIELD(TextInfo*, textInfo);
    TRANSIL_DECLARE_FIELD(LineInfo, lineInfo);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, vertexColor);
    TRANSIL_DECLARE_FIELD(Extents, meshExtents);
};

// The same shape as a word state, from a line break; nothing fills it.
struct LineWrapState {
    TRANSIL_CLASS(LineWrapState);
    TRANSIL_DECLARE_FIELD(int32_t, previous_LineBreak);
    TRANSIL_DECLARE_FIELD(int32_t, total_CharacterCount);
    TRANSIL_DECLARE_FIELD(int32_t, visible_CharacterCount);
    TRANSIL_DECLARE_FIELD(float, maxAscender);
    TRANSIL_DECLARE_FIELD(float, maxDescender);
    TRANSIL_DECLARE_FIELD(float, maxFontScale);
    TRANSIL_DECLARE_FIELD(int32_t, wordCount);
    TRANSIL_DECLARE_FIELD(FontStyles, fontStyle);
    TRANSIL_DECLARE_FIELD(float, fontScale);
    TRANSIL_DECLARE_FIELD(float, xAdvance);
    TRANSIL_DECLARE_FIELD(float, currentFontSize);
    TRANSIL_DECLARE_FIELD(float, baselineOffset);
    TRANSIL_DECLARE_FIELD(float, lineOffset);
    TRANSIL_DECLARE_FIELD(TextInfo*, textInfo);
    TRANSIL_DECLARE_FIELD(LineInfo, lineInfo);
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, vertexColor);
    TRANSIL_DECLARE_FIELD(Extents, meshExtents);
};

}  // namespace SdfText

TRANSIL_DECLARE_ENUM(SdfText::TextAlignmentOptions);
TRANSIL_DECLARE_ENUM(SdfText::AlignmentTypes);
TRANSIL_DECLARE_ENUM(SdfText::TextOverflowModes);
TRANSIL_DECLARE_ENUM(SdfText::MaskingTypes);
TRANSIL_DECLARE_ENUM(SdfText::MaskingOffsetMode);
TRANSIL_DECLARE_ENUM(SdfText::TextRenderFlags);
TRANSIL_DECLARE_ENUM(SdfText::TextureMappingOptions);
TRANSIL_DECLARE_ENUM(SdfText::TextInputSources);
TRANSIL_DECLARE_ENUM(SdfText::FontStyles);
TRANSIL_DECLARE_ENUM(SdfText::TextContainerAnchors);
