// Painters of the battlefield: the road and barrier tileset of each theme, the theme backgrounds, and
// the barriers as the lessons show them.
#include "Levels.h"
#include "Painters.h"
#include "Random.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

namespace assetgen {

namespace {

struct Theme {
    Rgb ground;
    Rgb groundDark;
    Rgb road;
    Rgb roadEdge;
    Rgb accent;
    Rgb sky;
};

Theme theme(int n) {
    switch (n) {
    case 2: return {Rgb::hex(0xe4c27a), Rgb::hex(0xc9a25a), Rgb::hex(0xb9804a), Rgb::hex(0x7d5128),
                    Rgb::hex(0x5fa04a), Rgb::hex(0xf6dca0)};
    case 3: return {Rgb::hex(0xe6f0f8), Rgb::hex(0xbfd3e6), Rgb::hex(0x8fa6bd), Rgb::hex(0x56708a),
                    Rgb::hex(0x3a7fc0), Rgb::hex(0xd8ecff)};
    case 4: return {Rgb::hex(0x6e4a3a), Rgb::hex(0x553628), Rgb::hex(0x3a2a26), Rgb::hex(0xe0541c),
                    Rgb::hex(0xffa030), Rgb::hex(0x4a2a22)};
    case 5: return {Rgb::hex(0xf4c6e0), Rgb::hex(0xe0a4c8), Rgb::hex(0xfff0c8), Rgb::hex(0xc88aa8),
                    Rgb::hex(0x8a5ad0), Rgb::hex(0xffe4f2)};
    case 6: return {Rgb::hex(0x8d9aa0), Rgb::hex(0x737f86), Rgb::hex(0xc9b38a), Rgb::hex(0x6a5a40),
                    Rgb::hex(0x5a4a8a), Rgb::hex(0xa4b0b8)};
    default: return {Rgb::hex(0x8fcf5a), Rgb::hex(0x76b648), Rgb::hex(0xd8b47a), Rgb::hex(0x9a7444),
                     Rgb::hex(0x3f9a3a), Rgb::hex(0xbfe8a0)};
    }
}

enum { kRight = 1, kLeft = 2, kDown = 4, kUp = 8 };

int exitsOfGid(int gid) {
    switch (gid) {
    case 1: return kRight;
    case 2: return kDown;
    case 3: return kRight | kDown;
    case 4: return kLeft | kDown;
    case 6: return kUp;
    case 7: return kLeft;
    case 8: return kRight | kUp;
    case 9: return kLeft | kUp;
    case 11: return kRight | kDown | kUp;
    case 12: return kRight | kLeft | kDown;
    case 13: return kRight | kLeft | kDown | kUp;
    case 14:
    case 15: return kRight | kLeft;
    case 16: return kRight | kLeft | kUp;
    case 17: return kLeft | kDown | kUp;
    case 18:
    case 19: return kDown | kUp;
    default: return 0;
    }
}

// One road tile at (ox, oy): a band from the centre to each exit, with an edge line.
void roadTile(Canvas& c, double ox, double oy, int gid, const Theme& t) {
    const double s = 70, half = s / 2, band = 25;
    int exits = exitsOfGid(gid);
    auto shape = [&](double grow) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_arc(cr, ox + half, oy + half, band + grow, 0, 2 * M_PI);
        cairo_close_path(cr);
        if (exits & kRight)
            cairo_rectangle(cr, ox + half, oy + half - band - grow, half, 2 * (band + grow));
        if (exits & kLeft)
            cairo_rectangle(cr, ox, oy + half - band - grow, half, 2 * (band + grow));
        if (exits & kDown)
            cairo_rectangle(cr, ox + half - band - grow, oy + half, 2 * (band + grow), half);
        if (exits & kUp)
            cairo_rectangle(cr, ox + half - band - grow, oy, 2 * (band + grow), half);
    };
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), ox, oy, s, s);
    cairo_clip(c.cr());
    shape(4);
    c.setColor(t.roadEdge);
    cairo_fill(c.cr());
    shape(0);
    c.setColor(t.road);
    cairo_fill(c.cr());
    Random rnd(static_cast<uint32_t>(gid * 31 + 7));
    for (int i = 0; i < 5; ++i) {
        double px = ox + half + rnd.range(-16, 16), py = oy + half + rnd.range(-16, 16);
        c.circle(px, py, rnd.range(1.5, 3), t.road.darker(0.12), t.road, 0);
    }
    if (gid == 15 || gid == 19)
        c.circle(ox + half, oy + half, 4, t.roadEdge.lighter(0.3), t.roadEdge, 0);
    if (gid == 13) // a crossing shows a square in the middle
        c.roundRect(ox + half - 10, oy + half - 10, 20, 20, 4, t.road.lighter(0.2), t.roadEdge, 2);
    cairo_restore(c.cr());
}

