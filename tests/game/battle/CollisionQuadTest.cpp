/*
 * Checks the battle collision quad against geometry worked out by hand: how corners are stored and
 * ordered, its axis-aligned bounds, and its separate tests against bounds, another quad, a point
 * and a circle. The helper builds each axis-aligned quad from a rectangle, so most cases are boxes
 * whose corners follow the fromRect order. The cases fix the edge rules: bounds that only touch
 * count as overlapping, but quads that only touch, points on an edge and zero-length axes do not.
 */
#include "CollisionQuad.h"

#include <gtest/gtest.h>

#include <limits>

using cocos2d::Rect;
using cocos2d::Vec2;

namespace {

// Rect takes an origin and a size, so box(0, 0, 10, 10) spans 0 to 10 on both axes.
CollisionQuad box(float x, float y, float w, float h) {
    return CollisionQuad::fromRect(Rect(x, y, w, h));
}

} // namespace

TEST(CollisionQuadTest, NewQuadIsAllZero) {
    CollisionQuad quad;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.getCorner(i), Vec2::ZERO);
    }
    EXPECT_EQ(quad.getMinX(), 0);
    EXPECT_EQ(quad.getMaxY(), 0);
}

TEST(CollisionQuadTest, BoundsFollowTheCornersInAnyOrder) {
    CollisionQuad quad;
    // Bounds are the extremes over all four corners: x values 5, -3, 1 and 0 give -3 to 5, and y
    // values -2, 4, 9 and 0 give -2 to 9. The corners keep the order they were given.
    quad.setCorners(Vec2(5, -2), Vec2(-3, 4), Vec2(1, 9), Vec2(0, 0));
    EXPECT_EQ(quad.getMinX(), -3);
    EXPECT_EQ(quad.getMaxX(), 5);
    EXPECT_EQ(quad.getMinY(), -2);
    EXPECT_EQ(quad.getMaxY(), 9);
    EXPECT_EQ(quad.getCorner(1), Vec2(-3, 4));
}

TEST(CollisionQuadTest, FromRectGivesTopLeftTopRightBottomRightBottomLeft) {
    CollisionQuad quad = box(10, 20, 30, 40);
    // Top-left is (x, y + h) = (10, 60), and the rest follow clockwise with y pointing up.
    EXPECT_EQ(quad.getCorner(0), Vec2(10, 60));
    EXPECT_EQ(quad.getCorner(1), Vec2(40, 60));
    EXPECT_EQ(quad.getCorner(2), Vec2(40, 20));
    EXPECT_EQ(quad.getCorner(3), Vec2(10, 20));
}

TEST(CollisionQuadTest, BoundsThatTouchAtAnEdgeIntersectButQuadsDoNot) {
    CollisionQuad a = box(0, 0, 10, 10);
    CollisionQuad touching = box(10, 0, 10, 10);
    CollisionQuad apart = box(10.01f, 0, 10, 10);
    EXPECT_TRUE(a.intersectsBounds(touching));
    EXPECT_TRUE(touching.intersectsBounds(a));
    EXPECT_FALSE(a.intersectsBounds(apart));
    // The shared edge at x = 10 makes the bounds overlap, but the quad test needs an overlap of
    // positive length. The 9, 9 box below shares a 1 by 1 square with a.
    EXPECT_FALSE(a.intersectsQuad(touching));
    EXPECT_FALSE(a.intersectsQuad(apart));
    EXPECT_TRUE(a.intersectsQuad(box(9, 9, 10, 10)));
}

TEST(CollisionQuadTest, APointOnTheEdgeIsOutside) {
    CollisionQuad a = box(0, 0, 10, 10);
    EXPECT_TRUE(a.containsPoint(Vec2(5, 5)));
    // A point exactly on an edge is outside; only points strictly inside answer true.
    EXPECT_FALSE(a.containsPoint(Vec2(0, 5)));
    EXPECT_FALSE(a.containsPoint(Vec2(5, 10)));
    EXPECT_FALSE(a.containsPoint(Vec2(11, 5)));
}

TEST(CollisionQuadTest, CircleTests) {
    CollisionQuad a = box(0, 0, 10, 10);
    struct Case {
        Vec2 centre;
        float radius;
        bool hit;
    };
    // Centre (15, 5) is 5 from the right edge x = 10, so radius 5 touches it, while at 15.5 a gap
    // of 0.5 is left. Centre (13, 14) lies 3 and 4 from the corner (10, 10), a distance of 5.
    const Case cases[] = {
        {Vec2(5, 5), 1, true},      // inside
        {Vec2(15, 5), 5, true},     // touching the right edge
        {Vec2(15.5f, 5), 5, false}, // just beyond it
        {Vec2(5, -4), 4, true},     // touching the bottom edge
        {Vec2(13, 14), 5, true},    // corner exactly at the radius (3, 4, 5)
        {Vec2(13, 14), 4.99f, false}, {Vec2(13, 14), 6, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersectsCircle(c.centre, c.radius), c.hit) << c.centre.x << "," << c.centre.y << " r" << c.radius;
    }
}

TEST(CollisionQuadTest, RotatedQuadsAreTestedOnTheirOwnAxes) {
    // A diamond whose bounding box overlaps the box's corner region but whose shape does not.
    CollisionQuad diamond;
    // The diamond spans 10 to 30 on both axes, and its lower-left edge lies on x + y = 30. The 14
    // box reaches only x + y = 28; the 17 box reaches 34 and crosses it.
    diamond.setCorners(Vec2(20, 10), Vec2(30, 20), Vec2(20, 30), Vec2(10, 20));
    CollisionQuad corner = box(0, 0, 14, 14);
    EXPECT_TRUE(diamond.intersectsBounds(corner));
    EXPECT_FALSE(diamond.intersectsQuad(corner));
    EXPECT_FALSE(corner.intersectsQuad(diamond));
    CollisionQuad deeper = box(0, 0, 17, 17);
    EXPECT_TRUE(diamond.intersectsQuad(deeper));
}

TEST(CollisionQuadTest, AZeroLengthAxisAnswersFalse) {
    CollisionQuad degenerate;
    // The first two corners coincide, so one edge has zero length and gives no axis direction.
    degenerate.setCorners(Vec2(5, 5), Vec2(5, 5), Vec2(6, 4), Vec2(4, 4));
    CollisionQuad a = box(0, 0, 10, 10);
    EXPECT_FALSE(a.intersectsQuad(degenerate));
    EXPECT_FALSE(degenerate.intersectsQuad(a));
}
