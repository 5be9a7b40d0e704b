// SdfFontGenerator <font file> <character list file> <output folder> [<name>]
//
// Renders every character of the set (printable ASCII, Latin-1, the ellipsis, and each character of the list
// file) of the font as a signed distance field through FreeType, packs the fields into one 8-bit (Alpha8)
// atlas PNG, and writes the source of the text font asset for the data builder: the face info, the glyph
// records and the kerning pairs of the font's kern table. The same inputs give the same bytes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPixelSize = 32;    // the size the atlas is made at (the asset's point size)
constexpr int kSpread = 4;        // distance-field reach in atlas pixels (the asset's padding)
constexpr int kAtlasWidth = 512;  // the atlas height is the power of two the packing needs
constexpr int kGap = 1;           // empty pixels between packed glyphs

struct Glyph {
    uint32_t code = 0;
    int width = 0, height = 0;  // of the field bitmap, spread included
    int left = 0, top = 0;      // bitmap offsets from the pen (top above the baseline)
    float advance = 0;
    int x = 0, y = 0;  // in the atlas, from its top-left
    std::vector<uint8_t> pixels;
};

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The code points of UTF-8 text; invalid bytes are skipped.
std::vector<uint32_t> DecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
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

std::string Number(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e9)
        return std::to_string(static_cast<long long>(value));
    char text[64];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels)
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
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "SdfFontGenerator: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return Fail("usage: SdfFontGenerator <font file> <character list file> <output folder> [<name>]");
    std::string fontPath = argv[1];
    std::string listPath = argv[2];
    std::string outDir = argv[3];
    std::string name = argc == 5 ? argv[4] : "DejaVuSans SDF";

    std::set<uint32_t> codes;
    for (uint32_t c = 32; c < 127; ++c)
        codes.insert(c);
    for (uint32_t c = 160; c < 256; ++c)
        codes.insert(c);
    codes.insert(8230);
    std::string list;
    if (!ReadFile(listPath, list))
        return Fail("cannot read the character list '" + listPath + "'");
    for (uint32_t c : DecodeUtf8(list))
        if (c > 32 && c != 0xFEFF && c < 0x10000)
            codes.insert(c);

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return Fail("FreeType did not start");
    FT_Int spread = kSpread;
    FT_Property_Set(library, "sdf", "spread", &spread);
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return Fail("cannot open the font '" + fontPath + "'");
    }
    if (FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return Fail("the font has no scalable size");
    }

    std::vector<Glyph> glyphs;
    for (uint32_t code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
            continue;  // not in the font: the text draws its fallback
        Glyph glyph;
        glyph.code = code;
        glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
            FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            glyph.pixels.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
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
        if (penX + glyph.width + kGap > kAtlasWidth) {
            penX = kGap;
            penY += shelf + kGap;
            shelf = 0;
        }
        glyph.x = penX;
        glyph.y = penY;
        penX += glyph.width + kGap;
        shelf = std::max(shelf, glyph.height);
    }
    int needed = penY + shelf + kGap;
    int atlasHeight = 1;
    while (atlasHeight < needed)
        atlasHeight <<= 1;
    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(atlasHeight), 0);
    for (const Glyph& glyph : glyphs)
        for (int row = 0; row < glyph.height; ++row)
            std::memcpy(atlas.data() + static_cast<size_t>(glyph.y + row) * kAtlasWidth + static_cast<size_t>(glyph.x),
                        glyph.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                        static_cast<size_t>(glyph.width));

    // Kerning of the kern table, for every ordered pair of the set.
    std::vector<std::pair<std::pair<uint32_t, uint32_t>, float>> kerning;
    if (FT_HAS_KERNING(face)) {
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
    float unitsToPixels = static_cast<float>(kPixelSize) / static_cast<float>(face->units_per_EM);
    float underline = static_cast<float>(face->underline_position) * unitsToPixels;
    float underlineThickness = static_cast<float>(face->underline_thickness) * unitsToPixels;

    std::ostringstream json;
    json << "{\"script\": \"SdfText.SdfTextMeshFont\", \"name\": \"" << name << "\", \"fields\": {\n";
    json << "  \"m_Name\": \"" << name << "\",\n";
    json << "  \"m_fontInfo\": {\"Name\": \"" << face->family_name << "\", \"PointSize\": " << kPixelSize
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
    for (size_t i = 0; i < glyphs.size(); ++i)
        json << (i == 0 ? "" : ", ") << glyphs[i].code;
    json << "]\n}}\n";

    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::string pngPath = outDir + "/" + name + " Atlas.png";
    if (!WritePng(pngPath, kAtlasWidth, atlasHeight, atlas))
        return Fail("cannot write '" + pngPath + "'");
    std::string jsonPath = outDir + "/" + name + ".json";
    std::ofstream out(jsonPath, std::ios::binary);
    out << json.str();
    if (!out.good())
        return Fail("cannot write '" + jsonPath + "'");
    std::printf("%s: %zu glyphs, %zu kerning pairs, atlas %d x %d\n", name.c_str(), glyphs.size(), kerning.size(),
                kAtlasWidth, atlasHeight);
    return 0;
}
