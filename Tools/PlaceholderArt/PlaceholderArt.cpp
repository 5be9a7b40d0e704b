/*
 * Turns a text list of sprite names into an atlas picture and the text that says where each sprite
 * lies in it. ReadSpriteList parses the list into requests, DrawAtlas packs and paints them, and
 * SheetDescriptionText and EncodePng then turn the finished Atlas into output. A sprite is either
 * a flat coloured cell or a shape with its name written over it, the shape and colour coming from
 * a hash of a name, so the same list looks the same on every run. The drawing functions share the
 * atlas's RGBA buffer, four bytes to a pixel, and each keeps inside its own cell. Frames stay in
 * the order of the requests, because DrawAtlas matches the two by index.
 */
#include "Tools/PlaceholderArt/PlaceholderArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace PlaceholderArt {

namespace {

// The side used for both width and height when a line of the list gives no size.
constexpr int kDefaultSide = 64;
constexpr int kMinSide = 8;
constexpr int kMaxSide = 1024;
constexpr int kGap = 2;  // transparent pixels around each cell, so that filtering does not bleed
// This lower limit holds for the width alone; a short list can give an atlas of less height.
constexpr int kMinAtlasSide = 256;
constexpr int kMaxAtlasSide = 4096;
constexpr int kOutline = 2;
// Sixteen samples a pixel, so DrawShape knows coverage in sixteenths.
constexpr int kSubsamples = 4;  // per axis

// The bytes are taken as unsigned, so those above 0x7F are not sign-extended, and the
// multiplication is meant to wrap at 32 bits. The low 16 bits choose the hue, the next 8 the
// saturation and the top 8 the shape; any change here alters the look of the sprites.
uint32_t HashName(const std::string& name)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// A power of two is returned as it is: 256 stays 256 and 257 becomes 512. The result is never
// below 1.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// The limit of five digits keeps std::stoi from throwing on a huge number. "side" is written
// before the range is checked, so it means something only when the answer is true.
bool ReadSide(const std::string& text, int& side)
{
    if (text.empty() || text.size() > 5)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    side = std::stoi(text);
    return side >= kMinSide && side <= kMaxSide;
}

// Each component is stored as soon as it is read, so a failure on a later digit leaves the earlier
// ones changed. "#FF8000" gives 255, 128, 0.
bool ReadHexColour(const std::string& text, uint8_t rgb[3])
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (int c = 0; c < 3; ++c) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char digit = text[size_t(1 + 2 * c + k)];
            const int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                               : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                               : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                              : -1;
            if (nibble < 0)
                return false;
            value = value * 16 + nibble;
        }
        rgb[c] = uint8_t(value);
    }
    return true;
}

// Whether the point (normalised to the shape's half extents, -1..1 from its centre) lies in the shape.
bool InsideShape(int shape, float x, float y)
{
    // The absolute values fold the point into one quarter, which serves the symmetrical shapes;
    // the triangle also needs y with its sign.
    const float ax = std::fabs(x), ay = std::fabs(y);
    switch (shape) {
    case 0:  // disc
        return x * x + y * y <= 1.0f;
    case 1: {  // rounded square, corners of a quarter of the side
        constexpr float r = 0.35f;
        if (ax > 1.0f || ay > 1.0f)
            return false;
        if (ax <= 1.0f - r || ay <= 1.0f - r)
            return true;
        // Only the corner squares get this far, and there the distance from the arc's centre
        // decides. At (0.9, 0.9) dx and dy are 0.25, and 0.125 is more than 0.1225, so the point
        // is outside.
        const float dx = ax - (1.0f - r), dy = ay - (1.0f - r);
        return dx * dx + dy * dy <= r * r;
    }
    case 2:  // diamond
        return ax + ay <= 1.0f;
    case 3:  // triangle, apex up (y grows downwards)
        // The half width grows evenly from 0 at the top to 0.5 in the middle and 1 at the bottom.
        return y <= 1.0f && y >= -1.0f && ax <= (y + 1.0f) * 0.5f;
    default:  // hexagon, points up and down
        // The upright sides stand at 0.9 and run to half the height, from where the slopes climb
        // to the points at ay = 1.
        return ax <= 0.9f && 0.5f * ax / 0.9f + ay <= 1.0f;
    }
}

