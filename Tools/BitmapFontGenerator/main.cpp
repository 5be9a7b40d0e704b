// The maker of the sprite toolkit's bitmap fonts: FreeType renders the printable ASCII glyphs of a font file at a
// pixel size, one bit a pixel, into an RGBA atlas PNG (white glyphs on transparent texels), and writes the
// sk2dFontData behaviour of that atlas as data-builder source objects (glyph 0 blank, kerning pairs, texelSize one
// pixel, version 2). A second atlas holds the same glyphs packed four to a cell, one per texture channel (glyph i
// in channel i % 4: 0 blue, 1 green, 2 red, 3 alpha), with its packed font's objects.
//   BitmapFontGenerator <font file> <pixel size> <out folder> <name>
// writes <name> Atlas.png, <name> Packed Atlas.png and <name>.objects.json ({"objects": [...]}: the game objects
// "<name> Font" and "<name> Packed Font", each with its font data "<name> Font Data" / "<name> Packed Font
// Data", whose material is the source's "<name> Material" / "<name> Packed Material" in sharedassets0).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 32, kLast = 126, kColumns = 16;

struct Glyph {
    int code = 0;
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<unsigned char> bits;  // width x rows, 0 or 1, top row first
};

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, rgba.data() + size_t(row) * size_t(width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

std::string Num(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

std::string V3(double x, double y) { return "{\"x\": " + Num(x) + ", \"y\": " + Num(y) + ", \"z\": 0}"; }

// One font's objects: its game object and its font data over an atlas of atlasW x atlasH texels, glyph i at the
// texel rectangle cells[i] (left, top row) of the atlas.
std::string FontObjects(const std::string& name, const std::string& material, const std::vector<Glyph>& glyphs,
                        const std::vector<std::pair<int, int>>& cells, const std::vector<int>& channels, int atlasW,
                        int atlasH, int lineHeight, const std::vector<std::string>& kerning, bool packed)
{
    std::string chars;
    int spaceAdvance = glyphs.empty() ? 0 : glyphs[0].advance;
    for (int code = 0; code < 128; ++code) {
        if (code > 0)
            chars += ", ";
        int index = code - kFirst;
        if (code < kFirst || code > kLast) {
            // Glyph 0 and every other code: blank, a space's advance.
            chars += "{\"p0\": " + V3(0, 0) + ", \"p1\": " + V3(0, 0) + ", \"advance\": " + Num(spaceAdvance) +
                     ", \"gradientUv\": []}";
            continue;
        }
        const Glyph& g = glyphs[size_t(index)];
        auto [x, y] = cells[size_t(index)];
        double u0 = double(x) / atlasW, u1 = double(x + g.width) / atlasW;
        double v0 = 1.0 - double(y) / atlasH, v1 = 1.0 - double(y + g.rows) / atlasH;
        chars += "{\"p0\": " + V3(g.left, g.top) + ", \"p1\": " + V3(g.left + g.width, g.top - g.rows) +
                 ", \"uv0\": " + V3(u0, v0) + ", \"uv1\": " + V3(u1, v1) + ", \"advance\": " + Num(g.advance) +
                 ", \"channel\": " + std::to_string(channels[size_t(index)]) + ", \"gradientUv\": []}";
    }
    std::string pairs;
    for (size_t i = 0; i < kerning.size(); ++i)
        pairs += (i ? ", " : "") + kerning[i];
    std::string go = name;
    return "{\"class\": \"GameObject\", \"name\": \"" + go + "\", \"fields\": {\"m_Name\": \"" + go +
           "\", \"m_IsActive\": true, \"m_Component\": [{\"first\": 4, \"second\": {\"ref\": \"" + go +
           " Transform\"}}, {\"first\": 114, \"second\": {\"ref\": \"" + go + " Data\"}}]}},\n" +
           "{\"class\": \"Transform\", \"name\": \"" + go +
           " Transform\", \"fields\": {\"m_GameObject\": {\"ref\": \"" + go + "\"}, \"m_LocalPosition\": " + V3(0, 0) +
           ", \"m_LocalScale\": {\"x\": 1, \"y\": 1, \"z\": 1}}},\n" + "{\"script\": \"sk2dFontData\", \"name\": \"" +
           go + " Data\", \"fields\": {\"m_GameObject\": {\"ref\": \"" + go +
           "\"}, \"m_Enabled\": true, \"version\": 2, \"lineHeight\": " + Num(lineHeight) + ", \"chars\": [" + chars +
           "], \"kerning\": [" + pairs + "], \"material\": {\"ref\": \"" + material +
           "\", \"file\": \"sharedassets0.assets\"}, \"texelSize\": {\"x\": 1, \"y\": 1}, \"isPacked\": " +
           (packed ? "true" : "false") + ", \"gradientCount\": 1, \"invOrthoSize\": 1, \"halfTargetHeight\": 1}}";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: BitmapFontGenerator <font file> <pixel size> <out folder> <name>\n");
        return 2;
    }
    const std::string fontFile = argv[1], out = argv[3], name = argv[4];
    const int pixels = std::atoi(argv[2]);
    if (pixels < 4 || pixels > 256) {
        std::fprintf(stderr, "BitmapFontGenerator: a pixel size of 4 to 256, not %s\n", argv[2]);
        return 2;
    }
    // The name goes into file names and JSON strings unescaped: letters, digits, spaces, '-' and '_' only.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
                   c == '_';
        })) {
        std::fprintf(stderr, "BitmapFontGenerator: a name of letters, digits, spaces, '-' and '_', not '%s'\n",
                     name.c_str());
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
        std::fprintf(stderr, "BitmapFontGenerator: cannot read '%s' at %d pixels\n", fontFile.c_str(), pixels);
        return 1;
    }
    std::vector<Glyph> glyphs;
    int cellW = 1, cellH = 1;
    for (int code = kFirst; code <= kLast; ++code) {
        Glyph g;
        g.code = code;
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
            std::fprintf(stderr, "BitmapFontGenerator: no glyph for code %d\n", code);
            return 1;
        }
        FT_GlyphSlot slot = face->glyph;
        // One bit a pixel, top row first, is what the copy below reads; anything else (a grey strike) is refused.
        if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO || slot->bitmap.pitch < 0) {
            std::fprintf(stderr, "BitmapFontGenerator: glyph %d is not one bit a pixel, top row first\n", code);
            return 1;
        }
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(slot->bitmap.width);
        g.rows = int(slot->bitmap.rows);
        g.advance = int(slot->advance.x >> 6);
        g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c) {
                const unsigned char* row = slot->bitmap.buffer + r * slot->bitmap.pitch;
                g.bits[size_t(r) * size_t(g.width) + size_t(c)] = (row[c >> 3] >> (7 - (c & 7))) & 1;
            }
        // A font is outside data: a glyph far larger than its size would grow the atlas without bound.
        if (g.width > 4 * pixels || g.rows > 4 * pixels) {
            std::fprintf(stderr, "BitmapFontGenerator: glyph %d is %d x %d pixels at a size of %d\n", code, g.width,
                         g.rows, pixels);
            return 1;
        }
        cellW = std::max(cellW, g.width + 1);
        cellH = std::max(cellH, g.rows + 1);
        glyphs.push_back(std::move(g));
    }
    const int lineHeight = int(face->size->metrics.height >> 6);
    std::vector<std::string> kerning;
    if (FT_HAS_KERNING(face)) {
        for (int a = kFirst; a <= kLast; ++a)
            for (int b = kFirst; b <= kLast; ++b) {
                FT_Vector k{};
                FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(a)), FT_Get_Char_Index(face, FT_ULong(b)),
                               FT_KERNING_DEFAULT, &k);
                if ((k.x >> 6) != 0)
                    kerning.push_back("{\"c0\": " + std::to_string(a) + ", \"c1\": " + std::to_string(b) +
                                      ", \"amount\": " + std::to_string(k.x >> 6) + "}");
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    auto atlasSize = [&](int count) {
        int rows = (count + kColumns - 1) / kColumns;
        int w = 1, h = 1;
        while (w < kColumns * cellW)
            w *= 2;
        while (h < rows * cellH)
            h *= 2;
        return std::pair<int, int>{w, h};
    };
    const int count = int(glyphs.size());
    // Plain atlas: one glyph a cell, white where the glyph is set.
    auto [w, h] = atlasSize(count);
    std::vector<unsigned char> plain(size_t(w) * size_t(h) * 4, 0);
    std::vector<std::pair<int, int>> cells, packedCells;
    std::vector<int> channels(size_t(count), 0), packedChannels;
    for (int i = 0; i < count; ++i) {
        int x = (i % kColumns) * cellW, y = (i / kColumns) * cellH;
        cells.emplace_back(x, y);
        const Glyph& g = glyphs[size_t(i)];
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.bits[size_t(r) * size_t(g.width) + size_t(c)] != 0) {
                    unsigned char* p = &plain[(size_t(y + r) * size_t(w) + size_t(x + c)) * 4];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
    }
    // Packed atlas: four glyphs a cell, glyph i in channel i % 4 (0 blue, 1 green, 2 red, 3 alpha).
    auto [pw, ph] = atlasSize((count + 3) / 4);
    std::vector<unsigned char> packed(size_t(pw) * size_t(ph) * 4, 0);
    static constexpr int kByteOfChannel[4] = {2, 1, 0, 3};
    for (int i = 0; i < count; ++i) {
        int cell = i / 4, channel = i % 4;
        int x = (cell % kColumns) * cellW, y = (cell / kColumns) * cellH;
        packedCells.emplace_back(x, y);
        packedChannels.push_back(channel);
        const Glyph& g = glyphs[size_t(i)];
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.bits[size_t(r) * size_t(g.width) + size_t(c)] != 0)
                    packed[(size_t(y + r) * size_t(pw) + size_t(x + c)) * 4 + size_t(kByteOfChannel[channel])] = 255;
    }
    if (!WritePng(out + "/" + name + " Atlas.png", w, h, plain) ||
        !WritePng(out + "/" + name + " Packed Atlas.png", pw, ph, packed)) {
        std::fprintf(stderr, "BitmapFontGenerator: cannot write the atlases into '%s'\n", out.c_str());
        return 1;
    }
    std::ofstream objects(out + "/" + name + ".objects.json");
    objects << "{\"objects\": [\n"
            << FontObjects(name + " Font", name + " Material", glyphs, cells, channels, w, h, lineHeight, kerning,
                           false)
            << ",\n"
            << FontObjects(name + " Packed Font", name + " Packed Material", glyphs, packedCells, packedChannels, pw,
                           ph, lineHeight, kerning, true)
            << "\n]}\n";
    if (!objects) {
        std::fprintf(stderr, "BitmapFontGenerator: cannot write the font objects into '%s'\n", out.c_str());
        return 1;
    }
    return 0;
}
