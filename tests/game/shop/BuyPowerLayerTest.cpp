// The power dialog's three offers and its refill countdown, and the key dialog's video.
#include "ShopFixture.h"

#include "BuyKeyLayer.h"
#include "BuyPowerLayer.h"
#include "ConfigData.h"
#include "LotteryTipLayer.h"
#include "QuickShopLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

class BuyPowerLayerTest : public shoptest::ShopTest {
protected:
    // Opens the dialog at z-order 222 through the fixture's open.
    BuyPowerLayer* openPower() {
        BuyPowerLayer* dialog = BuyPowerLayer::create();
        open(dialog, 222);
        return dialog;
    }
    // Buttons are looked up by tag under the dialog's content node; the result is null when that
    // node is not a ZyButton.
    ZyButton* button(BaseDialogLayer* dialog, int tag) {
        return dynamic_cast<ZyButton*>(findByTag(dialog->getContentNode(), tag));
    }
};

// The countdown shows the time to the next point and grants the points that are due.
TEST_F(BuyPowerLayerTest, TheCountdownRefillsOnePointPer900Seconds) {
    // "k18" holds power and "k28" the refill start, both set relative to the boot seconds below.
    struct Case {
        int power;
        int startBeforeNow; // negative: the start lies after now (the device restarted)
        const char* shown;
        int powerAfter;
        int startAfterBeforeNow; // -1: the refill clock stopped (0)
        bool countdownShown;
    };
    // Worked at 900 s a point: 1000 s past grants one (3→4), the start moves 900 s on to 100 s
    // ago, and 800 s, "00:13:20", remain. 1900 s past grants two, reaching 5, which stops the
    // clock at 0 and hides the label while it still reads 100 s into the next point. 300 s past
    // grants nothing and leaves 600 s, "00:10:00".
    const Case cases[] = {
        {3, 1000, "00:13:20", 4, 100, true},
        {3, 1900, "00:13:20", 5, -1, false},
        {2, 300, "00:10:00", 2, 300, true},
    };
    const int now = 100000;
    setBootSeconds(now);
    for (const Case& c : cases) {
        save("k18", c.power);
        save("k28", now - c.startBeforeNow);
        BuyPowerLayer* dialog = openPower();
        ASSERT_NE(dialog->getCountdownLabel(), nullptr);
        EXPECT_EQ(dialog->getCountdownLabel()->getString(), c.shown) << c.startBeforeNow;
        EXPECT_EQ(power(), c.powerAfter) << c.startBeforeNow;
        // The default of -5 tells an absent key apart from a stopped clock written as 0.
        EXPECT_EQ(saved("k28", -5), c.startAfterBeforeNow < 0 ? 0 : now - c.startAfterBeforeNow) << c.startBeforeNow;
        EXPECT_EQ(dialog->getCountdownLabel()->isVisible(), c.countdownShown) << c.startBeforeNow;
        // Each case removes its dialog so the next openPower adds the only one on the scene.
        dialog->removeFromParent();
    }
    // A start later than now: the device restarted, so the refill counts from its start.
    save("k18", 1);
    save("k28", now + 50);
    BuyPowerLayer* dialog = openPower();
    EXPECT_EQ(power(), 5);
    EXPECT_FALSE(dialog->getCountdownLabel()->isVisible());
}

