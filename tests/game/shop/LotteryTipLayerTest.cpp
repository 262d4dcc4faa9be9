// The reward pop-up: what each type shows (it never changes a balance), OK and its after-close
// callback, the hero that joins and the unlock dialog that follows, the previews that close by
// themselves, and the purchase-wait overlay.
#include "ShopFixture.h"

#include "BaseFort.h"
#include "BattleRunner.h"
#include "LotteryTipLayer.h"
#include "ShopBuyLoadingLayer.h"
#include "UnlockHeroTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "cocostudio/CocoStudio.h"

USING_NS_CC;

namespace {

// Each helper builds a pop-up from its type, value and extra, and looks up OK by tag.
class LotteryTipLayerTest : public shoptest::ShopTest {
protected:
    // Opens at z-order 100 through the fixture; the preview and overlay tests add theirs to the
    // scene directly instead.
    LotteryTipLayer* show(int type, int value, int extra) {
        LotteryTipLayer* popup = LotteryTipLayer::create(type, value, extra);
        open(popup, 100);
        return popup;
    }
    ZyButton* ok(LotteryTipLayer* popup) {
        // The dynamic_cast gives nullptr when the tagged child is not a ZyButton, so callers
        // assert on it before using it.
        return dynamic_cast<ZyButton*>(popup->getContentNode()->getChildByTag(LotteryTipLayer::OK_TAG));
    }
};

TEST_F(LotteryTipLayerTest, TheAmountTypesShowTheirValueAndChangeNoBalance) {
    // The balances are read before and after the loop, so any grant by a shown pop-up would make
    // the arrays differ.
    const int before[] = {coins(), pigCoins(), keys(), kings(), power()};
    for (int type : {1, 2, 3, 4, 6, 7}) {
        LotteryTipLayer* popup = show(type, 20, 5);
        EXPECT_TRUE(showsText(popup, "20")) << type;
        ASSERT_NE(ok(popup), nullptr);
        EXPECT_TRUE(ok(popup)->isVisible());
        popup->removeFromParent();
    }
    const int after[] = {coins(), pigCoins(), keys(), kings(), power()};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

TEST_F(LotteryTipLayerTest, OkClosesOnceAndRunsTheAfterCloseCallback) {
    LotteryTipLayer* popup = show(1, 20, 0);
    int calls = 0;
    popup->setCallFuncAfterClose([&calls]() { ++calls; });
    tapNode(ok(popup));
    // This press arrives while the pop-up is already closing; the callback count must still end at
    // 1, so the close runs once.
    popup->onButton(ok(popup)); // a second press during the closing animation
    runFor(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(findKind<LotteryTipLayer>(scene), nullptr);
}

TEST_F(LotteryTipLayerTest, AHeroThatJoinsLeadsIntoItsUnlockDialogBeforeTheCallersCallback) {
    // Type 10 with extra 12: OK stays hidden at first and shows by 1.5 s.
    LotteryTipLayer* popup = show(10, 1, 12);
    EXPECT_FALSE(ok(popup)->isVisible());
    runFor(1.5f);
    EXPECT_TRUE(ok(popup)->isVisible());
    int calls = 0;
    popup->setCallFuncAfterClose([&calls]() { ++calls; });
    tapNode(ok(popup));
    runFor(0.5f);
    int z = 0;
    // findChild also reports the found child's z-order in z; the unlock dialog must sit at 10.
    auto* unlock = fwtest::findChild<UnlockHeroTowerLayer>(scene, &z);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getKind(), 12);
    EXPECT_EQ(z, 10);
    // The caller's callback waits until the unlock dialog is closed.
    EXPECT_EQ(calls, 0);
    runFor(0.5f);
    unlock->onButton(dynamic_cast<ZyButton*>(findByTag(unlock, UnlockHeroTowerLayer::CLOSE_TAG)));
    runFor(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(LotteryTipLayerTest, AJoinedHeroAlreadyOwnedOrTheFirstHeroCloseLikeAnyPopup) {
    // Hero 13 is marked owned, and hero 11 is the first hero, so neither opens an unlock dialog.
    Zy_Utils::getInstance()->setHeroUnlocked(13, 1);
    for (int hero : {13, 11}) {
        LotteryTipLayer* popup = show(10, 1, hero);
        runFor(2.0f);
        int calls = 0;
        popup->setCallFuncAfterClose([&calls]() { ++calls; });
        tapNode(ok(popup));
        runFor(0.5f);
        EXPECT_EQ(calls, 1) << hero;
        EXPECT_EQ(findKind<UnlockHeroTowerLayer>(scene), nullptr) << hero;
    }
    // Without an after-close callback a joined hero opens no unlock dialog.
    LotteryTipLayer* popup = show(10, 1, 14);
    // Hero 14 is not marked owned, but no callback is set, which alone keeps the unlock dialog
    // away.
    runFor(2.0f);
    tapNode(ok(popup));
    runFor(0.5f);
    EXPECT_EQ(findKind<UnlockHeroTowerLayer>(scene), nullptr);
}

TEST_F(LotteryTipLayerTest, TowerPreviewsCloseByThemselves) {
    // The battle armatures are registered before any preview builds its tower.
    for (const std::string& file : BattleRunner::armatureFiles()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    struct Case {
        int extra;
        float closesAfter;
    };
    // The tower's type is extra % 100 (112 gives 12), and extra 100 builds no tower to check; 12
    // closes after 0.5 s, the others after 2 s.
    for (const Case& c : {Case{12, 0.5f}, Case{112, 2.0f}, Case{100, 2.0f}}) {
        LotteryTipLayer* popup = LotteryTipLayer::create(11, 0, c.extra);
        scene->addChild(popup, 100);
        EXPECT_EQ(ok(popup) != nullptr && ok(popup)->isVisible(), false) << c.extra;
        EXPECT_FALSE(popup->getContentNode()->getChildByTag(LotteryTipLayer::GLOW_TAG)->isVisible());
        auto* tower = findKind<BaseFort>(popup);
        if (c.extra != 100) {
            ASSERT_NE(tower, nullptr) << c.extra;
            EXPECT_EQ(tower->getType(), c.extra % 100);
            EXPECT_FLOAT_EQ(tower->getScale(), 1.5f);
        }
        // Brackets the close: for extra 12 the pop-up is still shown at 0.4 s and gone by 0.9 s.
        runFor(c.closesAfter - 0.1f);
        EXPECT_TRUE(isShown(popup)) << c.extra;
        runFor(0.5f);
        EXPECT_EQ(findKind<LotteryTipLayer>(scene), nullptr) << c.extra;
    }
}

TEST_F(LotteryTipLayerTest, TheWaitOverlaySwallowsTouchesAndEachHideTakesOneAway) {
    // Hiding with no overlay present must leave the scene unchanged.
    ShopBuyLoadingLayer::hide(); // nothing to take away
    for (int i = 0; i < 2; ++i) {
        // Two overlays share one tag, so the first hide leaves one and the second leaves none.
        scene->addChild(ShopBuyLoadingLayer::create(), ShopBuyLoadingLayer::Z_ORDER, ShopBuyLoadingLayer::TAG);
    }
    LotteryTipLayer* popup = LotteryTipLayer::create(1, 20, 0);
    scene->addChild(popup, 100);
    runFor(0.7f);
    tapNode(ok(popup));
    runFor(0.5f);
    EXPECT_TRUE(isShown(popup)) << "the overlay took the tap";
    ShopBuyLoadingLayer::hide();
    EXPECT_NE(scene->getChildByTag(ShopBuyLoadingLayer::TAG), nullptr);
    ShopBuyLoadingLayer::hide();
    EXPECT_EQ(scene->getChildByTag(ShopBuyLoadingLayer::TAG), nullptr);
    // With both overlays gone, the same tap reaches OK and closes the pop-up.
    tapNode(ok(popup));
    runFor(0.5f);
    EXPECT_FALSE(isShown(popup));
}

} // namespace
