// Painters of the screens around the battle: dialog panels, buttons with words, captions and text
// pictures, portraits, chapter pictures, the lottery wheel, puzzle pieces and the screens' symbols.
// Words are drawn in the sans-serif face so that whole sentences read well.
#include "Painters.h"
#include "Random.h"
#include "Text.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <tuple>

namespace assetgen {

namespace {

using namespace palette;

double W(Canvas& c) { return c.width(); }
double H(Canvas& c) { return c.height(); }

// Manifest values hold no blanks: "_" stands for a blank and "|" for a line break.
std::string words(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        if (ch == '_')
            ch = ' ';
        else if (ch == '|')
            ch = '\n';
    }
    return out;
}

// The lines of a text fitted into a box: the size shrinks until every line fits the width and all
// lines the height.
std::vector<std::string> fittedLines(const std::string& text, double boxW, double boxH, double& size) {
    std::vector<std::string> lines;
    for (; size > 6; size *= 0.92) {
        lines = wrapText(text, size, boxW);
        double widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, fontTextWidth(line, size));
        if (widest <= boxW && lines.size() * size * 1.18 <= boxH)
            break;
    }
    return lines;
}

// Lines of text fitted into a box (fittedLines). anchorX 0 starts the lines at x (left aligned), 0.5
// centres them on x.
void fittedText(Canvas& c, const std::string& text, double x, double y, double boxW, double boxH, double size, Rgb fill,
                Rgb outline, double anchorX = 0.5) {
    const std::vector<std::string> lines = fittedLines(text, boxW, boxH, size);
    const double lineH = size * 1.18;
    const double top = y - lineH * (lines.size() - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        c.fontText(lines[i], x, top + i * lineH, size, fill, outline, std::max(1.0, size * 0.09), anchorX);
}

Rgb colorArg(const Args& a, const std::string& key, unsigned fallback) { return Rgb::hex(argColor(a, key, fallback)); }

// ------------------------------------------------------------------------------------------------
// Panels and buttons

// A dialog board: a dark wooden rim, a light inner field and four bolts; "title" puts a ribbon on
// top, "inner" colours the field, "foot" a shelf at the bottom.
void dialog(Canvas& c, const Args& a) {
    const Rgb rim = colorArg(a, "color", 0x8a5a34), field = colorArg(a, "inner", 0xf6e6c4);
    const double r = std::min(W(c), H(c)) * 0.08;
    c.roundRect(3, 5, W(c) - 6, H(c) - 6, r, shadow, shadow, 0, 0.35);
    c.roundRect(2, 2, W(c) - 4, H(c) - 7, r, rim, rim.darker(0.55), 4);
    c.roundRect(6, 6, W(c) - 12, (H(c) - 14) * 0.12, r * 0.6, rim.lighter(0.25), rim.lighter(0.25), 0, 0.7);
    const double m = std::max(14.0, std::min(W(c), H(c)) * 0.05);
    c.roundRect(m, m, W(c) - 2 * m, H(c) - 2 * m - 4, r * 0.7, field, rim.darker(0.35), 3);
    for (auto [x, y] : {std::pair<double, double>{m * 0.5, m * 0.5}, {W(c) - m * 0.5, m * 0.5},
                        {m * 0.5, H(c) - m * 0.5 - 4}, {W(c) - m * 0.5, H(c) - m * 0.5 - 4}})
        c.circle(x, y, m * 0.28, gold, goldDark, 1.5);
    // "foot=H": a shelf of that height over the bottom rim, where the screen lines up words and stars.
    if (a.count("foot")) {
        const double h = argNumber(a, "foot", 60);
        c.roundRect(m * 0.5 + 6, H(c) - h - 6, W(c) - m - 12, h, h * 0.3, field.darker(0.06), rim.darker(0.35), 2.5);
    }
    // "plate=X,Y,W,H": a dark plate with a golden edge on the field, under a white text the screen writes.
    if (a.count("plate")) {
        double x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(arg(a, "plate").c_str(), "%lf,%lf,%lf,%lf", &x, &y, &w, &h) != 4)
            throw std::runtime_error("plate wants X,Y,W,H");
        c.roundRect(x, y, w, h, h * 0.45, Rgb::hex(0x3a2616), gold, 2, 0.9);
    }
    if (a.count("title")) {
        const double rw = std::min(W(c) * 0.6, 360.0), rh = std::min(56.0, H(c) * 0.16);
        const double x0 = (W(c) - rw) / 2;
        const Rgb band = colorArg(a, "band", 0xc0392b);
        c.polygon({{x0 - 18, 8}, {x0 + rw + 18, 8}, {x0 + rw + 4, 8 + rh / 2}, {x0 + rw + 18, 8 + rh},
                   {x0 - 18, 8 + rh}, {x0 - 4, 8 + rh / 2}},
                  band.darker(0.25), band.darker(0.6), 2.5);
        c.roundRect(x0, 2, rw, rh, rh * 0.25, band, band.darker(0.55), 3);
        fittedText(c, words(arg(a, "title")), W(c) / 2, 2 + rh / 2, rw - 24, rh * 0.8, rh * 0.55, white, ink);
    }
}

// The web pages' title bar: wooden planks, stretched to the screen's width, the middle calm for the
// white title the page writes over it.
void titleBar(Canvas& c, const Args&) {
    c.verticalGradientRect(0, 0, W(c), H(c), woodLight, wood.darker(0.2));
    Random rnd(77);
    for (int i = 0; i < 14; ++i) {
        const double y = rnd.range(8, H(c) - 12);
        c.line(rnd.range(0, W(c) * 0.3), y, rnd.range(W(c) * 0.7, W(c)), y + rnd.range(-2, 2), wood.darker(0.35), 1.2, 0.35);
    }
    c.line(0, H(c) - 3, W(c), H(c) - 3, wood.darker(0.6), 5);
    c.line(0, 2, W(c), 2, woodLight.lighter(0.3), 3, 0.8);
    for (double x : {18.0, W(c) - 18})
        c.circle(x, H(c) / 2, 6, gold, goldDark, 1.5);
}

// Where a word button draws its symbol and its words: the symbol's middle and size, and the words'
// box from x0 to x1 (their height is 0.7 of the button's) at their starting size.
struct WordButtonPlaces {
    double iconX = 0;
    double iconSize = 0;
    double x0 = 0;
    double x1 = 0;
    double size = 0;
};

WordButtonPlaces wordButtonPlaces(const Args& a, double width, double height) {
    WordButtonPlaces places;
    const double s = std::min(width, height);
    places.x0 = 8;
    if (a.count("icon")) {
        // "iconx" and "iconsize" place the symbol (the screen may write a price beside it).
        places.iconSize = argNumber(a, "iconsize", s * 0.7);
        places.iconX = argNumber(a, "iconx", arg(a, "text").empty() ? width / 2 : s * 0.55);
        places.x0 = places.iconX + places.iconSize * 0.55;
    }
    // "textx=X0,X1" keeps the words between those x (the screen writes a price beside the symbol).
    places.x1 = width - 10;
    std::sscanf(arg(a, "textx").c_str(), "%lf,%lf", &places.x0, &places.x1);
    places.size = argNumber(a, "size", s * 0.42);
    return places;
}

