// SdfFontGenerator <font file> <character list file> <output folder> [<name>]
//
// Renders every character of the set (printable ASCII, Latin-1, the ellipsis, and each character of the list
// file) of the font as a signed distance field through FreeType, packs the fields into one 8-bit (Alpha8)
// atlas PNG, and writes the source of the text font asset for the data builder: the face info, the glyph
// records and the kerning pairs of the font's kern table. The same inputs give the same bytes.
#include "Tools/SdfFontGenerator/SdfFontGeneration.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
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
    using namespace SdfFontGeneration;
    if (argc < 4 || argc > 5)
        return Fail("usage: SdfFontGenerator <font file> <character list file> <output folder> [<name>]");
    std::string fontPath = argv[1];
    std::string listPath = argv[2];
    std::string outDir = argv[3];
    std::string name = argc == 5 ? argv[4] : "DejaVuSans SDF";
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        return Fail("the name '" + name + "' is no file name");

    std::string list;
    if (!ReadFile(listPath, list))
        return Fail("cannot read the character list '" + listPath + "'");
    std::string font;
    if (!ReadFile(fontPath, font))
        return Fail("cannot open the font '" + fontPath + "'");
    Result result;
    std::string error;
    if (!Generate(font, list, name, result, error))
        return Fail("'" + fontPath + "': " + error);
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "SdfFontGenerator: '%s': %s\n", fontPath.c_str(), warning.c_str());

    std::string pngPath = outDir + "/" + name + " Atlas.png";
    if (!WritePng(pngPath, kAtlasWidth, result.atlasHeight, result.atlas))
        return Fail("cannot write '" + pngPath + "'");
    std::string jsonPath = outDir + "/" + name + ".json";
    std::ofstream out(jsonPath, std::ios::binary);
    out << result.source;
    if (!out.good())
        return Fail("cannot write '" + jsonPath + "'");
    std::printf("%s: %zu glyphs, %zu kerning pairs, atlas %d x %d\n", name.c_str(), result.glyphCount,
                result.kerningCount, kAtlasWidth, result.atlasHeight);
    return 0;
}
