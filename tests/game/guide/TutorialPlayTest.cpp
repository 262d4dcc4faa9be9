// The tutorial of levels 101 and 102 played end to end in the real battle scene on the built
// resources: the battle opens the first step at the level start, the chain runs step after step
// in the same place, the touch points lie on the controls the player really operates (a spot and
// the build ring, the hero button and a spot), the progress keys are written so that nothing
// repeats, and closing the first line of level 102 builds the level's waiting towers.
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "BaseBarrier.h"
#include "BaseFort.h"
#include "BeforeGameLayer.h"
#include "ChooseLayer.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameOverLayer.h"
#include "GuideBase.h"
#include "GuideData.h"
#include "GuideLayer.h"
#include "HeroDetailLayer.h"
#include "LayerManager.h"
#include "LotteryLayer.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TowerCreateItem.h"
#include "TowerDetailLayer.h"
#include "TowerGradeItem.h"
#include "UnlockNewTowerLayer.h"
#include "ZyButton.h"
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

class TutorialPlayTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        guidetest::loadSharedArmatures();
        utils = Zy_Utils::getInstance();
        runEmptyScene();
    }
    void TearDown() override {
        GameManager::getInstance()->reset();
        FrameworkTest::TearDown();
    }

    // Frames of 1/60 s until the condition holds; false after the given seconds.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) {
                return true;
            }
            harness->step();
        }
        return done();
    }

    // Enters the level's battle and runs until its scene is built (the dialogs before it open).
    bool enterBattleScene(int level) {
        utils->setCurLevel(level);
        if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) != 1) {
            return false;
        }
        battle = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
        return battle != nullptr && runUntil([this]() { return battle->isBuilt(); }, 2);
    }
    // Enters the level's battle and runs its countdown to the level start.
    bool enterBattle(int level) {
        utils->setCurLevel(level);
        if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) != 1) {
            return false;
        }
        battle = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
        return battle != nullptr && runUntil(
                                        [this]() {
                                            takeNewTower();
                                            return battle->isLevelStarted();
                                        },
                                        20);
    }
    // The dialogs before a battle: the player starts without an offer and takes a new tower.
    void takeNewTower() {
        if (auto* before = fwtest::findChild<BeforeGameLayer>(battle)) {
            if (auto* start = dynamic_cast<ZyButton*>(guidetest::findTag(before, BeforeGameLayer::TAG_START))) {
                before->onButton(start);
            }
        }
        if (auto* dialog = fwtest::findChild<UnlockNewTowerLayer>(battle)) {
            if (auto* take = dynamic_cast<ZyButton*>(dialog->getChildByTag(UnlockNewTowerLayer::TAG_TAKE))) {
                dialog->onButton(take);
            } else if (Node* found = guidetest::findTag(dialog, UnlockNewTowerLayer::TAG_TAKE)) {
                dialog->onButton(dynamic_cast<ZyButton*>(found));
            }
        }
    }

    // The tutorial step the battle shows: the newest under the tutorial's tag (a step that is leaving
    // may still be moving out beneath it), or 0.
    GuideLayer* guide() {
        GuideLayer* newest = nullptr;
        for (Node* child : battle->getChildren()) {
            if (child->getTag() == GameLayer::GUIDE_TAG && dynamic_cast<GuideLayer*>(child) != nullptr) {
                newest = static_cast<GuideLayer*>(child);
            }
        }
        return newest;
    }
    int shownStep() {
        GuideLayer* shown = guide();
        return shown != nullptr ? shown->getGuide()->getId() : 0;
    }

    // A story line or a hint frame is answered by a tap once it has shown; the step has left 0.5 s later.
    void answerStep(int step) {
        ASSERT_EQ(shownStep(), step);
        runFor(0.7f);
        harness->tap(Vec2(600, 600));
        runFor(0.5f);
    }
    // A pointing step is answered by touching its points where the player sees them, once it is ready.
    void touchPoints(int step) {
        ASSERT_EQ(shownStep(), step);
        GuideLayer* pointing = guide();
        ASSERT_TRUE(runUntil([pointing]() { return pointing->isTouchActive(); }, 3));
        while (shownStep() == step && !pointing->getPendingPoints().empty()) {
            const Vec2 point = pointing->convertToWorldSpace(pointing->getPendingPoints().front());
            harness->tap(point);
            runFor(0.1f);
        }
    }
    // The player places a hero: its button in the foot bar, then the first free tower spot.
    void placeHero(int type) {
        Node* footBar = battle->getChildByTag(GameLayer::FOOT_BAR_TAG);
        guidetest::tapNode(*harness, footBar != nullptr ? footBar->getChildByTag(type) : nullptr);
        MapLayer* map = battle->getMap();
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 13; ++column) {
                TiledDate* cell = map->getTile(column, row);
                if (cell != nullptr && cell->getKind() == TILE_KIND_FREE) {
                    harness->tap(map->convertToWorldSpace(MapLayer::cellCentre(column, row)));
                    runFrames(2);
                    return;
                }
            }
        }
    }
    // Nail guns on every free spot, so that the battle lasts while the tutorial is looked at.
    void defendEveryFreeSpot() {
        MapLayer* map = battle->getMap();
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 13; ++column) {
                TiledDate* cell = map->getTile(column, row);
                if (cell != nullptr && cell->getKind() == TILE_KIND_FREE) {
                    map->buildTower(Vec2(static_cast<float>(column), static_cast<float>(row)), 1, 0, 1);
                }
            }
        }
    }
    // The pointing hands the player sees anywhere on the screen (the tutorial's and the battle's hints).
    static void collectHands(Node* node, std::vector<Node*>& hands) {
        for (Node* child : node->getChildren()) {
            if (!child->isVisible()) {
                continue;
            }
            auto* armature = dynamic_cast<cocostudio::Armature*>(child);
            if (armature != nullptr && armature->getName() == "UI_animation3" &&
                armature->getAnimation()->getCurrentMovementID().compare(0, 4, "hand") == 0 &&
                armature->getDisplayedOpacity() > 0) {
                hands.push_back(armature);
            }
            collectHands(child, hands);
        }
    }
    std::vector<Node*> visibleHands() {
        std::vector<Node*> hands;
        collectHands(Director::getInstance()->getRunningScene(), hands);
        return hands;
    }

    // The first free tower spot whose centre satisfies the condition (in the scene), or (-1, -1).
    Vec2 freeSpot(const std::function<bool(const Vec2& centre)>& fits = nullptr) {
        MapLayer* map = battle->getMap();
        for (int row = 0; row < 7; ++row) {
            for (int column = 1; column < 12; ++column) {
                TiledDate* cell = map->getTile(column, row);
                const Vec2 centre = spotCentre(column, row);
                if (cell != nullptr && cell->getKind() == TILE_KIND_FREE && (!fits || fits(centre))) {
                    return Vec2(static_cast<float>(column), static_cast<float>(row));
                }
            }
        }
        return Vec2(-1, -1);
    }
    Vec2 spotCentre(int column, int row) {
        return battle->getMap()->convertToWorldSpace(MapLayer::cellCentre(column, row));
    }
    Vec2 spotCentre(const Vec2& spot) { return spotCentre(static_cast<int>(spot.x), static_cast<int>(spot.y)); }
    // The player taps a free spot and then the build ring's first tower, as a player builds.
    void buildThroughTheRing(const Vec2& spot) {
        harness->tap(spotCentre(spot));
        runFrames(1);
        auto* ring = fwtest::findChild<TowerCreateItem>(battle->getMap());
        ASSERT_NE(ring, nullptr) << "the spot's tap opened the build ring";
        ASSERT_FALSE(ring->getButtons().empty());
        Node* first = ring->getButtons().front();
        harness->tap(ring->convertToWorldSpace(first->getPosition()));
        runFrames(1);
    }

    BaseFort* towerOn(int column, int row) {
        TiledDate* cell = battle->getMap()->getTile(column, row);
        return cell != nullptr ? dynamic_cast<BaseFort*>(cell->getOccupant()) : nullptr;
    }

    // The node's box on the screen.
    static Rect worldBox(Node* node) {
        return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()),
                                        node->getNodeToWorldAffineTransform());
    }
    // Every button of the battle's title and foot bars (hero buttons, the king's button, speed, pause,
    // resume and menu), whether it answers now or in a later level.
    std::vector<ZyButton*> hudButtons() {
        std::vector<ZyButton*> buttons;
        for (int bar : {GameLayer::TITLE_BAR_TAG, GameLayer::FOOT_BAR_TAG}) {
            if (Node* node = battle->getChildByTag(bar)) {
                for (Node* child : node->getChildren()) {
                    if (auto* button = dynamic_cast<ZyButton*>(child)) {
                        buttons.push_back(button);
                    }
                }
            }
        }
        return buttons;
    }

    // Holds a node alive for the scope.
    struct Kept {
        explicit Kept(Ref* kept) : ref(kept) { ref->retain(); }
        ~Kept() { ref->release(); }
        Kept(const Kept&) = delete;
        Kept& operator=(const Kept&) = delete;
        Ref* ref;
    };

    Zy_Utils* utils = nullptr;
    GameLayer* battle = nullptr;
};