void bush(Canvas& c, double x, double y, double r, Rgb color) {
    c.circle(x - r * 0.5, y + r * 0.15, r * 0.6, color, color.darker(0.45), 2.5);
    c.circle(x + r * 0.5, y + r * 0.15, r * 0.6, color, color.darker(0.45), 2.5);
    c.circle(x, y - r * 0.25, r * 0.7, color.lighter(0.1), color.darker(0.45), 2.5);
}

void rock(Canvas& c, double x, double y, double r, Rgb color) {
    c.polygon({{x - r, y + r * 0.6}, {x - r * 0.8, y - r * 0.3}, {x - r * 0.2, y - r * 0.8}, {x + r * 0.6, y - r * 0.6},
               {x + r, y + r * 0.1}, {x + r * 0.8, y + r * 0.65}},
              color, color.darker(0.5), 3);
    c.line(x - r * 0.3, y - r * 0.5, x + r * 0.1, y, color.lighter(0.3), 3);
}

void chest(Canvas& c, double x, double y, double s, Rgb color) {
    c.roundRect(x - s * 0.45, y - s * 0.2, s * 0.9, s * 0.55, s * 0.06, color, color.darker(0.55), 2.5);
    c.roundRect(x - s * 0.45, y - s * 0.42, s * 0.9, s * 0.26, s * 0.12, color.lighter(0.15), color.darker(0.55), 2.5);
    c.roundRect(x - s * 0.08, y - s * 0.22, s * 0.16, s * 0.2, s * 0.03, palette::gold, palette::goldDark, 1.5);
}

void crystal(Canvas& c, double x, double y, double s, Rgb color) {
    c.polygon({{x, y - s * 0.48}, {x + s * 0.2, y - s * 0.1}, {x + s * 0.12, y + s * 0.4}, {x - s * 0.12, y + s * 0.4},
               {x - s * 0.2, y - s * 0.1}},
              color, color.darker(0.5), 2.5);
    c.polygon({{x - s * 0.32, y}, {x - s * 0.15, y - s * 0.2}, {x - s * 0.05, y + s * 0.4}, {x - s * 0.3, y + s * 0.4}},
              color.lighter(0.2), color.darker(0.5), 2);
    c.polygon({{x + s * 0.32, y + s * 0.05}, {x + s * 0.18, y - s * 0.15}, {x + s * 0.08, y + s * 0.4},
               {x + s * 0.3, y + s * 0.4}},
              color.lighter(0.2), color.darker(0.5), 2);
    c.line(x - s * 0.05, y - s * 0.3, x + s * 0.02, y + s * 0.1, Rgb::hex(0xffffff), 2, 0.7);
}

