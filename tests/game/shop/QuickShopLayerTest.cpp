// The quick shops and the free-gems dialog: the day's count, the free video (granted and counted
// once watched, nothing when it fails), the priced item through the store (amounts by price and pay
// type, nothing on failure or cancel, once even when the store answers twice, kept through a
// restart and by a dialog closed while it waited), and the close announcement.
#include "ShopFixture.h"

#include "AppDelegate.h"
#include "BaseQuickShopLayer.h"
#include "FreeCoin.h"
#include "LotteryTipLayer.h"
#include "QuickPigCoinShopLayer.h"
#include "QuickShopLayer.h"
#include "ShopKit.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/pay/SandboxStore.h"

#include <functional>

USING_NS_CC;

namespace {

// One quick-shop kind per entry: how to build its dialog, the saved key of its day's video count,
// the ad position its free video plays at, the reward type its popup reports, and what one watched
// video adds to the balance.
struct Family {
    const char* name;
    // Returns a new dialog that is not yet in any scene; openOne adds it.
    std::function<BaseQuickShopLayer*()> create;
    const char* counter;
    const char* position;
    int rewardType;
    int amount;
};

// The first two entries are the quick shops that the count test loops over (family < 2). The
// third, FreeCoin, shows its count as a Label instead, and has its own test. balanceOf reads
// reward type 6 as pig coins and any other type as gems.
const Family FAMILY[] = {
    {"gems", []() -> BaseQuickShopLayer* { return QuickShopLayer::create(); }, "k36", "shop_mfzs", 1, 20},
    {"pig coins", []() -> BaseQuickShopLayer* { return QuickPigCoinShopLayer::create(); }, "k361", "pig_mfzs", 6,
     300},
    {"free gems", []() -> BaseQuickShopLayer* { return FreeCoin::create(); }, "k371", "home_mfzs", 1, 20},
};

class QuickShopLayerTest : public shoptest::ShopTest {
protected:
    // Picks the balance that the family's grant lands in, so that one assertion serves both gems
    // and pig coins.
    int balanceOf(const Family& family) { return family.rewardType == 6 ? pigCoins() : coins(); }
    // Each call builds a fresh dialog and adds it to the fixture scene at z 222 through open(),
    // which waits for the opening animation to end before anything is read or tapped.
    BaseQuickShopLayer* openOne(const Family& family) {
        BaseQuickShopLayer* dialog = family.create();
        open(dialog, 222);
        return dialog;
    }
    // Counts CLOSE_EVENT broadcasts. It starts at zero in every test because gtest builds a new
    // fixture for each test.
    int closeEvents = 0;
    // Call this before the action whose announcement is counted. The listener sits on the
    // director's dispatcher, not on a dialog, so it keeps counting after a dialog has been
    // removed.
    void listenForClose() {
        Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            BaseQuickShopLayer::CLOSE_EVENT, [this](EventCustom*) { ++closeEvents; });
    }
    // Null when the layout carries no control with BUY_TAG; the purchase tests assert on this
    // before they tap.
    Node* buyControl(BaseQuickShopLayer* dialog) { return findByTag(dialog->getLayoutRoot(), BaseQuickShopLayer::BUY_TAG); }
};

// For both quick shops, a count of 5 shows the times image and hides the left image and number. A
// count of 3 hides the times image and shows the number 3.
TEST_F(QuickShopLayerTest, TheQuickShopsShowTheDaysCountInTheirLayout) {
    struct Case {
        int count;
        bool timesShown;
    };
    for (int family = 0; family < 2; ++family) {
        for (const Case& c : {Case{5, true}, Case{3, false}}) {
            save(FAMILY[family].counter, c.count);
            BaseQuickShopLayer* dialog = openOne(FAMILY[family]);
            Node* root = dialog->getLayoutRoot();
            // Asserted once so that a missing widget stops the test before the dereferences below.
            ASSERT_NE(shopkit::findWidget(root, "Image_times"), nullptr) << FAMILY[family].name;
            EXPECT_EQ(shopkit::findWidget(root, "Image_times")->isVisible(), c.timesShown) << FAMILY[family].name;
            EXPECT_EQ(shopkit::findWidget(root, "Image_left")->isVisible(), !c.timesShown);
            EXPECT_EQ(shopkit::findWidget(root, "left_counts")->isVisible(), !c.timesShown);
            if (!c.timesShown) {
                EXPECT_EQ(widgetText(shopkit::findWidget(root, "left_counts")), "3");
            }
            // Removed so that the next case opens onto a scene with no earlier dialog.
            dialog->removeFromParent();
        }
    }
}