// Malformed input never stops the decoding: it yields a '?' and moves on by a single byte, so that
// the next good character is still found.
std::vector<uint32_t> DecodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading byte's high bits give the length, and 0 marks a byte that cannot start a
        // character. For the bytes C3 A9, C3 >> 5 is 6, so the length is 2, and 3 << 6 | 0x29
        // gives 0xE9.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (length == 0 || i + size_t(length) > text.size()) {
            codes.push_back('?');
            ++i;
            continue;
        }
        uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        bool good = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            good = good && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        codes.push_back(good ? code : '?');
        i += good ? size_t(length) : 1;
    }
    return codes;
}

// Owns both handles, so that every early return in DrawAtlas releases them. The face goes first,
// because closing the library destroys the faces still open in it.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

// The label's pen width at the face's current size, in pixels.
int MeasureLabel(FT_Face face, const std::vector<uint32_t>& codes)
{
    // Advances are in 64ths of a pixel, and the sum is rounded up: 65 counts as 2 pixels. A glyph
    // that does not load adds nothing, just as StampLabel skips it without moving the pen.
    long width = 0;
    for (uint32_t code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0)
            width += face->glyph->advance.x;
    }
    return int((width + 63) / 64);
}

// Blends the glyphs of the label in the colour over the cell, the pen starting at (penX, baseline) moved by (dx,
// dy), clipped to the cell.
void StampLabel(FT_Face face, const std::vector<uint32_t>& codes, Atlas& atlas, const Frame& cell, int penX,
                int baseline, int dx, int dy, const uint8_t colour[3])
{
    for (uint32_t code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // The bitmap's offsets are relative to the pen on the baseline. bitmap_top counts upwards
        // while y grows downwards, hence the subtraction.
        const int left = penX + dx + face->glyph->bitmap_left;
        const int top = baseline + dy - face->glyph->bitmap_top;
        for (int row = 0; row < int(bitmap.rows); ++row) {
            const int y = top + row;
            // Clipping is done pixel by pixel, because a label at the smallest size may still be
            // wider than its cell and must not run into a neighbour.
            if (y < cell.y || y >= cell.y + cell.height)
                continue;
            for (int column = 0; column < int(bitmap.width); ++column) {
                const int x = left + column;
                if (x < cell.x || x >= cell.x + cell.width)
                    continue;
                // Rows are "pitch" bytes apart, which may differ from the bitmap's width.
                const int coverage = bitmap.buffer[ptrdiff_t(row) * bitmap.pitch + column];
                if (coverage == 0)
                    continue;
                uint8_t* pixel = &atlas.pixels[(size_t(y) * size_t(atlas.width) + size_t(x)) * 4];
                // The 127 rounds to the nearest value: 255 over 0 at a coverage of 128 gives 128.
                for (int c = 0; c < 3; ++c)
                    pixel[c] = uint8_t((colour[c] * coverage + pixel[c] * (255 - coverage) + 127) / 255);
                // Taking the larger alpha keeps an opaque fill opaque and still makes the text
                // visible where it lies beside the shape.
                pixel[3] = uint8_t(std::max<int>(pixel[3], coverage));
            }
        }
        penX += int(face->glyph->advance.x / 64);
    }
}

