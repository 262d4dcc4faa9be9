/*
 * Vec3 is a three-float value type with the same split as Vec2: in-place members change the
 * vector, operators return new ones, and static forms write into dst. The equality operators
 * compare floats exactly. operator< orders by x, then y, then z, so a Vec3 can key sorted
 * containers. getNormalized and lerp build on normalize and the operators, so they leave the
 * original vector as it was.
 */
#pragma once
// A 3D vector: node positions with a z part, 3D rotation angles, scale triples.

#include <cmath>

#include "math/MathBase.h"

namespace cocos2d {

class Vec3 {
public:
    float x;
    float y;
    float z;

    Vec3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
    explicit Vec3(const float* array) : x(array[0]), y(array[1]), z(array[2]) {}
    // The vector from p1 to p2: (1, 1, 1) to (2, 3, 4) gives (1, 2, 3).
    Vec3(const Vec3& p1, const Vec3& p2) : x(p2.x - p1.x), y(p2.y - p1.y), z(p2.z - p1.z) {}
    Vec3(const Vec3&) = default;
    Vec3& operator=(const Vec3&) = default;

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }
    void add(const Vec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void add(float xx, float yy, float zz) {
        x += xx;
        y += yy;
        z += zz;
    }
    void cross(const Vec3& v);
    static void cross(const Vec3& v1, const Vec3& v2, Vec3* dst);
    // distanceSquared plus one square root; compare squared distances where only order matters.
    float distance(const Vec3& v) const { return std::sqrt(distanceSquared(v)); }
    float distanceSquared(const Vec3& v) const {
        float dx = v.x - x, dy = v.y - y, dz = v.z - z;
        return dx * dx + dy * dy + dz * dz;
    }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& v1, const Vec3& v2) { return v1.dot(v2); }
    float length() const { return std::sqrt(lengthSquared()); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    void negate() {
        x = -x;
        y = -y;
        z = -z;
    }
    void normalize();
    // Normalizes a copy, so this vector keeps its value.
    Vec3 getNormalized() const {
        Vec3 v(*this);
        v.normalize();
        return v;
    }
    void scale(float scalar) {
        x *= scalar;
        y *= scalar;
        z *= scalar;
    }
    void set(float xx, float yy, float zz) {
        x = xx;
        y = yy;
        z = zz;
    }
    void set(const float* array) {
        x = array[0];
        y = array[1];
        z = array[2];
    }
    void set(const Vec3& v) { *this = v; }
    void set(const Vec3& p1, const Vec3& p2) {
        x = p2.x - p1.x;
        y = p2.y - p1.y;
        z = p2.z - p1.z;
    }
    void setZero() { x = y = z = 0.0f; }
    void subtract(const Vec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    // The three differences are computed before set stores them, so dst may be the same object as
    // v1 or v2.
    static void subtract(const Vec3& v1, const Vec3& v2, Vec3* dst) { dst->set(v1.x - v2.x, v1.y - v2.y, v1.z - v2.z); }
    // Alpha 0 gives this vector and 1 gives target: (0, 0, 0).lerp((4, 8, 0), 0.5) gives (2, 4,
    // 0).
    Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.f - alpha) + target * alpha; }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3& operator+=(const Vec3& v) {
        add(v);
        return *this;
    }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3& operator-=(const Vec3& v) {
        subtract(v);
        return *this;
    }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3& operator*=(float s) {
        scale(s);
        return *this;
    }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    // Each part decides only on a tie in the one before: (1, 5, 0) < (1, 6, -9) because x ties and
    // y decides.
    bool operator<(const Vec3& rhs) const {
        if (x != rhs.x)
            return x < rhs.x;
        if (y != rhs.y)
            return y < rhs.y;
        return z < rhs.z;
    }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

// Scalar-first form that forwards to v * x, so 2 * v equals v * 2.
inline Vec3 operator*(float x, const Vec3& v) {
    return v * x;
}

} // namespace cocos2d
