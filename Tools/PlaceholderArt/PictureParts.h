#pragma once
// What the pictures' files share: the colours, the attributes' reading, the drawing state with its shapes, the
// icons by name and each kind's drawing, which DrawPicture (Pictures.cpp) calls by the picture's kind. Private to
// the tool's library.
#include "Tools/PlaceholderArt/Pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <set>
#include <span>
#include <string>

namespace PlaceholderArt {

inline constexpr double kArtPi = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb ArtMix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb ArtDark(Rgb c, double f = 0.55) { return {c.r * f, c.g * f, c.b * f}; }
inline Rgb ArtLight(Rgb c, double t = 0.45) { return ArtMix(c, {1, 1, 1}, t); }

// A picture's attribute: its text, its colour ("#RRGGBB") or its number; the fallback when it has none (or, for
// a colour, when it is no colour).
std::string Get(const PictureAttributes& a, const std::string& key, const std::string& fallback = "");
Rgb GetColour(const PictureAttributes& a, const std::string& key, Rgb fallback);
int GetNumber(const PictureAttributes& a, const std::string& key, int fallback);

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
void UnitSpace(Canvas& k, double cx, double cy, double half);
// A star's path about (x, y), `points` points from `outer` to `inner`, the first straight up (then turned).
void Star(const Canvas& k, double x, double y, double outer, double inner, int points, double turn = 0);
// A flame's path, its tip `s` above (x, y).
void FlamePath(const Canvas& k, double x, double y, double s);

// ---- the icons ----

// The icons by the name a picture's attributes give them, in two tables: the board's (PictureBoard.cpp) and the
// things' (PictureThings.cpp), looked up in that order; "none" draws nothing. The picture book's attributes are
// checked against these names when it is read (IconNames), so a name is looked up only once it is known. Two
// icons that differ in a detail share one drawing, told which it draws.
using IconDrawing = void (*)(Canvas& k, Rgb colour, int level, bool open);
struct NamedIcon {
    const char* name;
    IconDrawing draw;
};
// The names an icon may be given: those of the drawing tables, and "none".
const std::set<std::string>& IconNames();
// Draws the named icon centred on the origin, about a unit to each side.
void Icon(Canvas& k, const std::string& icon, Rgb colour, int level, bool open);
// The things' icons, the second table.
std::span<const NamedIcon> ThingIcons();

// ---- each kind's picture over the whole of a w x h cell ----

// The board (PictureBoard.cpp): a tile with its icon; a coin or a lone icon.
void DrawTile(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawIcon(Canvas& k, const PictureAttributes& a, int w, int h);
// A figure by its kind of body (PictureFigures.cpp).
void DrawFigure(Canvas& k, const PictureAttributes& a, int w, int h);
// The hub's stalls and the boat's parts (PictureHub.cpp).
void DrawStall(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawHull(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawRoom(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawDeck(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawMast(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawSail(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawHoist(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawBust(Canvas& k, const PictureAttributes& a, int w, int h);
// A layer of a dungeon's landscape (PictureLandscapes.cpp).
void DrawLandscape(Canvas& k, const std::string& name, const PictureAttributes& a, int w, int h);
// The screens' furniture (PictureScreens.cpp).
void DrawButton(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawPanel(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawBanner(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawBar(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawGlow(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawBalloon(Canvas& k, const PictureAttributes& a, int w, int h);
void DrawMap(Canvas& k, const PictureAttributes& a, int w, int h);

}  // namespace PlaceholderArt
