/*
 * Draws scenes holding a ClippingNode through the GL draw fixture and samples pixels of the frame.
 * A 30-pixel spotlight stencil over a red layer shows red inside the circle, or only outside it
 * when inverted. A hidden stencil marks nothing. A moved stencil moves the hole. Nested clips show
 * only the overlap, and an alpha threshold drops stencil pixels no more opaque than it. A headless
 * run with no GL context still visits the children, and the stencil starts and stops running with
 * the clip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

class ClippingNodeTest : public GLDrawTest {
protected:
    /** A spotlight stencil of radius 30 at (80, 60) over a window-sized red mask. */
    ClippingNode* spotlight(bool inverted, bool stencilVisible) {
        // A 180-point polygon of radius 30 stands in for the circle.
        DrawNode* stencil = DrawNode::create();
        std::vector<Vec2> points;
        for (int i = 0; i < 180; ++i) {
            // Steps of 2π/180, two degrees per point.
            float a = 2.0f * static_cast<float>(M_PI) * i / 180;
            points.emplace_back(30 * std::cos(a), 30 * std::sin(a));
        }
        stencil->drawSolidPoly(points.data(), 180, Color4F(1, 1, 1, 1));
        stencil->setPosition(80, 60);
        stencil->setVisible(stencilVisible);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
        return clip;
    }
    Image* draw(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        return renderFrame(scene);
    }
    // Pixels the red layer does not reach read black in the frame.
    const Color4B red{255, 0, 0, 255};
    const Color4B black{0, 0, 0, 255};
};

} // namespace

TEST_F(ClippingNodeTest, ChildrenShowOnlyInsideTheStencilOrOutsideWhenInverted) {
    struct Case {
        bool inverted;
        bool stencilVisible;
        bool centreRed;
        bool cornerRed;
    } cases[] = {
        {false, true, true, false},
        {true, true, false, true},
        {false, false, false, false}, // an invisible stencil marks nothing
        {true, false, true, true},    // ... so the inverted mask covers everything
    };
    // (80, 60) is the circle's centre; (5, 5) lies far outside its radius of 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inverted ? "inverted" : "plain") + (c.stencilVisible ? ", visible" : ", hidden"));
        Image* frame = draw(spotlight(c.inverted, c.stencilVisible));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(colorNear(pixelAt(frame, 80, 60), c.centreRed ? red : black));
        EXPECT_TRUE(colorNear(pixelAt(frame, 5, 5), c.cornerRed ? red : black));
    }
}

TEST_F(ClippingNodeTest, TheStencilFollowsItsPosition) {
    ClippingNode* clip = spotlight(true, true);
    Image* before = draw(clip);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(before, 80, 60), black));
    // Moving the stencil node after a frame is enough; renderFrame() with no scene redraws the
    // running one.
    clip->getStencil()->setPosition(30, 30);
    Image* after = renderFrame();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(after, 80, 60), red));
    EXPECT_TRUE(colorNear(pixelAt(after, 30, 30), black));
}

TEST_F(ClippingNodeTest, NestedClippingShowsTheIntersection) {
    DrawNode* left = DrawNode::create();
    // The left rect covers x 0 to 100 and the right one 60 to 160. The samples at x = 30, 80 and
    // 130 fall in the left only, both and the right only.
    left->drawSolidRect(Vec2(0, 0), Vec2(100, 120), Color4F(1, 1, 1, 1));
    DrawNode* right = DrawNode::create();
    right->drawSolidRect(Vec2(60, 0), Vec2(160, 120), Color4F(1, 1, 1, 1));
    ClippingNode* outer = ClippingNode::create(left);
    ClippingNode* inner = ClippingNode::create(right);
    inner->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    outer->addChild(inner);
    Image* frame = draw(outer);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(frame, 30, 60), black));
    EXPECT_TRUE(colorNear(pixelAt(frame, 80, 60), red));
    EXPECT_TRUE(colorNear(pixelAt(frame, 130, 60), black));
}

TEST_F(ClippingNodeTest, AlphaThresholdDropsClearStencilPixels) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    // The stencil's alpha is 0.5 everywhere. A threshold of 0.6 drops every stencil pixel, leaving
    // black; 0.4 keeps them, showing red.
    for (float threshold : {0.6f, 0.4f}) {
        SCOPED_TRACE(threshold);
        Sprite* stencil = Sprite::createWithSpriteFrameName("semi_white.png"); // alpha 0.5 everywhere
        stencil->setPosition(80, 60);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
        Image* frame = draw(clip);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(colorNear(pixelAt(frame, 80, 60), threshold > 0.5f ? black : red));
    }
}

TEST(ClippingNodeHeadlessTest, ChildrenAreVisitedWithoutAContext) {
    HeadlessHarness harness;
    ClippingNode* clip = ClippingNode::create(DrawNode::create());
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    Scene* scene = Scene::create();
    scene->addChild(clip);
    harness.runWithScene(scene);
    harness.step();
    // One batch, from the red layer: the children were drawn without stencil work.
    EXPECT_EQ(harness.director()->getRenderer()->getDrawnBatches(), 1);
    Node* stencil = clip->getStencil();
    // Retained so the stencil outlives setStencil(nullptr) and isRunning can still be asked;
    // released at the end.
    stencil->retain();
    EXPECT_TRUE(stencil->isRunning()); // the stencil follows the clipping node's life cycle
    clip->setStencil(nullptr);
    EXPECT_FALSE(stencil->isRunning());
    stencil->release();
    harness.step();
}
