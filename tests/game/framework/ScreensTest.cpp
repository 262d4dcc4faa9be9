// What the framework asks of the screens, the shop and the tutorial: the power refill clock and
// the tutorial overlay.
#include "FrameworkFixture.h"

#include "BuyPowerLayer.h"
#include "ChooseLayer.h"
#include "LayerManager.h"
#include "MainLayer.h"
#include "MessageCenter.h"
#include "PowerRefill.h"
#include "UnlockHeroTowerLayer.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

namespace {

class ScreensTest : public fwtest::FrameworkTest {
protected:
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
};

// Each row sets power (k18), the refill start (k28) and the seconds since boot, then runs one
// tick. For example, power 1 from start 1000 at 3800 is 2800 s: three periods of 900 give power 4,
// the start moves to 1000 + 2700 = 3700, and 900 − 100 = 800 s is left, which shows as 00:13:20.
// When the clock is below the start, it counts from boot: 1000 s is one point, the start is 900
// and 800 s is left.
TEST_F(ScreensTest, PowerRefillsOnePointPer900SecondsOfUptimeUpToFive) {
    struct Case {
        int power;
        int start;
        int now;
        int expectedPower;
        int expectedStart;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {3, 1000, 1899, 3, 1000, "00:00:01", true}, // not yet a full period
        {3, 1000, 1900, 4, 1900, "00:15:00", true}, // one point, the clock moves on by one period
        {3, 1000, 2900, 5, 0, "00:13:20", false},   // capped at five: the clock stops
        {1, 1000, 3800, 4, 3700, "00:13:20", true}, // three points at once
        {3, 9000, 1000, 4, 900, "00:13:20", true},  // uptime below the start: counted from boot
        {5, 1000, 9000, 5, 1000, "00:01:40", true}, // nothing to refill above four
    };
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k18", c.power);
        utils()->setIntegerForKey("k28", c.start);
        setBootSeconds(c.now);
        const PowerRefill::State state = PowerRefill::tick();
        EXPECT_EQ(utils()->getPower(), c.expectedPower) << c.power << "@" << c.now;
        EXPECT_EQ(utils()->getIntegerForKey("k28", -1), c.expectedStart) << c.power << "@" << c.now;
        EXPECT_EQ(state.countdownText, c.text) << c.power << "@" << c.now;
        EXPECT_EQ(state.showCountdown, c.shown) << c.power << "@" << c.now;
    }
}

TEST_F(ScreensTest, UnlimitedPowerNeverRefills) {
    // k20 = 1 marks power as unlimited: even after about 111 periods, power stays at 1.
    utils()->setIntegerForKey("k20", 1);
    utils()->setIntegerForKey("k18", 1);
    utils()->setIntegerForKey("k28", 10);
    setBootSeconds(100000);
    PowerRefill::tick();
    EXPECT_EQ(utils()->getPower(), 1);
}

TEST_F(ScreensTest, ThePowerShopStopsTheClockOncePowerIsFull) {
    cocos2d::Scene* scene = runEmptyScene();
    BuyPowerLayer* shop = BuyPowerLayer::create();
    scene->addChild(shop, 222);
    // One frame lets the shop take its place in the scene before messages are posted to it.
    runFrames(1);
    utils()->setIntegerForKey("k18", 4);
    utils()->setIntegerForKey("k28", 500);
    MessageCenter::getInstance()->postMessage(MSG_POWER);
    // At power 4 a power message leaves the start as it is; at 5 it is set to 0.
    EXPECT_EQ(utils()->getIntegerForKey("k28", -1), 500);
    utils()->setIntegerForKey("k18", 5);
    MessageCenter::getInstance()->postMessage(MSG_POWER);
    EXPECT_EQ(utils()->getIntegerForKey("k28", -1), 0);
}

TEST_F(ScreensTest, AHeroUnlockLetsTheBattleGoOn) {
    utils()->setDialogPause(1);
    UnlockHeroTowerLayer* dialog = UnlockHeroTowerLayer::create(13);
    ASSERT_NE(dialog, nullptr);
    // Unlocking clears the dialog pause, unlocks hero 13 and logs one "buy" stat with the id
    // "unlock_13".
    dialog->unlockHero();
    EXPECT_FALSE(utils()->isDialogPause());
    EXPECT_EQ(utils()->isHeroUnlocked(13), 1);
    ASSERT_EQ(statsOf("buy").size(), 1u);
    EXPECT_EQ(statsOf("buy")[0].id, "unlock_13");
    utils()->setDialogPause(1);
    // The king video result also clears the pause and grants one king, so the fresh count of 2
    // becomes 3.
    dialog->onKingVideoResult(0, 0);
    EXPECT_FALSE(utils()->isDialogPause());
    EXPECT_EQ(utils()->getKingCount(), 3);
}

} // namespace
