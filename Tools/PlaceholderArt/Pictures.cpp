// The stand-in pictures: the attributes they take and their checking, the reading of a picture's attributes and
// the shapes every picture's file shares, and each picture drawn by its kind. The pictures themselves are by
// subject: the board's tiles and icons (PictureBoard.cpp), the things' icons (PictureThings.cpp), the figures
// (PictureFigures.cpp), the hub's stalls and the boat (PictureHub.cpp), the landscapes (PictureLandscapes.cpp) and
// the screens' furniture (PictureScreens.cpp), all drawn as vector paths through Cairo. Nothing here draws text: a
// "label" sprite is the caller's.
#include "Tools/PlaceholderArt/Pictures.h"

#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>

namespace PlaceholderArt {

namespace {

// The result is stored only after all six digits have parsed, so a failure leaves "out" untouched;
// GetColour relies on this to keep its fallback. "#FF8000" gives 1.0, 128 / 255 (about 0.502) and
// 0.
bool ArtParseHex(const std::string& text, Rgb& out)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    int v[3];
    for (int c = 0; c < 3; ++c) {
        v[c] = 0;
        for (int k = 0; k < 2; ++k) {
            const char d = text[size_t(1 + 2 * c + k)];
            const int n = d >= '0' && d <= '9'   ? d - '0'
                          : d >= 'a' && d <= 'f' ? d - 'a' + 10
                          : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                 : -1;
            if (n < 0)
                return false;
            v[c] = v[c] * 16 + n;
        }
    }
    out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0};
    return true;
}

// An empty set is the answer for an unknown key, and CheckPictureAttribute reads it that way, so a
// new key needs a set with at least one value in it. The sets are function statics, built at their
// first use and still valid after the return.
const std::set<std::string>& KnownValues(const std::string& key)
{
    static const std::set<std::string> kKinds = {
        "tile", "coin", "figure", "stall", "landscape", "button", "panel", "banner", "bar",     "glow", "solid",
        "icon", "hull", "room",   "deck",  "mast",      "sail",   "hoist", "bust",   "balloon", "map",  "label"};
    static const std::set<std::string> kBodies = {"humanoid", "skeleton", "mummy",   "winged", "dragon",
                                                  "bug",      "swarm",    "serpent", "ghost",  "blob",
                                                  "beast",    "tree",     "machine", "orb",    "golem"};
    static const std::set<std::string> kHats = {"none",  "pointed", "helmet", "hood", "crown",
                                                "horns", "bandana", "cap",    "hair"};
    static const std::set<std::string> kLayers = {"near", "far", "distance", "corridor", "sky", "river"};
    static const std::set<std::string> kFeatures = {"pyramid", "trees", "bars",  "gears",  "pipes", "flames",
                                                    "pagoda",  "vault", "tower", "frames", "none"};
    static const std::set<std::string> kPoses = {"stand", "step", "dead", "attack", "cast", "open"};
    static const std::set<std::string> kFlags = {"0", "1"};
    static const std::set<std::string> kEmpty;
    if (key == "kind")
        return kKinds;
    if (key == "icon" || key == "sign" || key == "weapon")
        return IconNames();
    if (key == "body")
        return kBodies;
    if (key == "hat")
        return kHats;
    if (key == "layer")
        return kLayers;
    if (key == "feature")
        return kFeatures;
    if (key == "pose")
        return kPoses;
    if (key == "smooth" || key == "pressed" || key == "open" || key == "big" || key == "iron" || key == "deep")
        return kFlags;
    return kEmpty;
}

}  // namespace

// The fallback stands in only for a missing key: an attribute that is present with empty text
// returns that empty text.
std::string Get(const PictureAttributes& a, const std::string& key, const std::string& fallback)
{
    const auto found = a.find(key);
    return found == a.end() ? fallback : found->second;
}

// A missing key and a value that is not #RRGGBB both end in the fallback, because the parse writes
// nothing when it fails.
Rgb GetColour(const PictureAttributes& a, const std::string& key, Rgb fallback)
{
    Rgb out = fallback;
    const auto found = a.find(key);
    if (found != a.end())
        ArtParseHex(found->second, out);
    return out;
}

// Empty text counts as a missing attribute. Text that does not start with a number comes back as 0
// from atoi, not as the fallback, so the digits have to be checked beforehand by
// CheckPictureAttribute.
int GetNumber(const PictureAttributes& a, const std::string& key, int fallback)
{
    const std::string text = Get(a, key);
    if (text.empty())
        return fallback;
    return std::atoi(text.c_str());
}

// Moves the origin to (cx, cy) and makes "half" the unit of length. The translation has to come
// first, or cx and cy would be scaled too. On an unscaled context, k.px is then one surface pixel
// in the new units: a half of 32 gives 0.03125. The transform stays on the context until a
// cairo_restore, and "half" must not be zero.
void UnitSpace(Canvas& k, double cx, double cy, double half)
{
    cairo_translate(k.cr, cx, cy);
    cairo_scale(k.cr, half, half);
    k.px = 1.0 / half;
}

