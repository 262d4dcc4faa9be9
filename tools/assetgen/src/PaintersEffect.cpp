// Painters of effects, bullets, pickups and the countdown. Bullet art faces left (-x) unless the
// manifest says otherwise with face=right.
#include "Painters.h"
#include "Random.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

// Width and height as doubles, in short form for the arithmetic below.
double W(Canvas& c) { return c.width(); }
double H(Canvas& c) { return c.height(); }
// Reads the manifest "color" value, using the given hex when it is absent.
Rgb colorArg(const Args& a, unsigned fallback) { return Rgb::hex(argColor(a, "color", fallback)); }

// Mirrors the drawing left-right when the manifest asks for art facing +x.
struct Facing {
    Canvas& c;
    // Saves the cairo state for the painter's whole body. The destructor restores it, so the
    // mirroring ends when the local `f` goes out of scope. Only painters that build a `Facing`
    // honour "face".
    Facing(Canvas& canvas, const Args& a) : c(canvas) {
        cairo_save(c.cr());
        if (arg(a, "face") == "right") {
            // Translating by the width and then scaling x by -1 maps x to w - x. On a 40-wide
            // canvas, a point at x = 2 lands at 38.
            cairo_translate(c.cr(), c.width(), 0);
            cairo_scale(c.cr(), -1, 1);
        }
    }
    ~Facing() { cairo_restore(c.cr()); }
};

// The manifest "step" makes the puff grow and fade. Step 1 gives grow 0.48 and alpha 1; step 3
// gives grow 0.74 and alpha 0.68.
void puff(Canvas& c, const Args& a) {
    int step = static_cast<int>(argNumber(a, "step", 1));
    Rgb color = colorArg(a, 0xf2eee6);
    double w = W(c), h = H(c);
    double grow = 0.35 + 0.13 * step;
    double alpha = 1.0 - 0.16 * (step - 1);
    // Every step uses the same seed, so the jitter drawn below repeats the same sequence of calls
    // from step to step, and only the size and alpha change.
    Random rnd(77);
    for (int i = 0; i < 7; ++i) {
        // Seven blobs are spaced 2π/7 apart, each nudged by up to ±0.2 radians. Both the fill and
        // the outline use the step's alpha.
        double ang = i * 2 * M_PI / 7 + rnd.range(-0.2, 0.2);
        double d = w * 0.22 * grow;
        double r = w * rnd.range(0.13, 0.18) * (0.6 + grow * 0.5);
        cairo_new_path(c.cr());
        cairo_arc(c.cr(), w / 2 + std::cos(ang) * d, h / 2 + std::sin(ang) * d, r, 0, 2 * M_PI);
        c.setColor(color, alpha);
        cairo_fill_preserve(c.cr());
        c.setColor(color.darker(0.35), alpha);
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
    }
}

void spark(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xffe070);
    double s = std::min(W(c), H(c));
    // The glow reaches half the smaller side, so it fills the picture.
    c.radialGlow(W(c) / 2, H(c) / 2, s / 2, color, 0.7);
    // An ink edge keeps a pale spark visible on light ground.
    drawStar(c, W(c) / 2, H(c) / 2, s * 0.42, s * 0.16, color.lighter(0.4), ink, 2);
}

void burst(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xff8a30);
    double s = std::min(W(c), H(c)), cx = W(c) / 2, cy = H(c) / 2;
    c.radialGlow(cx, cy, s / 2, color, 0.75);
    // Twelve rays, every 30°, run from 0.18·s to 0.46·s. The disc drawn afterward covers their
    // inner ends.
    for (int i = 0; i < 12; ++i) {
        double ang = i * M_PI / 6;
        c.line(cx + std::cos(ang) * s * 0.18, cy + std::sin(ang) * s * 0.18, cx + std::cos(ang) * s * 0.46,
               cy + std::sin(ang) * s * 0.46, color, s * 0.05);
    }
    c.circle(cx, cy, s * 0.18, Rgb::hex(0xfff0a0), color.darker(0.35), 3);
}

