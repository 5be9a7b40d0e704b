// The figures: the party, the crew, the keepers and the monsters by their kind of body (humanoid, skeleton and
// mummy on two legs, the creatures each their own), with their hats, weapons and poses; a fallen one grey, on its
// back.
#include "Tools/PlaceholderArt/PictureParts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace PlaceholderArt {

namespace {

// ---- figures ----

struct Figure {
    // These names are matched as exact strings by the drawing functions. A hat that no branch
    // knows draws nothing, and a body that is not one of the two-legged three goes to Creature.
    std::string body, hat, weapon, pose;
    // For a creature, skin is the main body colour and cloth the second one, used for wings, ears,
    // trunks or spikes; accent reaches only the weapon there.
    Rgb skin, cloth, accent;
    // Read for three shapes only: a humanoid gets wider, a blob is stacked three high and a beast
    // gains spikes along its back.
    bool big = false;
};

// Mirrors one eye to each side of x, so spacing is half the distance between them. A dead figure
// gets crosses in a fixed near-black and c is ignored; the cross lines thicken with r.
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
    // Both spellings of "no weapon" end here, before the canvas is touched.
    if (weapon.empty() || weapon == "none")
        return;
    k.Save();
    cairo_translate(k.cr, x, y);
    cairo_scale(k.cr, 0.42, 0.42);
    // k.px is the size of one pixel in current units, so it must grow as the scale shrinks: at
    // 0.02 it becomes about 0.048, and 0.048 * 0.42 is 0.02 again. Without this the icon's
    // outlines would come out thinner than the figure's. It is put back by hand before the
    // transform is restored.
    const double px = k.px;
    k.px = px / 0.42;
    Icon(k, weapon, accent, weapon == "sword" ? 2 : weapon == "staff" ? 5 : 0, false);
    k.px = px;
    k.Restore();
}

// Expects the unit space DrawFigure sets up: origin at the figure's middle, y growing downwards,
// feet near 0.95. Parts are painted from back to front, so moving a block changes what covers
// what. The dead pose changes only the eyes here; the lying down is done by the caller's
// transform.
void Humanoid(Canvas& k, const Figure& f)
{
    const bool dead = f.pose == "dead";
    const double wide = f.big ? 1.3 : 1.0;
    const bool step = f.pose == "step";
    const bool skeleton = f.body == "skeleton";
    // A skeleton has its bone colour as cloth too, so a hood on it is shaded from skin and the
    // cloth attribute has no effect.
    const Rgb skin = f.skin, cloth = skeleton ? f.skin : f.cloth;
    // Legs.
    for (double s : {-1.0, 1.0}) {
        // In a step both legs lean outwards by 0.1 and the right one also rises, as negative y is
        // up: its box starts at x 0.16 - 0.09 + 0.1 = 0.17 and y 0.27 instead of 0.07 and 0.35.
        const double lift = step ? (s > 0 ? -0.08 : 0.0) : 0.0, lean = step ? s * 0.1 : 0.0;
        k.RoundRect(s * 0.16 * wide - 0.09 + lean, 0.35 + lift, 0.18, 0.6, 0.07);
        k.FillLine(skeleton ? skin : ArtDark(cloth, 0.75));
    }
    // Arms: the weapon arm raised in an attack or a cast.
    const bool raised = f.pose == "attack" || f.pose == "cast" || f.pose == "open";
    k.RoundRect(-0.46 * wide, -0.2, 0.16, 0.6, 0.07);
    k.FillLine(skeleton ? skin : ArtDark(cloth, 0.9));
    k.Save();
    // The origin moves to the shoulder first, so that the rotation swings the arm about it. The
    // arm is drawn hanging down 0.58; turned by -0.25 its end lies about 0.14 outwards and 0.56
    // below the shoulder, turned by -2.2 about 0.47 outwards and 0.34 above.
    cairo_translate(k.cr, 0.38 * wide, -0.15);
    cairo_rotate(k.cr, raised ? -2.2 : -0.25);
    k.RoundRect(-0.08, 0, 0.16, 0.58, 0.07);
    k.FillLine(skeleton ? skin : ArtDark(cloth, 0.9));
    k.Restore();
    // Torso.
    k.RoundRect(-0.32 * wide, -0.25, 0.64 * wide, 0.7, 0.14);
    // A skeleton's torso is a dark hollow, against which the ribs and spine below stand out.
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
    // The belt goes on after the ribs and wrappings and so crosses them on each of the three
    // bodies.
    k.Rect(-0.32 * wide, 0.2, 0.64 * wide, 0.09);
    k.Fill(ArtDark(f.accent, 0.8));
    // Head.
    const double headY = -0.52, headR = f.big ? 0.24 : 0.27;
    // A hood takes the place of the face: a cloth disc, a smaller dark opening and bright eyes.
    // The skin colour is not used for the head.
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
    // The accent is shared by belt, hat and weapon icon. The crown, the horns and the helmet's
    // plume keep fixed colours instead. A hood, "none" or an unknown hat matches no branch below.
    const Rgb hat = f.accent;
    if (f.hat == "pointed") {
        k.Poly({-0.38, headY - 0.12, 0.38, headY - 0.12, 0.12, headY - 0.75});
        k.FillLine(hat);
    } else if (f.hat == "helmet") {
        // With y pointing down, the arc from pi to 2 pi passes over the top of the head, and
        // closing the path draws the straight lower edge.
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
        // Running from 0.95 pi to 2.05 pi, the arc reaches a little below the half circle on both
        // sides, so the hair comes down past the cap's line.
        cairo_arc(k.cr, 0, headY - 0.03, headR + 0.02, kArtPi * 0.95, kArtPi * 2.05);
        cairo_close_path(k.cr);
        k.Fill(hat);
    }
    // Drawn last to lie in front of the body. The position follows the arm: up beside the head for
    // attack, cast and open, at hip height otherwise.
    Weapon(k, f.weapon, raised ? 0.55 * wide : 0.5 * wide, raised ? -0.6 : 0.25, f.accent);
}

