/*
 * Renders one small scene in a real GL view and compares it pixel by pixel with a reference PNG in
 * the fixture folder. The scene mixes colour layers, sheet frames drawn plain, trimmed, turned and
 * flipped, a sprite with a fragment shader read from a file, an outlined system-font label, an
 * atlas label and a circular clip over a scaled checker. Setting TDGAME_UPDATE_GOLDEN to 1 writes
 * the rendered frame as the reference and skips the comparison. Otherwise a missing reference
 * fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

// TDGAME_UPDATE_GOLDEN=1 writes the reference image instead of comparing with it.
const char* kGolden = "golden_scene.png";

class GoldenSceneTest : public GLDrawTest {
protected:
    // A 256 x 192 window keeps the reference small, and the pass limit below scales with it.
    Size windowSize() const override { return Size(256, 192); }
    Scene* buildScene() {
        // The frame names used below come from this sheet, so it must be loaded before any sprite
        // is made from them.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
        // A 160 x 30 band with alpha 160 blends over the background instead of covering it.
        LayerColor* band = LayerColor::create(Color4B(0, 160, 80, 160), 160, 30);
        band->setPosition(0, 90);
        scene->addChild(band);

        Sprite* red = Sprite::createWithSpriteFrameName("solid_red.png");
        red->setPosition(20, 20);
        scene->addChild(red);
        Sprite* rotated = Sprite::createWithSpriteFrameName("arrow_rot.png");
        rotated->setPosition(70, 20);
        scene->addChild(rotated);
        Sprite* trimmed = Sprite::createWithSpriteFrameName("trim_blue.png");
        trimmed->setPosition(120, 28);
        scene->addChild(trimmed);
        Sprite* turned = Sprite::createWithSpriteFrameName("arrow_rot.png");
        turned->setPosition(40, 70);
        turned->setRotation(90);
        turned->setFlippedX(true);
        scene->addChild(turned);

        FileUtils* files = FileUtils::getInstance();
        std::string grey = files->getStringFromFile(files->fullPathForFilename("Shaders/example_darkgreyScale.fsh"));
        Sprite* greyed = Sprite::createWithSpriteFrameName("arrow_rot.png");
        greyed->setGLProgramState(GLProgramState::getOrCreateWithGLProgram(
            GLProgram::createWithByteArrays(ccPositionTextureColor_vert, grey.c_str())));
        greyed->setPosition(200, 20);
        scene->addChild(greyed);

        Label* chinese = Label::createWithSystemFont("支付成功", "黑体", 22);
        chinese->setTextColor(Color4B(255, 230, 0, 255));
        chinese->enableOutline(Color4B(0, 0, 0, 255), 1);
        chinese->setPosition(80, 105);
        scene->addChild(chinese);
        // Each cell is 10 x 20 and '/' is the first cell, so the string draws 11 cells, 110 pixels
        // wide.
        LabelAtlas* digits = LabelAtlas::create("/0123456789", "digits.png", 10, 20, '/');
        digits->setPosition(140, 160);
        scene->addChild(digits);

        // A window of radius 28 onto a big checker of grid cells.
        DrawNode* stencil = DrawNode::create();
        std::vector<Vec2> circle;
        for (int i = 0; i < 90; ++i) {
            float a = 2.0f * static_cast<float>(M_PI) * i / 90;
            circle.emplace_back(28 * std::cos(a), 28 * std::sin(a));
        }
        stencil->drawSolidPoly(circle.data(), 90, Color4F(1, 1, 1, 1));
        stencil->setPosition(200, 110);
        // Only pixels under the stencil's filled circle show the checker; both are centred at
        // (200, 110).
        ClippingNode* clip = ClippingNode::create(stencil);
        Sprite* checker = Sprite::create("grid.png");
        checker->setScale(2.0f);
        checker->setPosition(200, 110);
        clip->addChild(checker);
        scene->addChild(clip);
        return scene;
    }
};

} // namespace

TEST_F(GoldenSceneTest, ASmallSceneMatchesItsReferenceImage) {
    Image* frame = renderFrame(buildScene());
    ASSERT_NE(frame, nullptr);
    std::string goldenPath = fixtureDir() + kGolden;
    const char* update = std::getenv("TDGAME_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(frame->saveToFile(goldenPath, true));
        GTEST_SKIP() << "reference image written to " << goldenPath;
    }
    Image golden;
    ASSERT_TRUE(golden.initWithImageFile(goldenPath)) << "no reference image: run with TDGAME_UPDATE_GOLDEN=1";
    ASSERT_EQ(golden.getWidth(), frame->getWidth());
    ASSERT_EQ(golden.getHeight(), frame->getHeight());
    // A small tolerance per channel; a few edge pixels (rounding of another CPU's rasteriser) may exceed it.
    const int tolerance = 6;
    int off = 0;
    int total = frame->getWidth() * frame->getHeight();
    // A pixel counts once if any of its red, green or blue bytes differs by more than the
    // tolerance. Alpha is not compared, and the data is read as 4 bytes per pixel.
    for (int i = 0; i < total; ++i) {
        const unsigned char* a = frame->getData() + i * 4;
        const unsigned char* b = golden.getData() + i * 4;
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a[c] - b[c]) > tolerance) {
                ++off;
                break;
            }
        }
    }
    // Integer division: 256 * 192 = 49152 pixels allow at most 98 off. Above that, the frame is
    // saved in the build folder before the expectation fails.
    if (off > total / 500)
        frame->saveToFile(std::string(TDGAME_BINARY_DIR) + "/golden_scene_actual.png", true);
    EXPECT_LE(off, total / 500) << off << " of " << total << " pixels differ (actual image in the build folder)";
}
