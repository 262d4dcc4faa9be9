/*
 * Tests ProgressTimer geometry built around the 32 x 32 solid_red.png frame: the fixture's timer
 * helper wraps a sprite of that frame and sets the type, and each test changes percentage,
 * midpoint, change rate or direction before reading getVertices(). coveredArea sums the triangle
 * areas as the vertices would be drawn, a fan around vertex 0 for radial timers and a two-triangle
 * strip for bars, so the covered fraction of 32 × 32 can be compared with the percentage. minX and
 * maxX give the horizontal extent of what is drawn. One GL test renders half a radial timer and
 * samples pixels on both sides of its centre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

class ProgressTimerTest : public HeadlessDrawTest {
protected:
    void SetUp() override {
        HeadlessDrawTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    }
    ProgressTimer* timer(ProgressTimer::Type type) {
        ProgressTimer* t = ProgressTimer::create(Sprite::createWithSpriteFrameName("solid_red.png"));
        t->setType(type);
        return t;
    }
};

// Area covered by the triangles, through the indices implied by a fan or a quad.
float coveredArea(const ProgressTimer* t) {
    const auto& v = t->getVertices();
    auto tri = [&v](size_t a, size_t b, size_t c) {
        const Vec3 &p = v[a].vertices, &q = v[b].vertices, &r = v[c].vertices;
        // Half the absolute cross product of two edges is the triangle's area; fabs makes the
        // winding irrelevant.
        return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    };
    if (t->getType() == ProgressTimer::Type::BAR)
        return v.size() == 4 ? tri(0, 1, 2) + tri(3, 2, 1) : 0.0f;
    float area = 0;
    // Radial vertices form a fan: vertex 0 joined to each neighbouring pair.
    for (size_t i = 1; i + 1 < v.size(); ++i)
        area += tri(0, i, i + 1);
    return area;
}

float minX(const ProgressTimer* t) {
    // Starts above any coordinate so the first vertex replaces it; with no vertices the sentinel
    // itself comes back.
    float m = 1e9f;
    for (const auto& v : t->getVertices())
        m = std::min(m, v.vertices.x);
    return m;
}

float maxX(const ProgressTimer* t) {
    float m = -1e9f;
    for (const auto& v : t->getVertices())
        m = std::max(m, v.vertices.x);
    return m;
}

} // namespace

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
    ProgressTimer* t = timer(ProgressTimer::Type::RADIAL);
    EXPECT_EQ(t->getContentSize(), Size(32, 32));
    EXPECT_TRUE(t->getVertices().empty()); // 0 %
    for (float percent : {12.5f, 25.0f, 50.0f, 75.0f, 100.0f}) {
        SCOPED_TRACE(percent);
        t->setPercentage(percent);
        // Example at 12.5 %: the triangle from the centre (16, 16) to (16, 32) and (32, 32) has
        // area 16 × 16 / 2 = 128, which is 1024 × 0.125.
        EXPECT_NEAR(coveredArea(t), 32 * 32 * percent / 100, 0.01f);
    }
    t->setPercentage(12.5f); // the triangle from the top centre to the top-right corner
    EXPECT_NEAR(minX(t), 16, 1e-4);
    EXPECT_NEAR(maxX(t), 32, 1e-4);
    t->setReverseDirection(true); // counter-clockwise: towards the top-left corner
    EXPECT_NEAR(minX(t), 0, 1e-4);
    EXPECT_NEAR(maxX(t), 16, 1e-4);
    t->setPercentage(150);
    // Values above 100 are clamped to 100.
    EXPECT_FLOAT_EQ(t->getPercentage(), 100);
}

TEST_F(ProgressTimerTest, BarsGrowFromTheirMidpointAlongTheChangeRate) {
    ProgressTimer* t = timer(ProgressTimer::Type::BAR);
    t->setMidpoint(Vec2(0, 0.5f));
    t->setBarChangeRate(Vec2(1, 0));
    // Midpoint at the left edge with change only in x: 25 % of 32 gives a full-height strip from x
    // 0 to 8, area 8 × 32 = 256.
    t->setPercentage(25);
    EXPECT_FLOAT_EQ(minX(t), 0);
    EXPECT_FLOAT_EQ(maxX(t), 8);
    EXPECT_NEAR(coveredArea(t), 8 * 32, 0.01f);
    // The texture follows: a quarter of the frame's width.
    EXPECT_FLOAT_EQ(t->getVertices()[2].texCoords.u, 8.0f / 128);
    t->setMidpoint(Vec2(1, 0.5f)); // from the right
    EXPECT_FLOAT_EQ(minX(t), 24);
    t->setMidpoint(Vec2(0.5f, 0.5f)); // from the centre both ways
    // From the centre the 8 pixels split evenly around x = 16, giving 12 to 20.
    EXPECT_FLOAT_EQ(minX(t), 12);
    EXPECT_FLOAT_EQ(maxX(t), 20);
}

TEST_F(ProgressTimerTest, RotatedFramesKeepTheirOrientation) {
    ProgressTimer* t = ProgressTimer::create(Sprite::createWithSpriteFrameName("arrow_rot.png"));
    t->setType(ProgressTimer::Type::BAR);
    t->setMidpoint(Vec2(0, 0));
    t->setBarChangeRate(Vec2(1, 0));
    t->setPercentage(100);
    Sprite* plain = Sprite::createWithSpriteFrameName("arrow_rot.png");
    // Corners in the same order as the sprite's quad: tl, bl, tr, br.
    EXPECT_FLOAT_EQ(t->getVertices()[0].texCoords.u, plain->getQuad().tl.texCoords.u);
    EXPECT_FLOAT_EQ(t->getVertices()[1].texCoords.v, plain->getQuad().bl.texCoords.v);
    EXPECT_FLOAT_EQ(t->getVertices()[3].texCoords.u, plain->getQuad().br.texCoords.u);
    // A timer needs a sprite; none gives no timer.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(GLDrawTest, HalfARadialTimerShowsTheRightHalf) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    // No type is set, so this is a radial timer, which at 50 % sweeps clockwise over the right
    // half; a point 10 pixels right of the centre (80, 60) is red and 10 pixels left is black.
    ProgressTimer* t = ProgressTimer::create(Sprite::createWithSpriteFrameName("solid_red.png"));
    t->setPercentage(50);
    t->setPosition(80, 60);
    Scene* scene = Scene::create();
    scene->addChild(t);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(frame, 90, 60), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 70, 60), Color4B(0, 0, 0, 255)));
}
