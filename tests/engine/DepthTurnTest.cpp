// Nodes turned about x or y: the node transform turns them in depth, and the default projection draws
// them in perspective (the near edge taller than the far one) while flat scenes look as before. And
// the engine's random numbers in [0, 1).
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

Vec3 transformed(Node* node, const Vec3& point) {
    Vec3 out;
    node->getNodeToParentTransform().transformPoint(point, &out);
    return out;
}

TEST(DepthTurn, ATurnAboutYFoldsTheNodeIntoDepthAboutItsAnchor) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 40));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 100);
    node->setRotation3D(Vec3(0, 90, 0));
    const Vec3 right = transformed(node, Vec3(100, 20, 0));
    EXPECT_NEAR(right.x, 200, 1e-3);
    EXPECT_NEAR(right.y, 100, 1e-3);
    EXPECT_NEAR(std::fabs(right.z), 50, 1e-3);
    const Vec3 left = transformed(node, Vec3(0, 20, 0));
    EXPECT_NEAR(left.z, -right.z, 1e-3);

    // Two full turns bring it back flat, as the flat transform has it.
    node->setRotation3D(Vec3(0, 720, 0));
    const Vec3 corner = transformed(node, Vec3(100, 40, 0));
    EXPECT_NEAR(corner.x, 250, 1e-3);
    EXPECT_NEAR(corner.y, 120, 1e-3);
    EXPECT_NEAR(corner.z, 0, 1e-3);

    // A turn about x folds the height instead; scale applies before the turn.
    node->setRotation3D(Vec3(60, 0, 0));
    node->setScale(2);
    const Vec3 top = transformed(node, Vec3(50, 40, 0));
    EXPECT_NEAR(top.x, 200, 1e-3);
    EXPECT_NEAR(top.y - 100, 40 * std::cos(CC_DEGREES_TO_RADIANS(60)), 1e-3);
}

TEST(DepthTurn, ATurnByActionEndsAtTheTurnAsked) {
    HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();
    Node* panel = Node::create();
    scene->addChild(panel);
    panel->runAction(RotateBy::create(0.5f, Vec3(0, 720, 0)));
    harness.step(0.0f);
    harness.step(0.25f);
    EXPECT_NEAR(panel->getRotation3D().y, 360, 1e-2);
    harness.step(0.3f);
    EXPECT_FLOAT_EQ(panel->getRotation3D().y, 720);
}

TEST(DepthTurn, RandomUnitsNeverReachOne) {
    EXPECT_EQ(unitFromRand(0), 0.0f);
    EXPECT_LT(unitFromRand(RAND_MAX), 1.0f);
    EXPECT_LT(unitFromRand(RAND_MAX - 1), 1.0f);
    EXPECT_NEAR(unitFromRand(RAND_MAX / 2), 0.5f, 1e-6);
    // Three entries indexed by a draw: the last draw still picks the last entry.
    EXPECT_EQ(static_cast<int>(unitFromRand(RAND_MAX) * 3), 2);
    srand(3);
    for (int i = 0; i < 1000; ++i) {
        const float draw = CCRANDOM_0_1();
        ASSERT_GE(draw, 0.0f);
        ASSERT_LT(draw, 1.0f);
        const float signed_ = CCRANDOM_MINUS1_1();
        ASSERT_GE(signed_, -1.0f);
        ASSERT_LT(signed_, 1.0f);
    }
}

class DepthTurnDrawTest : public GLDrawTest {};

// The height of the red run in one column of the frame, and its first and last columns.
struct RedExtent {
    int left = -1;
    int right = -1;
};

RedExtent redColumns(Image* image, int row) {
    RedExtent extent;
    for (int x = 0; x < static_cast<int>(image->getWidth()); ++x) {
        if (colorNear(framePixel(image, x, row), Color4B(255, 0, 0, 255), 40)) {
            extent.left = extent.left < 0 ? x : extent.left;
            extent.right = x;
        }
    }
    return extent;
}

int redHeight(Image* image, int column) {
    int height = 0;
    for (int y = 0; y < static_cast<int>(image->getHeight()); ++y) {
        height += colorNear(framePixel(image, column, y), Color4B(255, 0, 0, 255), 40) ? 1 : 0;
    }
    return height;
}

TEST_F(DepthTurnDrawTest, ATurnAboutYIsDrawnNarrowerAndInPerspective) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    Sprite* card = Sprite::createWithSpriteFrameName("solid_red.png");
    card->setScale(2.5f); // 80 x 80
    card->setPosition(80, 60);
    scene->addChild(card);
    Image* flat = renderFrame(scene);
    ASSERT_NE(flat, nullptr);
    const RedExtent flatExtent = redColumns(flat, 60);
    EXPECT_NEAR(flatExtent.right - flatExtent.left + 1, 80, 2);
    const int flatLeft = redHeight(flat, flatExtent.left + 2);
    const int flatRight = redHeight(flat, flatExtent.right - 2);
    EXPECT_EQ(flatLeft, flatRight); // the flat scene is drawn as before: no perspective

    card->setRotation3D(Vec3(0, 50, 0));
    Image* turned = renderFrame();
    ASSERT_NE(turned, nullptr);
    const RedExtent extent = redColumns(turned, 60);
    const int width = extent.right - extent.left + 1;
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 70); // about 80 x cos 50, widened a little by the perspective
    // One vertical edge comes nearer the eye than the other and is drawn taller.
    const int leftHeight = redHeight(turned, extent.left + 2);
    const int rightHeight = redHeight(turned, extent.right - 2);
    EXPECT_GT(std::abs(leftHeight - rightHeight), 3) << leftHeight << " / " << rightHeight;
}

} // namespace
