/*
 * Turns a font's bytes into a distance-field atlas and the JSON that describes it. Generate
 * gathers the wanted code points in a sorted set, has FreeType render them into Glyph records,
 * packs those on shelves, copies their pixels into the atlas, then looks up kerning and writes the
 * JSON. These steps share one vector of glyphs, whose order fixes the packing, the records and the
 * kerning pairs. FreeType's face must stay open at the same pixel size until kerning, metrics and
 * family name are read. The source is stored last, so a refused font leaves it empty.
 */
#include "Tools/SdfFontGenerator/SdfFontGeneration.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

namespace SdfFontGeneration {

namespace {

// One character that goes into the asset. With width 0 it has no pixels, takes no atlas room and
// stays at x = y = 0, yet it still gets a record for its advance, as a space does.
struct Glyph {
    uint32_t code = 0;
    int width = 0, height = 0;  // of the field bitmap, spread included
    int left = 0, top = 0;      // bitmap offsets from the pen (top above the baseline)
    float advance = 0;
    int x = 0, y = 0;  // in the atlas, from its top-left
    std::vector<uint8_t> pixels;
};

// Writes whole values without a decimal point and others to six significant digits: 20.0 gives 20,
// -7.5 gives -7.5 and 20.328125 gives 20.3281.
std::string Number(double value)
{
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(value))
        return "0";
    // The bound keeps the cast within the range of long long; larger whole values take the %.6g
    // path.
    if (value == std::floor(value) && std::fabs(value) < 1e9)
        return std::to_string(static_cast<long long>(value));
    char text[64];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

// A JSON string's content: quotes, backslashes and control characters escaped (a font's family name is the
// font's to choose).
std::string Escaped(const char* text)
{
    std::string out;
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
        // Unsigned, because where char is signed the bytes from 0x80 up would compare as below
        // 0x20. They pass through unchanged, which keeps UTF-8 names whole.
        auto b = static_cast<unsigned char>(*c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += *c;
        } else if (b < 0x20) {
            char code[8];
            std::snprintf(code, sizeof(code), "\\u%04x", b);
            out += code;
        } else {
            out += *c;
        }
    }
    return out;
}

// FreeType's library and face, released on every way out.
struct FreeTypeHold {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeHold()
    {
        // The face goes first: FT_Done_FreeType also destroys the library's faces, so the other
        // order would release the face twice.
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence that would run past the end is skipped one byte at a time: with extra 2 at i
        // = 4, the text must hold at least 7 bytes.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For CE A9, 0xCE & 0x1F is 0x0E, and (0x0E
        // << 6) | 0x29 is 0x3A9.
        uint32_t code = extra == 0 ? b : (b & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (c & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        if (valid)
            codes.push_back(code);
    }
    return codes;
}

bool Generate(const std::string& fontBytes, const std::string& characterList, const std::string& name, Result& result,
              std::string& error)
{
    result = Result{};
    std::set<uint32_t> codes;
    // The fixed part of the set is 95 + 96 + 1 = 192 code points; the set drops whatever the list
    // repeats.
    for (uint32_t c = 32; c < 127; ++c)
        codes.insert(c);
    for (uint32_t c = 160; c < 256; ++c)
        codes.insert(c);
    codes.insert(8230);
    // The tests drop control characters such as the list's line breaks, a byte order mark, and
    // code points that need more than 16 bits.
    for (uint32_t c : DecodeUtf8(characterList))
        if (c > 32 && c != 0xFEFF && c < 0x10000)
            codes.insert(c);

    FreeTypeHold hold;
    if (FT_Init_FreeType(&hold.library) != 0) {
        error = "FreeType did not start";
        return false;
    }
    // Set before any glyph is rendered, since the renderer takes its reach from this property. The
    // same kSpread goes into the JSON as the padding.
    FT_Int spread = kSpread;
    FT_Property_Set(hold.library, "sdf", "spread", &spread);
    // FreeType reads this memory in place instead of copying it, so fontBytes must stay alive and
    // unchanged while the face is open.
    if (FT_New_Memory_Face(hold.library, reinterpret_cast<const FT_Byte*>(fontBytes.data()),
                           static_cast<FT_Long>(fontBytes.size()), 0, &hold.face) != 0) {
        error = "FreeType cannot read the font";
        return false;
    }
    FT_Face face = hold.face;
    // units_per_EM is a divisor further down, so zero is refused here.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        error = "the font has no scalable size";
        return false;
    }

