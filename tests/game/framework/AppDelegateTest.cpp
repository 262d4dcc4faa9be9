// The start-up: the new-day reset of the daily counters and the play-period keys, background and
// foreground, and a whole launch from the built resource set to the main menu.
#include "FrameworkFixture.h"

#include "AppDelegate.h"
#include "LayerManager.h"
#include "LogoLayer.h"
#include "MainLayer.h"
#include "SaveData.h"
#include "SaveKeys.h"
#include "Zy_Utils.h"

#include "cocostudio/ArmatureDataManager.h"
#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"
#include "kelno/channel/ReplyLimits.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/StopSignal.h"
#include "kelno/pay/SandboxStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class AppDelegateTest : public fwtest::FrameworkTest {
protected:
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    int now() const { return static_cast<int>(wallMicros() / 1000000); }
    // Every key the reset writes, as the player might have left them.
    void spendTheDay() {
        for (const char* key :
             {"k36", "k361", "k362", "k363", "k364", "k365", "k366", "k367", "k368", "k369", "k371", "k370", "k40"}) {
            utils()->setIntegerForKey(key, 1);
        }
        utils()->setIntegerForKey("k35_101", 4);
        utils()->setIntegerForKey("k35_614", 4);
    }
    AppDelegate app;
};

TEST_F(AppDelegateTest, TheFirstLaunchSetsEveryDailyCounter) {
    app.resetDailyCounters();
    EXPECT_EQ(utils()->getStringForKey("k37", ""), "20260314");
    const std::pair<const char*, int> expected[] = {
        {"k36", 5},  {"k361", 5}, {"k362", 10}, {"k363", 5},  {"k364", 2},  {"k365", 2}, {"k366", 2},
        {"k367", 5}, {"k368", 5}, {"k369", 5},  {"k371", 10}, {"k370", 25}, {"k40", 0},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(utils()->getIntegerForKey(key, -1), value) << key;
    }
    int levelKeys = 0;
    for (int id = 100; id <= 700; ++id) {
        if (utils()->getIntegerForKey(savekey::format("k35_%d", id).c_str(), -1) == 0) {
            ++levelKeys;
        }
    }
    EXPECT_EQ(levelKeys, 84);
    EXPECT_EQ(utils()->getIntegerForKey("k35_115", -1), -1);
    // No earlier play period: the gift countdown is left alone.
    EXPECT_EQ(utils()->getIntegerForKey("k26", -1), -1);
    EXPECT_EQ(utils()->getIntegerForKey("k14", 0), now());
    EXPECT_EQ(utils()->getIntegerForKey("k32", -1), 0);
}

TEST_F(AppDelegateTest, ALaunchOnTheSameDayKeepsTheCounters) {
    app.resetDailyCounters();
    spendTheDay();
    utils()->setIntegerForKey("k32", 99);
    advanceWallMillis(60 * 1000);
    app.resetDailyCounters();
    EXPECT_EQ(utils()->getIntegerForKey("k36", -1), 1);
    EXPECT_EQ(utils()->getIntegerForKey("k370", -1), 1);
    EXPECT_EQ(utils()->getIntegerForKey("k35_614", -1), 4);
    EXPECT_EQ(utils()->getIntegerForKey("k14", 0), now());
    EXPECT_EQ(utils()->getIntegerForKey("k32", -1), 0);
}

TEST_F(AppDelegateTest, ANewDayResetsTheCounters) {
    app.resetDailyCounters();
    spendTheDay();
    advanceWallMillis(24LL * 3600 * 1000);
    app.resetDailyCounters();
    EXPECT_EQ(utils()->getStringForKey("k37", ""), "20260315");
    EXPECT_EQ(utils()->getIntegerForKey("k36", -1), 5);
    EXPECT_EQ(utils()->getIntegerForKey("k35_614", -1), 0);
}

TEST_F(AppDelegateTest, TheGiftCountdownRestartsAfterHalfAnHourAway) {
    struct Case {
        int secondsAway;
        int expectedK26;
    };
    const Case cases[] = {{1799, 77}, {1800, 1800}, {5000, 1800}, {-10, 77}};
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k26", 77);
        utils()->setIntegerForKey("k14", now() - c.secondsAway);
        app.resetDailyCounters();
        EXPECT_EQ(utils()->getIntegerForKey("k26", -1), c.expectedK26) << c.secondsAway << " s away";
        EXPECT_EQ(utils()->getIntegerForKey("k14", 0), now());
    }
}

