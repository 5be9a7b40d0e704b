#pragma once
// The game's stand-in atlases: every sprite name of a list becomes a picture of what it names, drawn with Cairo
// from the picture book's description of it (Pictures.txt: rules matched against the name), packed into one
// RGBA picture, with the sheet description the sprite toolkit reads (Packages/SpriteToolkit/SheetDescription.h:
// "w", "h", "~", then "n" name, "s" region per frame, and "f 1" for a frame drawn to be filtered smoothly). The
// picture follows from the name and the book alone, so a name keeps its look when the list changes, and the same
// list, book and font give the same bytes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PlaceholderArt {

// One sprite of the list: its name, its size in pixels, and for a flat cell its colour.
struct SpriteRequest {
    std::string name;
    int width = 0;
    int height = 0;
    bool flat = false;
    uint8_t colour[3] = {0, 0, 0};
};

// The list file's form: one sprite a line, "name", "name WxH" (the size, each side 8 to 1024; default 64x64),
// either followed by "#RRGGBB" for a flat cell; blank lines and lines starting with '#' are skipped, a trailing
// '\r' dropped. False, with error naming the line, for an empty name, a size out of range, a colour that is not
// six hex digits, a name used twice, a name holding a control character, or no sprite at all.
bool ReadSpriteList(const std::string& text, std::vector<SpriteRequest>& sprites, std::string& error);

// The picture book: one rule a line, "<pattern> <key>=<value> ...". A pattern matches a whole name: '*' any run
// of characters, '#' a run of one or more digits, anything else itself. Every rule that matches a name adds its
// attributes in the book's order, a later rule's value replacing an earlier one's; a value "#" takes the digits
// the pattern's first '#' matched. The attributes say what is drawn: "kind" (tile, coin, figure, stall,
// landscape, button, panel, banner, bar, glow, solid, icon, hull, room, deck, mast, sail, hoist, bust, balloon,
// map, or label: the sprite is text, its name written), and by kind an icon, body, pose, hat, weapon, layer,
// feature, sign, level, count and colours (Pictures.cpp); "smooth=1" marks a sprite drawn scaled up, filtered
// smoothly. Blank lines and lines starting with '#' are skipped.
struct PictureRule {
    std::string pattern;
    std::vector<std::pair<std::string, std::string>> attributes;
};

struct PictureBook {
    std::vector<PictureRule> rules;
};

// False, with error naming the line, for a rule with no attribute, a token that is no key=value, a key the
// pictures do not know or a value the key does not take.
bool ReadPictureBook(const std::string& text, PictureBook& book, std::string& error);

// The attributes the book gives a name (empty when no rule matches it).
std::map<std::string, std::string> DescribeSprite(const PictureBook& book, const std::string& name);

struct Frame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // in pixels, y from the picture's top row
    bool smooth = false;                      // drawn scaled: filtered smoothly, its edge pixels repeated into its gap
};

struct Atlas {
    int width = 0, height = 0;    // powers of two
    std::vector<uint8_t> pixels;  // RGBA, top row first
    std::vector<Frame> frames;    // in the list's order
};

// Packs the sprites in list order on shelves (the atlas width: the smallest power of two of at least 256 that
// holds the widest, the height the power of two the shelves need, at most 4096) and draws each on a transparent
// cell as the book describes it; a "label" sprite is its name in DejaVu (FreeType) across the middle, shrunk to
// fit; a flat cell is its colour, opaque, with one white pixel at its lower-left corner (so that a flip, a slice
// or a tile shows where it is). False, with error, for a sprite the book gives no kind, a font FreeType cannot
// read or sprites that do not fit 4096 x 4096.
bool DrawAtlas(const std::vector<SpriteRequest>& sprites, const PictureBook& book, const std::string& fontBytes,
               Atlas& atlas, std::string& error);

// The sheet description of the atlas's frames.
std::string SheetDescriptionText(const Atlas& atlas);
// The atlas as the bytes of an 8-bit RGBA PNG file (no time stamp: the same atlas, the same bytes). Empty when
// the encoder fails.
std::vector<uint8_t> EncodePng(const Atlas& atlas);

}  // namespace PlaceholderArt
