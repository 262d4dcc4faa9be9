// Painters of effects, bullets, pickups and the countdown.
#include "Painters.h"
#include "Random.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

// A smoke puff; step 1 to 5 grows and thins it (the "air0" death sequence).
void puff(Canvas& c, const Args& a) {
    int step = static_cast<int>(argNumber(a, "step", 1));
    Rgb color = Rgb::hex(argColor(a, "color", 0xf2eee6));
    double w = c.width(), h = c.height();
    double grow = 0.35 + 0.13 * step;
    double alpha = 1.0 - 0.16 * (step - 1);
    Random rnd(77);
    for (int i = 0; i < 7; ++i) {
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

} // namespace

void registerEffectPainters(PainterTable& t) { t["puff"] = puff; }

} // namespace assetgen