// One branch per body, each in the same unit space as Humanoid. Of the poses only "dead" is looked
// at, for the eyes, and a body name that no branch matches leaves the canvas empty.
void Creature(Canvas& k, const Figure& f)
{
    cairo_t* cr = k.cr;
    const bool dead = f.pose == "dead";
    const Rgb c = f.skin, d = f.cloth;
    if (f.body == "winged" || f.body == "dragon") {
        const bool dragon = f.body == "dragon";
        // Wings come first so that the body painted afterwards hides their roots; s mirrors the
        // one outline to the other side.
        for (double s : {-1.0, 1.0}) {
            k.Poly({s * 0.15, -0.2, s * 0.95, -0.75, s * 0.8, -0.1, s * 0.95, 0.2, s * 0.5, 0.05, s * 0.2, 0.2});
            k.FillLine(d);
        }
        if (dragon) {
            cairo_move_to(cr, 0.1, 0.45);
            cairo_curve_to(cr, 0.5, 0.9, 0.85, 0.7, 0.95, 0.4);
            // The tail is stroked twice along one curve, wide and dark and then narrower in the
            // body colour, which leaves a dark rim of (0.16 - 0.1) / 2 = 0.03 on each side. Both
            // copies of the curve must stay the same.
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
                // The five bugs of a swarm stand evenly on a circle of radius 0.5: number 1 is at
                // 72 degrees, about (0.15, 0.48). A single bug skips this and keeps full size.
                const double a = i * 2 * kArtPi / 5;
                cairo_translate(cr, 0.5 * std::cos(a), 0.5 * std::sin(a));
                cairo_scale(cr, 0.38, 0.38);
            }
            // Three lines right across make six legs, since the body drawn next covers their
            // middles.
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
        // Rimmed like the dragon's tail: 0.34 under 0.24 leaves 0.05 of dark on each side, so the
        // two curves have to match.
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
        // The ragged hem runs from right to left in four steps of 0.3, with x at 0.3, 0, -0.3 and
        // -0.6. The last step ends under the left side, where closing the path meets the start.
        for (int i = 0; i < 4; ++i) {
            const double x = 0.6 - (i + 1) * 0.3;
            cairo_line_to(cr, x + 0.15, i % 2 == 0 ? 0.65 : 0.85);
            cairo_line_to(cr, x, i % 2 == 0 ? 0.85 : 0.65);
        }
        cairo_close_path(cr);
        k.Source(c, 0.9);
        // The fill keeps the path so that the next stroke can outline it. Stroke takes its width
        // in current units, hence the factor k.px for a line of 1.8 pixels.
        cairo_fill_preserve(cr);
        k.Stroke(ArtDark(c, 0.5), 1.8 * k.px);
        Eyes(k, 0, -0.22, 0.2, 0.1, dead, d);
        k.Ellipse(0, 0.1, 0.1, 0.14);
        k.Fill(d);
    } else if (f.body == "blob") {
        const int stack = f.big ? 3 : 1;
        for (int i = 0; i < stack; ++i) {
            // Each tier sits 0.5 higher and is 0.1 narrower per side: y is 0.45, -0.05, -0.55 and
            // r 0.55, 0.45, 0.35. Going upwards, a tier overlaps the one below.
            const double y = 0.45 - i * 0.5, r = 0.55 - i * 0.1;
            cairo_move_to(cr, -r - 0.1, y + 0.45);
            cairo_curve_to(cr, -r - 0.1, y - r, r + 0.1, y - r, r + 0.1, y + 0.45);
            cairo_close_path(cr);
            k.FillLine(i % 2 == 0 ? c : ArtLight(c, 0.2), 1.8);
        }
        // Puts the eyes just under the topmost dome. The curve peaks well below its control
        // points, at about 0.15 for a single blob and -0.7 for the stack.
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
        // Spikes follow the body so that their feet lie over its back, and come before the head.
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
        // The list is triples of x, y and radius: three large crowns above the trunk and a small
        // one near the tip of each branch.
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
        // A flame or bomb machine has a barrel. Any other name, including the default "none", gets
        // the throwing arm.
        if (f.weapon == "flame" || f.weapon == "bomb" || f.weapon.empty()) {
            k.Save();
            cairo_translate(cr, 0.05, -0.2);
            // The turn by -0.5 lifts the barrel's far end, 0.78 from the pivot, to about (0.73,
            // -0.57). The weapon icon below is placed at (0.72, -0.55) to sit there, so the two
            // must move together.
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
        // Other weapons are replaced by "none", on which Weapon returns without drawing.
        Weapon(k, f.weapon == "flame" || f.weapon == "bomb" ? f.weapon : "none", 0.72, -0.55, f.accent);
    } else if (f.body == "orb") {
        // Eight rays, 45 degrees apart. Their feet lie at radius 0.55, inside the disc of 0.62
        // painted next, so no gap shows between them.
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
            // With a spacing of 0 both crosses fall on the same spot and make one for the single
            // eye.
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
        // The head spans y -0.82 to -0.4 and so stands exactly on the torso's upper edge.
        k.Rect(-0.24, -0.82, 0.48, 0.42);
        k.FillLine(c, 2);
        Eyes(k, 0, -0.62, 0.1, 0.05, dead, d);
        Star(k, 0, 0.0, 0.18, 0.09, 6);
        k.Fill(d);
    }
}

}  // namespace