// A button: a rounded pill with a light top, an optional symbol (at the left when there are words)
// and optional words.
void wordButton(Canvas& c, const Args& a) {
    Rgb base = colorArg(a, "color", 0x5cc33a);
    if (arg(a, "state") == "off")
        base = Rgb::hex(0x8a8a8a);
    const double s = std::min(W(c), H(c));
    c.roundRect(2, 4, W(c) - 4, H(c) - 6, s * 0.32, shadow, shadow, 0, 0.3);
    c.roundRect(2, 2, W(c) - 4, H(c) - 6, s * 0.32, base, base.darker(0.55), 3);
    c.roundRect(7, 5, W(c) - 14, (H(c) - 12) * 0.42, s * 0.22, base.lighter(0.35), base.lighter(0.35), 0, 0.7);
    const std::string text = words(arg(a, "text"));
    const WordButtonPlaces places = wordButtonPlaces(a, W(c), H(c));
    if (a.count("icon"))
        drawIcon(c, arg(a, "icon"), places.iconX, H(c) / 2 - 2, places.iconSize);
    if (!text.empty()) {
        const double boxW = places.x1 - places.x0;
        fittedText(c, text, places.x0 + boxW / 2, H(c) / 2 - 2, boxW, H(c) * 0.7, places.size,
                   colorArg(a, "textcolor", 0xffffff), base.darker(0.65));
    }
}

// A round seal with a tick, of radius r at (x, y).
void drawSeal(Canvas& c, double x, double y, double r) {
    c.circle(x, y, r, Rgb::hex(0xeaffd8), Rgb::hex(0x2e8a1e), r * 0.14);
    c.ring(x, y, r * 0.78, Rgb::hex(0x5cc33a), r * 0.06, 0.8);
    drawScreenIcon(c, "tick", x, y + r * 0.05, r * 1.5);
}

// Words alone: a caption on nothing, a ribbon, a plate or a tag; "align=left" starts each line at
// the left edge (text pictures of the tutorial). "seal=1" adds a seal with a tick at the left end, a
// mark that reads as a stamp and not as a button (the words then go where "textx" says). "icon" puts a
// symbol over the words.
// The room a caption keeps around its words: (x, y) on each side, by its background.
std::pair<double, double> captionPadding(const Args& a, double height) {
    const std::string bg = arg(a, "bg", "none");
    double padX = 6, padY = 4;
    if (bg == "ribbon") {
        padX = height * 0.4;
        padY = height * 0.15;
    } else if (bg == "plate") {
        padX = height * 0.3;
    }
    return {argNumber(a, "padx", padX), padY};
}

void caption(Canvas& c, const Args& a) {
    const std::string bg = arg(a, "bg", "none");
    const Rgb color = colorArg(a, "color", 0xffffff), edge = colorArg(a, "edge", 0x2b1d14);
    const auto [padX, padY] = captionPadding(a, H(c));
    if (bg == "ribbon") {
        const Rgb band = colorArg(a, "band", 0xc0392b);
        c.polygon({{0, H(c) * 0.12}, {W(c), H(c) * 0.12}, {W(c) - H(c) * 0.3, H(c) * 0.5}, {W(c), H(c) * 0.88},
                   {0, H(c) * 0.88}, {H(c) * 0.3, H(c) * 0.5}},
                  band, band.darker(0.5), 3);
    } else if (bg == "plate") {
        const Rgb plate = colorArg(a, "band", 0x3a2616);
        c.roundRect(2, 2, W(c) - 4, H(c) - 4, H(c) * 0.35, plate, gold, 2.5, 0.88);
    } else if (bg == "tag") {
        const Rgb plate = colorArg(a, "band", 0x3d8fe0);
        c.roundRect(2, 2, W(c) - 4, H(c) - 4, 8, plate, plate.darker(0.5), 2.5);
    }
    if (arg(a, "seal") == "1")
        drawSeal(c, H(c) / 2, H(c) / 2, H(c) * 0.4);
    const std::string text = words(arg(a, "text"));
    const double size = argNumber(a, "size", H(c) * 0.6);
    double x0 = 0, x1 = 0;
    if (std::sscanf(arg(a, "textx").c_str(), "%lf,%lf", &x0, &x1) == 2) {
        // The words in a part of the picture ("textx=X0,X1"), the rest left clear for the screen.
        fittedText(c, text, (x0 + x1) / 2, H(c) / 2, x1 - x0, H(c) - 2 * padY, size, color, edge);
        return;
    }
    if (a.count("icon")) {
        // A symbol at the top ("iconsize" across, half the height unless given), the words under it.
        const double iconSize = argNumber(a, "iconsize", H(c) * 0.5);
        drawIcon(c, arg(a, "icon"), W(c) / 2, padY + iconSize / 2, iconSize);
        const double top = padY + iconSize + 2;
        fittedText(c, text, W(c) / 2, (top + H(c) - padY) / 2, W(c) - 2 * padX, H(c) - padY - top, size, color, edge);
        return;
    }
    if (a.count("pitch")) {
        // Lines at a fixed distance, to stand beside rows the screen lays out (shifted down by "dy").
        const double pitch = argNumber(a, "pitch", size), dy = argNumber(a, "dy", 0);
        std::vector<std::string> lines;
        for (size_t from = 0, to; from <= text.size(); from = to + 1) {
            to = std::min(text.find('\n', from), text.size());
            lines.push_back(text.substr(from, to - from));
        }
        const double top = H(c) / 2 + dy - pitch * (lines.size() - 1) / 2;
        for (size_t i = 0; i < lines.size(); ++i)
            fittedText(c, lines[i], W(c) / 2, top + i * pitch, W(c) - 2 * padX, pitch, size, color, edge);
        return;
    }
    if (arg(a, "align") == "left")
        fittedText(c, text, padX, H(c) / 2, W(c) - 2 * padX, H(c) - 2 * padY, size, color, edge, 0);
    else if (arg(a, "align") == "right")
        fittedText(c, text, W(c) - padX, H(c) / 2, W(c) - 2 * padX, H(c) - 2 * padY, size, color, edge, 1);
    else
        fittedText(c, text, W(c) / 2, H(c) / 2, W(c) - 2 * padX, H(c) - 2 * padY, size, color, edge);
}

// The size a badge's word starts at: "textsize" (buttons that stand in one row write their words at
// one size), by default a fifth of the picture's height.
double badgeTextSize(const Args& a, double height) {
    return argNumber(a, "textsize", height * 0.2);
}

} // namespace

double captionWordsSize(const Args& a, double width, double height) {
    const auto [padX, padY] = captionPadding(a, height);
    double size = argNumber(a, "size", height * 0.6);
    double x0 = 0, x1 = 0;
    const bool range = std::sscanf(arg(a, "textx").c_str(), "%lf,%lf", &x0, &x1) == 2;
    fittedLines(words(arg(a, "text")), range ? x1 - x0 : width - 2 * padX, height - 2 * padY, size);
    return size;
}

double wordButtonWordsSize(const Args& a, double width, double height) {
    const WordButtonPlaces places = wordButtonPlaces(a, width, height);
    double size = places.size;
    fittedLines(words(arg(a, "text")), places.x1 - places.x0, height * 0.7, size);
    return size;
}

double badgeWordsSize(const Args& a, double width, double height) {
    double size = badgeTextSize(a, height);
    fittedLines(words(arg(a, "text")), width - 4, height * 0.26, size);
    return size;
}

