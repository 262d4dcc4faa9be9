/*
 * Provides a cairo ARGB canvas with shape, gradient and text drawing and PNG encoding. Text is
 * drawn in two ways: a built-in stroke font on a 4 by 6 grid with 2 units between glyphs, which
 * textWidth measures the same way, and a hinting-free bold sans face, which fontTextWidth and
 * wrapText measure on a shared 1 by 1 context. Every shape starts a new path, fills and then
 * outlines it, so no shape inherits the previous path.
 */
#include "Canvas.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

// Glyphs on a 4 x 6 grid (y down), each a list of polylines; -1 separates polylines.
const std::map<char, std::vector<int>>& glyphs() {
    // Built once, on the first call, and shared by every later lookup.
    static const std::map<char, std::vector<int>> table = {
        {'0', {0, 0, 4, 0, 4, 6, 0, 6, 0, 0, -1, 0, 6, 4, 0}},
        {'1', {1, 1, 2, 0, 2, 6, -1, 1, 6, 3, 6}},
        {'2', {0, 0, 4, 0, 4, 3, 0, 3, 0, 6, 4, 6}},
        {'3', {0, 0, 4, 0, 4, 6, 0, 6, -1, 1, 3, 4, 3}},
        {'4', {0, 0, 0, 3, 4, 3, -1, 3, 0, 3, 6}},
        {'5', {4, 0, 0, 0, 0, 3, 4, 3, 4, 6, 0, 6}},
        {'6', {4, 0, 0, 0, 0, 6, 4, 6, 4, 3, 0, 3}},
        {'7', {0, 0, 4, 0, 2, 6}},
        {'8', {0, 0, 4, 0, 4, 6, 0, 6, 0, 0, -1, 0, 3, 4, 3}},
        {'9', {4, 3, 0, 3, 0, 0, 4, 0, 4, 6, 0, 6}},
        {'A', {0, 6, 0, 2, 2, 0, 4, 2, 4, 6, -1, 0, 4, 4, 4}},
        {'B', {0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3, -1, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6, 0, 0}},
        {'C', {4, 0, 0, 0, 0, 6, 4, 6}},
        {'D', {0, 0, 3, 0, 4, 1, 4, 5, 3, 6, 0, 6, 0, 0}},
        {'E', {4, 0, 0, 0, 0, 6, 4, 6, -1, 0, 3, 3, 3}},
        {'F', {4, 0, 0, 0, 0, 6, -1, 0, 3, 3, 3}},
        {'G', {4, 0, 0, 0, 0, 6, 4, 6, 4, 3, 2, 3}},
        {'H', {0, 0, 0, 6, -1, 4, 0, 4, 6, -1, 0, 3, 4, 3}},
        {'I', {1, 0, 3, 0, -1, 2, 0, 2, 6, -1, 1, 6, 3, 6}},
        {'K', {0, 0, 0, 6, -1, 4, 0, 0, 3, 4, 6}},
        {'L', {0, 0, 0, 6, 4, 6}},
        {'M', {0, 6, 0, 0, 2, 3, 4, 0, 4, 6}},
        {'N', {0, 6, 0, 0, 4, 6, 4, 0}},
        {'O', {0, 0, 4, 0, 4, 6, 0, 6, 0, 0}},
        {'P', {0, 6, 0, 0, 4, 0, 4, 3, 0, 3}},
        {'R', {0, 6, 0, 0, 4, 0, 4, 3, 0, 3, 4, 6}},
        {'S', {4, 0, 0, 0, 0, 3, 4, 3, 4, 6, 0, 6}},
        {'T', {0, 0, 4, 0, -1, 2, 0, 2, 6}},
        {'U', {0, 0, 0, 6, 4, 6, 4, 0}},
        {'V', {0, 0, 2, 6, 4, 0}},
        {'W', {0, 0, 1, 6, 2, 3, 3, 6, 4, 0}},
        {'X', {0, 0, 4, 6, -1, 4, 0, 0, 6}},
        {'Y', {0, 0, 2, 3, 4, 0, -1, 2, 3, 2, 6}},
        {'Z', {0, 0, 4, 0, 0, 6, 4, 6}},
        {'/', {4, 0, 0, 6}},
        {'.', {2, 6, 2, 6}},
        {'+', {0, 3, 4, 3, -1, 2, 1, 2, 5}},
        {'x', {0, 1, 4, 5, -1, 4, 1, 0, 5}},
        {'!', {2, 0, 2, 4, -1, 2, 6, 2, 6}},
        {'?', {0, 0, 4, 0, 4, 3, 2, 3, 2, 4, -1, 2, 6, 2, 6}},
        {'-', {0, 3, 4, 3}},
        {'(', {3, 0, 1, 2, 1, 4, 3, 6}},
        {')', {1, 0, 3, 2, 3, 4, 1, 6}},
        {':', {2, 1, 2, 1, -1, 2, 5, 2, 5}},
        {'%', {0, 6, 4, 0, -1, 0, 0, 0, 1, -1, 4, 5, 4, 6}},
        {' ', {}},
    };
    return table;
}

