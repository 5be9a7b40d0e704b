// The board's pictures: the tiles with their icons (the upgrade level by the icon's metal, detail, glow and pips),
// the coins and lone icons, and the icons of the tiles and currencies: the weapons by level, the key, the crate,
// the chest, the power, the thought, the wild star, the spells and the run's tile things, the coin and the gem.
// The lookup of every icon by name is here too, over this file's table and the things'.
#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <span>
#include <string>

namespace PlaceholderArt {

namespace {

// The metal, orb or emblem of an upgrade level, 0 (plain steel) to 11.
Rgb LevelColour(int level)
{
    static const Rgb kLevels[12] = {{0.66, 0.69, 0.74}, {0.80, 0.50, 0.28}, {0.88, 0.90, 0.95}, {1.00, 0.80, 0.22},
                                    {0.30, 0.85, 0.50}, {0.30, 0.58, 1.00}, {0.72, 0.40, 0.98}, {0.96, 0.24, 0.30},
                                    {0.80, 0.98, 1.00}, {0.30, 0.22, 0.42}, {1.00, 0.55, 0.08}, {1.00, 0.96, 0.60}};
    // Levels outside the table take its nearest end, so callers may pass a level unchecked.
    return kLevels[std::clamp(level, 0, 11)];
}

// Only lays the path; the caller fills it. Every coordinate is multiplied by s, so a smaller
// shield nests inside a larger one around the same origin.
void ShieldPath(const Canvas& k, double s)
{
    cairo_move_to(k.cr, -0.72 * s, -0.78 * s);
    cairo_line_to(k.cr, 0.72 * s, -0.78 * s);
    cairo_line_to(k.cr, 0.72 * s, -0.05 * s);
    cairo_curve_to(k.cr, 0.72 * s, 0.45 * s, 0.3 * s, 0.75 * s, 0, 0.94 * s);
    cairo_curve_to(k.cr, -0.3 * s, 0.75 * s, -0.72 * s, 0.45 * s, -0.72 * s, -0.05 * s);
    cairo_close_path(k.cr);
}

void Bolt(const Canvas& k, Rgb c)
{
    k.Poly({0.18, -0.95, -0.55, 0.12, -0.05, 0.12, -0.22, 0.95, 0.55, -0.15, 0.05, -0.15});
    k.FillLine(c, 2);
}

// The level's pips: one bright dot per level in a row (two rows past six), under the icon.
void LevelPips(const Canvas& k, int level)
{
    // Without this, level 0 or less would go on to lay out a row with no pips.
    if (level <= 0)
        return;
    const int rows = level > 6 ? 2 : 1;
    for (int row = 0; row < rows; ++row) {
        // With two rows the upper one takes the odd pip: level 7 splits into 4 and 3, level 11
        // into 6 and 5.
        const int count = rows == 1 ? level : row == 0 ? (level + 1) / 2 : level / 2;
        const double spacing = 0.2, y = 0.72 + row * 0.17;
        for (int i = 0; i < count; ++i) {
            // Centres the row on x = 0: four pips stand at -0.3, -0.1, 0.1 and 0.3. The division
            // must be in floating point, or even counts would sit off centre.
            const double x = (i - (count - 1) / 2.0) * spacing;
            k.Circle(x, y, 0.065);
            k.FillLine(ArtLight(LevelColour(level), 0.3), 1.2);
        }
    }
}

// Drawn upright and turned by 45 degrees, so the tip points to the upper right. Levels add up: the
// blade's ridge at 1, gold fittings and a gem at 3, a longer guard with end knobs at 5, a wider
// blade at 6, and a blue gem in place of the red at 7.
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
    // The start and the width change together, so the guard stays centred: -0.4 to 0.4, or -0.5 to
    // 0.5 from level 5.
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
    // Drawn after the guard and the grip, so that the gem lies on top where they meet the blade.
    if (level >= 3) {
        k.Circle(0, 0.355, 0.075);
        k.FillLine(level >= 7 ? Rgb{0.5, 0.9, 1.0} : Rgb{0.9, 0.15, 0.2}, 1);
    }
    k.Restore();
}

// The level always colours the orb, and adds gold bands at 2, prongs at 4, a larger orb at 6 and
// three sparks at 8. Like the sword, it is drawn upright and turned to the upper right.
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
        // The side's sign mirrors one curve into the two prongs. They are drawn before the orb,
        // which covers their lower ends.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(k.cr, 0.05 * side, -0.45);
            cairo_curve_to(k.cr, 0.4 * side, -0.55, 0.38 * side, -0.85, 0.12 * side, -1.0);
            k.Stroke({0.95, 0.78, 0.25}, 0.07);
        }
    }
    k.Circle(0, -0.72, level >= 6 ? 0.3 : 0.26);
    // The bright centre is offset by (-0.07, -0.08) from the orb's, which the 45 degree turn
    // brings almost straight up, so the light seems to fall from above.
    cairo_pattern_t* glow = cairo_pattern_create_radial(-0.07, -0.8, 0.02, 0, -0.72, 0.3);
    const Rgb light = k.C(ArtLight(orb, 0.7)), deep = k.C(orb);
    cairo_pattern_add_color_stop_rgb(glow, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(glow, 1, deep.r, deep.g, deep.b);
    cairo_set_source(k.cr, glow);
    // Keeps the circle's path, which the outline below strokes.
    cairo_fill_preserve(k.cr);
    // Drops only this function's reference; the cairo context holds its own for as long as the
    // pattern is its source.
    cairo_pattern_destroy(glow);
    k.Stroke(ArtDark(orb, 0.4), 1.6 * k.px);
    if (level >= 8) {
        for (int i = 0; i < 3; ++i) {
            // The sparks stand 120 degrees apart, 0.42 from the orb's centre and so outside its
            // radius of 0.3 at these levels.
            const double a = i * 2 * kArtPi / 3 + 0.4;
            Star(k, 0.42 * std::cos(a), -0.72 + 0.42 * std::sin(a), 0.1, 0.04, 4);
            k.Fill({1, 1, 0.85});
        }
    }
    k.Restore();
}