    std::vector<Glyph> glyphs;
    for (uint32_t code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
            continue;  // not in the font: the text draws its fallback
        Glyph glyph;
        glyph.code = code;
        // FreeType gives the advance in 1/64 pixel: 656 is 10.25 pixels.
        glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        // A glyph without outline points, or one whose rendering fails, is kept with its advance
        // alone.
        if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
            FT_Bitmap& bitmap = face->glyph->bitmap;
            // A field must fit an empty shelf with a gap on both sides: 510 pixels wide makes 512
            // and stays, 511 is left out. The packing relies on this, as a new shelf is the most
            // room it can offer.
            if (static_cast<int>(bitmap.width) + 2 * kGap > kAtlasWidth ||
                static_cast<int>(bitmap.rows) + 2 * kGap > kMaxAtlasHeight) {
                result.warnings.push_back("the field of character " + std::to_string(code) + " (" +
                                          std::to_string(bitmap.width) + " x " + std::to_string(bitmap.rows) +
                                          ") is larger than the atlas: left out");
                continue;
            }
            // A field without pixels (no width, no rows or no buffer) is no field: the glyph keeps its advance.
            const bool empty = bitmap.width == 0 || bitmap.rows == 0 || bitmap.buffer == nullptr;
            glyph.width = empty ? 0 : static_cast<int>(bitmap.width);
            glyph.height = empty ? 0 : static_cast<int>(bitmap.rows);
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            glyph.pixels.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
            // Copied now because the next load reuses the face's glyph slot, and row by row
            // because the pitch can differ from the width.
            for (int row = 0; row < glyph.height; ++row)
                std::memcpy(glyph.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                            bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch,
                            static_cast<size_t>(glyph.width));
        }
        glyphs.push_back(std::move(glyph));
    }

