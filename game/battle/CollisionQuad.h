// The four-corner hit shape of the battle with its bounding box. Every overlap test of the battle
// goes through it: box against box, point in box, box against circle and a separating-axis test of
// two quads (taken to be parallelograms).
#pragma once

#include "math/Geometry.h"
#include "math/Vec2.h"

class CollisionQuad {
public:
    CollisionQuad() = default;

    // A quad with the corners of an axis-aligned rectangle, in the order top-left, top-right,
    // bottom-right, bottom-left (the order the battle objects use).
    static CollisionQuad fromRect(const cocos2d::Rect& rect);

    // Stores the corners in the given order and recomputes the bounds.
    void setCorners(const cocos2d::Vec2& c0, const cocos2d::Vec2& c1, const cocos2d::Vec2& c2, const cocos2d::Vec2& c3);
    void updateBounds();

    // Bounding boxes that only touch at an edge do intersect.
    bool intersectsBounds(const CollisionQuad& other) const;
    // Strictly inside the bounding box: a point on its edge is outside.
    bool containsPoint(const cocos2d::Vec2& p) const;
    // The bounding box against a circle; a circle touching a corner exactly intersects.
    bool intersectsCircle(const cocos2d::Vec2& centre, float radius) const;
    // Separating-axis test on the edges c0-c1 and c0-c3 of both quads. Quads that only touch do
    // not intersect; an axis of zero length makes its projections not-a-number and the test false.
    bool intersectsQuad(const CollisionQuad& other) const;

    const cocos2d::Vec2& getCorner(int index) const;
    float getMinX() const { return minX; }
    float getMinY() const { return minY; }
    float getMaxX() const { return maxX; }
    float getMaxY() const { return maxY; }

private:
    cocos2d::Vec2 c0, c1, c2, c3;
    float maxX = 0, maxY = 0, minX = 0, minY = 0;
};