namespace {

// Words on both sides of a gap where the screen writes a number: "left" ends before x "gap" begins,
// "right" starts after it ends ("gap=X0,X1").
void gapCaption(Canvas& c, const Args& a) {
    double x0 = 0, x1 = 0;
    if (std::sscanf(arg(a, "gap").c_str(), "%lf,%lf", &x0, &x1) != 2)
        throw std::runtime_error("gap_caption wants gap=X0,X1");
    const Rgb color = colorArg(a, "color", 0xffffff), edge = colorArg(a, "edge", 0x2b1d14);
    const double size = argNumber(a, "size", H(c) * 0.55);
    fittedText(c, words(arg(a, "left")), x0 - 2, H(c) / 2, x0 - 4, H(c) - 4, size, color, edge, 1);
    fittedText(c, words(arg(a, "right")), x1 + 2, H(c) / 2, W(c) - x1 - 4, H(c) - 4, size, color, edge, 0);
}

// A symbol on a round or square badge; "text" adds a small word under it. "size" draws the badge as
// in a square picture of that side (a narrower picture keeps the look of its neighbours).
void badge(Canvas& c, const Args& a) {
    const Rgb base = colorArg(a, "color", 0x3d8fe0);
    if (a.count("r")) {
        // A round badge of radius r at (x, y) of a larger clear picture.
        const double x = argNumber(a, "x", W(c) / 2), y = argNumber(a, "y", H(c) / 2), r = argNumber(a, "r", 10);
        c.circle(x, y, r, base, base.darker(0.55), std::max(2.0, r * 0.1));
        if (a.count("icon"))
            drawIcon(c, arg(a, "icon"), x, y, r * 1.5);
        return;
    }
    // "place=top": the badge fills the square at the top of a taller picture, whose clear foot puts the
    // picture's centre below the badge's (words written under the centre then stay off the badge).
    const double height = arg(a, "place") == "top" ? std::min(W(c), H(c)) : H(c);
    const double s = argNumber(a, "size", std::min(W(c), height));
    const std::string shape = arg(a, "shape", "round");
    const bool withText = a.count("text") != 0;
    const double cy = withText ? height * 0.42 : height / 2;
    if (shape == "round")
        c.circle(W(c) / 2, cy, s * (withText ? 0.38 : 0.46), base, base.darker(0.55), std::max(2.0, s * 0.05));
    else if (shape == "square")
        c.roundRect(3, 3, W(c) - 6, height - 6, s * 0.2, base, base.darker(0.55), std::max(2.0, s * 0.05));
    if (a.count("icon"))
        drawIcon(c, arg(a, "icon"), W(c) / 2, cy, s * (withText ? 0.55 : 0.7));
    if (withText)
        fittedText(c, words(arg(a, "text")), W(c) / 2, H(c) * 0.86, W(c) - 4, H(c) * 0.26, badgeTextSize(a, H(c)),
                   white, ink);
}

// A ribbon across a corner of the picture the screen puts it on, for a turned text: the picture's
// centre lies "inset" right of and below that corner, the band runs up to the right through it.
void cornerRibbon(Canvas& c, const Args& a) {
    const Rgb band = colorArg(a, "color", 0xc0392b);
    const double inset = argNumber(a, "inset", 30), half = argNumber(a, "band", 26) / 2 * std::sqrt(2.0);
    const double cx = W(c) / 2 - inset, cy = H(c) / 2 - inset; // the corner
    const double mid = 2 * inset, low = mid - half, high = mid + half;
    const double tail = 6;
    // Folded ends behind the corner's two edges.
    c.polygon({{cx + low, cy}, {cx + high, cy}, {cx + high - tail, cy - tail}}, band.darker(0.45), band.darker(0.6), 1);
    c.polygon({{cx, cy + low}, {cx, cy + high}, {cx - tail, cy + high - tail}}, band.darker(0.45), band.darker(0.6), 1);
    c.polygon({{cx, cy + low}, {cx + low, cy}, {cx + high, cy}, {cx, cy + high}}, band, band.darker(0.55), 2);
    c.line(cx + 3, cy + low + 4, cx + low + 4, cy + 3, band.lighter(0.35), 1.5, 0.8);
}

// A small round badge with a number, at (x, y) of a larger clear picture (a slot's number on the
// corner of the button the screen lays the picture over).
void numberBadge(Canvas& c, const Args& a) {
    const double x = argNumber(a, "x", W(c) / 2), y = argNumber(a, "y", H(c) / 2), r = argNumber(a, "r", 11);
    const Rgb base = colorArg(a, "color", 0x6a4a2a);
    c.circle(x, y, r, base, cream, 2);
    c.fontText(arg(a, "text"), x, y, r * 1.25, white, base.darker(0.5), 1);
}

// A round seal with a tick at (x, y) of a larger clear picture (a day's "claimed" mark, laid over the
// item and clear of the words under it).
void seal(Canvas& c, const Args& a) {
    const double x = argNumber(a, "x", W(c) / 2), y = argNumber(a, "y", H(c) / 2), r = argNumber(a, "r", 22);
    drawSeal(c, x, y, r);
}

// A starburst with a word ("text"): the corner badge of a new thing.
void burst(Canvas& c, const Args& a) {
    const Rgb base = colorArg(a, "color", 0xffc928);
    const double cx = W(c) / 2, cy = H(c) / 2, r = std::min(cx, cy) - 3;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 24; ++i) {
        const double radius = i % 2 ? r * 0.78 : r, angle = i * M_PI / 12;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    c.polygon(points, base, base.darker(0.5), 3);
    c.circle(cx, cy, r * 0.66, base.lighter(0.3), base.darker(0.3), 2);
    fittedText(c, words(arg(a, "text")), cx, cy, r * 1.2, r * 0.8, r * 0.5, colorArg(a, "textcolor", 0xc0392b), white);
}

// A symbol at the left end and room on the right for a number the screen writes over the picture.
void iconLeft(Canvas& c, const Args& a) {
    const double s = H(c);
    drawIcon(c, arg(a, "icon"), s * 0.5, s * 0.5, s * 0.9);
}

// A number in the sans-serif face (labels that are pictures: "x10", "+3", "99").
void number(Canvas& c, const Args& a) {
    fittedText(c, words(arg(a, "text")), W(c) / 2, H(c) / 2, W(c) - 4, H(c) - 2, H(c) * 0.8,
               colorArg(a, "color", 0xffe066), colorArg(a, "edge", 0x5a2e0a));
}

// A plain bar or panel for nine-slicing: an even rounded body so that any stretch looks the same.
// "icon" adds a symbol at "iconx" (the middle of its height), "iconsize" high, beside something the
// screen writes on the bar.
void flatPanel(Canvas& c, const Args& a) {
    const Rgb base = colorArg(a, "color", 0xf6e6c4);
    const double r = argNumber(a, "radius", std::min(W(c), H(c)) * 0.3);
    const Rgb edge = a.count("edge") ? colorArg(a, "edge", 0) : base.darker(0.5);
    c.roundRect(2, 2, W(c) - 4, H(c) - 4, r, base, edge, 3, argNumber(a, "alpha", 1.0));
    if (a.count("icon"))
        drawIcon(c, arg(a, "icon"), argNumber(a, "iconx", W(c) / 2), H(c) / 2, argNumber(a, "iconsize", H(c) * 0.6));
}

// A soft ring of light (behind rewards and boxes).
void sparkBg(Canvas& c, const Args& a) {
    const Rgb color = colorArg(a, "color", 0xfff0a0);
    const double cx = W(c) / 2, cy = H(c) / 2, r = std::min(cx, cy);
    for (int i = 0; i < 12; ++i) {
        const double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
        c.setColor(color, argNumber(a, "rays", 0.35));
        cairo_fill(cr);
    }
    c.radialGlow(cx, cy, r * 0.8, color, 0.8);
}

// A red point with a white "!" (the marks on buttons).
void redPoint(Canvas& c, const Args& a) {
    const double s = std::min(W(c), H(c));
    if (arg(a, "mark") == "1") {
        c.fontText("!", W(c) / 2, H(c) / 2, s * 0.8, white, red.darker(0.4), 1.5);
        return;
    }
    c.circle(W(c) / 2, H(c) / 2, s * 0.44, red, white, s * 0.08);
}

// ------------------------------------------------------------------------------------------------
// Pictures

// A hero (or the princess) standing on a glow: portraits of the tutorial and the unlock dialogs.
void portrait(Canvas& c, const Args& a) {
    if (arg(a, "frame") == "1")
        c.roundRect(3, 3, W(c) - 6, H(c) - 6, 18, colorArg(a, "color", 0x3a5a8a), gold, 4, 0.9);
    c.radialGlow(W(c) / 2, H(c) * 0.62, std::min(W(c), H(c)) * 0.5, colorArg(a, "glow", 0xfff0a0), 0.7);
    // In a tall picture the figure is drawn larger than the width (its drawing leaves room at the sides),
    // so that it fills the picture from the feet up.
    const double s = std::min(W(c) * 1.15, H(c) * 0.95);
    Canvas body(static_cast<int>(s), static_cast<int>(s));
    paint("creature", body, a);
    if (arg(a, "mirror") == "1") {
        cairo_save(c.cr());
        cairo_translate(c.cr(), W(c), 0);
        cairo_scale(c.cr(), -1, 1);
        c.blit(body, static_cast<int>((W(c) - s) / 2), static_cast<int>(H(c) - s));
        cairo_restore(c.cr());
    } else {
        c.blit(body, static_cast<int>((W(c) - s) / 2), static_cast<int>(H(c) - s));
    }
}

// A tap: the hand the tutorial points with, its fingertip up, and the rings of the touch around it
// (the lessons' pictures: tap this, then that).
void tapHand(Canvas& c, const Args& a) {
    const double w = W(c), h = H(c), s = std::min(w, h * 0.8);
    const double handTop = h - s, tipX = w / 2, tipY = handTop + s * 0.06;
    for (const double r : {0.12, 0.2})
        c.ring(tipX, tipY, std::min(w, h) * r, colorArg(a, "color", 0x3d8fe0), 3, 0.9);
    Canvas hand(static_cast<int>(s * 0.84), static_cast<int>(s));
    paint("hand", hand, {});
    c.blit(hand, static_cast<int>(tipX - hand.width() / 2.0), static_cast<int>(handTop));
}

// A hero's special attack on a crowd of monsters: three monsters close together on the flash of the
// hit, and the three short slashes of a claw strike across them (the lesson's picture of when to use
// it).
void specialAttack(Canvas& c, const Args& a) {
    const double w = W(c), h = H(c), s = std::min(w, h);
    const Rgb flash = colorArg(a, "color", 0xffb020);
    c.radialGlow(w / 2, h * 0.55, s * 0.6, flash, 0.8);
    std::vector<std::pair<double, double>> star;
    for (int i = 0; i < 20; ++i) {
        const double radius = s * (i % 2 ? 0.2 : 0.42), angle = i * M_PI / 10;
        star.push_back({w / 2 + radius * std::cos(angle), h * 0.55 + radius * std::sin(angle)});
    }
    c.polygon(star, flash.lighter(0.5), flash.darker(0.2), 2);
    struct Member {
        const char* kind;
        double x, y, size;
    };
    // The back row first, so that the front one stands over it.
    const Member crowd[] = {{"bianfu", 0.76, 0.34, 0.62}, {"mianyang", 0.24, 0.42, 0.66}, {"mao", 0.52, 0.6, 0.72}};
    for (const Member& m : crowd) {
        const int size = static_cast<int>(s * m.size);
        Canvas body(size, size);
        paint("creature", body, {{"kind", m.kind}});
        c.blit(body, static_cast<int>(w * m.x - size / 2.0), static_cast<int>(h * m.y - size / 2.0));
    }
    const Rgb core = colorArg(a, "edge", 0xf08a2a);
    for (const double d : {-0.16, 0.0, 0.16}) {
        const double x0 = w * (0.4 + d), y0 = h * 0.22, x1 = w * (0.6 + d), y1 = h * 0.7;
        c.line(x0, y0, x1, y1, ink, s * 0.06);
        c.line(x0, y0, x1, y1, white, s * 0.04);
        c.line(x0, y0, x1, y1, core, s * 0.014);
    }
}

struct Land {
    Rgb skyTop, skyBottom, hill, hillFar, accent;
};

Land landOf(int chapter) {
    switch (chapter) {
    case 2: return {Rgb::hex(0xf0b060), Rgb::hex(0xffe2a0), Rgb::hex(0xd8a84a), Rgb::hex(0xc08a40), Rgb::hex(0x3a9a4a)};
    case 3: return {Rgb::hex(0x6aa8e0), Rgb::hex(0xdff0ff), Rgb::hex(0xe8f2fa), Rgb::hex(0xb8cfe6), Rgb::hex(0x2a6a8a)};
    case 4: return {Rgb::hex(0x5a2030), Rgb::hex(0xe07040), Rgb::hex(0x5a3a30), Rgb::hex(0x7a4a3a), Rgb::hex(0xff7a30)};
    case 5: return {Rgb::hex(0x2a3a7a), Rgb::hex(0x8ab0e0), Rgb::hex(0x4a7a5a), Rgb::hex(0x3a5a6a), Rgb::hex(0xc8e0ff)};
    case 6: return {Rgb::hex(0x3a2a5a), Rgb::hex(0xa080c0), Rgb::hex(0x6a6a78), Rgb::hex(0x4a4a5a), Rgb::hex(0xffd24a)};
    default: return {Rgb::hex(0x5ab0f0), Rgb::hex(0xc8ecff), Rgb::hex(0x6ac24a), Rgb::hex(0x4a9a4a), Rgb::hex(0x2e7a2e)};
    }
}

// The height of a hill's ridge at x.
double ridge(double x, double baseY, double amplitude, double phase) {
    return baseY - amplitude * (0.6 * std::sin(x * 0.006 + phase) + 0.4 * std::sin(x * 0.017 + phase * 2));
}

void hill(Canvas& c, double baseY, double amplitude, double phase, Rgb color) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H(c));
    for (int x = 0; x <= c.width(); x += 8)
        cairo_line_to(cr, x, ridge(x, baseY, amplitude, phase));
    cairo_line_to(cr, W(c), H(c));
    cairo_close_path(cr);
    c.setColor(color);
    cairo_fill(cr);
}