void waveRing(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xffd24a);
    // The radius is half the smaller side less a 4-pixel margin, and the rings are set further in
    // so their strokes stay inside. On a 64 square: r = 28, an outer ring at 25 (width 6) and an
    // inner ring at 16.
    double r = std::min(W(c), H(c)) / 2 - 4;
    c.radialGlow(W(c) / 2, H(c) / 2, r, color, 0.18);
    c.ring(W(c) / 2, H(c) / 2, r - 3, color, 6, 0.9);
    c.ring(W(c) / 2, H(c) / 2, r - 12, color.lighter(0.4), 3, 0.6);
}

void beam(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xff5a5a);
    double h = H(c);
    // The outer corner radius is 0.3·h, half the 0.6·h height, which makes fully round ends. The
    // bright core is inset 2 pixels on each side.
    c.roundRect(0, h * 0.2, W(c), h * 0.6, h * 0.3, color, color.darker(0.3), 2, 0.85);
    c.roundRect(2, h * 0.4, W(c) - 4, h * 0.2, h * 0.1, color.lighter(0.7), color.lighter(0.7), 0, 0.9);
}

void magnetTip(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xff5a5a);
    double s = std::min(W(c), H(c));
    c.radialGlow(W(c) / 2, H(c) / 2, s / 2, color, 0.8);
    c.circle(W(c) / 2, H(c) / 2, s * 0.18, white, color, 2);
}

void nail(Canvas& c, const Args& a) {
    Facing f(c, a);
    Rgb color = colorArg(a, 0xc8ccd2);
    double w = W(c), h = H(c);
    // The point is at x = 2 (left) and the head block is at the right edge, so the nail faces -x
    // until `Facing` mirrors it.
    c.polygon({{2, h / 2}, {w * 0.35, h * 0.3}, {w - 4, h * 0.36}, {w - 4, h * 0.64}, {w * 0.35, h * 0.7}}, color, ink,
              1.5);
    c.roundRect(w - 8, h * 0.1, 6, h * 0.8, 2, color.darker(0.2), ink, 1.5);
}

void droplet(Canvas& c, const Args& a) {
    Facing f(c, a);
    Rgb color = colorArg(a, 0x4fb0ff);
    double w = W(c), h = H(c);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Two curves run from the left tip to the right edge and back, giving a drop whose point faces
    // -x.
    cairo_move_to(cr, 2, h / 2);
    cairo_curve_to(cr, w * 0.4, h * 0.1, w - 2, h * 0.1, w - 2, h / 2);
    cairo_curve_to(cr, w - 2, h * 0.9, w * 0.4, h * 0.9, 2, h / 2);
    c.setColor(color);
    cairo_fill_preserve(cr);
    c.setColor(color.darker(0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.circle(w * 0.62, h * 0.38, h * 0.1, white, white, 0);
}

void boomerang(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xf08a20);
    double w = W(c), h = H(c);
    // Two mirrored four-point blades meet at the centre. There is no `Facing` here, so "face" has
    // no effect on this painter.
    c.polygon({{w * 0.1, h * 0.15}, {w * 0.55, h * 0.5}, {w * 0.1, h * 0.85}, {w * 0.3, h * 0.5}}, color, ink, 2);
    c.polygon({{w * 0.9, h * 0.15}, {w * 0.45, h * 0.5}, {w * 0.9, h * 0.85}, {w * 0.7, h * 0.5}}, color.darker(0.1),
              ink, 2);
}

void glove(Canvas& c, const Args& a) {
    Facing f(c, a);
    Rgb color = colorArg(a, 0xe0302a);
    double w = W(c), h = H(c);
    // The cuff is drawn first, so the fist covers its left end.
    c.roundRect(w * 0.6, h * 0.3, w * 0.32, h * 0.4, 4, white, ink, 2);
    c.circle(w * 0.4, h * 0.5, std::min(w, h) * 0.34, color, ink, 2.5);
    c.ellipse(w * 0.45, h * 0.22, w * 0.14, h * 0.12, color, ink, 2);
    c.circle(w * 0.3, h * 0.4, std::min(w, h) * 0.08, color.lighter(0.5), color, 0);
}

void spring(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xb8c0c8);
    double w = W(c), h = H(c);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Sixteen segments alternate between 0.85 and 0.15 of the height: even i is low and odd i is
    // high. The first point uses move_to to start the path. The zigzag is stroked 5 wide in ink
    // and then, from the same kept path, 3 wide in the colour.
    int turns = 8;
    for (int i = 0; i <= turns * 2; ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, 2 + (w - 4) * i / (turns * 2.0), i % 2 ? h * 0.15 : h * 0.85);
    c.setColor(ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    c.setColor(color);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void shell(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0x2a2d32);
    double s = std::min(W(c), H(c));
    c.circle(W(c) / 2, H(c) / 2, s * 0.4, color, ink, 2);
    c.circle(W(c) / 2 - s * 0.12, H(c) / 2 - s * 0.12, s * 0.1, color.lighter(0.5), color, 0);
}

void paperPlane(Canvas& c, const Args& a) {
    Facing f(c, a);
    Rgb color = colorArg(a, 0xffffff);
    double w = W(c), h = H(c);
    c.polygon({{2, h / 2}, {w - 2, h * 0.1}, {w * 0.7, h / 2}, {w - 2, h * 0.9}}, color, ink, 2);
    c.line(2, h / 2, w * 0.7, h / 2, ink, 1.5);
}

void lightRay(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xfff07a);
    double w = W(c), h = H(c);
    // The horizontal gradient goes from faint colour (alpha 0.2) on the left, to strong colour
    // (0.9) at 0.9 of the width, to white at the right end.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(pattern, 0, color.r, color.g, color.b, 0.2);
    cairo_pattern_add_color_stop_rgba(pattern, 0.9, color.r, color.g, color.b, 0.9);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 1);
    cairo_new_path(c.cr());
    cairo_rectangle(c.cr(), 0, h * 0.15, w, h * 0.7);
    cairo_set_source(c.cr(), pattern);
    cairo_fill(c.cr());
    // cairo keeps its own reference to a pattern set as source, so releasing this one after the
    // fill does not affect what was drawn.
    cairo_pattern_destroy(pattern);
    c.line(0, h / 2, w, h / 2, white, h * 0.2, 0.9);
}

