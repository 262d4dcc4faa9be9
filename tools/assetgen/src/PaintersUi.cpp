// Painters of the battle HUD, the rings, the marks, the fonts and the small loose pictures.
#include "Painters.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

// Short forms of the canvas size, used by every painter below.
double W(Canvas& c) { return c.width(); }
double H(Canvas& c) { return c.height(); }

void panel(Canvas& c, const Args& a) {
    Rgb base = Rgb::hex(argColor(a, "color", 0x8a5a34));
    double r = argNumber(a, "radius", std::min(W(c), H(c)) * 0.3);
    double alpha = argNumber(a, "alpha", 1.0);
    c.roundRect(2, 2, W(c) - 4, H(c) - 4, r, base, base.darker(0.5), 3, alpha);
    // The sheen covers the upper 45% of the inner height at 60% of the panel's alpha. A line width
    // of 0 makes it a fill only.
    c.roundRect(6, 5, W(c) - 12, (H(c) - 10) * 0.45, r * 0.7, base.lighter(0.25), base.lighter(0.25), 0, alpha * 0.6);
}

void slot(Canvas& c, const Args& a) {
    Rgb base = Rgb::hex(argColor(a, "color", 0x3a2616));
    // A pill whose corner radius is 0.4 of the height, with a fixed light outline over the chosen
    // fill.
    c.roundRect(2, 2, W(c) - 4, H(c) - 4, H(c) * 0.4, base, Rgb::hex(0xd9b27a), 3, 0.85);
}

} // namespace

