// Painters of the towers, their pedestals, bullets and hit effects, and the ring icons. Tower art
// faces left (-x): the game turns a tower to 180 - a for a target at angle a.
#include "Painters.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

// Outline colour of each tier. The tier argument indexes it directly, so tiers run 0 to 2, and the
// same entry rims the icon frame and trims the tower body.
const Rgb kTrim[3] = {Rgb::hex(0xb07a40), Rgb::hex(0xd8dde4), Rgb::hex(0xffcc33)};

// Turns a tower name into the kind number that drawTower switches on. A listed name gives its
// index in the list, so "bell" gives 3.
int kindOf(const std::string& name) {
    static const char* names[] = {"tank", "nails", "water", "bell", "magnet", "boomerang",
                                  "fist", "cannon", "lamp", "plane"};
    for (int i = 0; i < 10; ++i)
        if (name == names[i])
            return i;
    // Any other name is read as a number, so "7" gives the cannon. A string that starts with no
    // digits gives 0 from atoi, which is the tank.
    return std::atoi(name.c_str());
}

// A tower body of the kind at (x, y), about s across, barrel towards -x.
void drawTower(Canvas& c, double x, double y, double s, int kind, int tier) {
    const Rgb trim = kTrim[tier];
    // Every shape is measured from r, about a third of s. For s = 100, r is 32, and the tank
    // barrel, at r * 2.0 to the left, reaches x - 64.
    const double r = s * 0.32;
    // Only the top tier gets a glow. It is drawn before the body so that every later shape covers
    // it.
    if (tier == 2)
        c.radialGlow(x, y, s * 0.55, gold, 0.45);
    // A kind outside 0 to 9 matches no case, so nothing but the tier-2 glow is drawn.
    switch (kind) {
    case 0: { // tank: treads and a long barrel
        const Rgb body = Rgb::hex(0x6f8a3a);
        // The two treads span y - 1.1r to y - 0.6r and y + 0.6r to y + 1.1r. The body, drawn next
        // from y - 0.8r, overlaps their inner edges.
        c.roundRect(x - r * 1.2, y - r * 1.1, r * 2.4, r * 0.5, r * 0.2, Rgb::hex(0x3a3a30), ink, 2);
        c.roundRect(x - r * 1.2, y + r * 0.6, r * 2.4, r * 0.5, r * 0.2, Rgb::hex(0x3a3a30), ink, 2);
        c.roundRect(x - r, y - r * 0.8, r * 2, r * 1.6, r * 0.3, body, ink, 2.5);
        // The barrel runs from x - 2r to x - 0.4r, pointing to -x as the game's turn of 180 - a
        // expects. It is drawn after the body so it lies on top.
        c.roundRect(x - r * 2.0, y - r * 0.16, r * 1.6, r * 0.32, r * 0.1, body.darker(0.3), ink, 2);
        // The turret cap comes last and carries the tier's trim as its outline.
        c.circle(x, y, r * 0.55, body.lighter(0.2), trim, 3);
        break;
    }
    case 1: { // nail gun: round wooden turret, a steel spike, a row of nails
        const Rgb body = Rgb::hex(0x9a6a3a);
        c.circle(x, y, r, body, ink, 2.5);
        // The spike is a triangle with its point at x - 2r and its base at x - 0.6r, inside the
        // turret's rim.
        c.polygon({{x - r * 2.0, y}, {x - r * 0.6, y - r * 0.28}, {x - r * 0.6, y + r * 0.28}}, Rgb::hex(0xc8ccd2), ink,
                  2);
        // Three nails sit 0.5r apart, at y - 0.5r, y and y + 0.5r, on the back half of the turret.
        for (int i = 0; i < 3; ++i)
            c.line(x + r * 0.1, y - r * 0.5 + i * r * 0.5, x + r * 0.7, y - r * 0.5 + i * r * 0.5, Rgb::hex(0xd0d4da),
                   3);
        c.ring(x, y, r * 0.95, trim, 3);
        break;
    }
    case 2: { // water jet: blue tank and a nozzle
        const Rgb body = Rgb::hex(0x3d8fe0);
        c.roundRect(x - r * 0.9, y - r * 0.9, r * 1.8, r * 1.8, r * 0.5, body, ink, 2.5);
        c.roundRect(x - r * 1.9, y - r * 0.22, r * 1.2, r * 0.44, r * 0.15, Rgb::hex(0x2a6ab0), ink, 2);
        // The mouth at x - 1.95r caps the left end of the nozzle bar, which spans x - 1.9r to x -
        // 0.7r.
        c.circle(x - r * 1.95, y, r * 0.25, Rgb::hex(0x9ad8ff), ink, 1.5);
        // Line width 0 makes this highlight a fill with no outline.
        c.ellipse(x + r * 0.1, y - r * 0.3, r * 0.35, r * 0.2, body.lighter(0.5), body, 0);
        c.ring(x, y, r * 1.0, trim, 3);
        break;
    }
    case 3: { // bell: a golden bell hanging in a frame
        c.line(x - r * 1.1, y - r * 1.1, x + r * 1.1, y - r * 1.1, Rgb::hex(0x6b4a2a), 5);
        c.line(x, y - r * 1.1, x, y - r * 0.7, Rgb::hex(0x6b4a2a), 4);
        // The bell is built from raw cairo calls on the canvas's context. Two Bézier curves meet
        // at its top (x, y - 0.8r), and closing the path draws the rim at y + 0.7r.
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, x - r * 1.0, y + r * 0.7);
        cairo_curve_to(cr, x - r * 0.9, y - r * 0.2, x - r * 0.6, y - r * 0.8, x, y - r * 0.8);
        cairo_curve_to(cr, x + r * 0.6, y - r * 0.8, x + r * 0.9, y - r * 0.2, x + r * 1.0, y + r * 0.7);
        cairo_close_path(cr);
        c.setColor(Rgb::hex(0xf2c230));
        // fill_preserve keeps the path, so the same outline can then be stroked in ink.
        cairo_fill_preserve(cr);
        c.setColor(ink);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        c.circle(x, y + r * 0.85, r * 0.22, Rgb::hex(0xb08010), ink, 2);
        // The trim band crosses the bell at y + 0.45r, above the clapper at y + 0.85r.
        c.line(x - r * 0.9, y + r * 0.45, x + r * 0.9, y + r * 0.45, trim, 4);
        break;
    }
    case 4: { // magnet: a red horseshoe opening to the left
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // The horseshoe is the right half of a circle around x + 0.2r, from -90° to 90°. It is
        // stroked twice: 0.75r wide in ink, then 0.55r wide in red, which leaves 0.1r of ink on
        // each side.
        cairo_arc(cr, x + r * 0.2, y, r * 0.85, -M_PI / 2, M_PI / 2);
        c.setColor(ink);
        cairo_set_line_width(cr, r * 0.75);
        cairo_stroke(cr);
        // cairo_stroke clears the path, so the arc is rebuilt for the second stroke.
        cairo_new_path(cr);
        cairo_arc(cr, x + r * 0.2, y, r * 0.85, -M_PI / 2, M_PI / 2);
        c.setColor(Rgb::hex(0xd83a2a));
        cairo_set_line_width(cr, r * 0.55);
        cairo_stroke(cr);
        // The two arms sit at y ∓ 0.85r, the arc's two ends. Each tip is drawn after its arm and
        // covers the arm's left end from x - 1.5r to x - r.
        for (double dy : {-0.85, 0.85}) {
            c.roundRect(x - r * 1.4, y + dy * r - r * 0.28, r * 1.6, r * 0.56, r * 0.1, Rgb::hex(0xd83a2a), ink, 2);
            c.roundRect(x - r * 1.5, y + dy * r - r * 0.28, r * 0.5, r * 0.56, r * 0.1, Rgb::hex(0xd8dde4), ink, 2);
        }
        c.circle(x + r * 0.9, y, r * 0.3, trim, ink, 2);
        break;
    }
    case 5: { // boomerang: a green post holding a bent blade
        c.circle(x + r * 0.3, y, r * 0.8, Rgb::hex(0x4aa84a), ink, 2.5);
        // The five points return to the first one. The elbow at x - 0.3r faces the post, both tips
        // reach x - 1.6r, and the notch at x - 1.2r bends the blade.
        c.polygon({{x - r * 1.6, y - r * 0.9}, {x - r * 0.3, y}, {x - r * 1.6, y + r * 0.9}, {x - r * 1.2, y},
                   {x - r * 1.6, y - r * 0.9}},
                  Rgb::hex(0xf08a20), ink, 2.5);
        c.ring(x + r * 0.3, y, r * 0.75, trim, 3);
        break;
    }
    case 6: { // boxing glove on a purple box
        c.roundRect(x - r * 0.3, y - r * 0.9, r * 1.5, r * 1.8, r * 0.3, Rgb::hex(0x8a4ad0), ink, 2.5);
        // The glove sits left of the box, towards -x, where the barrel of every other kind points.
        c.circle(x - r * 0.8, y, r * 0.7, Rgb::hex(0xe0302a), ink, 2.5);
        c.ellipse(x - r * 0.75, y - r * 0.55, r * 0.35, r * 0.22, Rgb::hex(0xe0302a), ink, 2);
        c.roundRect(x - r * 0.25, y - r * 0.4, r * 0.3, r * 0.8, r * 0.1, Rgb::hex(0xf0f0f0), ink, 1.5);
        c.line(x + r * 0.4, y - r * 0.8, x + r * 0.4, y + r * 0.8, trim, 4);
        break;
    }
    case 7: { // cannon: a fat black barrel with red bands on a red carriage (the nail gun is wood and steel)
        const Rgb iron = Rgb::hex(0x26292e), band = Rgb::hex(0xd8352a);
        // The carriage sits right of centre. The barrel, from x - 1.45r to x + 0.9r, lies over it.
        c.roundRect(x - r * 0.2, y - r * 1.0, r * 1.6, r * 2.0, r * 0.35, band, ink, 2.5);
        c.roundRect(x - r * 1.45, y - r * 0.55, r * 2.35, r * 1.1, r * 0.5, iron, ink, 2.5);
        // Bands at x - r and x - 0.25r, each 0.2r thick, cross the barrel's left part.
        for (double bx : {-1.0, -0.25})
            c.line(x + bx * r, y - r * 0.5, x + bx * r, y + r * 0.5, band, r * 0.2);
        c.line(x - r * 1.2, y - r * 0.3, x + r * 0.5, y - r * 0.3, iron.lighter(0.35), r * 0.1);
        // The dark muzzle at x - 1.22r sits inside the barrel's left end.
        c.ellipse(x - r * 1.22, y, r * 0.16, r * 0.34, Rgb::hex(0x0c0c0e), ink, 1.5);
        c.circle(x + r * 0.85, y, r * 0.42, iron, trim, 3);
        break;
    }
    case 8: { // lamp: a glowing bulb with a lens to the left
        // The glow is centred on the bulb and drawn first so the housing and bulb cover it.
        c.radialGlow(x - r * 0.4, y, r * 1.6, Rgb::hex(0xfff3a0), 0.6);
        c.roundRect(x + r * 0.3, y - r * 0.45, r * 0.8, r * 0.9, r * 0.15, Rgb::hex(0x808890), ink, 2);
        c.circle(x - r * 0.3, y, r * 0.75, Rgb::hex(0xfff07a), ink, 2.5);
        c.line(x - r * 0.5, y - r * 0.25, x - r * 0.1, y + r * 0.2, Rgb::hex(0xd09a10), 2.5);
        // The lens at x - 1.15r is the part that faces the target side (-x).
        c.ellipse(x - r * 1.15, y, r * 0.18, r * 0.55, Rgb::hex(0xd8f4ff), ink, 2);
        c.ring(x + r * 0.7, y, r * 0.35, trim, 3);
        break;
    }
    case 9: { // paper planes: a launch pad with a white plane
        c.circle(x, y, r * 1.0, Rgb::hex(0x4a5a6a), ink, 2.5);
        // The inner circle has a white outline, which marks the pad's edge under the plane.
        c.circle(x, y, r * 0.7, Rgb::hex(0x6a7a8a), Rgb::hex(0xffffff), 2);
        // The plane's nose is at x - 0.9r and its tail notch at x + 0.3r, so it points to -x like
        // the other barrels.
        c.polygon({{x - r * 0.9, y}, {x + r * 0.7, y - r * 0.6}, {x + r * 0.3, y}, {x + r * 0.7, y + r * 0.6}},
                  Rgb::hex(0xffffff), ink, 2);
        c.ring(x, y, r * 1.0, trim, 3);
        break;
    }
    }
}

