// The shop: its three pages, the free video of each page, and the purchases of the pages' buy
// controls through the store, granted by the purchase table once and only when bought.
#include "ShopFixture.h"

#include "ConfigData.h"
#include "LotteryTipLayer.h"
#include "ShopKit.h"
#include "ShopLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/pay/SandboxStore.h"

#include <cmath>

USING_NS_CC;

namespace {

class ShopLayerTest : public shoptest::ShopTest {
protected:
    // Opens at open()'s default z of 165.
    ShopLayer* openShop() {
        ShopLayer* shop = ShopLayer::create();
        open(shop);
        return shop;
    }
    // The shown page's top area, which holds the count widgets, btn_get and the free button's
    // hand.
    Node* topOf(ShopLayer* shop) { return shopkit::findWidget(shop->getPageRoot(), "top_bg"); }
    // A failed ASSERT inside this helper returns only from the helper, so the calling test carries
    // on after it.
    void showPage(ShopLayer* shop, int tag) {
        tapNode(buttonWithTag(shop->getPageRoot(), tag));
        ASSERT_EQ(shop->getShownPage(), tag);
    }
};

// The gem page shows first. Each page shows its own balance and gives the free button its tag.
TEST_F(ShopLayerTest, PageButtonsSwitchBetweenTheThreePages) {
    ShopLayer* shop = openShop();
    EXPECT_EQ(shop->getShownPage(), ShopLayer::GEM_PAGE_TAG);
    EXPECT_TRUE(showsText(shop->getPageRoot(), std::to_string(coins())));
    showPage(shop, ShopLayer::PIG_COIN_PAGE_TAG);
    EXPECT_TRUE(showsText(shop->getPageRoot(), std::to_string(pigCoins())));
    EXPECT_EQ(shop->getFreeButton()->getTag(), ShopLayer::PIG_COIN_FREE_TAG);
    showPage(shop, ShopLayer::DISCOUNT_PAGE_TAG);
    EXPECT_EQ(shop->getFreeButton()->getTag(), ShopLayer::DISCOUNT_FREE_TAG);
    showPage(shop, ShopLayer::GEM_PAGE_TAG);
    EXPECT_EQ(shop->getFreeButton()->getTag(), ShopLayer::GEM_FREE_TAG);
    // Exactly one page at a time.
    int pages = 0;
    // A page is any content child that carries top_bg. A count of one means a switched-away page
    // is removed, not merely hidden, since hidden pages would still be counted.
    for (Node* child : shop->getContentNode()->getChildren()) {
        pages += shopkit::findWidget(child, "top_bg") != nullptr ? 1 : 0;
    }
    EXPECT_EQ(pages, 1);
}

// Count 5 shows the times image, 4 shows the number, and 0 greys the button, drops the hand and
// toasts on a tap. btn_get stays hidden in every case.
TEST_F(ShopLayerTest, TheDaysCountShowsOnThePage) {
    struct Case {
        int count;
        bool times;
        bool grey;
    };
    setVideoReady("store_mfzs");
    for (const Case& c : {Case{5, true, false}, Case{4, false, false}, Case{0, false, true}}) {
        save("k367", c.count);
        ShopLayer* shop = openShop();
        Node* top = topOf(shop);
        EXPECT_EQ(shopkit::findWidget(top, "Image_times")->isVisible(), c.times) << c.count;
        EXPECT_EQ(shopkit::findWidget(top, "Image_left")->isVisible(), !c.times) << c.count;
        if (!c.times) {
            EXPECT_EQ(widgetText(shopkit::findWidget(top, "left_counts")), std::to_string(c.count));
        }
        EXPECT_FALSE(shopkit::findWidget(top, "btn_get")->isVisible());
        EXPECT_EQ(shopkit::isDrawnGrey(shop->getFreeButton()), c.grey) << c.count;
        // The hand exists exactly when the button is not grey.
        EXPECT_EQ(top->getChildByTag(shopkit::HAND_TAG) != nullptr, !c.grey) << c.count;
        if (c.grey) {
            tapNode(shop->getFreeButton());
            // This page refuses with loginawardagain, not with the quick shops'
            // no_more_free_gem_this_day.
            EXPECT_TRUE(toasted("loginawardagain"));
            EXPECT_FALSE(videoPlaying());
        }
        shop->removeFromParent();
    }
}

// From 100 coins and counts of 5 and 25, one watched video gives 120 coins and counts of 4 and 24.
// It also redraws left_counts as 4 and opens a gems tip that shows 20.
TEST_F(ShopLayerTest, AFreeVideoOnTheGemPageGrantsRebuildsCountsUpAndShowsTheReward) {
    save("k367", 5);
    save("k370", 25);
    Zy_Utils::getInstance()->setCoins(100);
    setVideoReady("store_mfzs");
    ShopLayer* shop = openShop();
    tapNode(shop->getFreeButton());
    ASSERT_TRUE(videoPlaying());
    EXPECT_EQ(playingPosition(), "store_mfzs");
    finishVideo(0);
    EXPECT_EQ(coins(), 120);
    EXPECT_EQ(saved("k367"), 4);
    EXPECT_EQ(saved("k370"), 24);
    EXPECT_EQ(widgetText(shopkit::findWidget(topOf(shop), "left_counts")), "4");
    auto* popup = findKind<LotteryTipLayer>(scene);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), LotteryTipLayer::GEMS);
    EXPECT_TRUE(showsText(popup, "20"));
    // The label counts from 100 by one a tick.
    harness->step(0.0f);
    harness->step(0.01f);
    EXPECT_EQ(shop->getGemLabel()->getString(), "101");
    // 0.4 s more is enough for the remaining 19 steps up to 120.
    runFor(0.4f);
    EXPECT_EQ(shop->getGemLabel()->getString(), "120");
}

