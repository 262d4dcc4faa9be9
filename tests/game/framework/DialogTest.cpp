// Dialogs: the shade and content, show and close animations, the open flag gating the buttons,
// removal with the after-close callback, holders, the touch-swallowing shade layer; the eased
// actions the animations use; and the battle's dialogs' pause flags.
#include "FrameworkFixture.h"

#include "BaseDialogLayer.h"
#include "ConstantSpeedScaleTo.h"
#include "LayerManager.h"
#include "MessageCenter.h"
#include "QuickMoveTo.h"
#include "QuickSpeedScaleTo.h"
#include "ShadeLayer.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

namespace {

// A dialog with no content of its own, so the tests see only what BaseDialogLayer builds; a failed
// init deletes the half-built object and returns null, and a successful one is autoreleased, so
// the scene it is added to owns it.
class TestDialog : public BaseDialogLayer {
public:
    static TestDialog* create() {
        auto* dialog = new (std::nothrow) TestDialog();
        if (dialog != nullptr && dialog->init(0)) {
            dialog->autorelease();
            return dialog;
        }
        delete dialog;
        return nullptr;
    }
    // A button handler as the dialogs write them.
    void onButton() {
        // Presses count only while the dialog is open, so a tap that lands during a close
        // animation is dropped.
        if (isOpen()) {
            ++presses;
        }
    }
    // How many presses got past the open check.
    int presses = 0;
};

class DialogTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        // The base SetUp must come first: it resets the game and builds the harness that
        // runEmptyScene drives.
        FrameworkTest::SetUp();
        scene = runEmptyScene();
    }
    cocos2d::Scene* scene = nullptr;
};

TEST_F(DialogTest, InitAddsAFadingShadeAndCentredContent) {
    TestDialog* dialog = TestDialog::create();
    scene->addChild(dialog);
    EXPECT_TRUE(dialog->isOpen());
    auto* shade = dynamic_cast<cocos2d::LayerColor*>(dialog->getChildByTag(BaseDialogLayer::SHADE_TAG));
    ASSERT_NE(shade, nullptr);
    // The shade starts fully transparent and fades in, reaching 190 after 0.25 s; its 1136 width
    // spans the screen, and the content sits above it at z-order 2, centred at 568, which is half
    // of 1136.
    EXPECT_EQ(shade->getOpacity(), 0);
    EXPECT_EQ(shade->getContentSize().width, 1136);
    runFor(0.25f);
    EXPECT_EQ(shade->getOpacity(), 190);
    cocos2d::Node* content = dialog->getContentNode();
    EXPECT_EQ(content->getLocalZOrder(), 2);
    EXPECT_EQ(content->getPosition(), cocos2d::Vec2(568, 320));
}

TEST_F(DialogTest, ShowAnimationsEndAtTheCentre) {
    TestDialog* dialog = TestDialog::create();
    scene->addChild(dialog);
    cocos2d::Node* content = dialog->getContentNode();
    // Each show animation first puts the content at its start (a quarter of full scale, 917 high,
    // or -556 low) and, once run, leaves it at full scale back at 568, 320 with the dialog still
    // open.
    dialog->runScaleBigAction();
    EXPECT_FLOAT_EQ(content->getScale(), 0.25f);
    runFor(0.7f);
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
    dialog->runDropInAction();
    EXPECT_FLOAT_EQ(content->getPositionY(), 917);
    runFor(0.7f);
    EXPECT_EQ(content->getPosition(), cocos2d::Vec2(568, 320));
    dialog->runRiseInAction();
    EXPECT_FLOAT_EQ(content->getPositionY(), -556);
    runFor(0.5f);
    EXPECT_EQ(content->getPosition(), cocos2d::Vec2(568, 320));
    EXPECT_TRUE(dialog->isOpen());
}

TEST_F(DialogTest, AClosingDialogGatesItsButtonsAndRemovesItselfAfterTheCallback) {
    TestDialog* dialog = TestDialog::create();
    scene->addChild(dialog);
    bool stillAttachedWhenCalled = false;
    dialog->setCallFuncAfterClose([&]() { stillAttachedWhenCalled = dialog->getParent() == scene; });
    dialog->onButton();
    // The close clears the open flag at once: the press before it counts and the one after it does
    // not, so presses is 1.
    dialog->runScaleSmallAction(true);
    dialog->onButton();
    EXPECT_EQ(dialog->presses, 1);
    runFor(0.2f);
    // At 0.2 s the close is still running and the dialog is still attached; by 0.4 s it is gone.
    // The callback saw it still under the scene, so the callback runs before the removal.
    EXPECT_EQ(dialog->getParent(), scene);
    runFor(0.2f);
    EXPECT_EQ(fwtest::findChild<TestDialog>(scene), nullptr);
    EXPECT_TRUE(stillAttachedWhenCalled);
}

TEST_F(DialogTest, AScaleCloseWithoutRemovalOnlyHidesTheContent) {
    TestDialog* dialog = TestDialog::create();
    scene->addChild(dialog);
    bool called = false;
    dialog->setCallFuncAfterClose([&]() { called = true; });
    // Without removal, the close ends with the content hidden and the flag cleared, but the dialog
    // stays in the scene and the after-close callback never runs.
    dialog->runScaleSmallAction(false);
    runFor(0.5f);
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_FALSE(dialog->getContentNode()->isVisible());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_FALSE(called);
}