const std::vector<int>& glyph(char c) {
    auto found = glyphs().find(c);
    if (found == glyphs().end())
        throw std::runtime_error(std::string("the stroke font has no glyph for '") + c + "'");
    return found->second;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // cairo's PNG stream callback; closure is the std::string that png() passes, and each chunk is
    // appended to it.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One font set-up for every text: no hinting, so glyph shapes do not depend on the size's pixel grid.
void useSansFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_size(cr, size);
}

cairo_t* measuringContext() {
    // A 1 by 1 surface is enough, because it is used only for text extents; the surface and
    // context are created once and shared by every measurement.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    return cr;
}

} // namespace

double fontTextWidth(const std::string& text, double size) {
    cairo_t* cr = measuringContext();
    // The shared context keeps the last size, so the font is set again on every call.
    useSansFont(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance width is returned, that is, how far the pen moves, not the inked extent.
    return extents.x_advance;
}

// Greedy wrapping: a word joins the line unless the joined line would exceed maxWidth. A single
// word wider than maxWidth still gets a line of its own. Runs of spaces collapse, because empty
// words are skipped.
std::vector<std::string> wrapText(const std::string& text, double size, double maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    std::string word;
    auto flushWord = [&]() {
        if (word.empty())
            return;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && fontTextWidth(candidate, size) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            flushWord();
        } else if (c == '\n') {
            flushWord();
            // A newline always ends a line, even an empty one, so a blank line in the text stays
            // blank.
            lines.push_back(line);
            line.clear();
        } else {
            word += c;
        }
    }
    flushWord();
    // A trailing empty line is dropped, so "ab\n" gives just ["ab"].
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

double textWidth(const std::string& text, double height) {
    double unit = height / 6.0;
    // Each glyph is 4 units wide with 2 between glyphs; height 12 gives a unit of 2, so "AB" is 2
    // * 8 + 1 * 4 = 20. The empty check keeps size() - 1 from wrapping around.
    return text.empty() ? 0 : text.size() * 4 * unit + (text.size() - 1) * 2 * unit;
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)) {
    // Round joins and caps also turn the tiny segments of stroke-font dots into round dots.
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    // A moved-from canvas holds null handles, so each one is checked before it is destroyed.
    if (_cr)
        cairo_destroy(_cr);
    if (_surface)
        cairo_surface_destroy(_surface);
}

Canvas::Canvas(Canvas&& other) noexcept
    : _width(other._width), _height(other._height), _surface(other._surface), _cr(other._cr) {
    other._surface = nullptr;
    other._cr = nullptr;
}

// The swap hands this canvas's old surface and context to other, and they are freed when other is
// destroyed.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
    std::swap(_width, other._width);
    std::swap(_height, other._height);
    std::swap(_surface, other._surface);
    std::swap(_cr, other._cr);
    return *this;
}