// The layout's Label_13 is gone, and a Label under COUNT_TAG shows the saved 10. One watched video
// lowers the count, so a reopened dialog reads 9.
TEST_F(QuickShopLayerTest, FreeCoinShowsItsCountAsANumberInPlaceOfTheLayoutLabel) {
    save("k371", 10);
    auto* dialog = static_cast<FreeCoin*>(openOne(FAMILY[2]));
    EXPECT_EQ(shopkit::findWidget(dialog->getLayoutRoot(), "Label_13"), nullptr);
    auto* number = dynamic_cast<Label*>(dialog->getLayoutRoot()->getChildByTag(FreeCoin::COUNT_TAG));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "10");

    setVideoReady("home_mfzs");
    dialog->onButton(dialog->getFreeButton());
    finishVideo(0);
    // The watched video closes the dialog. The 0.5 s lets it leave before a second one is opened
    // to read the new count.
    runFor(0.5f);
    dialog = static_cast<FreeCoin*>(openOne(FAMILY[2]));
    EXPECT_EQ(static_cast<Label*>(dialog->getLayoutRoot()->getChildByTag(FreeCoin::COUNT_TAG))->getString(), "9");
}

// For every family, counts of 5 and 25 become 4 and 24. The balance rises by the family's amount,
// a tip of its reward type shows that amount, and the dialog is gone 0.5 s later.
TEST_F(QuickShopLayerTest, AWatchedVideoGrantsCountsClosesAndShowsTheReward) {
    for (const Family& family : FAMILY) {
        save(family.counter, 5);
        // Reset on each pass so that every family starts the shared day total at 25 and must leave
        // it at 24.
        save("k370", 25);
        setVideoReady(family.position);
        const int before = balanceOf(family);
        BaseQuickShopLayer* dialog = openOne(family);
        // With the video ready and a count above zero, the free button is in colour and the hand
        // is visible.
        EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getFreeButton())) << family.name;
        EXPECT_TRUE(dialog->getLayoutRoot()->getChildByTag(shopkit::HAND_TAG)->isVisible()) << family.name;
        tapNode(dialog->getFreeButton());
        ASSERT_TRUE(videoPlaying()) << family.name;
        EXPECT_EQ(playingPosition(), family.position);
        finishVideo(0);
        EXPECT_EQ(balanceOf(family), before + family.amount) << family.name;
        EXPECT_EQ(saved(family.counter), 4) << family.name;
        EXPECT_EQ(saved("k370"), 24) << family.name;
        // The tip is looked for on the fixture scene, not inside the dialog, because it outlives
        // the dialog's close.
        auto* popup = findKind<LotteryTipLayer>(scene);
        ASSERT_NE(popup, nullptr) << family.name;
        EXPECT_EQ(popup->getType(), family.rewardType);
        EXPECT_TRUE(showsText(popup, std::to_string(family.amount)));
        runFor(0.5f);
        EXPECT_FALSE(isShown(dialog)) << family.name;
        // Removed so that the next pass's findKind can only find that pass's own tip.
        popup->removeFromParent();
    }
}

TEST_F(QuickShopLayerTest, AVideoThatFailsOrIsNotReadyGrantsNothingAndLeavesTheCount) {
    const Family& family = FAMILY[0];
    save(family.counter, 4);
    BaseQuickShopLayer* dialog = openOne(family);
    // Not ready at opening: grey, no hand, a toast on press.
    EXPECT_TRUE(shopkit::isDrawnGrey(dialog->getFreeButton()));
    // When the video is not ready, the hand child still exists and is only hidden. Compare the
    // zero-count test, where it is absent.
    EXPECT_FALSE(dialog->getLayoutRoot()->getChildByTag(shopkit::HAND_TAG)->isVisible());
    dialog->onButton(dialog->getFreeButton());
    EXPECT_FALSE(videoPlaying());
    EXPECT_TRUE(toasted("play_video_error"));
    // Ready a moment later: the poll turns it back within 0.2 s.
    setVideoReady(family.position);
    runFor(0.21f);
    EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getFreeButton()));
    EXPECT_TRUE(dialog->getLayoutRoot()->getChildByTag(shopkit::HAND_TAG)->isVisible());

    const int before = coins();
    dialog->onButton(dialog->getFreeButton());
    // Result 1 ends the video unwatched. This gives the second error toast, no gems, an unchanged
    // count of 4, and the dialog stays open.
    finishVideo(1);
    EXPECT_TRUE(toasted("play_video_error2"));
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(saved(family.counter), 4);
    EXPECT_TRUE(isShown(dialog));
}

