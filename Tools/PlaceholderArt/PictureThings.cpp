// The icons of the run's things, the artifacts, the stalls' signs and the screens' and lessons' pictograms: the
// potion, the locks, the horn, the lenses, the bags, the ring, the bow, the wind, the eye, the flame and torch
// through to the loop; the second table of icons by name (PictureParts.h).
#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <span>

namespace PlaceholderArt {

namespace {

// Two nested flames in fixed colours. The inner one is 0.55 as tall and starts a quarter lower, so
// with s = 1 the outer tip is 1 above y and the inner only 0.3. The path is left empty for the
// caller.
void Flame(const Canvas& k, double x, double y, double s)
{
    FlamePath(k, x, y, s);
    k.FillLine({1.0, 0.45, 0.1});
    FlamePath(k, x, y + 0.25 * s, s * 0.55);
    k.Fill({1.0, 0.9, 0.35});
}

// Like every icon here it is drawn in units of about -1 to 1 with y pointing down. FillLine's
// widths are in pixels, while Stroke's are in these units and grow with the icon.
void DrawPotionIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Rect(-0.16, -0.88, 0.32, 0.2);
    k.FillLine({0.6, 0.42, 0.25});
    k.Rect(-0.2, -0.7, 0.4, 0.4);
    k.Circle(0, 0.22, 0.62);
    k.FillLine({0.85, 0.92, 0.98}, 2);
    // The liquid is a plain rectangle clipped to a circle a little smaller than the flask, which
    // gives it a flat surface at y = 0.05 and a rim of glass around it. Restore lifts the clip, or
    // the highlight and whatever is drawn later would be cut to the flask.
    k.Save();
    k.Circle(0, 0.22, 0.56);
    cairo_clip(cr);
    k.Rect(-1, 0.05, 2, 1);
    k.Fill(c);
    k.Restore();
    k.Ellipse(-0.25, 0.0, 0.1, 0.18);
    k.Fill({1, 1, 1}, 0.6);
}

// An open line cannot use FillLine, so its outline is a wide dark stroke with a narrower coloured
// one on top: 0.34 under 0.22 leaves 0.06 of dark on each side. cairo_stroke clears the path, so
// it is built twice and both copies must be changed together.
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
    // The keyhole is a circle and a wedge filled as one path. Both run the same way round, so
    // their overlap fills; a wedge listed in the opposite order would cancel the circle there and
    // leave a gap.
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
    // The mouth is centred on the midpoint of the horn's short end edge, between (0.75, -0.55) and
    // (0.95, -0.35). Moving that edge means moving the ellipse too.
    k.Ellipse(0.85, -0.45, 0.12, 0.16);
    k.FillLine(ArtDark(c, 0.6));
}

// Draws two icons: with `scope` a telescope of two tubes, otherwise a magnifying glass.
void DrawLensIcon(Canvas& k, Rgb c, bool scope)
{
    cairo_t* cr = k.cr;
    if (scope) {
        k.Save();
        // With y pointing down a negative turn is anticlockwise, so the thick tube on the right
        // tips upwards by 36 degrees.
        cairo_rotate(cr, -kArtPi / 5);
        k.Rect(-0.9, -0.16, 0.8, 0.32);
        k.FillLine({0.6, 0.42, 0.22});
        k.Rect(-0.1, -0.24, 0.95, 0.48);
        k.FillLine(c);
        k.Restore();
    } else {
        // The handle starts about 0.57 from the centre of the glass, just outside the rim's 0.55,
        // and the rim is drawn after it so that its outline closes the joint.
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

// The body and the tied neck are shared; only the front differs, a gold coin for the moneybag and
// a darker strap for the plain bag. The neck's lower edge matches the body's opening, from -0.3 to
// 0.3 at y = -0.5.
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

// The band is gold whatever the colour; `c` tints only the stone. The stone comes last, so that it
// covers the top of the band, which passes y = -0.42.
void DrawRingIcon(Canvas& k, Rgb c, int, bool)
{
    k.Circle(0, 0.2, 0.62);
    k.Stroke(ArtDark({1, 0.8, 0.2}, 0.5), 0.26);
    k.Circle(0, 0.2, 0.62);
    k.Stroke({1, 0.8, 0.2}, 0.16);
    k.Poly({-0.25, -0.5, 0, -0.8, 0.25, -0.5, 0, -0.3});
    k.FillLine(c);
}

// The bow is a dark stroke under a coloured one, and the string joins the same two end points, so
// all three must move together.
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
        // Three gusts half a unit apart, each starting 0.15 further right: -0.9, -0.75, -0.6.
        const double y = -0.5 + i * 0.5, x0 = -0.9 + 0.15 * i;
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, 0.35, y);
        // The curl's circle sits right above the line's end, and its angle of pi/2 is the circle's
        // lowest point, so the line runs into it without a kink. Going negative it turns right, up
        // and back over the line, 234 degrees in all.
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
    // A curve with its control points at 0.7 reaches only three quarters of that, 0.525, so the
    // iris of 0.36 leaves white above and below. `c` colours the iris alone.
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

// Takes no colour, as the fire and the wood are fixed. The torch's flame is drawn over the top of
// its handle; both versions keep the tip inside the unit, at -0.95 and -0.85.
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
    // The small star sits to the upper right in a lighter tint; its furthest points reach 0.85.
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
    // The stone covers the middle of the gold disc and leaves a setting 0.17 wide around it.
    k.Circle(0, 0.3, 0.28);
    k.Fill(c);
}

void DrawGloveIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.RoundRect(-0.5, -0.2, 0.9, 0.95, 0.25);
    k.FillLine(c, 2);
    // Fingers 0.2 wide at steps of 0.23 leave narrow gaps and end at 0.39, just inside the palm's
    // edge at 0.4. They reach 0.15 down into the palm so that no background shows between.
    for (int i = 0; i < 4; ++i) {
        k.RoundRect(-0.5 + i * 0.23, -0.85, 0.2, 0.8, 0.1);
        k.FillLine(c, 1.4);
    }
    k.Save();
    // The turn is about the icon's origin, not the thumb's own middle, so it also moves the thumb:
    // its centre goes from (0.2, 0.45) to about (0.44, 0.22), on the palm's right side.
    cairo_rotate(cr, -0.7);
    k.RoundRect(0.1, 0.15, 0.2, 0.6, 0.1);
    k.FillLine(c, 1.4);
    k.Restore();
}

void DrawIdolIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.5, 0.9, 0.5, 0.9, 0.3, -0.1, -0.3, -0.1});
    k.FillLine(c, 2);
    // The head overlaps the top of the body by 0.04, so the two join without a gap.
    k.Circle(0, -0.42, 0.36);
    k.FillLine(c, 2);
    k.Circle(-0.13, -0.45, 0.06);
    k.Circle(0.13, -0.45, 0.06);
    k.Fill({0.9, 0.1, 0.1});
}

// The right-hand sail is always drawn; `mast` adds a smaller, slightly darker one on the left.
// Closing each path draws the straight edge beside the pole.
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
    // The outline passes through the centre twice, which makes the two bulbs out of a single
    // polygon.
    k.Poly({-0.55, -0.8, 0.55, -0.8, 0, 0, 0.55, 0.8, -0.55, 0.8, 0, 0});
    k.FillLine({0.85, 0.92, 0.98}, 2);
    k.Poly({-0.3, 0.8, 0.3, 0.8, 0, 0.35});
    k.Fill(c);
    // The end plates come last, so the upper one hides the top edge of the glass.
    for (double y : {-0.88, 0.8}) {
        k.Rect(-0.7, y, 1.4, 0.12);
        k.FillLine({0.55, 0.35, 0.2});
    }
}

void DrawLuteIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Save();
    // The lute is drawn upright and turned 45 degrees clockwise, so its neck points to the upper
    // right. The neck goes first and the body covers its lower end, from -0.23 down.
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
    // Drawn upright, then turned so that the head leans to the upper left. The handle starts at y
    // = -0.3, exactly where the head ends.
    cairo_rotate(cr, -kArtPi / 4);
    k.Rect(-0.08, -0.3, 0.16, 1.2);
    k.FillLine({0.55, 0.36, 0.2});
    k.Rect(-0.55, -0.75, 1.1, 0.45);
    k.FillLine(c, 2);
    k.Restore();
}

// The colour is ignored: metal, glass and flame are fixed. The flame is drawn last and its tip, at
// -0.25, stays well inside the pane.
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
    // The middle point rises to -0.7 and the outer two only to -0.5; the jewels sit on the band
    // below the notches.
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
    // The control points lie outside the unit at 1.2, but the curve itself gets only about 0.69
    // from the middle. The second curve mirrors the first and must keep doing so.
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
    // The ribbon runs from the lid's top at -0.5 to the box's bottom at 0.8, so it must follow
    // both. The bow's loops meet above it at x = 0.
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
    // Each bar starts from the unturned state. Without the Restore the second turn would add to
    // the first, pi/4 - pi/4 = 0, and the second bar would lie flat.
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
    // Both bars of the plus are centred on the badge at (0.55, 0.4); moving the badge means moving
    // them as well.
    k.Rect(0.48, 0.2, 0.14, 0.4);
    k.Rect(0.35, 0.33, 0.4, 0.14);
    k.Fill({1, 1, 1});
}

void DrawBeadIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(0, 0, 0.8);
    // The lighter circle is set off to the upper left and lies wholly inside the larger one, so
    // the gloss spreads over the whole bead without a break.
    cairo_pattern_t* gloss = cairo_pattern_create_radial(-0.3, -0.3, 0.05, 0, 0, 0.8);
    // Pattern stops do not pass through Canvas::Source, so the greying is applied here by hand.
    const Rgb light = k.C(ArtLight(c, 0.7)), deep = k.C(c);
    cairo_pattern_add_color_stop_rgb(gloss, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(gloss, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, gloss);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gloss);
    // FillLine would paint a flat colour over the gloss, so the outline is stroked alone. Stroke
    // takes units, hence the factor px to get FillLine's usual 1.6 pixels.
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
    // With y pointing down, going negative from just under pi to 0.1 passes pi/2, the lowest
    // point, so the arms hang downwards to 0.87. A positive arc would go over the top instead.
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
    // The hand is laid over the finger's lower 0.2 and hides its rounded end; the short lines mark
    // the folded fingers.
    k.RoundRect(-0.55, -0.15, 1.05, 0.95, 0.3);
    k.FillLine(c, 1.6);
    for (double x : {0.05, 0.25}) {
        k.Line(x, -0.05, x, 0.2);
        k.Stroke(ArtDark(c, 0.6), 0.04);
    }
}

void DrawPointerIcon(Canvas& k, Rgb c, int, bool)
{
    // The arrow's tip is at (-0.55, -0.9), not at the origin, which matters when the icon is meant
    // to point at an exact spot.
    k.Poly({-0.55, -0.9, -0.55, 0.55, -0.2, 0.2, 0.05, 0.85, 0.28, 0.75, 0.03, 0.1, 0.5, 0.1});
    k.FillLine(c, 2);
}

// Draws two icons that point down: a map pin with its tip at 0.95, or a plain arrow with its tip
// at 0.9. The pin's eye is a white disc painted on, not a hole.
void DrawArrowdownIcon(Canvas& k, Rgb c, bool pin)
{
    cairo_t* cr = k.cr;
    if (pin) {
        cairo_move_to(cr, 0, 0.95);
        cairo_curve_to(cr, -0.3, 0.3, -0.7, 0.0, -0.7, -0.35);
        // The arc begins exactly where the curve before it ends, at (-0.7, -0.35); otherwise cairo
        // would join the two with a straight line.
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
    // The numbers are triples of x, y and radius. With an outline of 0 the dark discs underneath
    // are no larger than the coloured ones, so the cloud has no dark border.
    k.Blobs({-0.5, 0.15, 0.4, 0.0, -0.15, 0.5, 0.5, 0.1, 0.42, -0.1, 0.35, 0.4, 0.35, 0.4, 0.35}, c, 0);
}

void DrawRockIcon(Canvas& k, Rgb c, int, bool)
{
    k.Poly({-0.9, 0.8, -0.75, -0.1, -0.3, -0.6, 0.3, -0.55, 0.8, -0.1, 0.92, 0.8});
    k.FillLine(c, 2);
    // A single crack in a darker tone, its width in units so that it scales with the rock.
    k.Line(-0.3, -0.2, 0.1, 0.2);
    k.Stroke(ArtDark(c, 0.7), 0.06);
}

void DrawGooIcon(Canvas& k, Rgb c, int, bool)
{
    k.Ellipse(0, 0.45, 0.92, 0.4);
    k.FillLine(c, 1.6);
    // The two drops do not touch, so one path can fill and outline both.
    k.Circle(-0.35, -0.2, 0.15);
    k.Circle(0.4, -0.4, 0.12);
    k.FillLine(c, 1.2);
}

void DrawBubbleIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    k.Circle(0, 0, 0.93);
    // FillLine is opaque, so the bubble is filled and stroked by hand: a quarter opacity lets the
    // background show through. The fill clears the path, hence the second circle.
    k.Fill(c, 0.25);
    k.Circle(0, 0, 0.93);
    k.Stroke(ArtLight(c, 0.3), 0.06, 0.9);
    // The glint runs from 198 to 261 degrees, which with y pointing down is the upper left.
    cairo_arc(cr, 0, 0, 0.7, kArtPi * 1.1, kArtPi * 1.45);
    k.Stroke({1, 1, 1}, 0.09, 0.8);
}

void DrawFlowerIcon(Canvas& k, Rgb c, int, bool)
{
    for (int i = 0; i < 6; ++i) {
        const double a = i * kArtPi / 3;
        // Petals of radius 0.3 stand 0.45 from their neighbours' centres, so they overlap, and
        // each one's outline lies over the petal before it. The yellow centre then covers their
        // inner ends.
        k.Circle(0.45 * std::cos(a), 0.45 * std::sin(a), 0.3);
        k.FillLine(c, 1.2);
    }
    k.Circle(0, 0, 0.28);
    k.FillLine({1, 0.85, 0.25});
}

void DrawGearIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    // The hole runs the same way round as the rim, so the default winding rule would fill it;
    // even-odd leaves it open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees make eight teeth: step 0 spans -11.25 to 11.25 at radius
        // 0.9, step 1 goes on to 33.75 at 0.68. The line from one step to the next forms the
        // tooth's side.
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
    // The fill rule stays with the context, so it is put back; icons that fill overlapping shapes
    // as one path, such as the lock's keyhole, would otherwise get holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void DrawBaseIcon(Canvas& k, Rgb c, int, bool)
{
    // The darker ellipse sits 0.2 lower and shows only below the upper one, which gives the disc
    // its thickness.
    k.Ellipse(0, 0.35, 0.95, 0.45);
    k.FillLine(ArtDark(c, 0.75), 2);
    k.Ellipse(0, 0.15, 0.95, 0.45);
    k.FillLine(c, 2);
}

void DrawTargetIcon(Canvas& k, Rgb c, int, bool)
{
    // Rings 0.12 wide at steps of 0.3 leave gaps of 0.18 through which the background shows. The
    // outermost reaches 0.96.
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
        // Each pair of lines mirrors about the spine and dips 0.05 towards it, following the open
        // pages. All six are collected into one path and stroked after the loop.
        k.Line(-0.7, y, -0.2, y + 0.05);
        k.Line(0.2, y + 0.05, 0.7, y);
    }
    k.Stroke(ArtDark(c, 0.8), 0.04);
}

void DrawMugIcon(Canvas& k, Rgb c, int, bool)
{
    // The handle is a whole ring; the mug, drawn after it, covers the part left of x = 0.45.
    k.Circle(0.5, 0.1, 0.3);
    k.Stroke(ArtDark(c, 0.6), 0.13);
    k.Rect(-0.6, -0.45, 1.05, 1.25);
    k.FillLine(c, 2);
    // Three discs of foam as triples of x, y and radius, outlined as one shape and laid over the
    // mug's rim at -0.45.
    k.Blobs({-0.45, -0.5, 0.22, -0.1, -0.6, 0.25, 0.3, -0.5, 0.22}, {0.98, 0.97, 0.9}, 1.2);
}

void DrawAnvilIcon(Canvas& k, Rgb c, int, bool)
{
    // Pairs of x and y, clockwise from the upper left; the right end runs out further at its foot,
    // to 0.9, while the waist narrows to 0.5 across.
    k.Poly({-0.95, -0.4, 0.6,   -0.4, 0.9,   -0.1, 0.35,  -0.1, 0.25, 0.3,
            0.55,  0.7,  -0.55, 0.7,  -0.25, 0.3,  -0.35, -0.1, -0.7, -0.15});
    k.FillLine(c, 2);
}

void DrawWheelIcon(Canvas& k, Rgb c, int, bool)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * kArtPi / 4;
        // Each line is one spoke from the hub. It runs to 0.95 while the rim ends at 0.73, so the
        // last 0.22 sticks out as a grip. The rim and hub are drawn later and cover the joints.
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
    // Ellipse undoes its scaling before the stroke, so the flattened ring keeps an even line
    // width. The halo is gold whatever the colour.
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
        // Going negative from pi to 0 passes the lowest point, so the pan is a half disc hanging
        // down. It is 0.3 to each side, slightly wider than the strings' ends at 0.25.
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
        // The four toes stand at about 207, 249, 291 and 333 degrees, evenly about straight up at
        // 270, on an ellipse wider of the pad than a circle of 0.7. A change to the start or the
        // step must keep that balance.
        const double a = kArtPi * (1.15 + i * 0.233);
        k.Ellipse(0.72 * std::cos(a), 0.3 + 0.82 * std::sin(a), 0.17, 0.22);
        k.FillLine(c, 1.4);
    }
}

void DrawLoopIcon(Canvas& k, Rgb c, int, bool)
{
    cairo_t* cr = k.cr;
    // One unbroken line through both lobes, crossing itself at the origin. The whole dark stroke
    // lies under the whole coloured one, so no outline divides the strands at the crossing. The
    // two copies of the path must stay the same.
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

// A new icon needs its row here, and its name must not be in the board's table, which is looked up
// first. Drawings with two versions are wrapped in lambdas that fix the choice; having no
// captures, they convert to plain function pointers. None of these icons uses the level or the
// open flag, and "bead" and "lamp" share one drawing.
constexpr NamedIcon kThingIcons[] = {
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

}  // namespace

// The table is private to this file and is handed out as a view with its length. It lives as long
// as the program, so the span may be kept.
std::span<const NamedIcon> ThingIcons() { return kThingIcons; }

}  // namespace PlaceholderArt
