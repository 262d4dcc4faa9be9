/*
 * Defines the constant Vec3 and Vec4 vectors, the cross product in two forms and in-place
 * normalization of a Vec3.
 */
#include "math/Vec3.h"

#include "math/Vec4.h"

namespace cocos2d {

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

const Vec4 Vec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::ONE(1.0f, 1.0f, 1.0f, 1.0f);

void Vec3::cross(const Vec3& v) {
    // Passing this as dst is sound, because all three components go into locals before set writes
    // any of them.
    cross(*this, v, this);
}

void Vec3::cross(const Vec3& v1, const Vec3& v2, Vec3* dst) {
    float cx = v1.y * v2.z - v1.z * v2.y;
    float cy = v1.z * v2.x - v1.x * v2.z;
    float cz = v1.x * v2.y - v1.y * v2.x;
    dst->set(cx, cy, cz);
}

void Vec3::normalize() {
    float n = lengthSquared();
    if (n == 1.0f)
        return;
    n = std::sqrt(n);
    // A length below MATH_TOLERANCE leaves the vector unchanged instead of dividing by nearly
    // zero.
    if (n < MATH_TOLERANCE)
        return;
    x /= n;
    y /= n;
    z /= n;
}

} // namespace cocos2d
