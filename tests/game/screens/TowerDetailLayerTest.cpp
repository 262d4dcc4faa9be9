// The tower research screen on the built resource set: the research tutorial's keys, the towers of
// the list, research for pig coins and at the grade steps for gems (free during the tutorial), the
// top level, short currencies, the selection and the red marks.
#include "framework/DrawnBox.h"
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "BaseFort.h"
#include "ConfigData.h"
#include "GuideBase.h"
#include "GuideLayer.h"
#include "PigCoinWidget.h"
#include "QuickPigCoinShopLayer.h"
#include "QuickShopLayer.h"
#include "TowerDetailLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "cocostudio/CocoStudio.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// Runs on the built resource set, and SetUp returns early when that set is skipped. upgrade copies
// tower type 1's upgrade table; its price lists set the expected prices and its damageBonus size
// gives the top level.
class TowerDetailLayerTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        utils = Zy_Utils::getInstance();
        utils->setIntegerForKey("k8", 15); // the research tutorial is over unless a test says otherwise
        upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(1);
        scene = runEmptyScene();
    }

    // ASSERT macros can only be used in functions returning void, so a failed create is reported
    // with EXPECT here. The screen is added at z 22 and one frame is run.
    TowerDetailLayer* open() {
        TowerDetailLayer* screen = TowerDetailLayer::create();
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen, 22);
        runFrames(1);
        return screen;
    }
    std::string labelText(TowerDetailLayer* screen, const char* name) {
        return guidetest::labelText(screen->getDetail(), name);
    }
    ZyButton* researchButton(TowerDetailLayer* screen) {
        return dynamic_cast<ZyButton*>(guidetest::findName(screen->getDetail(), "upgradeBtn"));
    }
    void press(Node* button) { guidetest::tapNode(*harness, button); }
    // False for a null node, for a node that is not a sprite, and for a sprite showing any other
    // cached frame.
    bool showsFrame(Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite != nullptr &&
               sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    Zy_Utils* utils = nullptr;
    Scene* scene = nullptr;
    TowerUpgradeInfo upgrade;
};

TEST_F(TowerDetailLayerTest, OpeningMovesTheResearchTutorialOn) {
    struct Case {
        int before;
        int after;
        bool step410;
    };
    // k8 at 11 moves to 12 and shows tutorial step 410 at z 160. At 5 it jumps to 15 with no
    // tutorial, and at 15 it stays.
    const Case cases[] = {{11, 12, true}, {5, 15, false}, {15, 15, false}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        utils->setIntegerForKey("k8", c.before);
        TowerDetailLayer* screen = open();
        EXPECT_EQ(utils->getIntegerForKey("k8", 0), c.after);
        int z = 0;
        GuideLayer* guide = fwtest::findChild<GuideLayer>(screen, &z);
        EXPECT_EQ(guide != nullptr, c.step410) << "k8 was " << c.before;
        if (guide != nullptr) {
            EXPECT_EQ(guide->getGuide()->getId(), 410);
            EXPECT_EQ(z, 160);
        }
    }
}

TEST_F(TowerDetailLayerTest, TheFirstTowerAlwaysShowsAndTheOthersOnceMet) {
    const std::vector<TowerInfo> towers = TowerDetailLayer::towerList();
    ASSERT_GE(towers.size(), 3u);
    EXPECT_EQ(towers[0].id, 1) << "the first level to bring a tower brings the nail gun";
    utils->setHeroUnlocked(towers[2].id, 1);
    TowerDetailLayer* screen = open();
    // Tower buttons are tagged with the tower id. The first tower has a button though never
    // unlocked; the second, not unlocked, has none.
    EXPECT_NE(dynamic_cast<ZyButton*>(screen->getChildByTag(towers[0].id)), nullptr);
    EXPECT_EQ(dynamic_cast<ZyButton*>(screen->getChildByTag(towers[1].id)), nullptr);
    EXPECT_NE(dynamic_cast<ZyButton*>(screen->getChildByTag(towers[2].id)), nullptr);
    EXPECT_EQ(screen->getSelectedType(), towers[0].id);
    // The label at tower id + 10 is hidden for the selected tower only.
    EXPECT_FALSE(screen->getChildByTag(towers[0].id + 10)->isVisible());

    press(screen->getChildByTag(towers[2].id));
    EXPECT_EQ(screen->getSelectedType(), towers[2].id);
    // The selection frame sits at the pressed button's position, shifted by (-2, 2).
    EXPECT_EQ(screen->getSelectionFrame()->getPosition(),
              screen->getChildByTag(towers[2].id)->getPosition() + Vec2(-2, 2));
    EXPECT_TRUE(screen->getChildByTag(towers[0].id + 10)->isVisible());
    EXPECT_FALSE(screen->getChildByTag(towers[2].id + 10)->isVisible());
    ASSERT_NE(screen->getPreview(), nullptr);
    EXPECT_EQ(screen->getPreview()->getType(), towers[2].id);
}