// Draws a square shop icon. "type" defaults to 1 (the nail gun) and "tier" to 0.
void towerIcon(Canvas& c, const Args& a) {
    int kind = static_cast<int>(argNumber(a, "type", 1));
    int tier = static_cast<int>(argNumber(a, "tier", 0));
    // The icon uses the shorter side, so a wide canvas gets a square icon at its left.
    double s = std::min(c.width(), c.height());
    // The frame is inset 3 px on each side, so its 3 px outline stays on the canvas. Its outline
    // takes the tier's trim colour.
    c.roundRect(3, 3, s - 6, s - 6, s * 0.22, Rgb::hex(0x3a2616), kTrim[tier], 3, 0.9);
    // The tower is centred a little right of middle, at 0.55 s, because its barrel reaches left.
    drawTower(c, s * 0.55, s * 0.5, s * 0.78, kind, tier);
    // One star is drawn per tier above 0, along the top left, 0.16 s apart. Tier 2 gives stars at
    // x = 0.2 s and 0.36 s.
    for (int i = 0; i < tier; ++i)
        drawStar(c, s * 0.2 + i * s * 0.16, s * 0.2, s * 0.08, s * 0.035, gold, goldDark, 1);
}

// Draws the bare tower filling the canvas. "kind" may be a name or a number, read through kindOf.
void towerPart(Canvas& c, const Args& a) {
    drawTower(c, c.width() / 2.0, c.height() / 2.0, std::min(c.width(), c.height()), kindOf(arg(a, "kind")),
              static_cast<int>(argNumber(a, "tier", 0)));
}

