/*
 * Tests DrawNode on a headless engine and, where a GL ES 2 context can be made, in an offscreen
 * window. The headless tests inspect the triangles the node stores: counts, covered area,
 * premultiplied colours, degenerate input adding nothing, and all shapes going out in one batch.
 * The GL test renders a frame and samples pixels inside and outside a filled circle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {
using DrawNodeTest = HeadlessDrawTest;
using DrawNodeGLTest = GLDrawTest;

// Evenly spaced points on a circle about the origin, counterclockwise from angle zero.
std::vector<Vec2> circle(float radius, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i) {
        float a = 2.0f * static_cast<float>(M_PI) * i / points;
        out.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return out;
}

float areaOf(const DrawNode* node) {
    const auto& v = node->getVertices();
    float area = 0;
    // Adds up each stored triangle's area as half the absolute cross product; vertices are read in
    // threes and a trailing partial triangle is ignored.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 a(v[i].vertices.x, v[i].vertices.y), b(v[i + 1].vertices.x, v[i + 1].vertices.y),
            c(v[i + 2].vertices.x, v[i + 2].vertices.y);
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}
} // namespace

TEST_F(DrawNodeTest, ShapesBecomeTrianglesDrawnInOneCall) {
    DrawNode* node = DrawNode::create();
    std::vector<Vec2> spot = circle(55, 180);
    node->drawSolidPoly(spot.data(), static_cast<unsigned int>(spot.size()), Color4F(1, 1, 1, 1));
    // The convex 180-point polygon is split into 180 - 2 = 178 triangles.
    EXPECT_EQ(node->getTriangleCount(), 178u);
    // The 180-gon's area, about 9501, falls short of π·55², about 9503, by roughly 2; the
    // tolerance of 30 covers this.
    EXPECT_NEAR(areaOf(node), static_cast<float>(M_PI) * 55 * 55, 30);
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 20), Color4F::RED);
    node->drawLine(Vec2(0, 0), Vec2(100, 0), Color4F::GREEN);
    node->drawDot(Vec2(50, 50), 8, Color4F::BLUE);
    node->drawSegment(Vec2(0, 0), Vec2(40, 40), 3, Color4F::GREEN);
    size_t triangles = node->getTriangleCount();
    // The rectangle and the line add at least two triangles each, and the dot and the segment add
    // more.
    EXPECT_GT(triangles, 178u + 2 + 2);
    Scene* scene = Scene::create();
    node->setPosition(300, 300);
    scene->addChild(node);
    harness->runWithScene(scene);
    harness->step();
    // All the node's shapes are drawn in one batch, three vertices per triangle.
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 1);
    EXPECT_EQ(director()->getRenderer()->getDrawnVertices(), static_cast<ssize_t>(triangles * 3));
    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
}

TEST_F(DrawNodeTest, LineWidthSetsTheThicknessAndColoursArePremultiplied) {
    DrawNode* node = DrawNode::create(4);
    node->drawLine(Vec2(0, 0), Vec2(10, 0), Color4F(1, 0, 0, 0.5f));
    EXPECT_NEAR(areaOf(node), (10 + 4) * 4, 1e-3); // square ends reach half the width past each end
    const Color4B& c = node->getVertices()[0].colors;
    // Red 1 at alpha 0.5 is stored as 128, the same as the alpha, which shows the colour was
    // premultiplied.
    EXPECT_EQ(c.r, 128);
    EXPECT_EQ(c.a, 128);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(DrawNodeTest, DegenerateInputsAddNothing) {
    DrawNode* node = DrawNode::create();
    Vec2 two[2] = {Vec2(0, 0), Vec2(1, 1)};
    // Two points make no polygon, a null array adds nothing whatever its count, one point makes no
    // outline, and a zero-length line is skipped.
    node->drawSolidPoly(two, 2, Color4F::RED);
    node->drawSolidPoly(nullptr, 5, Color4F::RED);
    node->drawPoly(two, 1, true, Color4F::RED);
    node->drawLine(Vec2(3, 3), Vec2(3, 3), Color4F::RED);
    EXPECT_EQ(node->getTriangleCount(), 0u);
}

TEST_F(DrawNodeGLTest, ASolidCircleFillsItsInsideOnly) {
    DrawNode* node = DrawNode::create();
    std::vector<Vec2> spot = circle(30, 180);
    node->drawSolidPoly(spot.data(), static_cast<unsigned int>(spot.size()), Color4F(0, 1, 0, 1));
    // The line runs at y -50 from the node, which the position below puts at window row 10.
    node->drawLine(Vec2(-70, -50), Vec2(70, -50), Color4F(1, 1, 1, 1));
    node->setPosition(80, 60);
    Scene* scene = Scene::create();
    scene->addChild(node);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // The node's position puts the circle's centre at window pixel (80, 60).
    EXPECT_TRUE(colorNear(pixelAt(frame, 80, 60), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 100, 80), Color4B(0, 255, 0, 255))); // inside (distance 28)
    EXPECT_TRUE(colorNear(pixelAt(frame, 104, 84), Color4B(0, 0, 0, 255)));   // outside (distance 34)
    // The line at window row 10 is white where it crosses x 80.
    EXPECT_TRUE(colorNear(pixelAt(frame, 80, 10), Color4B(255, 255, 255, 255)));
}