// Draws the named icon centred at (x, y), about s across. Names not handled here go to
// drawScreenIcon.
void drawIcon(Canvas& c, const std::string& icon, double x, double y, double s) {
    if (icon == "coin") {
        // Coin and gem take a radius of 0.45 s, so they span 0.9 s.
        drawCoin(c, x, y, s * 0.45);
    } else if (icon == "gem") {
        drawGem(c, x, y, s * 0.45, Rgb::hex(0x4fd0ff));
    } else if (icon == "key") {
        drawKey(c, x, y, s * 0.9);
    } else if (icon == "clock") {
        // The clock has a face, an upright hand, a hand to the right, and a bar just above the
        // face at y - 0.48 s.
        c.circle(x, y, s * 0.42, cream, ink, s * 0.08);
        c.line(x, y, x, y - s * 0.28, ink, s * 0.08);
        c.line(x, y, x + s * 0.2, y, ink, s * 0.08);
        c.line(x - s * 0.15, y - s * 0.48, x + s * 0.15, y - s * 0.48, ink, s * 0.1);
    } else if (icon == "monster") {
        c.ellipse(x, y + s * 0.05, s * 0.42, s * 0.36, Rgb::hex(0x7bd35a), ink, s * 0.06);
        c.eyes(x, y - s * 0.02, s * 0.1, s * 0.28);
        c.line(x - s * 0.15, y + s * 0.2, x + s * 0.15, y + s * 0.2, ink, s * 0.06);
    } else if (icon == "question") {
        c.circle(x, y, s * 0.44, blue, ink, s * 0.06);
        c.text("?", x, y, s * 0.5, white, ink);
    } else if (icon == "lock") {
        c.roundRect(x - s * 0.3, y - s * 0.05, s * 0.6, s * 0.45, s * 0.08, Rgb::hex(0x9aa0a8), ink, s * 0.05);
        // The shackle is an arc from π to 2π. With cairo's y axis pointing down, that arc runs
        // over the top of the body.
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), x, y - s * 0.08, s * 0.2, M_PI, 2 * M_PI);
        c.setColor(ink);
        cairo_set_line_width(c.cr(), s * 0.08);
        cairo_stroke(c.cr());
    } else if (icon == "star") {
        drawStar(c, x, y, s * 0.46, s * 0.2, gold, goldDark, s * 0.05);
    } else if (icon == "pause") {
        c.roundRect(x - s * 0.25, y - s * 0.28, s * 0.17, s * 0.56, s * 0.04, white, ink, s * 0.04);
        c.roundRect(x + s * 0.08, y - s * 0.28, s * 0.17, s * 0.56, s * 0.04, white, ink, s * 0.04);
    } else if (icon == "play") {
        c.polygon({{x - s * 0.2, y - s * 0.3}, {x + s * 0.3, y}, {x - s * 0.2, y + s * 0.3}}, white, ink, s * 0.04);
    } else if (icon == "menu") {
        for (double dy : {-0.2, 0.0, 0.2})
            c.line(x - s * 0.25, y + dy * s, x + s * 0.25, y + dy * s, white, s * 0.1);
    } else if (icon == "speed1" || icon == "speed2") {
        // speed1 draws one triangle, speed2 two.
        int n = icon == "speed1" ? 1 : 2;
        double w = s * 0.3;
        // The triangles start at x - n w / 2, so the row is centred. For speed2, w = 0.3 s and the
        // triangles span x - 0.3 s to x + 0.3 s.
        double start = x - n * w / 2;
        for (int i = 0; i < n; ++i)
            c.polygon({{start + i * w, y - s * 0.25}, {start + i * w + w, y}, {start + i * w, y + s * 0.25}}, white,
                      ink, s * 0.04);
    } else if (icon == "upgrade") {
        // An arrow of seven points: the head runs from y - 0.4 s down to y, and a shaft 0.3 s wide
        // runs to y + 0.35 s.
        c.polygon({{x, y - s * 0.4}, {x + s * 0.35, y}, {x + s * 0.15, y}, {x + s * 0.15, y + s * 0.35},
                   {x - s * 0.15, y + s * 0.35}, {x - s * 0.15, y}, {x - s * 0.35, y}},
                  green, Rgb::hex(0x1e5a10), s * 0.06);
    } else if (icon == "sell") {
        drawCoin(c, x, y, s * 0.34);
        // The minus sign sits at the coin's upper right.
        c.text("-", x + s * 0.32, y - s * 0.28, s * 0.22, red, ink);
    } else if (icon == "forbidden") {
        c.circle(x, y, s * 0.42, Rgb::hex(0xffffff), red, s * 0.1);
        // The slash runs from lower left to upper right across the ring.
        c.line(x - s * 0.28, y + s * 0.28, x + s * 0.28, y - s * 0.28, red, s * 0.1);
    } else if (icon == "heart") {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // The heart goes from the bottom point up to the dip at y - 0.15 s and back down. One
        // curve bulges left and one right.
        cairo_move_to(cr, x, y + s * 0.35);
        cairo_curve_to(cr, x - s * 0.6, y - s * 0.05, x - s * 0.25, y - s * 0.5, x, y - s * 0.15);
        cairo_curve_to(cr, x + s * 0.25, y - s * 0.5, x + s * 0.6, y - s * 0.05, x, y + s * 0.35);
        c.setColor(red);
        cairo_fill_preserve(cr);
        c.setColor(ink);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
    } else if (icon == "crown") {
        // Seven points make a base and three spikes, the middle one tallest at y - 0.35 s.
        c.polygon({{x - s * 0.4, y + s * 0.25}, {x - s * 0.4, y - s * 0.2}, {x - s * 0.2, y},
                   {x, y - s * 0.35}, {x + s * 0.2, y}, {x + s * 0.4, y - s * 0.2}, {x + s * 0.4, y + s * 0.25}},
                  gold, goldDark, s * 0.06);
        c.circle(x, y + s * 0.1, s * 0.07, red, red.darker(0.4), s * 0.02);
    } else if (icon == "bosshead" || icon == "bosshead2") {
        // The two boss heads share a shape and differ only in stone and eye colour.
        Rgb stone = Rgb::hex(icon == "bosshead" ? 0x8d8a86 : 0x7a5048);
        c.roundRect(x - s * 0.4, y - s * 0.38, s * 0.8, s * 0.78, s * 0.14, stone, ink, s * 0.05);
        Rgb eye = Rgb::hex(icon == "bosshead" ? 0x59e0ff : 0xff3b1f);
        c.circle(x - s * 0.15, y - s * 0.08, s * 0.08, eye, ink, s * 0.02);
        c.circle(x + s * 0.15, y - s * 0.08, s * 0.08, eye, ink, s * 0.02);
        c.line(x - s * 0.18, y + s * 0.2, x + s * 0.18, y + s * 0.2, ink, s * 0.06);
    } else if (icon == "arrowdown") {
        // A triangle pointing down, with its tip at y + 0.35 s.
        c.polygon({{x - s * 0.35, y - s * 0.3}, {x + s * 0.35, y - s * 0.3}, {x, y + s * 0.35}}, red, white, s * 0.07);
    } else {
        drawScreenIcon(c, icon, x, y, s);
    }
}

