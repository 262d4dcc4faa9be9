// The game's text field: its touch area opens and closes the keyboard.
#include "FrameworkFixture.h"

#include "ZyTextField.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class TextFieldTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        scene = runEmptyScene();
    }
    Scene* scene = nullptr;
};

TEST_F(TextFieldTest, ATapInsideTheAreaOpensTheKeyboardAndOneOutsideClosesIt) {
    ZyTextField* field = ZyTextField::create("CODE", "Arial", 20);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "CODE");
    field->setAnchorPoint(Vec2::ZERO);
    field->setPosition(Vec2(100, 100));
    field->setTouchSize(Size(200, 40));
    scene->addChild(field);
    harness->tap(Vec2(150, 120));
    EXPECT_TRUE(field->isAttachedWithIME());
    harness->tap(Vec2(300, 140)); // on the area's corner: still inside
    EXPECT_TRUE(field->isAttachedWithIME());
    harness->tap(Vec2(500, 500));
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(TextFieldTest, TheAreaIsPlacedByTheAnchorAroundTheOrigin) {
    ZyTextField* field = ZyTextField::create("", "Arial", 20);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->getString().empty());
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    field->setTouchSize(Size(100, 40));
    scene->addChild(field);
    // The node-space origin sits at the position minus half the content; the area spans 50 x 20
    // points on each side of it.
    const Vec2 origin = field->convertToWorldSpace(Vec2::ZERO);
    harness->tap(origin + Vec2(-49, 19));
    EXPECT_TRUE(field->isAttachedWithIME());
    harness->tap(origin + Vec2(51, 0));
    EXPECT_FALSE(field->isAttachedWithIME());
}

TEST_F(TextFieldTest, AZeroTouchSizeNeverClaimsATouch) {
    ZyTextField* field = ZyTextField::create("x", "Arial", 20);
    field->setPosition(Vec2(300, 300));
    scene->addChild(field);
    EXPECT_EQ(field->getTouchSize(), Size::ZERO);
    harness->tap(Vec2(300, 300));
    harness->tap(Vec2(301, 301));
    EXPECT_FALSE(field->isAttachedWithIME());
    // Registered again after leaving and re-entering.
    field->retain();
    field->removeFromParent();
    EXPECT_EQ(field->getTouchListener(), nullptr);
    scene->addChild(field);
    EXPECT_NE(field->getTouchListener(), nullptr);
    field->release();
}

} // namespace
