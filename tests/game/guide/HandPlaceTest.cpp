// Where the tutorial's pointing hand stands, on the built resources at both screen widths: over the
// whole of its poke its drawn pixels cover no word or number of the screen (the build ring's price
// under the button it points at, a level's number beside the level button's middle, a hero's price
// under his portrait; only its finger may lie on one under the point itself), stay on the screen,
// and its fingertip reaches the point the step names. Every
// step that shows the hand in levels 101 to 105, on the level choice and its start dialog, in the
// hero hall and in the research lab is checked at each of its points.
#include "framework/DrawnBox.h"
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "BeforeGameLayer.h"
#include "ChooseLayerMenuItem.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GuideLayer.h"
#include "HandAim.h"
#include "HeroDetailLayer.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "TowerCreateItem.h"
#include "TowerDetailLayer.h"
#include "UnlockNewTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "platform/HeadlessHarness.h"
#include "ui/UIText.h"
#include "ui/UITextAtlas.h"
#include "ui/UITextBMFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// The hand's poke takes 40 frames; a few more see it come round again.
constexpr int POKE_FRAMES = 48;
// The fingertip reaches its point within this distance.
constexpr float FINGERTIP_REACH = 1.5f;
// The finger, up to where the palm begins: the one part of the hand that may lie on a word or number
// under the point itself (a button's price where the player taps it).
constexpr float FINGER_LENGTH = 19;

// The screen boxes of the words and numbers shown in the scene, tutorial steps left out.
void collectFigures(Node* node, std::vector<Rect>& boxes) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible() || child->getDisplayedOpacity() == 0 || dynamic_cast<GuideLayer*>(child) != nullptr) {
            continue;
        }
        if (dynamic_cast<LabelProtocol*>(child) != nullptr || dynamic_cast<ui::Text*>(child) != nullptr ||
            dynamic_cast<ui::TextAtlas*>(child) != nullptr || dynamic_cast<ui::TextBMFont*>(child) != nullptr) {
            boxes.push_back(fwtest::screenBox(child));
        }
        collectFigures(child, boxes);
    }
}

// The screen points of the drawn pixels of what the node shows.
void collectDrawn(Node* node, fwtest::Pictures& pictures, std::vector<Vec2>& points) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        const std::vector<Vec2> drawn = fwtest::drawnPoints(sprite, pictures);
        points.insert(points.end(), drawn.begin(), drawn.end());
    }
    for (Node* child : node->getChildren()) {
        collectDrawn(child, pictures, points);
    }
}

bool within(const Rect& box, const Vec2& point) {
    return point.x > box.getMinX() + 0.5f && point.x < box.getMaxX() - 0.5f && point.y > box.getMinY() + 0.5f &&
           point.y < box.getMaxY() - 0.5f;
}

class HandPlaceTest : public guidetest::GuideScreensTest {
protected:
    void useWidth(bool tablet) {
        GuideScreensTest::useWidth(tablet);
        // No lesson of the screens' own comes up meanwhile.
        utils->setIntegerForKey("k5", 1);
        for (const char* key : {"k6", "k7", "k8", "k9"}) {
            utils->setIntegerForKey(key, 15);
        }
    }

    static void removeLessons() {
        while (GuideLayer* lesson = guidetest::findDescendant<GuideLayer>(Director::getInstance()->getRunningScene())) {
            lesson->removeFromParent();
        }
    }

    // The step shown on the parent, once its hand is out.
    GuideLayer* showStep(Node* parent, int step, int z, int tag = -1) {
        removeLessons();
        GuideLayer* lesson = GuideLayer::create(step);
        EXPECT_NE(lesson, nullptr) << step;
        if (lesson == nullptr) {
            return nullptr;
        }
        parent->addChild(lesson, z, tag);
        for (int frame = 0; frame < 180 && !lesson->isTouchActive(); ++frame) {
            runFrames(1);
        }
        EXPECT_TRUE(lesson->isTouchActive()) << step;
        return lesson;
    }

    // The hand at the lesson's next point, through a whole poke.
    void expectHandClearOfFigures(GuideLayer* lesson) {
        ASSERT_NE(lesson, nullptr);
        ASSERT_FALSE(lesson->getPendingPoints().empty());
        expectHandClearOfFigures([lesson]() { return lesson->getHand(); },
                                 lesson->convertToWorldSpace(lesson->getPendingPoints().front()));
    }

