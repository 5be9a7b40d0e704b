// The stand-in pictures: tiles with their icons, coins and gems, figures by their kind of body, stalls with
// their signs, the boat's parts, layered landscapes by dungeon theme, buttons, panels, bars, glows and flat
// fills, all drawn as vector paths through Cairo. Nothing here draws text: a "label" sprite is the caller's.
#include "Tools/PlaceholderArt/Pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <vector>

namespace PlaceholderArt {

namespace {

constexpr double kArtPi = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb ArtMix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb ArtDark(Rgb c, double f = 0.55) { return {c.r * f, c.g * f, c.b * f}; }
Rgb ArtLight(Rgb c, double t = 0.45) { return ArtMix(c, {1, 1, 1}, t); }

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

// The metal, orb or emblem of an upgrade level, 0 (plain steel) to 11.
Rgb LevelColour(int level)
{
    static const Rgb kLevels[12] = {{0.66, 0.69, 0.74}, {0.80, 0.50, 0.28}, {0.88, 0.90, 0.95}, {1.00, 0.80, 0.22},
                                    {0.30, 0.85, 0.50}, {0.30, 0.58, 1.00}, {0.72, 0.40, 0.98}, {0.96, 0.24, 0.30},
                                    {0.80, 0.98, 1.00}, {0.30, 0.22, 0.42}, {1.00, 0.55, 0.08}, {1.00, 0.96, 0.60}};
    return kLevels[std::clamp(level, 0, 11)];
}

// The names an icon may be given: those of the drawing table (below), and "none".
const std::set<std::string>& IconNames();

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
    if (key == "smooth" || key == "pressed" || key == "open" || key == "big" || key == "iron")
        return kFlags;
    return kEmpty;
}

std::string Get(const PictureAttributes& a, const std::string& key, const std::string& fallback = "")
{
    const auto found = a.find(key);
    return found == a.end() ? fallback : found->second;
}

Rgb GetColour(const PictureAttributes& a, const std::string& key, Rgb fallback)
{
    Rgb out = fallback;
    const auto found = a.find(key);
    if (found != a.end())
        ArtParseHex(found->second, out);
    return out;
}

int GetNumber(const PictureAttributes& a, const std::string& key, int fallback)
{
    const std::string text = Get(a, key);
    if (text.empty())
        return fallback;
    return std::atoi(text.c_str());
}

uint32_t ArtHash(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// The drawing state: the context, a pixel in the current units, and whether the colours are greyed (a dead
// monster).
struct Canvas {
    cairo_t* cr = nullptr;
    double px = 1;
    bool grey = false;

    Rgb C(Rgb c) const { return grey ? ArtMix(c, {0.52, 0.52, 0.55}, 0.65) : c; }
    void Source(Rgb c, double alpha = 1) const
    {
        const Rgb d = C(c);
        cairo_set_source_rgba(cr, d.r, d.g, d.b, alpha);
    }
    void Fill(Rgb c, double alpha = 1) const
    {
        Source(c, alpha);
        cairo_fill(cr);
    }
    // Fills the path and outlines it darker, the outline `pixels` wide.
    void FillLine(Rgb c, double pixels = 1.6) const
    {
        Source(c);
        cairo_fill_preserve(cr);
        Source(ArtDark(c, 0.42));
        cairo_set_line_width(cr, pixels * px);
        cairo_stroke(cr);
    }
    void Stroke(Rgb c, double width, double alpha = 1) const
    {
        Source(c, alpha);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    void Circle(double x, double y, double r) const
    {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kArtPi);
    }
    void Ellipse(double x, double y, double rx, double ry) const
    {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kArtPi);
        cairo_restore(cr);
    }
    void Rect(double x, double y, double w, double h) const { cairo_rectangle(cr, x, y, w, h); }
    void RoundRect(double x, double y, double w, double h, double r) const
    {
        r = std::min({r, w / 2, h / 2});
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -kArtPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kArtPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kArtPi / 2, kArtPi);
        cairo_arc(cr, x + r, y + r, r, kArtPi, 3 * kArtPi / 2);
        cairo_close_path(cr);
    }
    void Poly(std::initializer_list<double> xy) const
    {
        const double* p = xy.begin();
        cairo_move_to(cr, p[0], p[1]);
        for (size_t i = 2; i + 1 < xy.size(); i += 2)
            cairo_line_to(cr, p[i], p[i + 1]);
        cairo_close_path(cr);
    }
    void Line(double x0, double y0, double x1, double y1) const
    {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }
    // A union of discs, outlined once around the whole.
    void Blobs(std::initializer_list<double> xyr, Rgb c, double pixels = 1.6) const
    {
        const double* p = xyr.begin();
        for (size_t i = 0; i + 2 < xyr.size(); i += 3)
            Circle(p[i], p[i + 1], p[i + 2] + pixels * px);
        Fill(ArtDark(c, 0.42));
        for (size_t i = 0; i + 2 < xyr.size(); i += 3)
            Circle(p[i], p[i + 1], p[i + 2]);
        Fill(c);
    }
    void Save() const { cairo_save(cr); }
    void Restore() const { cairo_restore(cr); }
};

// Units with the origin at (cx, cy) and `half` pixels to one unit.
void UnitSpace(Canvas& k, double cx, double cy, double half)
{
    cairo_translate(k.cr, cx, cy);
    cairo_scale(k.cr, half, half);
    k.px = 1.0 / half;
}

void Star(const Canvas& k, double x, double y, double outer, double inner, int points, double turn = 0)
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

void ShieldPath(const Canvas& k, double s)
{
    cairo_move_to(k.cr, -0.72 * s, -0.78 * s);
    cairo_line_to(k.cr, 0.72 * s, -0.78 * s);
    cairo_line_to(k.cr, 0.72 * s, -0.05 * s);
    cairo_curve_to(k.cr, 0.72 * s, 0.45 * s, 0.3 * s, 0.75 * s, 0, 0.94 * s);
    cairo_curve_to(k.cr, -0.3 * s, 0.75 * s, -0.72 * s, 0.45 * s, -0.72 * s, -0.05 * s);
    cairo_close_path(k.cr);
}

void FlamePath(const Canvas& k, double x, double y, double s)
{
    cairo_move_to(k.cr, x, y - s);
    cairo_curve_to(k.cr, x + 0.35 * s, y - 0.5 * s, x + 0.6 * s, y - 0.1 * s, x + 0.5 * s, y + 0.35 * s);
    cairo_curve_to(k.cr, x + 0.42 * s, y + 0.75 * s, x - 0.42 * s, y + 0.75 * s, x - 0.5 * s, y + 0.35 * s);
    cairo_curve_to(k.cr, x - 0.58 * s, y - 0.05 * s, x - 0.2 * s, y - 0.35 * s, x, y - s);
    cairo_close_path(k.cr);
}

void Flame(const Canvas& k, double x, double y, double s)
{
    FlamePath(k, x, y, s);
    k.FillLine({1.0, 0.45, 0.1});
    FlamePath(k, x, y + 0.25 * s, s * 0.55);
    k.Fill({1.0, 0.9, 0.35});
}

void Bolt(const Canvas& k, Rgb c)
{
    k.Poly({0.18, -0.95, -0.55, 0.12, -0.05, 0.12, -0.22, 0.95, 0.55, -0.15, 0.05, -0.15});
    k.FillLine(c, 2);
}

// The level's pips: one bright dot per level in a row (two rows past six), under the icon.
void LevelPips(const Canvas& k, int level)
{
    if (level <= 0)
        return;
    const int rows = level > 6 ? 2 : 1;
    for (int row = 0; row < rows; ++row) {
        const int count = rows == 1 ? level : row == 0 ? (level + 1) / 2 : level / 2;
        const double spacing = 0.2, y = 0.72 + row * 0.17;
        for (int i = 0; i < count; ++i) {
            const double x = (i - (count - 1) / 2.0) * spacing;
            k.Circle(x, y, 0.065);
            k.FillLine(ArtLight(LevelColour(level), 0.3), 1.2);
        }
    }
}

void Icon(Canvas& k, const std::string& icon, Rgb colour, int level, bool open);

void SwordIcon(Canvas& k, int level)
{
    const Rgb metal = LevelColour(level), accent = level >= 3 ? Rgb{0.95, 0.78, 0.25} : Rgb{0.55, 0.38, 0.22};
    k.Save();
    cairo_rotate(k.cr, kArtPi / 4);
    const double wide = level >= 6 ? 0.18 : 0.14;
    k.Poly({0, -0.98, wide, -0.78, wide, 0.3, -wide, 0.3, -wide, -0.78});
    k.FillLine(metal, 1.8);
    if (level >= 1) {
        k.Line(0, -0.78, 0, 0.22);
        k.Stroke(ArtDark(metal, 0.7), 0.05);
    }
    k.RoundRect(level >= 5 ? -0.5 : -0.4, 0.28, level >= 5 ? 1.0 : 0.8, 0.15, 0.06);
    k.FillLine(accent);
    if (level >= 5) {
        k.Circle(-0.52, 0.355, 0.1);
        k.Circle(0.52, 0.355, 0.1);
        k.FillLine(accent);
    }
    k.Rect(-0.07, 0.43, 0.14, 0.36);
    k.FillLine({0.42, 0.26, 0.16});
    k.Circle(0, 0.86, 0.11);
    k.FillLine(accent);
    if (level >= 3) {
        k.Circle(0, 0.355, 0.075);
        k.FillLine(level >= 7 ? Rgb{0.5, 0.9, 1.0} : Rgb{0.9, 0.15, 0.2}, 1);
    }
    k.Restore();
}

void StaffIcon(Canvas& k, int level)
{
    const Rgb orb = LevelColour(level);
    k.Save();
    cairo_rotate(k.cr, kArtPi / 4);
    k.RoundRect(-0.07, -0.5, 0.14, 1.45, 0.06);
    k.FillLine({0.55, 0.36, 0.2});
    if (level >= 2) {
        for (double y : {0.1, 0.45}) {
            k.Rect(-0.09, y, 0.18, 0.07);
            k.FillLine({0.95, 0.78, 0.25}, 1);
        }
    }
    if (level >= 4) {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(k.cr, 0.05 * side, -0.45);
            cairo_curve_to(k.cr, 0.4 * side, -0.55, 0.38 * side, -0.85, 0.12 * side, -1.0);
            k.Stroke({0.95, 0.78, 0.25}, 0.07);
        }
    }
    k.Circle(0, -0.72, level >= 6 ? 0.3 : 0.26);
    cairo_pattern_t* glow = cairo_pattern_create_radial(-0.07, -0.8, 0.02, 0, -0.72, 0.3);
    const Rgb light = k.C(ArtLight(orb, 0.7)), deep = k.C(orb);
    cairo_pattern_add_color_stop_rgb(glow, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, deep.r, deep.g, deep.b);
    cairo_set_source(k.cr, glow);
    cairo_fill_preserve(k.cr);
    cairo_pattern_destroy(glow);
    k.Stroke(ArtDark(orb, 0.4), 1.6 * k.px);
    if (level >= 8) {
        for (int i = 0; i < 3; ++i) {
            const double a = i * 2 * kArtPi / 3 + 0.4;
            Star(k, 0.42 * std::cos(a), -0.72 + 0.42 * std::sin(a), 0.1, 0.04, 4);
            k.Fill({1, 1, 0.85});
        }
    }
    k.Restore();
}

void ShieldIcon(Canvas& k, int level)
{
    const Rgb face = LevelColour(level), rim = level >= 3 ? Rgb{0.95, 0.78, 0.25} : Rgb{0.45, 0.47, 0.52};
    ShieldPath(k, 1.0);
    k.FillLine(rim, 1.8);
    ShieldPath(k, 0.8);
    k.Fill(face);
    if (level >= 1) {
        k.Rect(-0.09, -0.62, 0.18, 1.3);
        k.Rect(-0.57, -0.22, 1.14, 0.18);
        k.Fill(ArtDark(face, 0.72));
    }
    if (level >= 3) {
        k.Circle(0, -0.13, 0.17);
        k.FillLine(level >= 7 ? Rgb{0.5, 0.9, 1.0} : Rgb{0.9, 0.15, 0.2}, 1.2);
    }
    if (level >= 6) {
        for (double x : {-0.58, 0.58}) {
            for (double y : {-0.64, -0.1}) {
                k.Circle(x, y, 0.05);
                k.Fill({1, 0.92, 0.6});
            }
        }
    }
}

void KeyIcon(Canvas& k, Rgb c)
{
    k.Save();
    cairo_rotate(k.cr, -kArtPi / 4);
    cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
    k.Circle(-0.52, 0, 0.32);
    k.Circle(-0.52, 0, 0.13);
    k.FillLine(c, 1.8);
    k.Poly({-0.24, -0.08, 0.88, -0.08, 0.88, 0.08, -0.24, 0.08});
    k.FillLine(c, 1.8);
    k.Rect(0.55, 0.06, 0.11, 0.24);
    k.Rect(0.74, 0.06, 0.11, 0.18);
    k.FillLine(c, 1.5);
    cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_WINDING);
    k.Restore();
}