namespace {

// A symbol in the middle of its frame, or at "symbol_x" from its left edge where the screen places the
// frame so that the symbol shares it with pictures beside it.
void icon(Canvas& c, const Args& a) {
    // "symbol_x" and "symbol_y" place the symbol off the middle of its picture (the screen puts the
    // picture over something that must stay in sight).
    const double x = argNumber(a, "symbol_x", W(c) / 2), y = argNumber(a, "symbol_y", H(c) / 2);
    // "size" defaults to the shorter side of the canvas.
    drawIcon(c, arg(a, "icon"), x, y, argNumber(a, "size", std::min(W(c), H(c))));
}

// A glossy button. "pressed" equal to "1" darkens its colour by 0.3; any other value leaves it as
// given.
void button(Canvas& c, const Args& a) {
    Rgb base = Rgb::hex(argColor(a, "color", 0xf0a020));
    if (arg(a, "pressed") == "1")
        base = base.darker(0.3);
    double s = std::min(W(c), H(c));
    // The outline is a darker shade of the fill, and the corner radius follows the shorter side.
    c.roundRect(2, 2, W(c) - 4, H(c) - 4, s * 0.3, base, base.darker(0.55), 3);
    c.roundRect(6, 5, W(c) - 12, (H(c) - 10) * 0.45, s * 0.2, base.lighter(0.3), base.lighter(0.3), 0, 0.7);
    // "icon" and "text" may both be given. Both are centred, and the text is drawn over the icon.
    if (a.count("icon"))
        drawIcon(c, arg(a, "icon"), W(c) / 2, H(c) / 2, s * 0.9);
    if (a.count("text"))
        c.text(arg(a, "text"), W(c) / 2, H(c) / 2, s * 0.42, white, ink);
}

// A text line on no background, a "ribbon" or a "plate". Any other "bg" value draws the text
// alone.
void label(Canvas& c, const Args& a) {
    std::string bg = arg(a, "bg", "none");
    Rgb color = Rgb::hex(argColor(a, "color", 0xffe066));
    if (bg == "ribbon") {
        Rgb rb = Rgb::hex(argColor(a, "ribbon", 0xc0392b));
        // Six points make a band from 15% to 85% of the height, with a notch cut 0.3 H deep into
        // each end.
        c.polygon({{0, H(c) * 0.15}, {W(c), H(c) * 0.15}, {W(c) - H(c) * 0.3, H(c) * 0.5}, {W(c), H(c) * 0.85},
                   {0, H(c) * 0.85}, {H(c) * 0.3, H(c) * 0.5}},
                  rb, rb.darker(0.5), 3);
    } else if (bg == "plate") {
        // The plate is outlined in the text's own colour.
        c.roundRect(2, 2, W(c) - 4, H(c) - 4, H(c) * 0.45, Rgb::hex(0x2b1d14), color, 3, 0.85);
    }
    std::string text = arg(a, "text");
    for (char& ch : text)
        if (ch == '_')
            ch = ' '; // manifest values hold no spaces
    double height = argNumber(a, "size", H(c) * 0.5);
    // The text only ever shrinks to fit. The room is the width less 0.7 H for the ends. For W =
    // 200, H = 40 and text measured 180 wide at its height, fit = 172 / 180 ≈ 0.96. The max with 1
    // keeps empty text from dividing by zero.
    double fit = (W(c) - H(c) * 0.7) / std::max(1.0, textWidth(text, height));
    if (fit < 1)
        height *= fit;
    c.text(text, W(c) / 2, H(c) / 2, height, color, ink);
}

// A hero's portrait. "n" picks the colour and the face's feature; n = 0 shows a lock instead of a
// face.
void heroPortrait(Canvas& c, const Args& a) {
    int n = static_cast<int>(argNumber(a, "n", 0));
    double cx = W(c) / 2, cy = H(c) / 2, s = std::min(W(c), H(c));
    static const unsigned colors[] = {0x6c6c6c, 0xf29bb6, 0x9b7ee0, 0x6fd0f0, 0xa08060, 0x66c05a};
    // n indexes the six colours directly.
    Rgb base = Rgb::hex(colors[n]);
    c.roundRect(3, 3, W(c) - 6, H(c) - 6, s * 0.2, base.darker(0.25), ink, 3);
    if (n == 0) {
        drawIcon(c, "lock", cx, cy, s * 0.8);
        return;
    }
    // Heroes 1 to 5 share the face and eyes, and the switch adds each one's own feature.
    c.circle(cx, cy + s * 0.05, s * 0.3, base, ink, 2.5);
    c.eyes(cx, cy - s * 0.02, s * 0.06, s * 0.2);
    switch (n) {
    case 1: // the pig knight: snout and helmet
        c.ellipse(cx, cy + s * 0.14, s * 0.1, s * 0.07, base.darker(0.2), ink, 2);
        c.polygon({{cx - s * 0.28, cy - s * 0.12}, {cx, cy - s * 0.36}, {cx + s * 0.28, cy - s * 0.12}},
                  Rgb::hex(0xb8c0c8), ink, 2);
        break;
    case 2: // the moon mage: crescent hat
        c.polygon({{cx - s * 0.3, cy - s * 0.12}, {cx + s * 0.05, cy - s * 0.44}, {cx + s * 0.3, cy - s * 0.12}},
                  Rgb::hex(0x3a2a80), ink, 2);
        c.circle(cx + s * 0.05, cy - s * 0.3, s * 0.05, gold, goldDark, 1);
        break;
    case 3: // the frost archer: hood
        c.polygon({{cx - s * 0.32, cy}, {cx, cy - s * 0.4}, {cx + s * 0.32, cy}}, Rgb::hex(0x2f7fb0), ink, 2);
        break;
    case 4: // the stone giant: brow
        c.line(cx - s * 0.2, cy - s * 0.12, cx + s * 0.2, cy - s * 0.12, ink, s * 0.07);
        break;
    case 5: // the shaman: leaf crown
        for (double dx : {-0.15, 0.0, 0.15})
            c.ellipse(cx + dx * s, cy - s * 0.3, s * 0.05, s * 0.12, Rgb::hex(0x2e9a2e), ink, 1.5);
        break;
    }
}

// A translucent disc with a ring. The default radius, W/2 - 2, and the further -2 in both calls
// put the 3 px ring at W/2 - 4, inside the canvas.
void rangeCircle(Canvas& c, const Args& a) {
    double r = argNumber(a, "radius", W(c) / 2 - 2);
    Rgb color = Rgb::hex(argColor(a, "color", 0xffffff));
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), W(c) / 2, H(c) / 2, r - 2, 0, 2 * M_PI);
    // The fill is drawn at 16% opacity so the ground shows through the range.
    c.setColor(color, 0.16);
    cairo_fill(c.cr());
    c.ring(W(c) / 2, H(c) / 2, r - 2, color, 3, 0.85);
}