TEST_F(TutorialPlayTest, Level101TeachesBuildingATowerAndPlacingTheHero) {
    ASSERT_TRUE(enterBattle(101));
    EXPECT_EQ(shownStep(), 201);
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 1);
    EXPECT_TRUE(utils->isBattlePause()) << "the battle waits for the tutorial";

    answerStep(201);
    EXPECT_EQ(shownStep(), 202) << "the chain goes on in the same place";
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 2);

    int goldBefore = utils->getBattleGold();
    touchPoints(202);
    BaseFort* tower = towerOn(3, 2);
    ASSERT_NE(tower, nullptr) << "the two points are the spot and the build ring's first tower";
    EXPECT_EQ(tower->getType(), 1);
    EXPECT_EQ(utils->getBattleGold(), goldBefore) << "a tower the tutorial builds is free";
    runFor(0.2f);
    EXPECT_EQ(shownStep(), 0);
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 4);
    EXPECT_FALSE(utils->isBattlePause());

    // The second wave, then the hero's turn.
    ASSERT_TRUE(runUntil([this]() { return shownStep() == 203; }, 90)) << "step 203 comes 9 s after wave 2";
    EXPECT_EQ(utils->getIntegerForKey("k6", 0), 5);
    goldBefore = utils->getBattleGold();
    touchPoints(203);
    EXPECT_NE(GameManager::getInstance()->findHeroTower(11), nullptr) << "the hero button, then a free spot";
    // The step has left when the spot's tap reaches the map (its next step waits for the placement):
    // the hero the lesson gives is free all the same.
    EXPECT_EQ(utils->getBattleGold(), goldBefore) << "the tutorial's hero is free";
    EXPECT_EQ(shownStep(), 204);
    // The tip on the hero's energy takes no tap beside its bar: one on the tutorial's tower opens its
    // ring, and the tip leaves by itself, letting the battle go on.
    runFor(0.5f);
    harness->tap(battle->getMap()->convertToWorldSpace(MapLayer::cellCentre(3, 2)));
    runFrames(2);
    EXPECT_NE(fwtest::findChild<TowerGradeItem>(battle->getMap()), nullptr) << "the tap reached the tower";
    EXPECT_EQ(shownStep(), 204);
    ASSERT_TRUE(runUntil([this]() { return shownStep() == 0; }, 4));
    EXPECT_FALSE(utils->isBattlePause());
}