TEST_F(AppDelegateTest, BackgroundStoresThePlayPeriodAndForegroundStartsANewOne) {
    runEmptyScene();
    app.resetDailyCounters();
    advanceWallMillis(125 * 1000);
    app.applicationDidEnterBackground();
    EXPECT_EQ(utils()->getIntegerForKey("k22", -1), 125);
    // A process in the background may end without another frame.
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k22"), "125");
    advanceWallMillis(600 * 1000);
    app.applicationWillEnterForeground();
    EXPECT_EQ(utils()->getIntegerForKey("k14", 0), now());
    // The review prompt stays inactive.
    EXPECT_FALSE(cocos2d::UserDefault::getInstance()->getBoolForKey("HaveComment", false));
}

TEST_F(AppDelegateTest, TheContextAttributes) {
    app.initGLContextAttrs();
    const cocos2d::GLContextAttrs attributes = cocos2d::GLView::getGLContextAttrs();
    EXPECT_EQ(attributes.redBits, 8);
    EXPECT_EQ(attributes.alphaBits, 8);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
}

TEST_F(AppDelegateTest, ALaunchOpensTheLogoAndThenTheMainMenu) {
    useBuiltBundle();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The new day's hundred-odd values wait for one write at the end of the first frame.
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k37"), "<none>");
    EXPECT_EQ(cocos2d::Director::getInstance()->getOpenGLView()->getDesignResolutionSize().width, 1136);
    EXPECT_FLOAT_EQ(cocos2d::Director::getInstance()->getAnimationInterval(), 1.0f / 60);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), 0);
    EXPECT_FALSE(cocos2d::UserDefault::getInstance()->getBoolForKey("GoComment", true));
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("PlayGameSecondTime", ""), "3600000");
    runFrames(1);
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k37"), "20260314");
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k35_614"), "0");
    EXPECT_NE(dynamic_cast<LogoLayer*>(LayerManager::getInstance()->getCurrentLayer()), nullptr);
    ASSERT_EQ(statsOf("init").size(), 1u);
    // 23 loading ticks of 0.05 s, then the switch on the next tick.
    runFor(1.1f);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), 0);
    runFor(0.2f);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), 1);
    runFrames(1);
    EXPECT_NE(dynamic_cast<MainLayer*>(cocos2d::Director::getInstance()->getRunningScene()->getChildByTag(22)),
              nullptr);
    EXPECT_EQ(utils()->getIntegerForKey("k13", -1), 0);
}

// A start that opens a screen in place of the logo (the --screen option) has what the logo screen
// would have loaded first: the heroes and towers its screens show.
TEST_F(AppDelegateTest, AStartAtAScreenHasTheArmaturesTheLogoLoads) {
    useBuiltBundle();
    cocostudio::ArmatureDataManager* armatures = cocostudio::ArmatureDataManager::getInstance();
    const std::string heroFile = "animation/herotower/porcello/porcello.ExportJson";
    armatures->removeArmatureFileInfo(heroFile);
    ASSERT_EQ(armatures->getArmatureData("porcello"), nullptr);
    AppDelegate::setStartScreen(LayerManager::SCREEN_CHOOSE);
    const bool launched = app.applicationDidFinishLaunching();
    AppDelegate::setStartScreen(0);
    ASSERT_TRUE(launched);
    runFrames(1);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_CHOOSE);
    EXPECT_NE(armatures->getArmatureData("porcello"), nullptr) << "the heroes screen's first hero";
    EXPECT_NE(armatures->getArmatureData("tongyong"), nullptr) << "the menus' shared effects";
}

// What a win and a spin owe is paid at the launch; an owed amount edited below zero is held to zero
// first, so that the launch takes nothing from a balance.
TEST_F(AppDelegateTest, AnOwedAmountBelowZeroTakesNothingAtTheLaunch) {
    SaveData* save = SaveData::getInstance();
    save->setIntegerForKey("k1", 100);
    save->setIntegerForKey(savekey::OWED_LOTTERY_SECTOR, 3); // gems
    save->setIntegerForKey(savekey::OWED_LOTTERY_AMOUNT, -40);
    save->setIntegerForKey(savekey::OWED_LEVEL_REWARD, -60);
    Zy_Utils::destroyInstance();
    useBuiltBundle();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runFrames(1);
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), "100");
    EXPECT_EQ(fwtest::savedOnDisk(*writable, savekey::OWED_LOTTERY_SECTOR), "-1");
    EXPECT_EQ(fwtest::savedOnDisk(*writable, savekey::OWED_LEVEL_REWARD), "0");
    EXPECT_EQ(utils()->getCoins(), 100);
}

