// The chapter pages of the level choice: where the strip opens, the entry zoom from the main menu,
// paging by whole chapters, drags that zoom the visible pair, and the walk to a chapter that ends in
// the start dialog.
#include "ScreenFixture.h"

#include "ChooseLayer.h"
#include "ChooseLayerBgManager.h"
#include "ChooseLayerBgSprite.h"
#include "ChooseLayerLevelNode.h"
#include "GameLevelLayer.h"
#include "GuideLayer.h"
#include "LayerManager.h"
#include "StartDialog.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

using screentest::ScreenTest;

constexpr float W = 1136;

class ChapterPagesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        scene = runEmptyScene();
    }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    // The chapter pages alone, as the level choice builds them after a battle.
    GameLevelLayer* pages(int currentLevel, int arg) {
        utils()->setIntegerForKey("k13", 1);
        utils()->setCurLevel(currentLevel);
        GameLevelLayer* layer = GameLevelLayer::create(arg);
        scene->addChild(layer);
        runFrames(1);
        return layer;
    }
    // The chapter a pair shows: its inner chapter zoomed in, its outer one zoomed out.
    static int shownChapter(ChooseLayerBgManager* strip) {
        for (ChooseLayerBgSprite* pair : {strip->getFirst(), strip->getSecond()}) {
            if (!pair->isHidden()) {
                return pair->getLevel() == 1 ? pair->getInnerChapter() : pair->getOuterChapter();
            }
        }
        return 0;
    }
    Scene* scene = nullptr;
};

TEST_F(ChapterPagesTest, TheStripOpensOnTheCurrentLevelsChapter) {
    struct Case {
        int level;
        int arg;
        int pairIndex;
        int chapter;
    };
    const Case cases[] = {
        {101, -1, 4, 1}, {205, -1, 3, 2}, {301, 0, 3, 2}, {301, -1, 2, 3}, {512, -1, 1, 5}, {601, -1, 1, 6},
        {614, 1, 1, 6},  {101, 0, 4, 1}, // no chapter before the first: the strip stays on chapter 1
    };
    for (const Case& c : cases) {
        ChooseLayerBgManager* strip = pages(c.level, c.arg)->getManager();
        EXPECT_EQ(strip->getPairIndex(), c.pairIndex) << c.level << "/" << c.arg;
        EXPECT_EQ(shownChapter(strip), c.chapter) << c.level << "/" << c.arg;
        EXPECT_EQ(strip->getCurrentPage(), c.chapter) << c.level << "/" << c.arg;
        EXPECT_FLOAT_EQ(strip->getLevelNode()->getPositionX(), (1 - c.chapter) * W) << c.level;
    }
}

TEST_F(ChapterPagesTest, ThePairsZoomAboutTheInsetSoEachChapterFillsTheScreen) {
    ChooseLayerBgManager* strip = pages(101, -1)->getManager();
    for (int j = 0; j < ChooseLayerBgManager::PAIR_COUNT; ++j) {
        ChooseLayerBgSprite* pair = strip->getPair(j);
        EXPECT_EQ(pair->getOuterChapter(), 6 - j);
        EXPECT_EQ(pair->getInnerChapter(), 5 - j);
        EXPECT_EQ(pair->isInnermost(), j == 4);
        // Zoomed in, the inner picture lies over the whole screen.
        pair->setLevelOut();
        pair->setLevelIn();
        Node* inner = pair->getChildren().front()->getChildren().back();
        const Rect box = RectApplyTransform(Rect(Vec2::ZERO, inner->getContentSize()), inner->getNodeToWorldTransform());
        EXPECT_NEAR(box.getMidX(), W / 2, 0.5f) << j;
        EXPECT_NEAR(box.getMidY(), 320, 0.5f) << j;
        EXPECT_NEAR(box.size.width, inner->getContentSize().width, 0.5f) << j;
        EXPECT_FLOAT_EQ(pair->getRotation(), -30);
        EXPECT_FLOAT_EQ(pair->getScale(), 5);
    }
}