    // Shelf packing in code order.
    int penX = kGap, penY = kGap, shelf = 0;
    for (Glyph& glyph : glyphs) {
        if (glyph.width == 0)
            continue;
        // The gap counts at the right edge too: at penX 481 a width of 30 reaches 512 and stays,
        // at 482 it opens a new shelf.
        if (penX + glyph.width + kGap > kAtlasWidth) {
            penX = kGap;
            penY += shelf + kGap;
            shelf = 0;
            // Ends the loop early on a hopeless height; the last shelf's own height is checked
            // after the loop.
            if (penY > kMaxAtlasHeight) {
                error = "the glyphs' fields need an atlas taller than " + std::to_string(kMaxAtlasHeight);
                return false;
            }
        }
        glyph.x = penX;
        glyph.y = penY;
        penX += glyph.width + kGap;
        shelf = std::max(shelf, glyph.height);
    }
    const int needed = penY + shelf + kGap;
    if (needed > kMaxAtlasHeight) {
        error = "the glyphs' fields need an atlas taller than " + std::to_string(kMaxAtlasHeight);
        return false;
    }
    int atlasHeight = 1;
    // kMaxAtlasHeight is itself a power of two, so rounding up a height that passed cannot exceed
    // it: 300 becomes 512. Without any fields, needed is 1 + 0 + 1 = 2.
    while (atlasHeight < needed)
        atlasHeight <<= 1;
    result.atlasHeight = atlasHeight;
    result.atlas.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight), 0);
    for (const Glyph& glyph : glyphs)
        for (int row = 0; row < glyph.height; ++row)
            std::memcpy(
                result.atlas.data() + static_cast<size_t>(glyph.y + row) * kAtlasWidth + static_cast<size_t>(glyph.x),
                glyph.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                static_cast<size_t>(glyph.width));

    // Kerning of the kern table, for every ordered pair of the set.
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, float>> kerning;
    if (FT_HAS_KERNING(face)) {
        // The cost grows with the square of the glyph count: 192 glyphs take 36864 lookups. Pairs
        // without a horizontal shift are not stored.
        for (const Glyph& left : glyphs)
            for (const Glyph& right : glyphs) {
                FT_Vector delta{};
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left.code), FT_Get_Char_Index(face, right.code),
                                   FT_KERNING_DEFAULT, &delta) == 0 &&
                    delta.x != 0)
                    kerning.push_back({{left.code, right.code}, static_cast<float>(delta.x) / 64.0f});
            }
    }

    const FT_Size_Metrics& metrics = face->size->metrics;
    float ascender = static_cast<float>(metrics.ascender) / 64.0f;
    float descender = static_cast<float>(metrics.descender) / 64.0f;
    float lineHeight = static_cast<float>(metrics.height) / 64.0f;
    // Underline values come in font units, not in 1/64 pixel like the size metrics: at 2048 units
    // per em, -256 becomes -256 * 32 / 2048 = -4 pixels.
    float unitsToPixels = static_cast<float>(kPixelSize) / static_cast<float>(face->units_per_EM);
    float underline = static_cast<float>(face->underline_position) * unitsToPixels;
    float underlineThickness = static_cast<float>(face->underline_thickness) * unitsToPixels;

    const std::string assetName = Escaped(name.c_str());
    std::ostringstream json;
    json << "{\"script\": \"SdfText.SdfTextMeshFont\", \"name\": \"" << assetName << "\", \"fields\": {\n";
    json << "  \"m_Name\": \"" << assetName << "\",\n";
    json << "  \"m_fontInfo\": {\"Name\": \"" << Escaped(face->family_name) << "\", \"PointSize\": " << kPixelSize
         << ", \"Padding\": " << kSpread << ", \"LineHeight\": " << Number(lineHeight) << ", \"Baseline\": 0"
         << ", \"Ascender\": " << Number(ascender) << ", \"Descender\": " << Number(descender)
         << ", \"CenterLine\": " << Number((ascender + descender) / 2)
         << ", \"SuperscriptOffset\": " << Number(ascender * 0.5f)
         << ", \"SubscriptOffset\": " << Number(descender * 0.5f)
         << ", \"SubSize\": 0.5, \"Underline\": " << Number(underline)
         << ", \"UnderlineThickness\": " << Number(underlineThickness) << ", \"TabWidth\": 0"
         << ", \"CharacterCount\": " << glyphs.size() << ", \"AtlasWidth\": " << kAtlasWidth
         << ", \"AtlasHeight\": " << atlasHeight << "},\n";
    json << "  \"m_glyphInfoList\": [";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        json << (i == 0 ? "\n" : ",\n") << "    {\"id\": " << g.code << ", \"x\": " << g.x << ", \"y\": " << g.y
             << ", \"width\": " << g.width << ", \"height\": " << g.height << ", \"xOffset\": " << g.left
             << ", \"yOffset\": " << g.top << ", \"xAdvance\": " << Number(g.advance) << "}";
    }
    json << "],\n  \"m_kerningInfo\": {\"kerningPairs\": [";
    for (size_t i = 0; i < kerning.size(); ++i)
        json << (i == 0 ? "\n" : ",\n") << "    {\"AscII_Left\": " << kerning[i].first.first
             << ", \"AscII_Right\": " << kerning[i].first.second
             << ", \"XadvanceOffset\": " << Number(kerning[i].second) << "}";
    json << "]},\n  \"m_characterSet\": [";
    // Lists the glyphs kept, not the codes asked for, so a character the font lacks does not
    // appear.
    for (size_t i = 0; i < glyphs.size(); ++i)
        json << (i == 0 ? "" : ", ") << glyphs[i].code;
    json << "]\n}}\n";
    result.source = json.str();
    result.glyphCount = glyphs.size();
    result.kerningCount = kerning.size();
    return true;
}

}  // namespace SdfFontGeneration