void castle(Canvas& c, double x, double y, double s, Rgb wall, Rgb roof) {
    c.roundRect(x - s * 0.5, y - s * 0.5, s, s * 0.5, 2, wall, ink, 2);
    for (double dx : {-0.5, 0.3}) {
        c.roundRect(x + dx * s, y - s * 0.9, s * 0.2, s * 0.9, 1, wall.lighter(0.1), ink, 2);
        c.polygon({{x + dx * s - s * 0.04, y - s * 0.9}, {x + dx * s + s * 0.1, y - s * 1.15}, {x + dx * s + s * 0.24, y - s * 0.9}},
                  roof, ink, 2);
    }
    c.roundRect(x - s * 0.08, y - s * 0.25, s * 0.16, s * 0.25, s * 0.08, ink, ink, 0);
}

// The landscape of a chapter: sky, far and near hills, trees or crystals, a castle on the horizon;
// "title" writes the chapter's name on a ribbon.
void chapterPicture(Canvas& c, const Args& a) {
    const int chapter = static_cast<int>(argNumber(a, "chapter", 1));
    const Land land = landOf(chapter);
    Random rnd(static_cast<uint32_t>(500 + chapter));
    c.verticalGradientRect(0, 0, W(c), H(c), land.skyTop, land.skyBottom);
    const double sun = chapter == 5 || chapter == 6 ? 0.8 : 0.2;
    c.radialGlow(W(c) * sun, H(c) * 0.18, H(c) * 0.25, Rgb::hex(0xfff4c0), 0.9);
    for (int i = 0; i < 5; ++i)
        c.ellipse(rnd.range(0, W(c)), rnd.range(H(c) * 0.05, H(c) * 0.3), rnd.range(50, 110), rnd.range(16, 30),
                  Rgb::hex(0xffffff), Rgb::hex(0xffffff), 0);
    hill(c, H(c) * 0.55, H(c) * 0.08, chapter, land.hillFar);
    // The castle stands on the far hill: its foot a little below the ridge under its walls (the lower
    // of the ridge at its two towers), so that no sky shows beneath it.
    const double castleX = W(c) * 0.72, castleSize = H(c) * 0.16;
    const double castleFoot = std::max(ridge(castleX - castleSize * 0.5, H(c) * 0.55, H(c) * 0.08, chapter),
                                       ridge(castleX + castleSize * 0.5, H(c) * 0.55, H(c) * 0.08, chapter)) +
                              castleSize * 0.08;
    castle(c, castleX, castleFoot, castleSize, Rgb::hex(0xd8d0c0), land.accent);
    hill(c, H(c) * 0.7, H(c) * 0.06, chapter * 2.3, land.hill);
    // A winding road up to the castle's gate: it ends at the foot of the wall, under the door.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, W(c) * 0.1, H(c));
    cairo_curve_to(cr, W(c) * 0.45, H(c) * 0.8, W(c) * 0.3, H(c) * 0.7, castleX, castleFoot + H(c) * 0.025);
    c.setColor(Rgb::hex(0xd8b070));
    cairo_set_line_width(cr, H(c) * 0.05);
    cairo_stroke(cr);
    for (int i = 0; i < 26; ++i) {
        const double x = rnd.range(0, W(c)), y = rnd.range(H(c) * 0.72, H(c) * 0.98), s = rnd.range(16, 34);
        if (chapter == 3 || chapter == 6) {
            c.polygon({{x - s * 0.4, y}, {x, y - s * 1.4}, {x + s * 0.4, y}}, land.accent.lighter(0.3), ink, 1.5);
        } else {
            c.line(x, y, x, y - s, Rgb::hex(0x6b4a2a), s * 0.18);
            c.circle(x, y - s * 1.1, s * 0.6, land.accent, land.accent.darker(0.4), 1.5);
        }
    }
    if (a.count("title")) {
        const double rw = std::min(W(c) * 0.5, 520.0), rh = std::min(70.0, H(c) * 0.12), x0 = (W(c) - rw) / 2;
        c.polygon({{x0, H(c) * 0.86}, {x0 + rw, H(c) * 0.86}, {x0 + rw - rh * 0.4, H(c) * 0.86 + rh / 2},
                   {x0 + rw, H(c) * 0.86 + rh}, {x0, H(c) * 0.86 + rh}, {x0 + rh * 0.4, H(c) * 0.86 + rh / 2}},
                  Rgb::hex(0xc0392b), Rgb::hex(0x5a1a10), 3);
        fittedText(c, words(arg(a, "title")), W(c) / 2, H(c) * 0.86 + rh / 2, rw - rh, rh * 0.8, rh * 0.55, white, ink);
    }
}

