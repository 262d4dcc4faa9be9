/*
 * Tests how Sprite derives content size, quad corners, texture coordinates, vertex colours and
 * program state from files, textures and the sheet frames loaded in SetUp. Checks read getQuad()
 * directly: expectCorner compares a vertex position and expectTex its normalised texture
 * coordinate with values worked out from the sheet's 128 x 64 texture. Trimmed, flipped and
 * rotated frames are covered, as are null results for missing input and the premultiplied colours
 * that opacity produces.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

class SpriteTest : public HeadlessDrawTest {
protected:
    void SetUp() override {
        HeadlessDrawTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    }
};

void expectTex(const V3F_C4B_T2F& vertex, float u, float v) {
    EXPECT_FLOAT_EQ(vertex.texCoords.u, u);
    EXPECT_FLOAT_EQ(vertex.texCoords.v, v);
}

void expectCorner(const V3F_C4B_T2F& vertex, float x, float y) {
    EXPECT_FLOAT_EQ(vertex.vertices.x, x);
    EXPECT_FLOAT_EQ(vertex.vertices.y, y);
}

} // namespace

TEST_F(SpriteTest, ASpriteWithoutTextureHasNoSizeAndDrawsNothing) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    harness->runWithScene(scene);
    harness->step();
    // A sprite without a texture adds no batch to the step's rendering.
    EXPECT_EQ(director()->getRenderer()->getDrawnBatches(), 0);
}

TEST_F(SpriteTest, FromAFileTakesTheImageSizeAndMissingFilesGiveNull) {
    Sprite* sprite = Sprite::create("sub/other.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    // An empty name is treated like a missing file.
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing_frame.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    Sprite* part = Sprite::create("sheet.png", Rect(0, 0, 10, 12));
    ASSERT_NE(part, nullptr);
    // A sub-rectangle of a file sets the content size to that rectangle, not to the image.
    EXPECT_EQ(part->getContentSize(), Size(10, 12));
}

TEST_F(SpriteTest, TrimmedFrameKeepsItsOriginalSizeAndSitsAtItsOffset) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim_blue.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(48, 48));
    // centred in 48 x 48, then moved by the offset (4, -6)
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(16, 10));
    const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
    expectCorner(quad.bl, 16, 10);
    // The top-right corner is the offset plus the trimmed size: 16 + 24 = 40 and 10 + 16 = 26.
    expectCorner(quad.tr, 40, 26);
    // The trimmed image sits at (56, 0) in the 128 x 64 sheet, so u spans 56 to 80 and v spans 0
    // to 16 over the sheet.
    expectTex(quad.tl, 56.0f / 128, 0);
    expectTex(quad.br, 80.0f / 128, 16.0f / 64);

    sprite->setFlippedX(true); // mirrored: the offset turns too, the texture corners swap
    // Mirrored, the x offset changes sign: (48 - 24) / 2 - 4 = 8.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(8, 10));
    expectTex(sprite->getQuad().tl, 80.0f / 128, 0);
    expectTex(sprite->getQuad().br, 56.0f / 128, 16.0f / 64);
    EXPECT_EQ(sprite->getContentSize(), Size(48, 48));
    sprite->setFlippedY(true);
    // Flipping y likewise gives (48 - 16) / 2 + 6 = 22.
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(8, 22));
    expectTex(sprite->getQuad().tl, 80.0f / 128, 16.0f / 64);
}

TEST_F(SpriteTest, RotatedFrameMapsTheImageBackUpright) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("arrow_rot.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    const V3F_C4B_T2F_Quad& quad = sprite->getQuad();
    expectCorner(quad.bl, 0, 0);
    expectCorner(quad.tr, 40, 20);
    // the region is 20 wide, 40 high at (32, 0); the image's top-left is the region's top-right
    expectTex(quad.tl, 52.0f / 128, 0);
    // The image's bottom-left maps to the region's top-left at (32, 0).
    expectTex(quad.bl, 32.0f / 128, 0);
    expectTex(quad.tr, 52.0f / 128, 40.0f / 64);
    expectTex(quad.br, 32.0f / 128, 40.0f / 64);
}

TEST_F(SpriteTest, ThePartOfARotatedFrameIsItsLeftPart) {
    Sprite* bar = Sprite::createWithSpriteFrameName("arrow_rot.png");
    Rect rect = bar->getTextureRect();
    bar->setTextureRect(Rect(rect.origin, Size(rect.size.width * 0.5f, rect.size.height)));
    // Half the width of the 40 x 20 image is 20, so the content becomes 20 x 20 and the frame
    // stays rotated.
    EXPECT_EQ(bar->getContentSize(), Size(20, 20));
    EXPECT_TRUE(bar->isTextureRectRotated());
    // the image's left half is the region's top half (rows 0-19)
    expectTex(bar->getQuad().tl, 52.0f / 128, 0);
    // On the rotated region the image's width runs down the rows, so the half reaches v = 20 / 64.
    expectTex(bar->getQuad().tr, 52.0f / 128, 20.0f / 64);
    expectTex(bar->getQuad().br, 32.0f / 128, 20.0f / 64);
}

TEST_F(SpriteTest, ChangingTheFrameOrTextureChangesTheContentSize) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("solid_red.png");
    sprite->setSpriteFrame("trim_blue.png");
    EXPECT_EQ(sprite->getContentSize(), Size(48, 48));
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("trim_blue.png")));
    sprite->setSpriteFrame("absent.png"); // ignored
    EXPECT_EQ(sprite->getContentSize(), Size(48, 48));
    sprite->setTexture("sub/other.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    // A whole texture replaces the frame's rect with the full 16 x 8 image and drops the trim
    // offset.
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2::ZERO);
    Sprite* fromTexture = Sprite::createWithTexture(sprite->getTexture(), Rect(2, 2, 4, 4));
    EXPECT_EQ(fromTexture->getContentSize(), Size(4, 4));
}

TEST_F(SpriteTest, OpacityAndColourGoIntoThePremultipliedVertexColours) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("solid_red.png");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    sprite->setColor(Color3B(200, 100, 50));
    sprite->setOpacity(128);
    const Color4B& c = sprite->getQuad().tl.colors;
    EXPECT_EQ(c.a, 128);
    // With premultiplication the RGB is scaled by opacity: 200 × 128 / 255 ≈ 100.4 becomes 100,
    // and 100 × 128 / 255 ≈ 50.2 becomes 50.
    EXPECT_EQ(c.r, static_cast<GLubyte>(200 * 128 / 255.0f));
    EXPECT_EQ(c.g, static_cast<GLubyte>(100 * 128 / 255.0f));
    sprite->setOpacityModifyRGB(false);
    // Without it the colour passes unchanged and only alpha holds the opacity.
    EXPECT_EQ(sprite->getQuad().tl.colors.r, 200);
}

TEST_F(SpriteTest, SpritesShareTheDefaultProgramStateAndTakeAnother) {
    Sprite* a = Sprite::createWithSpriteFrameName("solid_red.png");
    Sprite* b = Sprite::create("sub/other.png");
    ASSERT_NE(a->getGLProgramState(), nullptr);
    // Sprites made from a frame and from a file start with one shared state object.
    EXPECT_EQ(a->getGLProgramState(), b->getGLProgramState());
    GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_vert, ccPositionTextureColor_frag);
    ASSERT_NE(program, nullptr); // headless: kept as source until a context exists
    a->setGLProgram(program);
    b->setGLProgram(program);
    EXPECT_EQ(a->getGLProgram(), program);
    EXPECT_EQ(a->getGLProgramState(), b->getGLProgramState());
    // After the switch both still share one state, the one getOrCreateWithGLProgram returns for
    // that program.
    EXPECT_EQ(a->getGLProgramState(), GLProgramState::getOrCreateWithGLProgram(program));
}