// Multi-cell barrier pictures drawn whole, then cut into their tiles.
void barrierPicture(Canvas& c, int kind, int variant, const Theme& t) {
    double w = c.width(), h = c.height();
    switch (kind) {
    case 1: { // a fallen log, 140 x 70
        Rgb bark = variant ? Rgb::hex(0x7a5030) : Rgb::hex(0x8b5a2b);
        c.roundRect(8, 18, w - 16, h - 30, 16, bark, bark.darker(0.5), 3);
        c.ellipse(w - 18, h / 2 - 6, 10, (h - 30) / 2 - 2, Rgb::hex(0xd9b07a), bark.darker(0.5), 3);
        c.ellipse(w - 18, h / 2 - 6, 4, 8, Rgb::hex(0xb08050), Rgb::hex(0xb08050), 0);
        for (double x : {30.0, 55.0, 80.0})
            c.line(x, 24, x + 10, h - 18, bark.darker(0.3), 2);
        bush(c, 22, 18, 10, t.accent.lighter(0.2).darker(0.1));
        break;
    }
    case 2: // a boulder, 140 x 140
        rock(c, w / 2, h / 2 + 6, 56, variant ? Rgb::hex(0x9a948c) : Rgb::hex(0xa8a29a));
        rock(c, w * 0.28, h * 0.75, 18, Rgb::hex(0x8a847c));
        break;
    case 4: // a treasure heap, 140 x 140
        c.ellipse(w / 2, h * 0.78, 58, 22, palette::gold, palette::goldDark, 3);
        for (int i = 0; i < 9; ++i)
            drawCoin(c, 30 + (i % 5) * 20 + (i / 5) * 10, h * 0.7 - (i / 5) * 14, 9);
        chest(c, w / 2, h * 0.45, 80, Rgb::hex(0x9a4a20));
        drawGem(c, w * 0.75, h * 0.62, 12, Rgb::hex(0x4fd0ff));
        break;
    case 6: // a stone statue, 140 x 140
        c.roundRect(w * 0.2, h * 0.72, w * 0.6, h * 0.22, 6, Rgb::hex(0x8a8a8a), Rgb::hex(0x404040), 3);
        c.roundRect(w * 0.32, h * 0.3, w * 0.36, h * 0.44, 10, Rgb::hex(0xb0aca4), Rgb::hex(0x404040), 3);
        c.circle(w / 2, h * 0.2, 20, Rgb::hex(0xb0aca4), Rgb::hex(0x404040), 3);
        c.polygon({{w / 2 - 24, h * 0.12}, {w / 2, h * 0.0 + 4}, {w / 2 + 24, h * 0.12}}, palette::gold,
                  palette::goldDark, 2);
        c.line(w * 0.32, h * 0.4, w * 0.18, h * 0.58, Rgb::hex(0x404040), 8);
        c.line(w * 0.68, h * 0.4, w * 0.82, h * 0.58, Rgb::hex(0x404040), 8);
        break;
    }
}

void tileset(Canvas& c, const Args& a) {
    const int n = static_cast<int>(argNumber(a, "theme", 1));
    const Theme t = theme(n);
    auto origin = [](int gid) { return std::pair<double, double>{((gid - 1) % 8) * 70.0, ((gid - 1) / 8) * 70.0}; };
    // Road pieces end at 19: kDeadRoadGid, right after them, stays empty.
    static_assert(kDeadRoadGid == 20, "the dead road tile is the first one after the road pieces");
    for (int gid = 1; gid < kDeadRoadGid; ++gid) {
        auto [ox, oy] = origin(gid);
        roadTile(c, ox, oy, exitsOfGid(gid) ? gid : 13, t);
    }
    {
        auto [ox, oy] = origin(kGroundPadGid);
        c.roundRect(ox + 5, oy + 5, 60, 60, 12, t.ground.lighter(0.12), t.groundDark, 1.5, 0.55);
    }
    // Single-cell barriers: four kinds of kind 0, the chest (3) and the crystal (5).
    auto one = [&](int gid, auto&& draw) {
        auto [ox, oy] = origin(gid);
        cairo_save(c.cr());
        cairo_rectangle(c.cr(), ox, oy, 70, 70);
        cairo_clip(c.cr());
        draw(ox + 35, oy + 35);
        cairo_restore(c.cr());
    };
    // Kind 0 is a bright bush in bloom in every variant and theme (only the flowers differ), so that it
    // reads as one kind of barrier and never as the ground's own darker bushes or the boulder (kind 2).
    const Rgb flowers[4] = {Rgb::hex(0xffe04a), Rgb::hex(0xe8302a), Rgb::hex(0xffffff), Rgb::hex(0xff7ab8)};
    for (int k = 0; k < 4; ++k) {
        one(33 + k, [&](double x, double y) {
            bush(c, x, y + 6, 22, Rgb::hex(0x5cc05c));
            for (double dx : {-12.0, -2.0, 8.0, 15.0})
                c.circle(x + dx, y - 2 + std::abs(dx) * 0.35 - (dx > 0 ? 6 : 0), 4, flowers[k], flowers[k].darker(0.55),
                         1.5);
        });
    }
    one(49, [&](double x, double y) { chest(c, x, y + 6, 58, Rgb::hex(0x9a4a20)); });
    one(53, [&](double x, double y) { crystal(c, x, y + 2, 60, Rgb::hex(0x7a6ae0)); });
    one(50, [&](double x, double y) { drawCross(c, x, y, 20, palette::red, 6); });

    // Multi-cell barriers: [picture width, height, kind, variant, gids in BL, BR, TL, TR order].
    struct Multi {
        int w, h, kind, variant;
        std::vector<int> gids;
    };
    for (const Multi& m : {Multi{140, 70, 1, 0, {29, 30}}, Multi{140, 70, 1, 1, {31, 32}},
                           Multi{140, 140, 2, 0, {25, 26, 37, 38}}, Multi{140, 140, 2, 1, {27, 28, 39, 40}},
                           Multi{140, 140, 4, 0, {44, 45, 46, 47}}, Multi{140, 140, 6, 0, {42, 43, 41, 48}}}) {
        Canvas picture(m.w, m.h);
        barrierPicture(picture, m.kind, m.variant, t);
        // Quadrant offsets inside the picture, in BL, BR, TL, TR order.
        std::vector<std::pair<int, int>> parts = m.h == 70 ? std::vector<std::pair<int, int>>{{0, 0}, {70, 0}}
                                                           : std::vector<std::pair<int, int>>{{0, 70}, {70, 70}, {0, 0}, {70, 0}};
        for (size_t i = 0; i < m.gids.size(); ++i) {
            auto [ox, oy] = origin(m.gids[i]);
            cairo_save(c.cr());
            cairo_rectangle(c.cr(), ox, oy, 70, 70);
            cairo_clip(c.cr());
            cairo_set_source_surface(c.cr(), picture.surface(), ox - parts[i].first, oy - parts[i].second);
            cairo_paint(c.cr());
            cairo_restore(c.cr());
        }
    }
}

