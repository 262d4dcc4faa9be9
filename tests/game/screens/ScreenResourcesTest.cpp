// The screens on the built resources: the after-win walk of the level buttons with the real
// animations (whose ends drive it), every screen unloading the sheets and animations it loaded, every
// screen and dialog finding what it shows over the screen it opens from, and the chapter pictures'
// drifting clouds kept clear of the see-through plates of the top bar.
#include "ScreenFixture.h"

#include "AppInfoLayer.h"
#include "BeforeGameLayer.h"
#include "BuyKeyLayer.h"
#include "BuyPowerLayer.h"
#include "CDKeyLayer.h"
#include "ChooseLayer.h"
#include "ChooseLayerLevelSprite.h"
#include "ExChangeLayer.h"
#include "FreeCoin.h"
#include "GameOverLayer.h"
#include "GemWidget.h"
#include "HeroDetailLayer.h"
#include "LayerManager.h"
#include "LevelRewardLayer.h"
#include "LoadingLayer.h"
#include "LoginAwardLayer.h"
#include "LogoLayer.h"
#include "LotteryLayer.h"
#include "LotteryTipLayer.h"
#include "PauseLayer.h"
#include "PigCoinWidget.h"
#include "ProtegeGameOverLayer.h"
#include "QuickPigCoinShopLayer.h"
#include "QuickShopLayer.h"
#include "ScreenHelpers.h"
#include "SettingLayer.h"
#include "ShopBuyLoadingLayer.h"
#include "ShopLayer.h"
#include "StartDialog.h"
#include "TimeLimitGiftLayer.h"
#include "TowerDetailLayer.h"
#include "UnlockHeroTowerLayer.h"
#include "UnlockLevelLayer.h"
#include "UnlockNewTowerLayer.h"
#include "UpgradeMenuLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"

#include "base/ResourceLog.h"
#include "cocostudio/CocoStudio.h"

#include <functional>

USING_NS_CC;

namespace {

using screentest::ScreenTest;

class ScreenResourcesTest : public ScreenTest {
protected:
    // k11 holds today, as in the main menu tests, so no login award dialog opens over the screens
    // by itself.
    void SetUp() override {
        ScreenTest::SetUp();
        useBuiltBundle();
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->loadToday();
        utils->setIntegerForKey("k11", utils->getToday());
        utils->setIntegerForKey("k13", 1);
        runEmptyScene();
    }
    // True only while a loaded sheet has put the frame into the shared cache; used to see which
    // screen still holds its sheets.
    static bool hasFrame(const char* name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    // Asks the shared armature data manager, so it turns false once a screen's unloading has
    // removed the armature's data.
    static bool hasArmature(const char* name) {
        return cocostudio::ArmatureDataManager::getInstance()->getArmatureData(name) != nullptr;
    }
};

// The highest level and the badge are both 107 and the current level is 107 with 30 coins pending;
// entering the choice with argument 1 starts the after-win walk.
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
    // The shade child under TAG_SHADE is the sign that the walk is still running.
    EXPECT_NE(screen->getChildByTag(ChooseLayer::TAG_SHADE), nullptr); // the walk is on
    // The walk moves on as each real animation ends, so eight seconds must cover all of them; by
    // then the 30 coins are paid, the badge has moved from 107 to 108, the shade is gone and the
    // start dialog is open.
    runFor(8.0f);
    EXPECT_EQ(utils->getCoins(), coins + 30);
    EXPECT_EQ(utils->getNewLevelMark(), 108);
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_SHADE), nullptr);
    EXPECT_NE(fwtest::findChild<StartDialog>(screen), nullptr);
}