// A saved power below zero (an edited or damaged save) reads as none: the refill the dialog runs at
// its opening grants points from there and never opens another power dialog.
TEST_F(BuyPowerLayerTest, PowerBelowZeroIsRefilledFromNoneWithoutAnotherDialog) {
    const int now = 100000;
    setBootSeconds(now);
    // -3 reads as 0: 1000 s past grants one point, the start moves to 100 s ago, and 800 s,
    // "00:13:20", remain.
    save("k18", -3);
    save("k28", now - 1000);
    BuyPowerLayer* dialog = openPower();
    EXPECT_EQ(allOf<BuyPowerLayer>(scene), std::vector<BuyPowerLayer*>{dialog});
    EXPECT_EQ(power(), 1);
    EXPECT_EQ(saved("k28"), now - 100);
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), "00:13:20");

    // A grant from below zero is a grant; a spend past what there is still offers the dialog.
    dialog->removeFromParent();
    save("k18", -3);
    // From -3, which reads as 0, adding 2 leaves 2 and returns 1. Spending 3 of those 2 returns 0
    // and opens one power dialog.
    EXPECT_EQ(Zy_Utils::getInstance()->addPower(2), 1);
    EXPECT_EQ(power(), 2);
    EXPECT_TRUE(allOf<BuyPowerLayer>(scene).empty());
    EXPECT_EQ(Zy_Utils::getInstance()->addPower(-3), 0);
    EXPECT_EQ(allOf<BuyPowerLayer>(scene).size(), 1u);
}

TEST_F(BuyPowerLayerTest, AtFullPowerThereIsNoCountdownAndAVideoStillGrantsOne) {
    // At 5 the label is not created at all, unlike the hidden label after a refill reaches 5.
    save("k18", 5);
    setVideoReady(BuyPowerLayer::VIDEO_POSITION);
    BuyPowerLayer* dialog = openPower();
    EXPECT_EQ(dialog->getCountdownLabel(), nullptr);
    tapNode(button(dialog, BuyPowerLayer::VIDEO_TAG));
    ASSERT_TRUE(videoPlaying());
    // finishVideo(0) is a watched video. It grants one point above the full 5 and shows the power
    // popup.
    finishVideo(0);
    EXPECT_EQ(power(), 6);
    auto* popup = findKind<LotteryTipLayer>(scene);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), LotteryTipLayer::POWER);
    runFor(0.5f);
    EXPECT_TRUE(isShown(dialog)) << "the dialog stays after a video";
}

TEST_F(BuyPowerLayerTest, AVideoNotReadyOrNotWatchedOnlyTellsThePlayer) {
    save("k18", 2);
    BuyPowerLayer* dialog = openPower();
    // onButton is called directly. With no video ready it only shows "play_video_error". When the
    // video is ready but not watched, finishVideo(1) shows "play_video_error2" and power stays 2.
    dialog->onButton(button(dialog, BuyPowerLayer::VIDEO_TAG));
    EXPECT_FALSE(videoPlaying());
    EXPECT_TRUE(toasted("play_video_error"));
    setVideoReady(BuyPowerLayer::VIDEO_POSITION);
    dialog->onButton(button(dialog, BuyPowerLayer::VIDEO_TAG));
    finishVideo(1);
    EXPECT_TRUE(toasted("play_video_error2"));
    EXPECT_EQ(power(), 2);
}

