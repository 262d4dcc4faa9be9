/*
 * 2D vector operations plus tests on lines and segments. Each line is given by two points, A-B and
 * C-D. crossProduct2Vector solves for the parameter S along AB and T along CD. The intersection,
 * parallel and overlap tests build on that result after rejecting degenerate lines whose two
 * points coincide. Equality uses FLT_EPSILON per component, while the fuzzy test takes its
 * tolerance from the caller.
 */
#include "math/Vec2.h"

#include <algorithm>
#include <cfloat>

namespace cocos2d {

const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

float Vec2::angle(const Vec2& v1, const Vec2& v2) {
    // Returns an unsigned angle in [0, pi]. MATH_FLOAT_SMALL keeps atan2's first argument
    // positive, so parallel vectors give about 0 and opposite vectors about pi.
    float dz = v1.x * v2.y - v1.y * v2.x;
    return std::atan2(std::fabs(dz) + MATH_FLOAT_SMALL, dot(v1, v2));
}

void Vec2::add(const Vec2& v1, const Vec2& v2, Vec2* dst) {
    dst->x = v1.x + v2.x;
    dst->y = v1.y + v2.y;
}

void Vec2::clamp(const Vec2& min, const Vec2& max) {
    x = std::min(std::max(x, min.x), max.x);
    y = std::min(std::max(y, min.y), max.y);
}

void Vec2::clamp(const Vec2& v, const Vec2& min, const Vec2& max, Vec2* dst) {
    *dst = v;
    dst->clamp(min, max);
}

float Vec2::distance(const Vec2& v) const {
    return std::sqrt(distanceSquared(v));
}

void Vec2::normalize() {
    float n = x * x + y * y;
    // A vector already of unit length returns before the square root.
    if (n == 1.0f)
        return;
    n = std::sqrt(n);
    // Near-zero vectors are left unchanged rather than divided by almost zero.
    if (n < MATH_TOLERANCE)
        return;
    x /= n;
    y /= n;
}

Vec2 Vec2::getNormalized() const {
    Vec2 v(*this);
    v.normalize();
    return v;
}

void Vec2::rotate(const Vec2& point, float angle) {
    float sinAngle = std::sin(angle);
    float cosAngle = std::cos(angle);
    float tempX = x - point.x;
    float tempY = y - point.y;
    x = tempX * cosAngle - tempY * sinAngle + point.x;
    // Rotates counter-clockwise about point by angle radians. For example, (1, 0) rotated about
    // the origin by pi/2 gives about (0, 1).
    y = tempY * cosAngle + tempX * sinAngle + point.y;
}

void Vec2::subtract(const Vec2& v1, const Vec2& v2, Vec2* dst) {
    dst->x = v1.x - v2.x;
    dst->y = v1.y - v2.y;
}

void Vec2::smooth(const Vec2& target, float elapsedTime, float responseTime) {
    // Moves the fraction elapsed/(elapsed + response) of the way to the target; for example,
    // elapsed 1 with response 3 moves 25%. A non-positive elapsed time leaves the vector
    // unchanged.
    if (elapsedTime > 0)
        *this += (target - *this) * (elapsedTime / (elapsedTime + responseTime));
}

bool Vec2::equals(const Vec2& target) const {
    return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
}

bool Vec2::fuzzyEquals(const Vec2& b, float var) const {
    // The tolerance var applies on each axis and includes its bounds.
    return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
}

float Vec2::getAngle(const Vec2& other) const {
    Vec2 a2 = getNormalized();
    Vec2 b2 = other.getNormalized();
    // A signed angle from this vector to other, in (-pi, pi]. Values within FLT_EPSILON of zero
    // are returned as exactly 0.
    float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < FLT_EPSILON)
        return 0.f;
    return angle;
}

Vec2 Vec2::getClampPoint(const Vec2& minInclusive, const Vec2& maxInclusive) const {
    return Vec2(std::min(std::max(x, minInclusive.x), maxInclusive.x),
                std::min(std::max(y, minInclusive.y), maxInclusive.y));
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    Vec2 r(*this);
    r.rotate(pivot, angle);
    return r;
}

// Solves A + S*(B-A) = C + T*(D-C); false when the lines are parallel.
bool Vec2::crossProduct2Vector(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T) {
    const float BAx = B.x - A.x, BAy = B.y - A.y;
    const float DCx = D.x - C.x, DCy = D.y - C.y;
    const float ACx = A.x - C.x, ACy = A.y - C.y;
    // The cross product of DC and BA; zero means the lines are parallel.
    const float denom = DCy * BAx - DCx * BAy;
    // The numerators are written even for parallel lines, so callers can see when both are zero,
    // which means A lies on CD and the lines are collinear.
    if (S)
        *S = DCx * ACy - DCy * ACx;
    if (T)
        *T = BAx * ACy - BAy * ACx;
    if (denom == 0)
        return false;
    if (S)
        *S = *S / denom;
    if (T)
        *T = *T / denom;
    return true;
}

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T) {
    // A line given by one repeated point has no direction, so it returns false.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
        return false;
    return crossProduct2Vector(A, B, C, D, S, T);
}

bool Vec2::isLineParallel(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
        return false;
    float s = 0, t = 0;
    if (!crossProduct2Vector(A, B, C, D, &s, &t))
        return !(s == 0 && t == 0); // parallel but not on one line
    return false;
}

bool Vec2::isLineOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
        return false;
    float s = 0, t = 0;
    // Collinear means parallel with both numerators zero.
    return !crossProduct2Vector(A, B, C, D, &s, &t) && s == 0 && t == 0;
}

bool Vec2::isSegmentOverlap(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, Vec2* S, Vec2* E) {
    if (!isLineOverlap(A, B, C, D))
        return false;
    // Vertical segments are compared by y, since all their x values are equal. Otherwise x alone
    // orders points along a non-vertical line.
    if (A.x == B.x) {
        float lowAB = std::min(A.y, B.y), highAB = std::max(A.y, B.y);
        float lowCD = std::min(C.y, D.y), highCD = std::max(C.y, D.y);
        if (highAB < lowCD || highCD < lowAB)
            return false;
        if (S)
            *S = Vec2(A.x, std::max(lowAB, lowCD));
        if (E)
            *E = Vec2(A.x, std::min(highAB, highCD));
        return true;
    }
    const Vec2& lowA = A.x < B.x ? A : B;
    const Vec2& highA = A.x < B.x ? B : A;
    const Vec2& lowC = C.x < D.x ? C : D;
    const Vec2& highC = C.x < D.x ? D : C;
    if (highA.x < lowC.x || highC.x < lowA.x)
        return false;
    if (S)
        *S = lowA.x > lowC.x ? lowA : lowC;
    if (E)
        *E = highA.x < highC.x ? highA : highC;
    return true;
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0, t = 0;
    // s and t within [0, 1] put the crossing on both segments, ends included. Parallel or
    // collinear segments give false here even when they overlap; isSegmentOverlap handles that
    // case.
    if (isLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)
        return true;
    return false;
}

Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0, t = 0;
    if (isLineIntersect(A, B, C, D, &s, &t))
        return Vec2(A.x + s * (B.x - A.x), A.y + s * (B.y - A.y));
    // Parallel or degenerate lines give Vec2::ZERO.
    return Vec2::ZERO;
}

} // namespace cocos2d