void orb(Canvas& c, const Args& a) {
    Facing f(c, a);
    Rgb color = colorArg(a, 0xff7ab8);
    double s = std::min(W(c), H(c));
    // The glow is centred right of the ball (0.55 against 0.4 of the width), so it trails behind
    // the ball. With face=right, both are mirrored.
    c.radialGlow(W(c) * 0.55, H(c) / 2, s / 2, color, 0.6);
    c.circle(W(c) * 0.4, H(c) / 2, s * 0.26, color.lighter(0.4), color.darker(0.3), 2);
    c.circle(W(c) * 0.34, H(c) / 2 - s * 0.08, s * 0.07, white, white, 0);
}

void iceArrow(Canvas& c, const Args& a) {
    Facing f(c, a);
    Rgb color = colorArg(a, 0x9ad8ff);
    double w = W(c), h = H(c);
    // The brown shaft runs from 0.2 of the width to the right edge. The coloured head is at the
    // left and the white fletching at the right.
    c.line(w * 0.2, h / 2, w - 3, h / 2, Rgb::hex(0x6b4a2a), h * 0.16);
    c.polygon({{2, h / 2}, {w * 0.3, h * 0.15}, {w * 0.3, h * 0.85}}, color, ink, 1.5);
    c.polygon({{w * 0.8, h / 2}, {w - 2, h * 0.15}, {w - 2, h * 0.85}}, white, ink, 1);
}

void stars(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xffe040);
    double w = W(c), h = H(c);
    c.ellipse(w / 2, h / 2, w * 0.42, h * 0.25, Rgb::hex(0xffffff), color, 2);
    cairo_save(c.cr());
    // With the CLEAR operator, the inner ellipse empties every pixel it covers, leaving only the
    // outer ring's band. The save/restore returns drawing to the normal operator for the stars.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.ellipse(w / 2, h / 2, w * 0.36, h * 0.18, Rgb::hex(0), Rgb::hex(0), 0);
    cairo_restore(c.cr());
    // Three stars sit at 0°, 120° and 240° on the ellipse, so they land on the ring band.
    for (int i = 0; i < 3; ++i) {
        double ang = i * 2 * M_PI / 3;
        drawStar(c, w / 2 + std::cos(ang) * w * 0.4, h / 2 + std::sin(ang) * h * 0.22, h * 0.22, h * 0.09, color,
                 color.darker(0.5), 1.5);
    }
}

