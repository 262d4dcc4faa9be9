// Zy_Utils: currencies and power with their refusals, statistics and messages; progress, unlocks,
// research tiers, daily video counters and today's date; pause flags; purchase results; the gift
// factory.
#include "FrameworkFixture.h"

#include "BuyKeyLayer.h"
#include "BuyPowerLayer.h"
#include "ConfigData.h"
#include "LayerManager.h"
#include "MessageCenter.h"
#include "PassLevelGiftLayer.h"
#include "PurchaseGoods.h"
#include "QuickPigCoinShopLayer.h"
#include "QuickShopLayer.h"
#include "SaveKeys.h"
#include "ShopLayer.h"
#include "TimeLimitGiftLayer.h"
#include "Toast.h"
#include "UnlockHeroTowerLayer.h"
#include "Zy_Utils.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Prefs.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"
#include "kelno/pay/SandboxStore.h"
#include "kelno/pay/StoreBridge.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class MessageLog : public MessageDelegator {
public:
    MessageLog() { MessageCenter::getInstance()->addDelegator(this); }
    ~MessageLog() override { MessageCenter::getInstance()->removeDelegator(this); }
    void onMessage(int id) override { ids.push_back(id); }
    int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
};

class ZyUtilsTest : public fwtest::FrameworkTest {
protected:
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
};

TEST_F(ZyUtilsTest, ACoinSpendBeyondTheBalanceOpensTheGemShopAndCountsTheAttempt) {
    cocos2d::Scene* scene = runEmptyScene();
    MessageLog messages;
    EXPECT_EQ(utils()->addCoins(-60, 0), 0);
    EXPECT_EQ(utils()->getCoins(), 50);
    EXPECT_EQ(utils()->getIntegerForKey("k1", -1), -1); // nothing stored
    EXPECT_EQ(utils()->getIntegerForKey("k33", 0), 60);
    int z = 0;
    EXPECT_NE(fwtest::findChild<QuickShopLayer>(scene, &z), nullptr);
    EXPECT_EQ(z, 222);
    EXPECT_TRUE(messages.ids.empty());
    EXPECT_TRUE(stats.empty());
}

TEST_F(ZyUtilsTest, CoinChangesStoreReportAndPostOnce) {
    runEmptyScene();
    MessageLog messages;
    EXPECT_EQ(utils()->addCoins(10, 1), 1);
    EXPECT_EQ(utils()->getCoins(), 60);
    EXPECT_EQ(utils()->getIntegerForKey("k1", 0), 60);
    EXPECT_EQ(messages.count(MSG_COINS), 1);
    ASSERT_EQ(statsOf("buy").size(), 1u);
    EXPECT_EQ(statsOf("buy")[0].id, "coin");
    EXPECT_EQ(statsOf("buy")[0].amount, 10);

    EXPECT_EQ(utils()->addCoins(5, 0), 1);
    ASSERT_EQ(statsOf("bonus").size(), 1u);
    EXPECT_EQ(statsOf("bonus")[0].amount, 5);
    EXPECT_EQ(utils()->addCoins(-15, 0), 1);
    ASSERT_EQ(statsOf("use").size(), 1u);
    EXPECT_EQ(statsOf("use")[0].amount, 15);
    EXPECT_EQ(utils()->getCoins(), 50);
    EXPECT_EQ(utils()->getIntegerForKey("k33", 0), 15);
}

TEST_F(ZyUtilsTest, PigCoinsAreRefusedBelowZeroAlsoAfterARestart) {
    cocos2d::Scene* scene = runEmptyScene();
    EXPECT_EQ(utils()->addPigCoins(-60, 0), 0);
    EXPECT_EQ(utils()->getPigCoins(), 50);
    int z = 0;
    EXPECT_NE(fwtest::findChild<QuickPigCoinShopLayer>(scene, &z), nullptr);
    EXPECT_EQ(z, 222);
    Zy_Utils::destroyInstance();
    EXPECT_EQ(utils()->getPigCoins(), 50);
    MessageLog messages;
    EXPECT_EQ(utils()->addPigCoins(-20, 0), 1);
    EXPECT_EQ(messages.count(MSG_PIG_COINS), 1);
    EXPECT_EQ(statsOf("use").back().id, "pig_coin");
}

TEST_F(ZyUtilsTest, KeysAndKingItems) {
    cocos2d::Scene* scene = runEmptyScene();
    MessageLog messages;
    EXPECT_EQ(utils()->addKeys(0, 0), 1);
    EXPECT_TRUE(messages.ids.empty());
    EXPECT_TRUE(stats.empty());
    EXPECT_EQ(utils()->addKeys(-7, 0), 0);
    int z = 0;
    EXPECT_NE(fwtest::findChild<BuyKeyLayer>(scene, &z), nullptr);
    EXPECT_EQ(z, 222);
    EXPECT_EQ(utils()->getKeys(), 6);
    EXPECT_EQ(utils()->addKeys(-6, 0), 1);
    EXPECT_EQ(utils()->getKeys(), 0);
    EXPECT_EQ(messages.count(MSG_KEYS), 1);
    EXPECT_EQ(statsOf("use").back().id, "key");
    EXPECT_EQ(statsOf("use").back().amount, 6);
    // King items have no lower bound.
    EXPECT_EQ(utils()->addKing(-3, 0), 1);
    EXPECT_EQ(utils()->getKingCount(), -1);
    EXPECT_EQ(messages.count(MSG_KING), 1);
    EXPECT_EQ(statsOf("use").back().id, "king");
}

