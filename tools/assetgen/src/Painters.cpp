/*
 * Draws pictures by painter name and provides small shared drawing helpers. The name table is
 * built on first use by the register functions of the UI, world, creature, tower, effect and
 * screen groups. paint looks a painter up and lets it draw on the whole canvas or, when "area" is
 * given, on a smaller canvas that is then blitted at the offset; the helpers draw coins, gems,
 * keys, stars and crosses at a given centre and size.
 */
#include "Painters.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assetgen {

namespace {
const PainterTable& table() {
    // A function-local static, so the table is filled once, on the first call to paint or
    // hasPainter.
    static const PainterTable painters = [] {
        PainterTable t;
        registerUiPainters(t);
        registerWorldPainters(t);
        registerCreaturePainters(t);
        registerTowerPainters(t);
        registerEffectPainters(t);
        registerScreenPainters(t);
        return t;
    }();
    return painters;
}
} // namespace

void paint(const std::string& painter, Canvas& canvas, const Args& args) {
    auto found = table().find(painter);
    if (found == table().end())
        throw std::runtime_error("unknown painter " + painter);
    if (!args.count("area")) {
        // Without "area" the painter gets the whole canvas and the options unchanged.
        found->second(canvas, args);
        return;
    }
    // "area=X,Y,W,H": the painter draws into that part of the picture only. A screen that places the
    // picture by its centre (or lays children out from its corner) then sees the drawing off the
    // picture's middle; "backdrop=#RRGGBB" (with "backdrop_alpha") fills the rest.
    int x = 0, y = 0, w = 0, h = 0;
    // For a 100 x 60 picture, area=10,20,50,30 passes (10 + 50 <= 100, 20 + 30 <= 60); a negative
    // offset, a zero size or a part that runs past either edge fails.
    if (std::sscanf(arg(args, "area").c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0 || x < 0 ||
        y < 0 || x + w > canvas.width() || y + h > canvas.height())
        throw std::runtime_error("area wants X,Y,W,H inside the picture");
    if (args.count("backdrop")) {
        // The backdrop fills the whole picture, alpha 1 unless backdrop_alpha says otherwise,
        // before the part is drawn.
        canvas.setColor(Rgb::hex(argColor(args, "backdrop", 0)), argNumber(args, "backdrop_alpha", 1.0));
        cairo_paint(canvas.cr());
    }
    Args inner = args;
    // The painter draws at its own origin on a w x h canvas and no longer sees the area option.
    inner.erase("area");
    Canvas part(w, h);
    found->second(part, inner);
    canvas.blit(part, x, y);
}

bool hasPainter(const std::string& painter) { return table().count(painter) != 0; }

void drawCoin(Canvas& c, double x, double y, double r) {
    // Outline widths have floors (1.5 and 1.0) so that small coins keep visible rims.
    c.circle(x, y, r, palette::gold, palette::goldDark, std::max(1.5, r * 0.14));
    c.circle(x, y, r * 0.62, palette::gold.lighter(0.25), palette::goldDark.lighter(0.2), std::max(1.0, r * 0.08));
    c.line(x - r * 0.15, y - r * 0.3, x - r * 0.15, y + r * 0.3, palette::goldDark, std::max(1.0, r * 0.14));
}

void drawGem(Canvas& c, double x, double y, double r, Rgb color) {
    c.polygon({{x, y - r}, {x + r * 0.9, y - r * 0.25}, {x, y + r}, {x - r * 0.9, y - r * 0.25}}, color,
              color.darker(0.45), std::max(1.5, r * 0.12));
    c.polygon({{x, y - r * 0.7}, {x + r * 0.45, y - r * 0.25}, {x, y - r * 0.05}, {x - r * 0.45, y - r * 0.25}},
              color.lighter(0.55), color.lighter(0.55), 0);
}

void drawKey(Canvas& c, double x, double y, double s) {
    const Rgb key = Rgb::hex(0xf2c230), edge = Rgb::hex(0x8a6210);
    c.line(x - s * 0.1, y, x + s * 0.45, y, edge, s * 0.2);
    c.line(x - s * 0.1, y, x + s * 0.45, y, key, s * 0.12);
    c.line(x + s * 0.3, y, x + s * 0.3, y + s * 0.18, key, s * 0.1);
    c.line(x + s * 0.42, y, x + s * 0.42, y + s * 0.14, key, s * 0.1);
    c.circle(x - s * 0.25, y, s * 0.2, key, edge, s * 0.06);
    c.circle(x - s * 0.25, y, s * 0.07, Rgb::hex(0x6b4a10), edge, 0);
}

void drawStar(Canvas& c, double x, double y, double outer, double inner, Rgb fill, Rgb outline, double line) {
    std::vector<std::pair<double, double>> points;
    // Ten points alternate between the outer and inner radius, 36 degrees apart, starting straight
    // up at -pi/2, which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? inner : outer;
        double a = -M_PI / 2 + i * M_PI / 5;
        points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    c.polygon(points, fill, outline, line);
}

void drawCross(Canvas& c, double x, double y, double s, Rgb color, double width) {
    // The two diagonals each span s on both sides of the centre.
    c.line(x - s, y - s, x + s, y + s, color, width);
    c.line(x - s, y + s, x + s, y - s, color, width);
}

} // namespace assetgen
