// The stand-in atlases: the same list gives the same bytes, another name another picture, the sheet reads back
// through the sprite toolkit's own reader onto the cells drawn, every sprite of the game's lists has a picture
// with no text in it, the picture book's rules match as they say, and lists, books, fonts and command lines that
// are wrong are refused with a reason.
#include "Tools/PlaceholderArt/PlaceholderArt.h"

#include "Packages/SpriteToolkit/SheetDescription.h"
#include "Platform/Transil/RuntimeApi.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace PlaceholderArt;

namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const PictureBook& GameBook()
{
    static const PictureBook book = [] {
        PictureBook read;
        std::string error;
        EXPECT_TRUE(ReadPictureBook(ReadAll(VEXIL_PLACEHOLDER_ART_PICTURES), read, error)) << error;
        return read;
    }();
    return book;
}

Atlas DrawList(const std::string& list, const PictureBook& book = GameBook())
{
    std::vector<SpriteRequest> sprites;
    std::string error;
    EXPECT_TRUE(ReadSpriteList(list, sprites, error)) << error;
    Atlas atlas;
    EXPECT_TRUE(DrawAtlas(sprites, book, ReadAll(kFontPath), atlas, error)) << error;
    return atlas;
}

PictureBook BookOf(const std::string& text)
{
    PictureBook book;
    std::string error;
    EXPECT_TRUE(ReadPictureBook(text, book, error)) << error;
    return book;
}

const uint8_t* PixelAt(const Atlas& atlas, int x, int y)
{
    return &atlas.pixels[(size_t(y) * size_t(atlas.width) + size_t(x)) * 4];
}

std::vector<uint8_t> CellPixels(const Atlas& atlas, const Frame& frame)
{
    std::vector<uint8_t> cell;
    for (int y = frame.y; y < frame.y + frame.height; ++y)
        cell.insert(cell.end(), PixelAt(atlas, frame.x, y), PixelAt(atlas, frame.x, y) + frame.width * 4);
    return cell;
}

const char kGameList[] =
    "# the hub\nGoldIcon\nDustIcon\nPowerIcon 48x48\r\nThoughtIcon\n\nBar_Fill 256x32\n"
    "Tile_Sword3 128x128\n";

TEST(PlaceholderArt, TheSameListGivesTheSameBytes)
{
    const Atlas first = DrawList(kGameList);
    const Atlas second = DrawList(kGameList);
    EXPECT_EQ(first.pixels, second.pixels);
    const std::vector<uint8_t> png = EncodePng(first);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png, EncodePng(second));
    EXPECT_EQ(SheetDescriptionText(first), SheetDescriptionText(second));

    // The PNG holds the atlas as drawn.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    EXPECT_EQ(int(image.width), first.width);
    EXPECT_EQ(int(image.height), first.height);
    EXPECT_EQ(decoded, first.pixels);
}

// The share of two cells' pixels that differ plainly (a channel by more than 48, colour weighed by coverage).
double ShareApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t apart = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        bool differs = std::abs(int(a[i + 3]) - int(b[i + 3])) > 48;
        for (int c = 0; c < 3 && !differs; ++c)
            differs = std::abs(a[i + c] * a[i + 3] - b[i + c] * b[i + 3]) / 255 > 48;
        apart += differs ? 1 : 0;
    }
    return double(apart) / double(a.size() / 4);
}

