// Painters of the monsters, the heroes and their partners, and the escorted character. Every
// creature faces right (+x); the game mirrors it when it walks left.
#include "Painters.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

// Turns coordinates in units of `s` around the centre (x, y) into canvas pixels: X(u) = x + u·s,
// so with s equal to the smaller side, u and v from -0.5 to 0.5 span that side. Negative v is up,
// because the canvas y axis grows downward.
struct Pen {
    Canvas& c;
    double x, y, s; // centre and size of the drawing area
    double X(double u) const { return x + u * s; }
    double Y(double v) const { return y + v * s; }
    // Line widths scale with the picture but never drop below 1.5 pixels, so thin strokes stay
    // visible in small pictures: with s = 40, L(0.035) gives 1.4, which is raised to 1.5; with s =
    // 100 it gives 3.5.
    double L(double w) const { return std::max(1.5, w * s); }
};

// Fills an ellipse centred at (u, v) with radii rx and ry in units of `s`. The outline is the same
// colour darkened by 0.55, so each body part carries its own matching edge.
void body(Pen& p, double u, double v, double rx, double ry, Rgb color, double line = 0.035) {
    p.c.ellipse(p.X(u), p.Y(v), rx * p.s, ry * p.s, color, color.darker(0.55), p.L(line));
}

// Converts the unit size and spacing to pixels and hands them to the canvas's own eye drawing,
// centred at (u, v).
void eyes(Pen& p, double u, double v, double size = 0.07, double spacing = 0.18) {
    p.c.eyes(p.X(u), p.Y(v), size * p.s, spacing * p.s);
}

// Despite its name, this takes any number of points. Callers pass three, four or five, and each
// point is mapped through X/Y. Like `body`, it outlines in the fill colour darkened by 0.55.
void tri(Pen& p, std::initializer_list<std::pair<double, double>> uv, Rgb color, double line = 0.03) {
    std::vector<std::pair<double, double>> pts;
    for (auto [u, v] : uv)
        pts.push_back({p.X(u), p.Y(v)});
    p.c.polygon(pts, color, color.darker(0.55), p.L(line));
}

void mouth(Pen& p, double u, double v, double w, bool teeth = false) {
    p.c.line(p.X(u - w), p.Y(v), p.X(u + w), p.Y(v), ink, p.L(0.03));
    if (teeth)
        for (double d : {-0.5, 0.5})
            tri(p, {{u + d * w - 0.03, v}, {u + d * w + 0.03, v}, {u + d * w, v + 0.06}}, white, 0.01);
}

// Two triangles with 0.1-wide bases on line v, centred at u±spread. Their tips lean outward to
// u±1.4·spread and rise `height` above v. With spread 0.14, the tips are at u±0.196.
void horns(Pen& p, double u, double v, Rgb color, double spread = 0.14, double height = 0.16) {
    for (double d : {-spread, spread})
        tri(p, {{u + d - 0.05, v}, {u + d + 0.05, v}, {u + d * 1.4, v - height}}, color);
}

// Two rounded rectangles, 0.1 wide and 0.14 tall, centred at u±spread. The rectangle call takes
// the top-left corner, so v is where the legs start, not their middle.
void limbs(Pen& p, double u, double v, double spread, Rgb color) {
    for (double d : {-spread, spread})
        p.c.roundRect(p.X(u + d - 0.05), p.Y(v), 0.1 * p.s, 0.14 * p.s, 0.04 * p.s, color, color.darker(0.55),
                      p.L(0.025));
}

