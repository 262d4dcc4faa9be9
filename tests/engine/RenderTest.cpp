/*
 * Checks what the renderer produces for sprite sheets, colour layers, atlas labels and custom
 * commands, in two ways. GL tests draw one frame with renderFrame and compare sampled pixels with
 * colorNear. Headless tests run one frame and read the renderer's drawn batch and vertex counts.
 * Together they show that consecutive commands with the same texture, program, blend and uniforms
 * merge into one draw call, and that anything else in between starts a new one. ScissorNode adds
 * custom commands around its children to show them splitting a batch while still running in order.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {
using RenderHeadlessTest = HeadlessDrawTest;
using RenderGLTest = GLDrawTest;

// Adds the nodes in the order given, so later ones draw over earlier ones at equal z.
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
    // A 32 x 32 frame centred at 20 spans 4..36 on both axes.
    red->setPosition(20, 20); // covers 4..36
    Sprite* rotated = Sprite::createWithSpriteFrameName("arrow_rot.png");
    rotated->setPosition(100, 60); // 80..120 x 50..70: left half yellow, right half magenta
    Sprite* semi = Sprite::createWithSpriteFrameName("semi_white.png");
    semi->setPosition(60, 100); // white at alpha 128 over the dark blue
    Image* frame = renderFrame(sceneWith({background, red, rotated, semi}));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), kWidth);
    // (150, 5) lies outside all three sprites, so only the layer's dark blue shows there.
    EXPECT_TRUE(colorNear(pixelAt(frame, 150, 5), Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 20, 20), Color4B(255, 0, 0, 255)));
    // x = 85 and x = 115 fall on either side of the rotated frame's centre at 100, one in each
    // coloured half.
    EXPECT_TRUE(colorNear(pixelAt(frame, 85, 60), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 115, 60), Color4B(255, 0, 255, 255)));
    // White at alpha 128 over (0, 0, 128): red and green are 255 x 128/255 = 128, and blue is 128
    // + 128 x 127/255 ≈ 191.75. The tolerance of 3 absorbs the rounding.
    EXPECT_TRUE(colorNear(pixelAt(frame, 60, 100), Color4B(128, 128, 191, 255), 3));
}

namespace {
class RenderBatchTest : public HeadlessDrawTest {
protected:
    // The base SetUp runs first so the director and texture cache exist before the sheet loads its
    // texture.
    void SetUp() override {
        HeadlessDrawTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    }
    // Runs the scene for a single frame and returns the number of batches the renderer issued for
    // that frame.
    ssize_t drawCallsOf(Scene* scene) {
        harness->runWithScene(scene);
        harness->step();
        return director()->getRenderer()->getDrawnBatches();
    }
    Sprite* sheetSprite(const char* name, float x, float y) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        sprite->setPosition(x, y);
        return sprite;
    }
};
} // namespace

TEST_F(RenderBatchTest, SpritesOfOneSheetAreOneDrawCall) {
    Scene* scene = Scene::create();
    const char* names[] = {"solid_red.png", "arrow_rot.png", "trim_blue.png", "semi_white.png"};
    for (int i = 0; i < 200; ++i)
        scene->addChild(sheetSprite(names[i % 4], 10.0f + (i * 37) % 1100, 10.0f + (i * 13) % 600));
    // All 200 sprites share the sheet's texture, default program and blend, so they merge into one
    // call.
    EXPECT_EQ(drawCallsOf(scene), 1);
    // 200 quads at 4 vertices each gives 800.
    EXPECT_EQ(director()->getRenderer()->getDrawnVertices(), 800);
}

TEST_F(RenderBatchTest, ADifferentTextureProgramOrBlendStartsANewCall) {
    Scene* scene = Scene::create();
    scene->addChild(sheetSprite("solid_red.png", 50, 50));
    scene->addChild(sheetSprite("solid_red.png", 90, 50));
    Sprite* other = Sprite::create("sub/other.png"); // another texture
    other->setPosition(130, 50);
    scene->addChild(other);
    Sprite* additive = sheetSprite("solid_red.png", 170, 50);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(additive);
    Sprite* grey = sheetSprite("solid_red.png", 210, 50);
    grey->setGLProgram(GLProgram::createWithByteArrays(ccPositionTextureColor_vert, ccPositionTextureColor_frag));
    scene->addChild(grey);
    scene->addChild(sheetSprite("solid_red.png", 250, 50));
    // Trace: the two sheet sprites form call 1, the other texture call 2, the additive blend call
    // 3, the own program call 4. The last sheet sprite no longer matches its neighbour, so it is
    // call 5.
    EXPECT_EQ(drawCallsOf(scene), 5);
}

TEST_F(RenderBatchTest, StatesOfOneProgramBatchUnlessTheySetUniformsOfTheirOwn) {
    GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_vert, ccPositionTextureColor_frag);
    ASSERT_NE(program, nullptr);
    // Each sprite gets its own GLProgramState object built from the same program.
    auto spriteWithOwnState = [&](float x) {
        Sprite* sprite = sheetSprite("solid_red.png", x, 50);
        sprite->setGLProgramState(GLProgramState::create(program));
        return sprite;
    };
    Scene* plain = Scene::create();
    plain->addChild(spriteWithOwnState(50));
    plain->addChild(spriteWithOwnState(90));
    // Separate state objects with no uniforms of their own still merge, giving 1 call.
    EXPECT_EQ(drawCallsOf(plain), 1);

    Scene* tinted = Scene::create();
    tinted->addChild(spriteWithOwnState(50));
    Sprite* withUniform = spriteWithOwnState(90);
    // Setting a uniform on the middle state stops it merging with either neighbour, so each of the
    // three sprites is a call of its own.
    withUniform->getGLProgramState()->setUniformFloat("u_amount", 0.5f);
    tinted->addChild(withUniform);
    tinted->addChild(spriteWithOwnState(130));
    EXPECT_EQ(drawCallsOf(tinted), 3);
}

TEST_F(RenderBatchTest, HiddenAndOffscreenSpritesAreNotDrawn) {
    Scene* scene = Scene::create();
    Sprite* hidden = sheetSprite("solid_red.png", 50, 50);
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(sheetSprite("solid_red.png", -500, 50));
    // The invisible sprite is never queued, and the one at x = -500 lies off the frame, so nothing
    // is drawn at all.
    EXPECT_EQ(drawCallsOf(scene), 0);
}

TEST_F(RenderBatchTest, GlobalZOrderReordersCommandsAndColourLayersBatch) {
    Scene* scene = Scene::create();
    scene->addChild(sheetSprite("solid_red.png", 90, 50));
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255), 100, 100));
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 128), 100, 100));
    Sprite* back = sheetSprite("solid_red.png", 50, 50);
    // Global z -1 sorts this sprite ahead of the rest, putting it next to the other sprite so the
    // two can share a call.
    back->setGlobalZOrder(-1);
    scene->addChild(back);
    // Drawn as: back sprite, sprite (one call), then both layers (one call).
    EXPECT_EQ(drawCallsOf(scene), 2);
}

TEST_F(RenderGLTest, SmallAndLargeQuadCommandsInOneFrameAllDraw) {
    Scene* scene = Scene::create();
    LabelAtlas* small = LabelAtlas::create("A", "grid.png", 20, 20, 'A');
    small->setPosition(10, 90);
    // 400 characters make this label's quad command far larger than the one-character label queued
    // before it.
    std::string many(400, 'D'); // more quads than any command before it in the frame
    LabelAtlas* large = LabelAtlas::create(many, "grid.png", 20, 20, 'A');
    large->setPosition(0, 10);
    scene->addChild(small);
    scene->addChild(large);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // The sampled points fall inside the first label and inside the second; the expected colours
    // are those of the grid cells for 'A' and 'D'.
    EXPECT_TRUE(colorNear(pixelAt(frame, 20, 100), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 100, 20), Color4B(255, 255, 255, 255)));
}

namespace {
/** Draws its children with a scissor rectangle (in design points), set and reset by custom commands. */
class ScissorNode : public Node {
public:
    // Built by hand with new, init and autorelease so the node follows the same ownership rules as
    // nodes from a create function.
    static ScissorNode* create(const Rect& area) {
        auto* node = new ScissorNode();
        node->init();
        node->_area = area;
        node->autorelease();
        return node;
    }
    // The renderer keeps pointers to _before and _after until the frame executes, so they are
    // members rather than locals. Each visit re-inits them with the node's global z so they sort
    // alongside the children queued between them.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        _before.init(_globalZOrder);
        // Captures this, so the node must outlive the frame in which it was visited.
        _before.func = [this]() {
            glEnable(GL_SCISSOR_TEST);
            Director::getInstance()->getOpenGLView()->setScissorInPoints(_area.origin.x, _area.origin.y,
                                                                         _area.size.width, _area.size.height);
        };
        renderer->addCommand(&_before);
        Node::visit(renderer, parentTransform, parentFlags);
        _after.init(_globalZOrder);
        // Queued after the children, so the scissor covers exactly the commands the children
        // added.
        _after.func = []() { glDisable(GL_SCISSOR_TEST); };
        renderer->addCommand(&_after);
    }

private:
    Rect _area;
    CustomCommand _before;
    CustomCommand _after;
};
} // namespace

TEST_F(RenderGLTest, CustomCommandsRunBetweenTheBatchesAroundThem) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet_format2.plist");
    Scene* scene = Scene::create();
    Sprite* before = Sprite::createWithSpriteFrameName("solid_red.png");
    before->setPosition(20, 100);
    scene->addChild(before);
    // The rectangle spans x 60..70 over the full height 0..120.
    ScissorNode* clip = ScissorNode::create(Rect(60, 0, 10, 120));
    // The inside sprite spans 44..76 and is cut to 60..70 by the scissor.
    Sprite* inside = Sprite::createWithSpriteFrameName("solid_red.png"); // covers 44..76, clipped to 60..70
    inside->setPosition(60, 60);
    clip->addChild(inside);
    scene->addChild(clip);
    Sprite* after = Sprite::createWithSpriteFrameName("solid_red.png");
    after->setPosition(140, 100);
    scene->addChild(after);
    Image* frame = renderFrame(scene);
    ASSERT_NE(frame, nullptr);
    // Same texture everywhere, so only the custom commands split the sprites into three calls.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 3);
    EXPECT_TRUE(colorNear(pixelAt(frame, 20, 100), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 140, 100), Color4B(255, 0, 0, 255)));
    // x = 65 is inside the scissor, while x = 50 and x = 74 are inside the sprite but outside the
    // scissor, so those stay the clear colour.
    EXPECT_TRUE(colorNear(pixelAt(frame, 65, 60), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 50, 60), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(colorNear(pixelAt(frame, 74, 60), Color4B(0, 0, 0, 255)));
}
