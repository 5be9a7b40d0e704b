#pragma once
// The making of the distance-field text's font asset, apart from files: a font's bytes and a character list in,
// the Alpha8 atlas and the asset's source (JSON for the data builder) out. The tool (main.cpp) reads and writes the
// files around it; the fuzz target feeds it any bytes as a font.
#include <cstdint>
#include <string>
#include <vector>

namespace SdfFontGeneration {

constexpr int kPixelSize = 32;         // the size the atlas is made at (the asset's point size)
constexpr int kSpread = 4;             // distance-field reach in atlas pixels (the asset's padding)
constexpr int kAtlasWidth = 512;       // the atlas height is the power of two the packing needs
constexpr int kMaxAtlasHeight = 4096;  // beyond it the font is refused
constexpr int kGap = 1;                // empty pixels between packed glyphs

struct Result {
    int atlasHeight = 0;
    std::vector<uint8_t> atlas;  // kAtlasWidth x atlasHeight, one byte a pixel, rows from the top
    std::string source;          // the font asset's source (one data builder object)
    size_t glyphCount = 0;
    size_t kerningCount = 0;
    std::vector<std::string> warnings;  // glyphs left out
};

// The code points of UTF-8 text; invalid bytes are skipped.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// Printable ASCII, Latin-1, the ellipsis and every character of the list (UTF-8) from the font's bytes: each
// glyph's distance field packed on shelves in code order, its record, and the kern table's pairs among them.
// A glyph whose field is wider than the atlas is left out (with a warning). False, with the reason, when FreeType
// cannot read the font or gives it no scalable size, or when the fields need an atlas taller than kMaxAtlasHeight.
bool Generate(const std::string& fontBytes, const std::string& characterList, const std::string& name, Result& result,
              std::string& error);

}  // namespace SdfFontGeneration