// Draws a round base: a darker ellipse offset downwards shows as its side, a lighter one on top,
// then spokes.
void pedestal(Canvas& c, const Args& a) {
    Rgb color = Rgb::hex(argColor(a, "color", 0x9a8a78));
    double w = c.width(), h = c.height();
    c.ellipse(w / 2, h * 0.58, w * 0.46, h * 0.36, color.darker(0.25), ink, 2.5);
    c.ellipse(w / 2, h * 0.45, w * 0.42, h * 0.3, color, ink, 2.5);
    // Six spokes, one every 60°. The horizontal reach uses 0.2 to 0.38 of the width and the
    // vertical reach 0.14 to 0.26 of the height, so the spokes flatten with the ellipse.
    for (int i = 0; i < 6; ++i) {
        double ang = i * M_PI / 3;
        c.line(w / 2 + std::cos(ang) * w * 0.2, h * 0.45 + std::sin(ang) * h * 0.14,
               w / 2 + std::cos(ang) * w * 0.38, h * 0.45 + std::sin(ang) * h * 0.26, color.darker(0.3), 2);
    }
}

} // namespace

// Binds each manifest name to its painter in the table.
void registerTowerPainters(PainterTable& t) {
    t["tower_icon"] = towerIcon;
    t["tower"] = towerPart;
    t["pedestal"] = pedestal;
}

} // namespace assetgen