void cellMark(Canvas& c, const Args& a) {
    std::string kind = arg(a, "kind", "select");
    // The grass cell is drawn only when "tile" is given, whatever its value.
    if (a.count("tile")) {
        // A cell of grass under the mark, for pictures that stand on a light panel.
        const Rgb tile = Rgb::hex(argColor(a, "tile", 0x6ac24a));
        c.roundRect(2, 2, W(c) - 4, H(c) - 4, 10, tile, tile.darker(0.45), 2.5);
    }
    if (kind == "select") {
        // Corner brackets on a soft square: the free-spot highlight.
        c.roundRect(4, 4, W(c) - 8, H(c) - 8, 10, white, white, 0, 0.22);
        double l = W(c) * 0.28;
        // Each tuple is a corner and the inward direction from it. Each corner draws two lines
        // along its edges. Both lines are 0.28 W long, the vertical ones included.
        for (auto [x, y, dx, dy] : {std::tuple<double, double, double, double>{5, 5, 1, 1},
                                   {W(c) - 5, 5, -1, 1},
                                   {5, H(c) - 5, 1, -1},
                                   {W(c) - 5, H(c) - 5, -1, -1}}) {
            c.line(x, y, x + dx * l, y, white, 4);
            c.line(x, y, x, y + dy * l, white, 4);
        }
    } else {
        // Any kind other than "select" gets a translucent gold square.
        c.roundRect(3, 3, W(c) - 6, H(c) - 6, 12, gold, goldDark, 3, 0.35);
    }
}