TEST_F(ChapterPagesTest, PagingMovesWholeChaptersAndStopsAtTheEnds) {
    GameLevelLayer* layer = pages(101, -1);
    ChooseLayerBgManager* strip = layer->getManager();
    layer->pagePrevious(); // nothing below chapter 1
    runFor(1.3f);
    EXPECT_EQ(layer->getCurrentPage(), 1);
    EXPECT_EQ(shownChapter(strip), 1);
    for (int chapter = 2; chapter <= 6; ++chapter) {
        layer->pageNext();
        EXPECT_TRUE(strip->isMoving()) << chapter;
        runFor(1.3f);
        EXPECT_EQ(layer->getCurrentPage(), chapter);
        EXPECT_EQ(shownChapter(strip), chapter);
        EXPECT_FALSE(strip->isMoving());
    }
    layer->pageNext(); // nothing beyond chapter 6
    runFor(1.3f);
    EXPECT_EQ(layer->getCurrentPage(), 6);
    EXPECT_FLOAT_EQ(strip->getLevelNode()->getPositionX(), -5 * W);
    for (int chapter = 5; chapter >= 1; --chapter) {
        layer->pagePrevious();
        runFor(1.3f);
        EXPECT_EQ(layer->getCurrentPage(), chapter);
        EXPECT_EQ(shownChapter(strip), chapter);
    }
}

// Where the strip rests after a series of page turns: one pair shown, still, on the chapter of the
// buttons, and the buttons on a whole page.
void expectAtRest(ChooseLayerBgManager* strip, const std::string& what) {
    int visible = 0;
    ChooseLayerBgSprite* shown = nullptr;
    for (int j = 0; j < ChooseLayerBgManager::PAIR_COUNT; ++j) {
        if (strip->getPair(j)->isVisible()) {
            ++visible;
            shown = strip->getPair(j);
        }
    }
    ASSERT_EQ(visible, 1) << what;
    const int page = strip->getCurrentPage();
    const bool in = shown->getLevel() == 1;
    EXPECT_EQ(in ? shown->getInnerChapter() : shown->getOuterChapter(), page) << what;
    EXPECT_FLOAT_EQ(shown->getScale(), in ? 5 : 1) << what;
    EXPECT_FLOAT_EQ(shown->getRotation(), in ? -30 : 0) << what;
    EXPECT_FLOAT_EQ(strip->getLevelNode()->getPositionX(), (1 - page) * W) << what;
}

TEST_F(ChapterPagesTest, ATurnThatComesBeforeThePreviousOneHasSettledKeepsPicturesAndButtonsTogether) {
    // A turn's zoom takes 1 s and the pair shown is switched 0.1 s later; the buttons slide for 1 s
    // and snap for 1 s after a drag. Turns that come in between must neither part the pictures from
    // the buttons nor stop the buttons between two pages.
    struct Case {
        int chapter;
        const char* turns; // N next, P previous, D a drag to the left and back a little
        float wait;
    };
    const Case cases[] = {
        {1, "NPN", 1.02f}, {2, "NPN", 1.05f}, {3, "PNP", 1.08f}, {5, "NNP", 1.02f},
        {6, "PNP", 1.05f}, {6, "DP", 0.1f},   {3, "DN", 0.3f},
    };
    for (const Case& c : cases) {
        GameLevelLayer* layer = pages(c.chapter * 100 + 1, -1);
        for (const char* turn = c.turns; *turn != '\0'; ++turn) {
            if (*turn == 'N') {
                layer->pageNext();
            } else if (*turn == 'P') {
                layer->pagePrevious();
            } else {
                const Vec2 start(800, 100);
                harness->touchBegan(start);
                harness->touchMoved(start + Vec2(-150, 0));
                harness->touchMoved(start + Vec2(-300, 0));
                harness->touchEnded(start + Vec2(-300, 0));
            }
            runFor(c.wait);
        }
        runFor(3);
        expectAtRest(layer->getManager(), std::to_string(c.chapter) + c.turns);
        layer->removeFromParent();
    }
}

