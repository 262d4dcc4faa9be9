/*
 * Checks RenderTexture. Under GL, nodes visited between begin and end land in its texture, and its
 * own sprite shows that texture in the window. saveToFile writes only after the next frame and
 * reports the path through its callback. Headless, the target still has its size, but begin and
 * end draw nothing and it yields no image or file.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "TempFolder.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {
using RenderTextureTest = GLDrawTest;
using RenderTextureHeadlessTest = HeadlessDrawTest;
} // namespace

TEST_F(RenderTextureTest, NodesDrawnBetweenBeginAndEndLandInTheTexture) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    RenderTexture* target = RenderTexture::create(64, 64);
    ASSERT_NE(target, nullptr);
    target->setPosition(120, 40); // its sprite shows the texture centred there
    Scene* scene = Scene::create();
    scene->addChild(target);
    // Draws one frame first so the target is part of a running scene before drawing into it.
    renderFrame(scene);

    Sprite* red = Sprite::createWithSpriteFrameName("solid_red.png");
    red->setPosition(16, 16); // texture pixels 0..31
    // The sprite is visited outside any scene, so only this retain keeps it alive past the pool
    // drain in the next renderFrame; the release at the end balances it.
    red->retain();
    // Clears to opaque blue, which is what remains wherever the red frame did not draw.
    target->beginWithClear(0, 0, 1, 1);
    red->visit();
    target->end();
    Image* window = renderFrame();
    ASSERT_NE(window, nullptr);
    Image* content = target->newImage();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getWidth(), 64);
    EXPECT_TRUE(colorNear(framePixel(content, 10, 10), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(framePixel(content, 50, 50), Color4B(0, 0, 255, 255)));
    content->release();
    // On screen: the texture upright around (120, 40).
    EXPECT_TRUE(colorNear(pixelAt(window, 120 - 32 + 10, 40 - 32 + 10), Color4B(255, 0, 0, 255)));
    // Window (140, 60) maps to texture (52, 52), which is outside the red square.
    EXPECT_TRUE(colorNear(pixelAt(window, 120 + 20, 40 + 20), Color4B(0, 0, 255, 255)));
    red->release();
}

TEST_F(RenderTextureTest, SaveToFileWritesAfterTheFrame) {
    enginetest::TempFolder folder;
    FileUtils::getInstance()->setWritablePath(folder.path());
    RenderTexture* target = RenderTexture::create(16, 8);
    Scene* scene = Scene::create();
    scene->addChild(target);
    renderFrame(scene);
    target->clear(0, 1, 0, 1);
    std::string written;
    ASSERT_TRUE(
        target->saveToFile("rt.png", false, [&written](RenderTexture*, const std::string& path) { written = path; }));
    // The callback has not run yet because the write waits for the next frame.
    EXPECT_TRUE(written.empty());
    renderFrame();
    // The reported path is the writable path joined with the given file name.
    EXPECT_EQ(written, folder.path() + "rt.png");
    Image image;
    ASSERT_TRUE(image.initWithImageFile(written));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_TRUE(colorNear(framePixel(&image, 3, 3), Color4B(0, 255, 0, 255)));
}

TEST_F(RenderTextureHeadlessTest, HeadlessItHasItsSizeAndNoPixels) {
    RenderTexture* target = RenderTexture::create(100, 50);
    ASSERT_NE(target, nullptr);
    // The sprite takes the requested size even when nothing can be drawn.
    EXPECT_EQ(target->getSprite()->getContentSize(), Size(100, 50));
    target->begin();
    Sprite::create("sheet.png")->visit();
    target->end();
    Scene* scene = Scene::create();
    scene->addChild(target);
    harness->runWithScene(scene);
    harness->step();
    // Without a GL context there are no pixels to read back, so newImage gives null and saveToFile
    // fails.
    EXPECT_EQ(target->newImage(), nullptr);
    EXPECT_FALSE(target->saveToFile("x.png"));
    // A zero width makes creation fail outright.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}