// The lottery wheel: six sectors of 60 degrees around a hub, lights on the rim; the screen lays the
// prize pictures over the sectors.
void wheel(Canvas& c, const Args&) {
    const double cx = W(c) / 2, cy = H(c) / 2, r = std::min(cx, cy) - 4;
    // Under picture i (i x 60 degrees clockwise from the top): king, pig coins, puzzle, gems, power, pig coins.
    static const unsigned colors[] = {0xf2c230, 0xf07aa0, 0xb07ae0, 0x4fb0ff, 0x5cc33a, 0xf08a40};
    cairo_t* cr = c.cr();
    c.circle(cx, cy, r, Rgb::hex(0x7a4a24), ink, 4);
    for (int i = 0; i < 6; ++i) {
        const double a0 = (-120 + 60 * i) * M_PI / 180, a1 = a0 + M_PI / 3;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 0.9, a0, a1);
        cairo_close_path(cr);
        c.setColor(Rgb::hex(colors[i]));
        cairo_fill_preserve(cr);
        c.setColor(ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 24; ++i) {
        const double ang = i * M_PI / 12;
        c.circle(cx + std::cos(ang) * r * 0.95, cy + std::sin(ang) * r * 0.95, r * 0.025, gold, goldDark, 1);
    }
    c.circle(cx, cy, r * 0.16, gold, goldDark, 3);
}

// The wheel's pointer: a golden arrow from the hub up past the spin button, its tip at the top.
void pointer(Canvas& c, const Args&) {
    const double cx = W(c) / 2, w = W(c);
    c.polygon({{cx, 2}, {cx + w * 0.45, w * 0.7}, {cx + w * 0.16, w * 0.62}, {cx + w * 0.12, H(c) / 2},
               {cx - w * 0.12, H(c) / 2}, {cx - w * 0.16, w * 0.62}, {cx - w * 0.45, w * 0.7}},
              gold, goldDark, 3);
    c.circle(cx, H(c) / 2, w * 0.3, gold, goldDark, 3);
}

// The board of the lottery's puzzle: a panel with the twelve places of the pieces, each a dashed
// socket with its faint number, where the screen lays the piece of that number (cells 78 x 74 from
// x 2 and from 11 below the top, in rows of three).
void puzzleBoard(Canvas& c, const Args& a) {
    flatPanel(c, a);
    const Rgb line = Rgb::hex(0xc8a878);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 12; ++i) {
        const double x = 2 + 78 * (i % 3), y = H(c) - 299 + 74 * (i / 3);
        cairo_save(cr);
        const double dash[] = {6, 5};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_new_path(cr);
        cairo_rectangle(cr, x + 6, y + 6, 66, 62);
        c.setColor(line);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
        c.fontText(std::to_string(i + 1), x + 39, y + 37, 26, line.lighter(0.35), line, 1);
    }
}

// One piece of the 3 x 4 puzzle: a tile of a picture with a knob, numbered.
void puzzlePiece(Canvas& c, const Args& a) {
    const int n = static_cast<int>(argNumber(a, "n", 1));
    static const unsigned colors[] = {0xf29bb6, 0x9b7ee0, 0x6fd0f0, 0xa0c060, 0xf0a040, 0x66c05a};
    const Rgb base = Rgb::hex(colors[(n - 1) % 6]);
    const double m = 8;
    c.roundRect(m, m, W(c) - 2 * m, H(c) - 2 * m, 6, base, base.darker(0.5), 2.5);
    c.circle(W(c) - m, H(c) / 2, m, base, base.darker(0.5), 2.5);
    c.circle(W(c) / 2, m, m, base, base.darker(0.5), 2.5);
    c.fontText(std::to_string(n), W(c) / 2, H(c) / 2, H(c) * 0.4, white, ink, 2);
}

// A row of stars: "lit" of "count" coloured, the rest grey.
void starRow(Canvas& c, const Args& a) {
    const int count = static_cast<int>(argNumber(a, "count", 3)), lit = static_cast<int>(argNumber(a, "lit", count));
    const double step = W(c) / count, r = std::min(step, H(c)) * 0.46;
    for (int i = 0; i < count; ++i) {
        const bool on = i < lit;
        drawStar(c, step * (i + 0.5), H(c) / 2, r, r * 0.45, on ? gold : Rgb::hex(0x8a8a8a),
                 on ? goldDark : Rgb::hex(0x4a4a4a), 2.5);
    }
}

// A switch of the settings: a rounded track sunk into the board (the screen writes its word on it),
// and the knob, the only part that takes a tap: a big raised round button with grip lines that stands
// out past the track's edges, so that a thumb goes to it and not to the track. "pressed=1" draws the
// knob pushed in.
void toggle(Canvas& c, const Args& a) {
    const bool on = arg(a, "on") == "1";
    const std::string part = arg(a, "part", "track");
    if (part == "track") {
        const Rgb color = on ? green.darker(0.15) : Rgb::hex(0x8a8a8a);
        const double r = H(c) / 2 - 2;
        c.roundRect(2, 2, W(c) - 4, H(c) - 4, r, color, color.darker(0.5), 3);
        // The groove's inner shadow along its top edge.
        c.roundRect(6, 5, W(c) - 12, H(c) * 0.3, H(c) * 0.15, shadow, shadow, 0, 0.22);
        return;
    }
    const bool pressed = arg(a, "pressed") == "1";
    const double cx = W(c) / 2, radius = std::min(W(c), H(c)) / 2 - 4;
    const double cy = H(c) / 2 - 2 + (pressed ? 2 : 0);
    if (!pressed) {
        c.roundRect(cx - radius, cy + 4 - radius, 2 * radius, 2 * radius, radius, shadow, shadow, 0, 0.35);
    }
    // White with a blue ring: not a coin of the game's currencies, and plain on both faces.
    const Rgb ring = Rgb::hex(0x3d8fe0), face = pressed ? Rgb::hex(0xd8dde4) : Rgb::hex(0xffffff);
    c.circle(cx, cy, radius, ring, ink, 3);
    c.circle(cx, cy, radius * 0.74, face, ring.darker(0.4), 2);
    for (int i = -1; i <= 1; ++i) {
        const double x = cx + i * radius * 0.22;
        c.line(x, cy - radius * 0.3, x, cy + radius * 0.3, ring.darker(0.3), radius * 0.1);
    }
}