// Played through as a newcomer plays it: one pointing hand at a time, and no hint at the heroes'
// buttons before the tutorial lets the hero be placed (until then the buttons ignore taps).
TEST_F(TutorialPlayTest, Level101PointsWithOneHandAtATimeAndOnlyAtWhatAnswers) {
    constexpr int HERO_HINT_TAG = 11111; // the battle's hand at an idle hero's button
    ASSERT_TRUE(enterBattle(101));
    answerStep(201);
    touchPoints(202);
    bool heroTaught = false;
    float twoHandsAt = -1;       // the first moment with two hands, if any
    float heroButtonHandAt = -1; // the first hint at a hero's button before 203, if any
    for (int frame = 0; frame < 150 * 60 && !battle->isBattleOver(); ++frame) {
        const int step = shownStep();
        if (step == 203) {
            heroTaught = true;
            touchPoints(203);
        }
        const std::vector<Node*> hands = visibleHands();
        if (hands.size() > 1 && twoHandsAt < 0) {
            twoHandsAt = frame / 60.0f;
        }
        for (Node* hand : hands) {
            if (!heroTaught && hand->getTag() == HERO_HINT_TAG && heroButtonHandAt < 0) {
                heroButtonHandAt = frame / 60.0f;
            }
        }
        harness->step();
    }
    EXPECT_LT(twoHandsAt, 0) << "two hands at " << twoHandsAt << " s of the battle";
    EXPECT_LT(heroButtonHandAt, 0) << "a hand at the hero's button at " << heroButtonHandAt
                                   << " s, before the hero may be placed";
    EXPECT_TRUE(heroTaught);
}

// A hint of the battle (the king's hand, the idle hero's hand) gives way to a tutorial step that
// opens, and none comes while a step is shown.
TEST_F(TutorialPlayTest, TheBattlesHintHandsGiveWayToTheTutorial) {
    utils->setIntegerForKey("k6", 15);
    ASSERT_TRUE(enterBattle(101));
    battle->showTip(TIP_HAND_GUIDE, Vec2(500, 45));
    runFor(0.5f);
    ASSERT_EQ(visibleHands().size(), 1u) << "the king's hand";
    battle->showGuide(203);
    runFor(1.5f);
    EXPECT_EQ(visibleHands().size(), 1u) << "only the step's hand";
    for (int tip : {TIP_HAND_GUIDE, TIP_HAND_POINTER}) {
        battle->showTip(tip, Vec2(300, 300));
        runFor(0.5f);
        EXPECT_EQ(visibleHands().size(), 1u) << "tip " << tip;
    }
}

TEST_F(TutorialPlayTest, TheTutorialOfLevel101RunsOnce) {
    utils->setIntegerForKey("k6", 5);
    ASSERT_TRUE(enterBattle(101));
    EXPECT_EQ(shownStep(), 0);
    EXPECT_FALSE(utils->isBattlePause());
}