// Each step loads one screen and checks that the previous one's frames and armatures are gone one
// frame later and that the new one's are present after a second.
TEST_F(ScreenResourcesTest, EachScreenUnloadsWhatItLoaded) {
    enterScreen(LayerManager::SCREEN_MAIN, -1);
    ASSERT_TRUE(hasFrame("main_set.png"));
    ASSERT_TRUE(hasArmature("zhujiemian"));

    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    // enterScreen runs one frame already; the unload is checked one frame after that.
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
    // Two frames: one for the result scene to replace the choice screen's scene and one more
    // before the unload is checked.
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
    // Each resource reported missing is kept as "kind name" so that the end of the test can print
    // the full list.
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
    // The highest level and the k44 value are 114, the last level of the first chapter, with 20
    // pending, so the walk crosses the chapter's end.
    enterScreen(LayerManager::SCREEN_CHOOSE, 1); // the after-win walk over a chapter's end
    runFor(8.0f);
    // Seven dialogs, each built twice, once per level below.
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
            // Each dialog goes on the running scene at z 200, runs 1.5 s and is removed before the
            // next, so only one is shown at a time.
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
    // Three results in turn, each in a new scene run for 3 s: 4 with "0" and 0 with "2-10" on
    // level 105, and 2 with "4_30" on level 107.
    for (const Result& r : {Result{105, 4, "0"}, Result{107, 2, "4_30"}, Result{105, 0, "2-10"}}) {
        utils->setCurLevel(r.level);
        Scene* scene = Scene::create();
        scene->addChild(GameOverLayer::create(r.result, r.text));
        harness->runWithScene(scene);
        runFor(3.0f);
    }
    // The observer is cleared before the vector it writes into goes out of scope.
    setMissingResourceObserver(nullptr);
    std::string list;
    for (const std::string& name : missing) {
        list += name + "\n";
    }
    // The failure message lists every missing name, one a line.
    EXPECT_TRUE(missing.empty()) << list;
}