// The label centred in the cell, shrunk to fit its width (down to 6 pixels, then clipped): a one-pixel halo in
// the halo colour first, so that it reads over the fill and beside the shape alike, then the ink.
void DrawLabel(FT_Face face, const std::vector<uint32_t>& codes, Atlas& atlas, const Frame& cell, const uint8_t ink[3],
               const uint8_t halo[3])
{
    // A cell 64 high starts at 16 pixels, one 40 high at 10, and anything under 28 goes straight
    // to 6.
    int size = std::clamp(cell.height / 4, 6, 16);
    for (; size > 6; --size) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        // The 4 leaves two pixels free on each side, matching the smallest left margin given to
        // penX below.
        if (MeasureLabel(face, codes) <= cell.width - 4)
            break;
    }
    // Needed when the loop runs down to 6, or never runs at all, since that size has not been set
    // on the face yet.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    const int width = MeasureLabel(face, codes);
    const int ascender = int(face->size->metrics.ascender / 64);
    const int descender = int(face->size->metrics.descender / 64);
    const int penX = cell.x + std::max(2, (cell.width - width) / 2);
    // The descender is negative, so the sum centres the whole line of text. With a height of 64,
    // an ascender of 15 and a descender of -4 the baseline is at 37, and the text spans 22 to 41.
    const int baseline = cell.y + (cell.height + ascender + descender) / 2;
    // Eight stamps, one for each neighbouring offset, make the halo. The ink must come last, or
    // the halo would cover it.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                StampLabel(face, codes, atlas, cell, penX, baseline, dx, dy, halo);
        }
    }
    StampLabel(face, codes, atlas, cell, penX, baseline, 0, 0, ink);
}

// The cell in its colour, opaque, and its marker: the bottom row's first pixel white.
void DrawFlatCell(Atlas& atlas, const Frame& cell, const uint8_t colour[3])
{
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            uint8_t* pixel = &atlas.pixels[(size_t(cell.y + y) * size_t(atlas.width) + size_t(cell.x + x)) * 4];
            const bool marker = x == 0 && y == cell.height - 1;
            for (int c = 0; c < 3; ++c)
                pixel[c] = marker ? 255 : colour[c];
            pixel[3] = 255;
        }
    }
}

// Each sample falls in the inner shape, in the border around it or outside, and the counts give
// the pixel its colour and alpha. The inner shape is the same one scaled down by kOutline on each
// side, and the border is half as bright as the fill.
void DrawShape(Atlas& atlas, const Frame& cell, const uint8_t fill[3])
{
    const int shape = NameShape(cell.name);
    const uint8_t outline[3] = {uint8_t(fill[0] / 2), uint8_t(fill[1] / 2), uint8_t(fill[2] / 2)};
    const float halfWidth = cell.width * 0.5f, halfHeight = cell.height * 0.5f;
    // The lower bound of 1 keeps the divisions below from meeting zero or a negative extent in a
    // tiny cell.
    const float innerX = std::max(1.0f, halfWidth - kOutline), innerY = std::max(1.0f, halfHeight - kOutline);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            int inner = 0, border = 0;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    // Samples sit at the middle of their sub-squares, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel, measured from the cell's centre.
                    const float px = x + (sx + 0.5f) / kSubsamples - halfWidth;
                    const float py = y + (sy + 0.5f) / kSubsamples - halfHeight;
                    if (InsideShape(shape, px / innerX, py / innerY))
                        ++inner;
                    else if (InsideShape(shape, px / halfWidth, py / halfHeight))
                        ++border;
                }
            }
            const int covered = inner + border;
            if (covered == 0)
                continue;
            uint8_t* pixel = &atlas.pixels[(size_t(cell.y + y) * size_t(atlas.width) + size_t(cell.x + x)) * 4];
            // The colour averages the covered samples only, so edges do not darken, and alpha
            // alone carries the coverage. With 6 inner and 2 border samples, a fill of 200 gives
            // (1200 + 200 + 4) / 8 = 175 and an alpha of 128.
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t((fill[c] * inner + outline[c] * border + covered / 2) / covered);
            pixel[3] = uint8_t((255 * covered + kSubsamples * kSubsamples / 2) / (kSubsamples * kSubsamples));
        }
    }
}