// A picture follows from the name alone: renaming one sprite changes its cell and no other. The board's tiles are
// told apart at a glance: each upgrade level of a sword, a staff and a shield, and each kind, differ in a good
// share of their pixels.
TEST(PlaceholderArt, AnotherNameGivesAnotherPicture)
{
    const Atlas base = DrawList("GoldIcon\nDustIcon\nPowerIcon\n");
    const Atlas renamed = DrawList("GoldIcon\nTile_Key\nPowerIcon\n");
    ASSERT_EQ(base.frames.size(), 3u);
    ASSERT_EQ(renamed.frames.size(), 3u);
    EXPECT_EQ(CellPixels(base, base.frames[0]), CellPixels(renamed, renamed.frames[0]));
    EXPECT_NE(CellPixels(base, base.frames[1]), CellPixels(renamed, renamed.frames[1]));
    EXPECT_EQ(CellPixels(base, base.frames[2]), CellPixels(renamed, renamed.frames[2]));

    std::string list;
    std::vector<std::string> names;
    for (const char* kind : {"Sword", "Staff", "Shield"}) {
        names.push_back(std::string("Tile_") + kind);
        for (int level = 1; level <= 11; ++level)
            names.push_back(std::string("Tile_") + kind + std::to_string(level));
    }
    for (const char* other :
         {"Tile_Key", "Tile_Crate", "Tile_Power", "Tile_Thought", "Tile_Wild", "Tile_KeyDouble", "Tile_KeyTriple"})
        names.push_back(other);
    for (const std::string& name : names)
        list += name + " 96x96\n";
    const Atlas tiles = DrawList(list);
    ASSERT_EQ(tiles.frames.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            const double apart = ShareApart(CellPixels(tiles, tiles.frames[i]), CellPixels(tiles, tiles.frames[j]));
            EXPECT_GT(apart, 0.02) << names[i] << " and " << names[j] << " look alike";
        }
    }
}

// The hue (degrees) most of a cell's coloured pixels share: the opaque, saturated pixels' hues, each counted
// within 7 degrees of its own, the best count's hue; -1 for a cell with no colour.
int DominantHue(const std::vector<uint8_t>& cell)
{
    std::vector<int> counts(360, 0);
    bool any = false;
    for (size_t p = 0; p + 3 < cell.size(); p += 4) {
        const int r = cell[p], g = cell[p + 1], b = cell[p + 2], a = cell[p + 3];
        const int high = std::max({r, g, b}), low = std::min({r, g, b});
        if (a < 200 || high < 60 || high - low < 0.25 * high)
            continue;
        const double span = high - low;
        double hue = high == r ? std::fmod((g - b) / span, 6.0) : high == g ? (b - r) / span + 2 : (r - g) / span + 4;
        const int degrees = (int(std::lround(hue * 60)) % 360 + 360) % 360;
        for (int d = -7; d <= 7; ++d)
            ++counts[size_t((degrees + d + 360) % 360)];
        any = true;
    }
    return any ? int(std::max_element(counts.begin(), counts.end()) - counts.begin()) : -1;
}

// The board's tiles wear the colours the lessons teach them by: every cell of a kind in the game's list (its
// plain tile, its levels, its doubles and triples) has its kind's colour as its dominant hue, the key's green and
// the shield's teal apart.
TEST(PlaceholderArt, EachTileKindWearsTheColourTheLessonsNameIt)
{
    const std::string list = ReadAll(std::string(VEXIL_GAME_ATLASES) + "/Shops.txt");
    const Atlas atlas = DrawList(list);
    ASSERT_FALSE(atlas.frames.empty());
    const struct {
        const char* kind;
        int hue;  // of #44BBFF, #FF4444, #66FF66, #00CC99, #FFCC80
    } kinds[] = {{"Tile_Sword", 202}, {"Tile_Staff", 0}, {"Tile_Key", 120}, {"Tile_Shield", 165}, {"Tile_Crate", 35}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        int cells = 0;
        for (const Frame& frame : atlas.frames) {
            const std::string rest = frame.name.substr(0, std::strlen(kind.kind)) == kind.kind
                                         ? frame.name.substr(std::strlen(kind.kind))
                                         : "-";
            if (rest.find_first_not_of("0123456789") != std::string::npos && rest != "Double" && rest != "Triple")
                continue;
            SCOPED_TRACE(frame.name);
            const int hue = DominantHue(CellPixels(atlas, frame));
            const int apart = std::abs(hue - kind.hue) % 360;
            EXPECT_LE(std::min(apart, 360 - apart), 10) << "dominant hue " << hue;
            ++cells;
        }
        EXPECT_GE(cells, 3);
    }
}