void CrateIcon(Canvas& k, Rgb c)
{
    k.Rect(-0.78, -0.78, 1.56, 1.56);
    k.FillLine(c, 2);
    for (double y : {-0.26, 0.26}) {
        k.Line(-0.66, y, 0.66, y);
        k.Stroke(ArtDark(c, 0.6), 0.04);
    }
    k.Rect(-0.66, -0.66, 1.32, 1.32);
    k.Stroke(ArtDark(c, 0.5), 0.06);
    k.Line(-0.6, 0.6, 0.6, -0.6);
    k.Stroke(ArtDark(c, 0.7), 0.16);
    k.Line(-0.6, 0.6, 0.6, -0.6);
    k.Stroke(ArtLight(c, 0.1), 0.1);
}

void ChestIcon(Canvas& k, Rgb band, bool open)
{
    const Rgb wood{0.55, 0.33, 0.17};
    if (open) {
        k.Poly({-0.78, -0.15, 0.78, -0.15, 0.7, -0.8, -0.7, -0.8});
        k.FillLine(ArtDark(wood, 0.75));
        k.Blobs({-0.35, -0.12, 0.2, 0.0, -0.2, 0.22, 0.35, -0.12, 0.2}, {1.0, 0.82, 0.2});
    } else {
        cairo_move_to(k.cr, -0.8, -0.05);
        cairo_curve_to(k.cr, -0.8, -0.75, 0.8, -0.75, 0.8, -0.05);
        cairo_close_path(k.cr);
        k.FillLine(wood, 1.8);
    }
    k.Rect(-0.8, -0.1, 1.6, 0.85);
    k.FillLine(wood, 1.8);
    for (double x : {-0.5, 0.5}) {
        k.Rect(x - 0.08, open ? -0.1 : -0.55, 0.16, open ? 0.85 : 1.3);
        k.FillLine(band, 1);
    }
    k.Rect(-0.13, -0.15, 0.26, 0.3);
    k.FillLine(band, 1.2);
    k.Circle(0, -0.02, 0.05);
    k.Fill({0.1, 0.08, 0.05});
}

void DrawSwordIcon(Canvas& k, Rgb, int level, bool) { SwordIcon(k, level); }

void DrawStaffIcon(Canvas& k, Rgb, int level, bool) { StaffIcon(k, level); }

void DrawShieldIcon(Canvas& k, Rgb, int level, bool) { ShieldIcon(k, level); }

void DrawKeyIcon(Canvas& k, Rgb c, int, bool) { KeyIcon(k, c); }

void DrawCrateIcon(Canvas& k, Rgb c, int, bool) { CrateIcon(k, c); }

void DrawBoltIcon(Canvas& k, Rgb c, int, bool) { Bolt(k, c); }

void DrawThoughtIcon(Canvas& k, Rgb c, int, bool)
{
    k.Blobs({-0.38, -0.05, 0.34, 0.02, -0.32, 0.4, 0.42, -0.05, 0.34, 0.0, 0.15, 0.36, -0.62, 0.58, 0.12, -0.82, 0.82,
             0.07},
            c);
    for (double x : {-0.3, 0.0, 0.3}) {
        k.Circle(x, -0.02, 0.07);
        k.Fill(ArtDark(c, 0.5));
    }
}

void DrawStarIcon(Canvas& k, Rgb, int, bool)
{
    cairo_t* cr = k.cr;
    Star(k, 0, 0.05, 0.95, 0.42, 5);
    cairo_pattern_t* rainbow = cairo_pattern_create_linear(-0.9, -0.9, 0.9, 0.9);
    const Rgb stops[5] = {{1, 0.3, 0.3}, {1, 0.85, 0.2}, {0.3, 0.9, 0.4}, {0.3, 0.6, 1}, {0.8, 0.4, 1}};
    for (int i = 0; i < 5; ++i) {
        const Rgb s = k.C(stops[i]);
        cairo_pattern_add_color_stop_rgb(rainbow, i / 4.0, s.r, s.g, s.b);
    }
    cairo_set_source(cr, rainbow);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rainbow);
    k.Stroke({0.3, 0.2, 0.3}, 2 * k.px);
}

void DrawFireballIcon(Canvas& k, Rgb, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, 0.2, -0.45);
    cairo_curve_to(cr, 0.5, -0.85, 0.8, -0.9, 0.95, -0.95);
    cairo_curve_to(cr, 0.85, -0.6, 0.7, -0.3, 0.45, 0.25);
    cairo_close_path(cr);
    k.FillLine({1.0, 0.55, 0.1});
    k.Circle(-0.12, 0.15, 0.6);
    k.FillLine({1.0, 0.4, 0.08});
    k.Circle(-0.2, 0.22, 0.35);
    k.Fill({1.0, 0.88, 0.3});
}

void DrawFrostIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    for (int i = 0; i < 3; ++i) {
        k.Save();
        cairo_rotate(cr, i * kArtPi / 3);
        k.Line(0, -0.9, 0, 0.9);
        for (double s : {-1.0, 1.0}) {
            k.Line(0, 0.55 * s, 0.22, 0.78 * s);
            k.Line(0, 0.55 * s, -0.22, 0.78 * s);
        }
        k.Stroke(ArtDark(c, 0.5), 0.2);
        k.Line(0, -0.9, 0, 0.9);
        for (double s : {-1.0, 1.0}) {
            k.Line(0, 0.55 * s, 0.22, 0.78 * s);
            k.Line(0, 0.55 * s, -0.22, 0.78 * s);
        }
        k.Stroke(c, 0.11);
        k.Restore();
    }
}

void DrawShellIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.85, 0.45);
    cairo_curve_to(cr, -0.85, -0.75, 0.85, -0.75, 0.85, 0.45);
    cairo_close_path(cr);
    k.FillLine(c, 2);
    for (double x : {-0.45, 0.0, 0.45}) {
        k.Line(x * 0.4, -0.4, x, 0.45);
        k.Stroke(ArtDark(c, 0.6), 0.06);
    }
    k.Rect(-0.95, 0.42, 1.9, 0.16);
    k.FillLine(ArtLight(c, 0.3));
}

void DrawArrowIcon(Canvas& k, Rgb, int, bool)
{
    k.Line(-0.75, 0.75, 0.55, -0.55);
    k.Stroke({0.5, 0.33, 0.18}, 0.11);
    k.Poly({0.85, -0.85, 0.35, -0.6, 0.6, -0.35});
    k.FillLine({0.75, 0.78, 0.82});
    k.Poly({-0.7, 0.7, -0.95, 0.55, -0.8, 0.35, -0.55, 0.55});
    k.FillLine({0.9, 0.25, 0.2}, 1);
}

void DrawTomatoIcon(Canvas& k, Rgb, int, bool)
{
    k.Ellipse(0, 0.12, 0.82, 0.72);
    k.FillLine({0.9, 0.18, 0.12}, 2);
    Star(k, 0, -0.55, 0.4, 0.12, 5);
    k.FillLine({0.25, 0.65, 0.2}, 1);
    k.Ellipse(-0.35, -0.1, 0.14, 0.2);
    k.Fill({1, 1, 1}, 0.45);
}

void DrawBombIcon(Canvas& k, Rgb, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(-0.05, 0.15, 0.68);
    k.FillLine({0.2, 0.2, 0.25}, 2);
    k.Rect(0.2, -0.62, 0.26, 0.24);
    k.FillLine({0.4, 0.4, 0.45});
    cairo_move_to(cr, 0.33, -0.62);
    cairo_curve_to(cr, 0.35, -0.85, 0.6, -0.8, 0.66, -0.88);
    k.Stroke({0.7, 0.55, 0.3}, 0.06);
    Star(k, 0.7, -0.9, 0.2, 0.08, 6);
    k.Fill({1, 0.8, 0.2});
    k.Ellipse(-0.3, -0.1, 0.14, 0.2);
    k.Fill({1, 1, 1}, 0.35);
}

void DrawFishIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({0.5, 0, 0.95, -0.45, 0.95, 0.45});
    k.FillLine(c);
    k.Ellipse(-0.12, 0, 0.7, 0.42);
    k.FillLine(c, 2);
    k.Circle(-0.5, -0.08, 0.07);
    k.Fill({0.05, 0.05, 0.1});
}

void DrawChickenIcon(Canvas& k, Rgb, int, bool)
{
    cairo_t* cr = k.cr;
    k.Save();
    cairo_rotate(cr, -kArtPi / 4);
    k.Rect(-0.1, 0.2, 0.2, 0.55);
    k.FillLine({0.95, 0.93, 0.85});
    k.Circle(-0.12, 0.8, 0.12);
    k.Circle(0.12, 0.8, 0.12);
    k.FillLine({0.95, 0.93, 0.85}, 1);
    k.Ellipse(0, -0.25, 0.5, 0.6);
    k.FillLine({0.8, 0.45, 0.18}, 2);
    k.Restore();
}

void DrawSpikesIcon(Canvas& k, Rgb c, int, bool)
{
    k.Rect(-0.9, 0.55, 1.8, 0.3);
    k.FillLine({0.45, 0.42, 0.4});
    for (double x : {-0.6, 0.0, 0.6}) {
        k.Poly({x - 0.2, 0.55, x, -0.5, x + 0.2, 0.55});
        k.FillLine(c);
    }
}

void DrawCoinIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(0, 0, 0.86);
    cairo_pattern_t* shine = cairo_pattern_create_linear(-0.6, -0.8, 0.6, 0.8);
    const Rgb light = k.C(ArtLight(c, 0.55)), deep = k.C(ArtDark(c, 0.8));
    cairo_pattern_add_color_stop_rgb(shine, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(shine, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, shine);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shine);
    k.Stroke(ArtDark(c, 0.4), 2 * k.px);
    k.Circle(0, 0, 0.64);
    k.Stroke(ArtDark(c, 0.62), 0.07);
    Star(k, 0, 0.03, 0.38, 0.16, 5);
    k.Fill(ArtDark(c, 0.72));
}

void DrawGemIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.5, -0.55, 0.5, -0.55, 0.85, -0.12, 0, 0.88, -0.85, -0.12});
    k.FillLine(c, 2);
    k.Poly({-0.5, -0.55, -0.25, -0.12, 0.25, -0.12, 0.5, -0.55});
    k.Fill(ArtLight(c, 0.4));
    k.Poly({-0.25, -0.12, 0.25, -0.12, 0, 0.88});
    k.Fill(ArtDark(c, 0.8));
    k.Line(-0.85, -0.12, 0.85, -0.12);
    k.Stroke(ArtDark(c, 0.5), 0.03);
}

void DrawChestIcon(Canvas& k, Rgb c, int, bool open) { ChestIcon(k, c, open); }

void DrawPotionIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Rect(-0.16, -0.88, 0.32, 0.2);
    k.FillLine({0.6, 0.42, 0.25});
    k.Rect(-0.2, -0.7, 0.4, 0.4);
    k.Circle(0, 0.22, 0.62);
    k.FillLine({0.85, 0.92, 0.98}, 2);
    k.Save();
    k.Circle(0, 0.22, 0.56);
    cairo_clip(cr);
    k.Rect(-1, 0.05, 2, 1);
    k.Fill(c);
    k.Restore();
    k.Ellipse(-0.25, 0.0, 0.1, 0.18);
    k.Fill({1, 1, 1}, 0.6);
}

void DrawShackleIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.6, 1.0);
    cairo_line_to(cr, -0.6, 0.1);
    cairo_arc(cr, 0, 0.1, 0.6, kArtPi, 2 * kArtPi);
    cairo_line_to(cr, 0.6, 1.0);
    k.Stroke(ArtDark(c, 0.5), 0.34);
    cairo_move_to(cr, -0.6, 1.0);
    cairo_line_to(cr, -0.6, 0.1);
    cairo_arc(cr, 0, 0.1, 0.6, kArtPi, 2 * kArtPi);
    cairo_line_to(cr, 0.6, 1.0);
    k.Stroke(c, 0.22);
}

void DrawLockbodyIcon(Canvas& k, Rgb c, int, bool)
{
    k.RoundRect(-0.95, -0.85, 1.9, 1.7, 0.25);
    k.FillLine(c, 2);
    k.Circle(0, -0.15, 0.2);
    k.Poly({-0.1, -0.1, 0.1, -0.1, 0.16, 0.45, -0.16, 0.45});
    k.Fill({0.12, 0.08, 0.05});
}

void DrawHornIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.85, -0.2);
    cairo_curve_to(cr, -0.3, 0.5, 0.4, 0.45, 0.75, -0.55);
    cairo_line_to(cr, 0.95, -0.35);
    cairo_curve_to(cr, 0.6, 0.85, -0.4, 0.85, -0.95, 0.05);
    cairo_close_path(cr);
    k.FillLine(c, 2);
    k.Ellipse(0.85, -0.45, 0.12, 0.16);
    k.FillLine(ArtDark(c, 0.6));
}