// Reads the attributes, sets up the unit space and hands over to Humanoid or Creature. There is no
// Save and Restore around it, so the transform and k.grey remain set on the canvas afterwards.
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
    // Only the exact text "1" counts as big.
    f.big = Get(a, "big") == "1";
    // Assigned for either outcome, and before any drawing, so a canvas used earlier for a fallen
    // figure does not stay grey.
    k.grey = f.pose == "dead";
    // A unit is 47 percent of the shorter side, which leaves a margin of 3 percent at both ends of
    // it.
    const double half = std::min(w, h) * 0.47;
    UnitSpace(k, w * 0.5, h * 0.5, half);
    if (h > w * 1.3)
        cairo_translate(k.cr, 0, (h * 0.5 - half) / half);
    if (k.grey) {
        // Fallen: on its back along the floor.
        cairo_translate(k.cr, 0, 0.45);
        // A quarter turn anticlockwise lays the head to the left. The drop above has to come
        // before it, or it would move the figure sideways; the scale after it works along the
        // figure's own width and height.
        cairo_rotate(k.cr, -kArtPi / 2);
        cairo_scale(k.cr, 0.7, 0.85);
        // The two scales differ, so no single pixel size is exact; 0.75 lies between 0.7 and 0.85
        // and keeps outlines near their normal width.
        k.px /= 0.75;
    }
    if (f.body == "humanoid" || f.body == "skeleton" || f.body == "mummy")
        Humanoid(k, f);
    else
        Creature(k, f);
}

}  // namespace PlaceholderArt