TEST_F(ZyUtilsTest, PowerSpendsStartTheRefillClock) {
    cocos2d::Scene* scene = runEmptyScene();
    setBootSeconds(5000);
    utils()->setIntegerForKey("k18", 5);
    MessageLog messages;
    EXPECT_EQ(utils()->addPower(-1), 1);
    EXPECT_EQ(utils()->getPower(), 4);
    EXPECT_EQ(messages.count(MSG_POWER), 1);
    EXPECT_EQ(utils()->getIntegerForKey("k28", 0), 5000);
    setBootSeconds(6000);
    EXPECT_EQ(utils()->addPower(-1), 1); // a running clock keeps its start
    EXPECT_EQ(utils()->getIntegerForKey("k28", 0), 5000);
    EXPECT_EQ(utils()->addPower(2), 1);
    EXPECT_EQ(utils()->getIntegerForKey("k28", -1), 0);
    EXPECT_EQ(utils()->addPower(0), 1);
    EXPECT_EQ(messages.count(MSG_POWER), 4);
    EXPECT_TRUE(stats.empty());

    EXPECT_EQ(utils()->addPower(-6), 0);
    EXPECT_EQ(utils()->getPower(), 5);
    int z = 0;
    EXPECT_NE(fwtest::findChild<BuyPowerLayer>(scene, &z), nullptr);
    EXPECT_EQ(z, 222);
}

TEST_F(ZyUtilsTest, UnlimitedPowerChangesNothing) {
    runEmptyScene();
    utils()->setIntegerForKey("k20", 1);
    MessageLog messages;
    EXPECT_EQ(utils()->addPower(-100), 1);
    EXPECT_EQ(utils()->getIntegerForKey("k18", -1), -1);
    EXPECT_TRUE(messages.ids.empty());
}

TEST_F(ZyUtilsTest, GrantsStopAtTheLargestBalance) {
    runEmptyScene();
    struct Balance {
        const char* name;
        const char* key;
        std::function<void(int)> set;
        std::function<int(int)> add;
        std::function<int()> get;
    };
    const Balance balances[] = {
        {"gems", "k1", [this](int v) { utils()->setCoins(v); }, [this](int a) { return utils()->addCoins(a, 1); },
         [this] { return utils()->getCoins(); }},
        {"pig coins", "k42", [this](int v) { utils()->setPigCoins(v); },
         [this](int a) { return utils()->addPigCoins(a, 1); }, [this] { return utils()->getPigCoins(); }},
        {"keys", "k21", [this](int v) { utils()->setIntegerForKey("k21", v); },
         [this](int a) { return utils()->addKeys(a, 1); }, [this] { return utils()->getKeys(); }},
        {"king items", "k23", [this](int v) { utils()->setIntegerForKey("k23", v); },
         [this](int a) { return utils()->addKing(a, 1); }, [this] { return utils()->getKingCount(); }},
        {"power", "k18", [this](int v) { utils()->setIntegerForKey("k18", v); },
         [this](int a) { return utils()->addPower(a); }, [this] { return utils()->getPower(); }},
    };
    for (const Balance& balance : balances) {
        for (int grant : {60, INT_MAX}) {
            balance.set(INT_MAX - 10);
            EXPECT_EQ(balance.add(grant), 1) << balance.name << " + " << grant;
            EXPECT_EQ(balance.get(), INT_MAX) << balance.name << " + " << grant;
            EXPECT_EQ(utils()->getIntegerForKey(balance.key, 0), INT_MAX) << balance.name << " + " << grant;
        }
    }
    // The total spent stops at the maximum too, and the largest spend is refused without wrapping.
    utils()->setCoins(5);
    utils()->setIntegerForKey("k33", INT_MAX - 1);
    EXPECT_EQ(utils()->addCoins(INT_MIN, 0), 0);
    EXPECT_EQ(utils()->getCoins(), 5);
    EXPECT_EQ(utils()->getIntegerForKey("k33", 0), INT_MAX);
}

TEST_F(ZyUtilsTest, LevelProgressIsClampedAndOnlyRaised) {
    utils()->unlockLevel(700);
    EXPECT_EQ(utils()->getMaxLevel(), 615);
    EXPECT_EQ(utils()->getCurLevel(), 615);
    utils()->setIntegerForKey("k17", 110);
    utils()->unlockLevel(102);
    EXPECT_EQ(utils()->getMaxLevel(), 110);
    EXPECT_EQ(utils()->getCurLevel(), 102);
    utils()->setNewLevelMark(600);
    EXPECT_EQ(utils()->getNewLevelMark(), 513);
    utils()->setNewLevelMark(200);
    EXPECT_EQ(utils()->getNewLevelMark(), 513);
    utils()->setLevelStars(101, 2);
    utils()->setLevelStars(101, 1);
    EXPECT_EQ(utils()->getLevelStars(101), 2);
    utils()->setLevelStars(101, 3);
    EXPECT_EQ(utils()->getLevelStars(101), 3);
}

TEST_F(ZyUtilsTest, TotalStarsSumTheLevelTable) {
    bundleFile("Config/GameLevel.csv", "h\n101,0,1,1,,0,m,w\n102,0,1,1,,0,m,w\n103,0,1,1,,0,m,w\n");
    utils()->setLevelStars(101, 3);
    utils()->setLevelStars(103, 2);
    utils()->setLevelStars(999, 3); // not a level of the table
    EXPECT_EQ(utils()->getTotalStars(), 5);
}

TEST_F(ZyUtilsTest, ResearchTiersAndFixedTables) {
    const std::pair<int, int> tiers[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {11, 2}};
    for (const auto& [level, tier] : tiers) {
        utils()->setTowerLevel(2, level);
        EXPECT_EQ(utils()->getTowerGrade(2), tier) << "research level " << level;
    }
    EXPECT_EQ(utils()->getChapterUnlockSeconds(4), 21600);
    EXPECT_EQ(utils()->getChapterUnlockStars(5), 80);
    EXPECT_EQ(utils()->getChapterUnlockStars(6), 0);
    EXPECT_EQ(utils()->getHeroUnlockLevel(114), 106);
    EXPECT_EQ(utils()->getHeroUnlockLevel(111), 100);
    EXPECT_EQ(utils()->getHeroUnlockLevel(99), 101);
    EXPECT_EQ(utils()->isChapterUnlocked(6), 1);
}

