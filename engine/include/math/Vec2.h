/*
 * Vec2 is a two-float value type for points and directions. In-place members such as add, scale
 * and negate change it, operators return new vectors, and the static three-argument forms write
 * into dst. Geometry helpers cover angles, rotation, projection and line and segment tests. Point
 * is the same type under another name, and the free ccp functions forward to the members, so
 * old-style and member calls give the same results.
 */
#pragma once
// A 2D vector or point in points (y up), with the engine's operations and named constants.

#include <cmath>
#include <functional>

#include "math/MathBase.h"

namespace cocos2d {

class Size;

class Vec2 {
public:
    float x;
    float y;

    Vec2() : x(0.0f), y(0.0f) {}
    Vec2(float xx, float yy) : x(xx), y(yy) {}
    // Reads two floats from array, so the pointer must reach that far.
    explicit Vec2(const float* array) : x(array[0]), y(array[1]) {}
    // Builds the vector from p1 to p2: Vec2(Vec2(1, 1), Vec2(4, 5)) gives (3, 4).
    Vec2(const Vec2& p1, const Vec2& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}
    Vec2(const Vec2&) = default;
    Vec2& operator=(const Vec2&) = default;

    // Exact comparisons, so a vector left with rounding noise counts as neither zero nor one.
    bool isZero() const { return x == 0.0f && y == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f; }

    static float angle(const Vec2& v1, const Vec2& v2);

    void add(const Vec2& v) {
        x += v.x;
        y += v.y;
    }
    static void add(const Vec2& v1, const Vec2& v2, Vec2* dst);
    void clamp(const Vec2& min, const Vec2& max);
    static void clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst);

    float distance(const Vec2& v) const;
    // Skips the square root; this is enough for comparing distances, since squaring keeps the
    // order of non-negative lengths.
    float distanceSquared(const Vec2& v) const {
        float dx = v.x - x;
        float dy = v.y - y;
        return dx * dx + dy * dy;
    }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    static float dot(const Vec2& v1, const Vec2& v2) { return v1.x * v2.x + v1.y * v2.y; }
    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    void negate() {
        x = -x;
        y = -y;
    }
    void normalize();
    Vec2 getNormalized() const;
    void scale(float scalar) {
        x *= scalar;
        y *= scalar;
    }
    void scale(const Vec2& scale) {
        x *= scale.x;
        y *= scale.y;
    }
    /** Rotates about point by angle radians, counter-clockwise for a positive angle. */
    void rotate(const Vec2& point, float angle);
    void set(float xx, float yy) {
        x = xx;
        y = yy;
    }
    void set(const float* array) {
        x = array[0];
        y = array[1];
    }
    void set(const Vec2& v) { *this = v; }
    // Same rule as the two-point constructor: the vector from p1 to p2.
    void set(const Vec2& p1, const Vec2& p2) {
        x = p2.x - p1.x;
        y = p2.y - p1.y;
    }
    void setZero() { x = y = 0.0f; }
    void subtract(const Vec2& v) {
        x -= v.x;
        y -= v.y;
    }
    static void subtract(const Vec2& v1, const Vec2& v2, Vec2* dst);
    void smooth(const Vec2& target, float elapsedTime, float responseTime);

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2& operator+=(const Vec2& v) {
        add(v);
        return *this;
    }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2& operator-=(const Vec2& v) {
        subtract(v);
        return *this;
    }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2& operator*=(float s) {
        scale(s);
        return *this;
    }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Orders by x, and by y only on a tie, so Vec2 can key sorted containers; (1, 5) < (2, 0)
    // because x decides first.
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }
    bool operator>(const Vec2& v) const { return x == v.x ? y > v.y : x > v.x; }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return x != v.x || y != v.y; }

    void setPoint(float xx, float yy) { set(xx, yy); }
    bool equals(const Vec2& target) const;
    bool fuzzyEquals(const Vec2& target, float variance) const;
    float getLength() const { return length(); }
    float getLengthSq() const { return lengthSquared(); }
    float getDistanceSq(const Vec2& other) const { return distanceSquared(other); }
    float getDistance(const Vec2& other) const { return distance(other); }
    /** Angle of this vector against the x axis, in radians. */
    float getAngle() const { return std::atan2(y, x); }
    /** Signed angle from this vector to other, in radians. */
    float getAngle(const Vec2& other) const;
    // The z part of the 3D cross product: (1, 0) cross (0, 1) is 1, positive when other lies
    // counter-clockwise within half a turn.
    float cross(const Vec2& other) const { return x * other.y - y * other.x; }
    // Turns by 90 degrees counter-clockwise: (1, 0) gives (0, 1), while getRPerp turns the other
    // way and gives (0, -1).
    Vec2 getPerp() const { return Vec2(-y, x); }
    Vec2 getMidpoint(const Vec2& other) const { return Vec2((x + other.x) / 2.0f, (y + other.y) / 2.0f); }
    Vec2 getClampPoint(const Vec2& minInclusive, const Vec2& maxInclusive) const;
    // Applies function to each part separately; a flooring function turns (1.5, -1.5) into (1,
    // -2).
    Vec2 compOp(std::function<float(float)> function) const { return Vec2(function(x), function(y)); }
    Vec2 getRPerp() const { return Vec2(y, -x); }
    // Scales other by dot(other) over other's squared length, so other must not be zero; (3, 4)
    // projected onto (1, 0) gives (3, 0).
    Vec2 project(const Vec2& other) const { return other * (dot(other) / other.dot(other)); }
    /** Complex multiplication: rotates this vector by other's angle and scales by its length. */
    Vec2 rotate(const Vec2& other) const { return Vec2(x * other.x - y * other.y, x * other.y + y * other.x); }
    // Multiplies by other's conjugate, which undoes rotate when other is a unit vector: (0,
    // 1).unrotate((0, 1)) gives (1, 0).
    Vec2 unrotate(const Vec2& other) const { return Vec2(x * other.x + y * other.y, y * other.x - x * other.y); }
    // Alpha 0 gives this vector and 1 gives other, while values outside 0..1 extrapolate; (0,
    // 0).lerp((10, 0), 0.25) gives (2.5, 0).
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.f - alpha) + other * alpha; }
    /** This point turned about pivot by angle radians, counter-clockwise for a positive angle. */
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;

    // Unit vector at a radians: forAngle(0) gives (1, 0).
    static Vec2 forAngle(const float a) { return Vec2(std::cos(a), std::sin(a)); }
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S = nullptr,
                                float* T = nullptr);
    static bool isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    static bool isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    static bool isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S = nullptr,
                                 Vec2* E = nullptr);
    static bool isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);
    static Vec2 getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D);

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;

