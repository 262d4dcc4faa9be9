// Where the tutorial's lines stand, on the built resources at both screen widths: a tip that shows
// while a battle runs covers none of its level's road, nothing a monster of the level shows while it
// walks that road (also a hit monster's bar) and nothing of the title bar; the result screen's tip
// covers none of its stars, goal rows and buttons; the lucky wheel's lines cover none of its buttons.
#include "framework/DrawnBox.h"
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameOverLayer.h"
#include "GuideLayer.h"
#include "LayerManager.h"
#include "LotteryLayer.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "ZySpriteButton.h"
#include "Zy_Utils.h"

#include "cocostudio/CocoStudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// Whether two boxes share more than a hair.
bool overlap(const Rect& a, const Rect& b) {
    const float wide = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float high = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return wide > 0.5f && high > 0.5f;
}

Rect merged(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 && a.size.height <= 0) {
        return b;
    }
    Rect box = a;
    box.merge(b);
    return box;
}

// The screen box of what a node shows: the drawn pixels of its sprites (an armature's bones carry
// theirs) at every depth, hidden branches left out.
Rect shownBox(Node* node, fwtest::Pictures& pictures) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
        return Rect::ZERO;
    }
    Rect box;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        box = fwtest::drawnBox(sprite, pictures);
    }
    for (Node* child : node->getChildren()) {
        const Rect below = shownBox(child, pictures);
        if (below.size.width > 0 || below.size.height > 0) {
            box = merged(box, below);
        }
    }
    return box;
}

class LessonPlaceTest : public guidetest::GuideScreensTest {
protected:
    void SetUp() override {
        GuideScreensTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* key : {"k6", "k7", "k8", "k9"}) {
            utils->setIntegerForKey(key, 15); // no lesson of the screens' own comes up meanwhile
        }
    }

    // The level's battle, built, with what comes up at its start taken away.
    GameLayer* enterBattle(int level) {
        utils->setCurLevel(level);
        if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) != 1) {
            return nullptr;
        }
        auto* battle = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
        for (int frame = 0; battle != nullptr && !battle->isBuilt() && frame < 120; ++frame) {
            runFrames(1);
        }
        if (battle == nullptr || !battle->isBuilt()) {
            return nullptr;
        }
        while (GuideLayer* lesson = guidetest::findDescendant<GuideLayer>(battle)) {
            lesson->removeFromParent();
        }
        return battle;
    }

    // The step shown on the parent, once it has come into its place: the box of its bar and its "i".
    Rect tipBox(Node* parent, int step, int z) {
        GuideLayer* tip = GuideLayer::create(step);
        EXPECT_NE(tip, nullptr) << step;
        if (tip == nullptr) {
            return Rect::ZERO;
        }
        parent->addChild(tip, z);
        runFor(1.0f);
        Node* line = tip->getLine();
        EXPECT_NE(line, nullptr) << step;
        const Rect box = line != nullptr ? shownBox(line, pictures) : Rect::ZERO;
        tip->removeFromParent();
        utils->setBattlePause(false);
        return box;
    }

    // What the level's monsters show around the point of the road they stand on: every kind of its
    // waves through its walk, with the bar a hit monster shows over it.
    Rect monsterReach(MapLayer* map, int level) {
        std::set<int> kinds;
        const LevelWaves waves = readLevelWaves(ConfigData::getInstance()->getLevelInfo(level));
        for (const auto* table : {&waves.route1Waves, &waves.otherWaves}) {
            for (const auto& wave : *table) {
                kinds.insert(wave.second.monsters.begin(), wave.second.monsters.end());
            }
        }
        EXPECT_FALSE(kinds.empty()) << "level " << level;
        Rect reach;
        for (const int kind : kinds) {
            BaseMonster* monster = GameManager::getInstance()->createMonster(kind, 1.0f, 0);
            if (monster == nullptr) {
                ADD_FAILURE() << "monster " << kind;
                continue;
            }
            monster->setTile(map->getFirstStart(), map->getEndTile());
            map->addChild(monster, 5);
            monster->setBloodRatio(0.5f);
            for (int frame = 0; frame < 120; ++frame) {
                runFrames(1);
                Rect shown = shownBox(monster, pictures);
                shown.origin -= monster->getParent()->convertToWorldSpace(monster->getPosition());
                reach = merged(reach, shown);
            }
            monster->removeFromParent();
        }
        return reach;
    }

    // The road's cells, and where a monster shows on each stretch between two of its cells' middles.
    std::vector<Rect> roadAndWalkers(MapLayer* map, const Rect& reach) {
        std::vector<TiledDate*> cells = map->getRoadTiles();
        for (TiledDate* end : {map->getFirstStart(), map->getSecondStart(), map->getEndTile()}) {
            if (end != nullptr) {
                cells.push_back(end);
            }
        }
        std::vector<Rect> boxes;
        for (TiledDate* cell : cells) {
            const Vec2 middle = map->convertToWorldSpace(cell->getCentre());
            boxes.emplace_back(middle.x - 35, middle.y - 35, 70, 70);
            for (TiledDate* next : cell->successors()) {
                const Vec2 to = map->convertToWorldSpace(next->getCentre());
                const Rect stretch(
                    std::min(middle.x, to.x) + reach.getMinX(), std::min(middle.y, to.y) + reach.getMinY(),
                    std::abs(to.x - middle.x) + reach.size.width, std::abs(to.y - middle.y) + reach.size.height);
                boxes.push_back(stretch);
            }
        }
        return boxes;
    }

    fwtest::Pictures pictures;
};