TEST_F(TowerDetailLayerTest, EveryTowerShowsItsSlotNumberButTheSelectedOne) {
    // Every tower of the list met: the selection hides the pressed tower's slot number and shows the
    // others', for the last tower types as for the first.
    const std::vector<TowerInfo> towers = TowerDetailLayer::towerList();
    for (const TowerInfo& tower : towers) {
        utils->setHeroUnlocked(tower.id, 1);
    }
    TowerDetailLayer* screen = open();
    // The selection moves from the last tower to the second-to-last and then to the first. The
    // middle press is added only with more than two towers, so no tower is pressed twice.
    std::vector<int> presses = {towers.back().id, towers.front().id};
    if (towers.size() > 2) {
        presses.insert(presses.begin() + 1, towers[towers.size() - 2].id);
    }
    for (int pressed : presses) {
        press(screen->getChildByTag(pressed));
        ASSERT_EQ(screen->getSelectedType(), pressed);
        for (const TowerInfo& tower : towers) {
            Node* label = screen->getChildByTag(tower.id + 10);
            ASSERT_NE(label, nullptr) << tower.id;
            EXPECT_EQ(label->isVisible(), tower.id != pressed) << "tower " << tower.id << " after pressing " << pressed;
        }
    }
}

TEST_F(TowerDetailLayerTest, ResearchSpendsPigCoinsOrAtTheGradeStepsGems) {
    struct Case {
        int level;
        bool gems;
        int price;
        const char* stageAfter;
        const char* buttonFrameAfter;
    };
    // Levels 3 and 7 are the gem steps: button tag 444, priced from list8 in order. Other levels
    // use tag 333 and list5 at the current level. The button frame follows the new level over 4:
    // level 4 gives tower_1_1 and level 8 gives tower_1_2.
    const Case cases[] = {
        {0, false, upgrade.list5[0], "1-3", "tower_1_0.png"},
        {3, true, upgrade.list8[0], "0-3", "tower_1_1.png"},
        {5, false, upgrade.list5[5], "2-3", "tower_1_1.png"},
        {6, false, upgrade.list5[6], "(none)", "tower_1_1.png"}, // level 7 shows the grade's top
        {7, true, upgrade.list8[1], "0-3", "tower_1_2.png"},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        utils->setTowerLevel(1, c.level);
        utils->setCoins(1000);
        utils->setPigCoins(5000);
        TowerDetailLayer* screen = open();
        // Clearing the stats leaves exactly the one "buy" report made by the press.
        clearStats();
        ZyButton* button = researchButton(screen);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), c.gems ? 444 : 333) << "level " << c.level;
        EXPECT_EQ(labelText(screen, "pig_coin_label"), "/" + std::to_string(c.price));
        press(button);
        EXPECT_EQ(utils->getTowerLevel(1), c.level + 1);
        // Gems come out of the coins balance and pig coins out of their own balance. At level 3,
        // coins drop to 1000 - list8[0] while pig coins stay 5000.
        EXPECT_EQ(utils->getCoins(), 1000 - (c.gems ? c.price : 0)) << "level " << c.level;
        EXPECT_EQ(utils->getPigCoins(), 5000 - (c.gems ? 0 : c.price)) << "level " << c.level;
        ASSERT_EQ(statsOf("buy").size(), 1u);
        EXPECT_EQ(statsOf("buy")[0].id, "upgrade_tower_1");
        EXPECT_EQ(labelText(screen, "stage"), c.stageAfter) << "level " << c.level;
        // The top-of-grade picture exists exactly when the stage label reads "(none)", as after
        // reaching level 7.
        EXPECT_EQ(guidetest::findName(screen->getDetail(), "stageTop") != nullptr,
                  std::string(c.stageAfter) == "(none)");
        EXPECT_TRUE(showsFrame(screen->getChildByTag(1), c.buttonFrameAfter)) << "level " << c.level;
        EXPECT_EQ(labelText(screen, "level"), "Lv." + std::to_string(c.level + 1));
    }
}

