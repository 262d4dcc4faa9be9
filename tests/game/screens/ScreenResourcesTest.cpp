// The screens on the built resources: the after-win walk of the level buttons with the real
// animations (whose ends drive it), every screen unloading the sheets and animations it loaded, and the
// chapter pictures' drifting clouds kept clear of the see-through plates of the top bar.
#include "ScreenFixture.h"

#include "BeforeGameLayer.h"
#include "ChooseLayer.h"
#include "ChooseLayerLevelSprite.h"
#include "GameOverLayer.h"
#include "GemWidget.h"
#include "LayerManager.h"
#include "LoadingLayer.h"
#include "LogoLayer.h"
#include "PauseLayer.h"
#include "PigCoinWidget.h"
#include "ProtegeGameOverLayer.h"
#include "ScreenHelpers.h"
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

// The plates of the top bar are drawn see-through: a cloud of a chapter picture drifting behind one
// shows through it as dark blots beside the number.
TEST_F(ScreenResourcesTest, TheChapterPicturesCloudsDriftClearOfTheTopBarsPlates) {
    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFor(1.0f);
    auto* screen = currentScreen<ChooseLayer>();
    ASSERT_NE(screen, nullptr);
    const auto worldBox = [](Node* node) {
        const Size size = node->getContentSize();
        return RectApplyAffineTransform(Rect(0, 0, size.width, size.height), node->getNodeToWorldAffineTransform());
    };
    auto* gems = fwtest::findChild<GemWidget>(screen);
    auto* pigCoins = fwtest::findChild<PigCoinWidget>(screen);
    ASSERT_NE(gems, nullptr);
    ASSERT_NE(pigCoins, nullptr);
    const std::vector<Node*> plates = {screen->getChildByTag(ChooseLayer::TAG_POWER_BAR),
                                       gems->getChildByTag(CurrencyWidget::FRAME_TAG),
                                       pigCoins->getChildByTag(CurrencyWidget::FRAME_TAG)};
    for (Node* plate : plates) {
        ASSERT_NE(plate, nullptr);
    }

    std::vector<std::string> behindPlates;
    for (int chapter = 0; chapter < 6; ++chapter) {
        SCOPED_TRACE(chapter);
        auto* picture = ChooseLayerLevelSprite::create(StringUtils::format("images/selectlayer/pic_%d.png", chapter));
        ASSERT_NE(picture, nullptr);
        picture->setPosition(Vec2(screens::visibleWidth() / 2, 320));
        screen->addChild(picture, -1);
        auto* life = fwtest::findChild<cocostudio::Armature>(picture);
        ASSERT_NE(life, nullptr);
        cocostudio::Bone* cloud = life->getBone("cloud");
        ASSERT_NE(cloud, nullptr);
        // One turn of the drift and more, a tenth of a second a step; the first touch is named.
        bool touched = false;
        for (int step = 0; step < 50 && !touched; ++step) {
            runFor(0.1f);
            Node* skin = cloud->getDisplayRenderNode();
            ASSERT_NE(skin, nullptr);
            // The cloud is drawn in the middle half of its picture.
            const Rect box = worldBox(skin);
            const Rect drawn(box.getMidX() - box.size.width / 4, box.getMidY() - box.size.height / 4,
                             box.size.width / 2, box.size.height / 2);
            for (Node* plate : plates) {
                touched = touched || drawn.intersectsRect(worldBox(plate));
            }
            if (touched) {
                behindPlates.push_back(StringUtils::format("pic_%d at %.1f s", chapter, 0.1f * (step + 1)));
            }
        }
        picture->removeFromParent();
    }
    EXPECT_EQ(behindPlates, std::vector<std::string>{});
}

} // namespace
