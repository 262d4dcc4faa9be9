#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {
using RenderHeadlessTest = HeadlessDrawTest;
using RenderGLTest = GLDrawTest;

Scene* sceneWith(const std::vector<Node*>& nodes) {
    Scene* scene = Scene::create();
    for (Node* node : nodes)
        scene->addChild(node);
    return scene;
}
} // namespace

TEST_F(RenderGLTest, ColourLayerAndSpritesFromASheetReachTheFrame) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    LayerColor* background = LayerColor::create(Color4B(0, 0, 128, 255));
    Sprite* red = Sprite::createWithSpriteFrameName("solid_red.png");
    red->setPosition(20, 20); // covers 4..36
    Sprite* rotated = Sprite::createWithSpriteFrameName("arrow_rot.png");
    rotated->setPosition(100, 60); // 80..120 x 50..70: left half yellow, right half magenta
    Sprite* semi = Sprite::createWithSpriteFrameName("semi_white.png");
    semi->setPosition(60, 100); // white at alpha 128 over the dark blue
    Image* frame = renderFrame(sceneWith({background, red, rotated, semi}));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), kWidth);
    EXPECT_TRUE(colorNear(pixelAt(frame, 150, 5), Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 20, 20), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 85, 60), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 115, 60), Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 60, 100), Color4B(128, 128, 191, 255), 3));
}