void barFill(Canvas& c, const Args& a) {
    Rgb color = Rgb::hex(argColor(a, "color", 0x5cc33a));
    // A vertical gradient from a lighter to a darker shade, with no frame, filling the whole
    // canvas.
    c.verticalGradientRect(0, 0, W(c), H(c), color.lighter(0.35), color.darker(0.2));
}

void barFrame(Canvas& c, const Args& a) {
    Rgb color = Rgb::hex(argColor(a, "color", 0x2b1d14));
    // The radius of H/2 makes the frame a full pill.
    c.roundRect(1, 1, W(c) - 2, H(c) - 2, H(c) / 2, color, Rgb::hex(0x000000), 1.5, 0.8);
}

void finishFlag(Canvas& c, const Args&) {
    // The pole stands at 0.2 W, the flag's left edge.
    c.line(W(c) * 0.2, H(c) * 0.1, W(c) * 0.2, H(c) * 0.95, Rgb::hex(0x6b4a2a), 5);
    double x0 = W(c) * 0.2, w = W(c) * 0.7, h = H(c) * 0.45, cell = w / 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            // A 4 by 3 checkerboard: a cell is dark where i + j is odd.
            Rgb color = (i + j) % 2 ? Rgb::hex(0x202020) : white;
            c.roundRect(x0 + i * cell, H(c) * 0.1 + j * h / 3, cell, h / 3, 0, color, color, 0);
        }
    // The ink outline is drawn over the whole checked area after its cells.
    c.roundRect(x0, H(c) * 0.1, w, h, 0, white, ink, 2, 0.0);
}

void speech(Canvas& c, const Args& a) {
    // The bubble fills the top 75%, and its tail points down to (0.3 W, H - 3).
    double h = H(c) * 0.75;
    c.roundRect(3, 3, W(c) - 6, h, h * 0.4, white, ink, 3);
    c.polygon({{W(c) * 0.35, h}, {W(c) * 0.5, h}, {W(c) * 0.3, H(c) - 3}}, white, ink, 3);
    // A white strip 6 px tall covers the bubble's outline where the tail meets it, so the two read
    // as one shape.
    c.roundRect(W(c) * 0.35 + 2, h - 4, W(c) * 0.15 - 4, 6, 0, white, white, 0);
    std::string text = arg(a, "text", "HEY");
    // textWidth at height 1 gives the width per unit height, so (W - 24) divided by it is the
    // height at which the text spans W - 24. The smaller of that and 0.42 h wins.
    double size = std::min(h * 0.42, (W(c) - 24) / std::max(1.0, textWidth(text, 1.0)));
    // The text is outlined in white with a weight of 0.24, the argument charMap passes as its
    // stroke weight.
    c.text(text, W(c) / 2, 3 + h / 2, size, Rgb::hex(argColor(a, "color", 0xe0452f)), white, 0.24);
}