// A progress bar: frame or fill, for nine-slicing.
void progressBar(Canvas& c, const Args& a) {
    const Rgb color = colorArg(a, "color", 0x5cc33a);
    if (arg(a, "part") == "frame") {
        c.roundRect(1, 1, W(c) - 2, H(c) - 2, H(c) / 2 - 1, Rgb::hex(0x2b1d14), Rgb::hex(0xd9b27a), 2, 0.9);
    } else {
        c.roundRect(1, 1, W(c) - 2, H(c) - 2, H(c) / 2 - 1, color, color.darker(0.45), 1.5);
        c.roundRect(3, 2, W(c) - 6, (H(c) - 4) * 0.4, H(c) * 0.2, color.lighter(0.4), color.lighter(0.4), 0, 0.8);
    }
}

// A frame around something the code puts inside (a map miniature, a portrait): a rim, a clear middle.
void border(Canvas& c, const Args& a) {
    const Rgb rim = colorArg(a, "color", 0x8a5a34);
    const double t = argNumber(a, "rim", 10);
    c.roundRect(t / 2 + 1, t / 2 + 1, W(c) - t - 2, H(c) - t - 2, t * 1.2, rim, rim, 0, 0);
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_rectangle(cr, t / 2 + 1, t / 2 + 1, W(c) - t - 2, H(c) - t - 2);
    c.setColor(rim.darker(0.5));
    cairo_set_line_width(cr, t + 3);
    cairo_stroke_preserve(cr);
    c.setColor(rim);
    cairo_set_line_width(cr, t);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair<double, double>{t, t}, {W(c) - t, t}, {t, H(c) - t}, {W(c) - t, H(c) - t}})
        c.circle(x, y, t * 0.45, gold, goldDark, 1.5);
}