void DrawLensIcon(Canvas& k, Rgb c, bool scope)
{
    cairo_t* cr = k.cr;
    if (scope) {
        k.Save();
        cairo_rotate(cr, -kArtPi / 5);
        k.Rect(-0.9, -0.16, 0.8, 0.32);
        k.FillLine({0.6, 0.42, 0.22});
        k.Rect(-0.1, -0.24, 0.95, 0.48);
        k.FillLine(c);
        k.Restore();
    } else {
        k.Line(0.25, 0.25, 0.85, 0.85);
        k.Stroke({0.45, 0.3, 0.18}, 0.22);
        k.Circle(-0.15, -0.15, 0.55);
        k.FillLine({0.75, 0.75, 0.8}, 2);
        k.Circle(-0.15, -0.15, 0.42);
        k.Fill(ArtLight(c, 0.25));
        k.Ellipse(-0.3, -0.3, 0.1, 0.16);
        k.Fill({1, 1, 1}, 0.7);
    }
}

void DrawBagIcon(Canvas& k, Rgb c, bool moneybag)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.3, -0.5);
    cairo_curve_to(cr, -0.95, 0.0, -0.9, 0.85, 0, 0.85);
    cairo_curve_to(cr, 0.9, 0.85, 0.95, 0.0, 0.3, -0.5);
    cairo_close_path(cr);
    k.FillLine(c, 2);
    k.Poly({-0.3, -0.5, -0.45, -0.85, 0.45, -0.85, 0.3, -0.5});
    k.FillLine(ArtDark(c, 0.85));
    if (moneybag) {
        k.Circle(0, 0.28, 0.28);
        k.FillLine({1, 0.82, 0.2});
    } else {
        k.Rect(-0.5, -0.1, 1.0, 0.16);
        k.Fill(ArtDark(c, 0.65));
    }
}

void DrawRingIcon(Canvas& k, Rgb c, int, bool)
{
    k.Circle(0, 0.2, 0.62);
    k.Stroke(ArtDark({1, 0.8, 0.2}, 0.5), 0.26);
    k.Circle(0, 0.2, 0.62);
    k.Stroke({1, 0.8, 0.2}, 0.16);
    k.Poly({-0.25, -0.5, 0, -0.8, 0.25, -0.5, 0, -0.3});
    k.FillLine(c);
}

void DrawBowIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.35, -0.9);
    cairo_curve_to(cr, 0.65, -0.6, 0.65, 0.6, -0.35, 0.9);
    k.Stroke({0.25, 0.15, 0.08}, 0.2);
    cairo_move_to(cr, -0.35, -0.9);
    cairo_curve_to(cr, 0.65, -0.6, 0.65, 0.6, -0.35, 0.9);
    k.Stroke(c, 0.12);
    k.Line(-0.35, -0.9, -0.35, 0.9);
    k.Stroke({0.9, 0.9, 0.85}, 0.04);
}

void DrawWindIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    for (int i = 0; i < 3; ++i) {
        const double y = -0.5 + i * 0.5, x0 = -0.9 + 0.15 * i;
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, 0.35, y);
        cairo_arc_negative(cr, 0.35, y - 0.18, 0.18, kArtPi / 2, -kArtPi * 0.8);
        k.Stroke(ArtDark(c, 0.5), 0.18);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, 0.35, y);
        cairo_arc_negative(cr, 0.35, y - 0.18, 0.18, kArtPi / 2, -kArtPi * 0.8);
        k.Stroke(c, 0.1);
    }
}

void DrawEyeIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.95, 0);
    cairo_curve_to(cr, -0.4, -0.7, 0.4, -0.7, 0.95, 0);
    cairo_curve_to(cr, 0.4, 0.7, -0.4, 0.7, -0.95, 0);
    k.FillLine({0.97, 0.97, 0.95}, 2);
    k.Circle(0, 0, 0.36);
    k.Fill(c);
    k.Circle(0, 0, 0.16);
    k.Fill({0.05, 0.05, 0.08});
    k.Circle(-0.1, -0.1, 0.06);
    k.Fill({1, 1, 1});
}

void DrawFlameIcon(Canvas& k, bool torch)
{
    if (torch) {
        k.Poly({-0.12, -0.2, 0.12, -0.2, 0.07, 0.95, -0.07, 0.95});
        k.FillLine({0.5, 0.32, 0.18});
        Flame(k, 0, -0.5, 0.45);
    } else {
        Flame(k, 0, 0.05, 0.9);
    }
}

void DrawSparkleIcon(Canvas& k, Rgb c, int, bool)
{
    Star(k, 0, 0, 0.95, 0.22, 4);
    k.FillLine(c, 1);
    Star(k, 0.55, -0.55, 0.3, 0.08, 4);
    k.Fill(ArtLight(c, 0.5));
}

void DrawAmuletIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, -0.6, -0.9);
    cairo_curve_to(cr, -0.6, -0.1, 0.6, -0.1, 0.6, -0.9);
    k.Stroke({0.9, 0.75, 0.3}, 0.07);
    k.Circle(0, 0.3, 0.45);
    k.FillLine({0.95, 0.78, 0.25}, 2);
    k.Circle(0, 0.3, 0.28);
    k.Fill(c);
}

void DrawGloveIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.RoundRect(-0.5, -0.2, 0.9, 0.95, 0.25);
    k.FillLine(c, 2);
    for (int i = 0; i < 4; ++i) {
        k.RoundRect(-0.5 + i * 0.23, -0.85, 0.2, 0.8, 0.1);
        k.FillLine(c, 1.4);
    }
    k.Save();
    cairo_rotate(cr, -0.7);
    k.RoundRect(0.1, 0.15, 0.2, 0.6, 0.1);
    k.FillLine(c, 1.4);
    k.Restore();
}

void DrawIdolIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.5, 0.9, 0.5, 0.9, 0.3, -0.1, -0.3, -0.1});
    k.FillLine(c, 2);
    k.Circle(0, -0.42, 0.36);
    k.FillLine(c, 2);
    k.Circle(-0.13, -0.45, 0.06);
    k.Circle(0.13, -0.45, 0.06);
    k.Fill({0.9, 0.1, 0.1});
}

void DrawMastIcon(Canvas& k, Rgb c, bool mast)
{
    cairo_t* cr = k.cr;
    k.Rect(-0.06, -0.95, 0.12, 1.9);
    k.FillLine({0.5, 0.32, 0.18});
    cairo_move_to(cr, 0.1, -0.8);
    cairo_curve_to(cr, 0.7, -0.4, 0.7, 0.3, 0.1, 0.6);
    cairo_close_path(cr);
    k.FillLine(c);
    if (mast) {
        cairo_move_to(cr, -0.1, -0.6);
        cairo_curve_to(cr, -0.6, -0.3, -0.6, 0.2, -0.1, 0.4);
        cairo_close_path(cr);
        k.FillLine(ArtDark(c, 0.9));
    }
}

void DrawHourglassIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.55, -0.8, 0.55, -0.8, 0, 0, 0.55, 0.8, -0.55, 0.8, 0, 0});
    k.FillLine({0.85, 0.92, 0.98}, 2);
    k.Poly({-0.3, 0.8, 0.3, 0.8, 0, 0.35});
    k.Fill(c);
    for (double y : {-0.88, 0.8}) {
        k.Rect(-0.7, y, 1.4, 0.12);
        k.FillLine({0.55, 0.35, 0.2});
    }
}

void DrawLuteIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Save();
    cairo_rotate(cr, kArtPi / 4);
    k.Rect(-0.09, -0.95, 0.18, 0.9);
    k.FillLine({0.45, 0.28, 0.15});
    k.Ellipse(0, 0.35, 0.5, 0.58);
    k.FillLine(c, 2);
    k.Circle(0, 0.25, 0.14);
    k.Fill({0.2, 0.12, 0.06});
    k.Restore();
}

void DrawHammerIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Save();
    cairo_rotate(cr, -kArtPi / 4);
    k.Rect(-0.08, -0.3, 0.16, 1.2);
    k.FillLine({0.55, 0.36, 0.2});
    k.Rect(-0.55, -0.75, 1.1, 0.45);
    k.FillLine(c, 2);
    k.Restore();
}

void DrawLanternIcon(Canvas& k, Rgb, int, bool)
{
    k.Rect(-0.1, -0.95, 0.2, 0.2);
    k.Rect(-0.45, -0.75, 0.9, 0.15);
    k.Rect(-0.45, 0.62, 0.9, 0.15);
    k.FillLine({0.3, 0.3, 0.32});
    k.Rect(-0.38, -0.6, 0.76, 1.22);
    k.FillLine({1.0, 0.85, 0.45});
    Flame(k, 0, 0.1, 0.35);
}

void DrawCrownIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.85, 0.55, -0.85, -0.5, -0.45, 0.0, 0, -0.7, 0.45, 0.0, 0.85, -0.5, 0.85, 0.55});
    k.FillLine(c, 2);
    for (double x : {-0.45, 0.0, 0.45}) {
        k.Circle(x, 0.3, 0.1);
        k.Fill({0.9, 0.15, 0.25});
    }
}

void DrawHeartIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, 0, 0.85);
    cairo_curve_to(cr, -1.2, 0.0, -0.6, -1.05, 0, -0.35);
    cairo_curve_to(cr, 0.6, -1.05, 1.2, 0.0, 0, 0.85);
    k.FillLine(c, 2);
}

void DrawGiftIcon(Canvas& k, Rgb c, int, bool)
{
    k.Rect(-0.75, -0.3, 1.5, 1.1);
    k.FillLine(c, 2);
    k.Rect(-0.85, -0.5, 1.7, 0.3);
    k.FillLine(ArtLight(c, 0.2));
    k.Rect(-0.12, -0.5, 0.24, 1.3);
    k.Fill({1, 0.85, 0.25});
    k.Ellipse(-0.3, -0.68, 0.3, 0.16);
    k.Ellipse(0.3, -0.68, 0.3, 0.16);
    k.FillLine({1, 0.85, 0.25}, 1);
}

void DrawTickIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.85, 0.0, -0.55, -0.3, -0.2, 0.1, 0.6, -0.75, 0.9, -0.45, -0.2, 0.7});
    k.FillLine(c, 2);
}

void DrawCrossIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    for (double turn : {kArtPi / 4, -kArtPi / 4}) {
        k.Save();
        cairo_rotate(cr, turn);
        k.RoundRect(-0.95, -0.2, 1.9, 0.4, 0.1);
        k.FillLine(c, 2);
        k.Restore();
    }
}

void DrawRecruitIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(-0.2, -0.4, 0.32);
    k.FillLine({0.95, 0.78, 0.6});
    cairo_move_to(cr, -0.85, 0.85);
    cairo_curve_to(cr, -0.85, -0.05, 0.45, -0.05, 0.45, 0.85);
    cairo_close_path(cr);
    k.FillLine(c, 2);
    k.Circle(0.55, 0.4, 0.32);
    k.FillLine({0.3, 0.75, 0.3}, 1.4);
    k.Rect(0.48, 0.2, 0.14, 0.4);
    k.Rect(0.35, 0.33, 0.4, 0.14);
    k.Fill({1, 1, 1});
}

void DrawBeadIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(0, 0, 0.8);
    cairo_pattern_t* gloss = cairo_pattern_create_radial(-0.3, -0.3, 0.05, 0, 0, 0.8);
    const Rgb light = k.C(ArtLight(c, 0.7)), deep = k.C(c);
    cairo_pattern_add_color_stop_rgb(gloss, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(gloss, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, gloss);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gloss);
    k.Stroke(ArtDark(c, 0.4), 1.6 * k.px);
}

void DrawAnchorIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(0, -0.72, 0.16);
    k.Stroke(c, 0.1);
    k.Line(0, -0.55, 0, 0.85);
    k.Line(-0.4, -0.3, 0.4, -0.3);
    k.Stroke(c, 0.14);
    cairo_arc_negative(cr, 0, 0.25, 0.62, kArtPi - 0.1, 0.1);
    k.Stroke(c, 0.13);
    k.Poly({-0.78, 0.1, -0.5, 0.3, -0.72, 0.42});
    k.Poly({0.78, 0.1, 0.5, 0.3, 0.72, 0.42});
    k.Fill(c);
}

void DrawFingerIcon(Canvas& k, Rgb c, int, bool)
{
    k.RoundRect(-0.15, -0.95, 0.3, 1.0, 0.15);
    k.FillLine(c, 1.6);
    k.RoundRect(-0.55, -0.15, 1.05, 0.95, 0.3);
    k.FillLine(c, 1.6);
    for (double x : {0.05, 0.25}) {
        k.Line(x, -0.05, x, 0.2);
        k.Stroke(ArtDark(c, 0.6), 0.04);
    }
}

void DrawPointerIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.55, -0.9, -0.55, 0.55, -0.2, 0.2, 0.05, 0.85, 0.28, 0.75, 0.03, 0.1, 0.5, 0.1});
    k.FillLine(c, 2);
}