// On the pig-coin and discount pages, a video that is not ready toasts, and readiness is picked up
// within 0.25 s. An unwatched video keeps the count at 5, while a watched one lowers it to 4 and
// grants 300 pig coins or one king.
TEST_F(ShopLayerTest, FreeVideosOfTheOtherPagesAndTheirFailures) {
    struct Case {
        int page;
        const char* position;
        const char* counter;
        int rewardType;
    };
    for (const Case& c : {Case{ShopLayer::PIG_COIN_PAGE_TAG, "store_pig_mfzb", "k368", LotteryTipLayer::PIG_COINS},
                          Case{ShopLayer::DISCOUNT_PAGE_TAG, "store_king_mfzs", "k369", LotteryTipLayer::KING}}) {
        save(c.counter, 5);
        ShopLayer* shop = openShop();
        showPage(shop, c.page);
        tapNode(shop->getFreeButton());
        EXPECT_TRUE(toasted("play_video_error")) << c.position;
        setVideoReady(c.position);
        runFor(0.25f);
        EXPECT_FALSE(shopkit::isDrawnGrey(shop->getFreeButton()));
        const int pig = pigCoins();
        const int king = kings();
        tapNode(shop->getFreeButton());
        finishVideo(1);
        EXPECT_TRUE(toasted("play_video_error2"));
        EXPECT_EQ(saved(c.counter), 5);
        runFor(0.2f);
        tapNode(shop->getFreeButton());
        finishVideo(0);
        EXPECT_EQ(saved(c.counter), 4);
        // Exactly one of the two balances moves, chosen by the case's reward type.
        EXPECT_EQ(pigCoins() - pig, c.rewardType == LotteryTipLayer::PIG_COINS ? 300 : 0);
        EXPECT_EQ(kings() - king, c.rewardType == LotteryTipLayer::KING ? 1 : 0);
        ASSERT_NE(findKind<LotteryTipLayer>(scene), nullptr);
        EXPECT_EQ(findKind<LotteryTipLayer>(scene)->getType(), c.rewardType);
        // Removed so that the next case's findKind finds only that case's own tip.
        findKind<LotteryTipLayer>(scene)->removeFromParent();
        shop->removeFromParent();
    }
}