// At a count of 0, the free button stays grey even though the video is ready. The hand is never
// created (the child is null), and a press only toasts.
TEST_F(QuickShopLayerTest, WithNoVideosLeftTheFreeButtonIsGreyWithoutHandAndSaysSo) {
    for (const Family& family : FAMILY) {
        save(family.counter, 0);
        setVideoReady(family.position);
        BaseQuickShopLayer* dialog = openOne(family);
        EXPECT_TRUE(shopkit::isDrawnGrey(dialog->getFreeButton())) << family.name;
        EXPECT_EQ(dialog->getLayoutRoot()->getChildByTag(shopkit::HAND_TAG), nullptr) << family.name;
        dialog->onButton(dialog->getFreeButton());
        EXPECT_FALSE(videoPlaying());
        EXPECT_TRUE(toasted("no_more_free_gem_this_day")) << family.name;
        dialog->removeFromParent();
    }
}

// The priced item's amount follows the fee table's price and the pay type the store reports.
TEST_F(QuickShopLayerTest, ThePricedItemGrantsByPriceAndPayType) {
    // family indexes FAMILY. priceFen is the fee-table price in fen. granted is the expected
    // change of that family's balance.
    struct Case {
        int family;
        int priceFen;
        int payType;
        int granted;
    };
    // For gems, 1500 fen gives 180 under pay type 30 and 235 under 11, and 3000 fen gives 400 or
    // 521. 235 equals 180 + ceil(180 × 0.3f), since the float product lands just above 54. Pig
    // coins take 18000, 23400 or 40000.
    const Case cases[] = {
        {0, 1500, 30, 180}, {0, 1500, 11, 235},     {0, 3000, 30, 400},       {0, 3000, 10, 521},
        {1, 1500, 30, 18000}, {1, 1500, 11, 23400}, {1, 3000, 30, 40000},
    };
    for (const Case& c : cases) {
        // Pay ids 11 and 32 get the same price, so the case holds whichever of the two the dialog
        // prices from.
        priceItems({{11, c.priceFen}, {32, c.priceFen}});
        const Family& family = FAMILY[c.family];
        const int before = balanceOf(family);
        BaseQuickShopLayer* dialog = openOne(family);
        // Delivers the result straight to the dialog with the case's pay type, without going
        // through the store.
        dialog->onPayResult(0, 0, c.payType);
        EXPECT_EQ(balanceOf(family) - before, c.granted) << family.name << " " << c.priceFen << " " << c.payType;
        runFor(0.5f);
        EXPECT_FALSE(isShown(dialog));
    }
    // Stats are not cleared between cases, so every one of the seven grants must have sent exactly
    // one buy record with the id quickShop.
    int reported = 0;
    for (const kelno::tj::Record& record : statsOf("buy")) {
        reported += record.id == "quickShop" ? 1 : 0;
    }
    EXPECT_EQ(reported, 7);
}

// Failed (1) and cancelled (2) answers change nothing and send no close event. A bought answer
// adds 180 gems and closes the dialog with one announcement. A redelivery of the same purchase
// adds nothing.
TEST_F(QuickShopLayerTest, APurchaseThroughTheStoreIsGrantedOnceAndOnlyWhenBought) {
    listenForClose();
    BaseQuickShopLayer* dialog = openOne(FAMILY[0]);
    Node* buy = buyControl(dialog);
    ASSERT_NE(buy, nullptr) << "the layout carries the buy control";
    const int before = coins();

    for (int refused : {1, 2}) {
        buyWith(buy, refused);
        EXPECT_EQ(coins(), before) << refused;
        EXPECT_TRUE(isShown(dialog));
    }
    EXPECT_EQ(closeEvents, 0);

    buyWith(buy, 0);
    EXPECT_EQ(coins(), before + 180);
    EXPECT_EQ(closeEvents, 1);
    // The store delivers the same purchase again: nothing more is granted.
    kelno::pay::SandboxStore::getInstance()->redeliverLastPurchase();
    // Gives the redelivered answer the same frames that a first answer gets, so a second grant
    // would show up here.
    settlePurchase();
    EXPECT_EQ(coins(), before + 180);
}