// A full-size shield in the rim's colour lies under one at 0.8 in the level's colour, and what
// shows between them is the rim. Level 1 adds the cross, 3 the gold rim and the gem, 6 the four
// rivets, and 7 turns the gem blue.
void ShieldIcon(Canvas& k, int level)
{
    const Rgb face = LevelColour(level), rim = level >= 3 ? Rgb{0.95, 0.78, 0.25} : Rgb{0.45, 0.47, 0.52};
    ShieldPath(k, 1.0);
    k.FillLine(rim, 1.8);
    ShieldPath(k, 0.8);
    k.Fill(face);
    if (level >= 1) {
        k.Rect(-0.09, -0.62, 0.18, 1.3);
        // The bar ends at 0.57, just inside the face, whose half width is 0.72 * 0.8 = 0.576;
        // changing the face's scale means changing the cross too.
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
    // Under the even-odd rule the smaller circle, laid in the same path as the larger, becomes the
    // hole of the key's ring.
    cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
    k.Circle(-0.52, 0, 0.32);
    k.Circle(-0.52, 0, 0.13);
    k.FillLine(c, 1.8);
    // The shaft is filled apart from the teeth because they overlap between y = 0.06 and 0.08; in
    // one even-odd path that strip would be cut out.
    k.Poly({-0.24, -0.08, 0.88, -0.08, 0.88, 0.08, -0.24, 0.08});
    k.FillLine(c, 1.8);
    k.Rect(0.55, 0.06, 0.11, 0.24);
    k.Rect(0.74, 0.06, 0.11, 0.18);
    k.FillLine(c, 1.5);
    // Back to cairo's default rule, so that later overlapping shapes fill solid.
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
    // The brace is stroked twice along the same line, dark at 0.16 and then light at 0.1, which
    // leaves a dark edge of 0.03 on each side.
    k.Line(-0.6, 0.6, 0.6, -0.6);
    k.Stroke(ArtDark(c, 0.7), 0.16);
    k.Line(-0.6, 0.6, 0.6, -0.6);
    k.Stroke(ArtLight(c, 0.1), 0.1);
}

// Painted from back to front: the lid and, when open, the gold come first, and the body then
// covers their lower parts. The bands and the lock go on last.
void ChestIcon(Canvas& k, Rgb band, bool open)
{
    const Rgb wood{0.55, 0.33, 0.17};
    if (open) {
        k.Poly({-0.78, -0.15, 0.78, -0.15, 0.7, -0.8, -0.7, -0.8});
        k.FillLine(ArtDark(wood, 0.75));
        k.Blobs({-0.35, -0.12, 0.2, 0.0, -0.2, 0.22, 0.35, -0.12, 0.2}, {1.0, 0.82, 0.2});
    } else {
        cairo_move_to(k.cr, -0.8, -0.05);
        // The lid ends at y = -0.05, below the body's top at -0.1, so no gap shows between them.
        cairo_curve_to(k.cr, -0.8, -0.75, 0.8, -0.75, 0.8, -0.05);
        cairo_close_path(k.cr);
        k.FillLine(wood, 1.8);
    }
    k.Rect(-0.8, -0.1, 1.6, 0.85);
    k.FillLine(wood, 1.8);
    for (double x : {-0.5, 0.5}) {
        // On a closed chest the bands start at -0.55 and run up over the lid; on an open one they
        // start at the body's top. Both end at the body's bottom, 0.75.
        k.Rect(x - 0.08, open ? -0.1 : -0.55, 0.16, open ? 0.85 : 1.3);
        k.FillLine(band, 1);
    }
    k.Rect(-0.13, -0.15, 0.26, 0.3);
    k.FillLine(band, 1.2);
    k.Circle(0, -0.02, 0.05);
    k.Fill({0.1, 0.08, 0.05});
}

// This and the wrappers like it give the drawings the one signature that the icon table needs. The
// weapons drop the colour because their level sets it.
void DrawSwordIcon(Canvas& k, Rgb, int level, bool) { SwordIcon(k, level); }

void DrawStaffIcon(Canvas& k, Rgb, int level, bool) { StaffIcon(k, level); }

void DrawShieldIcon(Canvas& k, Rgb, int level, bool) { ShieldIcon(k, level); }

void DrawKeyIcon(Canvas& k, Rgb c, int, bool) { KeyIcon(k, c); }

void DrawCrateIcon(Canvas& k, Rgb c, int, bool) { CrateIcon(k, c); }

void DrawBoltIcon(Canvas& k, Rgb c, int, bool) { Bolt(k, c); }

void DrawThoughtIcon(Canvas& k, Rgb c, int, bool)
{
    // Numbers in threes, x, y and radius: three large puffs for the cloud and two shrinking ones
    // trailing to the lower left.
    k.Blobs({-0.38, -0.05, 0.34, 0.02, -0.32, 0.4, 0.42, -0.05, 0.34, 0.0, 0.15, 0.36, -0.62, 0.58, 0.12, -0.82, 0.82,
             0.07},
            c);
    for (double x : {-0.3, 0.0, 0.3}) {
        k.Circle(x, -0.02, 0.07);
        k.Fill(ArtDark(c, 0.5));
    }
}

// Ignores the colour asked for: the fill is a fixed rainbow running from the upper left to the
// lower right.
void DrawStarIcon(Canvas& k, Rgb, int, bool)
{
    cairo_t* cr = k.cr;
    Star(k, 0, 0.05, 0.95, 0.42, 5);
    cairo_pattern_t* rainbow = cairo_pattern_create_linear(-0.9, -0.9, 0.9, 0.9);
    const Rgb stops[5] = {{1, 0.3, 0.3}, {1, 0.85, 0.2}, {0.3, 0.9, 0.4}, {0.3, 0.6, 1}, {0.8, 0.4, 1}};
    for (int i = 0; i < 5; ++i) {
        const Rgb s = k.C(stops[i]);
        // Spreads the five stops over 0, 0.25, 0.5, 0.75 and 1. The divisor must stay floating
        // point, as an integer division would put the first four at 0.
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
    // The tail is drawn first, so that the ball covers its root.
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
    // Three full lines turned by 60 degrees each make the six arms.
    for (int i = 0; i < 3; ++i) {
        k.Save();
        cairo_rotate(cr, i * kArtPi / 3);
        k.Line(0, -0.9, 0, 0.9);
        for (double s : {-1.0, 1.0}) {
            k.Line(0, 0.55 * s, 0.22, 0.78 * s);
            k.Line(0, 0.55 * s, -0.22, 0.78 * s);
        }
        k.Stroke(ArtDark(c, 0.5), 0.2);
        // The same lines are laid again for a narrower stroke: 0.11 over 0.2 leaves a dark border
        // of 0.045 on each side. A change to one set must be made in both.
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
        // The ribs fan out downwards: the outer ones start at 0.45 * 0.4 = 0.18 from the middle
        // and end at 0.45. The rim drawn after them hides their ends.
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
    // A half-transparent white spot, drawn last, serves as the highlight; the bomb has one as
    // well.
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
    // The tail begins at x = 0.5 and the body reaches to 0.58, so the body drawn next hides the
    // joint.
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
    // The bone reaches up to y = 0.2, under the meat's lower edge at 0.35, and the meat is painted
    // over it. The turn points the bone to the lower right.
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
        // Each spike's foot lies on the top edge of the base at y = 0.55.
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
    // The path is kept so that the same circle can be outlined after the gradient fill.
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
    // The upper facet is lightened and the lower one darkened over the filled outline, and both
    // meet at y = -0.12, where the line across is drawn.
    k.Poly({-0.5, -0.55, -0.25, -0.12, 0.25, -0.12, 0.5, -0.55});
    k.Fill(ArtLight(c, 0.4));
    k.Poly({-0.25, -0.12, 0.25, -0.12, 0, 0.88});
    k.Fill(ArtDark(c, 0.8));
    k.Line(-0.85, -0.12, 0.85, -0.12);
    k.Stroke(ArtDark(c, 0.5), 0.03);
}

void DrawChestIcon(Canvas& k, Rgb c, int, bool open) { ChestIcon(k, c, open); }

// Both IconNames and Icon read this table, so an entry here makes a drawing both listed and
// drawable. Two names may share a drawing, as "bolt" and "shock" do.
constexpr NamedIcon kIcons[] = {
    {"sword", DrawSwordIcon},       {"staff", DrawStaffIcon},     {"shield", DrawShieldIcon},
    {"key", DrawKeyIcon},           {"crate", DrawCrateIcon},     {"bolt", DrawBoltIcon},
    {"shock", DrawBoltIcon},        {"thought", DrawThoughtIcon}, {"star", DrawStarIcon},
    {"fireball", DrawFireballIcon}, {"frost", DrawFrostIcon},     {"shell", DrawShellIcon},
    {"arrow", DrawArrowIcon},       {"tomato", DrawTomatoIcon},   {"bomb", DrawBombIcon},
    {"fish", DrawFishIcon},         {"chicken", DrawChickenIcon}, {"spikes", DrawSpikesIcon},
    {"coin", DrawCoinIcon},         {"gem", DrawGemIcon},         {"chest", DrawChestIcon},
};

}  // namespace

const std::set<std::string>& IconNames()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. "none" is added by hand because this file's table has no drawing for it, and a name
    // found in both tables is listed once.
    static const std::set<std::string> names = [] {
        std::set<std::string> all = {"none"};
        for (const std::span<const NamedIcon> table : {std::span<const NamedIcon>(kIcons), ThingIcons()})
            for (const NamedIcon& named : table)
                all.insert(named.name);
        return all;
    }();
    return names;
}

void Icon(Canvas& k, const std::string& icon, Rgb c, int level, bool open)
{
    // This file's table is searched first, so its drawing wins if both have the name. A name in
    // neither table draws nothing and reports nothing.
    for (const std::span<const NamedIcon> table : {std::span<const NamedIcon>(kIcons), ThingIcons()}) {
        for (const NamedIcon& named : table) {
            if (icon == named.name) {
                named.draw(k, c, level, open);
                return;
            }
        }
    }
}

// ---- tiles, coins, icons ----

void DrawTile(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb back = GetColour(a, "colour", {0.5, 0.5, 0.55});
    // The count is held to 1 to 3, the only layouts the scales and offsets below are made for. The
    // level is not clamped here; LevelColour does that for the colours.
    const int level = GetNumber(a, "level", 0), count = std::clamp(GetNumber(a, "count", 1), 1, 3);
    // Sizes follow the shorter side, so a tile that is not square keeps an even border: 100x200
    // gives a margin of 4 all round.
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
    // Up to here coordinates are in the picture's pixels; the aura, icons and pips that follow use
    // the icons' units around the tile's centre.
    UnitSpace(k, w * 0.5, h * 0.5, std::min(w, h) * 0.5);
    // Painted before the icons so that it glows behind them, fading from 0.9 opacity at the centre
    // to nothing at its edge.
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
    // A single icon shrinks from 0.8 to 0.7 on an upgraded tile, which with the shift upwards
    // below makes room for the pips.
    const double scale = count == 1 ? (level > 0 ? 0.7 : 0.8) : count == 2 ? 0.52 : 0.44;
    for (int i = 0; i < count; ++i) {
        k.Save();
        // Two icons sit at -0.18 and 0.18, three at -0.3, 0 and 0.3. The translation also raises
        // those on the right and lowers those on the left, by up to 0.09, so they form a slanting
        // row.
        const double offset = count == 1 ? 0 : (i - (count - 1) / 2.0) * (count == 2 ? 0.36 : 0.3);
        cairo_translate(k.cr, offset, (level > 0 ? -0.12 : 0) - offset * 0.3);
        cairo_scale(k.cr, scale, scale);
        const double px = k.px;
        // Line widths given as multiples of px would shrink with the scaled drawing; dividing by
        // the scale cancels that. The old value is put back below, or the next copy would divide
        // again.
        k.px = px / scale;
        Icon(k, icon, iconColour, level, false);
        k.px = px;
        k.Restore();
    }
    // Drawn after the loop, outside its scaling, so there is one set of pips for the tile, at the
    // same size whatever the count.
    LevelPips(k, level);
}

void DrawIcon(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const std::string icon = Get(a, "icon", "none");
    const Rgb c = GetColour(a, "colour", {0.9, 0.75, 0.3});
    UnitSpace(k, w * 0.5, h * 0.5, std::min(w, h) * 0.48);
    // The coin and the gem are whole pictures already, so they skip the disc.
    if (Get(a, "kind") == "coin" && icon != "coin" && icon != "gem") {
        // A currency of its own: the sign on a disc.
        const Rgb disc = GetColour(a, "accent", {0.25, 0.3, 0.45});
        k.Circle(0, 0, 0.9);
        k.FillLine(disc, 2);
        cairo_scale(k.cr, 0.62, 0.62);
        // Makes up for the scaling to 0.62, so the sign's outlines stay as thick as on an unscaled
        // icon.
        k.px /= 0.62;
    }
    // The chest opens only if the attribute is exactly "1"; any other value leaves it closed.
    Icon(k, icon, c, GetNumber(a, "level", 0), Get(a, "open") == "1");
}

}  // namespace PlaceholderArt