void drops(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0x4fb0ff);
    double w = W(c), h = H(c);
    // Three teardrops sit at fixed fractions of the picture, each with r = 0.16·h and its tip
    // 1.8·r above its centre.
    for (auto [u, v] : {std::pair<double, double>{0.25, 0.5}, {0.5, 0.3}, {0.75, 0.55}}) {
        double x = w * u, y = h * v, r = h * 0.16;
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - r * 1.8);
        cairo_curve_to(cr, x + r, y - r * 0.4, x + r, y + r, x, y + r);
        cairo_curve_to(cr, x - r, y + r, x - r, y - r * 0.4, x, y - r * 1.8);
        c.setColor(color, 0.9);
        cairo_fill_preserve(cr);
        c.setColor(color.darker(0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void snowflake(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xbfe8ff);
    double s = std::min(W(c), H(c)), cx = W(c) / 2, cy = H(c) / 2;
    // Six arms every 60° are each drawn dark and wide, then narrower in the colour. Two twigs
    // branch off at 0.26·s, at ±0.8 radians from the arm.
    for (int i = 0; i < 6; ++i) {
        double ang = i * M_PI / 3;
        double ex = cx + std::cos(ang) * s * 0.42, ey = cy + std::sin(ang) * s * 0.42;
        c.line(cx, cy, ex, ey, Rgb::hex(0x3a7fc0), s * 0.09);
        c.line(cx, cy, ex, ey, color, s * 0.05);
        double mx = cx + std::cos(ang) * s * 0.26, my = cy + std::sin(ang) * s * 0.26;
        c.line(mx, my, mx + std::cos(ang + 0.8) * s * 0.1, my + std::sin(ang + 0.8) * s * 0.1, color, s * 0.04);
        c.line(mx, my, mx + std::cos(ang - 0.8) * s * 0.1, my + std::sin(ang - 0.8) * s * 0.1, color, s * 0.04);
    }
}

void flame(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xff7a20);
    double w = W(c), h = H(c);
    // Each tongue is a closed shape whose base, at 0.95 of the height, is 0.4·w·scale wide, with
    // its tip at h·(1 - 0.95·scale). Scale 1 puts the tip at 0.05·h; scale 0.55 puts it at about
    // 0.48·h.
    auto tongue = [&](double x, double scale, Rgb fill) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, x - w * 0.2 * scale, h * 0.95);
        cairo_curve_to(cr, x - w * 0.3 * scale, h * (1 - 0.5 * scale), x - w * 0.05, h * (1 - 0.7 * scale), x,
                       h * (1 - 0.95 * scale));
        cairo_curve_to(cr, x + w * 0.05, h * (1 - 0.7 * scale), x + w * 0.3 * scale, h * (1 - 0.5 * scale),
                       x + w * 0.2 * scale, h * 0.95);
        cairo_close_path(cr);
        c.setColor(fill, 0.9);
        cairo_fill(cr);
    };
    // Order sets the layering: two darker side tongues go behind, the full-height main tongue goes
    // over them, and a small yellow core goes on top.
    tongue(w * 0.3, 0.7, color.darker(0.2));
    tongue(w * 0.7, 0.75, color.darker(0.2));
    tongue(w * 0.5, 1.0, color);
    tongue(w * 0.5, 0.55, Rgb::hex(0xffe060));
}

void iceBlock(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xaee4ff);
    double w = W(c), h = H(c);
    // The block is drawn at alpha 0.55 so what lies beneath shows through. The two white strokes
    // make a glint in the top-left corner.
    c.roundRect(3, 3, w - 6, h - 6, 8, color, Rgb::hex(0x3a8ac0), 3, 0.55);
    c.line(w * 0.2, h * 0.2, w * 0.45, h * 0.2, white, 4, 0.9);
    c.line(w * 0.2, h * 0.2, w * 0.2, h * 0.45, white, 4, 0.9);
}