void DrawArrowdownIcon(Canvas& k, Rgb c, bool pin)
{
    cairo_t* cr = k.cr;
    if (pin) {
        cairo_move_to(cr, 0, 0.95);
        cairo_curve_to(cr, -0.3, 0.3, -0.7, 0.0, -0.7, -0.35);
        cairo_arc(cr, 0, -0.35, 0.7, kArtPi, 2 * kArtPi);
        cairo_curve_to(cr, 0.7, 0.0, 0.3, 0.3, 0, 0.95);
        k.FillLine(c, 2);
        k.Circle(0, -0.35, 0.28);
        k.Fill({1, 1, 1});
    } else {
        k.Poly({-0.3, -0.9, 0.3, -0.9, 0.3, 0.0, 0.7, 0.0, 0, 0.9, -0.7, 0.0, -0.3, 0.0});
        k.FillLine(c, 2);
    }
}

void DrawCloudIcon(Canvas& k, Rgb c, int, bool)
{
    k.Blobs({-0.5, 0.15, 0.4, 0.0, -0.15, 0.5, 0.5, 0.1, 0.42, -0.1, 0.35, 0.4, 0.35, 0.4, 0.35}, c, 0);
}

void DrawRockIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.9, 0.8, -0.75, -0.1, -0.3, -0.6, 0.3, -0.55, 0.8, -0.1, 0.92, 0.8});
    k.FillLine(c, 2);
    k.Line(-0.3, -0.2, 0.1, 0.2);
    k.Stroke(ArtDark(c, 0.7), 0.06);
}

void DrawGooIcon(Canvas& k, Rgb c, int, bool)
{
    k.Ellipse(0, 0.45, 0.92, 0.4);
    k.FillLine(c, 1.6);
    k.Circle(-0.35, -0.2, 0.15);
    k.Circle(0.4, -0.4, 0.12);
    k.FillLine(c, 1.2);
}

void DrawBubbleIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(0, 0, 0.93);
    k.Fill(c, 0.25);
    k.Circle(0, 0, 0.93);
    k.Stroke(ArtLight(c, 0.3), 0.06, 0.9);
    cairo_arc(cr, 0, 0, 0.7, kArtPi * 1.1, kArtPi * 1.45);
    k.Stroke({1, 1, 1}, 0.09, 0.8);
}

void DrawFlowerIcon(Canvas& k, Rgb c, int, bool)
{
    for (int i = 0; i < 6; ++i) {
        const double a = i * kArtPi / 3;
        k.Circle(0.45 * std::cos(a), 0.45 * std::sin(a), 0.3);
        k.FillLine(c, 1.2);
    }
    k.Circle(0, 0, 0.28);
    k.FillLine({1, 0.85, 0.25});
}

void DrawGearIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * kArtPi / 8 - kArtPi / 16, a1 = a0 + kArtPi / 8;
        const double r = i % 2 == 0 ? 0.9 : 0.68;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a0), r * std::sin(a0));
        else
            cairo_line_to(cr, r * std::cos(a0), r * std::sin(a0));
        cairo_line_to(cr, r * std::cos(a1), r * std::sin(a1));
    }
    cairo_close_path(cr);
    k.Circle(0, 0, 0.3);
    k.FillLine(c, 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void DrawBaseIcon(Canvas& k, Rgb c, int, bool)
{
    k.Ellipse(0, 0.35, 0.95, 0.45);
    k.FillLine(ArtDark(c, 0.75), 2);
    k.Ellipse(0, 0.15, 0.95, 0.45);
    k.FillLine(c, 2);
}

void DrawTargetIcon(Canvas& k, Rgb c, int, bool)
{
    for (double r : {0.9, 0.6, 0.3}) {
        k.Circle(0, 0, r);
        k.Stroke(c, 0.12);
    }
}

void DrawBookIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, 0, -0.55);
    cairo_curve_to(cr, -0.4, -0.8, -0.7, -0.7, -0.9, -0.6);
    cairo_line_to(cr, -0.9, 0.65);
    cairo_curve_to(cr, -0.6, 0.55, -0.3, 0.55, 0, 0.75);
    cairo_curve_to(cr, 0.3, 0.55, 0.6, 0.55, 0.9, 0.65);
    cairo_line_to(cr, 0.9, -0.6);
    cairo_curve_to(cr, 0.7, -0.7, 0.4, -0.8, 0, -0.55);
    cairo_close_path(cr);
    k.FillLine({0.97, 0.94, 0.85}, 2);
    k.Line(0, -0.55, 0, 0.75);
    k.Stroke(c, 0.06);
    for (double y : {-0.3, -0.05, 0.2}) {
        k.Line(-0.7, y, -0.2, y + 0.05);
        k.Line(0.2, y + 0.05, 0.7, y);
    }
    k.Stroke(ArtDark(c, 0.8), 0.04);
}

void DrawMugIcon(Canvas& k, Rgb c, int, bool)
{
    k.Circle(0.5, 0.1, 0.3);
    k.Stroke(ArtDark(c, 0.6), 0.13);
    k.Rect(-0.6, -0.45, 1.05, 1.25);
    k.FillLine(c, 2);
    k.Blobs({-0.45, -0.5, 0.22, -0.1, -0.6, 0.25, 0.3, -0.5, 0.22}, {0.98, 0.97, 0.9}, 1.2);
}

void DrawAnvilIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.95, -0.4, 0.6,   -0.4, 0.9,   -0.1, 0.35,  -0.1, 0.25, 0.3,
            0.55,  0.7,  -0.55, 0.7,  -0.25, 0.3,  -0.35, -0.1, -0.7, -0.15});
    k.FillLine(c, 2);
}

void DrawWheelIcon(Canvas& k, Rgb c, int, bool)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * kArtPi / 4;
        k.Line(0, 0, 0.95 * std::cos(a), 0.95 * std::sin(a));
    }
    k.Stroke(c, 0.12);
    k.Circle(0, 0, 0.65);
    k.Stroke(c, 0.16);
    k.Circle(0, 0, 0.18);
    k.FillLine(c);
}

void DrawHaloIcon(Canvas& k, Rgb c, int, bool)
{
    k.Ellipse(0, -0.7, 0.5, 0.16);
    k.Stroke({1, 0.85, 0.3}, 0.1);
    k.Rect(-0.12, -0.45, 0.24, 1.35);
    k.Rect(-0.5, -0.15, 1.0, 0.24);
    k.FillLine(c, 2);
}

void DrawScalesIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Line(0, -0.8, 0, 0.8);
    k.Line(-0.75, -0.55, 0.75, -0.55);
    k.Line(-0.5, 0.8, 0.5, 0.8);
    k.Stroke(c, 0.1);
    for (double x : {-0.65, 0.65}) {
        k.Line(x, -0.55, x - 0.25, 0.1);
        k.Line(x, -0.55, x + 0.25, 0.1);
        k.Stroke(c, 0.04);
        cairo_arc_negative(cr, x, 0.1, 0.3, kArtPi, 0);
        cairo_close_path(cr);
        k.FillLine(c);
    }
}

void DrawPawIcon(Canvas& k, Rgb c, int, bool)
{
    k.Ellipse(0, 0.35, 0.48, 0.42);
    k.FillLine(c, 2);
    for (int i = 0; i < 4; ++i) {
        const double a = kArtPi * (1.15 + i * 0.233);
        k.Ellipse(0.72 * std::cos(a), 0.3 + 0.82 * std::sin(a), 0.17, 0.22);
        k.FillLine(c, 1.4);
    }
}

void DrawLoopIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0.4, -0.6, 0.95, -0.45, 0.95, 0);
    cairo_curve_to(cr, 0.95, 0.45, 0.4, 0.6, 0, 0);
    cairo_curve_to(cr, -0.4, -0.6, -0.95, -0.45, -0.95, 0);
    cairo_curve_to(cr, -0.95, 0.45, -0.4, 0.6, 0, 0);
    k.Stroke(ArtDark(c, 0.5), 0.28);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 0.4, -0.6, 0.95, -0.45, 0.95, 0);
    cairo_curve_to(cr, 0.95, 0.45, 0.4, 0.6, 0, 0);
    cairo_curve_to(cr, -0.4, -0.6, -0.95, -0.45, -0.95, 0);
    cairo_curve_to(cr, -0.95, 0.45, -0.4, 0.6, 0, 0);
    k.Stroke(c, 0.16);
}

// The icons by the name a picture's attributes give them; "none" draws nothing. The picture book's attributes are
// checked against these names when it is read (IconNames), so a name is looked up here only once it is known. Two
// icons that differ in a detail share one drawing, told which it draws.
using IconDrawing = void (*)(Canvas& k, Rgb colour, int level, bool open);
struct NamedIcon {
    const char* name;
    IconDrawing draw;
};
constexpr NamedIcon kIcons[] = {
    {"sword", DrawSwordIcon},
    {"staff", DrawStaffIcon},
    {"shield", DrawShieldIcon},
    {"key", DrawKeyIcon},
    {"crate", DrawCrateIcon},
    {"bolt", DrawBoltIcon},
    {"shock", DrawBoltIcon},
    {"thought", DrawThoughtIcon},
    {"star", DrawStarIcon},
    {"fireball", DrawFireballIcon},
    {"frost", DrawFrostIcon},
    {"shell", DrawShellIcon},
    {"arrow", DrawArrowIcon},
    {"tomato", DrawTomatoIcon},
    {"bomb", DrawBombIcon},
    {"fish", DrawFishIcon},
    {"chicken", DrawChickenIcon},
    {"spikes", DrawSpikesIcon},
    {"coin", DrawCoinIcon},
    {"gem", DrawGemIcon},
    {"chest", DrawChestIcon},
    {"potion", DrawPotionIcon},
    {"shackle", DrawShackleIcon},
    {"lockbody", DrawLockbodyIcon},
    {"horn", DrawHornIcon},
    {"lens", [](Canvas& k, Rgb c, int level, bool open) { DrawLensIcon(k, c, false); }},
    {"scope", [](Canvas& k, Rgb c, int level, bool open) { DrawLensIcon(k, c, true); }},
    {"bag", [](Canvas& k, Rgb c, int level, bool open) { DrawBagIcon(k, c, false); }},
    {"moneybag", [](Canvas& k, Rgb c, int level, bool open) { DrawBagIcon(k, c, true); }},
    {"ring", DrawRingIcon},
    {"bow", DrawBowIcon},
    {"wind", DrawWindIcon},
    {"eye", DrawEyeIcon},
    {"flame", [](Canvas& k, Rgb c, int level, bool open) { DrawFlameIcon(k, false); }},
    {"torch", [](Canvas& k, Rgb c, int level, bool open) { DrawFlameIcon(k, true); }},
    {"sparkle", DrawSparkleIcon},
    {"amulet", DrawAmuletIcon},
    {"glove", DrawGloveIcon},
    {"idol", DrawIdolIcon},
    {"mast", [](Canvas& k, Rgb c, int level, bool open) { DrawMastIcon(k, c, true); }},
    {"sail", [](Canvas& k, Rgb c, int level, bool open) { DrawMastIcon(k, c, false); }},
    {"hourglass", DrawHourglassIcon},
    {"lute", DrawLuteIcon},
    {"hammer", DrawHammerIcon},
    {"lantern", DrawLanternIcon},
    {"crown", DrawCrownIcon},
    {"heart", DrawHeartIcon},
    {"gift", DrawGiftIcon},
    {"tick", DrawTickIcon},
    {"cross", DrawCrossIcon},
    {"recruit", DrawRecruitIcon},
    {"bead", DrawBeadIcon},
    {"lamp", DrawBeadIcon},
    {"anchor", DrawAnchorIcon},
    {"finger", DrawFingerIcon},
    {"pointer", DrawPointerIcon},
    {"arrowdown", [](Canvas& k, Rgb c, int level, bool open) { DrawArrowdownIcon(k, c, false); }},
    {"pin", [](Canvas& k, Rgb c, int level, bool open) { DrawArrowdownIcon(k, c, true); }},
    {"cloud", DrawCloudIcon},
    {"rock", DrawRockIcon},
    {"goo", DrawGooIcon},
    {"bubble", DrawBubbleIcon},
    {"flower", DrawFlowerIcon},
    {"gear", DrawGearIcon},
    {"base", DrawBaseIcon},
    {"target", DrawTargetIcon},
    {"book", DrawBookIcon},
    {"mug", DrawMugIcon},
    {"anvil", DrawAnvilIcon},
    {"wheel", DrawWheelIcon},
    {"halo", DrawHaloIcon},
    {"scales", DrawScalesIcon},
    {"paw", DrawPawIcon},
    {"loop", DrawLoopIcon},
};

const std::set<std::string>& IconNames()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> all = {"none"};
        for (const NamedIcon& named : kIcons)
            all.insert(named.name);
        return all;
    }();
    return names;
}