// Walks 2 * points corners, the even ones at the outer radius and the odd ones at the inner. Five
// points make ten corners 36 degrees apart. With y downwards, the quarter turn taken off puts the
// first tip straight up when "turn" is 0. It only adds a closed path; filling or stroking is left
// to the caller.
void Star(const Canvas& k, double x, double y, double outer, double inner, int points, double turn)
{
    for (int i = 0; i < points * 2; ++i) {
        const double angle = turn - kArtPi / 2 + i * kArtPi / points;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(k.cr, x + r * std::cos(angle), y + r * std::sin(angle));
        else
            cairo_line_to(k.cr, x + r * std::cos(angle), y + r * std::sin(angle));
    }
    cairo_close_path(k.cr);
}

// Three curves run from the tip at (x, y - s) down the right side, under the base and back up the
// left. The two sides bend differently, so the flame is not symmetrical. The base reaches down to
// y + 0.65 * s, not to its control points at 0.75.
void FlamePath(const Canvas& k, double x, double y, double s)
{
    cairo_move_to(k.cr, x, y - s);
    cairo_curve_to(k.cr, x + 0.35 * s, y - 0.5 * s, x + 0.6 * s, y - 0.1 * s, x + 0.5 * s, y + 0.35 * s);
    cairo_curve_to(k.cr, x + 0.42 * s, y + 0.75 * s, x - 0.42 * s, y + 0.75 * s, x - 0.5 * s, y + 0.35 * s);
    cairo_curve_to(k.cr, x - 0.58 * s, y - 0.05 * s, x - 0.2 * s, y - 0.35 * s, x, y - s);
    cairo_close_path(k.cr);
}

// Judges one attribute at a time: colour keys first, then numbers, then the keys with a fixed list
// of values. "far" and "distance" are colours as keys, though they are also values of "layer".
// "why" is written only when the answer is false.
bool CheckPictureAttribute(const std::string& key, const std::string& value, std::string& why)
{
    static const std::set<std::string> kColours = {"colour", "cloth", "accent", "far", "distance"};
    static const std::set<std::string> kNumbers = {"level", "count"};
    if (kColours.count(key) != 0) {
        Rgb ignored;
        if (ArtParseHex(value, ignored))
            return true;
        why = "the colour '" + value + "' is not #RRGGBB";
        return false;
    }
    if (kNumbers.count(key) != 0) {
        // Two digits at most keep atoi far from overflow, and the digit test rules out signs and
        // blanks. A level of "11" passes and "12" fails; a count passes up to "3".
        const bool digits = !value.empty() && value.size() <= 2 &&
                            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && std::atoi(value.c_str()) <= (key == "level" ? 11 : 3))
            return true;
        why = "the " + key + " '" + value + "' is not a number from 0 to " + (key == "level" ? "11" : "3");
        return false;
    }
    const std::set<std::string>& known = KnownValues(key);
    if (known.empty()) {
        why = "no attribute '" + key + "'";
        return false;
    }
    if (known.count(value) == 0) {
        why = "the " + key + " '" + value + "' is not one the pictures know";
        return false;
    }
    return true;
}

// The round joins and caps are set before cairo_save, so they outlast the call, while whatever a
// picture's own function changes in the graphics state is undone at the end. Only a landscape is
// handed the sprite's name, and "coin" and "icon" share one function. A kind without a branch,
// such as "label", draws nothing.
void DrawPicture(cairo_t* cr, const std::string& name, const PictureAttributes& attributes, int width, int height)
{
    Canvas k;
    k.cr = cr;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const std::string kind = Get(attributes, "kind");
    cairo_save(cr);
    if (kind == "tile")
        DrawTile(k, attributes, width, height);
    else if (kind == "coin" || kind == "icon")
        DrawIcon(k, attributes, width, height);
    else if (kind == "figure")
        DrawFigure(k, attributes, width, height);
    else if (kind == "stall")
        DrawStall(k, attributes, width, height);
    else if (kind == "landscape")
        DrawLandscape(k, name, attributes, width, height);
    else if (kind == "button")
        DrawButton(k, attributes, width, height);
    else if (kind == "panel")
        DrawPanel(k, attributes, width, height);
    else if (kind == "banner")
        DrawBanner(k, attributes, width, height);
    else if (kind == "bar")
        DrawBar(k, attributes, width, height);
    else if (kind == "glow")
        DrawGlow(k, attributes, width, height);
    else if (kind == "solid") {
        // cairo_paint fills everything inside the clip, so this kind needs neither width nor
        // height; without a colour it is white.
        const Rgb c = GetColour(attributes, "colour", {1, 1, 1});
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_paint(cr);
    } else if (kind == "hull")
        DrawHull(k, attributes, width, height);
    else if (kind == "room")
        DrawRoom(k, attributes, width, height);
    else if (kind == "deck")
        DrawDeck(k, attributes, width, height);
    else if (kind == "mast")
        DrawMast(k, attributes, width, height);
    else if (kind == "sail")
        DrawSail(k, attributes, width, height);
    else if (kind == "hoist")
        DrawHoist(k, attributes, width, height);
    else if (kind == "bust")
        DrawBust(k, attributes, width, height);
    else if (kind == "balloon")
        DrawBalloon(k, attributes, width, height);
    else if (kind == "map")
        DrawMap(k, attributes, width, height);
    cairo_restore(cr);
}

}  // namespace PlaceholderArt
