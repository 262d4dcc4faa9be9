/*
 * Size and Rect comparisons and Rect queries. Equality allows a difference below FLT_EPSILON in
 * each component. Containment and intersection tests include the edges, so rectangles that only
 * touch count as intersecting.
 */
#include "math/Geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace cocos2d {

const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);

bool Size::equals(const Size& target) const {
    return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
}

bool Rect::equals(const Rect& rect) const {
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

// Compares the circle centre's offset from the rectangle centre with the half-extents. Beyond
// half-extent plus radius on either axis, it misses. Otherwise, within the half-extent on either
// axis, it hits. In the remaining case only a corner can be reached, so the distance to that
// corner decides.
bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    Vec2 rectangleCenter(origin.x + size.width / 2, origin.y + size.height / 2);
    float w = size.width / 2;
    float h = size.height / 2;
    float dx = std::fabs(center.x - rectangleCenter.x);
    float dy = std::fabs(center.y - rectangleCenter.y);
    if (dx > radius + w || dy > radius + h)
        return false;
    Vec2 circleDistance(std::fabs(center.x - origin.x - w), std::fabs(center.y - origin.y - h));
    if (circleDistance.x <= w || circleDistance.y <= h)
        return true;
    float cornerDistanceSq = std::pow(circleDistance.x - w, 2) + std::pow(circleDistance.y - h, 2);
    return cornerDistanceSq <= radius * radius;
}

// The union is the bounding box of both. For example, (0, 0, 1, 1) and (2, 2, 1, 1) give (0, 0, 3,
// 3).
Rect Rect::unionWithRect(const Rect& rect) const {
    float minX = std::min(getMinX(), rect.getMinX());
    float minY = std::min(getMinY(), rect.getMinY());
    float maxX = std::max(getMaxX(), rect.getMaxX());
    float maxY = std::max(getMaxY(), rect.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Rect::merge(const Rect& rect) {
    *this = unionWithRect(rect);
}

} // namespace cocos2d
