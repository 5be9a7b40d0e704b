#pragma once
// The text tests' engine: the script runtime with the engine's internal calls and the player's managers, a
// script manager that opened "VexilEngine.dll" and "Packages.dll"; and the hand-made fixture font whose
// whole-number metrics keep layout results computable by hand.
#include "Packages/DistanceFieldText/SdfTextMesh.h"

#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TransilManager;
class Object;

namespace SdfTextTest {

// The fixture font: PointSize 10, Ascender 8, Descender -2, LineHeight 12, Underline -1, SubSize 0.5, atlas
// 100 x 100, padding 0. Its glyphs (x, y in the atlas at 10 units per glyph, left to right):
//   'a' 'b' 'c' 'd' 'e' 'A' 'B' '1' '2' ',' '<' '(' ')' : width 4, height 6, xOffset 0, yOffset 6, advance 5
//   'W' : width 10, height 8, yOffset 8, advance 10;  'X' : width 6, height 8, yOffset 8, advance 7
//   '_' : width 6, height 1, yOffset 0, advance 7;    '\u2026' (ellipsis): width 4, height 1, yOffset 1, advance 5
// Kerning: ('A', 'B') -1. No space, tab or line feed glyph: the asset makes them (space advance 2.5).
SdfText::SdfTextMeshFont* MakeFixtureFont();

class SdfTextEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A text on a new object at the origin, orthographic, at size 10 (so 1 font unit = 1 local unit), in a
    // container of the given size (0 leaves that dimension default) with pivot at the top left.
    SdfText::SdfTextMesh* MakeText(float width = 0, float height = 0, SdfText::SdfTextMeshFont* font = nullptr);
    // Sets the text and lays it out now.
    void Lay(SdfText::SdfTextMesh* text, const char* utf8);

    EngineTestScope m_Engine;
    TransilManager* m_Scripts = nullptr;
    std::vector<::Object*> m_Made;
    SdfText::SdfTextMeshFont* m_Font = nullptr;
};

// The characters of the laid-out records, in order.
std::string RecordText(SdfText::SdfTextMesh* text);
// The input array of SetText as UTF-8.
std::string InputText(SdfText::SdfTextMesh* text);
// The character buffer up to its 0 as UTF-8 (entries above 0xFFFF are not expected).
std::string BufferText(SdfText::SdfTextMesh* text);

}  // namespace SdfTextTest