TEST_F(ZyUtilsTest, ThePartnerOfTheFirstHeroDependsOnItsGuidance) {
    struct Case {
        int guide;
        int screen;
        int unlocked;
    };
    const Case cases[] = {{0, 3, 1}, {10, 3, 1}, {11, 3, 0}, {11, 4, 1}, {13, 3, 0}, {14, 3, 1}};
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k6", c.guide);
        LayerManager::getInstance()->setLayerType(c.screen);
        EXPECT_EQ(utils()->isHeroUnlocked(111), c.unlocked) << "k6 " << c.guide << " screen " << c.screen;
    }
    utils()->setHeroUnlocked(13, 1);
    EXPECT_EQ(utils()->isHeroUnlocked(13), 1);
}

TEST_F(ZyUtilsTest, VideoCountersFollowTheDaysTotal) {
    utils()->setIntegerForKey("k370", 1);
    utils()->setIntegerForKey("k36", 3);
    EXPECT_EQ(utils()->getVideoCount("k36"), 3);
    utils()->useVideoCount("k36");
    EXPECT_EQ(utils()->getIntegerForKey("k370", -1), 0);
    EXPECT_EQ(utils()->getIntegerForKey("k36", -1), 0);
    utils()->setIntegerForKey("k361", 4);
    EXPECT_EQ(utils()->getVideoCount("k361"), 0); // the day's total is used up
    utils()->setIntegerForKey("k370", 5);
    utils()->useVideoCount("k361");
    EXPECT_EQ(utils()->getIntegerForKey("k361", -1), 3);
    EXPECT_EQ(utils()->getIntegerForKey("k370", -1), 4);
}

TEST_F(ZyUtilsTest, TodayClearsThePlaysOfEarlierDays) {
    utils()->setIntegerForKey("k45_107", 3);
    utils()->setIntegerForKey("k45_614", 1);
    utils()->setIntegerForKey("k45_999", 2); // not a level: left alone
    EXPECT_EQ(utils()->getToday(), 20260314);
    EXPECT_EQ(utils()->getIntegerForKey("k46", 0), 20260314);
    EXPECT_EQ(utils()->getIntegerForKey("k45_107", -1), 0);
    EXPECT_EQ(utils()->getIntegerForKey("k45_614", -1), 0);
    EXPECT_EQ(utils()->getIntegerForKey("k45_999", -1), 2);
    // Later the same day the counters stay.
    utils()->setIntegerForKey("k45_107", 1);
    EXPECT_EQ(utils()->getToday(), 20260314);
    EXPECT_EQ(utils()->getIntegerForKey("k45_107", -1), 1);
}

TEST_F(ZyUtilsTest, ClocksComeFromTheGameClock) {
    setBootSeconds(12345);
    EXPECT_EQ(utils()->getUptimeSeconds(), 12345);
    setWallSeconds(1000);
    advanceWallMillis(250);
    EXPECT_EQ(utils()->getCurrentMillis(), 1000250u);
}

TEST_F(ZyUtilsTest, PauseFlagsPostTheirMessages) {
    MessageLog messages;
    utils()->setUnlockPause(1);
    EXPECT_TRUE(utils()->isUnlockPause());
    utils()->setUnlockPause(0);
    EXPECT_FALSE(utils()->isUnlockPause());
    utils()->setUnlockPause(2);
    utils()->setDialogPause(1);
    utils()->setDialogPause(0);
    utils()->setDialogPause(5);
    EXPECT_EQ(messages.ids, (std::vector<int>{6, 8, 8, 7, 9, 9}));
    utils()->setBattleGold(300);
    EXPECT_EQ(messages.ids.back(), MSG_BATTLE_GOLD);
    EXPECT_EQ(utils()->getBattleGold(), 300);
}

// The battle's gold taken in and paid out stops at the ends of int instead of wrapping round,
// whatever gold or price a table gives; each change posts the gold message.
TEST_F(ZyUtilsTest, BattleGoldStopsAtTheEndsOfInt) {
    const struct {
        int gold;
        bool spend;
        int amount;
        int after;
    } cases[] = {
        {100, false, 10, 110},
        {100, true, 30, 70},
        {INT_MAX - 5, false, 10, INT_MAX},
        {400, false, INT_MAX, INT_MAX},
        {0, true, INT_MIN, INT_MAX},
        {INT_MIN, false, -1, INT_MIN},
        {5, true, -10, 15},
    };
    for (const auto& c : cases) {
        utils()->setBattleGold(c.gold);
        MessageLog messages;
        if (c.spend) {
            utils()->spendBattleGold(c.amount);
        } else {
            utils()->addBattleGold(c.amount);
        }
        EXPECT_EQ(utils()->getBattleGold(), c.after) << c.gold << (c.spend ? " - " : " + ") << c.amount;
        EXPECT_EQ(messages.ids, std::vector<int>{MSG_BATTLE_GOLD});
    }
}

