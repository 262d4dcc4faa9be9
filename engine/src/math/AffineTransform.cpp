/*
 * Implements 2D affine transforms stored as a, b, c, d, tx, ty, which map (x, y) to (a*x + c*y +
 * tx, b*x + d*y + ty). Helpers transform points, sizes and rectangles by these transforms or by a
 * 4x4 matrix, and convert to and from a column-major 4x4 float array. Rectangles are transformed
 * by mapping their four corners and taking the axis-aligned bounds, so a rotated rectangle grows.
 */
#include "math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

const AffineTransform AffineTransform::IDENTITY = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
const AffineTransform AffineTransformIdentity = AffineTransform::IDENTITY;

AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 __CCPointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
    return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

Size __CCSizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    // Sizes are treated as vectors, so translation is left out: a size of (2, 3) under a pure
    // translation stays (2, 3).
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

AffineTransform AffineTransformMakeIdentity() {
    return AffineTransform::IDENTITY;
}

namespace {
// The axis-aligned box around four points. For example, a 10x10 rectangle rotated by 45 degrees
// yields a box about 14.14 on each side.
Rect boundsOf(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    float minX = std::min({a.x, b.x, c.x, d.x});
    float maxX = std::max({a.x, b.x, c.x, d.x});
    float minY = std::min({a.y, b.y, c.y, d.y});
    float maxY = std::max({a.y, b.y, c.y, d.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}
} // namespace

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    // top and bottom take the min and max y. All four corners are mapped, so the result is the
    // same whichever way y points.
    float top = rect.getMinY(), left = rect.getMinX(), right = rect.getMaxX(), bottom = rect.getMaxY();
    return boundsOf(PointApplyAffineTransform(Vec2(left, top), t), PointApplyAffineTransform(Vec2(right, top), t),
                    PointApplyAffineTransform(Vec2(left, bottom), t),
                    PointApplyAffineTransform(Vec2(right, bottom), t));
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform) {
    // z is set to 0 and the resulting z is dropped.
    Vec3 v(point.x, point.y, 0);
    transform.transformPoint(&v);
    return Vec2(v.x, v.y);
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform) {
    float top = rect.getMinY(), left = rect.getMinX(), right = rect.getMaxX(), bottom = rect.getMaxY();
    return boundsOf(PointApplyTransform(Vec2(left, top), transform), PointApplyTransform(Vec2(right, top), transform),
                    PointApplyTransform(Vec2(left, bottom), transform),
                    PointApplyTransform(Vec2(right, bottom), transform));
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    // The translation is applied before t, so the offset passes through t's linear part. For
    // example, with a scale of 2, a translation of (3, 0) moves tx by 6.
    return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    // Rotates by angle radians before t is applied, mixing t's columns (a, b) and (c, d) and
    // keeping the translation unchanged.
    return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    // Scales x and y before t is applied: the columns (a, b) and (c, d) are multiplied by sx and
    // sy respectively.
    return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    // Example: t1 scaling by 2 (a = d = 2) and t2 translating by (5, 0) give tx = 5, so the point
    // (1, 0) maps to (7, 0).
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

Mat4 TransformConcat(const Mat4& t1, const Mat4& t2) {
    // Returns t1 * t2 using Mat4's operator.
    return t1 * t2;
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    // Exact float comparison with no tolerance.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    // Holds the reciprocal of the determinant, by which every entry of the adjugate is scaled.
    float determinant = 1 / (t.a * t.d - t.b * t.c);
    return {determinant * t.d,
            -determinant * t.b,
            -determinant * t.c,
            determinant * t.a,
            determinant * (t.c * t.ty - t.d * t.tx),
            determinant * (t.b * t.tx - t.a * t.ty)};
}

void CGAffineToGL(const AffineTransform& t, float* m) {
    // Fills a column-major 4x4 array: the 2x2 part goes into the top-left block, the translation
    // into elements 12 and 13, and z and w keep identity rows.
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t.a;
    m[4] = t.c;
    m[12] = t.tx;
    m[1] = t.b;
    m[5] = t.d;
    m[13] = t.ty;
}

void GLToCGAffine(const float* m, AffineTransform* t) {
    // Reads back only the six affine entries; every other element is ignored.
    t->a = m[0];
    t->c = m[4];
    t->tx = m[12];
    t->b = m[1];
    t->d = m[5];
    t->ty = m[13];
}

} // namespace cocos2d