// A level button of the map: a round stone with a rim by kind (normal, boss, escort, gift), grey and
// with a lock when locked; the middle stays free for the level's number.
void levelButton(Canvas& c, const Args& a) {
    const std::string kind = arg(a, "kind", "normal");
    const bool locked = arg(a, "locked") == "1";
    const double cx = W(c) / 2, cy = H(c) / 2, r = std::min(cx, cy) - 4;
    Rgb rim = kind == "boss" ? Rgb::hex(0xc0392b) : kind == "escort" ? Rgb::hex(0xe86aa0)
            : kind == "gift" ? Rgb::hex(0xf2c230) : Rgb::hex(0x5cc33a);
    Rgb stone = Rgb::hex(0x8a6a4a);
    if (locked) {
        rim = Rgb::hex(0x8a8a8a);
        stone = Rgb::hex(0x5a5a5a);
    }
    c.ellipse(cx, cy + r * 0.12, r, r * 0.92, shadow, shadow, 0);
    c.circle(cx, cy, r * 0.92, rim, rim.darker(0.5), 3);
    c.circle(cx, cy, r * 0.7, stone, stone.darker(0.5), 2.5);
    if (kind == "boss") {
        c.polygon({{cx - r * 0.7, cy - r * 0.55}, {cx - r * 0.9, cy - r * 1.0}, {cx - r * 0.4, cy - r * 0.75}}, rim.lighter(0.3), ink, 2);
        c.polygon({{cx + r * 0.7, cy - r * 0.55}, {cx + r * 0.9, cy - r * 1.0}, {cx + r * 0.4, cy - r * 0.75}}, rim.lighter(0.3), ink, 2);
    } else if (kind == "escort") {
        drawIcon(c, "crown", cx, cy - r * 0.82, r * 0.5);
    } else if (kind == "gift") {
        drawIcon(c, "gift", cx + r * 0.7, cy - r * 0.7, r * 0.5);
    }
    if (locked)
        drawIcon(c, "lock", cx + r * 0.62, cy + r * 0.62, r * 0.55);
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Symbols of the screens (the battle's own are in PaintersUi.cpp).
void drawScreenIcon(Canvas& c, const std::string& icon, double x, double y, double s) {
    cairo_t* cr = c.cr();
    if (icon == "pig") {
        const Rgb pink = Rgb::hex(0xf49ab4), edge = Rgb::hex(0x8a3a5a);
        c.circle(x, y, s * 0.42, gold, goldDark, s * 0.05);
        c.ellipse(x, y + s * 0.02, s * 0.28, s * 0.22, pink, edge, s * 0.04);
        c.ellipse(x + s * 0.02, y + s * 0.06, s * 0.1, s * 0.07, pink.darker(0.15), edge, s * 0.03);
        c.circle(x - s * 0.1, y - s * 0.06, s * 0.03, ink, ink, 0);
        c.circle(x + s * 0.12, y - s * 0.06, s * 0.03, ink, ink, 0);
    } else if (icon == "gems2" || icon == "gems3" || icon == "pigs2" || icon == "pigs3") {
        // A heap: two or three of the symbol, the back ones smaller.
        const bool three = icon.back() == '3';
        const std::string one = icon.compare(0, 3, "gem") == 0 ? "gem" : "pig";
        if (three)
            drawIcon(c, one, x, y - s * 0.2, s * 0.55);
        drawIcon(c, one, x - s * 0.22, y + s * 0.1, s * 0.6);
        drawIcon(c, one, x + s * 0.22, y + s * 0.12, s * 0.62);
    } else if (icon == "power") {
        c.polygon({{x + s * 0.08, y - s * 0.45}, {x - s * 0.28, y + s * 0.05}, {x - s * 0.02, y + s * 0.05},
                   {x - s * 0.1, y + s * 0.45}, {x + s * 0.28, y - s * 0.08}, {x + s * 0.02, y - s * 0.08}},
                  Rgb::hex(0xffd83a), Rgb::hex(0x9a5a10), s * 0.05);
    } else if (icon == "video") {
        c.roundRect(x - s * 0.42, y - s * 0.3, s * 0.84, s * 0.6, s * 0.1, Rgb::hex(0x3a3a4a), white, s * 0.05);
        c.polygon({{x - s * 0.1, y - s * 0.16}, {x + s * 0.18, y}, {x - s * 0.1, y + s * 0.16}}, white, white, 0);
    } else if (icon == "gift") {
        c.roundRect(x - s * 0.36, y - s * 0.12, s * 0.72, s * 0.5, s * 0.05, red, red.darker(0.5), s * 0.04);
        c.roundRect(x - s * 0.42, y - s * 0.24, s * 0.84, s * 0.16, s * 0.04, red.lighter(0.2), red.darker(0.5), s * 0.04);
        c.roundRect(x - s * 0.07, y - s * 0.24, s * 0.14, s * 0.62, 0, gold, goldDark, s * 0.03);
        c.ellipse(x - s * 0.14, y - s * 0.32, s * 0.13, s * 0.08, gold, goldDark, s * 0.03);
        c.ellipse(x + s * 0.14, y - s * 0.32, s * 0.13, s * 0.08, gold, goldDark, s * 0.03);
    } else if (icon == "wheel") {
        c.circle(x, y, s * 0.42, gold, goldDark, s * 0.05);
        for (int i = 0; i < 6; ++i) {
            const double ang = i * M_PI / 3;
            c.line(x, y, x + std::cos(ang) * s * 0.4, y + std::sin(ang) * s * 0.4, goldDark, s * 0.04);
        }
        c.circle(x, y, s * 0.1, red, ink, s * 0.03);
    } else if (icon == "cart") {
        c.polygon({{x - s * 0.4, y - s * 0.3}, {x - s * 0.25, y - s * 0.3}, {x - s * 0.15, y + s * 0.15},
                   {x + s * 0.35, y + s * 0.15}, {x + s * 0.42, y - s * 0.2}, {x - s * 0.2, y - s * 0.2}},
                  Rgb::hex(0xffffff), ink, s * 0.05);
        c.circle(x - s * 0.1, y + s * 0.3, s * 0.08, ink, ink, 0);
        c.circle(x + s * 0.28, y + s * 0.3, s * 0.08, ink, ink, 0);
    } else if (icon == "helmet") {
        cairo_new_path(cr);
        cairo_arc(cr, x, y + s * 0.05, s * 0.36, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        c.setColor(Rgb::hex(0xc8ccd2));
        cairo_fill_preserve(cr);
        c.setColor(ink);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        c.roundRect(x - s * 0.4, y + s * 0.02, s * 0.8, s * 0.16, s * 0.05, Rgb::hex(0x9aa0a8), ink, s * 0.04);
        c.polygon({{x - s * 0.05, y - s * 0.3}, {x, y - s * 0.5}, {x + s * 0.05, y - s * 0.3}}, red, ink, s * 0.03);
    } else if (icon == "flask") {
        c.polygon({{x - s * 0.08, y - s * 0.4}, {x + s * 0.08, y - s * 0.4}, {x + s * 0.08, y - s * 0.1},
                   {x + s * 0.32, y + s * 0.35}, {x - s * 0.32, y + s * 0.35}, {x - s * 0.08, y - s * 0.1}},
                  Rgb::hex(0xdff4ff), ink, s * 0.05);
        c.polygon({{x - s * 0.2, y + s * 0.12}, {x + s * 0.2, y + s * 0.12}, {x + s * 0.3, y + s * 0.33},
                   {x - s * 0.3, y + s * 0.33}},
                  Rgb::hex(0x5cc33a), Rgb::hex(0x5cc33a), 0);
    } else if (icon == "back") {
        c.polygon({{x - s * 0.38, y}, {x - s * 0.05, y - s * 0.32}, {x - s * 0.05, y - s * 0.12}, {x + s * 0.36, y - s * 0.12},
                   {x + s * 0.36, y + s * 0.12}, {x - s * 0.05, y + s * 0.12}, {x - s * 0.05, y + s * 0.32}},
                  white, ink, s * 0.05);
    } else if (icon == "retry") {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, s * 0.28, -M_PI * 0.3, M_PI * 1.35);
        c.setColor(ink);
        cairo_set_line_width(cr, s * 0.16);
        cairo_stroke_preserve(cr);
        c.setColor(white);
        cairo_set_line_width(cr, s * 0.09);
        cairo_stroke(cr);
        const double ex = x + std::cos(-M_PI * 0.3) * s * 0.28, ey = y + std::sin(-M_PI * 0.3) * s * 0.28;
        c.polygon({{ex - s * 0.16, ey - s * 0.06}, {ex + s * 0.12, ey - s * 0.12}, {ex + s * 0.04, ey + s * 0.16}}, white,
                  ink, s * 0.04);
    } else if (icon == "return") {
        // A U-turn: the way back along the way come (back to the map, back to the start).
        cairo_new_path(cr);
        cairo_move_to(cr, x + s * 0.36, y + s * 0.3);
        cairo_line_to(cr, x + s * 0.36, y - s * 0.02);
        cairo_arc_negative(cr, x + s * 0.08, y - s * 0.02, s * 0.28, 0, -M_PI);
        cairo_line_to(cr, x - s * 0.2, y + s * 0.06);
        c.setColor(ink);
        cairo_set_line_width(cr, s * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        c.setColor(white);
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        c.polygon({{x - s * 0.42, y + s * 0.04}, {x + s * 0.02, y + s * 0.04}, {x - s * 0.2, y + s * 0.38}}, white, ink,
                  s * 0.05);
    } else if (icon == "map") {
        // A folded map with a red mark on a path.
        const Rgb paper = Rgb::hex(0xf6e6b4);
        const double top = y - s * 0.34, bottom = y + s * 0.34, fold = s * 0.26;
        for (int i = 0; i < 3; ++i) {
            const double x0 = x - s * 0.39 + i * fold, lift = i == 1 ? s * 0.06 : 0;
            c.polygon({{x0, top + (i == 1 ? 0 : lift + s * 0.06)},
                       {x0 + fold, top + (i == 1 ? s * 0.06 : 0)},
                       {x0 + fold, bottom - (i == 1 ? 0 : s * 0.06)},
                       {x0, bottom - (i == 1 ? s * 0.06 : 0)}},
                      i == 1 ? paper.darker(0.12) : paper, ink, s * 0.045);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, x - s * 0.3, y + s * 0.2);
        cairo_curve_to(cr, x - s * 0.1, y + s * 0.25, x - s * 0.05, y - s * 0.1, x + s * 0.2, y - s * 0.12);
        c.setColor(Rgb::hex(0x3d8fe0));
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        drawCross(c, x + s * 0.22, y - s * 0.13, s * 0.09, red, s * 0.06);
    } else if (icon == "arrowright") {
        c.polygon({{x + s * 0.38, y}, {x - s * 0.12, y - s * 0.4}, {x - s * 0.12, y + s * 0.4}}, gold, goldDark, s * 0.06);
    } else if (icon == "gear") {
        for (int i = 0; i < 8; ++i) {
            const double ang = i * M_PI / 4;
            c.line(x + std::cos(ang) * s * 0.2, y + std::sin(ang) * s * 0.2, x + std::cos(ang) * s * 0.42,
                   y + std::sin(ang) * s * 0.42, Rgb::hex(0x9aa0a8), s * 0.14);
        }
        c.circle(x, y, s * 0.28, Rgb::hex(0xc8ccd2), ink, s * 0.05);
        c.circle(x, y, s * 0.1, Rgb::hex(0x6a6a6a), ink, s * 0.03);
    } else if (icon == "calendar") {
        c.roundRect(x - s * 0.36, y - s * 0.3, s * 0.72, s * 0.66, s * 0.08, white, ink, s * 0.05);
        c.roundRect(x - s * 0.36, y - s * 0.3, s * 0.72, s * 0.18, s * 0.06, red, ink, s * 0.05);
        c.fontText("7", x, y + s * 0.1, s * 0.34, ink, white, 0);
    } else if (icon == "ticket") {
        c.roundRect(x - s * 0.42, y - s * 0.24, s * 0.84, s * 0.48, s * 0.08, Rgb::hex(0xffb84a), ink, s * 0.05);
        for (int i = -2; i <= 2; ++i)
            c.circle(x, y + i * s * 0.09, s * 0.025, ink, ink, 0);
    } else if (icon == "flag") {
        c.line(x - s * 0.25, y - s * 0.4, x - s * 0.25, y + s * 0.42, Rgb::hex(0x6b4a2a), s * 0.07);
        c.polygon({{x - s * 0.22, y - s * 0.4}, {x + s * 0.38, y - s * 0.24}, {x - s * 0.22, y - s * 0.06}}, red, ink,
                  s * 0.04);
    } else if (icon == "infinite") {
        cairo_new_path(cr);
        for (int i = 0; i <= 64; ++i) {
            const double t = i * 2 * M_PI / 64, d = 1 + std::sin(t) * std::sin(t);
            const double px = x + s * 0.42 * std::cos(t) / d, py = y + s * 0.42 * std::sin(t) * std::cos(t) / d;
            (i ? cairo_line_to : cairo_move_to)(cr, px, py);
        }
        c.setColor(Rgb::hex(0xffd83a));
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
    } else if (icon == "close") {
        c.circle(x, y, s * 0.42, red, white, s * 0.06);
        drawCross(c, x, y, s * 0.17, white, s * 0.1);
    } else if (icon == "plus") {
        c.circle(x, y, s * 0.42, green, white, s * 0.06);
        c.line(x - s * 0.2, y, x + s * 0.2, y, white, s * 0.11);
        c.line(x, y - s * 0.2, x, y + s * 0.2, white, s * 0.11);
    } else if (icon == "tick") {
        cairo_new_path(cr);
        cairo_move_to(cr, x - s * 0.32, y);
        cairo_line_to(cr, x - s * 0.08, y + s * 0.26);
        cairo_line_to(cr, x + s * 0.36, y - s * 0.3);
        c.setColor(Rgb::hex(0x1e6a10));
        cairo_set_line_width(cr, s * 0.2);
        cairo_stroke_preserve(cr);
        c.setColor(Rgb::hex(0x7aff5a));
        cairo_set_line_width(cr, s * 0.12);
        cairo_stroke(cr);
    } else if (icon == "chest") {
        c.roundRect(x - s * 0.4, y - s * 0.1, s * 0.8, s * 0.44, s * 0.05, Rgb::hex(0xb07840), ink, s * 0.04);
        c.roundRect(x - s * 0.4, y - s * 0.34, s * 0.8, s * 0.26, s * 0.1, Rgb::hex(0xc88a50), ink, s * 0.04);
        c.roundRect(x - s * 0.07, y - s * 0.14, s * 0.14, s * 0.16, s * 0.03, gold, goldDark, s * 0.03);
    } else if (icon == "puzzle") {
        c.roundRect(x - s * 0.3, y - s * 0.3, s * 0.6, s * 0.6, s * 0.06, Rgb::hex(0xb07ae0), ink, s * 0.04);
        c.circle(x + s * 0.3, y, s * 0.1, Rgb::hex(0xb07ae0), ink, s * 0.04);
        c.circle(x, y - s * 0.3, s * 0.1, Rgb::hex(0xb07ae0), ink, s * 0.04);
    } else if (icon == "music" || icon == "sound" || icon == "voice") {
        if (icon == "music") {
            c.line(x + s * 0.12, y - s * 0.38, x + s * 0.12, y + s * 0.2, ink, s * 0.07);
            c.line(x + s * 0.12, y - s * 0.38, x + s * 0.34, y - s * 0.28, ink, s * 0.07);
            c.ellipse(x - s * 0.02, y + s * 0.22, s * 0.16, s * 0.12, ink, ink, 0);
        } else {
            c.polygon({{x - s * 0.36, y - s * 0.12}, {x - s * 0.16, y - s * 0.12}, {x + s * 0.06, y - s * 0.32},
                       {x + s * 0.06, y + s * 0.32}, {x - s * 0.16, y + s * 0.12}, {x - s * 0.36, y + s * 0.12}},
                      ink, ink, 0);
            for (double r : {0.2, 0.32}) {
                cairo_new_path(cr);
                cairo_arc(cr, x + s * 0.06, y, s * r, -M_PI / 4, M_PI / 4);
                c.setColor(ink);
                cairo_set_line_width(cr, s * 0.05);
                cairo_stroke(cr);
            }
            if (icon == "voice")
                c.circle(x + s * 0.3, y - s * 0.3, s * 0.08, red, ink, s * 0.02);
        }
    } else if (icon == "info") {
        c.circle(x, y, s * 0.42, blue, white, s * 0.06);
        c.fontText("i", x, y, s * 0.5, white, ink, 0);
    } else if (icon == "trophy") {
        c.polygon({{x - s * 0.3, y - s * 0.36}, {x + s * 0.3, y - s * 0.36}, {x + s * 0.22, y}, {x, y + s * 0.1},
                   {x - s * 0.22, y}},
                  gold, goldDark, s * 0.05);
        c.roundRect(x - s * 0.06, y + s * 0.08, s * 0.12, s * 0.18, 0, gold, goldDark, s * 0.03);
        c.roundRect(x - s * 0.24, y + s * 0.26, s * 0.48, s * 0.12, s * 0.03, Rgb::hex(0x8a5a34), ink, s * 0.03);
    } else if (icon == "sword") {
        c.line(x - s * 0.3, y + s * 0.3, x + s * 0.34, y - s * 0.34, Rgb::hex(0xd8dde4), s * 0.12);
        c.line(x - s * 0.3, y + s * 0.3, x + s * 0.34, y - s * 0.34, ink, s * 0.02);
        c.line(x - s * 0.28, y + s * 0.06, x - s * 0.06, y + s * 0.28, goldDark, s * 0.1);
    } else if (icon == "target") {
        c.circle(x, y, s * 0.4, white, red, s * 0.08);
        c.circle(x, y, s * 0.22, red, red, 0);
        c.circle(x, y, s * 0.08, white, white, 0);
    } else if (icon == "heartplus") {
        drawIcon(c, "heart", x, y, s);
        c.fontText("+", x + s * 0.3, y - s * 0.3, s * 0.4, green, ink, 2);
    } else if (icon == "tower") {
        c.roundRect(x - s * 0.2, y - s * 0.3, s * 0.4, s * 0.66, s * 0.04, Rgb::hex(0xb8b0a0), ink, s * 0.04);
        for (int i = -1; i <= 1; ++i)
            c.roundRect(x + i * s * 0.14 - s * 0.06, y - s * 0.42, s * 0.12, s * 0.14, 0, Rgb::hex(0xb8b0a0), ink, s * 0.03);
        c.roundRect(x - s * 0.07, y + s * 0.12, s * 0.14, s * 0.24, s * 0.07, ink, ink, 0);
    } else if (icon == "cloud") {
        for (auto [dx, dy, r] : {std::tuple<double, double, double>{-0.2, 0.05, 0.2}, {0.05, -0.08, 0.26}, {0.25, 0.06, 0.18}})
            c.circle(x + dx * s, y + dy * s, r * s, white, Rgb::hex(0xb8c8d8), s * 0.03);
    } else if (icon == "hourglass") {
        c.polygon({{x - s * 0.26, y - s * 0.4}, {x + s * 0.26, y - s * 0.4}, {x, y}, {x + s * 0.26, y + s * 0.4},
                   {x - s * 0.26, y + s * 0.4}, {x, y}},
                  Rgb::hex(0xf0d890), ink, s * 0.05);
    } else {
        throw std::runtime_error("unknown icon " + icon);
    }
}

void registerScreenPainters(PainterTable& t) {
    t["dialog"] = dialog;
    t["word_button"] = wordButton;
    t["caption"] = caption;
    t["badge"] = badge;
    t["number"] = number;
    t["flat_panel"] = flatPanel;
    t["spark_bg"] = sparkBg;
    t["red_point"] = redPoint;
    t["portrait"] = portrait;
    t["tap_hand"] = tapHand;
    t["special_attack"] = specialAttack;
    t["chapter_picture"] = chapterPicture;
    t["wheel"] = wheel;
    t["puzzle_piece"] = puzzlePiece;
    t["puzzle_board"] = puzzleBoard;
    t["star_row"] = starRow;
    t["toggle"] = toggle;
    t["progress_bar"] = progressBar;
    t["border"] = border;
    t["icon_left"] = iconLeft;
    t["corner_ribbon"] = cornerRibbon;
    t["title_bar"] = titleBar;
    t["gap_caption"] = gapCaption;
    t["number_badge"] = numberBadge;
    t["seal"] = seal;
    t["burst"] = burst;
    t["pointer"] = pointer;
    t["level_button"] = levelButton;
}

} // namespace assetgen