// A battle spend takes its price when the gold pays it (to 0 exactly) and is refused otherwise,
// taking and posting nothing.
TEST_F(ZyUtilsTest, ABattleSpendTheGoldCannotPayIsRefused) {
    struct Case {
        int gold;
        int price;
        bool paid;
    };
    for (const Case& c : {Case{300, 120, true}, Case{120, 120, true}, Case{119, 120, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.price << " from " << c.gold);
        utils()->setBattleGold(c.gold);
        MessageLog messages;
        EXPECT_EQ(utils()->spendBattleGold(c.price), c.paid);
        EXPECT_EQ(utils()->getBattleGold(), c.paid ? c.gold - c.price : c.gold);
        EXPECT_EQ(messages.ids, c.paid ? std::vector<int>{MSG_BATTLE_GOLD} : std::vector<int>{});
    }
}

// Leaving the game ends the loop after the frame, as every end of the loop does (the host then closes
// the game, waiting for a redeem code's answer on its way); what the frame wrote so far is on disk at
// once.
TEST_F(ZyUtilsTest, QuittingWritesThePendingValuesAndEndsTheLoopAfterTheFrame) {
    runEmptyScene();
    utils()->setIntegerForKey("k13", 1);
    utils()->quitApp();
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k13"), "1");
    EXPECT_TRUE(cocos2d::Director::isCreated());
    harness->step();
    EXPECT_FALSE(cocos2d::Director::isCreated());
}

TEST_F(ZyUtilsTest, GameSpeedScalesTheScheduler) {
    utils()->setGameSpeed(2.0f);
    EXPECT_FLOAT_EQ(cocos2d::Director::getInstance()->getScheduler()->getTimeScale(), 2.0f);
    utils()->setGameSpeed(1.0f);
    EXPECT_FLOAT_EQ(cocos2d::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
}

TEST_F(ZyUtilsTest, EffectIdsHashTheUppercasedName) {
    EXPECT_EQ(Zy_Utils::getEffectId("a"), 65u);
    EXPECT_EQ(Zy_Utils::getEffectId("ab"), (65u * 16777619u) ^ 66u);
    EXPECT_EQ(Zy_Utils::getEffectId("AB"), Zy_Utils::getEffectId("ab"));
    EXPECT_EQ(Zy_Utils::getEffectId(""), 0u);
}

TEST_F(ZyUtilsTest, TextsOfTheTextTable) {
    bundleFile("strings/string.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>tip_clear_all_barrier</key><string>All clear!</string></dict></plist>
)");
    EXPECT_STREQ(utils()->getText("tip_clear_all_barrier"), "All clear!");
    EXPECT_STREQ(utils()->getText("missing"), "");
}

// A level reward owed when the game stopped is read back at the next start and paid there once, in
// its currency; paying it and clearing it are one write.
TEST_F(ZyUtilsTest, AnOwedLevelRewardIsPaidAtTheNextStartOnce) {
    runEmptyScene();
    for (const int currency : {0, 1}) {
        const char* balanceKey = currency == 1 ? "k42" : "k1";
        const int before = currency == 1 ? utils()->getPigCoins() : utils()->getCoins();
        utils()->setPendingReward(45);
        utils()->setPendingRewardCurrency(currency);
        ASSERT_EQ(utils()->getIntegerForKey("k48", 0), 45);
        runFrames(1);
        for (int start = 0; start < 2; ++start) {
            Zy_Utils::destroyInstance();
            utils()->payOwedLevelReward();
            EXPECT_EQ(fwtest::savedOnDisk(*writable, balanceKey), std::to_string(before + 45)) << currency;
            EXPECT_EQ(fwtest::savedOnDisk(*writable, "k48"), "0");
        }
    }
}

// Purchases: the result reaches statistics and the shop's callback at once.
class PurchaseTest : public ZyUtilsTest {
protected:
    void SetUp() override {
        ZyUtilsTest::SetUp();
        useFees({{11, 1500}});
        runScreenScene();
    }
    // A scene holding a screen: messages wait for one.
    cocos2d::Scene* runScreenScene() {
        cocos2d::Scene* scene = runEmptyScene();
        scene->addChild(cocos2d::Node::create(), LayerManager::SCREEN_Z_ORDER, LayerManager::SCREEN_TAG);
        return scene;
    }
    // A fee file of (pay id, price in fen) items, read as the pay manager reads it.
    void useFees(std::initializer_list<std::pair<int, int>> items) {
        std::string file = "<data>";
        for (const auto& [payId, price] : items) {
            file += "<feeinfo><ID>" + std::to_string(payId) + "</ID><price>" + std::to_string(price) +
                    "</price><code>c" + std::to_string(payId) + "</code><desc>d</desc></feeinfo>";
        }
        bundleFile("feedata_apple.xml", file + "</data>");
        kelno::pay::PayManagerImplApple::getInstance()->onMMChnlChanged(nullptr);
    }
    // The store's answer to the newest waiting order.
    void answer(int result, int payType) {
        const std::vector<std::string> waiting = kelno::pay::StoreBridge::getInstance()->getWaitingNames();
        ASSERT_FALSE(waiting.empty());
        answer(result, payType, kelno::pay::StoreBridge::userDataOf(waiting.back()));
    }
    void answer(int result, int payType, const std::string& userData, const std::string& transaction = "") {
        kelno::pay::PayParams params;
        params.setUserData(userData);
        params.setOrderId(transaction);
        params.setPayId(11);
        params.setPayResult(result);
        params.setPayType(payType);
        params.setReason(result == 0 ? "ok" : "no");
        utils()->payCallBack(params);
    }
    std::vector<std::vector<int>> calls;
    Zy_Utils::PayCallback recorder() {
        return [this](int result, int tag, int payType) { calls.push_back({result, tag, payType}); };
    }
};

TEST_F(PurchaseTest, ASuccessIsReportedAndTheCallbackRunsAtOnce) {
    utils()->pay(11, 77, recorder());
    answer(0, 1);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(statsOf("pay").size(), 1u);
    EXPECT_DOUBLE_EQ(statsOf("pay")[0].cash, 15.0);
    EXPECT_DOUBLE_EQ(statsOf("pay")[0].coin, 15.0);
    EXPECT_EQ(statsOf("pay")[0].source, 1);
    ASSERT_EQ(statsOf("event").size(), 1u);
    EXPECT_EQ(statsOf("event")[0].id, "paysucc");
    EXPECT_EQ(statsOf("event")[0].label, "11");
    runFrames(1);
    // Pay type 1 reaches the shop as 11.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<int>{0, 77, 11}));
}

TEST_F(PurchaseTest, CancelAndFailureReachTheCallbackAsTheirResult) {
    utils()->pay(11, 1, recorder());
    answer(2, 30);
    runFrames(1);
    utils()->pay(11, 2, recorder());
    answer(1, 30);
    runFrames(1);
    EXPECT_EQ(statsOf("event")[0].id, "paycancle");
    EXPECT_EQ(statsOf("event")[1].id, "payfail");
    EXPECT_TRUE(statsOf("pay").empty());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<int>{2, 1, 30}));
    EXPECT_EQ(calls[1], (std::vector<int>{1, 2, 30}));
}