// The toolkit reads the sheet: one frame per sprite, in order, with its size; the frames lie inside the atlas
// without overlapping; each cell is drawn (opaque at its centre, in the name's colour or the label's ink) and its
// gap is left transparent.
TEST(PlaceholderArt, TheSheetReadsBackThroughTheToolkitOntoTheCells)
{
    static const bool started = [] {
        RuntimeApi::Initialize("Transil Root Domain");
        return true;
    }();
    (void)started;
    const Atlas atlas = DrawList(kGameList);
    EXPECT_EQ(atlas.width & (atlas.width - 1), 0);
    EXPECT_EQ(atlas.height & (atlas.height - 1), 0);
    const std::string text = SheetDescriptionText(atlas);
    const SpriteToolkit::SheetDescription sheet =
        SpriteToolkit::ReadSheetDescription(Transil::String::New(text.data(), text.size()));
    EXPECT_EQ(sheet.width, atlas.width);
    EXPECT_EQ(sheet.height, atlas.height);
    const std::vector<std::string> names = {"GoldIcon",    "DustIcon", "PowerIcon",
                                            "ThoughtIcon", "Bar_Fill", "Tile_Sword3"};
    const std::vector<std::pair<int, int>> sizes = {{64, 64}, {64, 64}, {48, 48}, {64, 64}, {256, 32}, {128, 128}};
    ASSERT_EQ(sheet.frames.size(), names.size());
    ASSERT_EQ(size_t(sheet.names->get_Count()), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ((*sheet.names)[int32_t(i)]->ToUtf8(), names[i]);
        const SpriteToolkit::SheetFrame& frame = sheet.frames[i];
        EXPECT_EQ(frame.region[2], sizes[i].first);
        EXPECT_EQ(frame.region[3], sizes[i].second);
        EXPECT_FALSE(frame.rotated);
        EXPECT_GE(frame.region[0], 1);
        EXPECT_GE(frame.region[1], 1);
        EXPECT_LE(frame.region[0] + frame.region[2], atlas.width - 1);
        EXPECT_LE(frame.region[1] + frame.region[3], atlas.height - 1);
        for (size_t j = 0; j < i; ++j) {
            const SpriteToolkit::SheetFrame& other = sheet.frames[j];
            const bool apart = frame.region[0] >= other.region[0] + other.region[2] ||
                               other.region[0] >= frame.region[0] + frame.region[2] ||
                               frame.region[1] >= other.region[1] + other.region[3] ||
                               other.region[1] >= frame.region[1] + frame.region[3];
            EXPECT_TRUE(apart) << names[j];
        }
        // The cell is drawn (a good share of it covered) and its gap row above is left transparent.
        int covered = 0;
        for (int y = frame.region[1]; y < frame.region[1] + frame.region[3]; ++y) {
            for (int x = frame.region[0]; x < frame.region[0] + frame.region[2]; ++x)
                covered += PixelAt(atlas, x, y)[3] > 128 ? 1 : 0;
        }
        EXPECT_GT(covered, frame.region[2] * frame.region[3] / 5);
        EXPECT_EQ(PixelAt(atlas, frame.region[0], frame.region[1] - 1)[3], 0);
    }
}

