#pragma once
// The game's stand-in atlases: every sprite name of a list becomes a shape in a colour of its own with the name
// written across it, packed into one RGBA picture, with the sheet description the sprite toolkit reads
// (Packages/SpriteToolkit/SheetDescription.h: "w", "h", "~", then "n" name, "s" region per frame). The shape and
// colour follow from the name alone (a hash of its bytes), so a name keeps its look when the list changes, and
// the same list and font give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace PlaceholderArt {

// One sprite of the list: its name, its size in pixels, for a flat cell its colour, and the name whose colour its
// shape takes (empty: its own).
struct SpriteRequest {
    std::string name;
    int width = 0;
    int height = 0;
    bool flat = false;
    uint8_t colour[3] = {0, 0, 0};
    std::string colourOf;
};

// The list file's form: one sprite a line, "name", "name WxH" (the size, each side 8 to 1024; default 64x64),
// either followed by "#RRGGBB" for a flat cell or by "like <other>" for a shape in the colour <other> (one word)
// is drawn in, so that the later members of a family look like the first; blank lines and lines starting with '#'
// are skipped, a trailing '\r' dropped. False, with error naming the line, for an empty name, a size out of range,
// a colour that is not six hex digits, a flat cell with a "like", a name used twice, a name holding a control
// character, or no sprite at all.
bool ReadSpriteList(const std::string& text, std::vector<SpriteRequest>& sprites, std::string& error);

struct Frame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // in pixels, y from the picture's top row
};

struct Atlas {
    int width = 0, height = 0;    // powers of two
    std::vector<uint8_t> pixels;  // RGBA, top row first
    std::vector<Frame> frames;    // in the list's order
};

// Packs the sprites in list order on shelves (the atlas width: the smallest power of two of at least 256 that
// holds the widest, the height the power of two the shelves need, at most 4096) and draws each: a shape (disc,
// rounded square, diamond, triangle, hexagon) filled with the name's colour on a transparent cell, outlined
// darker, and the name in DejaVu (FreeType) across the middle, shrunk to fit; a flat cell is its colour, opaque,
// with one white pixel at its lower-left corner (so that a flip, a slice or a tile shows where it is). False,
// with error, for a font FreeType cannot read or sprites that do not fit 4096 x 4096.
bool DrawAtlas(const std::vector<SpriteRequest>& sprites, const std::string& fontBytes, Atlas& atlas,
               std::string& error);

// The sheet description of the atlas's frames.
std::string SheetDescriptionText(const Atlas& atlas);
// The atlas as the bytes of an 8-bit RGBA PNG file (no time stamp: the same atlas, the same bytes). Empty when
// the encoder fails.
std::vector<uint8_t> EncodePng(const Atlas& atlas);

// The colour a name is drawn in (RGB; a sprite listed "like" another takes the other's), and its shape (0 to 4), for the tests and the game's checks.
void NameColour(const std::string& name, uint8_t rgb[3]);
int NameShape(const std::string& name);

}  // namespace PlaceholderArt