void vines(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0x3a9a3a);
    double w = W(c), h = H(c);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 2; ++k) {
        cairo_new_path(cr);
        // Twenty-five points trace two full sine waves across the width. The second vine is
        // shifted by π, so the two vines cross each other.
        for (int i = 0; i <= 24; ++i) {
            double t = i / 24.0;
            double x = w * (0.08 + 0.84 * t), y = h * (0.5 + 0.3 * std::sin(t * 4 * M_PI + k * M_PI));
            (i ? cairo_line_to : cairo_move_to)(cr, x, y);
        }
        c.setColor(color.darker(0.4));
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        c.setColor(color);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    for (double u : {0.2, 0.45, 0.7})
        c.ellipse(w * u, h * 0.3, w * 0.06, h * 0.1, color.lighter(0.2), color.darker(0.4), 1.5);
}

void balloon(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xe0452f);
    double w = W(c), h = H(c);
    // The string is drawn before the balloon so the balloon covers its top end.
    c.line(w / 2, h * 0.62, w / 2, h - 2, Rgb::hex(0x6a6a6a), 1.5);
    c.ellipse(w / 2, h * 0.33, w * 0.42, h * 0.3, color, color.darker(0.5), 2);
    c.ellipse(w * 0.38, h * 0.22, w * 0.08, h * 0.07, color.lighter(0.6), color, 0);
    c.polygon({{w / 2 - 4, h * 0.66}, {w / 2 + 4, h * 0.66}, {w / 2, h * 0.6}}, color.darker(0.2), color.darker(0.5), 1);
}

void marker(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0x5cd0ff);
    double w = W(c), h = H(c);
    c.ellipse(w / 2, h / 2, w * 0.46, h * 0.42, color, color.darker(0.4), 3);
    cairo_save(c.cr());
    // DEST_OUT with an opaque fill erases the inside of the ellipse just drawn, leaving a ring. A
    // smaller lighter ellipse is then drawn in the hole.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_DEST_OUT);
    c.ellipse(w / 2, h / 2, w * 0.34, h * 0.3, white, white, 0);
    cairo_restore(c.cr());
    c.ellipse(w / 2, h / 2, w * 0.3, h * 0.26, color.lighter(0.5), color, 0);
    cairo_save(c.cr());
    // DEST_IN with alpha 0.75 multiplies the alpha of everything already on the canvas by 0.75,
    // making the whole marker partly transparent.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(c.cr(), 0, 0, 0, 0.75);
    cairo_paint(c.cr());
    cairo_restore(c.cr());
}

void glow(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xffe066);
    // The manifest "alpha" sets the glow's strength, with 0.85 when absent.
    c.radialGlow(W(c) / 2, H(c) / 2, std::min(W(c), H(c)) / 2, color, argNumber(a, "alpha", 0.85));
}

void arrowsUp(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0x5cc33a);
    double w = W(c), h = H(c);
    for (double u : {0.25, 0.5, 0.75}) {
        // The middle arrow starts at 0.05 of the height and the side arrows at 0.25, so the middle
        // one stands highest. Each is a seven-point shape: a head 0.22·w wide and a shaft 0.08·w
        // wide.
        double x = w * u, top = u == 0.5 ? h * 0.05 : h * 0.25;
        c.polygon({{x, top}, {x + w * 0.11, top + h * 0.22}, {x + w * 0.04, top + h * 0.22}, {x + w * 0.04, top + h * 0.6},
                   {x - w * 0.04, top + h * 0.6}, {x - w * 0.04, top + h * 0.22}, {x - w * 0.11, top + h * 0.22}},
                  color, color.darker(0.5), 2);
    }
}

// Large single pickups built from the shared helpers, sized as a fraction of the smaller side and
// centred.
void coinBig(Canvas& c, const Args&) { drawCoin(c, W(c) / 2, H(c) / 2, std::min(W(c), H(c)) * 0.45); }
void gemBig(Canvas& c, const Args& a) {
    drawGem(c, W(c) / 2, H(c) / 2, std::min(W(c), H(c)) * 0.44, colorArg(a, 0x4fd0ff));
}
void keyBig(Canvas& c, const Args&) { drawKey(c, W(c) / 2, H(c) / 2, std::min(W(c), H(c)) * 0.95); }

void flower(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xff7ab8);
    double s = std::min(W(c), H(c)), cx = W(c) / 2, cy = H(c) / 2;
    for (int i = 0; i < 6; ++i) {
        double ang = i * M_PI / 3;
        c.circle(cx + std::cos(ang) * s * 0.24, cy + std::sin(ang) * s * 0.24, s * 0.17, color, color.darker(0.5), 2);
    }
    c.circle(cx, cy, s * 0.16, gold, goldDark, 2);
}

