// The screens' furniture: the buttons (with no text: the label is the text object's), panels, banners, bars,
// glows, the finale's balloon and the river's map.
#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace PlaceholderArt {

// ---- the screens' furniture ----

void DrawButton(Canvas& k, const PictureAttributes& a, int w, int h)
{
    // Sizes follow the cell's shorter side: a 200 x 80 button gets corners of 24 and an edge of
    // 3.2, and the edge never falls below 1.5 on small cells.
    const Rgb c = GetColour(a, "colour", {0.3, 0.55, 0.85});
    const bool pressed = Get(a, "pressed") == "1";
    const double W = w, H = h, r = std::min(W, H) * 0.3, m = std::max(1.5, std::min(W, H) * 0.04);
    // Both sizes are whole numbers, so only a truly square cell turns round, and only with no
    // icon; a square button with an icon keeps rounded corners.
    const bool round = std::abs(W - H) < 1 && Get(a, "icon").empty();
    // The shadow under it, the face raised over it (pressed: sunk into it).
    const double lift = pressed ? 0 : H * 0.06;
    // Shadow and face are the same shape, set apart by `lift`, so a strip of shadow shows below
    // the face. Pressed, `lift` is 0 and the face covers the shadow.
    if (round)
        k.Circle(W / 2, H / 2 + lift * 0.5, W / 2 - m);
    else
        k.RoundRect(m, m + lift, W - 2 * m, H - 2 * m - lift, r);
    k.Fill(ArtDark(c, 0.45));
    if (round)
        k.Circle(W / 2, H / 2 - lift * 0.5, W / 2 - m - lift * 0.5);
    else
        k.RoundRect(m, m, W - 2 * m, H - 2 * m - lift, r);
    // The shade spans exactly the face, from m to H - m - lift. On a round 100 x 100 button that
    // is 4 to 90, which is also where the raised circle begins and ends.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, m, 0, H - m - lift);
    // A deep face (deep=1) keeps its sheen faint and has no gloss, so that a label greyed out on it still reads.
    const bool deep = Get(a, "deep") == "1";
    const Rgb top = pressed ? ArtDark(c, 0.75) : ArtLight(c, deep ? 0.08 : 0.35),
              bottom = pressed ? ArtDark(c, 0.9) : c;
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(k.cr, shade);
    // The path is kept because the edge is stroked along it next; the stroke then clears it. The
    // context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_fill_preserve(k.cr);
    cairo_pattern_destroy(shade);
    k.Stroke(ArtDark(c, 0.4), m);
    if (!round && !pressed && !deep) {
        k.RoundRect(m * 2.5, m * 2.2, W - 5 * m, (H - lift) * 0.32, r * 0.7);
        k.Fill({1, 1, 1}, 0.22);
    }
    const std::string icon = Get(a, "icon");
    if (!icon.empty()) {
        // The icon comes last because UnitSpace changes the units and nothing here puts them back.
        // It is centred on the raised face, not on the cell, and takes about 0.6 of the shorter
        // side.
        UnitSpace(k, W / 2, (H - lift) / 2, std::min(W, H) * 0.3);
        Icon(k, icon, GetColour(a, "accent", {0.95, 0.95, 0.95}), 0, false);
    }
}

void DrawPanel(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb c = GetColour(a, "colour", {0.93, 0.86, 0.68}), rim = GetColour(a, "accent", {0.45, 0.3, 0.18});
    // A 400 x 300 panel gets a rim of 15 and corners of 24; below 60 on the shorter side the rim
    // stays at 3.
    const double W = w, H = h, border = std::max(3.0, std::min(W, H) * 0.05), r = std::min(W, H) * 0.08;
    // The rim is painted over the whole panel and the face laid on top, so the border is simply
    // what the face leaves uncovered.
    k.RoundRect(1, 1, W - 2, H - 2, r);
    k.FillLine(rim, 1.5);
    k.RoundRect(border, border, W - 2 * border, H - 2 * border, r * 0.6);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, H);
    // A deep face (deep=1) keeps its sheen faint, so that a coloured line on it still reads.
    const Rgb top = ArtLight(c, Get(a, "deep") == "1" ? 0.08 : 0.2), bottom = ArtDark(c, 0.9);
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(k.cr, shade);
    cairo_fill(k.cr);
    cairo_pattern_destroy(shade);
    k.RoundRect(border * 1.6, border * 1.6, W - 3.2 * border, H - 3.2 * border, r * 0.4);
    k.Stroke(ArtDark(c, 0.8), 1);
    // One stud for each corner, centred in the rim's thickness: with a rim of 15 it sits 7.5 in
    // and reaches from 3 to 12.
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
    // The two tails go down first, each with a notch cut into its outer end. They run in to 0.12
    // of the width and the band starts at 0.08, so the band hides their inner ends.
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
    // Half the thickness makes the ends semicircles; RoundRect trims the radius to the inset
    // shape, so a bar 20 thick asks for 10 and gets 9.
    const double W = w, H = h, r = std::min(W, H) * 0.5;
    k.RoundRect(1, 1, W - 2, H - 2, r);
    const bool across = W >= H;
    // The shade runs across the thickness whichever way the bar lies: `middle` is at the top or
    // left, `edge` at the bottom or right.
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
        // The ratio is cut to a whole number before it is halved, about one icon for every two
        // thicknesses: 300 x 20 gives 15, then 7. A short bar still gets one.
        const int count = std::max(1, int(across ? W / H : H / W) / 2);
        for (int i = 0; i < count; ++i) {
            // Each icon's position is in the cell's pixels, so the units are put back before the
            // next one is placed.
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
    // In these units the cell is the square from -1 to 1, so a round gradient becomes an ellipse
    // filling it. The source must be set while the scale holds, since cairo fixes a pattern to the
    // units of that moment.
    cairo_scale(k.cr, W / 2, H / 2);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.35, c.r, c.g, c.b, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    // The corners lie beyond the gradient's radius and take its last stop, which is fully
    // transparent.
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
    // Built twice, because FillLine uses the path up and the clip needs it again. The crown's
    // radius comes from the width but its centre from the height: 100 x 160 puts the top at 51.2 -
    // 45 = 6.2, and a height under about 1.4 widths would push it out of the cell.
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
    // The stripes are taller than the envelope and rely on the clip for their curved ends. A clip
    // can only shrink, so Restore must lift it before the ropes and basket.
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
    // The river is stroked twice along one curve, dark and then narrower in blue, leaving 0.02 of
    // the height as bank on each side. Stroking clears the path, so the two copies of the curve
    // must stay the same.
    cairo_move_to(k.cr, W * 0.02, H * 0.7);
    cairo_curve_to(k.cr, W * 0.3, H * 0.2, W * 0.5, H * 0.95, W * 0.98, H * 0.3);
    k.Stroke(ArtDark(water, 0.7), H * 0.12);
    cairo_move_to(k.cr, W * 0.02, H * 0.7);
    cairo_curve_to(k.cr, W * 0.3, H * 0.2, W * 0.5, H * 0.95, W * 0.98, H * 0.3);
    k.Stroke(water, H * 0.08);
    for (int i = 0; i < 5; ++i) {
        // Five peaks, alternately above and below the river: x runs 0.12, 0.30, 0.48, 0.66, 0.84
        // of the width.
        const double x = W * (0.12 + 0.18 * i), y = H * (i % 2 == 0 ? 0.22 : 0.85);
        k.Poly({x - W * 0.04, y, x, y - H * 0.1, x + W * 0.04, y});
        k.FillLine({0.55, 0.5, 0.4}, 1);
    }
}

}  // namespace PlaceholderArt