// What each purchase grants, by the pay type the store reports (10 and 11 give more).
TEST_F(ShopLayerTest, ThePurchaseTableGrantsByPayType) {
    // The expected amounts come from the bundle's lists rather than fixed numbers. The ASSERTs
    // guard the indexes used below.
    const GameConfigInfo config = ConfigData::getInstance()->getGameConfig();
    ASSERT_GE(config.list7.size(), 4u);
    ASSERT_GE(config.list16.size(), 3u);
    // share adds ceil(v × 0.3f) to v, while factor is ceil(v × 1.3f). In float maths they can
    // differ by one: for v = 180, share gives 235 and factor gives 234. So each case uses the rule
    // its purchase is checked against.
    const auto share = [](int v) { return v + static_cast<int>(std::ceil(static_cast<float>(v) * 0.3f)); };
    const auto factor = [](int v) { return static_cast<int>(std::ceil(static_cast<float>(v) * 1.3f)); };
    struct Case {
        int tag;
        int payType;
        int gems;
        int pigs;
        int kings;
        const char* stats;
    };
    // Tags 5555 to 7777 grant only kings (10, 5 and 3), and 11000 grants nothing. None of these
    // report a buy stat. For tag 8888, pay type 11 turns 300 into 390.
    const Case cases[] = {
        {5555, 11, 0, 0, 10, nullptr},
        {6666, 30, 0, 0, 5, nullptr},
        {7777, 30, 0, 0, 3, nullptr},
        {8888, 30, 300, 0, 0, "buy_gem_400"},
        {8888, 11, 390, 0, 0, "buy_gem_400"},
        {9999, 30, config.list7[2], 0, 0, "buy_gem_60"},
        {9999, 10, share(config.list7[2]), 0, 0, "buy_gem_60"},
        {10000, 11, share(config.list7[3]), 0, 0, "buy_gem_120"},
        {11000, 11, 0, 0, 0, nullptr},
        {12000, 30, 0, 30000, 0, "buy_pigcoin_40000"},
        {12000, 10, 0, 39000, 0, "buy_pigcoin_40000"},
        {13000, 11, 0, factor(config.list16[1]), 0, "buy_pigcoin_6000"},
        {14000, 30, 0, config.list16[2], 0, "buy_pigcoin_140000"},
    };
    ShopLayer* shop = openShop();
    for (const Case& c : cases) {
        const int gems = coins();
        const int pigs = pigCoins();
        const int king = kings();
        // Cleared per case so that the stat check sees only that case's own records.
        clearStats();
        shop->onPayResult(0, c.tag, c.payType);
        EXPECT_EQ(coins() - gems, c.gems) << c.tag << " " << c.payType;
        EXPECT_EQ(pigCoins() - pigs, c.pigs) << c.tag << " " << c.payType;
        EXPECT_EQ(kings() - king, c.kings) << c.tag << " " << c.payType;
        bool reported = false;
        for (const kelno::tj::Record& record : statsOf("buy")) {
            reported = reported || (c.stats != nullptr && record.id == c.stats);
        }
        // For cases without a stat name, reported stays false whatever was recorded.
        EXPECT_EQ(reported, c.stats != nullptr) << c.tag;
    }
}