// A hero's first full bar changes his form, the next one in his second form unleashes his special
// attack: each lesson points at the hero's portrait in the foot bar, the one control that answers,
// so the player's tap does what the step says.
TEST_F(TutorialPlayTest, Level102TeachesTheChangeOfFormThenTheSpecialAttack) {
    utils->setIntegerForKey("k6", 15);
    ASSERT_TRUE(enterBattle(102));
    EXPECT_EQ(shownStep(), 301);
    EXPECT_EQ(utils->getIntegerForKey("k7", 0), 1);
    answerStep(301);
    EXPECT_EQ(battle->getMap()->getPendingPresetTowerCount(), 0) << "the first line's tap builds the waiting towers";
    EXPECT_EQ(shownStep(), 0);
    EXPECT_FALSE(utils->isBattlePause());

    BaseFort* hero = GameManager::getInstance()->findHeroTower(11);
    if (hero == nullptr) {
        placeHero(11);
        hero = GameManager::getInstance()->findHeroTower(11);
    }
    ASSERT_NE(hero, nullptr);
    defendEveryFreeSpot();
    runFor(2.0f); // the hero has come down on its spot
    // Full energy (from kills, in a real battle) opens the change of form's hint.
    hero->addEnergy(100);
    hero->addEnergy(100); // a kill while the bar is full does not open the hint again
    runFrames(2);
    EXPECT_EQ(shownStep(), 302);
    touchPoints(302);
    EXPECT_TRUE(hero->getState() == FORT_STATE_TRANSFORMING || hero->getState() == FORT_STATE_PARTNER)
        << "the portrait's tap changed his form, state " << hero->getState();
    EXPECT_EQ(shownStep(), 303);
    EXPECT_EQ(utils->getIntegerForKey("k7", 0), 2);
    answerStep(303);
    EXPECT_EQ(shownStep(), 0);

    // The third wave fills the hero in his second form: the special attack's line and hint.
    ASSERT_TRUE(runUntil([this]() { return shownStep() == 306; }, 120)) << "step 306 comes 8 s after wave 3";
    EXPECT_EQ(hero->getState(), FORT_STATE_PARTNER_FULL);
    answerStep(306);
    EXPECT_EQ(shownStep(), 307);
    EXPECT_EQ(utils->getIntegerForKey("k7", 0), 4);
    touchPoints(307);
    EXPECT_EQ(hero->getState(), FORT_STATE_PARTNER) << "the portrait's tap unleashed the attack";
    // The step is gone at once: the attack plays in front of the player, the battle running.
    runFor(0.2f);
    EXPECT_EQ(shownStep(), 0);
    EXPECT_GT(utils->getSkillFreeze(), 0) << "the special attack is still playing";
    EXPECT_FALSE(utils->isBattlePause());
}

// With a modest defence the hero's bar, which starts nearly full, fills in the first waves: the
// change of form is taught before the third wave's refill.
TEST_F(TutorialPlayTest, Level102sHeroIsFullBeforeTheThirdWave) {
    utils->setIntegerForKey("k6", 15);
    ASSERT_TRUE(enterBattle(102));
    answerStep(301);
    battle->getMap()->buildTower(Vec2(2, 1), 1, 0, 1);
    battle->getMap()->buildTower(Vec2(10, 2), 1, 0, 1);
    ASSERT_TRUE(runUntil([this]() { return shownStep() != 0; }, 60));
    EXPECT_EQ(shownStep(), 302);
}