// A stored ad configuration that floods the ad manager (about 25,000 video placements of one
// network, 850 KB, as a server may have sent it) starts the game like the bundled one: the main menu
// opens at the same frame, and the ad watchdog, beating every 10 ms instead of every 3 s, keeps
// passing over the menu once the network is ready.
TEST_F(AppDelegateTest, AFloodingStoredAdConfigurationStartsLikeTheBundledOne) {
    kelno::StopSignal::setPauseFunction([](kelno::StopSignal& signal, std::chrono::nanoseconds) {
        return signal.waitFor(std::chrono::milliseconds(10));
    });
    struct RealPauses {
        ~RealPauses() { kelno::StopSignal::setPauseFunction(nullptr); }
    } realPausesAfterwards;
    std::string flood = "<root><adsources><adsource agent=\"unity\" appid=\"u\">";
    for (int i = 0; i < 25000; ++i) {
        flood += "<placement type=\"video\" code=\"v" + std::to_string(i) + "\"/>";
    }
    flood += "</adsource></adsources><adpositions><adposition name=\"shop_mfzs\" type=\"video\" rate=\"100\" "
             "agent=\"unity\" agentpecent=\"100\"/></adpositions></root>";
    ASSERT_GT(flood.size(), 800000u);
    ASSERT_LT(flood.size(), kelno::MAX_REPLY_BYTES);

    std::vector<int> framesToMenu;
    for (const bool flooding : {false, true}) {
        SCOPED_TRACE(flooding ? "flooding" : "bundled");
        if (flooding) {
            // The next start, on a fresh machine whose preferences hold the stored reply.
            TearDown();
            SetUp();
            kelno::Prefs::getInstance()->setString("ConfigAD", flood);
            kelno::Prefs::getInstance()->save();
        }
        useBuiltBundle();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        int frames = 0;
        while (LayerManager::getInstance()->getLayerType() != 1 && frames < 600) {
            runFrames(1);
            ++frames;
        }
        framesToMenu.push_back(frames);
    }
    EXPECT_EQ(framesToMenu[0], framesToMenu[1]);
    // The stored configuration was taken, a few hundred placements of it.
    const kelno::ad::ADManagerImplApple* manager = kelno::ad::ADManagerImplApple::getInstance();
    ASSERT_EQ(manager->getSources().size(), 1u);
    EXPECT_EQ(manager->getSources()[0]->placements.size(),
              static_cast<std::size_t>(kelno::ad::ADManagerImpl::MAX_PLACEMENTS));
    // Unity is ready; a few more passes, each marking every video item ready again.
    kelno::ad::SimulatedAdNetwork* unity = kelno::ad::SimulatedAdNetwork::get("unity");
    ASSERT_TRUE(unity->isVideoReady());
    const int asked = unity->getReadinessQueries();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (unity->getReadinessQueries() < asked + 3 && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(unity->getReadinessQueries(), asked + 3);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), 1);
}

// After the launch a worker's result waits for the next frame of the main thread, and a purchase
// result reaches the shop's callback through Zy_Utils.
TEST_F(AppDelegateTest, TheLaunchHandsWorkerResultsAndPurchasesToTheMainThread) {
    useBuiltBundle();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runFrames(1);
    std::atomic<bool> ran{false};
    std::thread worker([&ran]() { kelno::runOnMainThread([&ran]() { ran = true; }); });
    worker.join();
    EXPECT_FALSE(ran);
    runFrames(1);
    EXPECT_TRUE(ran);

    kelno::pay::SandboxStore::getInstance()->queueAnswer(kelno::pay::SandboxStore::Answer::Cancelled);
    std::vector<int> results;
    utils()->pay(11, 5, [&results](int result, int tag, int) { results = {result, tag}; });
    // The store answers the product request, then the payment, then the shop hears a frame later.
    runFrames(4);
    EXPECT_EQ(results, (std::vector<int>{2, 5}));
    ASSERT_FALSE(statsOf("event").empty());
    EXPECT_EQ(statsOf("event").back().id, "paycancle");
}

// The game ends its director before it stops its services: a worker's result handed over in between
// is dropped, and the worker makes no director of its own.
TEST_F(AppDelegateTest, AWorkerResultAfterTheDirectorHasEndedIsDropped) {
    useBuiltBundle();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    runFrames(1);
    harness.reset();
    ASSERT_FALSE(cocos2d::Director::isCreated());
    std::atomic<bool> ran{false};
    std::thread worker([&ran]() { kelno::runOnMainThread([&ran]() { ran = true; }); });
    worker.join();
    EXPECT_FALSE(cocos2d::Director::isCreated());
    EXPECT_FALSE(ran);
}

} // namespace
