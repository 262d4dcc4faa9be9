/*
 * Keeps four corners and their axis-aligned bounds. setCorners is the only place the corners
 * change, and it recomputes the bounds each time, so the box tests never read stale bounds. The
 * point, circle and box tests look only at those bounds, while intersectsQuad projects the corners
 * themselves.
 */
#include "CollisionQuad.h"

#include <algorithm>
#include <cmath>

using cocos2d::Rect;
using cocos2d::Vec2;

CollisionQuad CollisionQuad::fromRect(const Rect& rect) {
    CollisionQuad quad;
    const float minX = rect.origin.x;
    const float minY = rect.origin.y;
    const float maxX = rect.origin.x + rect.size.width;
    const float maxY = rect.origin.y + rect.size.height;
    // In the engine's y-up space, (minX, maxY) is the top-left corner. Example: a rect with origin
    // (10,20) and size 30x40 gives corners (10,60), (40,60), (40,20), (10,20) and bounds 10..40 by
    // 20..60.
    quad.setCorners(Vec2(minX, maxY), Vec2(maxX, maxY), Vec2(maxX, minY), Vec2(minX, minY));
    return quad;
}

void CollisionQuad::setCorners(const Vec2& corner0, const Vec2& corner1, const Vec2& corner2, const Vec2& corner3) {
    c0 = corner0;
    c1 = corner1;
    c2 = corner2;
    c3 = corner3;
    updateBounds();
}

void CollisionQuad::updateBounds() {
    minX = std::min({c0.x, c1.x, c2.x, c3.x});
    maxX = std::max({c0.x, c1.x, c2.x, c3.x});
    minY = std::min({c0.y, c1.y, c2.y, c3.y});
    maxY = std::max({c0.y, c1.y, c2.y, c3.y});
}

bool CollisionQuad::intersectsBounds(const CollisionQuad& other) const {
    return !(maxX < other.minX || minX > other.maxX || maxY < other.minY || minY > other.maxY);
}

bool CollisionQuad::containsPoint(const Vec2& p) const {
    return minX < p.x && p.x < maxX && minY < p.y && p.y < maxY;
}

// The centre is folded into one quadrant by taking absolute distances from the box's middle. Past
// half-size plus radius on either axis is a miss; within the half-width or half-height is a hit
// along an edge; otherwise the nearest corner decides. Example: box 0..10 both ways, centre
// (13,13), radius 5: dx = dy = 8, ex = ey = 3, 9 + 9 = 18 <= 25, so it hits.
bool CollisionQuad::intersectsCircle(const Vec2& centre, float radius) const {
    const float halfW = (maxX - minX) / 2;
    const float halfH = (maxY - minY) / 2;
    const float dx = std::fabs(centre.x - (minX + halfW));
    const float dy = std::fabs(centre.y - (minY + halfH));
    if (dx > halfW + radius || dy > halfH + radius) {
        return false;
    }
    if (dx <= halfW || dy <= halfH) {
        return true;
    }
    const float ex = dx - halfW;
    const float ey = dy - halfH;
    return ex * ex + ey * ey <= radius * radius;
}

namespace {

struct Span {
    float lo;
    float hi;
};

Span project(const Vec2& axis, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    const float p0 = a.dot(axis);
    const float p1 = b.dot(axis);
    const float p2 = c.dot(axis);
    const float p3 = d.dot(axis);
    return Span{std::min({p0, p1, p2, p3}), std::max({p0, p1, p2, p3})};
}

} // namespace

bool CollisionQuad::intersectsQuad(const CollisionQuad& other) const {
    // Projects both quads onto the directions of the edges c0-c1 and c0-c3 of each quad; a gap
    // along any one direction means no overlap.
    const Vec2 axes[4] = {c0 - c1, c0 - c3, other.c0 - other.c1, other.c0 - other.c3};
    for (const Vec2& axis : axes) {
        // An edge of zero length has no direction: its normalised projections are not numbers, and
        // such a pair of quads counts as not intersecting.
        if (axis.x == 0 && axis.y == 0) {
            return false;
        }
        const Span mine = project(axis, c0, c1, c2, c3);
        const Span theirs = project(axis, other.c0, other.c1, other.c2, other.c3);
        // Spans that only meet (hi equal to lo) count as separated.
        if (mine.hi <= theirs.lo || mine.lo >= theirs.hi) {
            return false;
        }
    }
    return true;
}

// Any index outside 0 to 2, negatives included, gives c3.
const Vec2& CollisionQuad::getCorner(int index) const {
    switch (index) {
    case 0:
        return c0;
    case 1:
        return c1;
    case 2:
        return c2;
    default:
        return c3;
    }
}