void hand(Canvas& c, const Args&) {
    double w = W(c), h = H(c);
    const Rgb skin = Rgb::hex(0xffe0c8);
    c.roundRect(w * 0.42, h * 0.05, w * 0.16, h * 0.5, w * 0.08, skin, ink, 2.5);
    c.roundRect(w * 0.25, h * 0.42, w * 0.55, h * 0.42, w * 0.16, skin, ink, 2.5);
    c.roundRect(w * 0.3, h * 0.82, w * 0.45, h * 0.14, 4, Rgb::hex(0x3d8fe0), ink, 2);
}

void textPart(Canvas& c, const Args& a) {
    std::string text = arg(a, "text");
    // Each underscore becomes a space before measuring and drawing.
    for (char& ch : text)
        if (ch == '_')
            ch = ' ';
    double size = argNumber(a, "size", H(c) * 0.6);
    // If the measured width exceeds the canvas width less 8 pixels, the size is scaled down by
    // that ratio. For example, a 108-wide canvas and a measured width of 125 give fit 0.8, so size
    // 30 becomes 24. The floor of 1 avoids dividing by zero on empty text.
    double fit = (W(c) - 8) / std::max(1.0, textWidth(text, size));
    if (fit < 1)
        size *= fit;
    // The text colour comes from "color" and the outline colour from "edge", each with its own
    // default.
    c.text(text, W(c) / 2, H(c) / 2, size, colorArg(a, 0xffe066), Rgb::hex(argColor(a, "edge", 0x5a2e0a)), 0.26);
}

void lightning(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xfff07a);
    double w = W(c), h = H(c);
    c.polygon({{w * 0.55, 0}, {w * 0.25, h * 0.55}, {w * 0.48, h * 0.55}, {w * 0.35, h}, {w * 0.8, h * 0.4},
               {w * 0.55, h * 0.4}, {w * 0.75, 0}},
              color, Rgb::hex(0xc08010), 3);
}

void crownBig(Canvas& c, const Args&) {
    double w = W(c), h = H(c);
    c.radialGlow(w / 2, h / 2, std::min(w, h) / 2, gold, 0.5);
    c.polygon({{w * 0.12, h * 0.75}, {w * 0.12, h * 0.3}, {w * 0.32, h * 0.5}, {w * 0.5, h * 0.18}, {w * 0.68, h * 0.5},
               {w * 0.88, h * 0.3}, {w * 0.88, h * 0.75}},
              gold, goldDark, 4);
    for (double u : {0.3, 0.5, 0.7})
        c.circle(w * u, h * 0.64, std::min(w, h) * 0.05, red, red.darker(0.5), 2);
}

void banana(Canvas& c, const Args& a) {
    // Only "peel" = "1" selects the peel picture, which draws three strips and a stem and returns
    // before the whole fruit is drawn.
    bool peel = arg(a, "peel") == "1";
    double w = W(c), h = H(c);
    const Rgb yellow = Rgb::hex(0xf6d63a);
    if (peel) {
        for (double ang : {-0.9, 0.0, 0.9}) {
            double ex = w / 2 + std::sin(ang) * w * 0.4, ey = h * 0.85 - std::cos(ang) * h * 0.1;
            c.line(w / 2, h * 0.5, ex, ey, Rgb::hex(0x8a7010), 10);
            c.line(w / 2, h * 0.5, ex, ey, yellow, 7);
        }
        c.circle(w / 2, h * 0.5, 6, Rgb::hex(0x6a4a10), ink, 1.5);
        return;
    }
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // The arc is taken from a circle centred above the picture (0.1·h) with radius 0.7·h. The
    // segment from 0.3π to 0.7π is its lower part, so the fruit curves downward. cairo_stroke
    // clears the path, so the arc is rebuilt for the yellow pass over the dark one.
    cairo_arc(cr, w * 0.5, h * 0.1, h * 0.7, M_PI * 0.3, M_PI * 0.7);
    c.setColor(Rgb::hex(0x8a7010));
    cairo_set_line_width(cr, h * 0.3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.5, h * 0.1, h * 0.7, M_PI * 0.3, M_PI * 0.7);
    c.setColor(yellow);
    cairo_set_line_width(cr, h * 0.22);
    cairo_stroke(cr);
}

