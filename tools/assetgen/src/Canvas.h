#pragma once
// A drawing surface over Cairo (premultiplied ARGB) with the few shapes the painters need, and PNG
// output into memory. Colours are 0xRRGGBB with a separate alpha.
#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb hex(unsigned value) {
        return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
    }
    Rgb lighter(double amount) const { return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount}; }
    Rgb darker(double amount) const { return {r * (1 - amount), g * (1 - amount), b * (1 - amount)}; }
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int width() const { return _width; }
    int height() const { return _height; }
    cairo_t* cr() { return _cr; }
    cairo_surface_t* surface() { return _surface; }

    void setColor(Rgb color, double alpha = 1.0);
    void circle(double x, double y, double radius, Rgb fill, Rgb outline, double line = 3);
    void ellipse(double x, double y, double rx, double ry, Rgb fill, Rgb outline, double line = 3);
    void roundRect(double x, double y, double w, double h, double radius, Rgb fill, Rgb outline, double line = 3,
                   double alpha = 1.0);
    void polygon(const std::vector<std::pair<double, double>>& points, Rgb fill, Rgb outline, double line = 3);
    void line(double x1, double y1, double x2, double y2, Rgb color, double width, double alpha = 1.0);
    void ring(double x, double y, double radius, Rgb color, double width, double alpha = 1.0);
    void radialGlow(double x, double y, double radius, Rgb color, double alpha);
    void verticalGradientRect(double x, double y, double w, double h, Rgb top, Rgb bottom);
    // Eyes looking towards +x (monsters face right).
    void eyes(double x, double y, double size, double spacing);
    // Text in the built-in stroke font, centred on (x, y); height is the cap height. weight is the
    // stroke's width and edge the outline's width around it, both as fractions of the height.
    void text(const std::string& text, double x, double y, double height, Rgb fill, Rgb outline, double weight = 0.22,
              double edge = 0.16);
    // Text in the sans-serif face (bold) with an outline, on the baseline-independent centre line y;
    // anchorX 0 puts the text's left end at x, 0.5 its middle, 1 its right end.
    void fontText(const std::string& text, double x, double y, double size, Rgb fill, Rgb outline,
                  double outlineWidth, double anchorX = 0.5);
    void clear();
    // Copies another canvas into this one with its top-left corner at (x, y).
    void blit(const Canvas& source, int x, int y);

    std::string png() const;

private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

// Width of a text in the stroke font at the given cap height.
double textWidth(const std::string& text, double height);
// Width of a text in the sans-serif face at the given size.
double fontTextWidth(const std::string& text, double size);
// The text broken into lines no wider than maxWidth at that size (words are never split).
std::vector<std::string> wrapText(const std::string& text, double size, double maxWidth);

} // namespace assetgen
