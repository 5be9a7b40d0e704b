// The stand-in atlases: the same list gives the same bytes, another name another picture, the sheet reads back
// through the sprite toolkit's own reader onto the cells drawn, and lists, fonts and command lines that are wrong
// are refused with a reason.
#include "Tools/PlaceholderArt/PlaceholderArt.h"

#include "Packages/SpriteToolkit/SheetDescription.h"
#include "Platform/Transil/RuntimeApi.h"
#include "TestSupport/ChildProcess.h"

#include <gtest/gtest.h>
#include <png.h>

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

Atlas DrawList(const std::string& list)
{
    std::vector<SpriteRequest> sprites;
    std::string error;
    EXPECT_TRUE(ReadSpriteList(list, sprites, error)) << error;
    Atlas atlas;
    EXPECT_TRUE(DrawAtlas(sprites, ReadAll(kFontPath), atlas, error)) << error;
    return atlas;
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
    "# the hub\nGoldIcon\nDustIcon\nPowerIcon 48x48\r\nThoughtIcon\n\nPlayer Bar 256x32\n"
    "Sea Tile 128x128\n";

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

// Each name has its colour and shape from the name alone: renaming one sprite changes its cell and no other,
// and distinct names of one list look distinct.
TEST(PlaceholderArt, AnotherNameGivesAnotherPicture)
{
    const Atlas base = DrawList("GoldIcon\nDustIcon\nPowerIcon\n");
    const Atlas renamed = DrawList("GoldIcon\nDustIcon2\nPowerIcon\n");
    ASSERT_EQ(base.frames.size(), 3u);
    ASSERT_EQ(renamed.frames.size(), 3u);
    EXPECT_EQ(CellPixels(base, base.frames[0]), CellPixels(renamed, renamed.frames[0]));
    EXPECT_NE(CellPixels(base, base.frames[1]), CellPixels(renamed, renamed.frames[1]));
    EXPECT_EQ(CellPixels(base, base.frames[2]), CellPixels(renamed, renamed.frames[2]));

    const char* const kNames[] = {"GoldIcon", "DustIcon", "PowerIcon", "ThoughtIcon", "Chest",
                                  "Lock",     "Sword",    "Staff",     "Shield",      "Fireball"};
    std::set<std::vector<uint8_t>> looks;
    for (const char* name : kNames) {
        uint8_t colour[3];
        NameColour(name, colour);
        looks.insert({colour[0], colour[1], colour[2], uint8_t(NameShape(name))});
        EXPECT_GE(NameShape(name), 0);
        EXPECT_LE(NameShape(name), 4);
    }
    EXPECT_EQ(looks.size(), std::size(kNames));
}

// A sprite listed "like" another keeps its own name, size and shape and takes the other's colour: its fill shows
// in it and its own colour nowhere; the same line without the "like" draws it in its own.
TEST(PlaceholderArt, ASpriteLikeAnotherTakesItsColour)
{
    std::vector<SpriteRequest> sprites;
    std::string error;
    ASSERT_TRUE(
        ReadSpriteList("Shield1 96x96\nShield10 96x96 like Shield1\nShield11  like  Shield1 \n", sprites, error))
        << error;
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[1].name, "Shield10");
    EXPECT_EQ(sprites[1].width, 96);
    EXPECT_EQ(sprites[1].colourOf, "Shield1");
    EXPECT_EQ(sprites[2].name, "Shield11");
    EXPECT_EQ(sprites[2].width, 64);
    EXPECT_EQ(sprites[2].colourOf, "Shield1");
    EXPECT_TRUE(sprites[0].colourOf.empty());

    uint8_t family[3], own[3];
    NameColour("Shield1", family);
    NameColour("Shield10", own);
    ASSERT_NE(std::vector<uint8_t>(family, family + 3), std::vector<uint8_t>(own, own + 3));
    const auto countColour = [](const Atlas& atlas, const Frame& frame, const uint8_t rgb[3]) {
        int count = 0;
        for (int y = frame.y; y < frame.y + frame.height; ++y) {
            for (int x = frame.x; x < frame.x + frame.width; ++x) {
                const uint8_t* p = PixelAt(atlas, x, y);
                count += p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2] && p[3] == 255;
            }
        }
        return count;
    };
    const Atlas like = DrawList("Shield1 96x96\nShield10 96x96 like Shield1\n");
    ASSERT_EQ(like.frames.size(), 2u);
    EXPECT_EQ(like.frames[1].name, "Shield10");
    EXPECT_GT(countColour(like, like.frames[1], family), 500);
    EXPECT_EQ(countColour(like, like.frames[1], own), 0);
    const Atlas plain = DrawList("Shield1 96x96\nShield10 96x96\n");
    EXPECT_EQ(countColour(plain, plain.frames[1], family), 0);
    EXPECT_GT(countColour(plain, plain.frames[1], own), 500);
    EXPECT_EQ(CellPixels(like, like.frames[0]), CellPixels(plain, plain.frames[0]));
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
    const std::vector<std::string> names = {"GoldIcon",    "DustIcon",   "PowerIcon",
                                            "ThoughtIcon", "Player Bar", "Sea Tile"};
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
        const uint8_t* centre =
            PixelAt(atlas, frame.region[0] + frame.region[2] / 2, frame.region[1] + frame.region[3] / 2);
        EXPECT_EQ(centre[3], 255);
        // The gap row above the cell is transparent.
        EXPECT_EQ(PixelAt(atlas, frame.region[0], frame.region[1] - 1)[3], 0);
        // Somewhere the fill shows in the name's colour, and the label's ink (black or white) is written.
        uint8_t colour[3];
        NameColour(names[i], colour);
        bool fillSeen = false, inkSeen = false;
        for (int y = frame.region[1]; y < frame.region[1] + frame.region[3]; ++y) {
            for (int x = frame.region[0]; x < frame.region[0] + frame.region[2]; ++x) {
                const uint8_t* p = PixelAt(atlas, x, y);
                fillSeen = fillSeen || (p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2] && p[3] == 255);
                inkSeen = inkSeen || (p[3] == 255 && p[0] == p[1] && p[1] == p[2] && (p[0] < 16 || p[0] > 239));
            }
        }
        EXPECT_TRUE(fillSeen);
        EXPECT_TRUE(inkSeen);
    }
}