void woodPieces(Canvas& c, const Args&) {
    double w = W(c), h = H(c);
    // A fixed seed scatters seven splinters in the middle 70% of the picture. Each is 20 pixels
    // long whatever the canvas size, drawn dark and then lighter.
    Random rnd(5);
    for (int i = 0; i < 7; ++i) {
        double x = rnd.range(w * 0.15, w * 0.85), y = rnd.range(h * 0.15, h * 0.85);
        double ang = rnd.range(0, M_PI);
        c.line(x - std::cos(ang) * 10, y - std::sin(ang) * 10, x + std::cos(ang) * 10, y + std::sin(ang) * 10,
               Rgb::hex(0x5a3412), 9);
        c.line(x - std::cos(ang) * 10, y - std::sin(ang) * 10, x + std::cos(ang) * 10, y + std::sin(ang) * 10,
               Rgb::hex(0xb07840), 6);
    }
}

void claw(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xffffff);
    double w = W(c), h = H(c);
    // Three parallel diagonal slashes are drawn wide and nearly opaque in "color". The second loop
    // draws thin "edge" strokes along the same lines.
    for (double d : {-0.22, 0.0, 0.22})
        c.line(w * (0.25 + d), h * 0.15, w * (0.75 + d), h * 0.85, color, 5, 0.95);
    for (double d : {-0.22, 0.0, 0.22})
        c.line(w * (0.25 + d), h * 0.15, w * (0.75 + d), h * 0.85, Rgb::hex(argColor(a, "edge", 0xf08a2a)), 2);
}

void spinner(Canvas& c, const Args& a) {
    Rgb color = colorArg(a, 0xffffff);
    double s = std::min(W(c), H(c)), cx = W(c) / 2, cy = H(c) / 2;
    // Eight dots sit around a circle of radius 0.36·s. Dot i has radius s·(0.05 + 0.01·i), so
    // sizes grow from 0.05·s at i = 0 to 0.12·s at i = 7.
    for (int i = 0; i < 8; ++i) {
        double ang = i * M_PI / 4;
        c.circle(cx + std::cos(ang) * s * 0.36, cy + std::sin(ang) * s * 0.36, s * (0.05 + 0.01 * i), color,
                 color.darker(0.5), 1.5);
    }
}

void dim(Canvas& c, const Args& a) {
    // Covers the whole canvas with one colour (black by default) at the manifest "alpha", 0.5 when
    // absent. The zero corner radius and zero outline width give a plain rectangle.
    c.roundRect(0, 0, W(c), H(c), 0, colorArg(a, 0x000000), colorArg(a, 0x000000), 0, argNumber(a, "alpha", 0.5));
}

} // namespace

// The manifest names map to the functions. "coin", "gem", "key" and "crown" use the large
// single-pickup painters.
void registerEffectPainters(PainterTable& t) {
    t["puff"] = puff;
    t["spark"] = spark;
    t["burst"] = burst;
    t["wave_ring"] = waveRing;
    t["beam"] = beam;
    t["magnet_tip"] = magnetTip;
    t["nail"] = nail;
    t["droplet"] = droplet;
    t["boomerang"] = boomerang;
    t["glove"] = glove;
    t["spring"] = spring;
    t["shell"] = shell;
    t["paper_plane"] = paperPlane;
    t["light_ray"] = lightRay;
    t["orb"] = orb;
    t["ice_arrow"] = iceArrow;
    t["stars"] = stars;
    t["drops"] = drops;
    t["snowflake"] = snowflake;
    t["flame"] = flame;
    t["ice_block"] = iceBlock;
    t["vines"] = vines;
    t["balloon"] = balloon;
    t["marker"] = marker;
    t["glow"] = glow;
    t["arrows_up"] = arrowsUp;
    t["coin"] = coinBig;
    t["gem"] = gemBig;
    t["key"] = keyBig;
    t["flower"] = flower;
    t["hand"] = hand;
    t["text"] = textPart;
    t["lightning"] = lightning;
    t["crown"] = crownBig;
    t["banana"] = banana;
    t["wood_pieces"] = woodPieces;
    t["claw"] = claw;
    t["spinner"] = spinner;
    t["dim"] = dim;
}

} // namespace assetgen
