/*
 * Holds four public float components and does component-wise arithmetic on them; each operator
 * returns a new Vec4 and leaves both operands unchanged.
 */
#pragma once
// A 4D vector, used for homogeneous points in matrix products.

#include "math/MathBase.h"

namespace cocos2d {

class Vec4 {
public:
    float x;
    float y;
    float z;
    float w;

    Vec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // Reads a[0] to a[3], so a must point at four or more floats.
    explicit Vec4(const float* a) : x(a[0]), y(a[1]), z(a[2]), w(a[3]) {}

    void set(float xx, float yy, float zz, float ww) {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    // All four components count, w included: (1,2,3,1)·(4,5,6,1) = 4+10+18+1 = 33.
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    // Exact comparison with no tolerance: -0.0f equals 0.0f, and a NaN component makes vectors
    // unequal.
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    static const Vec4 ZERO;
    static const Vec4 ONE;
};

} // namespace cocos2d