// A sprite the book marks smooth (drawn scaled up) is marked in the sheet and its edge pixels fill its gap, so
// that a filtered sample at its border reads the sprite; the sprite beside it keeps its transparent gap.
TEST(PlaceholderArt, SmoothSpritesRepeatTheirEdgesIntoTheirGap)
{
    const Atlas atlas = DrawList("Dimmer 16x16\nGlowback 32x32\nTile_Key\n");
    ASSERT_EQ(atlas.frames.size(), 3u);
    EXPECT_TRUE(atlas.frames[0].smooth);
    EXPECT_TRUE(atlas.frames[1].smooth);
    EXPECT_FALSE(atlas.frames[2].smooth);
    const std::string text = SheetDescriptionText(atlas);
    EXPECT_NE(text.find("n Dimmer\ns 2 2 16 16\nf 1\n~\n"), std::string::npos) << text;
    EXPECT_NE(text.find("n Tile_Key\ns "), std::string::npos);
    EXPECT_EQ(text.find("f 1", text.find("n Tile_Key")), std::string::npos) << text;
    const Frame& dimmer = atlas.frames[0];
    for (int x = dimmer.x - 2; x < dimmer.x + dimmer.width + 2; ++x) {
        for (int y : {dimmer.y - 2, dimmer.y - 1, dimmer.y + dimmer.height, dimmer.y + dimmer.height + 1}) {
            const uint8_t* p = PixelAt(atlas, x, y);
            EXPECT_EQ(p[0] + p[1] + p[2] + p[3], 4 * 255) << x << "," << y;
        }
    }
    const Frame& key = atlas.frames[2];
    for (int x = key.x - 2; x < key.x + key.width + 2; ++x)
        EXPECT_EQ(PixelAt(atlas, x, key.y - 1)[3], 0);
}

// A flat cell is its colour, opaque, with one white pixel at its lower-left corner and none elsewhere; its gap
// stays transparent, and the shapes beside it are drawn as ever.
TEST(PlaceholderArt, FlatCellsAreOneColourWithALowerLeftMarker)
{
    const PictureBook book = BookOf("Gold* kind=solid colour=#00FF00\nGoldIcon kind=coin icon=coin\n");
    const Atlas atlas = DrawList("Red 8x8 #ff0000\nGold Coin #E0b040\nGoldIcon\nBlue 16x8  #0000FF\n", book);
    ASSERT_EQ(atlas.frames.size(), 4u);
    EXPECT_EQ(atlas.frames[1].name, "Gold Coin");
    EXPECT_EQ(atlas.frames[1].width, 64);
    EXPECT_EQ(atlas.frames[3].width, 16);
    EXPECT_EQ(atlas.frames[3].height, 8);
    struct Flat {
        size_t frame;
        uint8_t rgb[3];
    };
    for (const Flat& flat : {Flat{0, {255, 0, 0}}, Flat{1, {0xE0, 0xB0, 0x40}}, Flat{3, {0, 0, 255}}}) {
        const Frame& frame = atlas.frames[flat.frame];
        SCOPED_TRACE(frame.name);
        int markers = 0, off = 0;
        for (int y = frame.y; y < frame.y + frame.height; ++y) {
            for (int x = frame.x; x < frame.x + frame.width; ++x) {
                const uint8_t* p = PixelAt(atlas, x, y);
                const bool corner = x == frame.x && y == frame.y + frame.height - 1;
                const uint8_t* want = corner ? nullptr : flat.rgb;
                const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
                markers += white ? 1 : 0;
                if (p[3] != 255 || (corner ? !white : (p[0] != want[0] || p[1] != want[1] || p[2] != want[2])))
                    ++off;
            }
        }
        EXPECT_EQ(markers, 1);
        EXPECT_EQ(off, 0);
        for (int x = frame.x - 1; x <= frame.x + frame.width; ++x) {
            EXPECT_EQ(PixelAt(atlas, x, frame.y - 1)[3], 0);
            EXPECT_EQ(PixelAt(atlas, x, frame.y + frame.height)[3], 0);
        }
    }
    // The picture between them keeps its look: the same cell as in a list of its own. A rule matching a flat
    // cell's name ("Gold Coin") leaves it flat.
    const Atlas alone = DrawList("GoldIcon\n", book);
    EXPECT_EQ(CellPixels(atlas, atlas.frames[2]), CellPixels(alone, alone.frames[0]));
}