void priceTag(Canvas& c, const Args&) {
    c.roundRect(2, 2, W(c) - 4, H(c) - 4, H(c) * 0.45, Rgb::hex(0x3a2616), gold, 2, 0.9);
}

// Light, so that the toast's black text reads on it; the game stretches it between its corners.
void toastBox(Canvas& c, const Args&) {
    // Inset 2 px with a 16 px corner radius, at 95% alpha.
    c.roundRect(2, 2, W(c) - 4, H(c) - 4, 16, Rgb::hex(0xfff3d0), Rgb::hex(0xd99a2b), 3, 0.95);
}

// Nine-patch: content inside a transparent 1-pixel border that carries black stretch guides.
void ninePatch(Canvas& c, const Args& a) {
    Rgb color = Rgb::hex(argColor(a, "color", 0x5cc33a));
    // w and h are the content size inside the 1 px guide border on every side.
    const double w = W(c) - 2, h = H(c) - 2;
    cairo_save(c.cr());
    // The outer pixel frame carries only the guides: the bar and its outline stay inside it.
    cairo_rectangle(c.cr(), 1, 1, w, h);
    cairo_clip(c.cr());
    // The translate moves the origin inside the border, so the bar's outline drawn at (1, 1) lands
    // at (2, 2) on the canvas.
    cairo_translate(c.cr(), 1, 1);
    c.roundRect(1, 1, w - 2, h - 2, (h - 2) / 2, color, color.darker(0.45), 2);
    c.roundRect(4, 3, w - 8, (h - 2) * 0.4, h * 0.2, color.lighter(0.35), color.lighter(0.35), 0, 0.8);
    // Restoring drops the clip and the translate before the guides are drawn into the border.
    cairo_restore(c.cr());
    // Guides: stretch the middle third in both directions.
    cairo_set_antialias(c.cr(), CAIRO_ANTIALIAS_NONE);
    c.setColor(Rgb::hex(0x000000));
    // The top guide covers the middle third of the width and the left guide the middle third of
    // the height. For a 62 by 32 canvas, w = 60, so the top guide runs from x = 21 to 41.
    cairo_rectangle(c.cr(), 1 + w / 3, 0, w / 3, 1);
    cairo_rectangle(c.cr(), 0, 1 + h / 3, 1, h / 3);
    cairo_fill(c.cr());
    // The antialias setting sits outside the save and restore pair, so it is reset here by hand.
    cairo_set_antialias(c.cr(), CAIRO_ANTIALIAS_DEFAULT);
}

// The boss bar: a plain rounded bar that the engine stretches as a nine-slice sprite.
void plainBar(Canvas& c, const Args& a) {
    Rgb color = Rgb::hex(argColor(a, "color", 0xc0392b));
    // The radius of 0.45 H keeps the ends nearly round; the sheen below covers the upper 35%.
    c.roundRect(1, 1, W(c) - 2, H(c) - 2, H(c) * 0.45, color, color.darker(0.5), 2);
    c.roundRect(6, 5, W(c) - 12, H(c) * 0.35, H(c) * 0.18, color.lighter(0.35), color.lighter(0.35), 0, 0.8);
}

