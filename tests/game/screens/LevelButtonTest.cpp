// The level buttons: open and locked looks, stars and the hero marker, taps that open the start
// dialog, and the after-win chain that pays the level reward and walks the marker to the next level.
#include "ScreenFixture.h"

#include "ChooseLayer.h"
#include "ChooseLayerBgManager.h"
#include "ChooseLayerLevelNode.h"
#include "ChooseLayerMenuItem.h"
#include "GameLevelLayer.h"
#include "LayerManager.h"
#include "StartDialog.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

using screentest::ScreenTest;

class LevelButtonTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (int kind = 0; kind <= 3; ++kind) {
            standInFrame(ChooseLayerMenuItem::openFrameName(kind), 90, 90);
            standInFrame(ChooseLayerMenuItem::lockedFrameName(kind), 91, 90);
        }
        standInFrames({"choose_star1.png", "choose_star2.png", "choose_star3.png"}, 60, 20);
        standInFrame("choose_icon.png", 40, 50);
        utils()->setIntegerForKey("k13", 1);
        runEmptyScene();
    }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    // The tests pass -1 for a plain entry, 0 for the after-win chain that ends with no start
    // dialog, and 1 for the chain that ends in the next level's start dialog. The 0.7 seconds let
    // the screen settle first.
    ChooseLayer* enterChoice(int arg) {
        enterScreen(LayerManager::SCREEN_CHOOSE, arg);
        runFor(0.7f);
        return currentScreen<ChooseLayer>();
    }
    ChooseLayerMenuItem* item(ChooseLayer* screen, int level) {
        // This returns null for a level that has no button, such as 615.
        return screen->getLevelLayer()->getManager()->getLevelNode()->getItem(level);
    }
    static bool showsFrame(ChooseLayerMenuItem* button, const char* name) {
        // The static_cast assumes the normal image is a Sprite. Looks are compared by frame
        // pointer against the cache, so a missing name gives null and never matches a real frame.
        auto* image = static_cast<Sprite*>(button->getNormalImage());
        return image->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    static bool hasStars(ChooseLayerMenuItem* button) {
        for (Node* child : button->getNormalImage()->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // This only works with this fixture's 20-high stars. LevelButtonMarkerTest makes them
            // 30 high and uses isStars instead.
            if (sprite != nullptr && sprite->getContentSize().height == 20) {
                return true;
            }
        }
        return false;
    }
    // The marker bobs by two points while it stands.
    static void expectNear(const Vec2& actual, const Vec2& expected) {
        // The bob is two points, so 2.01 leaves room for float rounding.
        EXPECT_NEAR(actual.x, expected.x, 2.01f);
        EXPECT_NEAR(actual.y, expected.y, 2.01f);
    }
    // The levels of the first chapter whose button carries the marker.
    std::vector<int> markedLevels(ChooseLayer* screen) {
        std::vector<int> marked;
        // Levels 101 to 114 are the fourteen buttons of the first chapter.
        for (int level = 101; level <= 114; ++level) {
            ChooseLayerMenuItem* button = item(screen, level);
            if (button->getMarker(button->getNormalImage()) != nullptr) {
                marked.push_back(level);
            }
        }
        return marked;
    }
};

