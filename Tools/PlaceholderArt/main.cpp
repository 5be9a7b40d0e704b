// PlaceholderArt <sprite list file> <output folder> <name> [--pictures <book.txt>] [--font <file.ttf>]
//
// Draws the stand-in atlas of a sprite list (Tools/PlaceholderArt/PlaceholderArt.h: one sprite a line, "name" or
// "name WxH") into "<name>.png" and the sprite toolkit's sheet description into "<name>.txt" in the output
// folder, each sprite's picture as the picture book describes it (this folder's Pictures.txt unless --pictures
// names another). The font, for the sprites that are text, is DejaVu Sans (fonts-dejavu-core) unless --font
// names another. The same list, book and font give the same bytes. Exit status 0 when both files are written, 1
// for a list, book, font or folder that fails or a sprite the book has no picture for (said on standard error),
// 2 for a refused command line.
#include "Tools/PlaceholderArt/PlaceholderArt.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int Usage(const char* why)
{
    std::fprintf(stderr,
                 "PlaceholderArt: %s\nusage: PlaceholderArt <sprite list file> <output folder> <name> "
                 "[--pictures <book.txt>] [--font <file.ttf>]\n",
                 why);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "PlaceholderArt: %s\n", message.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string font = kDefaultFont;
    std::string pictures = VEXIL_PLACEHOLDER_ART_PICTURES;
    std::string positional[3];
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--font") == 0) {
            if (i + 1 >= argc)
                return Usage("--font needs a file");
            font = argv[++i];
        } else if (std::strcmp(argv[i], "--pictures") == 0) {
            if (i + 1 >= argc)
                return Usage("--pictures needs a file");
            pictures = argv[++i];
        } else if (count < 3) {
            positional[count++] = argv[i];
        } else {
            return Usage("too many arguments");
        }
    }
    if (count != 3)
        return Usage("the list, the output folder and the name are needed");
    const std::string& name = positional[2];
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        return Usage(("the name '" + name + "' is no file name").c_str());

    std::string list, fontBytes, bookText;
    if (!ReadFile(positional[0], list))
        return Fail("cannot read the sprite list '" + positional[0] + "'");
    if (!ReadFile(pictures, bookText))
        return Fail("cannot read the picture book '" + pictures + "'");
    if (!ReadFile(font, fontBytes))
        return Fail("cannot read the font '" + font + "'");
    using namespace PlaceholderArt;
    std::vector<SpriteRequest> sprites;
    std::string error;
    if (!ReadSpriteList(list, sprites, error))
        return Fail("'" + positional[0] + "': " + error);
    PictureBook book;
    if (!ReadPictureBook(bookText, book, error))
        return Fail("'" + pictures + "': " + error);
    Atlas atlas;
    if (!DrawAtlas(sprites, book, fontBytes, atlas, error))
        return Fail("'" + positional[0] + "': " + error);
    const std::vector<uint8_t> png = EncodePng(atlas);
    const std::string sheet = SheetDescriptionText(atlas);
    const std::string base = positional[1] + "/" + name;
    if (png.empty())
        return Fail("the PNG encoder failed");
    if (!WriteFile(base + ".png", png.data(), png.size()) || !WriteFile(base + ".txt", sheet.data(), sheet.size()))
        return Fail("cannot write '" + base + ".png' and '" + base + ".txt'");
    std::printf("PlaceholderArt: %zu sprites, %d x %d, in '%s.png'\n", atlas.frames.size(), atlas.width, atlas.height,
                base.c_str());
    return 0;
}
