// The screens on the built resources: the after-win walk of the level buttons with the real
// animations (whose ends drive it), and every screen unloading the sheets and animations it loaded.
#include "ScreenFixture.h"

#include "BeforeGameLayer.h"
#include "ChooseLayer.h"
#include "GameOverLayer.h"
#include "LayerManager.h"
#include "LoadingLayer.h"
#include "LogoLayer.h"
#include "PauseLayer.h"
#include "ProtegeGameOverLayer.h"
#include "StartDialog.h"
#include "UnlockNewTowerLayer.h"
#include "UpgradeMenuLayer.h"
#include "Zy_Utils.h"

#include "base/ResourceLog.h"
#include "cocostudio/CocoStudio.h"

#include <functional>

USING_NS_CC;

namespace {

using screentest::ScreenTest;

class ScreenResourcesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useBuiltBundle();
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->loadToday();
        utils->setIntegerForKey("k11", utils->getToday());
        utils->setIntegerForKey("k13", 1);
        runEmptyScene();
    }
    static bool hasFrame(const char* name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    static bool hasArmature(const char* name) {
        return cocostudio::ArmatureDataManager::getInstance()->getArmatureData(name) != nullptr;
    }
};

TEST_F(ScreenResourcesTest, TheAfterWinWalkRunsOnTheRealAnimations) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setIntegerForKey("k17", 107);
    utils->setIntegerForKey("k41", 107);
    utils->setCurLevel(107);
    utils->setPendingReward(30);
    const int coins = utils->getCoins();
    enterScreen(LayerManager::SCREEN_CHOOSE, 1);
    ChooseLayer* screen = currentScreen<ChooseLayer>();
    ASSERT_NE(screen, nullptr);
    runFor(1.0f);
    EXPECT_NE(screen->getChildByTag(ChooseLayer::TAG_SHADE), nullptr); // the walk is on
    runFor(8.0f);
    EXPECT_EQ(utils->getCoins(), coins + 30);
    EXPECT_EQ(utils->getNewLevelMark(), 108);
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_SHADE), nullptr);
    EXPECT_NE(fwtest::findChild<StartDialog>(screen), nullptr);
}

TEST_F(ScreenResourcesTest, EachScreenUnloadsWhatItLoaded) {
    enterScreen(LayerManager::SCREEN_MAIN, -1);
    ASSERT_TRUE(hasFrame("main_set.png"));
    ASSERT_TRUE(hasArmature("zhujiemian"));

    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFrames(1);
    EXPECT_FALSE(hasFrame("main_set.png"));
    EXPECT_FALSE(hasArmature("zhujiemian"));
    runFor(1.0f);
    ASSERT_TRUE(hasFrame("choose_back.png"));
    ASSERT_TRUE(hasArmature("UI_animation7"));
    ASSERT_TRUE(hasArmature("pic0_animation"));

    Zy_Utils::getInstance()->setCurLevel(103);
    Scene* result = Scene::create();
    result->addChild(GameOverLayer::create(2, "0"));
    harness->runWithScene(result);
    runFrames(2);
    EXPECT_FALSE(hasFrame("choose_back.png"));
    EXPECT_FALSE(hasArmature("UI_animation7"));
    EXPECT_FALSE(hasArmature("pic0_animation"));
    ASSERT_TRUE(hasFrame("gameover_baner.png"));
    ASSERT_TRUE(hasArmature("UI_animation6"));

    enterScreen(LayerManager::SCREEN_MAIN, -1);
    runFrames(1);
    EXPECT_FALSE(hasFrame("gameover_baner.png"));
    EXPECT_FALSE(hasArmature("UI_animation6"));
}

TEST_F(ScreenResourcesTest, EveryScreenAndDialogOfTheRoadFindsItsResources) {
    std::vector<std::string> missing;
    setMissingResourceObserver(
        [&missing](const std::string& kind, const std::string& name) { missing.push_back(kind + " " + name); });
    // The logo's preloading first, as in the game.
    enterScreen(LayerManager::SCREEN_LOGO, -1);
    runFor(1.5f);
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setIntegerForKey("k17", 114);
    utils->setIntegerForKey("k44", 114);
    utils->setCurLevel(114);
    utils->setPendingReward(20);
    enterScreen(LayerManager::SCREEN_CHOOSE, 1); // the after-win walk over a chapter's end
    runFor(8.0f);
    const std::function<Node*()> dialogs[] = {
        [] { return StartDialog::create(); },
        [] { return PauseLayer::create(); },
        [] { return UpgradeMenuLayer::create(); },
        [] { return BeforeGameLayer::create(); },
        [] { return UnlockNewTowerLayer::create(3); },
        [] { return ProtegeGameOverLayer::create(); },
        [] { return LoadingLayer::create(); },
    };
    for (int level : {105, 107}) { // a plain level and a gift-box level
        utils->setCurLevel(level);
        for (const auto& make : dialogs) {
            Node* dialog = make();
            ASSERT_NE(dialog, nullptr);
            Director::getInstance()->getRunningScene()->addChild(dialog, 200);
            runFor(1.5f);
            dialog->removeFromParent();
        }
    }
    struct Result {
        int level;
        int result;
        const char* text;
    };
    for (const Result& r : {Result{105, 4, "0"}, Result{107, 2, "4_30"}, Result{105, 0, "2-10"}}) {
        utils->setCurLevel(r.level);
        Scene* scene = Scene::create();
        scene->addChild(GameOverLayer::create(r.result, r.text));
        harness->runWithScene(scene);
        runFor(3.0f);
    }
    setMissingResourceObserver(nullptr);
    std::string list;
    for (const std::string& name : missing) {
        list += name + "\n";
    }
    EXPECT_TRUE(missing.empty()) << list;
}

} // namespace