void Icon(Canvas& k, const std::string& icon, Rgb c, int level, bool open)
{
    for (const NamedIcon& named : kIcons) {
        if (icon == named.name) {
            named.draw(k, c, level, open);
            return;
        }
    }
}

// ---- figures ----

struct Figure {
    std::string body, hat, weapon, pose;
    Rgb skin, cloth, accent;
    bool big = false;
};

void Eyes(const Canvas& k, double x, double y, double spacing, double r, bool dead, Rgb c = {0.08, 0.06, 0.1})
{
    for (double s : {-1.0, 1.0}) {
        const double ex = x + s * spacing;
        if (dead) {
            k.Line(ex - r, y - r, ex + r, y + r);
            k.Line(ex - r, y + r, ex + r, y - r);
            k.Stroke({0.1, 0.1, 0.1}, r * 0.7);
        } else {
            k.Circle(ex, y, r);
            k.Fill(c);
        }
    }
}

void Weapon(Canvas& k, const std::string& weapon, double x, double y, Rgb accent)
{
    if (weapon.empty() || weapon == "none")
        return;
    k.Save();
    cairo_translate(k.cr, x, y);
    cairo_scale(k.cr, 0.42, 0.42);
    const double px = k.px;
    k.px = px / 0.42;
    Icon(k, weapon, accent, weapon == "sword" ? 2 : weapon == "staff" ? 5 : 0, false);
    k.px = px;
    k.Restore();
}

void Humanoid(Canvas& k, const Figure& f)
{
    const bool dead = f.pose == "dead";
    const double wide = f.big ? 1.3 : 1.0;
    const bool step = f.pose == "step";
    const bool skeleton = f.body == "skeleton";
    const Rgb skin = f.skin, cloth = skeleton ? f.skin : f.cloth;
    // Legs.
    for (double s : {-1.0, 1.0}) {
        const double lift = step ? (s > 0 ? -0.08 : 0.0) : 0.0, lean = step ? s * 0.1 : 0.0;
        k.RoundRect(s * 0.16 * wide - 0.09 + lean, 0.35 + lift, 0.18, 0.6, 0.07);
        k.FillLine(skeleton ? skin : ArtDark(cloth, 0.75));
    }
    // Arms: the weapon arm raised in an attack or a cast.
    const bool raised = f.pose == "attack" || f.pose == "cast" || f.pose == "open";
    k.RoundRect(-0.46 * wide, -0.2, 0.16, 0.6, 0.07);
    k.FillLine(skeleton ? skin : ArtDark(cloth, 0.9));
    k.Save();
    cairo_translate(k.cr, 0.38 * wide, -0.15);
    cairo_rotate(k.cr, raised ? -2.2 : -0.25);
    k.RoundRect(-0.08, 0, 0.16, 0.58, 0.07);
    k.FillLine(skeleton ? skin : ArtDark(cloth, 0.9));
    k.Restore();
    // Torso.
    k.RoundRect(-0.32 * wide, -0.25, 0.64 * wide, 0.7, 0.14);
    k.FillLine(skeleton ? ArtDark(skin, 0.3) : cloth, 1.8);
    if (skeleton) {
        for (double y : {-0.12, 0.02, 0.16, 0.3}) {
            k.Line(-0.22, y, 0.22, y);
            k.Stroke(skin, 0.07);
        }
        k.Line(0, -0.22, 0, 0.4);
        k.Stroke(skin, 0.07);
    }
    if (f.body == "mummy") {
        for (double y : {-0.55, -0.38, -0.1, 0.1, 0.3}) {
            k.Line(-0.33 * wide, y, 0.33 * wide, y + 0.06);
            k.Stroke(ArtDark(skin, 0.8), 0.025);
        }
    }
    k.Rect(-0.32 * wide, 0.2, 0.64 * wide, 0.09);
    k.Fill(ArtDark(f.accent, 0.8));
    // Head.
    const double headY = -0.52, headR = f.big ? 0.24 : 0.27;
    if (f.hat == "hood") {
        k.Circle(0, headY - 0.02, headR + 0.07);
        k.FillLine(ArtDark(cloth, 0.85));
        k.Circle(0, headY + 0.03, headR - 0.04);
        k.Fill({0.08, 0.07, 0.1});
        Eyes(k, 0, headY + 0.02, 0.09, 0.04, dead, {1, 0.85, 0.3});
    } else {
        k.Circle(0, headY, headR);
        k.FillLine(skin, 1.8);
        if (skeleton)
            Eyes(k, 0, headY, 0.1, 0.065, dead);
        else
            Eyes(k, 0, headY, 0.1, 0.04, dead);
    }
    const Rgb hat = f.accent;
    if (f.hat == "pointed") {
        k.Poly({-0.38, headY - 0.12, 0.38, headY - 0.12, 0.12, headY - 0.75});
        k.FillLine(hat);
    } else if (f.hat == "helmet") {
        cairo_arc(k.cr, 0, headY - 0.02, headR + 0.04, kArtPi, 2 * kArtPi);
        cairo_close_path(k.cr);
        k.FillLine(hat);
        k.Poly({-0.03, headY - 0.3, 0.03, headY - 0.3, 0.0, headY - 0.5});
        k.FillLine({0.9, 0.2, 0.2}, 1);
    } else if (f.hat == "crown") {
        k.Poly({-0.24, headY - 0.18, -0.24, headY - 0.45, -0.12, headY - 0.3, 0, headY - 0.5, 0.12, headY - 0.3, 0.24,
                headY - 0.45, 0.24, headY - 0.18});
        k.FillLine({1, 0.8, 0.2});
    } else if (f.hat == "horns") {
        for (double s : {-1.0, 1.0}) {
            k.Poly({s * 0.12, headY - 0.2, s * 0.28, headY - 0.12, s * 0.36, headY - 0.5});
            k.FillLine({0.95, 0.9, 0.8}, 1.2);
        }
    } else if (f.hat == "bandana") {
        k.Rect(-headR, headY - 0.16, 2 * headR, 0.1);
        k.Fill(hat);
    } else if (f.hat == "cap") {
        cairo_arc(k.cr, 0, headY - 0.06, headR, kArtPi, 2 * kArtPi);
        cairo_close_path(k.cr);
        k.FillLine(hat);
        k.Rect(0, headY - 0.1, headR + 0.12, 0.06);
        k.Fill(ArtDark(hat, 0.7));
    } else if (f.hat == "hair") {
        cairo_arc(k.cr, 0, headY - 0.03, headR + 0.02, kArtPi * 0.95, kArtPi * 2.05);
        cairo_close_path(k.cr);
        k.Fill(hat);
    }
    Weapon(k, f.weapon, raised ? 0.55 * wide : 0.5 * wide, raised ? -0.6 : 0.25, f.accent);
}

void Creature(Canvas& k, const Figure& f)
{
    cairo_t* cr = k.cr;
    const bool dead = f.pose == "dead";
    const Rgb c = f.skin, d = f.cloth;
    if (f.body == "winged" || f.body == "dragon") {
        const bool dragon = f.body == "dragon";
        for (double s : {-1.0, 1.0}) {
            k.Poly({s * 0.15, -0.2, s * 0.95, -0.75, s * 0.8, -0.1, s * 0.95, 0.2, s * 0.5, 0.05, s * 0.2, 0.2});
            k.FillLine(d);
        }
        if (dragon) {
            cairo_move_to(cr, 0.1, 0.45);
            cairo_curve_to(cr, 0.5, 0.9, 0.85, 0.7, 0.95, 0.4);
            k.Stroke(ArtDark(c, 0.5), 0.16);
            cairo_move_to(cr, 0.1, 0.45);
            cairo_curve_to(cr, 0.5, 0.9, 0.85, 0.7, 0.95, 0.4);
            k.Stroke(c, 0.1);
            k.Ellipse(0, 0.3, 0.34, 0.5);
            k.FillLine(c, 1.8);
            k.Ellipse(0, 0.4, 0.18, 0.32);
            k.Fill(ArtLight(c, 0.45));
            k.Ellipse(0, -0.5, 0.26, 0.22);
            k.FillLine(c, 1.8);
            for (double s : {-1.0, 1.0}) {
                k.Poly({s * 0.12, -0.65, s * 0.22, -0.68, s * 0.3, -0.95});
                k.FillLine({0.95, 0.9, 0.8}, 1);
            }
            Eyes(k, 0, -0.52, 0.1, 0.045, dead, {1, 0.85, 0.2});
        } else {
            k.Ellipse(0, 0.05, 0.28, 0.36);
            k.FillLine(c, 1.8);
            for (double s : {-1.0, 1.0}) {
                k.Poly({s * 0.08, -0.25, s * 0.22, -0.5, s * 0.25, -0.2});
                k.FillLine(c, 1.2);
            }
            Eyes(k, 0, -0.05, 0.1, 0.05, dead, {1, 0.3, 0.3});
        }
    } else if (f.body == "bug" || f.body == "swarm") {
        const int count = f.body == "swarm" ? 5 : 1;
        for (int i = 0; i < count; ++i) {
            k.Save();
            if (count > 1) {
                const double a = i * 2 * kArtPi / 5;
                cairo_translate(cr, 0.5 * std::cos(a), 0.5 * std::sin(a));
                cairo_scale(cr, 0.38, 0.38);
            }
            for (double y : {-0.2, 0.1, 0.4}) {
                k.Line(-0.85, y + 0.1, 0.85, y - 0.05);
                k.Stroke(ArtDark(c, 0.4), 0.07);
            }
            k.Ellipse(0, 0.15, 0.55, 0.68);
            k.FillLine(c, 1.8);
            k.Line(0, -0.45, 0, 0.8);
            k.Stroke(ArtDark(c, 0.45), 0.05);
            k.Ellipse(0, -0.6, 0.3, 0.22);
            k.FillLine(d, 1.5);
            Eyes(k, 0, -0.62, 0.12, 0.05, dead, {1, 0.9, 0.4});
            k.Restore();
        }
    } else if (f.body == "serpent") {
        cairo_move_to(cr, -0.8, 0.8);
        cairo_curve_to(cr, 0.5, 0.9, 0.7, 0.3, 0.0, 0.2);
        cairo_curve_to(cr, -0.7, 0.1, -0.5, -0.45, 0.1, -0.45);
        k.Stroke(ArtDark(c, 0.45), 0.34);
        cairo_move_to(cr, -0.8, 0.8);
        cairo_curve_to(cr, 0.5, 0.9, 0.7, 0.3, 0.0, 0.2);
        cairo_curve_to(cr, -0.7, 0.1, -0.5, -0.45, 0.1, -0.45);
        k.Stroke(c, 0.24);
        k.Ellipse(0.25, -0.5, 0.3, 0.22);
        k.FillLine(c, 1.8);
        k.Line(0.52, -0.48, 0.75, -0.45);
        k.Stroke({0.9, 0.1, 0.1}, 0.04);
        Eyes(k, 0.25, -0.55, 0.1, 0.045, dead);
    } else if (f.body == "ghost") {
        cairo_move_to(cr, -0.6, 0.85);
        cairo_line_to(cr, -0.6, -0.2);
        cairo_arc(cr, 0, -0.2, 0.6, kArtPi, 2 * kArtPi);
        cairo_line_to(cr, 0.6, 0.85);
        for (int i = 0; i < 4; ++i) {
            const double x = 0.6 - (i + 1) * 0.3;
            cairo_line_to(cr, x + 0.15, i % 2 == 0 ? 0.65 : 0.85);
            cairo_line_to(cr, x, i % 2 == 0 ? 0.85 : 0.65);
        }
        cairo_close_path(cr);
        k.Source(c, 0.9);
        cairo_fill_preserve(cr);
        k.Stroke(ArtDark(c, 0.5), 1.8 * k.px);
        Eyes(k, 0, -0.22, 0.2, 0.1, dead, d);
        k.Ellipse(0, 0.1, 0.1, 0.14);
        k.Fill(d);
    } else if (f.body == "blob") {
        const int stack = f.big ? 3 : 1;
        for (int i = 0; i < stack; ++i) {
            const double y = 0.45 - i * 0.5, r = 0.55 - i * 0.1;
            cairo_move_to(cr, -r - 0.1, y + 0.45);
            cairo_curve_to(cr, -r - 0.1, y - r, r + 0.1, y - r, r + 0.1, y + 0.45);
            cairo_close_path(cr);
            k.FillLine(i % 2 == 0 ? c : ArtLight(c, 0.2), 1.8);
        }
        const double top = stack == 1 ? 0.3 : -0.65;
        Eyes(k, 0, top, 0.15, 0.07, dead);
        if (f.weapon == "tongue") {}
        k.Ellipse(-0.25, top - 0.15, 0.08, 0.12);
        k.Fill({1, 1, 1}, 0.5);
    } else if (f.body == "beast") {
        cairo_move_to(cr, -0.6, 0.25);
        cairo_curve_to(cr, -1.0, 0.2, -0.95, -0.3, -0.8, -0.45);
        k.Stroke(ArtDark(c, 0.5), 0.08);
        for (double x : {-0.45, -0.15, 0.2, 0.45}) {
            k.Rect(x - 0.06, 0.3, 0.12, 0.6);
            k.FillLine(ArtDark(c, 0.8), 1.2);
        }
        k.Ellipse(-0.05, 0.2, 0.6, 0.3);
        k.FillLine(c, 1.8);
        if (f.big) {
            for (double x : {-0.4, -0.15, 0.1}) {
                k.Poly({x - 0.1, -0.02, x, -0.3, x + 0.1, -0.02});
                k.FillLine(d, 1);
            }
        }
        k.Circle(0.55, -0.05, 0.27);
        k.FillLine(c, 1.8);
        k.Poly({0.7, -0.1, 0.98, 0.05, 0.7, 0.12});
        k.FillLine(c, 1.2);
        for (double x : {0.42, 0.62}) {
            k.Circle(x, -0.3, 0.1);
            k.FillLine(d, 1.2);
        }
        Eyes(k, 0.62, -0.08, 0.07, 0.04, dead, {0.9, 0.1, 0.1});
    } else if (f.body == "tree") {
        k.Poly({-0.25, 0.95, -0.18, -0.1, 0.18, -0.1, 0.25, 0.95});
        k.FillLine(d, 1.8);
        for (double s : {-1.0, 1.0}) {
            k.Line(s * 0.12, 0.1, s * 0.6, -0.15);
            k.Stroke(ArtDark(d, 0.6), 0.12);
        }
        k.Blobs({-0.4, -0.45, 0.35, 0.0, -0.65, 0.38, 0.4, -0.45, 0.35, -0.65, -0.05, 0.2, 0.65, -0.05, 0.2}, c);
        Eyes(k, 0, 0.2, 0.1, 0.045, dead, {1, 0.85, 0.2});
    } else if (f.body == "machine") {
        for (double x : {-0.5, 0.5}) {
            k.Circle(x, 0.72, 0.22);
            k.FillLine({0.3, 0.25, 0.2}, 1.6);
            k.Circle(x, 0.72, 0.07);
            k.Fill({0.7, 0.65, 0.55});
        }
        k.RoundRect(-0.8, -0.1, 1.6, 0.75, 0.08);
        k.FillLine(c, 1.8);
        for (double x : {-0.6, -0.2, 0.2, 0.6}) {
            k.Circle(x, 0.05, 0.04);
            k.Fill(ArtLight(c, 0.5));
        }
        if (f.weapon == "flame" || f.weapon == "bomb" || f.weapon.empty()) {
            k.Save();
            cairo_translate(cr, 0.05, -0.2);
            cairo_rotate(cr, -0.5);
            k.Rect(-0.12, -0.12, 0.9, 0.24);
            k.FillLine(d, 1.6);
            k.Restore();
        } else {
            k.Line(-0.4, -0.1, 0.55, -0.8);
            k.Stroke(ArtDark(d, 0.7), 0.1);
            k.Circle(0.6, -0.82, 0.12);
            k.FillLine(d);
        }
        Eyes(k, -0.35, 0.28, 0.12, 0.05, dead, {1, 0.3, 0.1});
        Weapon(k, f.weapon == "flame" || f.weapon == "bomb" ? f.weapon : "none", 0.72, -0.55, f.accent);
    } else if (f.body == "orb") {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kArtPi / 4;
            k.Poly({0.55 * std::cos(a - 0.2), 0.55 * std::sin(a - 0.2), 0.95 * std::cos(a), 0.95 * std::sin(a),
                    0.55 * std::cos(a + 0.2), 0.55 * std::sin(a + 0.2)});
            k.FillLine(d, 1.2);
        }
        k.Circle(0, 0, 0.62);
        k.FillLine(c, 2);
        k.Circle(0, 0, 0.25);
        k.Fill({1, 1, 1});
        if (dead) {
            Eyes(k, 0, 0, 0.0, 0.12, true);
        } else {
            k.Circle(0.05, 0, 0.12);
            k.Fill({0.1, 0.05, 0.1});
        }
    } else if (f.body == "golem") {
        for (double s : {-1.0, 1.0}) {
            k.Rect(s * 0.28 - 0.13, 0.4, 0.26, 0.55);
            k.FillLine(ArtDark(c, 0.85));
            k.Rect(s * 0.62 - 0.14, -0.3, 0.28, 0.75);
            k.FillLine(ArtDark(c, 0.9));
        }
        k.Rect(-0.48, -0.4, 0.96, 0.85);
        k.FillLine(c, 2);
        k.Rect(-0.24, -0.82, 0.48, 0.42);
        k.FillLine(c, 2);
        Eyes(k, 0, -0.62, 0.1, 0.05, dead, d);
        Star(k, 0, 0.0, 0.18, 0.09, 6);
        k.Fill(d);
    }
}