void themeBackground(Canvas& c, const Args& a) {
    const int n = static_cast<int>(argNumber(a, "theme", 1));
    const Theme t = theme(n);
    Random rnd(static_cast<uint32_t>(1000 + n));
    const double w = c.width(), h = c.height();
    c.verticalGradientRect(0, 0, w, h, t.ground.lighter(0.08), t.ground.darker(0.06));
    // Patches and small decoration everywhere, so every free cell reads as buildable ground.
    for (int i = 0; i < 140; ++i) {
        double x = rnd.range(0, w), y = rnd.range(0, h), r = rnd.range(6, 22);
        c.ellipse(x, y, r * 1.6, r, t.groundDark, t.groundDark, 0);
    }
    for (int i = 0; i < 260; ++i) {
        double x = rnd.range(0, w), y = rnd.range(0, h);
        switch (n) {
        case 1: c.line(x, y, x + 2, y - 6, t.groundDark.darker(0.15), 2); break;
        case 2: c.circle(x, y, 1.5, t.groundDark.darker(0.2), t.groundDark, 0); break;
        case 3: c.circle(x, y, 2, Rgb::hex(0xffffff), Rgb::hex(0xffffff), 0); break;
        case 4: c.circle(x, y, 1.8, Rgb::hex(0xff7a30), Rgb::hex(0xff7a30), 0); break;
        case 5: c.circle(x, y, 2, Rgb::hex(0xffffff), Rgb::hex(0xffffff), 0); break;
        default: c.line(x, y, x + 6, y, t.groundDark.darker(0.2), 1.5); break;
        }
    }
    // The 13 x 7 battle grid sits centred at (W/2, 320), where the battle shows this picture's middle
    // at every screen width (a narrower screen cuts the sides, a wider one stretches them outwards).
    // The frame's decoration stays wholly off the grid, so that it never stands in a cell; "frame=0"
    // leaves it out.
    if (argNumber(a, "frame", 1) == 0)
        return;
    const double left = (w - 910) / 2, right = left + 910, top = 640 - 75 - 490, bottom = top + 490;
    // A bush of size r reaches 1.1 r to each side, 0.95 r up and 0.75 r down (a rock less), plus its
    // outline; this much more stays free between a bush and the grid.
    constexpr double gap = 4, outline = 1.5;
    for (int i = 0; i < 30; ++i) {
        const double r = rnd.range(8, 16);
        const double x = rnd.range(0, w);
        const double y = rnd.uniform() < 0.5 ? rnd.range(0, top - gap - outline - 0.75 * r)
                                             : rnd.range(bottom + gap + outline + 0.95 * r, h);
        if (n == 3 || n == 6)
            rock(c, x, y, r, t.groundDark.darker(0.1));
        else
            bush(c, x, y, r, t.accent.darker(0.25));
    }
    for (const int side : {-1, 1})
        for (int i = 0; i < 6; ++i) {
            const double r = rnd.range(14, 22);
            const double away = 1.1 * r + outline + gap + rnd.range(4, 14);
            bush(c, side < 0 ? left - away : right + away, top + 40 + i * 80, r,
                 n == 4 ? Rgb::hex(0x5a3a2a) : t.accent.darker(0.3));
        }
}