TEST_F(LessonPlaceTest, ATipOverTheBattleLeavesTheRoadItsMonstersAndTheTitleBarInSight) {
    struct Case {
        int step;
        int level;
    };
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        for (const Case& c : {Case{204, 101}, Case{603, 103}, Case{602, 105}}) {
            SCOPED_TRACE("step " + std::to_string(c.step) + " in level " + std::to_string(c.level));
            GameLayer* battle = enterBattle(c.level);
            ASSERT_NE(battle, nullptr);
            MapLayer* map = battle->getMap();
            const Rect reach = monsterReach(map, c.level);
            ASSERT_GT(reach.size.height, 40) << "the monsters show";
            const Rect tip = tipBox(battle, c.step, GameLayer::GUIDE_Z);
            ASSERT_GT(tip.size.width, 0);
            for (const Rect& under : roadAndWalkers(map, reach)) {
                EXPECT_FALSE(overlap(tip, under)) << "the tip " << fwtest::describe(tip)
                                                  << " covers the road or a monster there " << fwtest::describe(under);
            }
            Node* titleBar = battle->getChildByTag(GameLayer::TITLE_BAR_TAG);
            ASSERT_NE(titleBar, nullptr);
            const Rect title = shownBox(titleBar, pictures);
            EXPECT_FALSE(overlap(tip, title))
                << fwtest::describe(tip) << " over the title bar " << fwtest::describe(title);
            EXPECT_TRUE(tip.getMinX() >= 0 && tip.getMaxX() <= Director::getInstance()->getWinSize().width &&
                        tip.getMinY() >= 0 && tip.getMaxY() <= 640)
                << fwtest::describe(tip);
        }
    }
}

TEST_F(LessonPlaceTest, TheResultScreensTipLeavesItsStarsGoalsAndButtonsInSight) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        utils->setCurLevel(101);
        GameOverLayer* result = GameOverLayer::create(4, "0");
        ASSERT_NE(result, nullptr);
        Director::getInstance()->getRunningScene()->addChild(result);
        runFor(4.0f); // the stars have landed, the goals are ticked
        std::vector<std::pair<std::string, Node*>> shown;
        for (Node* child : result->getChildren()) {
            const int tag = child->getTag();
            if (dynamic_cast<cocostudio::Armature*>(child) != nullptr) {
                shown.emplace_back("the stars", child);
            } else if (tag >= GameOverLayer::TAG_BACK && tag <= GameOverLayer::TAG_HEROES) {
                shown.emplace_back("button " + std::to_string(tag), child);
            } else if (tag > GameOverLayer::TAG_GOAL_ROW && tag <= GameOverLayer::TAG_GOAL_ROW + 3) {
                shown.emplace_back("goal row " + std::to_string(tag - GameOverLayer::TAG_GOAL_ROW), child);
            }
        }
        ASSERT_GE(shown.size(), 6u) << "the stars, three goals and two buttons";
        const Rect tip = tipBox(result, 311, 5);
        ASSERT_GT(tip.size.width, 0);
        for (const auto& [what, node] : shown) {
            const Rect box = shownBox(node, pictures);
            EXPECT_FALSE(overlap(tip, box))
                << "the tip " << fwtest::describe(tip) << " covers " << what << " " << fwtest::describe(box);
        }
        result->removeFromParent();
        runFrames(1);
    }
}

TEST_F(LessonPlaceTest, TheWheelsLinesCoverNoneOfItsButtons) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        LotteryLayer* wheel = LotteryLayer::create();
        ASSERT_NE(wheel, nullptr);
        Director::getInstance()->getRunningScene()->addChild(wheel);
        runFor(1.0f); // opened
        while (GuideLayer* lesson = guidetest::findDescendant<GuideLayer>(wheel)) {
            lesson->removeFromParent();
        }
        std::vector<ZySpriteButton*> buttons;
        std::function<void(Node*)> collect = [&](Node* node) {
            for (Node* child : node->getChildren()) {
                if (auto* button = dynamic_cast<ZySpriteButton*>(child); button != nullptr && button->isVisible()) {
                    buttons.push_back(button);
                }
                collect(child);
            }
        };
        collect(wheel);
        ASSERT_GE(buttons.size(), 3u) << "spin, exchange and close";
        for (const int step : {706, 708}) {
            SCOPED_TRACE("step " + std::to_string(step));
            GuideLayer* lesson = GuideLayer::create(step);
            ASSERT_NE(lesson, nullptr);
            wheel->addChild(lesson, 160);
            runFor(1.0f);
            // What the line shows: its bar and the speaker beside it (the mask is not a picture).
            std::vector<Rect> parts;
            for (Node* child : lesson->getChildren()) {
                if (dynamic_cast<Sprite*>(child) != nullptr || child == lesson->getLine()) {
                    const Rect shown = shownBox(child, pictures);
                    if (shown.size.width > 0) {
                        parts.push_back(shown);
                    }
                }
            }
            ASSERT_FALSE(parts.empty());
            for (const Rect& part : parts) {
                for (ZySpriteButton* button : buttons) {
                    const Rect box = shownBox(button, pictures);
                    EXPECT_FALSE(overlap(part, box))
                        << "the line's " << fwtest::describe(part) << " covers the button with tag " << button->getTag()
                        << " " << fwtest::describe(box);
                }
            }
            lesson->removeFromParent();
        }
        wheel->removeFromParent();
        runFrames(1);
    }
}

} // namespace