TEST_F(ChapterPagesTest, AChapterAtRestShowsItsOwnPictureWithoutTheInsetOfTheChapterBelow) {
    // The inset is the way into the chapter below: it shows while a pair zooms, and fills the
    // screen at level 1, but a chapter resting zoomed out has no tilted picture among its buttons.
    auto insetShown = [](ChooseLayerBgSprite* pair) {
        Node* outer = pair->getChildren().front();
        return outer->getChildren().back()->isVisible();
    };
    auto shownPair = [](ChooseLayerBgManager* strip) {
        return strip->getSecond()->isHidden() ? strip->getFirst() : strip->getSecond();
    };
    GameLevelLayer* layer = pages(601, -1);
    ChooseLayerBgManager* strip = layer->getManager();
    ASSERT_EQ(shownPair(strip)->getLevel(), 0);
    EXPECT_FALSE(insetShown(shownPair(strip)));
    for (int chapter = 5; chapter >= 1; --chapter) {
        layer->pagePrevious();
        runFrames(2);
        EXPECT_TRUE(insetShown(shownPair(strip))) << chapter; // zooming into it
        runFor(1.3f);
        ChooseLayerBgSprite* shown = shownPair(strip);
        ASSERT_EQ(shownChapter(strip), chapter);
        EXPECT_EQ(insetShown(shown), shown->getLevel() == 1) << chapter;
    }
    for (int chapter = 2; chapter <= 6; ++chapter) {
        layer->pageNext();
        runFor(1.3f);
        ChooseLayerBgSprite* shown = shownPair(strip);
        ASSERT_EQ(shownChapter(strip), chapter);
        EXPECT_EQ(insetShown(shown), shown->getLevel() == 1) << chapter;
    }
}

TEST_F(ChapterPagesTest, ADragZoomsThePairWithTheFingerAndTheReleaseFinishesIt) {
    struct Case {
        int level;
        float drag;
        float expectedScale;
        float expectedRotation;
        int settledChapter;
    };
    // From chapter 6 (its pair zoomed out): 400 points right is halfway in; released at scale 3
    // after a rightward drag it zooms in. From chapter 1 (zoomed in) a leftward drag zooms out and the
    // innermost pair can be dragged beyond its zoom.
    const Case cases[] = {
        {601, 400, 3, -15, 5},
        {101, -400, 3, -15, 2},
        {101, 800, 7, -50, 1},
    };
    for (const Case& c : cases) {
        GameLevelLayer* layer = pages(c.level, -1);
        ChooseLayerBgManager* strip = layer->getManager();
        const Vec2 start(300, 100); // below the level buttons
        harness->touchBegan(start);
        harness->touchMoved(start + Vec2(c.drag / 2, 0));
        harness->touchMoved(start + Vec2(c.drag, 0));
        ChooseLayerBgSprite* visible = strip->getSecond()->isHidden() ? strip->getFirst() : strip->getSecond();
        EXPECT_NEAR(visible->getScale(), c.expectedScale, 0.01f) << c.level << " " << c.drag;
        EXPECT_NEAR(visible->getRotation(), c.expectedRotation, 0.01f) << c.level << " " << c.drag;
        harness->touchEnded(start + Vec2(c.drag, 0));
        runFor(1.2f);
        EXPECT_EQ(strip->getCurrentPage(), c.settledChapter) << c.level << " " << c.drag;
        EXPECT_EQ(shownChapter(strip), c.settledChapter) << c.level << " " << c.drag;
        layer->removeFromParent();
    }
}

TEST_F(ChapterPagesTest, ATouchWhileThePairZoomsIsRefused) {
    GameLevelLayer* layer = pages(101, -1);
    layer->pageNext();
    ASSERT_TRUE(layer->getManager()->isMoving());
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));
}

TEST_F(ChapterPagesTest, ADragDuringTheEntryZoomLeavesTheHiddenStripAlone) {
    utils()->setIntegerForKey("k13", 0);
    utils()->setCurLevel(101);
    GameLevelLayer* layer = GameLevelLayer::create(-1);
    scene->addChild(layer);
    runFor(0.5f);
    ASSERT_FALSE(layer->getManager()->isVisible());
    // A swipe to the left would zoom out to chapter 2 on a visible strip.
    const Vec2 start(800, 300);
    harness->touchBegan(start);
    harness->touchMoved(start + Vec2(-300, 0));
    harness->touchMoved(start + Vec2(-600, 0));
    harness->touchEnded(start + Vec2(-600, 0));
    runFor(3);
    ASSERT_TRUE(layer->getManager()->isVisible());
    EXPECT_EQ(layer->getCurrentPage(), 1);
    EXPECT_EQ(shownChapter(layer->getManager()), 1);
    EXPECT_FLOAT_EQ(layer->getManager()->getLevelNode()->getPositionX(), 0);
}