// A flat cell is its colour, opaque, with one white pixel at its lower-left corner and none elsewhere; its gap
// stays transparent, and the shapes beside it are drawn as ever.
TEST(PlaceholderArt, FlatCellsAreOneColourWithALowerLeftMarker)
{
    const Atlas atlas = DrawList("Red 8x8 #ff0000\nGold Coin #E0b040\nGoldIcon\nBlue 16x8  #0000FF\n");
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
    // The shape between them keeps its look: the same cell as in a list of its own.
    const Atlas alone = DrawList("GoldIcon\n");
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
        {"A\nB 8x8 #ff0000 like A\n", "line 2: a flat cell is drawn like no other"},
        {"A 4x8 like B\n", "line 1: the size '4x8' is not WxH, each side 8 to 1024"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.list);
        std::vector<SpriteRequest> sprites;
        std::string error;
        EXPECT_FALSE(ReadSpriteList(c.list, sprites, error));
        EXPECT_EQ(error, c.error);
    }
    std::vector<SpriteRequest> sprites;
    std::string error;
    ASSERT_TRUE(ReadSpriteList("A\n", sprites, error));
    Atlas atlas;
    EXPECT_FALSE(DrawAtlas(sprites, "not a font", atlas, error));
    EXPECT_EQ(error, "FreeType cannot read the font (or it has no scalable size)");
    // More than a 4096 x 4096 atlas holds.
    std::string huge;
    for (int i = 0; i < 20; ++i)
        huge += "Big" + std::to_string(i) + " 1024x1024\n";
    ASSERT_TRUE(ReadSpriteList(huge, sprites, error));
    EXPECT_FALSE(DrawAtlas(sprites, ReadAll(kFontPath), atlas, error));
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

}  // namespace