// Orders waiting side by side: each answer reaches its own order's callback with its own tag, in
// the order the store answers; an answer that arrives again, or names no order, reaches none.
TEST_F(PurchaseTest, EachAnswerReachesItsOwnOrder) {
    std::vector<std::string> orders;
    for (int tag : {9999, 8888, 0}) {
        utils()->pay(11, tag, recorder());
        orders.push_back(
            kelno::pay::StoreBridge::userDataOf(kelno::pay::StoreBridge::getInstance()->getWaitingNames().back()));
    }
    answer(0, 30, orders[1]);
    answer(2, 30, orders[0]);
    answer(0, 30, orders[1]);
    answer(0, 30, "7:9999");
    answer(0, 30, "");
    runFrames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<int>{0, 8888, 30}));
    EXPECT_EQ(calls[1], (std::vector<int>{2, 9999, 30}));
    answer(0, 30, orders[2]);
    runFrames(1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], (std::vector<int>{0, 0, 30}));
}

// A purchase is kept in one durable write with its transaction's id; an answer whose transaction
// is on record (the game stopped after keeping it, before the store heard) is not granted again.
TEST_F(PurchaseTest, APurchaseIsGrantedOncePerTransaction) {
    auto grantFour = [this](int, int, int) { utils()->addCoins(400, 1); };
    utils()->pay(11, 5, grantFour);
    answer(0, 30, "1:5", "21");
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), "450");
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k47"), "21");
    EXPECT_TRUE(utils()->isPurchaseGranted("21"));
    EXPECT_FALSE(utils()->isPurchaseGranted("2"));
    utils()->pay(11, 5, grantFour);
    answer(0, 30, "2:5", "21");
    EXPECT_EQ(utils()->getCoins(), 450);
    EXPECT_EQ(statsOf("event").size(), 1u) << "one paysucc";
    // Without its order (delivered after a restart) the answer is granted by what its item gives.
    answer(0, 30, "9:0", "22");
    EXPECT_EQ(utils()->getCoins(), 630);
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k47"), "21,22");
    answer(0, 30, "9:0", "22");
    EXPECT_EQ(utils()->getCoins(), 630);
}

// What a purchase delivered without its order gives: the item of its pay id, the chapter its tag
// names, nothing for a pay id the game does not sell.
TEST_F(PurchaseTest, APurchaseWithoutItsOrderGivesWhatItsItemGives) {
    useFees({{11, 3000}, {1, 600}, {8, 1200}, {60, 600}});
    struct Case {
        int payId;
        const char* userData;
        int payType;
        const char* key;
        int before;
        int after;
    };
    const Case cases[] = {
        {11, "4:0", 30, "k1", 50, 450}, {11, "5:0", 11, "k1", 450, 971},     {1, "6:4", 30, "k18", 10, 15},
        {8, "7:3", 30, "tl3", 0, 1},    {60, "8:11000", 30, "k1", 971, 971}, {99, "9:0", 30, "k1", 971, 971},
    };
    int transaction = 100;
    for (const Case& c : cases) {
        EXPECT_EQ(utils()->getIntegerForKey(c.key, c.before), c.before) << c.payId;
        kelno::pay::PayParams params;
        params.setPayId(c.payId);
        params.setPayResult(0);
        params.setPayType(c.payType);
        params.setUserData(c.userData);
        params.setOrderId(std::to_string(++transaction));
        utils()->payCallBack(params);
        EXPECT_EQ(fwtest::savedOnDisk(*writable, c.key), std::to_string(c.after)) << c.payId;
        // A pay id not sold here is left with the store, unfinished, to be granted by a game that sells it.
        EXPECT_EQ(utils()->isPurchaseGranted(params.getOrderId()), c.payId != 99) << c.payId;
    }
}

// A purchase whose goods the balance cannot take (it would pass the int maximum) is refused with a
// message before anything is paid; one that just fits is ordered.
TEST_F(PurchaseTest, APurchaseTheBalanceCannotTakeIsRefusedBeforeItIsPaid) {
    useFees({{11, 3000}, {32, 3000}, {2, 600}, {1, 600}});
    struct Case {
        int payId;
        int tag;
        const char* key;
        int amount;
    };
    const Case cases[] = {{11, 0, "k1", 400}, {32, 0, "k42", 40000}, {2, 5555, "k23", 10}, {1, 4, "k18", 5}};
    for (const Case& c : cases) {
        for (const bool fits : {false, true}) {
            const int balance = INT_MAX - c.amount + (fits ? 0 : 1);
            utils()->setIntegerForKey(c.key, balance);
            Zy_Utils::destroyInstance(); // the cached balances read the save again
            cocos2d::Scene* scene = runScreenScene();
            const std::size_t asked = kelno::pay::SandboxStore::getInstance()->getRequestedIds().size();
            utils()->pay(c.payId, c.tag, recorder());
            const std::size_t waiting = kelno::pay::StoreBridge::getInstance()->getWaitingNames().size();
            EXPECT_EQ(waiting, fits ? 1u : 0u) << c.key << " " << fits;
            EXPECT_EQ(kelno::pay::SandboxStore::getInstance()->getRequestedIds().size(), asked + (fits ? 1 : 0));
            EXPECT_EQ(fwtest::findChild<tower::Toast>(scene) != nullptr, !fits) << c.key;
            EXPECT_EQ(utils()->getIntegerForKey(c.key, 0), balance);
            kelno::pay::StoreBridge::getInstance()->clearWaiting();
        }
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(PurchaseTest, TheNewestGrantedTransactionsAreRemembered) {
    const int kept = savekey::GRANTED_PURCHASES_KEPT;
    for (int transaction = 1; transaction <= kept + 8; ++transaction) {
        utils()->addToSavedList(savekey::GRANTED_PURCHASES, std::to_string(transaction), kept);
    }
    std::string expected;
    for (int transaction = 9; transaction <= kept + 8; ++transaction) {
        expected += (expected.empty() ? "" : ",") + std::to_string(transaction);
    }
    EXPECT_EQ(utils()->getStringForKey("k47", ""), expected);
}

// A copy of the store's file taken while a purchase was unfinished, put back after many purchases
// more, delivers that purchase again: it is finished without a second grant, whether its id is an
// earlier version's number or a time and a random part.
TEST_F(PurchaseTest, ATransactionDeliveredAgainLongAfterItsGrantIsNotGrantedAgain) {
    for (const std::string first : {"7", "1765636652123-9f3a2c1b4e5d6a7f"}) {
        answer(0, 30, "0:0", first);
        for (int later = 1; later <= 100; ++later) {
            answer(0, 30, "0:0", first + "-" + std::to_string(later));
        }
        const int coins = utils()->getCoins();
        answer(0, 30, "0:0", first);
        EXPECT_EQ(utils()->getCoins(), coins) << first;
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), std::to_string(coins)) << first;
    }
}