void Canvas::setColor(Rgb c, double alpha) { cairo_set_source_rgba(_cr, c.r, c.g, c.b, alpha); }

namespace {
// fill_preserve keeps the path so that the outline can be stroked along it; the stroke is centred
// on the edge, so half of the line covers the fill. A line of 0 or less fills only.
void fillAndStroke(Canvas& canvas, Rgb fill, Rgb outline, double line, double alpha = 1.0) {
    canvas.setColor(fill, alpha);
    if (line > 0) {
        cairo_fill_preserve(canvas.cr());
        canvas.setColor(outline, alpha);
        cairo_set_line_width(canvas.cr(), line);
        cairo_stroke(canvas.cr());
    } else {
        cairo_fill(canvas.cr());
    }
}
} // namespace

void Canvas::circle(double x, double y, double radius, Rgb fill, Rgb outline, double line) {
    cairo_new_path(_cr);
    // The new path above keeps cairo_arc from joining a leftover current point with a straight
    // line.
    cairo_arc(_cr, x, y, radius, 0, 2 * M_PI);
    fillAndStroke(*this, fill, outline, line);
}

void Canvas::ellipse(double x, double y, double rx, double ry, Rgb fill, Rgb outline, double line) {
    cairo_new_path(_cr);
    cairo_save(_cr);
    cairo_translate(_cr, x, y);
    // The scale applies only while the path is built; stroking happens after the restore, so the
    // outline keeps a uniform width.
    cairo_scale(_cr, rx, ry);
    cairo_arc(_cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(_cr);
    fillAndStroke(*this, fill, outline, line);
}

void Canvas::roundRect(double x, double y, double w, double h, double r, Rgb fill, Rgb outline, double line,
                       double alpha) {
    // The radius is clamped to half the shorter side; for example, w 40, h 10 and r 8 give r 5.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_path(_cr);
    // The four corner arcs, starting at the top right, are joined by cairo with straight sides.
    cairo_arc(_cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(_cr);
    fillAndStroke(*this, fill, outline, line, alpha);
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& points, Rgb fill, Rgb outline, double line) {
    cairo_new_path(_cr);
    for (size_t i = 0; i < points.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(_cr, points[i].first, points[i].second);
    cairo_close_path(_cr);
    fillAndStroke(*this, fill, outline, line);
}

void Canvas::line(double x1, double y1, double x2, double y2, Rgb color, double width, double alpha) {
    cairo_new_path(_cr);
    cairo_move_to(_cr, x1, y1);
    cairo_line_to(_cr, x2, y2);
    setColor(color, alpha);
    cairo_set_line_width(_cr, width);
    cairo_stroke(_cr);
}

void Canvas::ring(double x, double y, double radius, Rgb color, double width, double alpha) {
    cairo_new_path(_cr);
    cairo_arc(_cr, x, y, radius, 0, 2 * M_PI);
    setColor(color, alpha);
    cairo_set_line_width(_cr, width);
    cairo_stroke(_cr);
}

void Canvas::radialGlow(double x, double y, double radius, Rgb c, double alpha) {
    // The glow fades from alpha at the centre to fully transparent at radius.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, c.r, c.g, c.b, 0);
    cairo_new_path(_cr);
    cairo_arc(_cr, x, y, radius, 0, 2 * M_PI);
    cairo_set_source(_cr, pattern);
    cairo_fill(_cr);
    cairo_pattern_destroy(pattern);
}

void Canvas::verticalGradientRect(double x, double y, double w, double h, Rgb top, Rgb bottom) {
    // The gradient runs along y only, from top at y to bottom at y + h.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r, bottom.g, bottom.b);
    cairo_new_path(_cr);
    cairo_rectangle(_cr, x, y, w, h);
    cairo_set_source(_cr, pattern);
    cairo_fill(_cr);
    cairo_pattern_destroy(pattern);
}

void Canvas::eyes(double x, double y, double size, double spacing) {
    for (double dx : {-spacing / 2, spacing / 2}) {
        // A white ball with a dark rim, then a solid pupil of half the size shifted 0.35 size
        // toward +x.
        circle(x + dx, y, size, Rgb::hex(0xffffff), Rgb::hex(0x202020), size * 0.25);
        circle(x + dx + size * 0.35, y, size * 0.5, Rgb::hex(0x141414), Rgb::hex(0x141414), 0);
    }
}

void Canvas::text(const std::string& text, double cx, double cy, double height, Rgb fill, Rgb outline, double weight,
                  double edge) {
    const double unit = height / 6.0;
    const double left = cx - textWidth(text, height) / 2;
    const double top = cy - height / 2;
    auto path = [&]() {
        cairo_new_path(_cr);
        for (size_t i = 0; i < text.size(); ++i) {
            const std::vector<int>& g = glyph(text[i]);
            // Each glyph advances 6 units (4 wide plus 2 apart), which matches textWidth, so the
            // text is centred on cx.
            const double gx = left + i * 6 * unit;
            bool start = true;
            for (size_t k = 0; k + 1 < g.size();) {
                // A -1 ends the current polyline, and the next pair starts a new one.
                if (g[k] == -1) {
                    start = true;
                    ++k;
                    continue;
                }
                double px = gx + g[k] * unit, py = top + g[k + 1] * unit;
                if (start) {
                    cairo_move_to(_cr, px, py);
                    // A polyline that starts with the same point twice gets a 0.01-long segment,
                    // so that the round cap draws a dot there.
                    if (k + 3 < g.size() && g[k + 2] == g[k] && g[k + 3] == g[k + 1])
                        cairo_line_to(_cr, px + 0.01, py); // a dot
                } else {
                    cairo_line_to(_cr, px, py);
                }
                start = false;
                k += 2;
            }
        }
    };
    // The path is built twice because each stroke consumes it: first the wider outline stroke,
    // then the fill stroke over it.
    path();
    setColor(outline);
    cairo_set_line_width(_cr, height * weight + height * edge);
    cairo_stroke(_cr);
    path();
    setColor(fill);
    cairo_set_line_width(_cr, height * weight);
    cairo_stroke(_cr);
}

void Canvas::fontText(const std::string& text, double x, double y, double size, Rgb fill, Rgb outline,
                      double outlineWidth, double anchorX) {
    useSansFont(_cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(_cr, text.c_str(), &extents);
    // Centre on the cap height of the face (about 0.73 of the size) so that lines sit alike.
    const double left = x - extents.x_advance * anchorX;
    const double baseline = y + size * 0.365;
    cairo_new_path(_cr);
    cairo_move_to(_cr, left, baseline);
    cairo_text_path(_cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(outline);
        // The width is doubled because half of the stroke is covered by the fill drawn next.
        cairo_set_line_width(_cr, outlineWidth * 2);
        cairo_stroke_preserve(_cr);
    }
    setColor(fill);
    cairo_fill(_cr);
}

void Canvas::clear() {
    cairo_save(_cr);
    // The operator change stays inside save and restore, so later drawing uses the usual operator
    // again.
    cairo_set_operator(_cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

void Canvas::blit(const Canvas& source, int x, int y) {
    // The flush makes the source's drawing available before its pixels are read.
    cairo_surface_flush(source._surface);
    cairo_save(_cr);
    cairo_set_source_surface(_cr, source._surface, x, y);
    // The rectangle limits the fill to the source's own area at x, y; restore resets the source
    // afterwards.
    cairo_rectangle(_cr, x, y, source._width, source._height);
    cairo_fill(_cr);
    cairo_restore(_cr);
}

std::string Canvas::png() const {
    // Pending drawing is flushed before encoding, and an encoding failure throws instead of
    // returning partial bytes.
    cairo_surface_flush(_surface);
    std::string bytes;
    if (cairo_surface_write_to_png_stream(_surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

} // namespace assetgen