    // The hand that points at the screen point, through a whole poke.
    void expectHandClearOfFigures(const std::function<cocostudio::Armature*()>& handNow, const Vec2& point) {
        SCOPED_TRACE("the point (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")");
        const Size screen = Director::getInstance()->getWinSize();
        float nearest = std::numeric_limits<float>::max();
        int covering = 0;
        int outside = 0;
        std::string first;
        for (int frame = 0; frame < POKE_FRAMES; ++frame) {
            runFrames(1);
            cocostudio::Armature* hand = handNow();
            ASSERT_NE(hand, nullptr);
            ASSERT_TRUE(hand->isVisible());
            std::vector<Rect> figures;
            collectFigures(Director::getInstance()->getRunningScene(), figures);
            std::vector<Vec2> drawn;
            collectDrawn(hand, pictures, drawn);
            ASSERT_FALSE(drawn.empty()) << "the hand shows";
            for (const Vec2& pixel : drawn) {
                nearest = std::min(nearest, pixel.distance(point));
                outside += pixel.x < 0 || pixel.x > screen.width || pixel.y < 0 || pixel.y > screen.height ? 1 : 0;
                for (const Rect& figure : figures) {
                    const bool finger = figure.containsPoint(point) && pixel.distance(point) <= FINGER_LENGTH;
                    if (within(figure, pixel) && !finger) {
                        first = first.empty() ? "the figure " + fwtest::describe(figure) + " at turn " +
                                                    std::to_string(hand->getRotation())
                                              : first;
                        ++covering;
                    }
                }
            }
        }
        EXPECT_EQ(covering, 0) << "pixels of the hand over a word or number: first over " << first;
        EXPECT_EQ(outside, 0) << "pixels of the hand off the screen";
        EXPECT_LE(nearest, FINGERTIP_REACH) << "the fingertip stays away from its point";
    }

    // Touches the lesson's next point as the player does: the hand moves on to the next one.
    void touchPoint(GuideLayer* lesson) {
        ASSERT_FALSE(lesson->getPendingPoints().empty());
        harness->tap(lesson->convertToWorldSpace(lesson->getPendingPoints().front()));
        runFrames(2);
    }

    // The level's battle, started (its dialogs answered), with its own lessons taken away.
    GameLayer* enterBattle(int level) {
        utils->setCurLevel(level);
        if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) != 1) {
            return nullptr;
        }
        auto* battle = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
        for (int frame = 0; battle != nullptr && !battle->isLevelStarted() && frame < 20 * 60; ++frame) {
            answerDialogs(battle);
            runFrames(1);
        }
        if (battle == nullptr || !battle->isLevelStarted()) {
            return nullptr;
        }
        removeLessons();
        utils->setBattlePause(false);
        return battle;
    }
    // The dialogs before a battle: the player starts without an offer and takes a new tower.
    static void answerDialogs(GameLayer* battle) {
        if (auto* before = fwtest::findChild<BeforeGameLayer>(battle)) {
            if (auto* start = dynamic_cast<ZyButton*>(guidetest::findTag(before, BeforeGameLayer::TAG_START))) {
                before->onButton(start);
            }
        }
        if (auto* dialog = fwtest::findChild<UnlockNewTowerLayer>(battle)) {
            if (auto* take = dynamic_cast<ZyButton*>(guidetest::findTag(dialog, UnlockNewTowerLayer::TAG_TAKE))) {
                dialog->onButton(take);
            }
        }
    }

    // Every point of a battle step, in the level's battle.
    void checkBattleStep(GameLayer* battle, int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        GuideLayer* lesson = showStep(battle, step, GameLayer::GUIDE_Z, GameLayer::GUIDE_TAG);
        ASSERT_NE(lesson, nullptr);
        while (!lesson->getPendingPoints().empty() && lesson->getParent() != nullptr) {
            expectHandClearOfFigures(lesson);
            if (lesson->getPendingPoints().size() == 1) {
                break;
            }
            touchPoint(lesson);
        }
        removeLessons();
        utils->setBattlePause(false);
    }

    fwtest::Pictures pictures;
};

// The tutorial turns the hand by a shape of its finger and palm: every drawn pixel of the hand's
// picture, through its whole poke, lies within that shape, so that a clear turn of the shape is a
// clear turn of the picture.
TEST_F(HandPlaceTest, TheHandsPictureLiesWithinTheShapeItIsTurnedBy) {
    useWidth(false);
    GuideLayer* lesson = showStep(Director::getInstance()->getRunningScene(), 104, 160);
    ASSERT_NE(lesson, nullptr);
    const HandAim::Shape shape = GuideLayer::handShape();
    int beyond = 0;
    std::string first;
    for (int frame = 0; frame < POKE_FRAMES; ++frame) {
        runFrames(1);
        cocostudio::Armature* hand = lesson->getHand();
        ASSERT_NE(hand, nullptr);
        std::vector<Vec2> drawn;
        collectDrawn(hand, pictures, drawn);
        ASSERT_FALSE(drawn.empty());
        for (const Vec2& pixel : drawn) {
            // Around the fingertip, unturned, at the scale the hand is shown.
            const Vec2 local =
                (hand->convertToNodeSpace(pixel) - hand->getAnchorPointInPoints()) * GuideLayer::HAND_SCALE;
            const Vec2 along(0, std::min(std::max(local.y, shape.fingerBase.y), shape.fingerTip.y));
            const bool inPalm = shape.palm.containsPoint(local);
            const bool inFinger = local.distance(along) <= shape.fingerRadius + 0.5f;
            if (!inPalm && !inFinger) {
                first = first.empty() ? "(" + std::to_string(local.x) + ", " + std::to_string(local.y) + ")" : first;
                ++beyond;
            }
        }
    }
    EXPECT_EQ(beyond, 0) << "pixels of the hand outside its shape, first at " << first;
}