// A purchase whose amount does not read from the game's tables (the game configuration missing or
// damaged) grants nothing and is not finished, whether its order waits or the store delivers it
// without one; the player is told. Once the tables read, the store's next delivery grants it.
TEST_F(PurchaseTest, GoodsWhoseAmountDoesNotReadAreNeitherGrantedNorFinished) {
    useFees({{4, 600}});
    const char* const goodTable = "h\n1,2,3,4,5,20,30,30|40|60|120,8,9,10,11,0.5,13,14,15,16,17\n";
    auto deliver = [this](const std::string& userData) {
        kelno::pay::PayParams params;
        params.setPayId(4);
        params.setPayResult(0);
        params.setPayType(30);
        params.setUserData(userData);
        params.setOrderId("1765636652123-00000000000000aa");
        utils()->payCallBack(params);
    };
    // No table, bytes that are no table, and a pack's amount beyond an int (atoi wrapped 99999999999
    // round to 1,215,752,191 gems).
    for (const char* table :
         {"", "h\n\x01 not a table\n", "h\n1,2,3,4,5,20,30,30|40|99999999999|120,8,9,10,11,0.5,13,14,15,16,17\n"}) {
        if (*table != '\0') {
            bundleFile("Config/GameConfig_ios.csv", table);
        }
        ConfigData::destroyInstance();
        cocos2d::Scene* scene = runScreenScene();
        utils()->pay(4, 9999, recorder());
        deliver(kelno::pay::StoreBridge::userDataOf(kelno::pay::StoreBridge::getInstance()->getWaitingNames().back()));
        kelno::pay::StoreBridge::getInstance()->clearWaiting();
        deliver("9:9999");
        EXPECT_EQ(utils()->getCoins(), 50) << table;
        EXPECT_FALSE(utils()->isPurchaseGranted("1765636652123-00000000000000aa"));
        EXPECT_NE(fwtest::findChild<tower::Toast>(scene), nullptr);
        EXPECT_TRUE(statsOf("event").empty());
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::vector<int>{1, 9999, 30}));
    bundleFile("Config/GameConfig_ios.csv", goodTable);
    ConfigData::destroyInstance();
    deliver("9:9999");
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), "110");
    EXPECT_TRUE(utils()->isPurchaseGranted("1765636652123-00000000000000aa"));
}

// A folder where a file's temporary copy is to be written makes every durable write of that file
// fail, also for the super-user: the store's file, or the game's save.
class UnwritableFile {
public:
    explicit UnwritableFile(const std::string& path) : m_blocker(path + ".tmp") {
        EXPECT_EQ(::mkdir(m_blocker.c_str(), 0755), 0) << m_blocker;
    }
    ~UnwritableFile() { writable(); }
    void writable() { ::rmdir(m_blocker.c_str()); }

private:
    std::string m_blocker;
};

class UnsavedPurchaseTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        kelno::pay::PayManager::setPayResultListener(
            [](kelno::pay::PayParams params) { Zy_Utils::getInstance()->payCallBack(params); });
        kelno::pay::PayManager::init();
        utils()->getCoins();
    }
    // The quick shop's gems, granted by the ordering dialog as the quick shop grants them: priced
    // 15 yuan, the item gives its smaller amount.
    static constexpr int GEMS = 180;
    void buyQuickGems() {
        utils()->pay(11, 5, [this](int result, int tag, int payType) {
            calls.push_back({result});
            if (result == 0) {
                PurchaseGoods::grant(11, tag, payType);
            }
        });
        runFrames(4);
    }
    std::size_t unfinished() { return kelno::pay::SandboxStore::getInstance()->getUnfinishedIds().size(); }
    std::string storeFile() { return writable->path() + "/" + kelno::pay::SandboxStore::FILE_NAME; }
    std::string saveFile() { return writable->path() + "/UserDefault.xml"; }
};

// A store that cannot write its file down takes no payment: the purchase fails as any failed
// purchase does (the dialog hears a failure, the player reads it), and nothing is granted or owed.
TEST_F(UnsavedPurchaseTest, APaymentTheStoreCannotRecordFailsAndGrantsNothing) {
    UnwritableFile store(storeFile());
    buyQuickGems();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0], 1);
    EXPECT_EQ(utils()->getCoins(), 50);
    EXPECT_EQ(unfinished(), 0u);
    EXPECT_TRUE(utils()->getOwedPurchases().empty());
    EXPECT_EQ(statsOf("event").size(), 1u);
    EXPECT_EQ(statsOf("event")[0].id, "payfail");
}