void DrawFigure(Canvas& k, const PictureAttributes& a, int w, int h)
{
    Figure f;
    f.body = Get(a, "body", "humanoid");
    f.hat = Get(a, "hat", "none");
    f.weapon = Get(a, "weapon", "none");
    f.pose = Get(a, "pose", "stand");
    f.skin = GetColour(a, "colour", {0.95, 0.78, 0.62});
    f.cloth = GetColour(a, "cloth", {0.35, 0.45, 0.7});
    f.accent = GetColour(a, "accent", {0.6, 0.6, 0.65});
    f.big = Get(a, "big") == "1";
    k.grey = f.pose == "dead";
    const double half = std::min(w, h) * 0.47;
    UnitSpace(k, w * 0.5, h * 0.5, half);
    if (h > w * 1.3)
        cairo_translate(k.cr, 0, (h * 0.5 - half) / half);
    if (k.grey) {
        // Fallen: on its back along the floor.
        cairo_translate(k.cr, 0, 0.45);
        cairo_rotate(k.cr, -kArtPi / 2);
        cairo_scale(k.cr, 0.7, 0.85);
        k.px /= 0.75;
    }
    if (f.body == "humanoid" || f.body == "skeleton" || f.body == "mummy")
        Humanoid(k, f);
    else
        Creature(k, f);
}

// ---- tiles, coins, icons ----

void DrawTile(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb back = GetColour(a, "colour", {0.5, 0.5, 0.55});
    const int level = GetNumber(a, "level", 0), count = std::clamp(GetNumber(a, "count", 1), 1, 3);
    const double m = std::min(w, h) * 0.04;
    k.RoundRect(m, m, w - 2 * m, h - 2 * m, std::min(w, h) * 0.16);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb top = ArtLight(back, 0.35), bottom = ArtDark(back, 0.78);
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(k.cr, shade);
    cairo_fill_preserve(k.cr);
    cairo_pattern_destroy(shade);
    k.Stroke(ArtDark(back, 0.45), std::max(2.0, std::min(w, h) * 0.035));
    // The inner rim: light on a plain tile, in the level's colour on an upgraded one.
    k.RoundRect(m * 3, m * 3, w - 6 * m, h - 6 * m, std::min(w, h) * 0.12);
    if (level > 0)
        k.Stroke(LevelColour(level), std::max(2.0, std::min(w, h) * 0.035));
    else
        k.Stroke(ArtLight(back, 0.5), std::max(1.0, std::min(w, h) * 0.015), 0.6);
    UnitSpace(k, w * 0.5, h * 0.5, std::min(w, h) * 0.5);
    if (level >= 8) {
        k.Circle(0, -0.05, 0.75);
        cairo_pattern_t* aura = cairo_pattern_create_radial(0, -0.05, 0.1, 0, -0.05, 0.75);
        const Rgb glow = ArtLight(LevelColour(level), 0.5);
        cairo_pattern_add_color_stop_rgba(aura, 0, glow.r, glow.g, glow.b, 0.9);
        cairo_pattern_add_color_stop_rgba(aura, 1, glow.r, glow.g, glow.b, 0);
        cairo_set_source(k.cr, aura);
        cairo_fill(k.cr);
        cairo_pattern_destroy(aura);
    }
    const std::string icon = Get(a, "icon", "none");
    const Rgb iconColour = GetColour(a, "accent", {0.95, 0.85, 0.3});
    const double scale = count == 1 ? (level > 0 ? 0.7 : 0.8) : count == 2 ? 0.52 : 0.44;
    for (int i = 0; i < count; ++i) {
        k.Save();
        const double offset = count == 1 ? 0 : (i - (count - 1) / 2.0) * (count == 2 ? 0.36 : 0.3);
        cairo_translate(k.cr, offset, (level > 0 ? -0.12 : 0) - offset * 0.3);
        cairo_scale(k.cr, scale, scale);
        const double px = k.px;
        k.px = px / scale;
        Icon(k, icon, iconColour, level, false);
        k.px = px;
        k.Restore();
    }
    LevelPips(k, level);
}

void DrawIcon(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const std::string icon = Get(a, "icon", "none");
    const Rgb c = GetColour(a, "colour", {0.9, 0.75, 0.3});
    UnitSpace(k, w * 0.5, h * 0.5, std::min(w, h) * 0.48);
    if (Get(a, "kind") == "coin" && icon != "coin" && icon != "gem") {
        // A currency of its own: the sign on a disc.
        const Rgb disc = GetColour(a, "accent", {0.25, 0.3, 0.45});
        k.Circle(0, 0, 0.9);
        k.FillLine(disc, 2);
        cairo_scale(k.cr, 0.62, 0.62);
        k.px /= 0.62;
    }
    Icon(k, icon, c, GetNumber(a, "level", 0), Get(a, "open") == "1");
}

// ---- the hub: stalls and the boat ----

void DrawStall(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb roof = GetColour(a, "colour", {0.8, 0.25, 0.2}), wood{0.55, 0.36, 0.2};
    const double W = w, H = h;
    k.Rect(W * 0.12, H * 0.3, W * 0.06, H * 0.66);
    k.Rect(W * 0.82, H * 0.3, W * 0.06, H * 0.66);
    k.FillLine(wood, 1.2);
    k.Rect(W * 0.08, H * 0.68, W * 0.84, H * 0.3);
    k.FillLine(wood, 1.4);
    for (int i = 1; i < 4; ++i) {
        k.Line(W * (0.08 + 0.21 * i), H * 0.68, W * (0.08 + 0.21 * i), H * 0.98);
        k.Stroke(ArtDark(wood, 0.7), 1);
    }
    // The striped awning.
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        const double x0 = W * (0.03 + 0.94 * i / stripes), x1 = W * (0.03 + 0.94 * (i + 1) / stripes);
        k.Poly({x0 + W * 0.04, H * 0.04, x1 + W * 0.04, H * 0.04, x1, H * 0.3, x0, H * 0.3});
        k.Fill(i % 2 == 0 ? roof : Rgb{0.97, 0.95, 0.9});
        cairo_arc(k.cr, (x0 + x1) / 2, H * 0.3, (x1 - x0) / 2, 0, kArtPi);
        k.Fill(i % 2 == 0 ? roof : Rgb{0.97, 0.95, 0.9});
    }
    k.Poly({W * 0.07, H * 0.04, W * 1.0, H * 0.04, W * 0.97, H * 0.3, W * 0.03, H * 0.3});
    k.Stroke(ArtDark(roof, 0.5), 1.2);
    // The sign: its pictogram on a board.
    k.RoundRect(W * 0.3, H * 0.36, W * 0.4, H * 0.4, 3);
    k.FillLine({0.93, 0.86, 0.68}, 1.4);
    k.Save();
    UnitSpace(k, W * 0.5, H * 0.56, std::min(W * 0.4, H * 0.4) * 0.42);
    Icon(k, Get(a, "sign", "none"), GetColour(a, "accent", {0.35, 0.3, 0.3}), 3, false);
    k.Restore();
}

Rgb Material(const PictureAttributes& a)
{
    return Get(a, "iron") == "1" ? Rgb{0.5, 0.53, 0.58} : GetColour(a, "colour", {0.6, 0.38, 0.2});
}

void Rivets(const Canvas& k, double x0, double x1, double y, double spacing)
{
    for (double x = x0; x <= x1; x += spacing) {
        k.Circle(x, y, 1.4);
        k.Fill({0.8, 0.82, 0.86});
    }
}