// Parts are painted in call order, so anything drawn earlier (wings, tails, legs) sits behind what
// follows (body, head, eyes). A kind that matches no branch draws nothing and leaves the canvas as
// it was.
void monster(Pen& p, const std::string& kind) {
    if (kind == "bianfu") {
        const Rgb c = Rgb::hex(0x7a4ab0);
        tri(p, {{-0.05, -0.05}, {-0.48, -0.3}, {-0.42, 0.02}, {-0.3, 0.12}}, c.darker(0.15));
        tri(p, {{0.05, -0.05}, {0.48, -0.3}, {0.42, 0.02}, {0.3, 0.12}}, c.darker(0.15));
        body(p, 0, 0.02, 0.22, 0.24, c);
        tri(p, {{-0.14, -0.16}, {-0.06, -0.2}, {-0.12, -0.34}}, c);
        tri(p, {{0.14, -0.16}, {0.06, -0.2}, {0.12, -0.34}}, c);
        eyes(p, 0.04, -0.02, 0.06, 0.16);
        mouth(p, 0.04, 0.12, 0.06, true);
    } else if (kind == "mao") {
        const Rgb c = Rgb::hex(0xf09a3a);
        // The same tail line is stroked twice: first wide and dark, then narrower in the body
        // colour. The wide pass shows as an outline around the narrow one.
        p.c.line(p.X(-0.28), p.Y(0.1), p.X(-0.45), p.Y(-0.2), c.darker(0.55), p.L(0.09));
        p.c.line(p.X(-0.28), p.Y(0.1), p.X(-0.45), p.Y(-0.2), c, p.L(0.06));
        limbs(p, 0, 0.2, 0.16, c.darker(0.1));
        body(p, -0.05, 0.08, 0.28, 0.2, c);
        body(p, 0.18, -0.12, 0.2, 0.18, c);
        tri(p, {{0.04, -0.22}, {0.12, -0.28}, {0.06, -0.4}}, c);
        tri(p, {{0.24, -0.28}, {0.32, -0.22}, {0.32, -0.4}}, c);
        eyes(p, 0.22, -0.14, 0.055, 0.13);
        p.c.line(p.X(0.3), p.Y(-0.04), p.X(0.46), p.Y(-0.08), ink, p.L(0.012));
        p.c.line(p.X(0.3), p.Y(-0.02), p.X(0.46), p.Y(0.0), ink, p.L(0.012));
    } else if (kind == "mianyang") {
        const Rgb wool = Rgb::hex(0xf4f0e6);
        limbs(p, -0.02, 0.18, 0.18, Rgb::hex(0x3a3030));
        // Seven wool puffs step 0.07 to the right and alternate between two rows: even i sits at v
        // = -0.02 and odd i at v = 0.06. For example, i = 0 is at (-0.22, -0.02) and i = 1 is at
        // (-0.15, 0.06).
        for (int i = 0; i < 7; ++i)
            body(p, -0.22 + i * 0.07, 0.02 + (i % 2) * 0.08 - 0.04, 0.12, 0.12, wool, 0.02);
        body(p, 0, 0.04, 0.26, 0.16, wool, 0.02);
        body(p, 0.26, -0.08, 0.12, 0.14, Rgb::hex(0x3a3030));
        p.c.circle(p.X(0.22), p.Y(-0.12), 0.07 * p.s, Rgb::hex(0xc9a060), ink, p.L(0.02));
        eyes(p, 0.3, -0.1, 0.04, 0.1);
    } else if (kind == "monster") {
        // Pink: the snake, the green jelly and the dragon are green already.
        const Rgb c = Rgb::hex(0xec6aa8);
        // This five-point shape lies behind the ellipse drawn next, so only its pointed top and
        // sides show around the body.
        tri(p, {{-0.34, 0.24}, {-0.3, -0.06}, {0, -0.34}, {0.3, -0.06}, {0.34, 0.24}}, c, 0.035);
        body(p, 0, 0.08, 0.34, 0.2, c);
        p.c.circle(p.X(0.04), p.Y(-0.06), 0.12 * p.s, white, ink, p.L(0.025));
        p.c.circle(p.X(0.09), p.Y(-0.06), 0.06 * p.s, ink, ink, 0);
        mouth(p, 0.04, 0.14, 0.12, true);
    } else if (kind == "niutou") {
        const Rgb c = Rgb::hex(0x8a5a34);
        limbs(p, -0.04, 0.18, 0.2, c.darker(0.2));
        body(p, -0.08, 0.06, 0.3, 0.2, c);
        body(p, 0.2, -0.08, 0.18, 0.2, c.lighter(0.1));
        horns(p, 0.2, -0.22, Rgb::hex(0xf0e6d0), 0.12, 0.14);
        body(p, 0.28, 0.02, 0.1, 0.07, Rgb::hex(0xe8b8a0), 0.02);
        p.c.ring(p.X(0.3), p.Y(0.09), 0.04 * p.s, gold, p.L(0.02));
        eyes(p, 0.2, -0.12, 0.05, 0.13);
    } else if (kind == "she") {
        const Rgb c = Rgb::hex(0x4ab84a);
        // The curved body is built as a raw cairo path and stroked twice with the same curve. The
        // first width (0.19) is above 0.15 and gets the dark colour; the second (0.13) gets the
        // body colour. These widths skip `L`, so they have no 1.5-pixel floor.
        cairo_t* cr = p.c.cr();
        for (double width : {0.19, 0.13}) {
            cairo_new_path(cr);
            cairo_move_to(cr, p.X(-0.42), p.Y(0.18));
            cairo_curve_to(cr, p.X(-0.2), p.Y(-0.1), p.X(-0.05), p.Y(0.3), p.X(0.16), p.Y(0.05));
            p.c.setColor(width > 0.15 ? c.darker(0.55) : c);
            cairo_set_line_width(cr, width * p.s);
            cairo_stroke(cr);
        }
        body(p, 0.24, -0.02, 0.16, 0.12, c);
        eyes(p, 0.27, -0.06, 0.045, 0.11);
        p.c.line(p.X(0.38), p.Y(0.04), p.X(0.48), p.Y(0.06), red, p.L(0.02));
    } else if (kind == "pangxie") {
        const Rgb c = Rgb::hex(0xe0452f);
        // Each leg's foot is at d·1.6, so the legs splay outward from the body.
        for (double d : {-0.22, -0.1, 0.1, 0.22})
            p.c.line(p.X(d), p.Y(0.1), p.X(d * 1.6), p.Y(0.26), c.darker(0.3), p.L(0.04));
        body(p, 0, 0.06, 0.3, 0.18, c);
        for (double d : {-0.36, 0.36}) {
            body(p, d, -0.12, 0.1, 0.08, c.lighter(0.1));
            tri(p, {{d - 0.02, -0.16}, {d + 0.08, -0.24}, {d + 0.06, -0.12}}, c.lighter(0.1));
        }
        for (double d : {-0.06, 0.08}) {
            p.c.line(p.X(d), p.Y(-0.08), p.X(d), p.Y(-0.2), c.darker(0.4), p.L(0.025));
            p.c.circle(p.X(d), p.Y(-0.22), 0.045 * p.s, white, ink, p.L(0.015));
        }
    } else if (kind == "qipaoguai") {
        const Rgb c = Rgb::hex(0x7ad8f0);
        p.c.circle(p.X(0), p.Y(0), 0.32 * p.s, c, c.darker(0.5), p.L(0.03));
        p.c.circle(p.X(-0.12), p.Y(-0.14), 0.07 * p.s, white, white, 0);
        eyes(p, 0.06, 0, 0.06, 0.16);
        p.c.circle(p.X(0.08), p.Y(0.14), 0.04 * p.s, ink, ink, 0);
    } else if (kind == "woniu") {
        const Rgb shell = Rgb::hex(0xc07a3a), slug = Rgb::hex(0xd8c890);
        body(p, 0.02, 0.16, 0.38, 0.1, slug);
        p.c.circle(p.X(-0.06), p.Y(-0.04), 0.22 * p.s, shell, shell.darker(0.55), p.L(0.035));
        p.c.ring(p.X(-0.06), p.Y(-0.04), 0.13 * p.s, shell.darker(0.35), p.L(0.03));
        p.c.ring(p.X(-0.06), p.Y(-0.04), 0.05 * p.s, shell.darker(0.35), p.L(0.03));
        for (double d : {0.26, 0.34}) {
            p.c.line(p.X(d), p.Y(0.1), p.X(d + 0.04), p.Y(-0.1), slug.darker(0.4), p.L(0.025));
            p.c.circle(p.X(d + 0.04), p.Y(-0.12), 0.035 * p.s, white, ink, p.L(0.012));
        }
    } else if (kind == "emo") {
        const Rgb c = Rgb::hex(0xc8302a);
        p.c.line(p.X(-0.2), p.Y(0.1), p.X(-0.44), p.Y(0.0), c.darker(0.4), p.L(0.03));
        tri(p, {{-0.44, 0.0}, {-0.5, -0.06}, {-0.48, 0.06}}, c);
        limbs(p, 0, 0.18, 0.12, c.darker(0.2));
        body(p, 0, 0.02, 0.24, 0.24, c);
        horns(p, 0.02, -0.18, Rgb::hex(0xf0e0c0), 0.12, 0.18);
        eyes(p, 0.06, -0.04, 0.06, 0.16);
        mouth(p, 0.06, 0.12, 0.1, true);
    } else if (kind == "feie") {
        const Rgb c = Rgb::hex(0xf0e07a);
        for (double d : {-1.0, 1.0}) {
            body(p, -0.02, d * 0.2, 0.3, 0.14, c.lighter(0.2), 0.025);
            p.c.circle(p.X(-0.08), p.Y(d * 0.2), 0.05 * p.s, Rgb::hex(0xc08a30), Rgb::hex(0xc08a30), 0);
        }
        body(p, 0.04, 0, 0.18, 0.09, Rgb::hex(0x8a6a3a));
        p.c.line(p.X(0.2), p.Y(-0.04), p.X(0.34), p.Y(-0.2), ink, p.L(0.015));
        p.c.line(p.X(0.2), p.Y(0.0), p.X(0.36), p.Y(-0.1), ink, p.L(0.015));
        eyes(p, 0.16, -0.01, 0.035, 0.07);
    } else if (kind == "yuguai") {
        const Rgb c = Rgb::hex(0x3a8ad0);
        limbs(p, -0.02, 0.18, 0.12, Rgb::hex(0x2a5a90));
        tri(p, {{-0.3, 0.0}, {-0.48, -0.16}, {-0.48, 0.16}}, c.darker(0.1));
        body(p, 0, 0.0, 0.3, 0.2, c);
        tri(p, {{-0.08, -0.18}, {0.06, -0.18}, {-0.04, -0.34}}, c.lighter(0.2));
        eyes(p, 0.16, -0.05, 0.055, 0.12);
        mouth(p, 0.2, 0.08, 0.06);
    } else if (kind == "tunyunguai") {
        const Rgb c = Rgb::hex(0x9a8ac8);
        // Five overlapping ellipses, each with ry = 0.9·rx, merge into one lumpy shape that is
        // outlined as a whole. The dark mouth and white teeth are drawn over them.
        for (auto [u, v, r] : {std::tuple<double, double, double>{-0.22, 0.06, 0.18},
                               {0.22, 0.06, 0.18}, {-0.1, -0.12, 0.2}, {0.12, -0.14, 0.2}, {0, 0.08, 0.24}})
            body(p, u, v, r, r * 0.9, c, 0.025);
        body(p, 0.06, 0.12, 0.16, 0.1, Rgb::hex(0x3a1a3a));
        for (double d : {-0.08, 0.04, 0.16})
            tri(p, {{d, 0.04}, {d + 0.05, 0.04}, {d + 0.025, 0.1}}, white, 0.01);
        eyes(p, 0.06, -0.1, 0.06, 0.18);
    } else if (kind == "languai" || kind == "lvguai" || kind == "hongguai") {
        // The three kinds share one dome shape and differ only in colour. `lvguai` is taller (0.3
        // against 0.22) and gets a leaf; `hongguai` gets three spikes.
        Rgb c = Rgb::hex(kind == "languai" ? 0x4a8af0 : kind == "lvguai" ? 0x5acc6a : 0xf05a5a);
        double tall = kind == "lvguai" ? 0.3 : 0.22;
        cairo_t* cr = p.c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, p.X(-0.3), p.Y(0.22));
        // Both control points rise to -tall while the ends stay at v = 0.22. Closing the path adds
        // a straight base, giving a dome.
        cairo_curve_to(cr, p.X(-0.32), p.Y(-tall), p.X(0.32), p.Y(-tall), p.X(0.3), p.Y(0.22));
        cairo_close_path(cr);
        p.c.setColor(c);
        // Keeping the path after the fill lets the stroke below outline the same dome without
        // rebuilding it.
        cairo_fill_preserve(cr);
        p.c.setColor(c.darker(0.55));
        cairo_set_line_width(cr, p.L(0.035));
        cairo_stroke(cr);
        // A lighter ellipse with zero outline width serves as a shine on the upper left of the
        // dome.
        p.c.ellipse(p.X(-0.12), p.Y(-0.06), 0.05 * p.s, 0.08 * p.s, c.lighter(0.5), c, 0);
        if (kind == "lvguai")
            tri(p, {{0, -0.2}, {0.02, -0.38}, {0.14, -0.32}}, Rgb::hex(0x2e9a2e));
        if (kind == "hongguai")
            for (double d : {-0.16, 0.0, 0.16})
                tri(p, {{d - 0.05, -0.1}, {d + 0.05, -0.1}, {d, -0.26}}, c.darker(0.2));
        eyes(p, 0.06, 0.02, 0.06, 0.16);
        mouth(p, 0.06, 0.12, 0.06);
    } else if (kind == "hema") {
        const Rgb c = Rgb::hex(0x9a86b8);
        limbs(p, -0.06, 0.2, 0.22, c.darker(0.2));
        body(p, -0.06, 0.04, 0.36, 0.24, c);
        body(p, 0.28, 0.0, 0.18, 0.16, c.lighter(0.1));
        p.c.circle(p.X(0.36), p.Y(-0.02), 0.025 * p.s, ink, ink, 0);
        p.c.circle(p.X(0.4), p.Y(0.04), 0.025 * p.s, ink, ink, 0);
        body(p, 0.14, -0.2, 0.05, 0.04, c.darker(0.1), 0.02);
        eyes(p, 0.2, -0.14, 0.05, 0.1);
    } else if (kind == "shuangtoulong") {
        const Rgb c = Rgb::hex(0x3aa06a);
        tri(p, {{-0.2, -0.06}, {-0.38, -0.34}, {-0.08, -0.14}}, c.lighter(0.2));
        limbs(p, -0.04, 0.18, 0.16, c.darker(0.2));
        p.c.line(p.X(-0.25), p.Y(0.12), p.X(-0.46), p.Y(0.22), c.darker(0.4), p.L(0.06));
        body(p, -0.06, 0.06, 0.28, 0.2, c);
        for (double d : {-0.14, 0.1}) {
            // Each neck is drawn as a dark wide line and then a narrower coloured line on the same
            // points, forming an outlined neck. The head is placed at v = d·1.6, which is -0.224
            // and 0.16.
            p.c.line(p.X(0.1), p.Y(0.0), p.X(0.26), p.Y(d * 1.6), c.darker(0.4), p.L(0.09));
            p.c.line(p.X(0.1), p.Y(0.0), p.X(0.26), p.Y(d * 1.6), c, p.L(0.06));
            body(p, 0.32, d * 1.6, 0.12, 0.09, c.lighter(0.1));
            // The canvas eye call is used directly with pixel values, so each head gets its own
            // pair of eyes at its own height.
            p.c.eyes(p.X(0.34), p.Y(d * 1.6 - 0.02), 0.03 * p.s, 0.07 * p.s);
        }
    } else if (kind == "stone_boss") {
        const Rgb c = Rgb::hex(0x8d8a86);
        // Every rectangle here is given by its top-left corner in units. For example, this leg
        // spans u -0.3 to -0.1 and v 0.2 to 0.42; the next one mirrors it at 0.1 to 0.3.
        p.c.roundRect(p.X(-0.3), p.Y(0.2), 0.2 * p.s, 0.22 * p.s, 0.04 * p.s, c.darker(0.2), ink, p.L(0.025));
        p.c.roundRect(p.X(0.1), p.Y(0.2), 0.2 * p.s, 0.22 * p.s, 0.04 * p.s, c.darker(0.2), ink, p.L(0.025));
        p.c.roundRect(p.X(-0.34), p.Y(-0.24), 0.68 * p.s, 0.5 * p.s, 0.1 * p.s, c, ink, p.L(0.03));
        p.c.roundRect(p.X(-0.46), p.Y(-0.16), 0.14 * p.s, 0.36 * p.s, 0.05 * p.s, c.darker(0.1), ink, p.L(0.025));
        p.c.roundRect(p.X(0.32), p.Y(-0.16), 0.14 * p.s, 0.36 * p.s, 0.05 * p.s, c.darker(0.1), ink, p.L(0.025));
        p.c.roundRect(p.X(-0.16), p.Y(-0.46), 0.32 * p.s, 0.26 * p.s, 0.06 * p.s, c.lighter(0.1), ink, p.L(0.03));
        for (double d : {-0.07, 0.07})
            p.c.circle(p.X(d + 0.02), p.Y(-0.34), 0.04 * p.s, Rgb::hex(0x59e0ff), ink, p.L(0.012));
        p.c.line(p.X(-0.2), p.Y(-0.1), p.X(-0.05), p.Y(0.05), c.darker(0.4), p.L(0.02));
        p.c.line(p.X(0.1), p.Y(-0.15), p.X(0.22), p.Y(0.0), c.darker(0.4), p.L(0.02));
        p.c.polygon({{p.X(-0.06), p.Y(-0.02)}, {p.X(0.06), p.Y(-0.02)}, {p.X(0.0), p.Y(0.1)}},
                    Rgb::hex(0x59e0ff), Rgb::hex(0x2a8aa0), p.L(0.012));
    }
}