// Goods whose grant the game cannot save are taken back at once (neither shown nor spendable), the
// player is told, and they stay owed: once a save succeeds in the same run, they are granted and
// kept, once, and only then is the store's transaction finished.
TEST_F(UnsavedPurchaseTest, AGrantThatCannotBeSavedIsTakenBackAndGrantedWhenASaveSucceeds) {
    UnwritableFile save(saveFile());
    MessageLog messages;
    buyQuickGems();
    EXPECT_EQ(utils()->getCoins(), 50);
    EXPECT_EQ(utils()->getIntegerForKey("k1", 50), 50);
    ASSERT_EQ(utils()->getOwedPurchases().size(), 1u);
    EXPECT_FALSE(utils()->isPurchaseGranted(utils()->getOwedPurchases()[0]));
    EXPECT_EQ(unfinished(), 1u);
    EXPECT_GE(messages.count(MSG_COINS), 2) << "the grant, then its undoing";
    auto* toast = fwtest::findChild<tower::Toast>(cocos2d::Director::getInstance()->getRunningScene());
    EXPECT_NE(toast, nullptr);
    EXPECT_TRUE(statsOf("event").empty()) << "no paysucc for a purchase not kept";
    // Spending what was taken back is refused like any spend beyond the balance.
    EXPECT_EQ(utils()->addCoins(-GEMS, 0), 0);
    // Tries while the save still fails change nothing.
    runFrames(static_cast<int>(Zy_Utils::OWED_RETRY_SECONDS * 60) + 10);
    EXPECT_EQ(utils()->getCoins(), 50);
    EXPECT_EQ(unfinished(), 1u);
    save.writable();
    runFrames(static_cast<int>(Zy_Utils::OWED_RETRY_SECONDS * 60) + 10);
    EXPECT_EQ(utils()->getCoins(), 50 + GEMS);
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), std::to_string(50 + GEMS));
    EXPECT_TRUE(utils()->getOwedPurchases().empty());
    EXPECT_EQ(unfinished(), 0u);
    ASSERT_EQ(statsOf("event").size(), 1u);
    EXPECT_EQ(statsOf("event")[0].id, "paysucc");
    runFrames(static_cast<int>(Zy_Utils::OWED_RETRY_SECONDS * 60) + 10);
    EXPECT_EQ(utils()->getCoins(), 50 + GEMS);
}

// Owed goods the run ends with are not lost: the store delivers the unfinished transaction again at
// the next start, which grants it once.
TEST_F(UnsavedPurchaseTest, OwedGoodsAreGrantedAtTheNextStart) {
    {
        UnwritableFile save(saveFile());
        buyQuickGems();
        ASSERT_EQ(unfinished(), 1u);
    }
    for (int start = 0; start < 2; ++start) {
        kelno::pay::SandboxStore::destroyInstance();
        kelno::pay::StoreBridge::getInstance()->clearWaiting();
        Zy_Utils::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        kelno::pay::PayManagerImplApple::destroyInstance();
        kelno::pay::PayManager::setPayResultListener(
            [](kelno::pay::PayParams params) { Zy_Utils::getInstance()->payCallBack(params); });
        kelno::pay::PayManager::init();
        runFrames(2);
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), std::to_string(50 + GEMS)) << start;
        EXPECT_EQ(utils()->getCoins(), 50 + GEMS) << start;
        EXPECT_EQ(unfinished(), 0u);
    }
}

// The whole road: the store's answer comes back through the pay manager to the shop's callback.
TEST_F(PurchaseTest, TheStoresAnswerReachesTheShop) {
    kelno::pay::PayManager::setPayResultListener(
        [](kelno::pay::PayParams params) { Zy_Utils::getInstance()->payCallBack(params); });
    kelno::pay::SandboxStore::getInstance()->queueAnswer(kelno::pay::SandboxStore::Answer::Bought);
    utils()->pay(11, 9, recorder());
    runFrames(4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<int>{0, 9, 30}));
    EXPECT_EQ(statsOf("event")[0].id, "paysucc");
}

TEST_F(PurchaseTest, PricesComeFromTheFeeTable) {
    EXPECT_FLOAT_EQ(utils()->getPayPrice(11), 15.0f);
    EXPECT_EQ(utils()->getPayPriceFen(11), 1500);
    EXPECT_FLOAT_EQ(utils()->getPayPrice(12), -1.0f);
    EXPECT_EQ(utils()->getPayPriceFen(12), -1);
    EXPECT_FLOAT_EQ(utils()->getHeroPrice(16), 0);
    EXPECT_EQ(utils()->getDefaultPayType(), 30);
    // Without a fee table there is no price.
    kelno::pay::PayManagerImplApple::destroyInstance();
    EXPECT_FLOAT_EQ(utils()->getPayPrice(11), -1.0f);
}

TEST_F(PurchaseTest, EachHeroAndPartnerHasItsOwnPrice) {
    useFees({{19, 1900}, {20, 2000}, {21, 2100}, {22, 2200}, {23, 2300}, {24, 2400}, {25, 2500}, {26, 2600}});
    const std::pair<int, float> prices[] = {{12, 19},  {13, 20},  {14, 21},  {15, 22}, {112, 23},
                                            {113, 24}, {114, 25}, {115, 26}, {11, 0},  {111, 0}};
    for (const auto& [hero, yuan] : prices) {
        EXPECT_FLOAT_EQ(utils()->getHeroPrice(hero), yuan) << "hero " << hero;
    }
}

// Interstitial ads that ask for the level check wait until level 106 is unlocked.
TEST_F(ZyUtilsTest, CheckedAdsWaitForTheSixthLevel) {
    runEmptyScene();
    useAdPositions({{"pause", "plaque"}});
    const auto opened = [this](int maxLevel, bool checkLevel) {
        utils()->setIntegerForKey("k17", maxLevel);
        const int before = lastOpenedAd("pause");
        utils()->showAD("pause", checkLevel);
        return lastOpenedAd("pause") != before;
    };
    EXPECT_FALSE(opened(105, true));
    EXPECT_TRUE(opened(106, true));
    EXPECT_TRUE(opened(101, false));
}