TEST_F(TowerDetailLayerTest, ResearchIsFreeWhileTheTutorialRuns) {
    for (int level : {0, 3}) {
        scene->removeAllChildren();
        // k8 at 11 means the tutorial is running. With both balances at 0 the level still rises,
        // the purchase is still reported and no shop opens.
        utils->setIntegerForKey("k8", 11);
        utils->setTowerLevel(1, level);
        utils->setCoins(0);
        utils->setPigCoins(0);
        TowerDetailLayer* screen = open();
        while (GuideLayer* guide = fwtest::findChild<GuideLayer>(screen)) {
            guide->removeFromParent(); // the tutorial's steps are the tutorial's own tests
        }
        clearStats();
        press(researchButton(screen));
        EXPECT_EQ(utils->getTowerLevel(1), level + 1);
        EXPECT_EQ(statsOf("buy").size(), 1u) << "the research is still reported";
        EXPECT_EQ(fwtest::findChild<QuickShopLayer>(scene), nullptr);
        EXPECT_EQ(fwtest::findChild<QuickPigCoinShopLayer>(scene), nullptr);
    }
}

TEST_F(TowerDetailLayerTest, AShortCurrencyOpensItsShopAndChangesNothing) {
    for (int level : {0, 3}) {
        scene->removeAllChildren();
        utils->setTowerLevel(1, level);
        utils->setCoins(0);
        utils->setPigCoins(0);
        TowerDetailLayer* screen = open();
        press(researchButton(screen));
        EXPECT_EQ(utils->getTowerLevel(1), level);
        int z = 0;
        // Level 0 is paid in pig coins, so its shop opens; level 3 is a gem step, so the gem shop
        // opens. Both open at z 222 and the level stays put.
        if (level == 3) {
            EXPECT_NE(fwtest::findChild<QuickShopLayer>(scene, &z), nullptr);
        } else {
            EXPECT_NE(fwtest::findChild<QuickPigCoinShopLayer>(scene, &z), nullptr);
        }
        EXPECT_EQ(z, 222);
    }
}

TEST_F(TowerDetailLayerTest, TheTopLevelHasADisabledButtonAndNoRedMark) {
    // The top level equals the number of damageBonus entries. There the button is disabled, a
    // press changes nothing and no next bonus is shown.
    const int top = static_cast<int>(upgrade.damageBonus.size());
    utils->setTowerLevel(1, top);
    utils->setPigCoins(1000000);
    utils->setCoins(1000000);
    TowerDetailLayer* screen = open();
    ZyButton* button = researchButton(screen);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(screen->getChildByTag(1)->getChildByTag(TowerDetailLayer::RED_POINT_TAG), nullptr);
    press(button);
    EXPECT_EQ(utils->getTowerLevel(1), top);
    EXPECT_EQ(labelText(screen, "nextBonus"), "(none)");
}

TEST_F(TowerDetailLayerTest, RedMarksFollowWhatTheBalancesCanBuy) {
    utils->setTowerLevel(1, 0);
    // A pig coin balance equal to the level 0 price shows the red mark.
    utils->setPigCoins(upgrade.list5[0]);
    TowerDetailLayer* screen = open();
    Node* button = screen->getChildByTag(1);
    EXPECT_NE(button->getChildByTag(TowerDetailLayer::RED_POINT_TAG), nullptr);
    // One coin short removes the mark without reopening, so the screen rechecks when the balance
    // changes.
    utils->addPigCoins(-1, 0);
    EXPECT_EQ(button->getChildByTag(TowerDetailLayer::RED_POINT_TAG), nullptr);

    // At the level 3 gem step, a gem balance equal to list8[0] brings the mark back. The zero add
    // keeps the balance and still triggers the recheck.
    utils->setTowerLevel(1, 3);
    utils->setCoins(upgrade.list8[0]);
    utils->addCoins(0, 0); // message 1
    EXPECT_NE(button->getChildByTag(TowerDetailLayer::RED_POINT_TAG), nullptr);
}

