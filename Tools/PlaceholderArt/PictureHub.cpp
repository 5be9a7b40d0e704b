// The hub's pictures and the boat's: the stalls with the pictogram on their sign, the hull, rooms, decks, masts,
// sails and hoists in wood or iron, and the busts.
#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <algorithm>
#include <initializer_list>

namespace PlaceholderArt {

// ---- the hub: stalls and the boat ----

namespace {

// The base colour of all the boat's parts. Iron wins over a given colour, which then has no
// effect.
Rgb Material(const PictureAttributes& a)
{
    return Get(a, "iron") == "1" ? Rgb{0.5, 0.53, 0.58} : GetColour(a, "colour", {0.6, 0.38, 0.2});
}

// Works in pixels and includes x0; x1 is a limit that the last rivet need not reach. From 6 to 94
// at a spacing of 12 there are eight, the last at 90. The spacing must be above zero, or the loop
// would not end.
void Rivets(const Canvas& k, double x0, double x1, double y, double spacing)
{
    for (double x = x0; x <= x1; x += spacing) {
        k.Circle(x, y, 1.4);
        k.Fill({0.8, 0.82, 0.86});
    }
}

}  // namespace

// Sizes are fractions of the picture, in pixel coordinates. The order matters: posts and counter
// first, then the awning over the post tops, and the sign in front of everything.
void DrawStall(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb roof = GetColour(a, "colour", {0.8, 0.25, 0.2}), wood{0.55, 0.36, 0.2};
    const double W = w, H = h;
    // Both posts are gathered into one path and painted by a single FillLine.
    k.Rect(W * 0.12, H * 0.3, W * 0.06, H * 0.66);
    k.Rect(W * 0.82, H * 0.3, W * 0.06, H * 0.66);
    k.FillLine(wood, 1.2);
    k.Rect(W * 0.08, H * 0.68, W * 0.84, H * 0.3);
    k.FillLine(wood, 1.4);
    // Three lines at 0.29, 0.5 and 0.71 of the width divide the counter into four equal planks of
    // 0.21.
    for (int i = 1; i < 4; ++i) {
        k.Line(W * (0.08 + 0.21 * i), H * 0.68, W * (0.08 + 0.21 * i), H * 0.98);
        k.Stroke(ArtDark(wood, 0.7), 1);
    }
    // The striped awning.
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        // Neighbouring stripes share an edge, as x1 of one is x0 of the next. At a width of 100
        // the first runs from 3 to about 18.7; its upper edge is shifted right by 4, which slants
        // the awning.
        const double x0 = W * (0.03 + 0.94 * i / stripes), x1 = W * (0.03 + 0.94 * (i + 1) / stripes);
        k.Poly({x0 + W * 0.04, H * 0.04, x1 + W * 0.04, H * 0.04, x1, H * 0.3, x0, H * 0.3});
        k.Fill(i % 2 == 0 ? roof : Rgb{0.97, 0.95, 0.9});
        // With y pointing down, 0 to pi is the lower half circle: a scallop as wide as its stripe,
        // hanging from the awning's edge in the same colour.
        cairo_arc(k.cr, (x0 + x1) / 2, H * 0.3, (x1 - x0) / 2, 0, kArtPi);
        k.Fill(i % 2 == 0 ? roof : Rgb{0.97, 0.95, 0.9});
    }
    // The outline follows all the stripes, otherwise their fills would cover its inner half.
    k.Poly({W * 0.07, H * 0.04, W * 1.0, H * 0.04, W * 0.97, H * 0.3, W * 0.03, H * 0.3});
    k.Stroke(ArtDark(roof, 0.5), 1.2);
    // The sign: its pictogram on a board.
    k.RoundRect(W * 0.3, H * 0.36, W * 0.4, H * 0.4, 3);
    k.FillLine({0.93, 0.86, 0.68}, 1.4);
    k.Save();
    // Centres the unit space on the board, 0.36 + 0.4 / 2 = 0.56 down. A unit is 0.42 of the
    // board's shorter side, so an icon reaching from -1 to 1 fills 84 percent of it. The Save and
    // Restore around it give the pixel coordinates back.
    UnitSpace(k, W * 0.5, H * 0.56, std::min(W * 0.4, H * 0.4) * 0.42);
    Icon(k, Get(a, "sign", "none"), GetColour(a, "accent", {0.35, 0.3, 0.3}), 3, false);
    k.Restore();
}