TEST_F(HandPlaceTest, OnTheLevelChoiceTheHandLeavesTheLevelsNumberAndTheStartButtonInSight) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, -1), 1);
        runFor(3.0f); // the chapter has zoomed in
        Layer* choice = LayerManager::getInstance()->getCurrentLayer();
        ASSERT_NE(choice, nullptr);
        {
            SCOPED_TRACE("step 104, level 1's button");
            expectHandClearOfFigures(showStep(choice, 104, 160));
        }
        removeLessons();
        utils->setCurLevel(101);
        ChooseLayerMenuItem::openStartDialog();
        runFor(1.5f); // the dialog has dropped in
        {
            SCOPED_TRACE("step 105, the start dialog's Start");
            expectHandClearOfFigures(showStep(choice, 105, 160));
        }
        removeLessons();
    }
}

TEST_F(HandPlaceTest, InTheFirstBattlesTheHandLeavesThePricesAndTheHeroesBarsInSight) {
    struct Case {
        int level;
        std::vector<int> steps;
    };
    // The spot and the build ring's first tower, the hero's button and a spot (101); the hero's
    // portrait (102); the log (104).
    const std::vector<Case> cases = {{101, {202, 203}}, {102, {302, 307}}, {104, {506}}};
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        for (const Case& c : cases) {
            SCOPED_TRACE("level " + std::to_string(c.level));
            GameLayer* battle = enterBattle(c.level);
            ASSERT_NE(battle, nullptr);
            for (const int step : c.steps) {
                checkBattleStep(battle, step);
                if (step == 202) {
                    EXPECT_NE(fwtest::findChild<TowerCreateItem>(battle->getMap()), nullptr)
                        << "the spot's tap opened the build ring under the hand";
                }
            }
            GameManager::getInstance()->reset();
            runEmptyScene();
        }
    }
}

TEST_F(HandPlaceTest, InTheHeroHallAndTheResearchLabTheHandLeavesTheirFiguresInSight) {
    struct Case {
        const char* name;
        std::function<Node*()> open;
        std::vector<int> steps;
    };
    const std::vector<Case> cases = {
        {"hero hall", []() -> Node* { return HeroDetailLayer::create(); }, {207}},
        {"research lab", []() -> Node* { return TowerDetailLayer::create(); }, {411, 412}},
    };
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        utils->setPigCoins(36500);
        utils->setCoins(1280);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Node* screen = c.open();
            ASSERT_NE(screen, nullptr);
            Director::getInstance()->getRunningScene()->addChild(screen, 22);
            runFor(2.0f); // its buttons have come in
            for (const int step : c.steps) {
                SCOPED_TRACE("step " + std::to_string(step));
                GuideLayer* lesson = showStep(screen, step, 160);
                ASSERT_NE(lesson, nullptr);
                expectHandClearOfFigures(lesson);
                if (lesson->getPendingPoints().size() > 1) {
                    touchPoint(lesson);
                    expectHandClearOfFigures(lesson);
                }
            }
            removeLessons();
            screen->removeFromParent();
            runFrames(1);
        }
    }
}

// The battle's own hint, from level 107 on, points at a hero who is not on the map with the
// tutorial's hand: turned as the tutorial turns it, it leaves the hero's price in sight.
TEST_F(HandPlaceTest, TheIdleHeroHintLeavesTheHerosPriceInSight) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        useWidth(tablet);
        GameLayer* battle = enterBattle(107);
        ASSERT_NE(battle, nullptr);
        auto hint = [battle]() {
            return dynamic_cast<cocostudio::Armature*>(battle->getChildByTag(GameLayer::HINT_HAND_TAG));
        };
        // The check runs every second and points on its 31st call.
        for (int call = 0; call < 40 && hint() == nullptr; ++call) {
            battle->checkIdleHeroes(1.0f);
        }
        ASSERT_NE(hint(), nullptr) << "no hint at an idle hero";
        const Vec2 point = battle->convertToWorldSpace(hint()->getPosition());
        ZyButton* hero = battle->getHudButton(11);
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(fwtest::screenBox(hero).containsPoint(point)) << "the hint points at the first hero";
        runFor(0.3f); // faded in
        expectHandClearOfFigures(hint, point);
        GameManager::getInstance()->reset();
        runEmptyScene();
    }
}

} // namespace
