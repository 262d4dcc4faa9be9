// What a player sees of the main road's screens: each one on the built resources with a fixed save,
// a frozen clock and seeded chance, drawn offscreen and compared with its golden image.
#include "ScreenFixture.h"

#include "GameOverLayer.h"
#include "LayerManager.h"
#include "PauseLayer.h"
#include "StartDialog.h"
#include "Zy_Utils.h"

#include "framework/GoldenImage.h"

#include <cstdlib>

USING_NS_CC;

namespace {

using screentest::ScreenTest;

// Golden images are read from tests/game/screens/data under the source directory that the build
// passes as TDGAME_SOURCE_DIR.
const std::string DATA = std::string(TDGAME_SOURCE_DIR) + "/tests/game/screens/data/";

class ScreenGoldenTest : public ScreenTest {
protected:
    // Everything a picture could vary by is fixed before any screen is made: the built resources,
    // the rand() seed, today's date and the save values below.
    void SetUp() override {
        ScreenTest::SetUp();
        useBuiltBundle();
        // Seeded with 5 so that whatever a screen draws from rand() comes out the same on every
        // run.
        std::srand(5);
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->loadToday();
        // The day's offers were taken: no dialog opens by itself.
        utils->setIntegerForKey("k11", utils->getToday());
        utils->setIntegerForKey("k31", utils->getToday());
        utils->setIntegerForKey("k13", 1);
        utils->setIntegerForKey("k5", 1);
        utils->setIntegerForKey("k6", 15);
        utils->setIntegerForKey("k7", 10);
        utils->setIntegerForKey("k8", 15);
        utils->setIntegerForKey("k17", 106);
        utils->setIntegerForKey("k41", 107);
        utils->setIntegerForKey("s101", 3);
        utils->setIntegerForKey("s102", 2);
        utils->setIntegerForKey("s103", 1);
        utils->setIntegerForKey("k18", 4);
        // The boot clock is set first so that k28 can be written as 200 less than it.
        setBootSeconds(10000);
        utils->setIntegerForKey("k28", 10000 - 200);
        utils->setCoins(1280);
        utils->setPigCoins(36500);
        utils->setCurLevel(106);
        // The empty scene runs last, after every value above is written, so the first screen
        // entered reads them all.
        runEmptyScene();
    }
    void compareWith(const std::string& name) { fwtest::compareWithGolden(DATA, name); }
    // The result screen as the battle shows it: alone in a scene of its own.
    void showResult(int level, int result, const std::string& text) {
        Zy_Utils::getInstance()->setCurLevel(level);
        Scene* scene = Scene::create();
        // The result layer is built after the level is set and placed alone in a new scene, the
        // way the battle shows it.
        scene->addChild(GameOverLayer::create(result, text));
        harness->runWithScene(scene);
        // One frame makes the new scene the running one before a test runs time on.
        runFrames(1);
    }
};

TEST_F(ScreenGoldenTest, TheLogo) {
    enterScreen(LayerManager::SCREEN_LOGO, -1);
    compareWith("logo.png");
}

TEST_F(ScreenGoldenTest, TheMainMenu) {
    enterScreen(LayerManager::SCREEN_MAIN, -1);
    // A second of running lets the entry animations settle before the capture.
    runFor(1.0f);
    compareWith("main_menu.png");
}

TEST_F(ScreenGoldenTest, TheLevelChoiceOnTheFirstChapter) {
    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFor(1.0f);
    compareWith("level_choice.png");
}

TEST_F(ScreenGoldenTest, TheStartDialogOfALevelWithTwoStars) {
    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFor(1.0f);
    Zy_Utils::getInstance()->setCurLevel(102);
    // The dialog goes onto the running choice screen at z 156 with tag 888889, after the current
    // level is changed to 102.
    LayerManager::getInstance()->getCurrentLayer()->addChild(StartDialog::create(), 156, 888889);
    runFor(1.0f);
    compareWith("start_dialog.png");
}

TEST_F(ScreenGoldenTest, TheResultOfAWinWithThreeStars) {
    showResult(104, 4, "0");
    runFor(2.5f);
    compareWith("result_win.png");
}

TEST_F(ScreenGoldenTest, TheResultOfALoss) {
    showResult(105, 0, "3-10");
    runFor(1.0f);
    compareWith("result_loss.png");
}

TEST_F(ScreenGoldenTest, ThePauseMenuOverTheLevel) {
    Zy_Utils::getInstance()->setCurLevel(105);
    Scene* scene = Director::getInstance()->getRunningScene();
    // No battle is entered: the pause menu goes over a plain opaque green colour layer, at z 160
    // above it, in the running empty scene.
    scene->addChild(LayerColor::create(Color4B(60, 120, 60, 255)));
    scene->addChild(PauseLayer::create(), 160);
    runFor(1.0f);
    compareWith("pause_menu.png");
}

} // namespace