// A character map: one row of equal cells, each holding the glyph of the next character.
void charMap(Canvas& c, const Args& a) {
    std::string glyphs = arg(a, "glyphs");
    int cellW = static_cast<int>(argNumber(a, "cellw", 10));
    int drawH = static_cast<int>(argNumber(a, "drawh", H(c)));
    Rgb fill = Rgb::hex(argColor(a, "color", 0xffd24a));
    Rgb edge = Rgb::hex(argColor(a, "edge", 0x5a2e0a));
    // "map" is read two characters at a time. A trailing odd character is never used, and for each
    // glyph the first matching pair wins.
    std::string map = arg(a, "map"); // pairs "from to": draw a character as another
    // "edgew": the outline's width around the strokes, as a fraction of the glyph's height (a number
    // that stands on a light board reads by a heavier outline).
    const double edgeWidth = argNumber(a, "edgew", 0.16);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        char g = glyphs[i];
        for (size_t k = 0; k + 1 < map.size(); k += 2)
            if (map[k] == g) {
                g = map[k + 1];
                break;
            }
        const bool tall = arg(a, "tall") == "1";
        // "weight" sets the strokes' width (a fraction of the glyph's height) in place of the default.
        double weight = argNumber(a, "weight", tall ? 0.2 : (cellW < 12 ? 0.3 : 0.24));
        // The glyph with its outline stays inside its cell with a clear column on each side: a label
        // draws cells side by side and filters across their edges, so ink at an edge shows as a
        // sliver of the neighbouring character. It is narrowed a little, then made smaller (narrowed
        // more, the strokes close the glyph's holes).
        // "tall" draws narrow cells as tall, condensed glyphs with thinner strokes that keep their holes.
        const double widthPerHeight = 4.0 / 6.0 + weight + edgeWidth, leastSqueeze = tall ? 0.5 : 0.85;
        // The height is the smallest of three limits. For cellW = 10 and drawH = 20, not tall,
        // they are 14.4, 10.5 and 8 / 1.13 / 0.85 ≈ 8.35, so 8.35 wins. The squeeze below is then
        // 8 / (8.35 × 1.13) = 0.85, which is leastSqueeze.
        double height =
            std::min({drawH * 0.72, tall ? drawH * 0.72 : cellW * 1.05, (cellW - 2.0) / widthPerHeight / leastSqueeze});
        const double left = i * cellW, middle = left + cellW / 2.0;
        const double squeeze = std::min(1.0, (cellW - 2.0) / (height * widthPerHeight));
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // The clip leaves one pixel clear at each side of the cell.
        cairo_rectangle(cr, left + 1, 0, cellW - 2, H(c));
        cairo_clip(cr);
        // Translating to the cell's middle, scaling, then translating back squeezes the glyph
        // about its own centre line.
        cairo_translate(cr, middle, 0);
        cairo_scale(cr, squeeze, 1);
        cairo_translate(cr, -middle, 0);
        // The glyph is centred on drawH rather than on the canvas height.
        c.text(std::string(1, g), middle, drawH / 2.0, height, fill, edge, weight, edgeWidth);
        cairo_restore(cr);
    }
}

void giftBox(Canvas& c, const Args& a) {
    Rgb box = Rgb::hex(argColor(a, "color", 0xe04a5a));
    double s = std::min(W(c), H(c));
    c.roundRect(s * 0.1, s * 0.3, s * 0.8, s * 0.62, s * 0.06, box, box.darker(0.5), 2.5);
    c.roundRect(s * 0.05, s * 0.22, s * 0.9, s * 0.18, s * 0.05, box.lighter(0.15), box.darker(0.5), 2.5);
    // The vertical ribbon spans 0.43 s to 0.57 s, centred on the box.
    c.roundRect(s * 0.43, s * 0.22, s * 0.14, s * 0.7, 0, gold, goldDark, 1.5);
    c.ellipse(s * 0.36, s * 0.15, s * 0.14, s * 0.08, gold, goldDark, 1.5);
    c.ellipse(s * 0.64, s * 0.15, s * 0.14, s * 0.08, gold, goldDark, 1.5);
}

void shadowBlob(Canvas& c, const Args& a) {
    // The blob fills the canvas with its outline width at 0.
    c.ellipse(W(c) / 2, H(c) / 2, W(c) / 2 - 1, H(c) / 2 - 1, shadow, shadow, 0);
    (void)a;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // DEST_IN multiplies what is already drawn by the source's alpha, so the blob keeps 35% of its
    // own opacity.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_paint(cr);
    cairo_restore(cr);
}