void DrawHull(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a);
    const double W = w, H = h;
    cairo_move_to(k.cr, 1, 2);
    cairo_line_to(k.cr, W - 1, 2);
    cairo_curve_to(k.cr, W * 0.97, H * 0.6, W * 0.9, H - 2, W * 0.78, H - 2);
    cairo_line_to(k.cr, W * 0.16, H - 2);
    cairo_curve_to(k.cr, W * 0.06, H - 2, W * 0.02, H * 0.5, 1, 2);
    cairo_close_path(k.cr);
    k.FillLine(wood, 2);
    k.Save();
    cairo_move_to(k.cr, 1, 2);
    cairo_line_to(k.cr, W - 1, 2);
    cairo_curve_to(k.cr, W * 0.97, H * 0.6, W * 0.9, H - 2, W * 0.78, H - 2);
    cairo_line_to(k.cr, W * 0.16, H - 2);
    cairo_curve_to(k.cr, W * 0.06, H - 2, W * 0.02, H * 0.5, 1, 2);
    cairo_close_path(k.cr);
    cairo_clip(k.cr);
    for (int i = 1; i < 6; ++i) {
        k.Line(0, H * i / 6.0, W, H * i / 6.0);
        k.Stroke(ArtDark(wood, 0.7), 1.2);
    }
    k.Rect(0, 2, W, H * 0.12);
    k.Fill(ArtDark(wood, 0.7));
    if (Get(a, "iron") == "1")
        Rivets(k, 8, W - 8, H * 0.25, 16);
    const int ports = std::max(1, w / 110);
    for (int i = 0; i < ports; ++i) {
        const double x = W * (0.15 + 0.7 * (i + 0.5) / ports);
        k.Circle(x, H * 0.4, std::min(H * 0.1, 10.0));
        k.FillLine({0.3, 0.45, 0.55}, 2);
    }
    k.Restore();
}

void DrawRoom(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a), roof = GetColour(a, "accent", {0.6, 0.25, 0.2});
    const double W = w, H = h;
    const int level = GetNumber(a, "level", 0);
    k.Rect(2, H * 0.28, W - 4, H * 0.7);
    k.FillLine(wood, 2);
    for (int i = 1; i < 5; ++i) {
        k.Line(2, H * (0.28 + 0.14 * i), W - 2, H * (0.28 + 0.14 * i));
        k.Stroke(ArtDark(wood, 0.75), 1);
    }
    k.Poly({0, H * 0.32, W * 0.5, 2, W, H * 0.32});
    k.FillLine(roof, 2);
    // A door and windows with warm light.
    k.Rect(W * 0.42, H * 0.58, W * 0.16, H * 0.4);
    k.FillLine(ArtDark(wood, 0.6), 1.4);
    const int windows = W > 150 ? 2 : 1;
    for (int i = 0; i < windows; ++i) {
        for (double side : {0.2, 0.8}) {
            const double x = W * side + (i - (windows - 1) / 2.0) * W * 0.1 - W * 0.06;
            k.Rect(x, H * 0.45, W * 0.12, H * 0.16);
            k.FillLine({1.0, 0.85, 0.45}, 1.4);
        }
    }
    if (level >= 1) {
        Star(k, W * 0.5, H * 0.2, std::min(W, H) * 0.08, std::min(W, H) * 0.035, 5);
        k.FillLine({1, 0.85, 0.25}, 1);
    }
    if (Get(a, "iron") == "1")
        Rivets(k, 6, W - 6, H * 0.32, 12);
}

void DrawDeck(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a);
    const double W = w, H = h;
    k.Rect(1, H * 0.45, W - 2, H * 0.53);
    k.FillLine(wood, 1.5);
    for (double x = 30; x < W; x += 30) {
        k.Line(x, H * 0.45, x, H * 0.98);
        k.Stroke(ArtDark(wood, 0.7), 1);
    }
    k.Rect(1, 1, W - 2, H * 0.14);
    k.FillLine(ArtLight(wood, 0.15), 1.2);
    for (double x = 6; x < W; x += 24) {
        k.Rect(x, H * 0.15, 3, H * 0.3);
        k.Fill(ArtDark(wood, 0.8));
    }
    if (Get(a, "iron") == "1")
        Rivets(k, 6, W - 6, H * 0.7, 14);
}

void DrawMast(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a);
    const double W = w, H = h;
    k.RoundRect(W * 0.25, 1, W * 0.5, H - 2, W * 0.2);
    k.FillLine(wood, 1.5);
    for (double y = H * 0.2; y < H; y += H * 0.25) {
        k.Rect(W * 0.15, y, W * 0.7, 4);
        k.FillLine({0.35, 0.3, 0.28}, 1);
    }
    k.Rect(W * 0.1, 2, W * 0.8, H * 0.04);
    k.FillLine(ArtDark(wood, 0.8), 1);
}

void DrawSail(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb cloth = GetColour(a, "colour", {0.96, 0.93, 0.85}), stripe = GetColour(a, "accent", {0.8, 0.25, 0.2});
    const double W = w, H = h;
    auto path = [&] {
        cairo_move_to(k.cr, W * 0.08, H * 0.05);
        cairo_curve_to(k.cr, W * 0.4, H * 0.0, W * 0.6, H * 0.0, W * 0.92, H * 0.05);
        cairo_curve_to(k.cr, W * 1.0, H * 0.4, W * 1.0, H * 0.7, W * 0.9, H * 0.95);
        cairo_curve_to(k.cr, W * 0.6, H * 0.88, W * 0.4, H * 0.88, W * 0.1, H * 0.95);
        cairo_curve_to(k.cr, W * 0.0, H * 0.7, W * 0.0, H * 0.4, W * 0.08, H * 0.05);
        cairo_close_path(k.cr);
    };
    path();
    k.FillLine(cloth, 2);
    k.Save();
    path();
    cairo_clip(k.cr);
    k.Rect(W * 0.38, 0, W * 0.24, H);
    k.Fill(stripe);
    for (double x : {0.25, 0.75}) {
        cairo_move_to(k.cr, W * x, H * 0.05);
        cairo_curve_to(k.cr, W * (x + (x - 0.5) * 0.2), H * 0.4, W * (x + (x - 0.5) * 0.2), H * 0.6, W * x, H * 0.9);
        k.Stroke(ArtDark(cloth, 0.82), 1.2);
    }
    k.Restore();
}

void DrawHoist(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a);
    const double W = w, H = h;
    k.Rect(W * 0.4, H * 0.05, W * 0.2, H * 0.93);
    k.FillLine(wood, 1.5);
    k.Rect(W * 0.05, H * 0.08, W * 0.9, H * 0.07);
    k.FillLine(wood, 1.5);
    k.Line(W * 0.1, H * 0.15, W * 0.1, H * 0.55);
    k.Stroke({0.75, 0.68, 0.5}, 1.5);
    cairo_arc(k.cr, W * 0.1, H * 0.6, W * 0.08, 0, kArtPi);
    k.Stroke({0.4, 0.4, 0.42}, 2.5);
    k.Line(W * 0.45, H * 0.6, W * 0.1, H * 0.15);
    k.Stroke(ArtDark(wood, 0.8), 2);
}

void DrawBust(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a), paint = GetColour(a, "accent", {0.9, 0.75, 0.3});
    const double W = w, H = h;
    cairo_move_to(k.cr, W * 0.2, H * 0.98);
    cairo_curve_to(k.cr, W * 0.1, H * 0.6, W * 0.3, H * 0.45, W * 0.45, H * 0.42);
    cairo_curve_to(k.cr, W * 0.2, H * 0.35, W * 0.25, H * 0.05, W * 0.55, H * 0.05);
    cairo_curve_to(k.cr, W * 0.85, H * 0.05, W * 0.95, H * 0.3, W * 0.78, H * 0.4);
    cairo_curve_to(k.cr, W * 0.95, H * 0.5, W * 0.95, H * 0.8, W * 0.8, H * 0.98);
    cairo_close_path(k.cr);
    k.FillLine(wood, 2);
    k.Circle(W * 0.68, H * 0.2, std::min(W, H) * 0.05);
    k.Fill({0.1, 0.08, 0.06});
    k.Rect(W * 0.25, H * 0.6, W * 0.6, H * 0.08);
    k.Fill(paint);
}

// ---- landscapes ----

struct Theme {
    Rgb land, far, distance, accent;
    std::string feature;
};

Theme GetTheme(const PictureAttributes& a)
{
    Theme t;
    t.land = GetColour(a, "colour", {0.45, 0.6, 0.3});
    t.far = GetColour(a, "far", ArtMix(t.land, {0.7, 0.8, 0.9}, 0.3));
    t.distance = GetColour(a, "distance", ArtMix(t.land, {0.75, 0.82, 0.95}, 0.6));
    t.accent = GetColour(a, "accent", ArtDark(t.land, 0.6));
    t.feature = Get(a, "feature", "none");
    return t;
}

// One of the theme's landmarks standing on (x, base), `size` pixels high.
void Feature(Canvas& k, const std::string& feature, double x, double base, double size, Rgb c, Rgb accent)
{
    const double s = size;
    cairo_t* cr = k.cr;
    if (feature == "pyramid") {
        k.Poly({x - s * 0.75, base, x, base - s, x + s * 0.75, base});
        k.FillLine(c, 1.2);
        k.Poly({x, base - s, x + s * 0.75, base, x + s * 0.2, base});
        k.Fill(ArtDark(c, 0.82));
    } else if (feature == "trees") {
        k.Rect(x - s * 0.06, base - s * 0.4, s * 0.12, s * 0.4);
        k.Fill(ArtDark(accent, 0.8));
        k.Blobs({x, base - s * 0.62, s * 0.32, x - s * 0.22, base - s * 0.42, s * 0.24, x + s * 0.22, base - s * 0.42,
                 s * 0.24},
                c, 1);
    } else if (feature == "bars") {
        k.Rect(x - s * 0.3, base - s, s * 0.6, s);
        k.FillLine(c, 1.2);
        k.Poly({x - s * 0.36, base - s, x - s * 0.36, base - s * 1.12, x + s * 0.36, base - s * 1.12, x + s * 0.36,
                base - s});
        k.Fill(c);
        k.Rect(x - s * 0.15, base - s * 0.7, s * 0.3, s * 0.3);
        k.Fill(ArtDark(c, 0.4));
        for (double bx : {-0.08, 0.0, 0.08}) {
            k.Line(x + s * bx, base - s * 0.7, x + s * bx, base - s * 0.4);
            k.Stroke(accent, std::max(1.0, s * 0.025));
        }
    } else if (feature == "gears") {
        k.Save();
        cairo_translate(cr, x, base - s * 0.45);
        cairo_scale(cr, s * 0.45, s * 0.45);
        const double px = k.px;
        k.px = px / (s * 0.45);
        Icon(k, "gear", c, 0, false);
        k.px = px;
        k.Restore();
    } else if (feature == "pipes") {
        cairo_move_to(cr, x - s * 0.5, base);
        cairo_line_to(cr, x - s * 0.5, base - s * 0.6);
        cairo_arc(cr, x, base - s * 0.6, s * 0.5, kArtPi, 2 * kArtPi);
        cairo_line_to(cr, x + s * 0.5, base);
        k.Stroke(ArtDark(c, 0.6), s * 0.24);
        cairo_move_to(cr, x - s * 0.5, base);
        cairo_line_to(cr, x - s * 0.5, base - s * 0.6);
        cairo_arc(cr, x, base - s * 0.6, s * 0.5, kArtPi, 2 * kArtPi);
        cairo_line_to(cr, x + s * 0.5, base);
        k.Stroke(c, s * 0.16);
    } else if (feature == "flames") {
        k.Poly({x - s * 0.45, base, x - s * 0.2, base - s * 0.7, x, base - s * 0.45, x + s * 0.15, base - s,
                x + s * 0.45, base});
        k.FillLine(c, 1.2);
        FlamePath(k, x + s * 0.15, base - s * 1.15, s * 0.22);
        k.Fill(accent);
    } else if (feature == "pagoda") {
        k.Rect(x - s * 0.25, base - s * 0.9, s * 0.5, s * 0.9);
        k.FillLine(c, 1.2);
        for (int i = 0; i < 3; ++i) {
            const double y = base - s * (0.3 + 0.3 * i), r = s * (0.5 - 0.1 * i);
            k.Poly({x - r, y, x - r * 0.6, y - s * 0.12, x + r * 0.6, y - s * 0.12, x + r, y});
            k.FillLine(accent, 1);
        }
    } else if (feature == "vault") {
        k.Rect(x - s * 0.45, base - s * 0.7, s * 0.9, s * 0.7);
        k.FillLine(c, 1.2);
        cairo_arc(cr, x, base - s * 0.7, s * 0.45, kArtPi, 2 * kArtPi);
        k.FillLine(c, 1.2);
        k.Circle(x, base - s * 0.35, s * 0.2);
        k.FillLine(accent, 1.2);
    } else if (feature == "tower") {
        k.Rect(x - s * 0.18, base - s * 0.8, s * 0.36, s * 0.8);
        k.FillLine(c, 1.2);
        k.Poly({x - s * 0.26, base - s * 0.8, x, base - s * 1.25, x + s * 0.26, base - s * 0.8});
        k.FillLine(accent, 1.2);
        k.Rect(x - s * 0.05, base - s * 0.6, s * 0.1, s * 0.14);
        k.Fill({1.0, 0.9, 0.5});
    } else if (feature == "frames") {
        k.Rect(x - s * 0.4, base - s * 0.9, s * 0.8, s * 0.65);
        k.FillLine(accent, 1.2);
        k.Rect(x - s * 0.3, base - s * 0.82, s * 0.6, s * 0.49);
        k.Fill(c);
        k.Poly({x - s * 0.3, base - s * 0.33, x - s * 0.05, base - s * 0.6, x + s * 0.1, base - s * 0.45, x + s * 0.3,
                base - s * 0.33});
        k.Fill(ArtDark(c, 0.7));
    }
}

