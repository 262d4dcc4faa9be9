/*
 * Size stores a width and height as floats and converts both ways with Vec2, so a size can be
 * passed where a point is expected. Rect joins a Vec2 origin with a Size, and all its edge getters
 * are derived from those two. The == operators compare floats exactly, while equals gives the
 * tolerant comparison, which suits values that come out of arithmetic. Nothing rejects negative
 * sizes; with one, a getMax returns less than the matching getMin.
 */
#pragma once
// Size and Rect in points.

#include "math/Vec2.h"

namespace cocos2d {

class Size {
public:
    float width;
    float height;

    Size() : width(0), height(0) {}
    Size(float w, float h) : width(w), height(h) {}
    Size(const Size&) = default;
    Size& operator=(const Size&) = default;
    // Explicit, so a Vec2 becomes a Size only when asked; the conversion to Vec2 below is
    // implicit.
    explicit Size(const Vec2& point) : width(point.x), height(point.y) {}
    operator Vec2() const { return Vec2(width, height); }
    Size& operator=(const Vec2& point) {
        setSize(point.x, point.y);
        return *this;
    }
    Size operator+(const Size& right) const { return Size(width + right.width, height + right.height); }
    Size operator-(const Size& right) const { return Size(width - right.width, height - right.height); }
    // Both sides scale together: Size(10, 4) * 0.5f gives (5, 2), and Size(10, 4) / 2 gives the
    // same.
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    // Exact float comparison, unlike equals.
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }
    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    /** Equal within the float epsilon. */
    bool equals(const Size& target) const;

    static const Size ZERO;
};

class Rect {
public:
    Vec2 origin;
    Size size;

    // Origin and size both start at zero through their own default constructors.
    Rect() {}
    Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}
    Rect(const Rect&) = default;
    Rect& operator=(const Rect&) = default;

    void setRect(float x, float y, float width, float height) {
        origin.set(x, y);
        size.setSize(width, height);
    }
    float getMinX() const { return origin.x; }
    // The mid getters add half the size to the origin: Rect(10, 0, 6, 4) gives min x 10, mid x 13
    // and max x 16.
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const Rect& rect) const;
    /** Inclusive on all four edges. */
    bool containsPoint(const Vec2& point) const;
    bool intersectsRect(const Rect& rect) const;
    bool intersectsCircle(const Vec2& center, float radius) const;
    Rect unionWithRect(const Rect& rect) const;
    void merge(const Rect& rect);
    // Exact on all four floats, through the exact Vec2 and Size operators.
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }

    static const Rect ZERO;
};

} // namespace cocos2d