void DrawHull(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a);
    const double W = w, H = h;
    // The outline starts just inside the picture so that its two-pixel line is not cut off at the
    // edge.
    cairo_move_to(k.cr, 1, 2);
    cairo_line_to(k.cr, W - 1, 2);
    cairo_curve_to(k.cr, W * 0.97, H * 0.6, W * 0.9, H - 2, W * 0.78, H - 2);
    cairo_line_to(k.cr, W * 0.16, H - 2);
    cairo_curve_to(k.cr, W * 0.06, H - 2, W * 0.02, H * 0.5, 1, 2);
    cairo_close_path(k.cr);
    k.FillLine(wood, 2);
    k.Save();
    // The same outline again, now as a clip, so planks, rail and rivets can be drawn straight
    // across and end at the curved hull. A change to one copy has to be made in the other. The
    // clip lasts until the Restore below, as cairo can otherwise only narrow it.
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
    // One porthole for each full 110 pixels, but at least one on a narrow hull. A width of 330
    // gives three, centred at about 0.27, 0.5 and 0.73 of the width.
    const int ports = std::max(1, w / 110);
    for (int i = 0; i < ports; ++i) {
        const double x = W * (0.15 + 0.7 * (i + 0.5) / ports);
        // The radius grows with the height only up to 10 pixels.
        k.Circle(x, H * 0.4, std::min(H * 0.1, 10.0));
        k.FillLine({0.3, 0.45, 0.55}, 2);
    }
    k.Restore();
}

void DrawRoom(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a), roof = GetColour(a, "accent", {0.6, 0.25, 0.2});
    const double W = w, H = h;
    // Only tested for being 1 or more, which puts the star on the roof; higher levels look the
    // same.
    const int level = GetNumber(a, "level", 0);
    k.Rect(2, H * 0.28, W - 4, H * 0.7);
    k.FillLine(wood, 2);
    for (int i = 1; i < 5; ++i) {
        k.Line(2, H * (0.28 + 0.14 * i), W - 2, H * (0.28 + 0.14 * i));
        k.Stroke(ArtDark(wood, 0.75), 1);
    }
    // The roof's lower edge at 0.32 lies below the wall's top at 0.28, so the wall's upper line is
    // hidden.
    k.Poly({0, H * 0.32, W * 0.5, 2, W, H * 0.32});
    k.FillLine(roof, 2);
    // A door and windows with warm light.
    k.Rect(W * 0.42, H * 0.58, W * 0.16, H * 0.4);
    k.FillLine(ArtDark(wood, 0.6), 1.4);
    // This is the number on each side of the door, so a room wider than 150 pixels has four in
    // all.
    const int windows = W > 150 ? 2 : 1;
    for (int i = 0; i < windows; ++i) {
        for (double side : {0.2, 0.8}) {
            // The last term is half a window's width and turns a centre into a left edge. With one
            // window per side at a width of 100, the left one starts at 20 - 6 = 14 and is centred
            // on 20. The middle term spreads a pair evenly about that centre.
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
    // Boards are 30 pixels wide whatever the deck's size, so a longer deck gets more boards and
    // not wider ones.
    for (double x = 30; x < W; x += 30) {
        k.Line(x, H * 0.45, x, H * 0.98);
        k.Stroke(ArtDark(wood, 0.7), 1);
    }
    k.Rect(1, 1, W - 2, H * 0.14);
    k.FillLine(ArtLight(wood, 0.15), 1.2);
    // The railing posts also keep a fixed distance. They reach from 0.15 to 0.45 of the height and
    // so join the handrail to the deck.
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
    // The step is a share of the height, so any mast has four bands, at 0.2, 0.45, 0.7 and 0.95;
    // only their thickness is fixed in pixels.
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
    // One outline for two uses, the painted cloth and the clip, so that the two cannot drift
    // apart. It has to be traced anew for the second, after FillLine has painted the first.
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
    // A plain upright band; the clip trims it to the sail's curved upper and lower edges.
    k.Rect(W * 0.38, 0, W * 0.24, H);
    k.Fill(stripe);
    for (double x : {0.25, 0.75}) {
        cairo_move_to(k.cr, W * x, H * 0.05);
        // The seams bulge away from the middle: the one at 0.25 has its control points at 0.20,
        // the one at 0.75 at 0.80.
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
    // The lower half of a circle makes the hook, hanging just below the rope's end at 0.55 of the
    // height.
    cairo_arc(k.cr, W * 0.1, H * 0.6, W * 0.08, 0, kArtPi);
    k.Stroke({0.4, 0.4, 0.42}, 2.5);
    // A slanting brace from the post up to the beam, ending where the rope is tied.
    k.Line(W * 0.45, H * 0.6, W * 0.1, H * 0.15);
    k.Stroke(ArtDark(wood, 0.8), 2);
}

void DrawBust(Canvas& k, const PictureAttributes& a, int w, int h)
{
    const Rgb wood = Material(a), paint = GetColour(a, "accent", {0.9, 0.75, 0.3});
    const double W = w, H = h;
    // Base, neck and head are one closed outline, running up the left side and down the right. The
    // eye and the painted collar are placed by fractions that fit this shape and have to follow
    // any change to it.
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

}  // namespace PlaceholderArt
