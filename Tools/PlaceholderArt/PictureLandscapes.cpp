// The landscapes: each dungeon's near and far banks, distance, corridor backdrop, sky and river as layered
// ground with its theme's landmarks.
#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace PlaceholderArt {

// ---- landscapes ----

namespace {

// The 32-bit FNV-1a hash: each byte is mixed in by XOR before the multiplication, which wraps
// round harmlessly as the type is unsigned. Unlike std::hash, whose result is left to the library,
// it gives the same landscape for the same text on any platform.
uint32_t ArtHash(const std::string& text)
{
    uint32_t hash = 2166136261u;
    // Read as unsigned char, since a signed one would turn bytes from 128 up into negative numbers
    // and change the hash.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

struct Theme {
    Rgb land, far, distance, accent;
    std::string feature;
};

Theme GetTheme(const PictureAttributes& a)
{
    Theme t;
    // Has to be read first, because the other three colours are derived from it when they are not
    // given. A theme can therefore be described by its land colour alone.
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
    // Shapes are measured in shares of s, upwards from base by subtraction. The size is a nominal
    // height: some landmarks rise above it, such as the tower's roof at 1.25 s. "none" and unknown
    // names draw nothing.
    const double s = size;
    cairo_t* cr = k.cr;
    if (feature == "pyramid") {
        k.Poly({x - s * 0.75, base, x, base - s, x + s * 0.75, base});
        k.FillLine(c, 1.2);
        // A darker triangle sharing the apex and the right corner gives the pyramid its shaded
        // side.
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
            // The width is kept at one pixel or more, which matters for landmarks smaller than 40
            // pixels.
            k.Stroke(accent, std::max(1.0, s * 0.025));
        }
    } else if (feature == "gears") {
        k.Save();
        // The icon's unit circle gets a radius of 0.45 s and its centre the same distance above
        // base, so it rests on the ground.
        cairo_translate(cr, x, base - s * 0.45);
        cairo_scale(cr, s * 0.45, s * 0.45);
        const double px = k.px;
        // Divided by the same factor as the scale, to keep the icon's outlines at their pixel
        // width. The size must not be zero here, neither for this division nor for cairo_scale.
        k.px = px / (s * 0.45);
        Icon(k, "gear", c, 0, false);
        k.px = px;
        k.Restore();
    } else if (feature == "pipes") {
        cairo_move_to(cr, x - s * 0.5, base);
        cairo_line_to(cr, x - s * 0.5, base - s * 0.6);
        cairo_arc(cr, x, base - s * 0.6, s * 0.5, kArtPi, 2 * kArtPi);
        cairo_line_to(cr, x + s * 0.5, base);
        // The dark pipe is wider than the one stroked over it by 0.08 s, leaving a rim of 0.04 s
        // on each side. The two paths must stay alike.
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
        // Set at the same x as the mountain's peak, 0.15 s right of the middle, so the flame
        // stands over the summit.
        FlamePath(k, x + s * 0.15, base - s * 1.15, s * 0.22);
        k.Fill(accent);
    } else if (feature == "pagoda") {
        k.Rect(x - s * 0.25, base - s * 0.9, s * 0.5, s * 0.9);
        k.FillLine(c, 1.2);
        for (int i = 0; i < 3; ++i) {
            // The roofs get narrower going up: at 0.3, 0.6 and 0.9 of the size their half-widths
            // are 0.5, 0.4 and 0.3.
            const double y = base - s * (0.3 + 0.3 * i), r = s * (0.5 - 0.1 * i);
            k.Poly({x - r, y, x - r * 0.6, y - s * 0.12, x + r * 0.6, y - s * 0.12, x + r, y});
            k.FillLine(accent, 1);
        }
    } else if (feature == "vault") {
        k.Rect(x - s * 0.45, base - s * 0.7, s * 0.9, s * 0.7);
        k.FillLine(c, 1.2);
        // The radius equals half the wall's width, so the dome ends flush with both sides.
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
        // The picture is inset by 0.1 at the sides and 0.08 above and below, and what remains of
        // the accent colour is the frame.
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
    // One full turn across the width. The sines below use whole multiples of t, so the height at x
    // = width equals that at 0 and the banks join without a step; a fractional multiple would
    // break this.
    const double t = x / width * 2 * kArtPi;
    // Six bits of the seed choose the two phase shifts, so there are at most 64 different
    // profiles.
    const double p1 = (seed & 7) * 0.7, p2 = ((seed >> 3) & 7) * 0.9;
    // The three weights add up to 1, which keeps the result between -amplitude and +amplitude.
    return amplitude * (0.55 * std::sin(t + p1) + 0.3 * std::sin(2 * t + p2) + 0.15 * std::sin(5 * t));
}

}  // namespace

// Sky, river and corridor fill the whole picture and return early. The rest are banks with a
// ground line, where any layer name other than near and far is drawn as the distance.
void DrawLandscape(Canvas& k, const std::string& name, const PictureAttributes& a, int w, int h)
{
    const Theme t = GetTheme(a);
    const std::string layer = Get(a, "layer", "near");
    const double W = w, H = h;
    // The layer is part of the seed so that near and far banks of one theme can differ in shape.
    // Colours are not, so recolouring a theme leaves its hills as they were.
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
        // The context holds its own reference to the pattern, so this only gives up ours; without
        // it each sky or river would leak one.
        cairo_pattern_destroy(gradient);
        if (layer == "river") {
            for (int row = 0; row < 6; ++row) {
                const double y = H * (0.12 + 0.15 * row);
                // Ripples are W / 16 long and start every W / 8, with odd rows shifted by half
                // that step. The last one ends at or before the right edge, so none is cut where
                // pictures meet.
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
            // Odd courses start half a block further in, as in a laid wall. The joints are
            // collected together with the course's upper line and stroked once after the loop.
            for (double x = (row % 2) * W / 28; x < W; x += W / 14) {
                k.Line(x, y, x, y + course);
            }
            k.Stroke(ArtDark(t.far, 0.8), 1);
        }
        for (int i = 0; i < 4; ++i) {
            const double x = W * (i + 0.5) / 4;
            // The landmarks stand at 0.85 of the height, exactly where the floor painted after
            // them begins.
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
    // A larger ground value means a lower horizon: the near bank starts at 0.3 of the height, the
    // far one at 0.62 and the distance at 0.7, which leaves room above for landmarks.
    const double ground = near ? H * 0.3 : far ? H * 0.62 : H * 0.7, amplitude = near ? H * 0.08 : H * 0.12;
    // Landmarks behind the ground line, then the ground.
    if (!near) {
        // Each landmark inside the width: the banks repeat side by side, none may be cut at the seam.
        const int count = far ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            const double x = far ? W * (i == 0 ? 0.27 : 0.73) : W * 0.5;
            // The foot is sunk 4 pixels below the ground line, so the ground filled afterwards
            // covers it and no gap shows on a slope.
            Feature(k, t.feature, x, ground + Profile(x, W, seed, amplitude) + 4,
                    std::min(far ? H * 0.42 : H * 0.62, far ? W * 0.3 : W * 0.55),
                    far ? ArtDark(fill, 0.92) : ArtDark(fill, 0.95), t.accent);
        }
    }
    cairo_move_to(cr, 0, H);
    // Sampled every second pixel. For an odd width the last sample is one pixel short of the edge,
    // and the next line runs from there to the lower corner.
    for (int x = 0; x <= w; x += 2)
        cairo_line_to(cr, x, ground + Profile(x, W, seed, amplitude));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    k.Fill(fill);
    // The profile is traced again without the sides and bottom, since stroking the closed shape
    // would draw upright lines at both edges, visible where the banks meet.
    cairo_move_to(cr, 0, ground + Profile(0, W, seed, amplitude));
    for (int x = 2; x <= w; x += 2)
        cairo_line_to(cr, x, ground + Profile(x, W, seed, amplitude));
    k.Stroke(near ? ArtLight(t.accent, 0.2) : ArtDark(fill, 0.8), near ? 3 : 1.5);
    if (near) {
        for (int i = 0; i < 4; ++i) {
            // The patches are centred at 0.075, 0.325, 0.575 and 0.825 of the width, clear of both
            // edges, and follow the ground line at a depth of 0.3 of the height.
            const double x = W * (i + 0.3) / 4, y = ground + Profile(x, W, seed, amplitude) + H * 0.3;
            k.Ellipse(x, y, W * 0.04, H * 0.05);
            k.Fill(ArtDark(t.land, 0.78));
        }
    }
    (void)name;
}

}  // namespace PlaceholderArt