TEST_F(LevelButtonTest, LevelsUpToTheHighestAreOpenWithTheirStars) {
    // With k17 and k41 at 105, levels 101 to 104 show the open look, and 105 keeps the locked look
    // as the newest.
    utils()->setIntegerForKey("k17", 105);
    utils()->setIntegerForKey("k41", 105);
    utils()->setCurLevel(103);
    utils()->setIntegerForKey("s103", 2);
    utils()->setIntegerForKey("s107", 3); // no stars show on a locked level
    ChooseLayer* screen = enterChoice(-1);
    for (int level = 101; level <= 114; ++level) {
        ChooseLayerMenuItem* button = item(screen, level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(button->getLevelId(), level);
        // The newest level (the mark on the highest) keeps its locked look until a win opens it.
        const bool open = level < 105;
        EXPECT_EQ(showsFrame(button, "choose_item_nomal.png"), open) << level;
        EXPECT_EQ(hasStars(button), level == 103) << level;
    }
    EXPECT_EQ(markedLevels(screen), std::vector<int>{103});
    // Level 614 is the seventh button of its row on the sixth page. The expected x is 568 + 5680 -
    // 350 + 720 = 6618.
    EXPECT_EQ(item(screen, 614)->getPositionX(), 1136 / 2 + 5 * 1136 - 350 + 120 * 6);
    EXPECT_EQ(item(screen, 614)->getPositionY(), 190);
    // No button exists past 614.
    EXPECT_EQ(item(screen, 615), nullptr);
}

TEST_F(LevelButtonTest, ATapOpensTheStartDialogOfAnOpenLevelOnly) {
    utils()->setIntegerForKey("k17", 105);
    ChooseLayer* screen = enterChoice(-1);
    const std::size_t sounds = effectsPlayed().size();
    // Level 106 is above the highest level, 105, so the tap is ignored. It opens no dialog and
    // plays no sound.
    tapNode(item(screen, 106));
    EXPECT_EQ(fwtest::findChild<StartDialog>(screen), nullptr);
    EXPECT_EQ(effectsPlayed().size(), sounds);
    tapNode(item(screen, 104));
    // A tap on an open level makes it the current level before the dialog opens.
    EXPECT_EQ(utils()->getCurLevel(), 104);
    int z = 0;
    StartDialog* dialog = fwtest::findChild<StartDialog>(screen, &z);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(z, ChooseLayerMenuItem::START_DIALOG_Z);
    EXPECT_EQ(dialog->getTag(), ChooseLayerMenuItem::DIALOG_TAG);
}

TEST_F(LevelButtonTest, AFreshSaveShowsTheMarkerOnTheFirstLevel) {
    ChooseLayer* screen = enterChoice(-1);
    EXPECT_TRUE(showsFrame(item(screen, 101), "choose_item_nomal.png"));
    EXPECT_FALSE(hasStars(item(screen, 101)));
    // On a fresh save only 101 is open, and the marker starts there.
    EXPECT_TRUE(showsFrame(item(screen, 102), "choose_item_no_play.png"));
    EXPECT_EQ(markedLevels(screen), std::vector<int>{101});
}

TEST_F(LevelButtonTest, TheNextButtonOfAWinWalksTheMarkerOnAndOpensTheNextStartDialog) {
    // Level 106 won: 107 unlocked and current, 30 gems waiting.
    utils()->setIntegerForKey("k17", 107);
    utils()->setIntegerForKey("k41", 107);
    utils()->setCurLevel(107);
    utils()->setPendingReward(30);
    const int coins = utils()->getCoins();
    ChooseLayer* screen = enterChoice(1);
    ChooseLayerMenuItem* won = item(screen, 106);
    ChooseLayerMenuItem* next = item(screen, 107);
    // Until the chain moves it, the marker still stands on the won level, 106.
    EXPECT_EQ(markedLevels(screen), std::vector<int>{106});
    EXPECT_TRUE(showsFrame(next, "choose_item_no_play.png"));
    // Two seconds let the chain pay the reward, open 107 and move the marker.
    runFor(2);
    EXPECT_EQ(utils()->getCoins(), coins + 30);
    EXPECT_EQ(utils()->getPendingReward(), 0);
    // Paid and no longer owed, on disk.
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k1"), std::to_string(coins + 30));
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "k48"), "0");
    EXPECT_TRUE(showsFrame(next, "choose_item_nomal.png"));
    EXPECT_EQ(utils()->getNewLevelMark(), 108);
    // The marker stays a child of the won button's image. Its expected place is therefore the
    // offset from 106 to 107 plus markerPlace, worked out from the next image's size and the
    // marker's size.
    Sprite* marker = won->getMarker(won->getNormalImage());
    expectNear(marker->getPosition(), next->getPosition() - won->getPosition() +
                                          ChooseLayerMenuItem::markerPlace(next->getNormalImage()->getContentSize(),
                                                                           marker->getContentSize()));
    // Scale 1 shows the marker has settled after the walk.
    EXPECT_FLOAT_EQ(marker->getScale(), 1);
    int z = 0;
    EXPECT_NE(fwtest::findChild<StartDialog>(screen, &z), nullptr);
    EXPECT_EQ(z, ChooseLayerMenuItem::START_DIALOG_Z);
    EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_SHADE), nullptr);
}

TEST_F(LevelButtonTest, TheAfterWinChainHopsRowsAndPagesChapters) {
    struct Case {
        int current;
        bool jumps;
        int page;
    };
    const Case cases[] = {
        {108, false, 1}, // the first level of the second row: straight over
        {114, true, 1},  // a hop along the row
        {201, false, 2}, // a new chapter: the pages turn first
        {615, false, 6}, // after the last level the marker stays
    };
    for (const Case& c : cases) {
        // k17 is capped at 614 because no level exists past it. With current level 615, the
        // chain's marker has no next button to walk to.
        utils()->setIntegerForKey("k17", c.current > 614 ? 614 : c.current);
        utils()->setCurLevel(c.current);
        ChooseLayer* screen = enterChoice(0);
        // The level before 201 is 114, the last of chapter one.
        const int won = c.current == 201 ? 114 : c.current - 1;
        const std::size_t before = effectsPlayed().size();
        runFor(3);
        const std::vector<std::string> sounds = effectsPlayed();
        // Only sounds played since the chain started are searched, so an earlier jump sound cannot
        // count.
        const bool jumped = std::find(sounds.begin() + static_cast<long>(before), sounds.end(),
                                      "sound/mp3/battle/Jump.mp3") != sounds.end();
        EXPECT_EQ(jumped, c.jumps) << c.current;
        EXPECT_EQ(screen->getLevelLayer()->getCurrentPage(), c.page) << c.current;
        EXPECT_EQ(fwtest::findChild<StartDialog>(screen), nullptr) << c.current;
        EXPECT_EQ(screen->getChildByTag(ChooseLayer::TAG_SHADE), nullptr) << c.current;
        ChooseLayerMenuItem* from = item(screen, won);
        ChooseLayerMenuItem* to = c.current <= 614 ? item(screen, c.current) : nullptr;
        Sprite* marker = from->getMarker(from->getNormalImage());
        // After a page turn the marker can belong to the next level's image instead of the won
        // one, so both are checked.
        if (marker == nullptr && to != nullptr) {
            marker = to->getMarker(to->getNormalImage());
        }
        ASSERT_NE(marker, nullptr) << c.current;
        if (to != nullptr) {
            // Where the player sees it: over the next level's button, whichever button carries it.
            const Vec2 expected = from->getNormalImage()->convertToWorldSpace(
                to->getPosition() - from->getPosition() +
                ChooseLayerMenuItem::markerPlace(to->getNormalImage()->getContentSize(), marker->getContentSize()));
            expectNear(marker->getParent()->convertToWorldSpace(marker->getPosition()), expected);
        }
        // Not faded out with the chapter it came from.
        EXPECT_EQ(marker->getDisplayedOpacity(), 255) << c.current;
    }
}