// Leaving a page while its balance still counts: the next page shows the balance, and the count
// of a later grant starts from there instead of running back to where the count was left.
TEST_F(ShopLayerTest, LeavingAPageEndsItsCountAtTheBalance) {
    struct Case {
        int page;
        int purchaseTag;
        int otherPage;
    };
    for (const Case& c : {Case{ShopLayer::GEM_PAGE_TAG, 8888, ShopLayer::DISCOUNT_PAGE_TAG},
                          Case{ShopLayer::PIG_COIN_PAGE_TAG, 12000, ShopLayer::GEM_PAGE_TAG}}) {
        const bool pigs = c.page == ShopLayer::PIG_COIN_PAGE_TAG;
        ShopLayer* shop = openShop();
        if (pigs) {
            showPage(shop, c.page);
        }
        const auto balance = [&]() { return pigs ? pigCoins() : coins(); };
        const auto shown = [&]() { return pigs ? shop->getDisplayedPigCoins() : shop->getDisplayedGems(); };
        const auto label = [&]() { return pigs ? shop->getPigCoinLabel() : shop->getGemLabel(); };
        shop->onPayResult(0, c.purchaseTag, 30);
        // Short enough that the count started by the grant has not finished.
        runFor(0.05f);
        ASSERT_LT(shown(), balance()) << c.page << ": still counting";
        showPage(shop, c.otherPage);
        EXPECT_EQ(shown(), balance()) << c.page;
        showPage(shop, c.page);
        const int before = balance();
        EXPECT_EQ(label()->getString(), std::to_string(before));
        shop->onPayResult(0, c.purchaseTag, 30);
        harness->step(0.0f);
        harness->step(0.01f);
        // One tick after the second grant, the label is already above the balance shown, so the
        // count went up from there rather than from the earlier lagging value.
        EXPECT_GT(std::stoi(label()->getString()), before) << c.page << ": counts on from the balance shown";
        shop->removeFromParent();
    }
}

// Failed and cancelled answers grant nothing. A bought answer shows the wait overlay until it
// settles, then adds 300 gems once, even when redelivered. Four seconds let the label count up to
// the new balance.
TEST_F(ShopLayerTest, ABuyControlPaysThroughTheStoreAndIsGrantedOnceWhenBought) {
    ShopLayer* shop = openShop();
    Node* buy = findByTag(shop->getPageRoot(), 8888);
    ASSERT_NE(buy, nullptr) << "the gem page carries the buy control of 300 gems";
    const int before = coins();
    for (int refused : {1, 2}) {
        buyWith(buy, refused);
        EXPECT_EQ(coins(), before) << refused;
    }
    answerNextPurchase(0);
    tapNode(buy);
    // Checked between the tap and settlePurchase, while the sandbox answer has not yet arrived.
    EXPECT_NE(scene->getChildByTag(10000), nullptr) << "the purchase-wait overlay stands while the store works";
    settlePurchase();
    EXPECT_EQ(scene->getChildByTag(10000), nullptr);
    EXPECT_EQ(coins(), before + 300);
    kelno::pay::SandboxStore::getInstance()->redeliverLastPurchase();
    settlePurchase();
    EXPECT_EQ(coins(), before + 300);
    // The label counts to the new balance.
    runFor(4.0f);
    EXPECT_EQ(shop->getGemLabel()->getString(), std::to_string(before + 300));
}

TEST_F(ShopLayerTest, AShopClosedWhileTheStoreWorksStillGrantsAndTheGrantSurvivesARestart) {
    ShopLayer* shop = openShop();
    showPage(shop, ShopLayer::PIG_COIN_PAGE_TAG);
    Node* buy = findByTag(shop->getPageRoot(), 12000);
    ASSERT_NE(buy, nullptr);
    const int before = pigCoins();
    answerNextPurchase(0);
    tapNode(buy);
    // The shop is closed through its close control after the tap and before the answer arrives.
    // The grant must still land and reach the save file.
    shop->onButton(dynamic_cast<ZyButton*>(findByTag(shop->getContentNode(), ShopLayer::CLOSE_TAG)));
    runFor(0.1f);
    settlePurchase();
    runFor(0.5f);
    EXPECT_EQ(findKind<ShopLayer>(scene), nullptr);
    EXPECT_EQ(pigCoins(), before + 30000);
    restartFromDisk();
    EXPECT_EQ(pigCoins(), before + 30000);
}

} // namespace