// A third wave that comes before the hero's first full bar fills it: that opens the change of form's
// lesson, and the special attack's lesson, which needs the second form, does not come on top of it.
TEST_F(TutorialPlayTest, TheThirdWavesRefillOfAFirstFormHeroTeachesOnlyTheChangeOfForm) {
    utils->setIntegerForKey("k6", 15);
    ASSERT_TRUE(enterBattle(102));
    answerStep(301);
    ASSERT_NE(GameManager::getInstance()->findHeroTower(11), nullptr);
    utils->setBattlePause(true); // no kill fills the bar before the refill
    battle->updateMonsterInfo(5, 3, 0, 0);
    runFor(8.5f);
    EXPECT_EQ(shownStep(), 302);
    int steps = 0;
    for (Node* child : battle->getChildren()) {
        steps += dynamic_cast<GuideLayer*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(steps, 1);
}

// Level 110's chain: its first line does not build the waiting hero, its third (903) does.
TEST_F(TutorialPlayTest, OnlyTheLinesThatSaySoBuildTheWaitingTowers) {
    for (const char* key : {"k6", "k7", "k8", "k9", "k_2"}) {
        utils->setIntegerForKey(key, 15);
    }
    utils->unlockLevel(110);
    ASSERT_TRUE(enterBattle(110));
    ASSERT_EQ(shownStep(), 901);
    const int waiting = battle->getMap()->getPendingPresetTowerCount();
    ASSERT_GT(waiting, 0);
    answerStep(901);
    EXPECT_EQ(battle->getMap()->getPendingPresetTowerCount(), waiting);
    answerStep(902);
    answerStep(903);
    EXPECT_EQ(battle->getMap()->getPendingPresetTowerCount(), 0);
    runFrames(2);
    EXPECT_NE(GameManager::getInstance()->findHeroTower(13), nullptr);
}

TEST_F(TutorialPlayTest, ClosingTheFirstLineOfLevel104BuildsItsWaitingHero) {
    for (const char* key : {"k6", "k7", "k8"}) {
        utils->setIntegerForKey(key, 15);
    }
    ASSERT_TRUE(enterBattle(104));
    EXPECT_EQ(shownStep(), 501);
    ASSERT_GT(battle->getMap()->getPendingPresetTowerCount(), 0);
    EXPECT_EQ(GameManager::getInstance()->findHeroTower(12), nullptr);
    answerStep(501);
    EXPECT_EQ(battle->getMap()->getPendingPresetTowerCount(), 0);
    runFrames(2);
    EXPECT_NE(GameManager::getInstance()->findHeroTower(12), nullptr);
    EXPECT_EQ(shownStep(), 0) << "the lesson on a tower's ring waits for a tower";
}

// A lesson opens between the player's actions: one that comes due while the player is choosing on
// the map (a ring open, a hero waiting for its spot) waits, the player's next tap does what it was
// meant for, and the lesson opens once the choice is over.
TEST_F(TutorialPlayTest, ALessonDueWhileThePlayerChoosesOnTheMapWaitsUntilTheChoiceIsMade) {
    struct Case {
        const char* choice;
        std::function<void(const Vec2& spot)> begin;  // the tap that starts the choice
        std::function<void(const Vec2& spot)> finish; // the tap that makes it
        std::function<bool(const Vec2& spot)> done;   // what the second tap did
    };
    const Case cases[] = {
        {"the build ring", [this](const Vec2& spot) { harness->tap(spotCentre(spot)); },
         [this](const Vec2&) {
             auto* ring = fwtest::findChild<TowerCreateItem>(battle->getMap());
             ASSERT_NE(ring, nullptr);
             harness->tap(ring->convertToWorldSpace(ring->getButtons().front()->getPosition()));
         },
         [this](const Vec2& spot) { return towerOn(static_cast<int>(spot.x), static_cast<int>(spot.y)) != nullptr; }},
        {"the upgrade ring",
         [this](const Vec2& spot) {
             battle->getMap()->buildTower(spot, 1, 0, 1);
             harness->tap(spotCentre(spot));
         },
         [this](const Vec2&) {
             auto* ring = fwtest::findChild<TowerGradeItem>(battle->getMap());
             ASSERT_NE(ring, nullptr);
             for (Node* button : ring->getChildren()) {
                 if (button->getTag() >= 1 && button->getTag() <= TowerGradeItem::SALE_TAG_BASE) {
                     harness->tap(ring->convertToWorldSpace(button->getPosition()));
                     return;
                 }
             }
             FAIL() << "no upgrade button";
         },
         [this](const Vec2& spot) {
             BaseFort* tower = towerOn(static_cast<int>(spot.x), static_cast<int>(spot.y));
             return tower != nullptr && tower->getLevel() == 2;
         }},
        {"a hero waiting for its spot",
         [this](const Vec2&) {
             Node* footBar = battle->getChildByTag(GameLayer::FOOT_BAR_TAG);
             guidetest::tapNode(*harness, footBar != nullptr ? footBar->getChildByTag(11) : nullptr);
         },
         [this](const Vec2& spot) { harness->tap(spotCentre(spot)); },
         [](const Vec2&) { return GameManager::getInstance()->findHeroTower(11) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        GameManager::getInstance()->reset();
        runEmptyScene();
        utils->setIntegerForKey("k6", 15);
        utils->setHeroUnlocked(11, 1);
        ASSERT_TRUE(enterBattle(101));
        utils->setBattleGold(5000);
        const Vec2 spot = freeSpot();
        ASSERT_GE(spot.x, 0);
        c.begin(spot);
        runFrames(2);
        ASSERT_TRUE(battle->getMap()->isPlayerChoosing());

        EXPECT_TRUE(battle->showGuide(203));
        runFor(1.0f);
        EXPECT_EQ(shownStep(), 0) << "the lesson waits";
        EXPECT_FALSE(utils->isBattlePause()) << "and holds nothing while it waits";
        c.finish(spot);
        EXPECT_TRUE(c.done(spot)) << "the tap did what the player meant";
        runFrames(2);
        EXPECT_FALSE(battle->getMap()->isPlayerChoosing());
        EXPECT_EQ(shownStep(), 203) << "the lesson opens once the choice is made";
        EXPECT_TRUE(utils->isBattlePause());
    }
}

// Level 104's lesson on upgrading and selling comes once there is a tower to upgrade: not over the
// empty field when the first line closes, but after the player's first tower, its ring closed.
TEST_F(TutorialPlayTest, Level104sUpgradeLessonWaitsForTheFirstTower) {
    for (const char* key : {"k6", "k7", "k8"}) {
        utils->setIntegerForKey(key, 15);
    }
    ASSERT_TRUE(enterBattle(104));
    answerStep(501);
    ASSERT_FALSE(battle->getMap()->hasUpgradableTower()) << "only the waiting hero came";
    EXPECT_EQ(shownStep(), 0);
    EXPECT_FALSE(utils->isBattlePause()) << "the battle goes on while the lesson waits";
    runFor(3.0f);
    EXPECT_EQ(shownStep(), 0);

    const int gold = utils->getBattleGold();
    const Vec2 spot = freeSpot();
    ASSERT_GE(spot.x, 0);
    buildThroughTheRing(spot);
    ASSERT_NE(towerOn(static_cast<int>(spot.x), static_cast<int>(spot.y)), nullptr);
    EXPECT_LT(utils->getBattleGold(), gold) << "no lesson was shown: the tower is paid for";
    runFrames(2);
    EXPECT_EQ(shownStep(), 502);
    answerStep(502);
    EXPECT_EQ(shownStep(), 503) << "the chain goes on";
}

// The tip on the hero's energy, at the top of the battle, lets taps beside it through; a tap on its
// bar closes it and ends there, even over a free spot of the map.
TEST_F(TutorialPlayTest, TheTapThatClosesALessonsTipDoesNotReachTheMap) {
    utils->setIntegerForKey("k6", 15);
    ASSERT_TRUE(enterBattle(101));
    ASSERT_TRUE(battle->showGuide(204));
    runFor(0.5f);
    GuideLayer* line = guide();
    ASSERT_NE(line, nullptr);
    Node* bar = line->getChildByTag(GuideLayer::BAR_TAG);
    ASSERT_NE(bar, nullptr);
    // A point in the middle of the bar's height, straight above or below a free spot's middle and
    // inside that spot's cell.
    const float barMiddle = worldBox(bar).getMidY();
    const auto onBarAndSpot = [bar, barMiddle](const Vec2& centre) {
        return worldBox(bar).containsPoint(Vec2(centre.x, barMiddle)) && std::abs(barMiddle - centre.y) < 35;
    };
    const Vec2 spot = freeSpot(onBarAndSpot);
    ASSERT_GE(spot.x, 0) << "a free spot lies under the bar";
    harness->tap(Vec2(spotCentre(spot).x, barMiddle));
    runFrames(2);
    EXPECT_EQ(fwtest::findChild<TowerCreateItem>(battle->getMap()), nullptr) << "no build ring opened";
    EXPECT_FALSE(utils->isBattlePause());
    runFor(0.5f); // the tip slides away
    EXPECT_EQ(shownStep(), 0) << "the tap closed the tip";
}

// Level 105's first visit: the boosts' dialog with Vastokrag's line over it, then the tip on boosts,
// which stands clear of the dialog's Start button. One tap on Start starts the countdown.
TEST_F(TutorialPlayTest, Level105StartsWithOneTapBesideTheLessonsTip) {
    for (const char* key : {"k6", "k7", "k8", "k9"}) {
        utils->setIntegerForKey(key, 15);
    }
    ASSERT_TRUE(enterBattleScene(105));
    auto* before = fwtest::findChild<BeforeGameLayer>(battle);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(shownStep(), 601);
    answerStep(601);
    ASSERT_EQ(shownStep(), 602);
    runFor(0.3f); // the tip has come down into place
    Node* bar = guide()->getChildByTag(GuideLayer::BAR_TAG);
    Node* start = guidetest::findTag(before, BeforeGameLayer::TAG_START);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(start, nullptr);
    const Vec2 onStart =
        start->convertToWorldSpace(Vec2(start->getContentSize().width * 0.7f, start->getContentSize().height / 2));
    EXPECT_FALSE(worldBox(bar).intersectsRect(worldBox(start))) << "the tip stands clear of the Start button";

    harness->tap(onStart);
    runFor(0.5f);
    EXPECT_FALSE(utils->isUnlockPause()) << "the dialog let the countdown begin";
    EXPECT_EQ(fwtest::findChild<BeforeGameLayer>(battle), nullptr) << "the dialog closed";
    EXPECT_TRUE(runUntil([this]() { return battle->isLevelStarted(); }, 6));
}

// Level 104's lesson on obstacles points at the log on (8, 5) while it stands (the tap there marks it
// as the towers' target); a player whose towers destroyed it before the lesson came is not shown a
// pointer at the empty spot it left (whose tap would open a build ring): the lesson goes on with what
// destroyed obstacles drop.
TEST_F(TutorialPlayTest, Level104sObstacleLessonPointsOnlyAtAStandingObstacle) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the log destroyed before the lesson" : "the log standing");
        GameManager::getInstance()->reset();
        runEmptyScene();
        for (const char* key : {"k6", "k7", "k8"}) {
            utils->setIntegerForKey(key, 15);
        }
        utils->setIntegerForKey("k9", 0);
        ASSERT_TRUE(enterBattle(104));
        answerStep(501);
        const Vec2 spot = freeSpot();
        ASSERT_GE(spot.x, 0);
        buildThroughTheRing(spot);
        runFrames(2);
        ASSERT_EQ(GameManager::getInstance()->getBarriers().size(), 1u);
        BaseBarrier* log = GameManager::getInstance()->getBarriers().front();
        if (destroyed) {
            log->hurt(log->getLife());
            ASSERT_FALSE(log->isAlive());
        }
        for (int step : {502, 503, 504, 505}) {
            answerStep(step);
        }
        if (!destroyed) {
            ASSERT_EQ(shownStep(), 506);
            const Vec2 point = guide()->convertToWorldSpace(guide()->getPendingPoints().front());
            EXPECT_LT(point.distance(spotCentre(8, 5)), GuideLayer::TOUCH_RADIUS) << "the pointer stands on the log";
            touchPoints(506);
            EXPECT_TRUE(log->isSelected()) << "the tap marked the log";
        }
        ASSERT_EQ(shownStep(), 507) << "what destroyed obstacles drop";
        EXPECT_EQ(fwtest::findChild<TowerCreateItem>(battle->getMap()), nullptr) << "no build ring opened";
        answerStep(507);
        EXPECT_EQ(shownStep(), 508);
    }
}

// Every lesson the battle shows (the steps it opens and those they lead on to) stands clear of the
// battle's buttons on both screens: no hint frame, tip or line's bar covers a hero's button, the
// king's button or a button of the title bar. A player's tap on a lesson, where it comes nearest the
// king's button, spends no king item.
TEST_F(TutorialPlayTest, NoLessonOfTheBattleCoversItsButtonsAndATapOnOneSpendsNoKingItem) {
    const int opened[] = {201, 203, 301, 302, 306, 401, 501, 601, 603, 701, 801, 901, 905, 1001, 1002, 1301};
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        GameManager::getInstance()->reset();
        if (tablet) {
            useTabletScreen();
        }
        GuideData::destroyInstance(); // the hint frames are anchored to the width when the steps are read
        runEmptyScene();
        utils->setIntegerForKey("k6", 15);
        ASSERT_TRUE(enterBattle(101));
        const std::vector<ZyButton*> buttons = hudButtons();
        Node* footBar = battle->getChildByTag(GameLayer::FOOT_BAR_TAG);
        Node* king = footBar != nullptr ? footBar->getChildByTag(GameLayer::KING_BUTTON_TAG) : nullptr;
        ASSERT_NE(king, nullptr);
        ASSERT_GE(buttons.size(), 9u) << "five heroes, the king, speed, pause and menu";
        const Vec2 kingCentre(worldBox(king).getMidX(), worldBox(king).getMidY());
        utils->addKing(2, 0);
        std::set<int> shown;
        for (const int first : opened) {
            for (int step = first; GuideData::getInstance()->getGuide(step) != nullptr; ++step) {
                SCOPED_TRACE("step " + std::to_string(step));
                shown.insert(step);
                GuideLayer* lesson = GuideLayer::create(step);
                ASSERT_NE(lesson, nullptr);
                battle->addChild(lesson, GameLayer::GUIDE_Z, GameLayer::GUIDE_TAG);
                runFor(1.0f); // in place, and answering taps
                if (Node* line = lesson->getLine()) {
                    const Rect box = worldBox(line);
                    for (ZyButton* button : buttons) {
                        const Rect under = worldBox(button);
                        const float wide =
                            std::min(box.getMaxX(), under.getMaxX()) - std::max(box.getMinX(), under.getMinX());
                        const float high =
                            std::min(box.getMaxY(), under.getMaxY()) - std::max(box.getMinY(), under.getMinY());
                        EXPECT_FALSE(wide > 0.5f && high > 0.5f) << "covers the button with tag " << button->getTag();
                    }
                    const int kings = utils->getKingCount();
                    harness->tap(Vec2(std::clamp(kingCentre.x, box.getMinX() + 1, box.getMaxX() - 1),
                                      std::clamp(kingCentre.y, box.getMinY() + 1, box.getMaxY() - 1)));
                    runFrames(2);
                    EXPECT_EQ(utils->getKingCount(), kings) << "the tap on the lesson spent a king item";
                }
                for (GuideLayer* left = guide(); left != nullptr; left = guide()) {
                    left->removeFromParent();
                }
                utils->setBattlePause(false);
                if (GuideData::getInstance()->getGuide(step)->getNextGuide() == 0) {
                    break;
                }
            }
        }
        EXPECT_TRUE(shown.count(204) && shown.count(505) && shown.count(602)) << "the chains reach their ends";
    }
}