// A ground profile that repeats across the width (the banks are tiled side by side).
double Profile(double x, double width, uint32_t seed, double amplitude)
{
    const double t = x / width * 2 * kArtPi;
    const double p1 = (seed & 7) * 0.7, p2 = ((seed >> 3) & 7) * 0.9;
    return amplitude * (0.55 * std::sin(t + p1) + 0.3 * std::sin(2 * t + p2) + 0.15 * std::sin(5 * t));
}

void DrawLandscape(Canvas& k, const std::string& name, const PictureAttributes& a, int w, int h)
{
    const Theme t = GetTheme(a);
    const std::string layer = Get(a, "layer", "near");
    const double W = w, H = h;
    const uint32_t seed = ArtHash(layer + t.feature);
    cairo_t* cr = k.cr;
    if (layer == "sky" || layer == "river") {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, H);
        const Rgb top =
            layer == "sky" ? GetColour(a, "colour", {0.75, 0.85, 1.0}) : GetColour(a, "colour", {0.6, 0.75, 0.9});
        const Rgb bottom = GetColour(a, "accent", ArtLight(top, 0.6));
        cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
        k.Rect(0, 0, W, H);
        cairo_set_source(cr, gradient);
        cairo_fill(cr);
        cairo_pattern_destroy(gradient);
        if (layer == "river") {
            for (int row = 0; row < 6; ++row) {
                const double y = H * (0.12 + 0.15 * row);
                for (double x = (row % 2) * W / 16; x < W; x += W / 8) {
                    cairo_move_to(cr, x, y);
                    cairo_curve_to(cr, x + W / 48, y - H * 0.03, x + W / 24, y - H * 0.03, x + W / 16, y);
                    k.Stroke({1, 1, 1}, std::max(1.5, H * 0.012), 0.5);
                }
            }
        }
        return;
    }
    if (layer == "corridor") {
        // A room's back wall: the theme's stone in courses of blocks, landmarks between pillars.
        k.Rect(0, 0, W, H);
        k.Fill(t.far);
        const double course = H / 5;
        for (int row = 0; row < 5; ++row) {
            const double y = row * course;
            k.Line(0, y, W, y);
            for (double x = (row % 2) * W / 28; x < W; x += W / 14) {
                k.Line(x, y, x, y + course);
            }
            k.Stroke(ArtDark(t.far, 0.8), 1);
        }
        for (int i = 0; i < 4; ++i) {
            const double x = W * (i + 0.5) / 4;
            Feature(k, t.feature, x, H * 0.85, H * 0.55, t.distance, t.accent);
        }
        k.Rect(0, H * 0.85, W, H * 0.15);
        k.Fill(ArtDark(t.land, 0.8));
        k.Rect(0, 0, W, H * 0.06);
        k.Fill(ArtDark(t.far, 0.7));
        return;
    }
    const bool near = layer == "near", far = layer == "far";
    const Rgb fill = near ? t.land : far ? t.far : t.distance;
    const double ground = near ? H * 0.3 : far ? H * 0.62 : H * 0.7, amplitude = near ? H * 0.08 : H * 0.12;
    // Landmarks behind the ground line, then the ground.
    if (!near) {
        // Each landmark inside the width: the banks repeat side by side, none may be cut at the seam.
        const int count = far ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            const double x = far ? W * (i == 0 ? 0.27 : 0.73) : W * 0.5;
            Feature(k, t.feature, x, ground + Profile(x, W, seed, amplitude) + 4,
                    std::min(far ? H * 0.42 : H * 0.62, far ? W * 0.3 : W * 0.55),
                    far ? ArtDark(fill, 0.92) : ArtDark(fill, 0.95), t.accent);
        }
    }
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= w; x += 2)
        cairo_line_to(cr, x, ground + Profile(x, W, seed, amplitude));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    k.Fill(fill);
    cairo_move_to(cr, 0, ground + Profile(0, W, seed, amplitude));
    for (int x = 2; x <= w; x += 2)
        cairo_line_to(cr, x, ground + Profile(x, W, seed, amplitude));
    k.Stroke(near ? ArtLight(t.accent, 0.2) : ArtDark(fill, 0.8), near ? 3 : 1.5);
    if (near) {
        for (int i = 0; i < 4; ++i) {
            const double x = W * (i + 0.3) / 4, y = ground + Profile(x, W, seed, amplitude) + H * 0.3;
            k.Ellipse(x, y, W * 0.04, H * 0.05);
            k.Fill(ArtDark(t.land, 0.78));
        }
    }
    (void)name;
}

// ---- the screens' furniture ----

void DrawButton(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {0.3, 0.55, 0.85});
    const bool pressed = Get(a, "pressed") == "1";
    const double W = w, H = h, r = std::min(W, H) * 0.3, m = std::max(1.5, std::min(W, H) * 0.04);
    const bool round = std::abs(W - H) < 1 && Get(a, "icon").empty();
    // The shadow under it, the face raised over it (pressed: sunk into it).
    const double lift = pressed ? 0 : H * 0.06;
    if (round)
        k.Circle(W / 2, H / 2 + lift * 0.5, W / 2 - m);
    else
        k.RoundRect(m, m + lift, W - 2 * m, H - 2 * m - lift, r);
    k.Fill(ArtDark(c, 0.45));
    if (round)
        k.Circle(W / 2, H / 2 - lift * 0.5, W / 2 - m - lift * 0.5);
    else
        k.RoundRect(m, m, W - 2 * m, H - 2 * m - lift, r);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, m, 0, H - m - lift);
    const Rgb top = pressed ? ArtDark(c, 0.75) : ArtLight(c, 0.35), bottom = pressed ? ArtDark(c, 0.9) : c;
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(k.cr, shade);
    cairo_fill_preserve(k.cr);
    cairo_pattern_destroy(shade);
    k.Stroke(ArtDark(c, 0.4), m);
    if (!round && !pressed) {
        k.RoundRect(m * 2.5, m * 2.2, W - 5 * m, (H - lift) * 0.32, r * 0.7);
        k.Fill({1, 1, 1}, 0.22);
    }
    const std::string icon = Get(a, "icon");
    if (!icon.empty()) {
        UnitSpace(k, W / 2, (H - lift) / 2, std::min(W, H) * 0.3);
        Icon(k, icon, GetColour(a, "accent", {0.95, 0.95, 0.95}), 0, false);
    }
}

void DrawPanel(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {0.93, 0.86, 0.68}), rim = GetColour(a, "accent", {0.45, 0.3, 0.18});
    const double W = w, H = h, border = std::max(3.0, std::min(W, H) * 0.05), r = std::min(W, H) * 0.08;
    k.RoundRect(1, 1, W - 2, H - 2, r);
    k.FillLine(rim, 1.5);
    k.RoundRect(border, border, W - 2 * border, H - 2 * border, r * 0.6);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, H);
    const Rgb top = ArtLight(c, 0.2), bottom = ArtDark(c, 0.9);
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(k.cr, shade);
    cairo_fill(k.cr);
    cairo_pattern_destroy(shade);
    k.RoundRect(border * 1.6, border * 1.6, W - 3.2 * border, H - 3.2 * border, r * 0.4);
    k.Stroke(ArtDark(c, 0.8), 1);
    for (double x : {border * 0.5, W - border * 0.5}) {
        for (double y : {border * 0.5, H - border * 0.5}) {
            k.Circle(x, y, border * 0.3);
            k.Fill({0.9, 0.75, 0.35});
        }
    }
}

void DrawBanner(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {0.75, 0.2, 0.2});
    const double W = w, H = h;
    k.Poly({0, H * 0.3, W * 0.12, H * 0.3, W * 0.12, H * 0.95, 0, H * 0.95, W * 0.05, H * 0.62});
    k.Poly({W, H * 0.3, W * 0.88, H * 0.3, W * 0.88, H * 0.95, W, H * 0.95, W * 0.95, H * 0.62});
    k.FillLine(ArtDark(c, 0.75), 1.5);
    k.Rect(W * 0.08, H * 0.08, W * 0.84, H * 0.7);
    k.FillLine(c, 2);
    k.Rect(W * 0.08, H * 0.16, W * 0.84, H * 0.05);
    k.Rect(W * 0.08, H * 0.65, W * 0.84, H * 0.05);
    k.Fill({0.95, 0.8, 0.35});
}

void DrawBar(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {0.25, 0.22, 0.25});
    const double W = w, H = h, r = std::min(W, H) * 0.5;
    k.RoundRect(1, 1, W - 2, H - 2, r);
    const bool across = W >= H;
    cairo_pattern_t* shade = across ? cairo_pattern_create_linear(0, 0, 0, H) : cairo_pattern_create_linear(0, 0, W, 0);
    const Rgb edge = ArtDark(c, 0.75), middle = ArtLight(c, 0.3);
    cairo_pattern_add_color_stop_rgb(shade, 0, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, edge.r, edge.g, edge.b);
    cairo_set_source(k.cr, shade);
    cairo_fill_preserve(k.cr);
    cairo_pattern_destroy(shade);
    k.Stroke(ArtDark(c, 0.4), 2);
    const std::string icon = Get(a, "icon");
    if (!icon.empty()) {
        const int count = std::max(1, int(across ? W / H : H / W) / 2);
        for (int i = 0; i < count; ++i) {
            k.Save();
            const double along = (i + 0.5) / count;
            UnitSpace(k, across ? W * along : W / 2, across ? H / 2 : H * along, std::min(W, H) * 0.3);
            Icon(k, icon, GetColour(a, "accent", ArtLight(c, 0.6)), 0, false);
            k.Restore();
        }
    }
}

void DrawGlow(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {1, 1, 1});
    const double W = w, H = h;
    k.Save();
    cairo_translate(k.cr, W / 2, H / 2);
    cairo_scale(k.cr, W / 2, H / 2);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, c.r, c.g, c.b, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    k.Rect(-1, -1, 2, 2);
    cairo_set_source(k.cr, glow);
    cairo_fill(k.cr);
    cairo_pattern_destroy(glow);
    k.Restore();
}

void DrawBalloon(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {0.9, 0.3, 0.25}), stripe = GetColour(a, "accent", {0.98, 0.9, 0.5});
    const double W = w, H = h;
    auto envelope = [&] {
        cairo_move_to(k.cr, W * 0.5, H * 0.74);
        cairo_curve_to(k.cr, W * 0.1, H * 0.55, W * 0.02, H * 0.4, W * 0.05, H * 0.3);
        cairo_arc(k.cr, W * 0.5, H * 0.32, W * 0.45, kArtPi * 1.03, kArtPi * 1.97);
        cairo_curve_to(k.cr, W * 0.98, H * 0.4, W * 0.9, H * 0.55, W * 0.5, H * 0.74);
        cairo_close_path(k.cr);
    };
    envelope();
    k.FillLine(c, 2);
    k.Save();
    envelope();
    cairo_clip(k.cr);
    for (double x : {0.3, 0.7}) {
        k.Ellipse(W * x, H * 0.38, W * 0.06, H * 0.45);
        k.Fill(stripe);
    }
    k.Restore();
    k.Line(W * 0.42, H * 0.72, W * 0.42, H * 0.84);
    k.Line(W * 0.58, H * 0.72, W * 0.58, H * 0.84);
    k.Stroke({0.35, 0.25, 0.15}, 1.2);
    k.Rect(W * 0.38, H * 0.84, W * 0.24, H * 0.14);
    k.FillLine({0.6, 0.4, 0.2}, 1.5);
}

void DrawMap(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb paper = GetColour(a, "colour", {0.93, 0.86, 0.66}), water = GetColour(a, "accent", {0.35, 0.6, 0.85});
    const double W = w, H = h;
    k.Rect(2, 2, W - 4, H - 4);
    k.FillLine(paper, 2);
    cairo_move_to(k.cr, W * 0.02, H * 0.7);
    cairo_curve_to(k.cr, W * 0.3, H * 0.2, W * 0.5, H * 0.95, W * 0.98, H * 0.3);
    k.Stroke(ArtDark(water, 0.7), H * 0.12);
    cairo_move_to(k.cr, W * 0.02, H * 0.7);
    cairo_curve_to(k.cr, W * 0.3, H * 0.2, W * 0.5, H * 0.95, W * 0.98, H * 0.3);
    k.Stroke(water, H * 0.08);
    for (int i = 0; i < 5; ++i) {
        const double x = W * (0.12 + 0.18 * i), y = H * (i % 2 == 0 ? 0.22 : 0.85);
        k.Poly({x - W * 0.04, y, x, y - H * 0.1, x + W * 0.04, y});
        k.FillLine({0.55, 0.5, 0.4}, 1);
    }
}

}  // namespace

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