TEST(PlaceholderArt, WrongListsAndFontsAreRefusedWithAReason)
{
    struct Case {
        const char* list;
        const char* error;
    };
    const Case kCases[] = {
        {"", "the list names no sprite"},
        {"# only a comment\n\n", "the list names no sprite"},
        {"A\nB\nA\n", "line 3: the name 'A' is listed twice"},
        {"A 4x64\n", "line 1: the size '4x64' is not WxH, each side 8 to 1024"},
        {"A 64x2000\n", "line 1: the size '64x2000' is not WxH, each side 8 to 1024"},
        {"A 64x\n", "line 1: the size '64x' is not WxH, each side 8 to 1024"},
        {"Bell\x07\n", "line 1: the name holds a control character"},
        {"A\nB 8x8 #ff00\n", "line 2: the colour '#ff00' is not #RRGGBB"},
        {"A 8x8 #gg0000\n", "line 1: the colour '#gg0000' is not #RRGGBB"},
        {"A 4x8 #ff0000\n", "line 1: the size '4x8' is not WxH, each side 8 to 1024"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.list);
        std::vector<SpriteRequest> sprites;
        std::string error;
        EXPECT_FALSE(ReadSpriteList(c.list, sprites, error));
        EXPECT_EQ(error, c.error);
    }
    const Case kBooks[] = {
        {"Tile_*\n", "line 1: the rule for 'Tile_*' gives no attribute"},
        {"# a comment\nTile_* kind\n", "line 2: 'kind' is not key=value"},
        {"Tile_* =tile\n", "line 1: '=tile' is not key=value"},
        {"Tile_* kind=tile\r\nTile_* kind=teapot\n", "line 2: the kind 'teapot' is not one the pictures know"},
        {"Tile_* kind=tile size=3\n", "line 1: no attribute 'size'"},
        {"Tile_* colour=#12345\n", "line 1: the colour '#12345' is not #RRGGBB"},
        {"Tile_* level=12\n", "line 1: the level '12' is not a number from 0 to 11"},
        {"Tile_* count=two\n", "line 1: the count 'two' is not a number from 0 to 3"},
        {"Tile_* icon=teapot\n", "line 1: the icon 'teapot' is not one the pictures know"},
    };
    for (const Case& c : kBooks) {
        SCOPED_TRACE(c.list);
        PictureBook book;
        std::string error;
        EXPECT_FALSE(ReadPictureBook(c.list, book, error));
        EXPECT_EQ(error, c.error);
    }
    std::vector<SpriteRequest> sprites;
    std::string error;
    ASSERT_TRUE(ReadSpriteList("GoldIcon\nTeapot\n", sprites, error));
    Atlas atlas;
    EXPECT_FALSE(DrawAtlas(sprites, GameBook(), ReadAll(kFontPath), atlas, error));
    EXPECT_EQ(error, "no picture for the sprite 'Teapot': no rule of the picture book gives it a kind");
    // A rule that matches without a kind does not make a picture either.
    ASSERT_TRUE(ReadSpriteList("Teapot\n", sprites, error));
    EXPECT_FALSE(DrawAtlas(sprites, BookOf("Tea* colour=#FFFFFF\n"), ReadAll(kFontPath), atlas, error));
    EXPECT_EQ(error, "no picture for the sprite 'Teapot': no rule of the picture book gives it a kind");
    ASSERT_TRUE(ReadSpriteList("GoldIcon\n", sprites, error));
    EXPECT_FALSE(DrawAtlas(sprites, GameBook(), "not a font", atlas, error));
    EXPECT_EQ(error, "FreeType cannot read the font (or it has no scalable size)");
    // More than a 4096 x 4096 atlas holds.
    std::string huge;
    for (int i = 0; i < 20; ++i)
        huge += "Big" + std::to_string(i) + " 1024x1024\n";
    ASSERT_TRUE(ReadSpriteList(huge, sprites, error));
    EXPECT_FALSE(DrawAtlas(sprites, BookOf("Big* kind=solid\n"), ReadAll(kFontPath), atlas, error));
    EXPECT_EQ(error, "the sprites do not fit an atlas of 4096 x 4096");
}