void woodBox(Canvas& c, const Args& a) {
    // "state" is 1 for a whole box. From 2 it shows a crack; from 3 it shows a second crack and a
    // missing corner.
    int state = static_cast<int>(argNumber(a, "state", 1));
    const Rgb wood = Rgb::hex(0xb07840), edge = Rgb::hex(0x5a3412);
    double s = std::min(W(c), H(c));
    c.roundRect(s * 0.08, s * 0.1, s * 0.84, s * 0.84, s * 0.06, wood, edge, 3);
    for (double y : {0.38, 0.66})
        c.line(s * 0.1, s * y, s * 0.9, s * y, edge, 2);
    // A diagonal plank runs from the top left corner to the bottom right.
    c.line(s * 0.12, s * 0.12, s * 0.88, s * 0.92, edge.lighter(0.2), 3);
    if (state >= 2) {
        c.line(s * 0.3, s * 0.1, s * 0.45, s * 0.45, ink, 2.5);
        c.line(s * 0.45, s * 0.45, s * 0.35, s * 0.7, ink, 2.5);
    }
    if (state >= 3) {
        c.line(s * 0.7, s * 0.2, s * 0.55, s * 0.55, ink, 2.5);
        c.line(s * 0.55, s * 0.55, s * 0.75, s * 0.9, ink, 2.5);
        // The missing corner is a black triangle at the lower left.
        c.polygon({{s * 0.08, s * 0.7}, {s * 0.25, s * 0.94}, {s * 0.08, s * 0.94}}, Rgb::hex(0x000000),
                  Rgb::hex(0x000000), 0);
    }
}

void planeWarning(Canvas& c, const Args&) {
    const Rgb body = Rgb::hex(0xd8dee6), edge = Rgb::hex(0x3a4450);
    double w = W(c), h = H(c);
    // The fuselage's nose is at 0.05 w and its tail at 0.98 w, so the plane points left.
    c.polygon({{w * 0.05, h * 0.5}, {w * 0.25, h * 0.38}, {w * 0.92, h * 0.42}, {w * 0.98, h * 0.5},
               {w * 0.92, h * 0.58}, {w * 0.25, h * 0.62}},
              body, edge, 2.5);
    c.polygon({{w * 0.45, h * 0.45}, {w * 0.6, h * 0.05}, {w * 0.7, h * 0.05}, {w * 0.62, h * 0.45}}, body, edge, 2);
    c.polygon({{w * 0.45, h * 0.55}, {w * 0.6, h * 0.95}, {w * 0.7, h * 0.95}, {w * 0.62, h * 0.55}}, body, edge, 2);
    // The tail fin at the right end is the red part.
    c.polygon({{w * 0.85, h * 0.44}, {w * 0.95, h * 0.2}, {w * 0.99, h * 0.2}, {w * 0.96, h * 0.45}}, red, edge, 2);
    // A short line runs on from the nose to the canvas's left edge.
    c.line(w * 0.05, h * 0.5, w * 0.0, h * 0.5, edge, 2);
}

} // namespace

// Binds each manifest name to its painter. "toast" draws toastBox, and "ninepatch_plain" draws
// plainBar.
void registerUiPainters(PainterTable& t) {
    t["panel"] = panel;
    t["slot"] = slot;
    t["icon"] = icon;
    t["button"] = button;
    t["label"] = label;
    t["hero_portrait"] = heroPortrait;
    t["range_circle"] = rangeCircle;
    t["cell_mark"] = cellMark;
    t["bar_fill"] = barFill;
    t["bar_frame"] = barFrame;
    t["finish_flag"] = finishFlag;
    t["speech"] = speech;
    t["price_tag"] = priceTag;
    t["toast"] = toastBox;
    t["ninepatch"] = ninePatch;
    t["charmap"] = charMap;
    t["ninepatch_plain"] = plainBar;
    t["gift"] = giftBox;
    t["shadow"] = shadowBlob;
    t["woodbox"] = woodBox;
    t["plane_warning"] = planeWarning;
}

} // namespace assetgen
