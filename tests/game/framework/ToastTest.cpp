// The self-removing toast in its two styles.
#include "FrameworkFixture.h"

#include "Toast.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class ToastTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        useBuiltBundle();
        scene = runEmptyScene();
    }
    Scene* scene = nullptr;
};

TEST_F(ToastTest, TheStripStaysForItsTimeAndTheFades) {
    tower::Toast* toast = tower::Toast::create("Saved", 1.5f, 3, Vec2::ZERO);
    ASSERT_NE(toast, nullptr);
    scene->addChild(toast, tower::Toast::Z_ORDER);
    EXPECT_EQ(toast->getPosition(), Vec2(568, 50));
    EXPECT_EQ(toast->getOpacity(), 255);
    ASSERT_EQ(toast->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<LayerColor*>(toast->getChildren().at(0));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getOpacity(), 200);
    EXPECT_FLOAT_EQ(strip->getPositionX(), -strip->getContentSize().width / 2);
    auto* label = dynamic_cast<Label*>(strip->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(strip->getContentSize().width, label->getContentSize().width + 20);
    harness->step(0.0f);
    runFor(1.85f);
    EXPECT_EQ(toast->getParent(), scene);
    runFor(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ToastTest, TheBoxSitsAtTheCentreOrWhereItIsPut) {
    tower::Toast* centred = tower::Toast::create("Hello", 1.5f, 0, Vec2::ZERO);
    tower::Toast* placed = tower::Toast::create("Hello", 1.5f, 0, Vec2(300, 200));
    scene->addChild(centred, tower::Toast::Z_ORDER);
    scene->addChild(placed, tower::Toast::Z_ORDER);
    ASSERT_EQ(centred->getChildrenCount(), 1u);
    Node* box = centred->getChildren().at(0);
    EXPECT_EQ(box->getPosition(), Vec2(568, 320));
    EXPECT_EQ(placed->getChildren().at(0)->getPosition(), Vec2(300, 200));
    EXPECT_EQ(box->getChildrenCount(), 2u); // the star and the text
    EXPECT_EQ(centred->getOpacity(), 0);
    runFor(0.4f);
    EXPECT_EQ(centred->getOpacity(), 255);
    EXPECT_FLOAT_EQ(centred->getPositionY(), -120);
    runFor(1.8f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ToastTest, OtherStylesShowNothing) {
    tower::Toast* toast = tower::Toast::create("x", 1.5f, 1, Vec2(10, 10));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getChildrenCount(), 0u);
    scene->addChild(toast);
    runFor(3.0f);
    EXPECT_EQ(toast->getParent(), scene);
}

class ToastWithoutPicturesTest : public fwtest::FrameworkTest {};

TEST_F(ToastWithoutPicturesTest, ABoxToastWhosePictureIsMissingStillGoesAway) {
    Scene* scene = runEmptyScene();
    tower::Toast* toast = tower::Toast::create("Hello", 1.5f, 0, Vec2::ZERO);
    ASSERT_NE(toast, nullptr);
    scene->addChild(toast, tower::Toast::Z_ORDER);
    EXPECT_EQ(toast->getChildrenCount(), 0u);
    harness->step(0.0f);
    runFor(2.0f);
    EXPECT_EQ(toast->getParent(), scene);
    runFor(0.2f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
