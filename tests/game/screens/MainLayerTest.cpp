// The main menu: the play area starts the level choice under the agreement rule, its buttons drop
// presses that follow too closely, the first menu of a run checks the day, the new-level badge
// moves on, and the back key quits.
#include "ScreenFixture.h"

#include "CDKeyLayer.h"
#include "ChooseLayer.h"
#include "LayerManager.h"
#include "LoginAwardLayer.h"
#include "MainLayer.h"
#include "SettingLayer.h"
#include "Toast.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

using screentest::ScreenTest;

class MainLayerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        standInFrames({"main_set.png", "main_login.png", "main_cdkey.png", "main_activity.png"}, 80, 80);
        runEmptyScene();
    }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    MainLayer* enterMenu() {
        enterScreen(LayerManager::SCREEN_MAIN, -1);
        return currentScreen<MainLayer>();
    }
    Vec2 playCentre(MainLayer* menu) {
        const Rect& area = menu->getPlayArea();
        return Vec2(area.getMidX(), area.getMidY());
    }
};

TEST_F(MainLayerTest, OnlyATouchThatBeginsAndEndsInThePlayAreaStartsTheGame) {
    struct Case {
        const char* path;
        Vec2 begin;
        Vec2 end;
        bool starts;
    };
    const Case cases[] = {
        {"inside", Vec2(568, 357), Vec2(568, 357), true},
        {"from outside into the area", Vec2(568, 200), Vec2(568, 357), false},
        {"from the area out", Vec2(568, 357), Vec2(900, 100), false},
        {"area edge, left of it", Vec2(462, 357), Vec2(462, 357), false},
    };
    for (const Case& c : cases) {
        MainLayer* menu = enterMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(playCentre(menu), Vec2(568, 357.5f));
        harness->touchBegan(c.begin);
        harness->touchMoved(c.end);
        harness->touchEnded(c.end);
        EXPECT_EQ(LayerManager::getInstance()->getLayerType(),
                  c.starts ? LayerManager::SCREEN_CHOOSE : LayerManager::SCREEN_MAIN)
            << c.path;
        EXPECT_EQ(utils()->getIntegerForKey("agree", -1), c.starts ? 2 : -1) << c.path;
        utils()->setIntegerForKey("agree", -1);
        runFrames(1);
    }
}

TEST_F(MainLayerTest, ARefusedAgreementShowsATipInsteadOfStarting) {
    // The save holds a refused agreement (0); absent, it reads as given.
    utils()->setIntegerForKey("agree", 0);
    MainLayer* menu = enterMenu();
    harness->tap(playCentre(menu));
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_MAIN);
    int z = 0;
    EXPECT_NE(fwtest::findChild<tower::Toast>(Director::getInstance()->getRunningScene(), &z), nullptr);
    EXPECT_EQ(z, 1000);
    utils()->setIntegerForKey("agree", 1);
    harness->tap(playCentre(menu));
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_CHOOSE);
    EXPECT_EQ(utils()->getIntegerForKey("agree", 0), 2);
}

TEST_F(MainLayerTest, PressesWithin300MillisecondsOfTheLastAreDropped) {
    // Today's login award is taken: no award dialog opens over the menu to take the taps.
    utils()->setIntegerForKey("k11", utils()->getToday());
    MainLayer* menu = enterMenu();
    runFor(0.2f); // the day check has run
    Node* settings = menu->getChildByTag(MainLayer::TAG_SETTINGS);
    settings->stopAllActions(); // it turns for ever; a still button is easier to hit
    settings->setRotation(0);
    const std::size_t soundsBefore = effectsPlayed().size();
    auto countDialogs = [menu]() {
        int count = 0;
        for (Node* child : menu->getChildren()) {
            count += dynamic_cast<SettingLayer*>(child) != nullptr ? 1 : 0;
        }
        return count;
    };
    // The dialog takes every touch over the menu: each one is closed at once so that the next tap
    // reaches the button.
    auto closeDialogs = [menu]() {
        while (SettingLayer* dialog = fwtest::findChild<SettingLayer>(menu)) {
            dialog->removeFromParent();
        }
    };
    tapNode(settings);
    EXPECT_EQ(countDialogs(), 1);
    closeDialogs();
    advanceWallMillis(299);
    tapNode(settings);
    EXPECT_EQ(countDialogs(), 0);
    EXPECT_EQ(effectsPlayed().size(), soundsBefore + 1);
    advanceWallMillis(1);
    tapNode(settings);
    EXPECT_EQ(countDialogs(), 1);
}

TEST_F(MainLayerTest, TheFirstMenuOfARunChecksTheDayOnce) {
    utils()->loadToday(); // 2026-03-14
    utils()->setIntegerForKey("k31", 20260313);
    utils()->setIntegerForKey("k11", 20260313);
    MainLayer* menu = enterMenu();
    EXPECT_FALSE(utils()->isFreeLottery()); // a tenth of a second later
    runFor(0.2f);
    EXPECT_TRUE(utils()->isFreeLottery());
    EXPECT_TRUE(utils()->isLoginAward());
    int z = 0;
    EXPECT_NE(fwtest::findChild<LoginAwardLayer>(menu, &z), nullptr);
    EXPECT_EQ(z, 5);
    Node* awardButton = menu->getChildByTag(MainLayer::TAG_LOGIN_AWARD);
    EXPECT_NE(awardButton->getChildByTag(MainLayer::LOGIN_RED_POINT_TAG), nullptr);

    // Taking the award drops the red point at the next poll.
    utils()->setLoginAward(false);
    runFor(0.2f);
    EXPECT_EQ(awardButton->getChildByTag(MainLayer::LOGIN_RED_POINT_TAG), nullptr);

    // A later menu of the same run opens nothing by itself.
    utils()->setFreeLottery(false);
    menu = enterMenu();
    runFor(0.2f);
    EXPECT_FALSE(utils()->isFreeLottery());
    EXPECT_EQ(fwtest::findChild<LoginAwardLayer>(menu), nullptr);
}

TEST_F(MainLayerTest, TheRedeemButtonIsHiddenOutsideAuditChannels) {
    MainLayer* menu = enterMenu();
    Node* redeem = menu->getChildByTag(MainLayer::TAG_REDEEM);
    ASSERT_NE(redeem, nullptr);
    EXPECT_FALSE(redeem->isVisible());
    runFor(0.2f);
    advanceWallMillis(1000);
    utils()->loadToday();
    tapNode(redeem);
    EXPECT_EQ(fwtest::findChild<CDKeyLayer>(menu), nullptr);
}

TEST_F(MainLayerTest, TheNewLevelBadgeMovesOnFromTheHighestLevel) {
    struct Case {
        int mark;
        int highest;
        int expected;
    };
    const Case cases[] = {{114, 114, 201}, {105, 105, 106}, {103, 105, 103}};
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k41", c.mark);
        utils()->setIntegerForKey("k17", c.highest);
        enterMenu();
        EXPECT_EQ(utils()->getNewLevelMark(), c.expected) << c.mark << "/" << c.highest;
    }
}

TEST_F(MainLayerTest, TheMenuClearsTheReturnFromBattleMark) {
    utils()->setIntegerForKey("k13", 1);
    enterMenu();
    EXPECT_EQ(utils()->getIntegerForKey("k13", -1), 0);
}

} // namespace