// Every lesson shown outside the battle (on the level choice, in the hero hall, the research lab, on the
// result screen after a win and at the lucky wheel), on both screens: a line that lets taps through
// stands over no button that spends or grants (a hero's upgrade or unlock, research, the result
// screen's Next and Retry, the wheel's spin, the level choice's free gems, reward and gift boxes), and
// a tap on any line where it comes nearest such a button spends nothing and leaves the screen open.
TEST_F(TutorialPlayTest, NoLessonOutsideTheBattleStandsOverAButtonThatSpendsAndATapOnOneSpendsNothing) {
    struct Screen {
        const char* name;
        std::function<Node*()> open; // null: the level choice itself
        std::vector<int> steps;      // the first steps of the chains it shows
        std::function<bool(int)> spends;
    };
    const auto between = [](int low, int high) { return [low, high](int tag) { return tag > low && tag < high; }; };
    const std::vector<Screen> screens = {
        {"level choice", nullptr, {101, 212},
         [](int tag) {
             return tag == ChooseLayer::TAG_FREE_GEMS || tag == ChooseLayer::TAG_LEVEL_REWARD ||
                    (tag >= ChooseLayer::TAG_GIFT_BOX && tag <= ChooseLayer::TAG_GIFT_BOX + 3);
         }},
        {"hero hall", []() -> Node* { return HeroDetailLayer::create(); }, {206, 211},
         [between](int tag) {
             return between(HeroDetailLayer::UNLOCK_OFFSET, HeroDetailLayer::LOOK_OFFSET)(tag) ||
                    between(HeroDetailLayer::UPGRADE_OFFSET, HeroDetailLayer::ABILITY_OFFSET + 1000)(tag);
         }},
        {"research lab", []() -> Node* { return TowerDetailLayer::create(); }, {410},
         [](int tag) { return tag == TowerDetailLayer::PIG_COIN_RESEARCH_TAG || tag == TowerDetailLayer::GEM_RESEARCH_TAG; }},
        {"result screen", []() -> Node* { return GameOverLayer::create(3, ""); }, {311},
         [](int tag) { return tag == GameOverLayer::TAG_NEXT || tag == GameOverLayer::TAG_RETRY; }},
        {"lucky wheel", []() -> Node* { return LotteryLayer::create(); }, {705, 706, 708},
         [](int tag) { return tag == LotteryLayer::SPIN_TAG; }},
    };
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 x 640" : "1136 x 640");
        GameManager::getInstance()->reset();
        if (tablet) {
            useTabletScreen();
        }
        GuideData::destroyInstance(); // the places are anchored to the width when the steps are read
        runEmptyScene();
        utils->setPigCoins(36500);
        utils->setCoins(1280);
        utils->addKeys(5, 0);
        utils->unlockLevel(104);
        utils->setCurLevel(104);
        ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, -1), 1);
        runFor(1.0f);
        // Kept alive, so that a tap that wrongly leaves the screens fails the test instead of crashing it.
        Layer* choice = LayerManager::getInstance()->getCurrentLayer();
        Scene* scene = Director::getInstance()->getRunningScene();
        ASSERT_NE(choice, nullptr);
        const Kept keptChoice(choice);
        const Kept keptScene(scene);
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name);
            Node* shownOn = choice;
            if (screen.open) {
                shownOn = screen.open();
                ASSERT_NE(shownOn, nullptr);
                scene->addChild(shownOn, GameOverLayer::SCREEN_DIALOG_Z);
            }
            const Kept keptScreen(shownOn);
            runFor(3.0f); // the screen's buttons have come in
            std::vector<ZySpriteButton*> spenders;
            std::function<void(Node*)> collect = [&](Node* node) {
                for (Node* child : node->getChildren()) {
                    auto* button = dynamic_cast<ZySpriteButton*>(child);
                    if (button != nullptr && button->isVisible() && screen.spends(button->getTag())) {
                        spenders.push_back(button);
                    }
                    collect(child);
                }
            };
            collect(shownOn);
            EXPECT_TRUE(screen.open == nullptr || !spenders.empty()) << "the screen shows what it sells";
            const auto removeLessons = [scene]() {
                while (GuideLayer* left = guidetest::findDescendant<GuideLayer>(scene)) {
                    left->removeFromParent();
                }
            };
            for (const int first : screen.steps) {
                for (int step = first; GuideData::getInstance()->getGuide(step) != nullptr; ++step) {
                    SCOPED_TRACE("step " + std::to_string(step));
                    const GuideBase* record = GuideData::getInstance()->getGuide(step);
                    const auto show = [&]() {
                        GuideLayer* lesson = GuideLayer::create(step);
                        shownOn->addChild(lesson, 160);
                        runFor(1.0f); // in place, and answering taps
                        return lesson;
                    };
                    GuideLayer* lesson = show();
                    ASSERT_NE(lesson, nullptr);
                    Node* line = lesson->getLine();
                    for (std::size_t i = 0; line != nullptr && i < spenders.size(); ++i) {
                        const Rect box = worldBox(line);
                        const Rect under = worldBox(spenders[i]);
                        if (record->getForceFlag() == 0) {
                            const float wide =
                                std::min(box.getMaxX(), under.getMaxX()) - std::max(box.getMinX(), under.getMinX());
                            const float high =
                                std::min(box.getMaxY(), under.getMaxY()) - std::max(box.getMinY(), under.getMinY());
                            EXPECT_FALSE(wide > 0.5f && high > 0.5f)
                                << "lets taps through over the button with tag " << spenders[i]->getTag();
                        }
                        const int pigCoins = utils->getPigCoins();
                        const int gems = utils->getCoins();
                        const int keys = utils->getKeys();
                        const int power = utils->getPower();
                        harness->tap(Vec2(std::clamp(under.getMidX(), box.getMinX() + 1, box.getMaxX() - 1),
                                          std::clamp(under.getMidY(), box.getMinY() + 1, box.getMaxY() - 1)));
                        runFrames(1);
                        ASSERT_EQ(LayerManager::getInstance()->getCurrentLayer(), choice)
                            << "a tap on the lesson left the screen (button " << spenders[i]->getTag() << ")";
                        runFrames(2);
                        EXPECT_EQ(utils->getPigCoins(), pigCoins) << "a tap on the lesson spent pig coins";
                        EXPECT_EQ(utils->getCoins(), gems) << "a tap on the lesson changed the gems";
                        EXPECT_EQ(utils->getKeys(), keys) << "a tap on the lesson spent keys";
                        EXPECT_EQ(utils->getPower(), power) << "a tap on the lesson spent power";
                        ASSERT_EQ(LayerManager::getInstance()->getCurrentLayer(), choice);
                        ASSERT_NE(shownOn->getParent(), nullptr) << "a tap on the lesson closed the screen";
                        removeLessons();
                        runFrames(1);
                        lesson = show();
                        line = lesson->getLine();
                    }
                    removeLessons();
                    runFrames(1);
                    if (record->getNextGuide() == 0) {
                        break;
                    }
                }
            }
            if (screen.open) {
                shownOn->removeFromParent();
                runFrames(1);
            }
        }
    }
}

} // namespace