// The program: both files written, twice the same bytes; its refusals with their statuses.
TEST(PlaceholderArt, TheProgramWritesThePictureAndTheSheet)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vexil-placeholder-art-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "a");
    std::filesystem::create_directories(folder / "b");
    {
        std::ofstream list(folder / "list.txt", std::ios::binary);
        list << kGameList;
        std::ofstream book(folder / "book.txt", std::ios::binary);
        book << "GoldIcon shape=disc\n";
        std::ofstream thin(folder / "thin.txt", std::ios::binary);
        thin << "GoldIcon kind=coin icon=coin\n";
    }
    const std::string list = (folder / "list.txt").string();
    for (const char* out : {"a", "b"}) {
        const ChildProcessResult run =
            RunChildProcess({VEXIL_PLACEHOLDER_ART_PROGRAM, list, (folder / out).string(), "Hub"});
        EXPECT_EQ(run.status, 0) << run.output;
    }
    EXPECT_EQ(ReadAll((folder / "a" / "Hub.png").string()), ReadAll((folder / "b" / "Hub.png").string()));
    EXPECT_EQ(ReadAll((folder / "a" / "Hub.txt").string()), SheetDescriptionText(DrawList(kGameList)));

    struct Refusal {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Refusal kRefusals[] = {
        {{list, folder.string()}, 2, "usage: PlaceholderArt"},
        {{list, folder.string(), "a/b"}, 2, "the name 'a/b' is no file name"},
        {{list, folder.string(), "Hub", "--font"}, 2, "--font needs a file"},
        {{(folder / "missing.txt").string(), folder.string(), "Hub"}, 1, "cannot read the sprite list"},
        {{list, folder.string(), "Hub", "--font", list}, 1, "FreeType cannot read the font"},
        {{list, folder.string(), "Hub", "--pictures"}, 2, "--pictures needs a file"},
        {{list, folder.string(), "Hub", "--pictures", (folder / "missing.txt").string()},
         1,
         "cannot read the picture book"},
        {{list, folder.string(), "Hub", "--pictures", (folder / "book.txt").string()},
         1,
         "line 1: no attribute 'shape'"},
        {{list, folder.string(), "Hub", "--pictures", (folder / "thin.txt").string()},
         1,
         "no picture for the sprite 'DustIcon'"},
        {{list, (folder / "no" / "such").string(), "Hub"}, 1, "cannot write"},
    };
    for (const Refusal& r : kRefusals) {
        std::vector<std::string> command = {VEXIL_PLACEHOLDER_ART_PROGRAM};
        command.insert(command.end(), r.arguments.begin(), r.arguments.end());
        const ChildProcessResult run = RunChildProcess(command);
        EXPECT_EQ(run.status, r.status) << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << run.output;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The rules as the book says: '*' any run, '#' a run of digits that a value "#" takes, every matching rule
// adding its attributes, later ones winning.
TEST(PlaceholderArt, TheBooksRulesMatchWholeNames)
{
    const PictureBook book = BookOf(
        "Tile_* kind=tile colour=#101010\n"
        "Tile_Sword* icon=sword\n"
        "Tile_Sword# level=#\n"
        "Tile_*Double count=2\n"
        "*Mob*_Bat body=winged\n"
        "Sky kind=solid smooth=1\n");
    struct Case {
        const char* name;
        std::map<std::string, std::string> attributes;
    };
    const Case kCases[] = {
        {"Tile_Sword", {{"kind", "tile"}, {"colour", "#101010"}, {"icon", "sword"}}},
        {"Tile_Sword11", {{"kind", "tile"}, {"colour", "#101010"}, {"icon", "sword"}, {"level", "11"}}},
        {"Tile_SwordDouble", {{"kind", "tile"}, {"colour", "#101010"}, {"icon", "sword"}, {"count", "2"}}},
        {"Tile_Sword1x", {{"kind", "tile"}, {"colour", "#101010"}, {"icon", "sword"}}},
        {"Tile_Key", {{"kind", "tile"}, {"colour", "#101010"}}},
        {"RoomMobDead_Bat", {{"body", "winged"}}},
        {"RoomMob_Bats", {}},
        {"Sky", {{"kind", "solid"}, {"smooth", "1"}}},
        {"SkyHigh", {}},
        {"tile_Key", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeSprite(book, c.name), c.attributes);
    }
}

// A text detector: how closely a cell's brightness follows the brightness of the name's label as the tool writes
// it (its ink and halo), over the pixels the label covers: -1 when it covers too few to tell. A label written
// over a picture follows it closely.
double LabelLikeness(const std::vector<uint8_t>& cell, const std::vector<uint8_t>& label)
{
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
    int count = 0;
    for (size_t i = 0; i + 3 < cell.size(); i += 4) {
        if (label[i + 3] < 128)
            continue;
        // Both seen over middle grey.
        auto bright = [](const uint8_t* p) {
            const double luminance = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000.0;
            return (luminance * p[3] + 128.0 * (255 - p[3])) / 255.0;
        };
        const double a = bright(&cell[i]), b = bright(&label[i]);
        sumA += a, sumB += b, sumAA += a * a, sumBB += b * b, sumAB += a * b;
        ++count;
    }
    if (count < 16)
        return -1;
    const double covariance = sumAB / count - (sumA / count) * (sumB / count);
    const double varianceA = sumAA / count - (sumA / count) * (sumA / count);
    const double varianceB = sumBB / count - (sumB / count) * (sumB / count);
    if (varianceA <= 1e-6 || varianceB <= 1e-6)
        return 0;
    return std::fabs(covariance / std::sqrt(varianceA * varianceB));
}

// Every list of the game draws: each of its sprites has a picture, the same list twice gives the same bytes, and
// no cell but a text sprite's holds its name: each is compared with the tool's own writing of the name at its
// place, and none follows it (the same writing laid over the picture does).
TEST(PlaceholderArt, EveryGameSpriteHasAPictureWithNoTextInIt)
{
    const PictureBook labels = BookOf("* kind=label\n");
    std::vector<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(VEXIL_GAME_ATLASES)) {
        if (entry.path().extension() == ".txt")
            lists.push_back(entry.path());
    }
    std::sort(lists.begin(), lists.end());
    ASSERT_GE(lists.size(), 10u);
    size_t pictures = 0;
    for (const std::filesystem::path& path : lists) {
        SCOPED_TRACE(path.filename().string());
        const std::string list = ReadAll(path.string());
        std::vector<SpriteRequest> sprites;
        std::string error;
        ASSERT_TRUE(ReadSpriteList(list, sprites, error)) << error;
        const Atlas atlas = DrawList(list);
        ASSERT_FALSE(atlas.frames.empty());
        EXPECT_EQ(EncodePng(atlas), EncodePng(DrawList(list)));
        const Atlas written = DrawList(list, labels);
        ASSERT_EQ(written.frames.size(), atlas.frames.size());
        for (size_t i = 0; i < atlas.frames.size(); ++i) {
            const Frame& frame = atlas.frames[i];
            // A flat cell is its colour; a label is text.
            if (sprites[i].flat || DescribeSprite(GameBook(), frame.name)["kind"] == "label")
                continue;
            SCOPED_TRACE(frame.name);
            const std::vector<uint8_t> cell = CellPixels(atlas, frame);
            const std::vector<uint8_t> label = CellPixels(written, written.frames[i]);
            const double likeness = LabelLikeness(cell, label);
            EXPECT_LT(likeness, 0.5);
            if (likeness < 0)
                continue;
            // The detector sees the name when it is written over the picture.
            std::vector<uint8_t> over = cell;
            for (size_t p = 0; p + 3 < over.size(); p += 4) {
                const int a = label[p + 3];
                for (int c = 0; c < 4; ++c)
                    over[p + size_t(c)] = uint8_t((label[p + size_t(c)] * a + over[p + size_t(c)] * (255 - a)) / 255);
            }
            EXPECT_GT(LabelLikeness(over, label), 0.8);
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 300u);
}

}  // namespace