// Uses the same unit scheme as `monster`. `creature` calls it only with the names it lists, and a
// name with no branch here draws nothing.
void hero(Pen& p, const std::string& kind) {
    if (kind == "porcello") {
        const Rgb pink = Rgb::hex(0xf4a4b8), steel = Rgb::hex(0xb8c0c8);
        limbs(p, 0, 0.26, 0.1, steel.darker(0.2));
        p.c.roundRect(p.X(-0.2), p.Y(-0.02), 0.4 * p.s, 0.32 * p.s, 0.08 * p.s, steel, ink, p.L(0.03));
        body(p, 0.02, -0.2, 0.2, 0.18, pink);
        tri(p, {{-0.16, -0.26}, {0.02, -0.44}, {0.2, -0.26}}, steel);
        body(p, 0.18, -0.16, 0.07, 0.05, pink.darker(0.15), 0.02);
        eyes(p, 0.06, -0.22, 0.045, 0.12);
        p.c.line(p.X(0.26), p.Y(0.12), p.X(0.44), p.Y(-0.22), Rgb::hex(0xe8eef4), p.L(0.05));
        p.c.line(p.X(0.22), p.Y(0.08), p.X(0.32), p.Y(0.14), gold, p.L(0.04));
    } else if (kind == "lalune") {
        const Rgb robe = Rgb::hex(0x6a4ad0);
        tri(p, {{-0.2, 0.34}, {0.0, -0.12}, {0.2, 0.34}}, robe);
        p.c.circle(p.X(0), p.Y(-0.16), 0.14 * p.s, Rgb::hex(0xffdcc0), ink, p.L(0.025));
        tri(p, {{-0.18, -0.2}, {0.04, -0.5}, {0.18, -0.2}}, robe.darker(0.2));
        eyes(p, 0.03, -0.16, 0.035, 0.09);
        p.c.line(p.X(0.26), p.Y(0.32), p.X(0.26), p.Y(-0.26), Rgb::hex(0x8a5a34), p.L(0.03));
        cairo_new_path(p.c.cr());
        // The arc runs from 0.3π to 1.7π around the staff top, leaving a 0.6π gap that faces +x,
        // so the gold hook opens to the right.
        cairo_arc(p.c.cr(), p.X(0.26), p.Y(-0.32), 0.08 * p.s, M_PI * 0.3, M_PI * 1.7);
        p.c.setColor(gold);
        cairo_set_line_width(p.c.cr(), p.L(0.04));
        cairo_stroke(p.c.cr());
    } else if (kind == "minobor") {
        const Rgb cloak = Rgb::hex(0x2f7fb0);
        limbs(p, 0, 0.24, 0.08, Rgb::hex(0x3a3a4a));
        p.c.roundRect(p.X(-0.14), p.Y(-0.04), 0.28 * p.s, 0.3 * p.s, 0.08 * p.s, cloak, ink, p.L(0.03));
        p.c.circle(p.X(0), p.Y(-0.18), 0.13 * p.s, Rgb::hex(0xffdcc0), ink, p.L(0.025));
        tri(p, {{-0.16, -0.14}, {0, -0.42}, {0.16, -0.14}}, cloak.darker(0.1));
        eyes(p, 0.04, -0.17, 0.035, 0.09);
        cairo_new_path(p.c.cr());
        // The arc runs from -0.42π to 0.42π, the right-hand part of a circle of radius 0.24. The
        // white line at u = 0.25 is drawn across it.
        cairo_arc(p.c.cr(), p.X(0.18), p.Y(0.02), 0.24 * p.s, -M_PI * 0.42, M_PI * 0.42);
        p.c.setColor(Rgb::hex(0x9ad8ff));
        cairo_set_line_width(p.c.cr(), p.L(0.04));
        cairo_stroke(p.c.cr());
        p.c.line(p.X(0.25), p.Y(-0.2), p.X(0.25), p.Y(0.24), white, p.L(0.012));
    } else if (kind == "vastokrag") {
        const Rgb stone = Rgb::hex(0x9a8a70);
        limbs(p, 0, 0.24, 0.14, stone.darker(0.2));
        p.c.roundRect(p.X(-0.28), p.Y(-0.2), 0.56 * p.s, 0.46 * p.s, 0.12 * p.s, stone, ink, p.L(0.03));
        p.c.roundRect(p.X(-0.14), p.Y(-0.42), 0.28 * p.s, 0.24 * p.s, 0.06 * p.s, stone.lighter(0.15), ink,
                      p.L(0.03));
        p.c.line(p.X(-0.1), p.Y(-0.36), p.X(0.12), p.Y(-0.36), ink, p.L(0.03));
        eyes(p, 0.02, -0.3, 0.035, 0.1);
        p.c.circle(p.X(0.3), p.Y(0.04), 0.1 * p.s, stone.darker(0.1), ink, p.L(0.025));
        p.c.circle(p.X(-0.08), p.Y(0.0), 0.05 * p.s, Rgb::hex(0x7ad050), Rgb::hex(0x2a6a1a), p.L(0.01));
    } else if (kind == "tuku") {
        const Rgb skin = Rgb::hex(0x6aa84a);
        limbs(p, 0, 0.24, 0.08, skin.darker(0.3));
        tri(p, {{-0.18, 0.28}, {0, -0.06}, {0.18, 0.28}}, Rgb::hex(0xa0703a));
        p.c.circle(p.X(0), p.Y(-0.16), 0.14 * p.s, skin, ink, p.L(0.025));
        for (double d : {-0.1, 0.0, 0.1})
            p.c.ellipse(p.X(d), p.Y(-0.32), 0.035 * p.s, 0.09 * p.s, Rgb::hex(0x2e9a2e), ink, p.L(0.012));
        eyes(p, 0.04, -0.16, 0.035, 0.09);
        p.c.line(p.X(0.24), p.Y(0.3), p.X(0.24), p.Y(-0.3), Rgb::hex(0x6b4a2a), p.L(0.035));
        p.c.circle(p.X(0.24), p.Y(-0.32), 0.06 * p.s, Rgb::hex(0x7ad050), ink, p.L(0.015));
    } else if (kind == "brakomar") {
        const Rgb c = Rgb::hex(0xf08a2a);
        limbs(p, -0.04, 0.18, 0.2, c.darker(0.1));
        body(p, -0.06, 0.06, 0.32, 0.18, c);
        for (double d : {-0.22, -0.08, 0.06})
            p.c.line(p.X(d), p.Y(-0.06), p.X(d + 0.03), p.Y(0.14), ink, p.L(0.025));
        body(p, 0.24, -0.1, 0.18, 0.16, c.lighter(0.1));
        tri(p, {{0.1, -0.2}, {0.16, -0.3}, {0.2, -0.2}}, c);
        tri(p, {{0.28, -0.22}, {0.34, -0.32}, {0.38, -0.2}}, c);
        eyes(p, 0.28, -0.12, 0.045, 0.12);
        mouth(p, 0.32, -0.02, 0.06, true);
        p.c.line(p.X(-0.36), p.Y(0.02), p.X(-0.48), p.Y(-0.16), c.darker(0.2), p.L(0.04));
    } else if (kind == "pyrelle") {
        const Rgb c = Rgb::hex(0xf05a3a);
        p.c.line(p.X(-0.02), p.Y(0.16), p.X(-0.06), p.Y(0.38), Rgb::hex(0x3a3a3a), p.L(0.02));
        p.c.line(p.X(0.06), p.Y(0.16), p.X(0.08), p.Y(0.38), Rgb::hex(0x3a3a3a), p.L(0.02));
        tri(p, {{-0.3, 0.0}, {0.0, -0.16}, {0.12, 0.12}, {-0.2, 0.16}}, c.lighter(0.2));
        body(p, 0, 0.04, 0.18, 0.13, c);
        p.c.line(p.X(0.12), p.Y(-0.02), p.X(0.22), p.Y(-0.3), c, p.L(0.05));
        body(p, 0.24, -0.32, 0.07, 0.06, c);
        tri(p, {{0.3, -0.34}, {0.46, -0.3}, {0.3, -0.28}}, gold);
        p.c.circle(p.X(0.25), p.Y(-0.34), 0.02 * p.s, ink, ink, 0);
        tri(p, {{0.2, -0.38}, {0.24, -0.48}, {0.28, -0.38}}, Rgb::hex(0xffd040));
    } else if (kind == "nivadra") {
        const Rgb c = Rgb::hex(0xe8f0ff);
        for (double d : {-0.2, -0.1, 0.1, 0.2})
            p.c.line(p.X(d), p.Y(0.1), p.X(d), p.Y(0.36), c.darker(0.3), p.L(0.035));
        body(p, 0, 0.04, 0.3, 0.15, c);
        p.c.line(p.X(0.22), p.Y(-0.02), p.X(0.3), p.Y(-0.2), c.darker(0.1), p.L(0.07));
        body(p, 0.34, -0.22, 0.1, 0.07, c);
        for (double d : {-0.04, 0.06}) {
            p.c.line(p.X(0.32 + d), p.Y(-0.28), p.X(0.26 + d * 2), p.Y(-0.46), Rgb::hex(0x7ad0ff), p.L(0.025));
            p.c.line(p.X(0.3 + d), p.Y(-0.36), p.X(0.38 + d), p.Y(-0.42), Rgb::hex(0x7ad0ff), p.L(0.02));
        }
        p.c.circle(p.X(0.36), p.Y(-0.24), 0.02 * p.s, ink, ink, 0);
    } else if (kind == "granbark") {
        const Rgb c = Rgb::hex(0x8a5a34);
        limbs(p, 0, 0.22, 0.18, c.darker(0.2));
        body(p, -0.02, 0.04, 0.32, 0.24, c);
        body(p, 0.22, -0.16, 0.17, 0.15, c.lighter(0.1));
        p.c.circle(p.X(0.12), p.Y(-0.3), 0.05 * p.s, c, c.darker(0.5), p.L(0.02));
        p.c.circle(p.X(0.3), p.Y(-0.3), 0.05 * p.s, c, c.darker(0.5), p.L(0.02));
        body(p, 0.32, -0.1, 0.07, 0.05, Rgb::hex(0xd8b080), 0.02);
        p.c.circle(p.X(0.36), p.Y(-0.12), 0.02 * p.s, ink, ink, 0);
        eyes(p, 0.22, -0.2, 0.035, 0.1);
    } else if (kind == "volodrin" || kind == "monkey") {
        // Both kinds share one shape; only the fur colour differs.
        const Rgb c = Rgb::hex(kind == "monkey" ? 0xa0683a : 0x6a4a8a);
        p.c.line(p.X(-0.2), p.Y(0.1), p.X(-0.4), p.Y(-0.1), c.darker(0.3), p.L(0.04));
        limbs(p, 0, 0.2, 0.1, c.darker(0.2));
        body(p, 0, 0.06, 0.2, 0.18, c);
        body(p, 0.04, -0.18, 0.16, 0.15, c);
        for (double d : {-0.14, 0.2})
            p.c.circle(p.X(d), p.Y(-0.2), 0.06 * p.s, Rgb::hex(0xf0c8a0), c.darker(0.5), p.L(0.02));
        body(p, 0.08, -0.14, 0.1, 0.09, Rgb::hex(0xf0c8a0), 0.02);
        eyes(p, 0.08, -0.18, 0.035, 0.09);
        mouth(p, 0.1, -0.08, 0.04);
    }
}