// The pig-coin dialog is removed after the tap but before settlePurchase lets the answer arrive.
// The 18000 pig coins still land, and they are read back from the save file after a restart.
TEST_F(QuickShopLayerTest, ADialogClosedWhileThePurchaseRunsStillGetsItAndItSurvivesARestart) {
    BaseQuickShopLayer* dialog = openOne(FAMILY[1]);
    const int before = pigCoins();
    answerNextPurchase(0);
    tapNode(buyControl(dialog));
    dialog->removeFromParent(); // gone before the store answers
    settlePurchase();
    EXPECT_EQ(pigCoins(), before + 18000);
    restartFromDisk();
    EXPECT_EQ(pigCoins(), before + 18000);
}

// The dialog is removed, and 0.5 s passes, before the video ends. The grant, the count of 4 and
// the tip must therefore not depend on the dialog being in a scene.
TEST_F(QuickShopLayerTest, ADialogClosedWhileItsVideoPlaysStillGrantsTheWatchedVideo) {
    save("k36", 5);
    setVideoReady("shop_mfzs");
    BaseQuickShopLayer* dialog = openOne(FAMILY[0]);
    const int before = coins();
    dialog->onButton(dialog->getFreeButton());
    dialog->removeFromParent();
    runFor(0.5f);
    finishVideo(0);
    EXPECT_EQ(coins(), before + 20);
    EXPECT_EQ(saved("k36"), 4);
    EXPECT_NE(findKind<LotteryTipLayer>(scene), nullptr);
}

// A video reward closes the dialog with no CLOSE_EVENT, so the count stays 0. Tapping the close
// control sends exactly one and removes the dialog within 0.5 s.
TEST_F(QuickShopLayerTest, ClosingAnnouncesItselfButAVideoRewardDoesNot) {
    listenForClose();
    save("k36", 5);
    setVideoReady("shop_mfzs");
    BaseQuickShopLayer* dialog = openOne(FAMILY[0]);
    dialog->onButton(dialog->getFreeButton());
    finishVideo(0);
    EXPECT_EQ(closeEvents, 0);
    dialog = openOne(FAMILY[0]);
    tapNode(findByTag(dialog->getLayoutRoot(), BaseQuickShopLayer::CLOSE_TAG));
    EXPECT_EQ(closeEvents, 1);
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));
}

// The day's videos come back with the first start after midnight.
TEST_F(QuickShopLayerTest, TheDaysVideosComeBackAfterMidnight) {
    // Used only for resetDailyCounters, called here at each simulated start of the game.
    AppDelegate app;
    setWallSeconds(fwtest::START_EPOCH_SECONDS + 11 * 3600 + 59 * 60); // 23:59 of the 14th
    app.resetDailyCounters();
    setVideoReady("shop_mfzs");
    // Five watched videos, each given 0.5 s for its dialog to close, use up what the 23:59 reset
    // left, so a sixth press plays nothing.
    for (int watched = 0; watched < 5; ++watched) {
        BaseQuickShopLayer* dialog = openOne(FAMILY[0]);
        dialog->onButton(dialog->getFreeButton());
        finishVideo(0);
        runFor(0.5f);
    }
    BaseQuickShopLayer* dialog = openOne(FAMILY[0]);
    dialog->onButton(dialog->getFreeButton());
    EXPECT_FALSE(videoPlaying());
    EXPECT_TRUE(toasted("no_more_free_gem_this_day"));
    dialog->removeFromParent();

    advanceWallMillis(2 * 60 * 1000); // 00:01 of the 15th: the game starts again
    // The start after midnight runs the reset again. The count comes back, which shows as the
    // times image, as it does for a count of 5 in the first test.
    app.resetDailyCounters();
    dialog = openOne(FAMILY[0]);
    EXPECT_TRUE(shopkit::findWidget(dialog->getLayoutRoot(), "Image_times")->isVisible());
    EXPECT_FALSE(shopkit::isDrawnGrey(dialog->getFreeButton()));
    dialog->onButton(dialog->getFreeButton());
    EXPECT_TRUE(videoPlaying());
}

} // namespace
