/*
 * Launches the game: sets the GL attributes and design resolution, mounts the resource package,
 * sets the services' listeners and the hand-off of worker results, resets the day's counters, pays
 * out what was owed and opens the first screen. The first screen is the start level, then the
 * start screen, then the logo, each step falling back to the next. Going to the background stores
 * the play period's length in k22 and flushes the plain save. Coming back starts a new period in
 * k14 and, after a review prompt, marks the review answered once the player has stayed away long
 * enough.
 */
#include "AppDelegate.h"

#include "CDKeyLayer.h"
#include "ConfigData.h"
#include "LogoLayer.h"
#include "LotteryLayer.h"
#include "cocostudio/CocoStudio.h"
#include "kelno/core/Log.h"

#include "DeviceHelpers.h"
#include "GameClock.h"
#include "LayerManager.h"
#include "SaveKeys.h"
#include "SaveRanges.h"
#include "ShopBuyLoadingLayer.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/channel/StartServices.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/ZpFileCache.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/StoreBridge.h"
#include "kelno/stats/DataTJ.h"

#include <cstdlib>
#include <memory>
#include <string>

USING_NS_CC;

namespace {

const char* const PACKAGE_NAME = "001.zpk";
// 60 frames per second.
constexpr float FRAME_INTERVAL = 1.0f / 60;
// A return after this much device uptime since leaving marks the review prompt as answered.
constexpr long REVIEW_RETURN_MILLIS = 29999;

// Boot uptime in milliseconds as decimal text, because the plain save stores it as a string.
std::string bootMillisText() {
    return std::to_string(static_cast<long>(GameClock::getBootMillis()));
}

} // namespace

bool isZpackEnabled() {
    // Always true, so the launch always goes on to mount the package.
    return true;
}

namespace {

// Function-local statics, so the start level and start screen can be set before any AppDelegate
// exists.
int& startLevel() {
    static int level = 0;
    return level;
}

int& startScreen() {
    static int screen = 0;
    return screen;
}

} // namespace

AppDelegate::AppDelegate() = default;

void AppDelegate::handWorkerResultsToTheDirector() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The retain keeps the scheduler alive for the runner; the shared deleter releases it once the
    // last copy of the runner is gone.
    scheduler->retain();
    // Released with the runner, on the main thread that replaces it.
    std::shared_ptr<Scheduler> held(scheduler, [](Scheduler* done) { done->release(); });
    kelno::setMainThreadRunner(
        [held](std::function<void()> function) { held->performFunctionInCocosThread(function); });
}

void AppDelegate::setStartLevel(int level) {
    startLevel() = level;
}

int AppDelegate::getStartLevel() {
    return startLevel();
}

void AppDelegate::setStartScreen(int screen) {
    startScreen() = screen;
}

// The start level goes first, then a positive start screen, and the logo screen is used whenever
// the step before it fails.
void AppDelegate::openFirstScreen() {
    LayerManager* screens = LayerManager::getInstance();
    if (openStartLevel()) {
        return;
    }
    const int screen = startScreen();
    if (screen > 0) {
        // What the logo screen would have loaded before it: the menus' heroes and towers.
        preloadSharedArmatures();
        // Any result other than 1 is treated as a failed switch and falls through to the logo.
        if (screens->changeLayer(screen, -1) == 1) {
            return;
        }
    }
    screens->changeLayer(LayerManager::SCREEN_LOGO, -1);
}