// The dress is laid out in `Pen` units. The head gets its own pixel scale, hs = 0.42·s, centred at
// unit (0.02, -0.24), so the face, hair, crown, eyes and cheek keep their proportions to one
// another. Their line widths are also multiples of hs and have no 1.5-pixel floor.
void princess(Pen& p) {
    const Rgb dress = Rgb::hex(0xf27ab0);
    tri(p, {{-0.24, 0.36}, {0, -0.04}, {0.24, 0.36}}, dress);
    p.c.roundRect(p.X(-0.1), p.Y(-0.08), 0.2 * p.s, 0.16 * p.s, 0.05 * p.s, dress.lighter(0.2), ink, p.L(0.025));
    Canvas& c = p.c;
    double hx = p.X(0.02), hy = p.Y(-0.24), hs = 0.42 * p.s;
    c.circle(hx, hy, hs * 0.42, Rgb::hex(0xffd9b8), ink, hs * 0.05);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // In cairo's y-down space, angles from π to 2π lie above the centre, so this 1.05π–1.95π arc
    // is a band of hair over the top of the face.
    cairo_arc(cr, hx, hy - hs * 0.05, hs * 0.44, M_PI * 1.05, M_PI * 1.95);
    c.setColor(Rgb::hex(0xf0a030));
    cairo_set_line_width(cr, hs * 0.18);
    cairo_stroke(cr);
    c.polygon({{hx - hs * 0.22, hy - hs * 0.42}, {hx - hs * 0.14, hy - hs * 0.62}, {hx, hy - hs * 0.48},
               {hx + hs * 0.14, hy - hs * 0.62}, {hx + hs * 0.22, hy - hs * 0.42}},
              gold, goldDark, hs * 0.03);
    c.eyes(hx + hs * 0.06, hy + hs * 0.02, hs * 0.07, hs * 0.24);
    c.circle(hx - hs * 0.2, hy + hs * 0.16, hs * 0.06, Rgb::hex(0xff8aa8), Rgb::hex(0xff8aa8), 0);
}