// Shelf packing at the width; the height the shelves need.
int Pack(const std::vector<SpriteRequest>& sprites, int width, std::vector<Frame>& frames)
{
    // Sprites are placed in the order given, without sorting, so frames[i] belongs to sprites[i].
    // Sprites of 64 x 64 take 68 x 68 with their gaps: at a width of 256 three share a shelf, the
    // fourth starts a new one at y = 68, and the height is 136.
    frames.clear();
    int x = 0, y = 0, shelf = 0;
    for (const SpriteRequest& sprite : sprites) {
        const int w = sprite.width + 2 * kGap, h = sprite.height + 2 * kGap;
        // The width must be at least that of the widest sprite with its gaps, as DrawAtlas
        // ensures; a wider one would still be placed and stick out.
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // The frame is the sprite alone, with the gap left outside it.
        frames.push_back({sprite.name, x + kGap, y + kGap, sprite.width, sprite.height});
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

// libpng's write callback: the io pointer is the vector that EncodePng registers, and each chunk
// is appended to it.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

void NameColour(const std::string& name, uint8_t rgb[3])
{
    const uint32_t hash = HashName(name);
    // The hue runs from 0 up to but not including 6, one unit for each sector of the colour wheel:
    // 0x8000 gives 3.0.
    const float hue = float(hash & 0xFFFF) / 65536.0f * 6.0f;
    // Saturation stays between 0.55 and 0.95, so no name comes out grey.
    const float saturation = 0.55f + float((hash >> 16) & 0xFF) / 255.0f * 0.4f;
    const float value = 0.9f;
    const int sector = int(hue) % 6;
    const float f = hue - std::floor(hue);
    const float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    // These are the values for sector 0, which the switch leaves alone; the other sectors reorder
    // the same four levels.
    float r = value, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    case 5:
        r = value, g = p, b = q;
        break;
    default:
        break;
    }
    rgb[0] = uint8_t(std::lround(r * 255));
    rgb[1] = uint8_t(std::lround(g * 255));
    rgb[2] = uint8_t(std::lround(b * 255));
}

// The result, 0 to 4, is the shape number InsideShape switches on.
int NameShape(const std::string& name) { return int((HashName(name) >> 24) % 5); }

// A line is a name, then optionally a size, then optionally either "#RRGGBB" or "like" and another
// name. It is read from the right, because the name itself may hold blanks. On failure "sprites"
// still holds the lines read so far, so it should be used only when the answer is true.
bool ReadSpriteList(const std::string& text, std::vector<SpriteRequest>& sprites, std::string& error)
{
    sprites.clear();
    std::set<std::string> seen;
    size_t start = 0;
    for (int line = 1; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        const size_t first = entry.find_first_not_of(" \t");
        if (first == std::string::npos || entry[first] == '#')
            continue;
        // With both ends trimmed, a character always follows the last blank, which the reads of
        // last + 1 below depend on.
        entry = entry.substr(first, entry.find_last_not_of(" \t") + 1 - first);
        SpriteRequest sprite{entry, kDefaultSide, kDefaultSide};
        size_t last = entry.find_last_of(" \t");
        if (last != std::string::npos) {
            // Finds the word before the last one. In "Big Door like Gate" that is "like", leaving
            // "Big Door" as the name and "Gate" as colourOf. A line of just "like Gate" has no
            // blank before the keyword and stays a plain name.
            const size_t keywordEnd = entry.find_last_not_of(" \t", last);
            const size_t keywordStart =
                keywordEnd == std::string::npos ? std::string::npos : entry.find_last_of(" \t", keywordEnd);
            if (keywordStart != std::string::npos &&
                entry.compare(keywordStart + 1, keywordEnd - keywordStart, "like") == 0) {
                sprite.colourOf = entry.substr(last + 1);
                // The suffix is cut off and "last" found again, so that a size in front of it is
                // still recognised, as in "Door 32x48 like Gate".
                entry = entry.substr(0, entry.find_last_not_of(" \t", keywordStart) + 1);
                sprite.name = entry;
                last = entry.find_last_of(" \t");
            }
        }
        if (last != std::string::npos && entry[last + 1] == '#') {
            const std::string colour = entry.substr(last + 1);
            if (!ReadHexColour(colour, sprite.colour)) {
                error = "line " + std::to_string(line) + ": the colour '" + colour + "' is not #RRGGBB";
                return false;
            }
            if (!sprite.colourOf.empty()) {
                error = "line " + std::to_string(line) + ": a flat cell is drawn like no other";
                return false;
            }
            sprite.flat = true;
            entry = entry.substr(0, entry.find_last_not_of(" \t", last) + 1);
            sprite.name = entry;
            last = entry.find_last_of(" \t");
        }
        if (last != std::string::npos) {
            const std::string size = entry.substr(last + 1);
            const size_t cross = size.find('x');
            // Only a last word that starts with a digit and holds an 'x' is taken as a size, so
            // "Red Box" stays a name. Once taken as one, a bad size is an error and not part of
            // the name.
            if (cross != std::string::npos && !size.empty() && size[0] >= '0' && size[0] <= '9') {
                if (!ReadSide(size.substr(0, cross), sprite.width) ||
                    !ReadSide(size.substr(cross + 1), sprite.height)) {
                    error = "line " + std::to_string(line) + ": the size '" + size + "' is not WxH, each side " +
                            std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
                    return false;
                }
                sprite.name = entry.substr(0, entry.find_last_not_of(" \t", last) + 1);
            }
        }
        // SheetDescriptionText writes each name on a line of its own, which a control character
        // could break. Bytes from 0x80 up pass, so UTF-8 names are accepted.
        for (unsigned char c : sprite.name) {
            if (c < 0x20 || c == 0x7F) {
                error = "line " + std::to_string(line) + ": the name holds a control character";
                return false;
            }
        }
        // Names are compared after the suffixes are removed, so "Door" and "Door 32x32" clash.
        if (!seen.insert(sprite.name).second) {
            error = "line " + std::to_string(line) + ": the name '" + sprite.name + "' is listed twice";
            return false;
        }
        sprites.push_back(sprite);
        if (end == text.size())
            break;
    }
    if (sprites.empty()) {
        error = "the list names no sprite";
        return false;
    }
    return true;
}

// The atlas is emptied first and filled only once the font has loaded and a size has been found,
// so a failure leaves it empty.
bool DrawAtlas(const std::vector<SpriteRequest>& sprites, const std::string& fontBytes, Atlas& atlas,
               std::string& error)
{
    atlas = Atlas{};
    FreeType freeType;
    if (FT_Init_FreeType(&freeType.library) != 0) {
        error = "FreeType did not start";
        return false;
    }
    // FreeType reads the font from the caller's bytes without copying them, so they must outlive
    // the face; the face is closed when this function returns.
    if (FT_New_Memory_Face(freeType.library, reinterpret_cast<const FT_Byte*>(fontBytes.data()),
                           FT_Long(fontBytes.size()), 0, &freeType.face) != 0 ||
        !FT_IS_SCALABLE(freeType.face) || FT_Set_Pixel_Sizes(freeType.face, 0, 12) != 0) {
        error = "FreeType cannot read the font (or it has no scalable size)";
        return false;
    }
    int widest = 0;
    for (const SpriteRequest& sprite : sprites)
        widest = std::max(widest, sprite.width + 2 * kGap);
    // The narrowest width whose packing is no taller than wide; else the widest that fits at all.
    int chosenWidth = 0, chosenHeight = 0;
    std::vector<Frame> frames;
    // A hundred sprites of 64 x 64 need a height of 4096 at width 256 and 1024 at width 512, both
    // taller than wide; at 1024 they need 476, rounded up to 512, and the search stops.
    for (int width = NextPowerOfTwo(std::max(kMinAtlasSide, widest)); width <= kMaxAtlasSide; width *= 2) {
        const int height = NextPowerOfTwo(std::max(1, Pack(sprites, width, frames)));
        if (height > kMaxAtlasSide)
            continue;
        chosenWidth = width;
        chosenHeight = height;
        if (height <= width)
            break;
    }
    if (chosenWidth == 0) {
        error = "the sprites do not fit an atlas of " + std::to_string(kMaxAtlasSide) + " x " +
                std::to_string(kMaxAtlasSide);
        return false;
    }
    // Packs again because "frames" holds whatever width was tried last, which need not be the
    // chosen one.
    Pack(sprites, chosenWidth, frames);
    atlas.width = chosenWidth;
    atlas.height = chosenHeight;
    atlas.frames = frames;
    // Zeroed pixels are transparent, which the gaps and the space around the shapes rely on, since
    // nothing paints them later.
    atlas.pixels.assign(size_t(chosenWidth) * size_t(chosenHeight) * 4, 0);
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const Frame& frame = atlas.frames[i];
        if (sprites[i].flat) {
            DrawFlatCell(atlas, frame, sprites[i].colour);
            continue;
        }
        uint8_t fill[3];
        // "like" borrows only the colour: DrawShape still takes the shape from the sprite's own
        // name.
        NameColour(sprites[i].colourOf.empty() ? frame.name : sprites[i].colourOf, fill);
        DrawShape(atlas, frame, fill);
        // Weighted brightness picks the ink: a fill of (230, 230, 60) comes to 210, above 140, so
        // the ink is black and the halo white. A darker fill gets the reverse.
        const int luminance = (299 * fill[0] + 587 * fill[1] + 114 * fill[2]) / 1000;
        const uint8_t dark = luminance > 140 ? 0 : 255;
        const uint8_t ink[3] = {dark, dark, dark};
        const uint8_t halo[3] = {uint8_t(255 - dark), uint8_t(255 - dark), uint8_t(255 - dark)};
        DrawLabel(freeType.face, DecodeUtf8(frame.name), atlas, frame, ink, halo);
    }
    return true;
}