// What the logo screen loads before any battle or menu, for a start that passes it by.
void AppDelegate::preloadSharedArmatures() {
    for (const std::string& file : LogoLayer::sharedArmatureFiles()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

bool AppDelegate::openStartLevel() {
    const int level = startLevel();
    if (level <= 0) {
        return false;
    }
    // The table returns a level whose id differs from the one asked for when the level is not
    // there.
    if (ConfigData::getInstance()->getLevelInfo(level).id != level) {
        kelno::logTag("AppDelegate", "there is no level %d; starting at the logo screen", level);
        return false;
    }
    // The current level is set before the switch, so the battle screen opens on it.
    Zy_Utils::getInstance()->setCurLevel(level);
    preloadSharedArmatures();
    if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) == 1) {
        return true;
    }
    kelno::logTag("AppDelegate", "the battle of level %d cannot be entered; starting at the logo screen", level);
    return false;
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    // 8 bits each for red, green, blue and alpha, a 24-bit depth buffer, an 8-bit stencil and no
    // multisampling.
    GLContextAttrs attributes = {8, 8, 8, 8, 24, 8, 0};
    GLView::setGLContextAttrs(attributes);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (view != nullptr) {
        // An iPad stretches the 960 by 640 design to fill the screen. Any other device keeps the
        // height at 640 and lets the width follow the screen's aspect.
        if (deviceIsIPad()) {
            view->setDesignResolutionSize(960, 640, ResolutionPolicy::EXACT_FIT);
        } else {
            view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
        }
    }

    // Set again so that the pack-aware file layer holds the engine's search paths.
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths(searchPaths);

    if (!isZpackEnabled()) {
        // A false return ends the launch before any service or screen starts.
        return false;
    }
    ZpFileCache::getInstance()->addPackage(PACKAGE_NAME);
    // Before any screen or service reads the save.
    SaveRanges::holdAll();

    handWorkerResultsToTheDirector();

    // Empty listeners: channel, fee and ad changes are ignored, and only pay results reach the
    // game.
    kelno::MMChnlManager::getInstance()->addMMChnlChangedListener([](kelno::MMChnl*) {});
    kelno::pay::PayManager::setFeeInfoChangedListener([]() {});
    kelno::pay::PayManager::setPayResultListener(
        [](kelno::pay::PayParams params) { Zy_Utils::getInstance()->payCallBack(params); });
    kelno::ad::ADManager::setAdListener([](kelno::ad::ADSourceItem*, int, int, std::string) {});
    // The store shows the game's own purchase-wait overlay while a purchase runs.
    kelno::pay::StoreBridge::getInstance()->setWaitOverlay([]() { return ShopBuyLoadingLayer::create(); },
                                                           []() { ShopBuyLoadingLayer::hide(); });

    // The system config instance is created before the services start.
    kelno::SysConfig::getInstance();
    kelno::startServices();
    kelno::pay::PayManager::init();
    kelno::ad::ADManager::init();
    kelno::tj::init();

    director->setAnimationInterval(FRAME_INTERVAL);
    // The counters are reset before the owed rewards are paid and before the first screen reads
    // them.
    resetDailyCounters();
    // What the player won before the game last stopped, and was not yet given.
    Zy_Utils::getInstance()->payOwedLevelReward();
    LotteryLayer::grantOwedPrize();
    CDKeyLayer::grantLeftBehind();
    openFirstScreen();

    UserDefault* plain = UserDefault::getInstance();
    // Each launch clears the review prompt and records the boot uptime at start.
    plain->setBoolForKey("GoComment", false);
    plain->setStringForKey("PlayGameSecondTime", bootMillisText());
    return true;
}

void AppDelegate::resetDailyCounters() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const std::string today = GameClock::getToday();
    // The stored date starts out empty, so the first launch also runs the reset. After that it
    // runs once per new local date.
    if (utils->getStringForKey("k37", "") != today) {
        utils->setStringForKey("k37", today);
        for (const savekey::DailyCounter& counter : savekey::dailyCounters()) {
            // Each daily counter goes back to its own starting value, and every level's k35 value
            // goes back to 0.
            utils->setIntegerForKey(counter.key, counter.value);
        }
        for (const std::string& key : savekey::everyLevel("k35_%d")) {
            utils->setIntegerForKey(key.c_str(), 0);
        }
    }
    const int now = GameClock::getEpochSeconds();
    const int periodStart = utils->getIntegerForKey("k14", 0);
    // A stored start of 0 means no period was recorded. With a start 2000 seconds ago, 2000 ≥
    // 1800, so k26 is set back to 1800.
    if (periodStart != 0 && now - periodStart >= GIFT_COUNTDOWN_SECONDS) {
        utils->setIntegerForKey("k26", GIFT_COUNTDOWN_SECONDS);
    }
    utils->setIntegerForKey("k14", now);
    // A new play period starts now, with k32 set back to zero.
    utils->setIntegerForKey("k32", 0);
}

void AppDelegate::applicationDidEnterBackground() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The length of the play period in seconds, counted from its start in k14.
    utils->setIntegerForKey("k22", GameClock::getEpochSeconds() - utils->getIntegerForKey("k14", 0));
    Director::getInstance()->stopAnimation();
    UserDefault* plain = UserDefault::getInstance();
    // The time of leaving is recorded only while a review prompt is open.
    if (plain->getBoolForKey("GoComment", false)) {
        plain->setStringForKey("LeaveCommentTime", bootMillisText());
    }
    // A process in the background may be ended without another frame.
    plain->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    Zy_Utils::getInstance()->setIntegerForKey("k14", GameClock::getEpochSeconds());
    UserDefault* plain = UserDefault::getInstance();
    if (plain->getBoolForKey("GoComment", false)) {
        // A missing leave time reads as 0.
        const long left = std::atol(plain->getStringForKey("LeaveCommentTime", "").c_str());
        // Left at 100000 ms and back at 140000 ms gives 40000 > 29999, so the review counts as
        // answered.
        if (static_cast<long>(GameClock::getBootMillis()) - left > REVIEW_RETURN_MILLIS) {
            plain->setBoolForKey("HaveComment", true);
        }
    }
}