TEST_F(ChapterPagesTest, ScrollingToTheChapterShownOpensTheStartDialogAfterOneStep) {
    GameLevelLayer* layer = pages(103, -1);
    layer->scrollToPage(1);
    runFor(1.1f);
    EXPECT_EQ(fwtest::findChild<StartDialog>(scene), nullptr);
    runFor(0.2f);
    int z = 0;
    EXPECT_NE(fwtest::findChild<StartDialog>(scene, &z), nullptr);
    EXPECT_EQ(z, ChooseLayerBgManager::START_DIALOG_Z);

    GameLevelLayer* far = pages(103, -1);
    far->scrollToPage(3);
    runFor(1.2f * 3 + 0.2f);
    EXPECT_EQ(far->getCurrentPage(), 3);
}

TEST_F(ChapterPagesTest, TheEntryZoomRunsFromTheLastChapterDownToThePlayers) {
    struct Case {
        int highest;
        std::size_t pictures;
        float scale;
        float rotation;
        float seconds;
    };
    const Case cases[] = {{101, 6, 3125, -150, 1.98f}, {512, 2, 5, -30, 0.66f}};
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k13", 0);
        utils()->setIntegerForKey("k17", c.highest);
        utils()->setCurLevel(c.highest);
        GameLevelLayer* layer = GameLevelLayer::create(-1);
        EXPECT_EQ(utils()->getIntegerForKey("k13", 0), 1);
        EXPECT_EQ(layer->getStartFlag(), -1);
        EXPECT_EQ(layer->getZoomPictures().size(), c.pictures);
        EXPECT_FALSE(layer->getManager()->isVisible());
        scene->addChild(layer);
        runFrames(1);
        Sprite* outermost = layer->getZoomPictures().front();
        EXPECT_FLOAT_EQ(outermost->getScale(), 3.2f);
        runFor(c.seconds - 0.05f);
        EXPECT_TRUE(outermost->isVisible());
        runFor(0.1f);
        EXPECT_NEAR(outermost->getScale(), c.scale, c.scale * 1e-4f) << c.highest;
        EXPECT_NEAR(outermost->getRotation(), c.rotation, 0.01f) << c.highest;
        EXPECT_FALSE(outermost->isVisible());
        EXPECT_TRUE(layer->getManager()->isVisible());
        layer->removeFromParent();
    }
}

TEST_F(ChapterPagesTest, AfterTheMainMenuTheFirstTutorialStepOpensUntilItIsPassed) {
    bundleFile("Config/guide.xml", R"(<?xml version="1.0"?>
<guides><storyLines><line id="101" message="g101" forceFlag="1"/></storyLines></guides>)");
    utils()->setIntegerForKey("k17", 601); // no zoom from here on
    utils()->setIntegerForKey("k13", 0);
    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFor(0.5f + 0.2f);
    ChooseLayer* screen = currentScreen<ChooseLayer>();
    ASSERT_NE(screen, nullptr);
    int z = 0;
    EXPECT_NE(fwtest::findChild<GuideLayer>(screen, &z), nullptr);
    EXPECT_EQ(z, GameLevelLayer::GUIDE_Z);
    EXPECT_TRUE(screen->isTouchReady());

    // Back from a battle: neither the tutorial nor the offer.
    utils()->setIntegerForKey("k13", 1);
    enterScreen(LayerManager::SCREEN_CHOOSE, -1);
    runFor(0.7f);
    EXPECT_EQ(fwtest::findChild<GuideLayer>(currentScreen<ChooseLayer>()), nullptr);
    EXPECT_TRUE(currentScreen<ChooseLayer>()->isTouchReady());
}

} // namespace