// Where a picture is drawn fitted into a canvas with a margin: its top-left corner and scale.
struct Fit {
    double left, top, scale;
};

// One half of a barrier's picture broken along the zigzag, tipped away from the other about its foot
// at the split; the pale wood inside shows along the break, on the barrier only.
void paintBrokenHalf(Canvas& c, Canvas& picture, const Fit& fit, int side,
                     const std::vector<std::pair<double, double>>& zigzag) {
    cairo_t* cr = c.cr();
    const double mid = picture.width() * 0.5;
    cairo_save(cr);
    cairo_translate(cr, fit.left + mid * fit.scale + side * 7, fit.top + picture.height() * fit.scale);
    cairo_rotate(cr, side * 0.14);
    cairo_scale(cr, fit.scale, fit.scale);
    cairo_translate(cr, -mid, -picture.height());
    const double outer = side < 0 ? -10 : picture.width() + 10;
    cairo_new_path(cr);
    cairo_move_to(cr, outer, -10);
    for (const auto& [x, y] : zigzag)
        cairo_line_to(cr, x, y);
    cairo_line_to(cr, outer, picture.height() + 10);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_paint(cr);
    cairo_push_group(cr);
    cairo_new_path(cr);
    for (const auto& [x, y] : zigzag)
        cairo_line_to(cr, x, y);
    c.setColor(Rgb::hex(0xf0d09a));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, picture.surface(), 0, 0);
    cairo_restore(cr);
}

// Three splinters flying up from the break at (x, y).
void paintSplinters(Canvas& c, double x, double y, double size) {
    const Rgb chip = Rgb::hex(0xe0b878), edge = Rgb::hex(0x5a3412);
    for (const auto& [dx, dy, turn] :
         {std::tuple<double, double, double>{-1.2, -2.0, -0.5}, {1.0, -2.6, 0.4}, {0, -0.9, 0.1}}) {
        const double px = x + dx * size, py = y + dy * size, l = 1.4 * size, w = 0.45 * size;
        c.polygon({{px - l * std::sin(turn), py - l * std::cos(turn)},
                   {px + w, py},
                   {px + l * std::sin(turn), py + l * std::cos(turn)},
                   {px - w, py}},
                  chip, edge, 1.5);
    }
}

// A barrier of the map as the lessons show it: the picture its tiles are cut from ("kind",
// "variant", "theme"), fitted into the canvas at the same size whole and broken; "state=3" shows it
// broken in two down its middle, the halves tipped apart under a few splinters.
void barrierArt(Canvas& c, const Args& a) {
    const int kind = static_cast<int>(argNumber(a, "kind", 1));
    if (kind != 1 && kind != 2 && kind != 4 && kind != 6)
        throw std::runtime_error("barrier: no picture of kind " + std::to_string(kind));
    Canvas picture(140, kind == 1 ? 70 : 140);
    barrierPicture(picture, kind, static_cast<int>(argNumber(a, "variant", 0)),
                   theme(static_cast<int>(argNumber(a, "theme", 1))));
    // The margin leaves the broken halves room to tip apart.
    constexpr double margin = 10;
    const double scale =
        std::min((c.width() - 2 * margin) / picture.width(), (c.height() - 2 * margin) / picture.height());
    const Fit fit{(c.width() - picture.width() * scale) / 2, (c.height() - picture.height() * scale) / 2, scale};
    if (argNumber(a, "state", 1) < 3) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), fit.left, fit.top);
        cairo_scale(c.cr(), scale, scale);
        cairo_set_source_surface(c.cr(), picture.surface(), 0, 0);
        cairo_paint(c.cr());
        cairo_restore(c.cr());
        return;
    }
    const double mid = picture.width() * 0.5, h = picture.height();
    const std::vector<std::pair<double, double>> zigzag = {
        {mid - 4, 0}, {mid + 6, h * 0.25}, {mid - 6, h * 0.5}, {mid + 5, h * 0.75}, {mid - 3, h}};
    for (const int side : {-1, 1})
        paintBrokenHalf(c, picture, fit, side, zigzag);
    paintSplinters(c, fit.left + mid * scale, fit.top + h * scale * 0.3, 7.5 * scale);
}

} // namespace

void registerWorldPainters(PainterTable& t) {
    t["barrier"] = barrierArt;
    t["tileset"] = tileset;
    t["theme_bg"] = themeBackground;
}

} // namespace assetgen