// A line with "~" ends the header and each sprite's block. A first sprite "Door" of 64 x 64 gives
// "n Door", then "s 2 2 64 64", its position lying inside the gap.
std::string SheetDescriptionText(const Atlas& atlas)
{
    std::string text = "w " + std::to_string(atlas.width) + "\nh " + std::to_string(atlas.height) + "\n~\n";
    for (const Frame& frame : atlas.frames) {
        text += "n " + frame.name + "\ns " + std::to_string(frame.x) + " " + std::to_string(frame.y) + " " +
                std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n~\n";
    }
    return text;
}

// An empty result means failure, whether from a buffer that does not match the size or from an
// error in libpng.
std::vector<uint8_t> EncodePng(const Atlas& atlas)
{
    std::vector<uint8_t> out;
    // The row pointers below are computed from width and height alone, so the buffer must hold
    // exactly that many pixels.
    if (atlas.width <= 0 || atlas.height <= 0 || atlas.pixels.size() != size_t(atlas.width) * size_t(atlas.height) * 4)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero; the
    // structures are freed and the partial output is dropped. It has to be in place before the
    // writing calls below.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, &WriteToVector, nullptr);
    png_set_IHDR(png, info, png_uint_32(atlas.width), png_uint_32(atlas.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Without interlacing a single pass from top to bottom is enough; rows are width * 4 bytes
    // apart with no padding.
    for (int row = 0; row < atlas.height; ++row)
        png_write_row(png, const_cast<png_bytep>(atlas.pixels.data() + size_t(row) * size_t(atlas.width) * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace PlaceholderArt
