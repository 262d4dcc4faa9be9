// The game's buttons and shader effects.
#include "FrameworkFixture.h"

#include "EffectDefault.h"
#include "EffectDrakGreyScale.h"
#include "ZyButton.h"
#include "ZyLongClickButton.h"

#include "renderer/Image.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// Counts the callbacks of the buttons it is the target of.
class Receiver : public Ref {
public:
    void onClick(ZyButton*) { ++clicks; }
    void onDown(ZyLongClickButton*) { ++downs; }
    void onLongClick(ZyLongClickButton*) { ++longClicks; }
    int clicks = 0;
    int downs = 0;
    int longClicks = 0;
};

// SetUp writes the two 100 x 40 pictures the buttons load, normal and pressed, into the bundle
// before the scene runs.
class WidgetTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        writePng("images/button.png", 100, 40);
        writePng("images/button_down.png", 100, 40);
        scene = runEmptyScene();
    }
    void writePng(const std::string& name, int width, int height) {
        // Four bytes per pixel (RGBA), every channel 200. width * height * 4 is computed in int
        // before the size_t cast.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 200);
        auto* image = new Image();
        // A failed ASSERT here returns only from this helper. The fixture's SetUp then goes on
        // without that picture.
        ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8));
        const std::vector<unsigned char> png = image->encodePNG(false);
        // encodePNG has already produced its own byte vector, so the image can be released before
        // the bytes are bundled.
        image->release();
        bundleFile(name, std::string(png.begin(), png.end()));
    }
    // A button of 100 x 40 centred at (200, 200): it covers x 150..250 and y 180..220.
    ZyButton* addButton() {
        ZyButton* button = ZyButton::create("images/button.png");
        button->setPosition(Vec2(200, 200));
        button->setCallback(&receiver, zybutton_selector(Receiver::onClick));
        scene->addChild(button);
        return button;
    }
    Scene* scene = nullptr;
    Receiver receiver;
};

// With the default effect a press dims the button to opacity 100, and the release restores 255. A
// release at (201, 201) is still inside the area, so it counts as a click.
TEST_F(WidgetTest, AReleaseInsideCallsBack) {
    ZyButton* button = addButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    harness->touchBegan(Vec2(200, 200));
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->getOpacity(), 100);
    harness->touchEnded(Vec2(201, 201));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_EQ(receiver.clicks, 1);
}

// (150, 200) lies on the left edge and (200, 220) on the top edge. Neither is claimed, so the area
// excludes its border. (151, 181) is one point inside and clicks.
TEST_F(WidgetTest, ATouchOnTheBorderIsNotClaimed) {
    ZyButton* button = addButton();
    harness->tap(Vec2(150, 200));
    harness->tap(Vec2(200, 220));
    EXPECT_EQ(receiver.clicks, 0);
    EXPECT_FALSE(button->isPressed());
    harness->tap(Vec2(151, 181));
    EXPECT_EQ(receiver.clicks, 1);
}

// A touch that moves out of the area calls nothing on release, even when it moves back in before
// ending.
TEST_F(WidgetTest, ATouchThatLeavesTheButtonCallsNothing) {
    addButton();
    harness->touchBegan(Vec2(200, 200));
    harness->touchMoved(Vec2(400, 400));
    harness->touchEnded(Vec2(400, 400));
    harness->touchBegan(Vec2(200, 200));
    harness->touchMoved(Vec2(400, 400));
    harness->touchMoved(Vec2(200, 200));
    harness->touchEnded(Vec2(200, 200));
    EXPECT_EQ(receiver.clicks, 0);
}

// Disabling the button both stops new presses and suppresses the callback for a touch already
// pressed.
TEST_F(WidgetTest, ADisabledButtonNeitherClaimsNorCallsBack) {
    ZyButton* button = addButton();
    button->setEnabled(false);
    harness->tap(Vec2(200, 200));
    EXPECT_FALSE(button->isPressed());
    button->setEnabled(true);
    harness->touchBegan(Vec2(200, 200));
    button->setEnabled(false); // disabled while pressed: the release calls nothing
    harness->touchEnded(Vec2(200, 200));
    EXPECT_EQ(receiver.clicks, 0);
}

// The pressed scale derives from the base scale. Scale-up on base 1 gives 1 + 100/255 × 0.5 ≈
// 1.196. Scale-down multiplies each axis by 1 − 100/255 × 0.25 ≈ 0.902: base (2.0, 1.0) becomes
// (1.804, 0.902). setButtonScale(2, 1) gives a child the inverse scale (0.5, 1) so its size on
// screen stays the same.
TEST_F(WidgetTest, ScaleEffectsAroundTheBaseScale) {
    ZyButton* button = addButton();
    button->setEffectType(ZyButton::EFFECT_SCALE_UP);
    button->showPressedEffect();
    EXPECT_NEAR(button->getScaleX(), 1.196f, 1e-3);
    EXPECT_NEAR(button->getScaleY(), 1.196f, 1e-3);
    button->showNormalEffect();
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);

    Node* label = Node::create();
    button->addChild(label);
    button->setButtonScale(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.0f);
    button->setEffectType(ZyButton::EFFECT_SCALE_DOWN);
    button->showPressedEffect();
    const float change = 100 / 255.0f * 0.5f;
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f - change);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f - change / 2.0f);
    button->showNormalEffect();
    EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f);
}

// The grey effect installs a different GLProgram while pressed. Releasing replaces it again rather
// than leaving the grey one.
TEST_F(WidgetTest, TheGreyEffectSwapsShaders) {
    ZyButton* button = addButton();
    GLProgram* original = button->getGLProgram();
    button->setEffectType(ZyButton::EFFECT_GREY);
    button->showPressedEffect();
    GLProgram* grey = button->getGLProgram();
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, original);
    button->showNormalEffect();
    EXPECT_NE(button->getGLProgram(), grey);
}

// The frames are registered by hand from the two bundled textures. An unknown normal frame makes
// creation fail. A pressed frame swaps the texture instead of dimming, so opacity stays 255. A
// null pressed-frame name is accepted.
TEST_F(WidgetTest, APressedFrameReplacesTheEffect) {
    Texture2D* normal = Director::getInstance()->getTextureCache()->addImage("images/button.png");
    Texture2D* down = Director::getInstance()->getTextureCache()->addImage("images/button_down.png");
    ASSERT_NE(normal, nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(normal, Rect(0, 0, 100, 40)),
                                                    "button_n.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(down, Rect(0, 0, 100, 40)),
                                                    "button_p.png");
    EXPECT_EQ(ZyButton::createWithSpriteFrameName("missing.png", "button_p.png"), nullptr);
    ZyButton* button = ZyButton::createWithSpriteFrameName("button_n.png", "button_p.png");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
    button->showPressedEffect();
    EXPECT_EQ(button->getTexture(), down);
    EXPECT_EQ(button->getOpacity(), 255);
    button->showNormalEffect();
    EXPECT_EQ(button->getTexture(), normal);
    EXPECT_NE(ZyButton::createWithSpriteFrameName("button_n.png", nullptr), nullptr);
}

// Switching touch off drops the listener and switching it on registers a new one. A changed
// priority keeps the button clickable. Leaving the scene drops the listener too.
TEST_F(WidgetTest, TouchCanBeSwitchedOffWhileRunning) {
    ZyButton* button = addButton();
    EXPECT_NE(button->getTouchListener(), nullptr);
    button->setTouchEnabled(false);
    EXPECT_EQ(button->getTouchListener(), nullptr);
    harness->tap(Vec2(200, 200));
    EXPECT_EQ(receiver.clicks, 0);
    button->setTouchEnabled(true);
    EXPECT_NE(button->getTouchListener(), nullptr);
    harness->tap(Vec2(200, 200));
    EXPECT_EQ(receiver.clicks, 1);
    button->setTouchPriority(5);
    harness->tap(Vec2(200, 200));
    EXPECT_EQ(receiver.clicks, 2);
    button->removeFromParent();
    EXPECT_EQ(button->getTouchListener(), nullptr);
}

// The down callback fires on touchBegan. The click callback fires on release wherever the touch
// ended, here far outside the button. The border rule is the same as ZyButton's.
TEST_F(WidgetTest, ALongClickButtonReportsDownAtOnceAndTheClickAnywhere) {
    ZyLongClickButton* button = ZyLongClickButton::create("images/button.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(Vec2(200, 200));
    button->setTouchDownCallback(&receiver, zylongclick_selector(Receiver::onDown));
    button->setClickCallback(&receiver, zylongclick_selector(Receiver::onLongClick));
    scene->addChild(button);
    harness->touchBegan(Vec2(200, 200));
    EXPECT_EQ(receiver.downs, 1);
    EXPECT_EQ(receiver.longClicks, 0);
    EXPECT_EQ(button->getOpacity(), 255); // the press shows for no time at all
    harness->touchMoved(Vec2(900, 600));
    harness->touchEnded(Vec2(900, 600));
    EXPECT_EQ(receiver.longClicks, 1);
    harness->tap(Vec2(150, 200)); // on the border: not claimed
    EXPECT_EQ(receiver.downs, 1);
}

// Effect type 4 dims to opacity 200 without a shader change. Type 2 scales to the same 1.196 as
// ZyButton's scale-up effect.
TEST_F(WidgetTest, ALongClickButtonDimsForEffectFourAndScalesLikeTheButton) {
    ZyLongClickButton* button = ZyLongClickButton::create("images/button.png");
    ASSERT_NE(button, nullptr);
    GLProgram* program = button->getGLProgram();
    button->setEffectType(4);
    button->showPressedEffect();
    EXPECT_EQ(button->getOpacity(), 200);
    EXPECT_EQ(button->getGLProgram(), program) << "no grey shader on this button";
    button->showNormalEffect();
    EXPECT_EQ(button->getOpacity(), 255);
    button->setEffectType(2);
    button->showPressedEffect();
    EXPECT_NEAR(button->getScaleX(), 1.196f, 1e-3);
    button->showNormalEffect();
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

// The built bundle supplies the grey shader. setTarget gives its program state to the target's
// direct children only: the child changes, while the parent and grandchild keep theirs. A null
// target and a childless target change nothing.
TEST_F(WidgetTest, EffectsGiveTheirShaderToTheDirectChildren) {
    useBuiltBundle();
    Node* parent = Node::create();
    Node* child = Sprite::create();
    Node* grandchild = Sprite::create();
    parent->addChild(child);
    child->addChild(grandchild);
    GLProgramState* before = grandchild->getGLProgramState();
    EffectDrakGreyScale* grey = EffectDrakGreyScale::create();
    ASSERT_NE(grey->getGLProgramState(), nullptr);
    grey->setTarget(parent);
    EXPECT_EQ(child->getGLProgramState(), grey->getGLProgramState());
    EXPECT_EQ(grandchild->getGLProgramState(), before);
    EXPECT_NE(parent->getGLProgramState(), grey->getGLProgramState());
    EffectDefault* plain = EffectDefault::create();
    plain->setTarget(nullptr);
    plain->setTarget(grandchild); // no children: nothing changes
    EXPECT_EQ(grandchild->getGLProgramState(), before);
}

// Without the built bundle EffectDefault has no program state, and setTarget leaves the children's
// state as it was.
TEST_F(WidgetTest, AnEffectWhoseShaderIsMissingChangesNothing) {
    Node* parent = Node::create();
    Node* child = Sprite::create();
    parent->addChild(child);
    GLProgramState* before = child->getGLProgramState();
    EffectDefault* effect = EffectDefault::create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getGLProgramState(), nullptr);
    effect->setTarget(parent);
    EXPECT_EQ(child->getGLProgramState(), before);
}

} // namespace