void creature(Canvas& c, const Args& a) {
    // The centre is the middle of the picture and `s` is the smaller side. For example, a 96×64
    // canvas gives centre (48, 32) and s = 64, so unit -0.5..0.5 spans 64 pixels vertically.
    Pen p{c, c.width() / 2.0, c.height() / 2.0, std::min(c.width(), c.height()) * 1.0};
    std::string kind = arg(a, "kind");
    // Dispatch is by list: `princess`, the listed hero names, and every other kind go to
    // `monster`. An unmatched name therefore yields an empty picture rather than an error.
    if (kind == "princess")
        princess(p);
    else if (kind == "porcello" || kind == "lalune" || kind == "minobor" || kind == "vastokrag" || kind == "tuku" ||
             kind == "brakomar" || kind == "pyrelle" || kind == "nivadra" || kind == "granbark" ||
             kind == "volodrin" || kind == "monkey")
        hero(p, kind);
    else
        monster(p, kind);
}

void princessHead(Canvas& c, const Args&) {
    // Moving the centre to 0.95 of the height and enlarging the scale to 1.9·min puts the
    // princess's head in the middle and pushes the dress below the canvas. On a 64×64 canvas, s =
    // 121.6, and the head centre lands at (34.4, 60.8 - 0.24·121.6 ≈ 31.6).
    Pen p{c, c.width() / 2.0, c.height() * 0.5 + c.height() * 0.45, std::min(c.width(), c.height()) * 1.9};
    princess(p);
}

