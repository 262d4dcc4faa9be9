// Painters of the monsters, the heroes and their partners, and the escorted character.
#include "Painters.h"

#include <cmath>

namespace assetgen {

namespace {

using namespace palette;

void drawPrincessHead(Canvas& c, double x, double y, double s) {
    c.circle(x, y, s * 0.42, Rgb::hex(0xffd9b8), ink, s * 0.05);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, x, y - s * 0.05, s * 0.44, M_PI * 1.05, M_PI * 1.95);
    c.setColor(Rgb::hex(0xf0a030));
    cairo_set_line_width(cr, s * 0.18);
    cairo_stroke(cr);
    c.polygon({{x - s * 0.22, y - s * 0.42}, {x - s * 0.14, y - s * 0.62}, {x, y - s * 0.48}, {x + s * 0.14, y - s * 0.62},
               {x + s * 0.22, y - s * 0.42}},
              gold, goldDark, s * 0.03);
    c.eyes(x + s * 0.04, y + s * 0.02, s * 0.07, s * 0.24);
    c.circle(x - s * 0.22, y + s * 0.16, s * 0.06, Rgb::hex(0xff8aa8), Rgb::hex(0xff8aa8), 0);
}

void princessHead(Canvas& c, const Args&) {
    drawPrincessHead(c, c.width() / 2.0, c.height() / 2.0 + 2, std::min(c.width(), c.height()) * 0.9);
}

} // namespace

void registerCreaturePainters(PainterTable& t) { t["princess_head"] = princessHead; }

} // namespace assetgen