// The research button's price and word read at a glance on its face, for pig coins (gold face) and at
// the grade steps for gems (green face): their letters contrast with the face as large print must
// (the price was gold on gold), the word is drawn large, and the longest price ("x2100") stays clear
// of the word, which stays on the button.
TEST_F(TowerDetailLayerTest, TheResearchButtonsPriceAndWordReadOnItsFace) {
    struct Case {
        int level;
        const char* face;
        const char* word;
        int cellWidth;
        int cellHeight;
    };
    // The level before the top is the last one with a price to show.
    const int longest = static_cast<int>(upgrade.damageBonus.size()) - 1;
    const Case cases[] = {
        {0, "monsterdetail_better.png", "monsterdetail_better_label.png", 12, 23},
        {3, "monsterdetail_upgrade.png", "towerdetail_upgrade_label.png", 11, 21},
        {longest, "monsterdetail_better.png", "monsterdetail_better_label.png", 12, 23},
    };
    fwtest::Pictures pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        scene->removeAllChildren();
        utils->setTowerLevel(1, c.level);
        TowerDetailLayer* screen = open();
        ZyButton* button = researchButton(screen);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(showsFrame(button, c.face));
        auto* price = dynamic_cast<Label*>(button->getChildByName("pig_coin_label"));
        Sprite* word = nullptr;
        for (Node* child : button->getChildren()) {
            if (showsFrame(child, c.word)) {
                word = static_cast<Sprite*>(child);
            }
        }
        ASSERT_NE(price, nullptr);
        ASSERT_NE(word, nullptr);
        // The colour at the middle of the face frame is the background the letters are judged
        // against. The cell sizes differ between the two faces.
        const Color3B face = fwtest::frameMiddleColour(c.face, pictures);
        EXPECT_TRUE(fwtest::priceAndWordRead(price, c.cellWidth, c.cellHeight, word, button, face, pictures));
    }
}

} // namespace

namespace {

// Where a node's picture stands on the screen (rotation left aside).
Rect screenBox(Node* node) {
    // Only two corners of the parent-space box are converted, so the result is an axis-aligned box
    // that ignores rotation.
    const Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace(box.origin + Vec2(box.size));
    return Rect(low, Size(high - low));
}

// The strengthening line stands clear of the stage mark, the top-level picture of levels 3 and 7
// included, and inside the panel.
TEST_F(TowerDetailLayerTest, TheStrengtheningLineKeepsClearOfTheStageMark) {
    const int top = static_cast<int>(upgrade.damageBonus.size());
    for (int level : {0, 2, 3, 7, top}) {
        scene->removeAllChildren();
        utils->setTowerLevel(1, level);
        TowerDetailLayer* screen = open();
        Node* line = guidetest::findName(screen->getDetail(), "bonusLine");
        ASSERT_NE(line, nullptr);
        // Levels where level % 4 is 3, such as 3 and 7, show the top-of-grade picture instead of
        // the stage label, so that picture is the mark to avoid.
        Node* stage = guidetest::findName(screen->getDetail(), level % 4 == 3 ? "stageTop" : "stage");
        ASSERT_NE(stage, nullptr) << "level " << level;
        const Rect mark = screenBox(stage);
        for (Node* piece : line->getChildren()) {
            const Rect box = screenBox(piece);
            EXPECT_FALSE(box.intersectsRect(mark)) << "level " << level;
            // The right edge may reach the screen centre 568 plus 530, with half a point of slack.
            EXPECT_LE(box.getMaxX(), 1136 / 2 + 530 + 0.5f) << "level " << level;
        }
    }
}

} // namespace