// Extra parts of the three-stage monster: level2 spikes, level3 flames, level4 angry brows.
void stagePart(Canvas& c, const Args& a) {
    // Stage defaults to "2". Any value other than "2" or "3" falls to the brows branch.
    std::string stage = arg(a, "stage", "2");
    double w = c.width(), h = c.height();
    if (stage == "2") {
        // Four spikes step 0.2 of the width. Each has a base 0.1 wide at 0.9 of the height and a
        // tip at 0.2. For example, i = 0 spans 0.15–0.25 with its tip at 0.2, and i = 3 spans
        // 0.75–0.85.
        for (int i = 0; i < 4; ++i)
            c.polygon({{w * (0.15 + i * 0.2), h * 0.9}, {w * (0.25 + i * 0.2), h * 0.9}, {w * (0.2 + i * 0.2), h * 0.2}},
                      Rgb::hex(0xf0d040), Rgb::hex(0x8a6a10), 2);
    } else if (stage == "3") {
        // Three five-point flames step 0.3 of the width. Each rises from a base at 0.95 of the
        // height to a tip at 0.05.
        for (int i = 0; i < 3; ++i)
            c.polygon({{w * (0.1 + i * 0.3), h * 0.95}, {w * (0.3 + i * 0.3), h * 0.95},
                       {w * (0.24 + i * 0.3), h * 0.4}, {w * (0.2 + i * 0.3), h * 0.05}, {w * (0.14 + i * 0.3), h * 0.45}},
                      Rgb::hex(0xff7a20), Rgb::hex(0xc02a10), 2);
    } else {
        // The two brows slope down toward the middle, from the outer tenth at 0.3 height to the
        // inner point at 0.7.
        c.line(w * 0.1, h * 0.3, w * 0.4, h * 0.7, ink, 4);
        c.line(w * 0.9, h * 0.3, w * 0.6, h * 0.7, ink, 4);
    }
}

} // namespace

// The manifest names map to the functions. `creature` covers every monster and hero through its
// "kind" argument.
void registerCreaturePainters(PainterTable& t) {
    t["creature"] = creature;
    t["princess_head"] = princessHead;
    t["stage_part"] = stagePart;
}

} // namespace assetgen