// Every screen and every dialog, each opened over the screen the game opens it from (whose sheets
// are loaded then, and those of the screens before it unloaded), finds every sprite frame, picture
// and animation it shows: the names its code gives and those of the layouts it reads.
TEST_F(ScreenResourcesTest, EveryScreenAndDialogFindsWhatItShowsOverTheScreenItOpensFrom) {
    // The screen that is entered before the dialog opens; RESULT enters the battle and then gives
    // way to a result scene.
    enum Host { MAIN, CHOICE, BATTLE, RESULT };
    struct Opening {
        std::string name;
        Host host;
        std::function<Node*()> make;
        int pageTag; // a shop page button pressed once it is open; -1 none
    };
    std::vector<Opening> openings = {
        {"settings", MAIN, [] { return SettingLayer::create(); }, -1},
        {"redeem code", MAIN, [] { return CDKeyLayer::create(); }, -1},
        {"app information", MAIN, [] { return AppInfoLayer::create(); }, -1},
        {"login award", MAIN, [] { return LoginAwardLayer::create(); }, -1},
        {"start dialog", CHOICE, [] { return StartDialog::create(); }, -1},
        {"shop, gems", CHOICE, [] { return ShopLayer::create(); }, -1},
        {"shop, pig coins", CHOICE, [] { return ShopLayer::create(); }, ShopLayer::PIG_COIN_PAGE_TAG},
        {"shop, discount", CHOICE, [] { return ShopLayer::create(); }, ShopLayer::DISCOUNT_PAGE_TAG},
        {"quick gems", CHOICE, [] { return QuickShopLayer::create(); }, -1},
        {"quick pig coins", CHOICE, [] { return QuickPigCoinShopLayer::create(); }, -1},
        {"free gems", CHOICE, [] { return FreeCoin::create(); }, -1},
        {"power", CHOICE, [] { return BuyPowerLayer::create(); }, -1},
        {"keys", CHOICE, [] { return BuyKeyLayer::create(); }, -1},
        {"lottery", CHOICE, [] { return LotteryLayer::create(); }, -1},
        {"exchange form", CHOICE, [] { return ExChangeLayer::create(); }, -1},
        {"level rewards", CHOICE, [] { return LevelRewardLayer::create(); }, -1},
        {"heroes", CHOICE, [] { return HeroDetailLayer::create(); }, -1},
        {"tower research", CHOICE, [] { return TowerDetailLayer::create(); }, -1},
        {"chapter unlock", CHOICE, [] { return UnlockLevelLayer::create(2); }, -1},
        {"king's pack", CHOICE, [] { return TimeLimitGiftLayer::create(0); }, -1},
        {"princess pack", CHOICE, [] { return TimeLimitGiftLayer::create(2); }, -1},
        {"pig coin pack", CHOICE, [] { return TimeLimitGiftLayer::create(3); }, -1},
        {"starter pack", CHOICE, [] { return TimeLimitGiftLayer::create(4); }, -1},
        {"purchase wait", CHOICE, [] { return ShopBuyLoadingLayer::create(); }, -1},
        {"pause menu", BATTLE, [] { return PauseLayer::create(); }, -1},
        {"upgrade menu", BATTLE, [] { return UpgradeMenuLayer::create(); }, -1},
        {"king's pack, paused", BATTLE, [] { return TimeLimitGiftLayer::create(5); }, -1},
        {"princess pack, paused", BATTLE, [] { return TimeLimitGiftLayer::create(7); }, -1},
        {"before the battle", BATTLE, [] { return BeforeGameLayer::create(); }, -1},
        {"new tower", BATTLE, [] { return UnlockNewTowerLayer::create(3); }, -1},
        {"escort failure", BATTLE, [] { return ProtegeGameOverLayer::create(); }, -1},
        {"hero offer", BATTLE, [] { return UnlockHeroTowerLayer::create(12); }, -1},
        {"change of form offer", BATTLE, [] { return UnlockHeroTowerLayer::create(112); }, -1},
        {"king offer", BATTLE, [] { return UnlockHeroTowerLayer::create(-5); }, -1},
        {"tower preview", CHOICE,
         [] { return LotteryTipLayer::create(LotteryTipLayer::TOWER_PREVIEW_CLOSING, 0, 112); }, -1},
        {"hero joined", RESULT, [] { return LotteryTipLayer::create(LotteryTipLayer::HERO_JOINED, 1, 111); }, -1},
        {"hero unlock after a win", RESULT, [] { return UnlockHeroTowerLayer::create(12); }, -1},
    };
    // Reward pop-ups of types 1 to 7 and 12 are built the same way; type 4 passes 3 as its last
    // argument and every other type passes 12.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 12}) {
        openings.push_back({"reward pop-up " + std::to_string(type), CHOICE,
                            [type] { return LotteryTipLayer::create(type, 20, type == 4 ? 3 : 12); }, -1});
    }

    std::vector<std::string> missing;
    std::string opening;
    // opening is captured by reference, so each report carries the name of the entry being opened
    // when the resource was asked for.
    setMissingResourceObserver([&missing, &opening](const std::string& kind, const std::string& name) {
        missing.push_back(opening + ": " + kind + " " + name);
    });
    // The shipped fee table prices the packs; the logo's preloading first, as in the game.
    kelno::pay::PayManagerImplApple::destroyInstance();
    kelno::pay::PayManager::init();
    enterScreen(LayerManager::SCREEN_LOGO, -1);
    runFor(1.5f);
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The highest level is set to 105 to match the current level that each entry sets.
    utils->setIntegerForKey("k17", 105);
    utils->setIntegerForKey("k5", 1);
    for (const Opening& entry : openings) {
        opening = entry.name;
        utils->setCurLevel(105);
        // Each host is entered afresh, as the game enters it from another screen.
        enterScreen(LayerManager::SCREEN_EMPTY, -1);
        switch (entry.host) {
        case MAIN:
            enterScreen(LayerManager::SCREEN_MAIN, -1);
            break;
        case CHOICE:
            enterScreen(LayerManager::SCREEN_CHOOSE, -1);
            break;
        case BATTLE:
            enterScreen(LayerManager::SCREEN_BATTLE, -1);
            break;
        case RESULT: {
            // The battle's scene gives way to the result's.
            enterScreen(LayerManager::SCREEN_BATTLE, -1);
            // The battle runs 1.5 s before the result scene replaces it, so the result is entered
            // from a running battle.
            runFor(1.5f);
            Scene* result = Scene::create();
            result->addChild(GameOverLayer::create(4, "0"));
            harness->runWithScene(result);
            break;
        }
        }
        // The host settles for 1.5 s before the dialog is built, so whatever it loads on entering
        // is in place.
        runFor(1.5f);
        Node* dialog = entry.make();
        ASSERT_NE(dialog, nullptr) << entry.name;
        Director::getInstance()->getRunningScene()->addChild(dialog, 200);
        runFor(0.5f);
        // The dialog's tree is searched depth first for a ZyButton with the page tag; each match
        // overwrites page, so the last one found is pressed. A dialog that is not a ShopLayer
        // leaves page null, and the assert stops the test before shop is used.
        if (entry.pageTag >= 0) {
            auto* shop = dynamic_cast<ShopLayer*>(dialog);
            ZyButton* page = nullptr;
            std::function<void(Node*)> look = [&](Node* node) {
                auto* button = dynamic_cast<ZyButton*>(node);
                if (button != nullptr && button->getTag() == entry.pageTag) {
                    page = button;
                }
                for (Node* child : node->getChildren()) {
                    look(child);
                }
            };
            if (shop != nullptr) {
                look(shop);
            }
            ASSERT_NE(page, nullptr) << entry.name;
            // The page is opened by calling onButton directly, without a touch.
            shop->onButton(page);
        }
        runFor(2.5f); // what a dialog shows after a moment (a pop-up's glow and OK come after 2 s)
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
    // The choice screen runs a second so that its top bar is built before its plates are looked
    // up.
    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFor(1.0f);
    auto* screen = currentScreen<ChooseLayer>();
    ASSERT_NE(screen, nullptr);
    // Unlike worldRect, this maps the box through the node's full affine transform, so it gives
    // the axis-aligned bound even under rotation.
    const auto worldBox = [](Node* node) {
        const Size size = node->getContentSize();
        return RectApplyAffineTransform(Rect(0, 0, size.width, size.height), node->getNodeToWorldAffineTransform());
    };
    auto* gems = fwtest::findChild<GemWidget>(screen);
    auto* pigCoins = fwtest::findChild<PigCoinWidget>(screen);
    ASSERT_NE(gems, nullptr);
    ASSERT_NE(pigCoins, nullptr);
    // The power bar and the frames of the gem and pig coin widgets are the three plates checked.
    const std::vector<Node*> plates = {screen->getChildByTag(ChooseLayer::TAG_POWER_BAR),
                                       gems->getChildByTag(CurrencyWidget::FRAME_TAG),
                                       pigCoins->getChildByTag(CurrencyWidget::FRAME_TAG)};
    for (Node* plate : plates) {
        ASSERT_NE(plate, nullptr);
    }

    std::vector<std::string> behindPlates;
    for (int chapter = 0; chapter < 6; ++chapter) {
        SCOPED_TRACE(chapter);
        // Pictures pic_0 to pic_5 are centred at half the visible width and at height 320, at z -1
        // behind the screen's other children, one at a time.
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
        // Fifty steps of 0.1 s make 5 s of drift; the loop stops at the first touch, so each
        // chapter adds at most one entry.
        for (int step = 0; step < 50 && !touched; ++step) {
            runFor(0.1f);
            Node* skin = cloud->getDisplayRenderNode();
            ASSERT_NE(skin, nullptr);
            // The cloud is drawn in the middle half of its picture.
            const Rect box = worldBox(skin);
            // The middle half of the skin's box: a 200 x 100 box centred on (300, 500) gives x 250
            // to 350 and y 475 to 525.
            const Rect drawn(box.getMidX() - box.size.width / 4, box.getMidY() - box.size.height / 4,
                             box.size.width / 2, box.size.height / 2);
            for (Node* plate : plates) {
                touched = touched || drawn.intersectsRect(worldBox(plate));
            }
            if (touched) {
                // The time is the end of the step: step 0 is reported as 0.1 s, step 49 as 5.0 s.
                behindPlates.push_back(StringUtils::format("pic_%d at %.1f s", chapter, 0.1f * (step + 1)));
            }
        }
        // The picture is removed before the next chapter's is added, so only one cloud is checked
        // at a time.
        picture->removeFromParent();
    }
    // Compared with an empty list so that a failure prints every picture and time that touched a
    // plate.
    EXPECT_EQ(behindPlates, std::vector<std::string>{});
}

} // namespace
