/*
 * Tests Scale9Sprite slicing with frames from a sprite sheet that the fixture's SetUp loads. Each
 * test builds a box, gives it a size, then reads the generated quads through getQuads() and checks
 * vertex bounds and texture coordinates, or renders a scene through GLDrawTest and samples pixels.
 * The helpers boundsOf and finite turn a quad into an axis-aligned box and check it for NaN or
 * infinity. Quads run in rows from the top, so index 0 is the top-left corner, 4 the centre and 8
 * the bottom-right. The two GL tests load the sheet themselves because they use another fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "cocos2d.h"
#include "ui/UIScale9Sprite.h"

USING_NS_CC;
using namespace drawtest;
using cocos2d::ui::Scale9Sprite;

namespace {

// Every test of this fixture can name frames of sheet_format2.plist, such as solid_red.png,
// trim_blue.png and arrow_rot.png, because SetUp adds them to the shared frame cache after the
// headless base setup.
class Scale9Test : public HeadlessDrawTest {
protected:
    void SetUp() override {
        HeadlessDrawTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    }
};

// Axis-aligned box of one quad in node space; a width is maxX - minX and a height is maxY - minY.
struct Bounds {
    float minX, maxX, minY, maxY;
};

// Only the bl and tr corners are read: for the unrotated quads checked here those two opposite
// corners span the whole box, and min/max keep the result right when a flip swaps them.
Bounds boundsOf(const V3F_C4B_T2F_Quad& q) {
    return {std::min(q.bl.vertices.x, q.tr.vertices.x), std::max(q.bl.vertices.x, q.tr.vertices.x),
            std::min(q.bl.vertices.y, q.tr.vertices.y), std::max(q.bl.vertices.y, q.tr.vertices.y)};
}

// Checks position and texture coordinate of all four corners but not colour or z, so a degenerate
// size can be shown to produce only finite numbers.
bool finite(const V3F_C4B_T2F_Quad& q) {
    for (const V3F_C4B_T2F* v : {&q.tl, &q.tr, &q.bl, &q.br})
        if (!std::isfinite(v->vertices.x) || !std::isfinite(v->vertices.y) || !std::isfinite(v->texCoords.u) ||
            !std::isfinite(v->texCoords.v))
            return false;
    return true;
}

} // namespace

TEST_F(Scale9Test, CornersKeepTheirSizeWhileTheMiddleStretches) {
    // The insets leave caps of 4 left, 32 - 4 - 24 = 4 right, 6 top and 32 - 6 - 20 = 6 bottom on
    // the 32 x 32 frame.
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("solid_red.png", Rect(4, 6, 24, 20));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOriginalSize(), Size(32, 32));
    EXPECT_EQ(box->getContentSize(), Size(32, 32));
    // From here on the quads are laid out for 100 x 60 while every cap keeps its pixel size.
    box->setPreferredSize(Size(100, 60));
    const auto& quads = box->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    // Rows from the top: the first quad is the top-left corner (left 4, top 6).
    Bounds topLeft = boundsOf(quads[0]);
    EXPECT_FLOAT_EQ(topLeft.maxX - topLeft.minX, 4);
    EXPECT_FLOAT_EQ(topLeft.maxY - topLeft.minY, 6);
    // y runs up from 0, so the top row ends at the full height of 60.
    EXPECT_FLOAT_EQ(topLeft.maxY, 60);
    Bounds centre = boundsOf(quads[4]);
    // Only the middle takes the extra space: 100 - 4 - 4 = 92 wide and 60 - 6 - 6 = 48 high.
    EXPECT_FLOAT_EQ(centre.maxX - centre.minX, 100 - 4 - 4);
    EXPECT_FLOAT_EQ(centre.maxY - centre.minY, 60 - 6 - 6);
    Bounds bottomRight = boundsOf(quads[8]);
    EXPECT_FLOAT_EQ(bottomRight.maxX, 100);
    EXPECT_FLOAT_EQ(bottomRight.minY, 0);
    // The corner shows the frame's corner texels.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 0);
    // The frame starts at u = 0 in a 128-pixel-wide sheet, so a 4-pixel corner spans u 0 to 4 /
    // 128.
    EXPECT_FLOAT_EQ(quads[0].tr.texCoords.u, 4.0f / 128);
}

// Without an inset rectangle each side is cut into equal thirds, so the corners of a 32-pixel
// frame stay 32 / 3 ≈ 10.667 wide at 90 x 90; the tolerance covers float rounding of the third.
TEST_F(Scale9Test, ZeroInsetsCutTheFrameIntoThirds) {
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("solid_red.png");
    box->setContentSize(Size(90, 90));
    Bounds corner = boundsOf(box->getQuads()[0]);
    EXPECT_NEAR(corner.maxX - corner.minX, 32.0f / 3, 1e-4);
}

TEST_F(Scale9Test, WidthZeroAndTinySizesDoNotBreak) {
    // Caps of 10 on each side of the 32 x 32 frame leave a 12-pixel middle.
    Scale9Sprite* bar = Scale9Sprite::createWithSpriteFrameName("solid_red.png", Rect(10, 10, 12, 12));
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setContentSize(Size(0, 22));
    EXPECT_EQ(bar->getContentSize(), Size(0, 22));
    // A width of 0 gives no quads at all instead of nine empty ones.
    EXPECT_TRUE(bar->getQuads().empty());
    bar->setContentSize(Size(-5, 22)); // treated as 0
    EXPECT_EQ(bar->getContentSize().width, 0);
    bar->setContentSize(Size(6, 22)); // narrower than both caps (10 + 10): the caps shrink to 3 each
    ASSERT_FALSE(bar->getQuads().empty());
    for (const auto& quad : bar->getQuads())
        EXPECT_TRUE(finite(quad));
    // The 6 pixels are shared between the 10 : 10 caps in proportion, so the left cap ends at x =
    // 3 and the middle column gets 6 - 3 - 3 = 0.
    EXPECT_FLOAT_EQ(boundsOf(bar->getQuads()[0]).maxX, 3);
    bar->setScaleX(0); // a bar growing from nothing
    Scene* scene = Scene::create();
    scene->addChild(bar);
    // Running two frames with a zero scale shows that drawing this degenerate bar completes; no
    // assertion follows.
    harness->runWithScene(scene);
    harness->runFrames(2);
}

TEST_F(Scale9Test, RotatedFramesAreSlicedUpright) {
    // arrow_rot.png is stored rotated in the sheet; the insets give caps of 5 on every side of its
    // 40 x 20 image.
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("arrow_rot.png", Rect(5, 5, 30, 10));
    box->setContentSize(Size(80, 20));
    Sprite* plain = Sprite::createWithSpriteFrameName("arrow_rot.png");
    const auto& quads = box->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    // The outer corners map to the sprite's own corners.
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, plain->getQuad().tl.texCoords.u);
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.v, plain->getQuad().tl.texCoords.v);
    EXPECT_FLOAT_EQ(quads[8].br.texCoords.u, plain->getQuad().br.texCoords.u);
    EXPECT_FLOAT_EQ(quads[8].br.texCoords.v, plain->getQuad().br.texCoords.v);
}

TEST_F(Scale9Test, MissingImagesGiveNullAndFilesWork) {
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    Scale9Sprite* fromFile = Scale9Sprite::create("sub/other.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getOriginalSize(), Size(16, 8));
    // A box with no frame is still created, but it has nothing to slice.
    Scale9Sprite* empty = Scale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setContentSize(Size(40, 40)); // nothing to show yet
    EXPECT_TRUE(empty->getQuads().empty());
    empty->setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("solid_red.png"));
    // Assigning a frame replaces the earlier 40 x 40 with the frame's own 32 x 32 and builds the
    // nine quads.
    EXPECT_EQ(empty->getContentSize(), Size(32, 32));
    EXPECT_EQ(empty->getQuads().size(), 9u);
}

TEST_F(Scale9Test, WithoutSlicingTheFrameStretchesWhole) {
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("solid_red.png");
    box->setScale9Enabled(false);
    box->setContentSize(Size(64, 16));
    // With slicing off one quad covers the whole content size, so the frame stretches to 64 x 16.
    ASSERT_EQ(box->getQuads().size(), 1u);
    EXPECT_FLOAT_EQ(boundsOf(box->getQuads()[0]).maxX, 64);
}

TEST_F(Scale9Test, WithoutSlicingATrimmedFrameSitsAtItsOffsetLikeASprite) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim_blue.png");
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("trim_blue.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(box, nullptr);
    box->setScale9Enabled(false);
    // Both report the untrimmed size, not the smaller trimmed image inside it.
    EXPECT_EQ(box->getContentSize(), sprite->getContentSize()); // the original 48 x 48
    ASSERT_EQ(box->getQuads().size(), 1u);
    Bounds own = boundsOf(box->getQuads()[0]);
    Bounds drawn = boundsOf(sprite->getQuad());
    EXPECT_FLOAT_EQ(own.minX, drawn.minX);
    EXPECT_FLOAT_EQ(own.maxX, drawn.maxX);
    EXPECT_FLOAT_EQ(own.minY, drawn.minY);
    EXPECT_FLOAT_EQ(own.maxY, drawn.maxY);
    // Stretched to twice the size, the trimmed part and its place stretch with it.
    box->setContentSize(Size(96, 96));
    Bounds twice = boundsOf(box->getQuads()[0]);
    // Offset and trimmed size scale by 96 / 48 = 2: the sprite's box from x 16 to 40 and y 10 to
    // 26 becomes x 32 to 80 and y 20 to 52.
    EXPECT_FLOAT_EQ(twice.minX, 2 * drawn.minX);
    EXPECT_FLOAT_EQ(twice.maxY, 2 * drawn.maxY);
}

TEST_F(GLDrawTest, Scale9SpriteFillsItsSize) {
    // Loads the sheet itself, as this fixture is not Scale9Test.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("solid_red.png", Rect(4, 4, 24, 24));
    box->setContentSize(Size(120, 40));
    box->setPosition(80, 60);
    Scene* scene = Scene::create();
    scene->addChild(box);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // The box centred on (80, 60) covers x 20 to 140 and y 40 to 80, so points just inside its
    // bottom-left and top-right corners are red and (80, 85) above it is the black clear colour.
    EXPECT_TRUE(colorNear(pixelAt(frame, 22, 42), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 80, 60), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 138, 78), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 80, 85), Color4B(0, 0, 0, 255)));
}

TEST_F(GLDrawTest, Scale9SpriteInTheGreyStateDrawsGreyAndComesBack) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    Scale9Sprite* box = Scale9Sprite::createWithSpriteFrameName("solid_red.png", Rect(4, 4, 24, 24));
    box->setContentSize(Size(120, 40));
    box->setPosition(80, 60);
    Scene* scene = Scene::create();
    scene->addChild(box);
    // The state is set after the box is in the scene and before the first render.
    box->setState(Scale9Sprite::State::GRAY);
    EXPECT_EQ(box->getState(), Scale9Sprite::State::GRAY);
    Image* grey = renderFrame(scene);
    ASSERT_NE(grey, nullptr);
    // 0.299 × 255 ≈ 76.2, rounded down to 76, the grey a pure red should turn into.
    const Color4B luminanceOfRed(76, 76, 76, 255); // 0.299 x 255
    EXPECT_TRUE(colorNear(pixelAt(grey, 80, 60), luminanceOfRed));
    EXPECT_TRUE(colorNear(pixelAt(grey, 80, 85), Color4B(0, 0, 0, 255)));

    box->setState(Scale9Sprite::State::NORMAL);
    // The second render takes no scene and is expected to show the same box, red again.
    Image* normal = renderFrame();
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(normal, 80, 60), Color4B(255, 0, 0, 255)));
}