TEST_F(ZyUtilsTest, TheGiftFactoryFallsBackToTheHeroOfferAtPosition7) {
    bundleGameConfig();
    // A first start: the gift-control window holds every sequence back.
    kelno::pay::PayManager::init();
    cocos2d::Layer* offer = utils()->createGiftLayer(7);
    auto* hero = dynamic_cast<UnlockHeroTowerLayer*>(offer);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getKind(), -10);
    EXPECT_EQ(utils()->createGiftLayer(3), nullptr);
    EXPECT_EQ(TimeLimitGiftLayer::create(1), nullptr);
    // A pack is offered only while its pay id is priced.
    EXPECT_EQ(TimeLimitGiftLayer::create(4), nullptr);
    bundleFile("feedata_apple.xml",
               "<data><feeinfo><ID>10</ID><price>100</price><code>newplayer</code></feeinfo></data>");
    kelno::pay::PayManagerImplApple::getInstance()->onMMChnlChanged(nullptr);
    EXPECT_NE(TimeLimitGiftLayer::create(4), nullptr);
}

// The gift factory once the gift-control window has passed: each pop-up position asks the channel's
// gift sequence for its gift, and the gift picks its dialog when its price is configured.
class GiftFactoryTest : public ZyUtilsTest {
protected:
    void SetUp() override {
        ZyUtilsTest::SetUp();
        bundleGameConfig();
        // Position p is answered with the p-th entry.
        bundleFile("MMChnl.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<response><resultCode>0</resultCode><Debug>1</Debug>
<giftSequence>1,2,4,12,11,6,0,8,99,1,201,702,7,10,5,-1,3</giftSequence></response>)");
        kelno::MMChnlManager::getInstance()->init();
        kelno::Prefs::getInstance()->setInt64("GiftCtrlStartTimeMills", 1000);
        kelno::pay::PayManagerImplApple::destroyInstance();
        kelno::pay::PayManager::init();
        priceAll();
    }
    void priceAll(std::initializer_list<int> except = {}) {
        std::string file = "<data>";
        for (int payId : {10, 11, 12, 13, 14, 15, 32, 35}) {
            if (std::find(except.begin(), except.end(), payId) == except.end()) {
                file += "<feeinfo><ID>" + std::to_string(payId) + "</ID><price>600</price><code>gift</code></feeinfo>";
            }
        }
        bundleFile("feedata_apple.xml", file + "</data>");
        kelno::pay::PayManagerImplApple::getInstance()->onMMChnlChanged(nullptr);
    }
    int giftKind(int position) {
        auto* gift = dynamic_cast<TimeLimitGiftLayer*>(utils()->createGiftLayer(position));
        return gift == nullptr ? -1 : gift->getKind();
    }
    int heroOffer(int position) {
        auto* offer = dynamic_cast<UnlockHeroTowerLayer*>(utils()->createGiftLayer(position));
        return offer == nullptr ? 0 : offer->getKind();
    }
    template <typename Dialog>
    bool opens(int position) {
        return dynamic_cast<Dialog*>(utils()->createGiftLayer(position)) != nullptr;
    }
};

TEST_F(GiftFactoryTest, EachGiftOpensItsDialog) {
    EXPECT_EQ(giftKind(1), 4);                        // gift 1
    EXPECT_EQ(giftKind(10), 4);                       // position 10 is asked as 1
    EXPECT_TRUE(opens<QuickShopLayer>(2));            // gift 2
    EXPECT_EQ(utils()->createGiftLayer(3), nullptr);  // gift 4: the pass-level gift has no offer
    EXPECT_EQ(giftKind(4), 2);                        // gift 12
    EXPECT_EQ(giftKind(5), 5);                        // gift 11 at position 5: kind 6, built as kind 5
    EXPECT_EQ(giftKind(6), -1);                       // gift 6: kind 1, which the dialog refuses
    EXPECT_EQ(heroOffer(7), -10);                     // gift 0 at position 7
    EXPECT_TRUE(opens<ShopLayer>(8));                 // gift 8
    EXPECT_EQ(giftKind(9), 3);                        // gift 99 away from position 5
    EXPECT_EQ(giftKind(11), -1);                      // 201 is no time-limited gift...
    EXPECT_TRUE(opens<QuickPigCoinShopLayer>(11));    // ...but the pig-coin quick shop
    EXPECT_EQ(heroOffer(12), -3);                     // gift 702
    EXPECT_EQ(heroOffer(13), -5);                     // gift 7
    EXPECT_EQ(giftKind(14), 0);                       // gift 10
    EXPECT_EQ(utils()->createGiftLayer(16), nullptr); // gift -1 away from position 7
    const int mixed = giftKind(17);                   // gift 3: a random kind 0 to 3 (kind 1 refused)
    EXPECT_TRUE(mixed == 0 || mixed == 2 || mixed == 3 || mixed == -1) << mixed;
    for (int draw = 0; draw < 20; ++draw) {
        const int battleOffer = giftKind(15); // gift 5: one of the pause menu's offers
        EXPECT_GE(battleOffer, 5);
        EXPECT_LE(battleOffer, 7);
    }
}

TEST_F(GiftFactoryTest, UnpricedGiftsAndTheNewPlayerSwitchOpenNothing) {
    priceAll({10, 11, 13, 14, 32});
    EXPECT_EQ(utils()->createGiftLayer(1), nullptr);
    EXPECT_EQ(utils()->createGiftLayer(2), nullptr);
    EXPECT_EQ(utils()->createGiftLayer(3), nullptr);
    EXPECT_EQ(utils()->createGiftLayer(9), nullptr);
    EXPECT_EQ(utils()->createGiftLayer(11), nullptr);
    EXPECT_EQ(utils()->createGiftLayer(14), nullptr);
    EXPECT_TRUE(opens<ShopLayer>(8)); // gifts without a price stay
    priceAll();
    utils()->setIntegerForKey("k30", 1);
    EXPECT_EQ(utils()->createGiftLayer(1), nullptr);
}

} // namespace