TEST_F(DialogTest, LiftAndSinkCloseAndRemove) {
    TestDialog* lifted = TestDialog::create();
    TestDialog* sunk = TestDialog::create();
    scene->addChild(lifted);
    scene->addChild(sunk);
    // Both closes clear the open flag as soon as they start and remove their dialogs within 0.5 s,
    // which leaves the scene empty.
    lifted->runLiftOutAction();
    sunk->runSinkOutAction();
    EXPECT_FALSE(lifted->isOpen());
    EXPECT_FALSE(sunk->isOpen());
    runFor(0.5f);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(DialogTest, ADialogInAHolderTakesTheHolderAlong) {
    cocos2d::Node* holder = cocos2d::Node::create();
    scene->addChild(holder);
    TestDialog* held = TestDialog::create();
    // The test expects the dialog tagged "1" to take its holder with it and the one tagged "2" to
    // leave its holder behind, empty.
    held->setUserObject(cocos2d::__String::create("1"));
    holder->addChild(held);
    cocos2d::Node* otherHolder = cocos2d::Node::create();
    scene->addChild(otherHolder);
    TestDialog* plain = TestDialog::create();
    plain->setUserObject(cocos2d::__String::create("2"));
    otherHolder->addChild(plain);

    held->removeAfterClose();
    plain->removeAfterClose();
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren().at(0), otherHolder);
    EXPECT_TRUE(otherHolder->getChildren().empty());
}

// Hiding the banner has nothing to observe without an ad network; showing it again logs its position.
TEST_F(DialogTest, ADialogLeavingTheLevelChoiceShowsTheBannerAgainAndNowhereElse) {
    LayerManager* manager = LayerManager::getInstance();
    useAdPositions({{"banner", "banner"}});
    // Adds a dialog to the running scene and removes it, reporting whether the banner position's
    // last opened ad id changed in between, that is, whether the removal showed the banner.
    const auto bannerShownWhenADialogLeaves = [this]() {
        TestDialog* dialog = TestDialog::create();
        cocos2d::Director::getInstance()->getRunningScene()->addChild(dialog);
        const int before = lastOpenedAd("banner");
        dialog->removeFromParent();
        return lastOpenedAd("banner") != before;
    };
    // The level choice as the screen type, but no screen built yet.
    manager->setLayerType(LayerManager::SCREEN_CHOOSE);
    EXPECT_FALSE(bannerShownWhenADialogLeaves());

    manager->setScreenBuilder([](int, int) { return cocos2d::Layer::create(); });
    for (int screen : {LayerManager::SCREEN_CHOOSE, LayerManager::SCREEN_MAIN, LayerManager::SCREEN_SELECT}) {
        // The builder returns a bare layer, so changeLayer is expected to return 1 for each
        // screen; one frame then runs before a dialog is tried on it.
        ASSERT_EQ(manager->changeLayer(screen, -1), 1) << screen;
        runFrames(1);
        EXPECT_EQ(bannerShownWhenADialogLeaves(), screen == LayerManager::SCREEN_CHOOSE) << "screen " << screen;
    }
}

TEST_F(DialogTest, TheShadeLayerSwallowsTouchesAlsoAfterReentering) {
    struct Counter : cocos2d::Layer {
        CREATE_FUNC(Counter);
        int touches = 0;
    };
    Counter* below = Counter::create();
    scene->addChild(below, 0);
    auto* listener = cocos2d::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [below](cocos2d::Touch*, cocos2d::Event*) {
        ++below->touches;
        return true;
    };
    below->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    ShadeLayer* shade = ShadeLayer::create();
    // Retained so that removeFromParent does not free the shade, which lets it be added again.
    shade->retain();
    EXPECT_FLOAT_EQ(shade->getScale(), 2.0f);
    scene->addChild(shade, 1);
    // With the shade at z 1 over the counter at z 0 the tap reaches nothing below. Without it the
    // tap counts, and once it is added back the tap is swallowed again, so swallowing survives
    // leaving and re-entering the scene.
    harness->tap(cocos2d::Vec2(100, 100));
    EXPECT_EQ(below->touches, 0);
    shade->removeFromParent();
    harness->tap(cocos2d::Vec2(100, 100));
    EXPECT_EQ(below->touches, 1);
    scene->addChild(shade, 1);
    harness->tap(cocos2d::Vec2(100, 100));
    EXPECT_EQ(below->touches, 1);
    shade->release();
}

TEST_F(DialogTest, EasedActionsFollowTheirCurves) {
    cocos2d::Node* fast = cocos2d::Node::create();
    cocos2d::Node* slow = cocos2d::Node::create();
    scene->addChild(fast);
    scene->addChild(slow);
    // Both scale from 1 over 1 s, to 3 and to 33, changes of 2 and 32, so the expected 2 is half
    // the first change and 1/32 of the second.
    fast->runAction(QuickSpeedScaleTo::create(1.0f, 3.0f));
    slow->runAction(ConstantSpeedScaleTo::create(1.0f, 33.0f));
    // A zero step starts both actions, so the next steps measure from time 0.
    harness->step(0.0f);
    harness->step(0.25f);
    EXPECT_NEAR(fast->getScale(), 2.0f, 1e-4); // half the change at a quarter of the time
    harness->step(0.25f);
    EXPECT_NEAR(slow->getScale(), 2.0f, 1e-4); // 1/32 of the change at half the time
    // The Z scale is expected already at its end of 33 at half time, while getScale still reads 2.
    EXPECT_FLOAT_EQ(slow->getScaleZ(), 33.0f);
}

TEST_F(DialogTest, AQuickMoveKeepsTheMovementOfOtherActions) {
    cocos2d::Node* node = cocos2d::Node::create();
    scene->addChild(node);
    // The quick move changes only x and the MoveBy only y. Both ends hold after 1.2 s, so the
    // quick move keeps the y that the other action gives.
    node->runAction(QuickMoveTo::create(1.0f, cocos2d::Vec2(100, 0)));
    node->runAction(cocos2d::MoveBy::create(1.0f, cocos2d::Vec2(0, 50)));
    runFor(1.2f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
}

} // namespace