// The hero marker with the art's sizes, on a phone and on a tablet.
class LevelButtonMarkerTest : public LevelButtonTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        LevelButtonTest::SetUp();
        if (GetParam()) {
            useTabletScreen();
            runEmptyScene();
        }
        for (int kind = 0; kind <= 3; ++kind) {
            standInFrame(ChooseLayerMenuItem::openFrameName(kind), 100, 100);
            standInFrame(ChooseLayerMenuItem::lockedFrameName(kind), 100, 100);
        }
        standInFrames({"choose_star1.png", "choose_star2.png", "choose_star3.png"}, 84, 30);
        standInFrame("choose_icon.png", 60, 72);
    }
    static bool isStars(Node* node) {
        // Stars are told apart by frame, because their height here (30) differs from what hasStars
        // expects.
        auto* sprite = dynamic_cast<Sprite*>(node);
        for (const char* name : {"choose_star1.png", "choose_star2.png", "choose_star3.png"}) {
            if (sprite != nullptr &&
                sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
                return true;
            }
        }
        return false;
    }
    // The marker on the chapter page, through a whole bob (a second), meets no level's stars and
    // reaches into no other level's button.
    void expectMarkerClear(ChooseLayer* screen, int markedLevel) {
        Sprite* marker = nullptr;
        // The marker may hang on a button other than markedLevel, for instance the won level after
        // a walk, so every first-chapter button is searched.
        for (int level = 101; level <= 114 && marker == nullptr; ++level) {
            marker = item(screen, level)->getMarker(item(screen, level)->getNormalImage());
        }
        ASSERT_NE(marker, nullptr) << markedLevel;
        // There are twelve samples, one every five frames, spread over the second-long bob.
        for (int frame = 0; frame < 60; frame += 5) {
            runFrames(5);
            const Rect place = worldRect(marker);
            int starsSeen = 0;
            for (int level = 101; level <= 114; ++level) {
                Node* image = item(screen, level)->getNormalImage();
                if (level != markedLevel) {
                    EXPECT_FALSE(overlap(place, worldRect(image)))
                        << "marker on " << markedLevel << ", button " << level << ", frame " << frame;
                }
                for (Node* child : image->getChildren()) {
                    if (isStars(child)) {
                        ++starsSeen;
                        EXPECT_FALSE(overlap(place, worldRect(child)))
                            << "marker on " << markedLevel << ", stars of " << level << ", frame " << frame;
                    }
                }
            }
            // This guards against the star checks passing only because no stars were found.
            ASSERT_GE(starsSeen, 12) << markedLevel;
            // Beside its own button, where the player looks for it.
            EXPECT_TRUE(overlap(place, worldRect(item(screen, markedLevel)->getNormalImage()))) << markedLevel;
        }
    }
};

TEST_P(LevelButtonMarkerTest, TheHeroMarkerCoversNoLevelsStarsWhereverItStands) {
    const int width = GetParam() ? 960 : 1136;
    ASSERT_EQ(Director::getInstance()->getVisibleSize().width, width);
    utils()->setIntegerForKey("k17", 114);
    utils()->setIntegerForKey("k41", 115);
    for (int level = 101; level <= 114; ++level) {
        // 1 + level % 3 gives 101 three stars, 102 one and 103 two, so every star frame is on the
        // page.
        utils()->setIntegerForKey(("s" + std::to_string(level)).c_str(), 1 + level % 3);
    }
    // Entered with the marker on a level: the row's first, inner and last levels of both rows.
    for (int current : {101, 104, 107, 108, 111, 114}) {
        utils()->setCurLevel(current);
        ChooseLayer* screen = enterChoice(-1);
        expectMarkerClear(screen, current);
    }
    // Walked on by a win, from 104 to 105.
    utils()->setCurLevel(105);
    // Entry 0 with current level 105 runs the chain from 104. The three seconds let the walk
    // finish before it is checked.
    ChooseLayer* screen = enterChoice(0);
    runFor(3);
    expectMarkerClear(screen, 105);
}

// The false and true cases are named Phone and Tablet, to match the visible widths of 1136 and
// 960.
INSTANTIATE_TEST_SUITE_P(BothWidths, LevelButtonMarkerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