private:
    static bool crossProduct2Vector(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T);
};

// Lets the scalar come first, so 2 * v equals v * 2.
inline Vec2 operator*(float x, const Vec2& v) {
    return Vec2(v.x * x, v.y * x);
}

// Point and Vec2 name one type, so the two spellings mix freely.
typedef Vec2 Point;

// The 2.x helper functions that game code still calls.
inline Vec2 ccp(float x, float y) {
    return Vec2(x, y);
}
inline Vec2 ccpAdd(const Vec2& a, const Vec2& b) {
    return a + b;
}
inline Vec2 ccpSub(const Vec2& a, const Vec2& b) {
    return a - b;
}
inline Vec2 ccpMult(const Vec2& v, float s) {
    return v * s;
}
inline Vec2 ccpNeg(const Vec2& v) {
    return -v;
}
// Like the other ccp helpers, this only forwards to the member, so both give identical results.
inline float ccpDot(const Vec2& a, const Vec2& b) {
    return a.dot(b);
}
inline float ccpCross(const Vec2& a, const Vec2& b) {
    return a.cross(b);
}
inline float ccpLength(const Vec2& v) {
    return v.getLength();
}
inline float ccpLengthSQ(const Vec2& v) {
    return v.getLengthSq();
}
inline float ccpDistance(const Vec2& a, const Vec2& b) {
    return a.getDistance(b);
}
inline float ccpDistanceSQ(const Vec2& a, const Vec2& b) {
    return a.getDistanceSq(b);
}
inline Vec2 ccpNormalize(const Vec2& v) {
    return v.getNormalized();
}
inline Vec2 ccpMidpoint(const Vec2& a, const Vec2& b) {
    return a.getMidpoint(b);
}
inline Vec2 ccpForAngle(float a) {
    return Vec2::forAngle(a);
}
// Radians from atan2, in the range -pi..pi: (0, 1) gives about 1.5708.
inline float ccpToAngle(const Vec2& v) {
    return v.getAngle();
}
inline Vec2 ccpRotateByAngle(const Vec2& v, const Vec2& pivot, float angle) {
    return v.rotateByAngle(pivot, angle);
}
inline Vec2 ccpPerp(const Vec2& v) {
    return v.getPerp();
}
inline Vec2 ccpRPerp(const Vec2& v) {
    return v.getRPerp();
}
// Alpha 0 gives a and 1 gives b.
inline Vec2 ccpLerp(const Vec2& a, const Vec2& b, float alpha) {
    return a.lerp(b, alpha);
}
inline bool ccpFuzzyEqual(const Vec2& a, const Vec2& b, float variance) {
    return a.fuzzyEquals(b, variance);
}

} // namespace cocos2d