TEST_F(BuyPowerLayerTest, TheGemOfferSpendsItsPriceOrOpensTheQuickShop) {
    const int price = ConfigData::getInstance()->getGameConfig().powerPrice;
    ASSERT_GT(price, 0);
    save("k18", 1);
    // One gem short of the price opens the quick shop and leaves power and the dialog as they
    // were. price + 5 spends the price, leaving 5, and adds 3 power (1 → 4), then the dialog
    // closes.
    Zy_Utils::getInstance()->setCoins(price - 1);
    BuyPowerLayer* dialog = openPower();
    dialog->onButton(button(dialog, BuyPowerLayer::GEM_OFFER_TAG));
    EXPECT_NE(findKind<QuickShopLayer>(scene), nullptr);
    EXPECT_EQ(power(), 1);
    EXPECT_TRUE(dialog->isOpen());

    Zy_Utils::getInstance()->setCoins(price + 5);
    dialog->onButton(button(dialog, BuyPowerLayer::GEM_OFFER_TAG));
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(power(), 4);
    ASSERT_FALSE(statsOf("buy").empty());
    EXPECT_EQ(statsOf("buy").back().id, "temPower");
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(BuyPowerLayerTest, ThePricedOfferAddsFivePowerOnlyWhenBought) {
    save("k18", 0);
    BuyPowerLayer* dialog = openPower();
    // Purchase answers 1 and 2 are both refusals; settlePurchase delivers each answer before the
    // checks.
    for (int refused : {1, 2}) {
        answerNextPurchase(refused);
        dialog->onButton(dialog->getBuyButton());
        settlePurchase();
        EXPECT_EQ(power(), 0);
        EXPECT_TRUE(dialog->isOpen());
    }
    answerNextPurchase(0);
    dialog->onButton(dialog->getBuyButton());
    settlePurchase();
    EXPECT_EQ(power(), 5);
    bool reported = false;
    for (const kelno::tj::Record& record : statsOf("buy")) {
        reported = reported || record.id == "buy_infinite_power";
    }
    EXPECT_TRUE(reported);
    EXPECT_FALSE(dialog->isOpen());
}

TEST_F(BuyPowerLayerTest, UnlimitedPowerShowsTheBoughtPlaceThatDoesNotReact) {
    // With "k20" set to 1, the buy button sits at (221, -162), and invoking it keeps the dialog
    // open and sends no event stat.
    save("k20", 1);
    BuyPowerLayer* dialog = openPower();
    ASSERT_NE(dialog->getBuyButton(), nullptr);
    EXPECT_EQ(dialog->getBuyButton()->getPosition(), Vec2(221, -162));
    dialog->getBuyButton()->invokeCallback();
    settlePurchase();
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(statsOf("event").empty());
}

class BuyKeyLayerTest : public shoptest::ShopTest {
protected:
    BuyKeyLayer* openKeys() {
        BuyKeyLayer* dialog = BuyKeyLayer::create();
        open(dialog, 222);
        return dialog;
    }
};

TEST_F(BuyKeyLayerTest, AWatchedVideoGivesThreeKeysAndAFailedOneLeavesTheDialogUsable) {
    // 5 videos are left on the counter and the save starts with 1 key.
    save(BuyKeyLayer::COUNTER_KEY, 5);
    save("k21", 1);
    BuyKeyLayer* dialog = openKeys();
    Node* free = findByTag(dialog->getContentNode(), BuyKeyLayer::FREE_TAG);
    ASSERT_NE(free, nullptr);
    tapNode(free);
    ASSERT_TRUE(videoPlaying());
    EXPECT_EQ(playingPosition(), BuyKeyLayer::VIDEO_POSITION);
    // A second tap while a video plays starts nothing. The failed video that follows grants
    // nothing, shows no toast and leaves the counter as it was.
    tapNode(free); // one press at a time
    finishVideo(1);
    EXPECT_EQ(keys(), 1);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(toasts().empty());

    tapNode(free);
    finishVideo(0);
    // The watched video adds 3 keys (1 → 4) and takes the counter from 5 to 4. Unlike the power
    // dialog, this dialog closes once the popup is shown.
    EXPECT_EQ(keys(), 4);
    EXPECT_EQ(saved(BuyKeyLayer::COUNTER_KEY), 4);
    auto* popup = findKind<LotteryTipLayer>(scene);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), LotteryTipLayer::KEYS);
    EXPECT_TRUE(showsText(popup, "3"));
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));
}

TEST_F(BuyKeyLayerTest, WithNoVideosLeftItSaysSoAndStaysUsable) {
    // With the counter at 0, a tap only shows "loginawardagain", and the close button still works.
    save(BuyKeyLayer::COUNTER_KEY, 0);
    BuyKeyLayer* dialog = openKeys();
    Node* free = findByTag(dialog->getContentNode(), BuyKeyLayer::FREE_TAG);
    tapNode(free);
    EXPECT_FALSE(videoPlaying());
    EXPECT_TRUE(toasted("loginawardagain"));
    EXPECT_TRUE(dialog->isOpen());
    tapNode(findByTag(dialog->getContentNode(), BuyKeyLayer::CLOSE_TAG));
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));
}

} // namespace
