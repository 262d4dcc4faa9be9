// The step and the list queues of the battle manager, the battle map's objects and tower placement, and
// the escorted character, boxes on the road, gift boxes and barriers, on maps of the built bundle.
#include "BattleTestSupport.h"

#include "BarrierOnPath.h"
#include "BaseBarrier.h"
#include "BaseBullet.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GiftBox.h"
#include "MapLayer.h"
#include "Protege.h"
#include "TiledDate.h"
#include "Zy_Utils.h"

#include <algorithm>
#include <climits>

using battletest::BattleWorldTest;
using cocos2d::Vec2;

namespace {

constexpr int BLOB = 1004;

class BattleStepTest : public BattleWorldTest {};

// Cells of the map that hold a barrier (kind 2), in grid order.
std::vector<TiledDate*> barrierCells(MapLayer* map) {
    std::vector<TiledDate*> cells;
    for (int x = 0; x < 13; ++x) {
        for (int y = 0; y < 7; ++y) {
            if (map->getTile(x, y)->getKind() == TILE_KIND_BARRIER) {
                cells.push_back(map->getTile(x, y));
            }
        }
    }
    return cells;
}

} // namespace

TEST_F(BattleStepTest, APausedStepOnlyAppliesTheQueues) {
    ASSERT_TRUE(start(101));
    BaseFort* tower = addTower(1, 3, 2);
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    const std::vector<BaseFort*>& towers = manager->getTowers();
    EXPECT_EQ(std::find(towers.begin(), towers.end(), tower), towers.end()) << "a new tower waits for the next step";
    Zy_Utils::getInstance()->setDialogPause(1);
    const int elapsed = manager->getRouteElapsed(1);
    const float x = blob->getPositionX();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(manager->getTowers().back(), tower);
    EXPECT_EQ(manager->getRouteElapsed(1), elapsed);
    EXPECT_EQ(blob->getPositionX(), x);
    Zy_Utils::getInstance()->setDialogPause(0);
    step();
    EXPECT_GT(blob->getPositionX(), x);
    EXPECT_EQ(manager->getRouteElapsed(1), elapsed + GameManager::STEP_MS);
}

// Level 104 presets hero 12 with 60 energy on (12,4); a hero waits for the level start, and a hero
// tower is found while it is still queued.
TEST_F(BattleStepTest, APresetHeroHasItsStartEnergyAndIsFoundWhileStillQueued) {
    ASSERT_TRUE(start(104));
    BaseFort* hero = manager->findHeroTower(12);
    ASSERT_NE(hero, nullptr) << "built at the level start";
    EXPECT_EQ(map->getPendingPresetTowerCount(), 0);
    EXPECT_EQ(map->getTile(12, 4)->getKind(), TILE_KIND_TOWER);
    EXPECT_FLOAT_EQ(hero->getEnergy(), 60.0f * (1 + hero->getEnergyBonus()));
    EXPECT_EQ(manager->findHeroTower(1), nullptr) << "only heroes are looked for";
    EXPECT_EQ(manager->findHeroTower(13), nullptr);
    BaseFort* another = addTower(13, 3, 2);
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(manager->getPendingTowers().back(), another);
    EXPECT_EQ(manager->findHeroTower(13), another) << "still queued";
    step();
    EXPECT_EQ(manager->getTowers().back(), another);
    EXPECT_EQ(manager->findHeroTower(13), another);
}

TEST_F(BattleStepTest, AWinningStepRunsTheTowersOnceAndNothingElse) {
    ASSERT_TRUE(start(101, LevelWaves()));
    BaseFort* tower = addTower(1, 3, 2);
    auto* mark = new BaseItems();
    mark->init();
    mark->autorelease();
    mark->setPosition(centre(12, 6));
    map->addChild(mark);
    BaseBullet* nail = BaseBullet::create(1, 1, 10, 0);
    ASSERT_NE(nail, nullptr);
    nail->setPosition(centre(3, 2));
    nail->setTarget(mark);
    manager->addBullet(nail);
    manager->applyPendingLists();
    const int timer = tower->getAttackTimer();
    const Vec2 at = nail->getPosition();
    EXPECT_EQ(step(), 1) << "no monsters and no waves";
    EXPECT_EQ(tower->getAttackTimer(), timer + GameManager::STEP_MS);
    EXPECT_EQ(nail->getPosition(), at) << "no bullet flies in the winning step";
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(tower->getAttackTimer(), timer + GameManager::STEP_MS) << "nothing runs after the result";
}

TEST_F(BattleStepTest, ATowerSoldInTheStepItWasBuiltIsAddedThenRemoved) {
    ASSERT_TRUE(start(101));
    step(); // the level's preset tower joins the list
    const size_t towers = manager->getTowers().size();
    BaseFort* tower = addTower(1, 3, 2);
    tower->retain();
    EXPECT_EQ(map->getTile(3, 2)->getKind(), TILE_KIND_TOWER);
    manager->removeTower(tower);
    step();
    EXPECT_EQ(manager->getTowers().size(), towers);
    EXPECT_EQ(map->getTile(3, 2)->getKind(), TILE_KIND_FREE);
    EXPECT_EQ(map->getTile(3, 2)->getOccupant(), nullptr);
    EXPECT_EQ(tower->getParent(), nullptr);
    tower->release();
}

TEST_F(BattleStepTest, APlacedTowerCostsItsFirstPriceAndAPresetOneNothing) {
    ASSERT_TRUE(start(101));
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setBattleGold(500);
    const int price = ConfigData::getInstance()->getTowerInfo(1).cost.front();
    BaseFort* paid = map->buildTower(Vec2(3, 2), 1, 1, 0);
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(utils->getBattleGold(), 500 - price);
    map->buildTower(Vec2(5, 2), 1, 0, 1);
    EXPECT_EQ(utils->getBattleGold(), 500 - price);
    EXPECT_EQ(paid->getLocalZOrder(), 3 + 13 * 2 + 6);
    EXPECT_EQ(paid->getPosition(), centre(3, 2));
    EXPECT_EQ(paid->getCell(), Vec2(3, 5)) << "the spot as (column, 7 - row)";
    EXPECT_EQ(map->buildTower(Vec2(6, 2), 10, 0, 0), nullptr) << "no tower of type 10";
}

TEST_F(BattleStepTest, TwoDeadBoxesOnTheRoadLeaveInTwoSteps) {
    ASSERT_TRUE(start(101));
    for (int i = 0; i < 2; ++i) {
        BarrierOnPath* box = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 10);
        ASSERT_NE(box, nullptr);
        box->setPosition(centre(2 + i, 1));
        map->addChild(box);
        manager->addPathBox(box);
        box->setAlive(false);
    }
    step();
    EXPECT_EQ(manager->getPathBoxes().size(), 1u);
    step();
    EXPECT_TRUE(manager->getPathBoxes().empty());
}

TEST_F(BattleStepTest, ASelectedTargetThatLeavesTheListsIsNoLongerSelected) {
    ASSERT_TRUE(start(101));
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    blob->setSelected();
    blob->hurt(1000);
    manager->killAll(); // queues nothing more: it is dead already
    Zy_Utils::getInstance()->setDialogPause(1);
    step(); // paused: only the queues; the monster was not queued by a hit test yet
    step();
    Zy_Utils::getInstance()->setDialogPause(0);
    step(); // the hit test drops the unselected target and queues the dead monster
    step(); // the queue is applied
    EXPECT_TRUE(manager->getMonsters().empty());
    EXPECT_EQ(manager->getSelectedTarget(), nullptr);
}

TEST_F(BattleStepTest, AnOrdinaryLevelMapHasItsStartsEndAndStandingCharacter) {
    ASSERT_TRUE(start(101));
    EXPECT_EQ(map->getFirstStart(), map->getTile(0, 1));
    EXPECT_EQ(map->getFirstStart()->getKind(), TILE_KIND_START);
    EXPECT_EQ(map->getSecondStart(), map->getFirstStart()) << "no start2: both routes share the first start";
    ASSERT_NE(map->getEndTile(), nullptr);
    EXPECT_EQ(map->getEndTile()->getKind(), TILE_KIND_END);
    Protege* protege = manager->getProtege();
    ASSERT_NE(protege, nullptr);
    EXPECT_FALSE(protege->isWalking());
    EXPECT_EQ(protege->getPosition(), map->getEndTile()->getCentre());
    EXPECT_EQ(protege->getTile(), map->getEndTile());
    EXPECT_EQ(protege->getLife(), 10);
    EXPECT_EQ(map->getRoadTiles().size(), 26u);
    EXPECT_EQ(map->getTile(13, 0), nullptr);
    EXPECT_EQ(map->getTile(0, 7), nullptr);
}

TEST_F(BattleStepTest, AWalkingLevelHasItsCharacterAtTheStartAndAFlagAtTheEnd) {
    ASSERT_TRUE(start(110));
    Protege* protege = manager->getProtege();
    ASSERT_NE(protege, nullptr);
    EXPECT_TRUE(protege->isWalking());
    EXPECT_EQ(protege->getTile(), map->getFirstStart());
    EXPECT_EQ(map->getEndTile()->getKind(), TILE_KIND_ROAD) << "the end keeps its road kind in mode 2";
    EXPECT_FALSE(protege->isVisible()) << "hidden until its first step";
    EXPECT_GT(protege->getPathLength(), 10);
    step();
    EXPECT_TRUE(protege->isVisible());
}

TEST_F(BattleStepTest, TheWalkingCharacterStopsAtAWoodenBoxUntilItBreaks) {
    ASSERT_TRUE(start(110));
    ASSERT_EQ(manager->getPathBoxes().size(), 1u);
    BarrierOnPath* box = manager->getPathBoxes().front();
    Protege* protege = manager->getProtege();
    for (int i = 0; i < 3000 && protege->isRunningPose(); ++i) {
        step();
        manager->killAllMonsters();
        protege->setLife(10);
    }
    ASSERT_FALSE(protege->isRunningPose());
    // Stopped, the character is still a node of the running scene (its taps reach it).
    EXPECT_TRUE(static_cast<cocos2d::Node*>(protege)->isRunning());
    const Vec2 stopped = protege->getPosition();
    step(20);
    manager->killAllMonsters();
    EXPECT_EQ(protege->getPosition(), stopped);
    box->hurt(static_cast<float>(box->getLife()));
    EXPECT_FALSE(box->isAlive());
    step(3);
    EXPECT_TRUE(protege->isRunningPose());
    EXPECT_NE(protege->getPosition(), stopped);
}

TEST_F(BattleStepTest, AStandingCharacterPlaysItsHurtsAndLosesAtZero) {
    ASSERT_TRUE(start(101));
    Protege* protege = manager->getProtege();
    EXPECT_EQ(protege->hurt(3), 0);
    EXPECT_EQ(protege->getPose(), 4);
    EXPECT_EQ(protege->getLife(), 7);
    EXPECT_EQ(protege->hurt(3), 0);
    EXPECT_EQ(protege->getPose(), 5);
    EXPECT_EQ(protege->hurt(4), -1);
    EXPECT_EQ(protege->getLife(), 0);
    protege->setLife(15);
    EXPECT_EQ(protege->getMaxLife(), 15);
    EXPECT_TRUE(protege->isUnhurt());
}

TEST_F(BattleStepTest, BarriersComeFromTheTileLayerAndFreeTheirSpotsWhenDestroyed) {
    ASSERT_TRUE(start(114));
    step();
    ASSERT_FALSE(manager->getBarriers().empty());
    BaseBarrier* barrier = manager->getBarriers().front();
    const std::vector<TiledDate*> cells = barrierCells(map);
    std::vector<TiledDate*> mine;
    for (TiledDate* cell : cells) {
        if (cell->getOccupant() == static_cast<TouchListener*>(barrier)) {
            mine.push_back(cell);
        }
    }
    ASSERT_FALSE(mine.empty());
    const float scale = manager->getLevelInfo().barrierScale;
    const BarrierInfo row = ConfigData::getInstance()->getBarrierInfo(barrier->getBarrierId());
    EXPECT_EQ(barrier->getMaxLife(), static_cast<int>(static_cast<float>(row.life) * scale));
    mine.front()->setHiddenTower(1);
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int gold = utils->getBattleGold();
    EXPECT_EQ(barrier->hurt(static_cast<float>(barrier->getMaxLife())), 0);
    EXPECT_FALSE(barrier->isAlive());
    EXPECT_EQ(utils->getBattleGold(), gold + barrier->getGoldReward());
    const size_t barriers = manager->getBarriers().size();
    step(2);
    EXPECT_EQ(manager->getBarriers().size(), barriers - 1);
    EXPECT_EQ(mine.front()->getKind(), TILE_KIND_TOWER) << "the hidden tower is built free";
    EXPECT_EQ(utils->getBattleGold(), gold + barrier->getGoldReward());
    for (size_t i = 1; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i]->getKind(), TILE_KIND_FREE);
    }
}

// A life that is a product of table numbers beyond an int's range (a blood or a scale far too large)
// is the top of the range: never a number of the other sign, a monster, box or barrier that is dead
// as it comes (and pays as it dies).
TEST_F(BattleStepTest, LivesOfTableNumbersBeyondAnIntStayAtItsTop) {
    ASSERT_TRUE(start(107));
    BaseMonster* blob = manager->createMonster(BLOB, 3e30f, 0);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->getMaxLife(), INT_MAX);
    EXPECT_EQ(blob->hurt(10), 10);
    EXPECT_GT(blob->getLife(), 0) << "a small hit on the top of the range";
    // Frozen, a hit counts half as much again: 2e9 of it reports the top of the range.
    blob->applyHeroSkill(13);
    EXPECT_EQ(blob->hurt(2e9f), INT_MAX);
    EXPECT_TRUE(blob->isAlive());
    GiftBox* box = manager->createGiftBox(6001, 3e30f);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLife(), INT_MAX);

    ASSERT_TRUE(start(114));
    levelRow = manager->getLevelInfo();
    levelRow->barrierScale = 3e30f;
    ASSERT_TRUE(start(114));
    levelRow.reset();
    step();
    ASSERT_FALSE(manager->getBarriers().empty());
    EXPECT_EQ(manager->getBarriers().front()->getMaxLife(), INT_MAX);
}

// A hit of a table number at or beyond the ends of an int's range (a tower's damage of 1e20 or -1e20
// reaches its bullet as the end of the range) leaves a life, and reports one, at the end of the range
// it lies beyond: never a number of the other sign (a box that reported a huge loss as one below 0, an
// escorted character or a box on the road that a hit far below 0 left dead or cracked instead of
// whole). Within the range a hit is truncated as before.
TEST_F(BattleStepTest, HitsOfTableNumbersBeyondAnIntStayAtTheEndsOfItsRange) {
    constexpr float BELOW_AN_INT = -2147483648.0f; // a bullet's damage of -1e20
    ASSERT_TRUE(start(107));
    GiftBox* box = manager->createGiftBox(6001, 3e30f);
    ASSERT_NE(box, nullptr);
    box->setTile(map->getRoadTiles().at(3));
    map->addChild(box);
    for (int i = 0; i < 200 && box->isFalling(); ++i) {
        box->updateState(31);
    }
    ASSERT_FALSE(box->isFalling());
    EXPECT_EQ(box->hurt(2.5f), 2);
    EXPECT_EQ(box->hurt(3e30f), INT_MAX) << "the life it took";
    EXPECT_FALSE(box->isAlive());

    ASSERT_TRUE(start(101));
    Protege* protege = manager->getProtege();
    ASSERT_NE(protege, nullptr);
    EXPECT_EQ(protege->hurt(2.9f), 0);
    EXPECT_EQ(protege->getLife(), 8);
    EXPECT_EQ(protege->hurt(BELOW_AN_INT), 0);
    EXPECT_EQ(protege->getLife(), INT_MAX);
    EXPECT_EQ(protege->hurt(3e9f), -1);
    EXPECT_EQ(protege->getLife(), 0);

    BarrierOnPath* wooden = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 10);
    wooden->setPosition(centre(3, 1));
    map->addChild(wooden);
    EXPECT_EQ(wooden->hurt(2.5f), 0);
    EXPECT_EQ(wooden->getLife(), 7);
    EXPECT_EQ(wooden->hurt(BELOW_AN_INT), 0);
    EXPECT_EQ(wooden->getLife(), INT_MAX);
    EXPECT_EQ(wooden->getLook(), 0) << "whole, not cracked";
    EXPECT_TRUE(wooden->isAlive());
}

// Destroyed while the battle is held still (a lesson), a barrier leaves the map after its puff, but
// its cells and the battle's lists still name it until the next step: the battle keeps it whole
// until then, and lets go of it once the step has freed its cells.
TEST_F(BattleStepTest, ABarrierDestroyedWhileTheBattleIsHeldStaysWholeUntilTheStepLetsItGo) {
    ASSERT_TRUE(start(114));
    step();
    ASSERT_FALSE(manager->getBarriers().empty());
    BaseBarrier* barrier = manager->getBarriers().front();
    std::vector<TiledDate*> mine;
    for (TiledDate* cell : barrierCells(map)) {
        if (cell->getOccupant() == static_cast<TouchListener*>(barrier)) {
            mine.push_back(cell);
        }
    }
    ASSERT_FALSE(mine.empty());
    barrier->retain(); // the test's own hold, to read the count after the map has let go
    Zy_Utils::getInstance()->setBattlePause(true);
    barrier->hurt(static_cast<float>(barrier->getMaxLife()));
    map->update(2.5f); // past the puff: the barrier leaves the map
    step();
    EXPECT_EQ(barrier->getParent(), nullptr);
    EXPECT_EQ(mine.front()->getOccupant(), static_cast<TouchListener*>(barrier));
    EXPECT_EQ(barrier->getReferenceCount(), 2u) << "the battle still holds what its cells name";
    Zy_Utils::getInstance()->setBattlePause(false);
    step(2);
    EXPECT_EQ(mine.front()->getOccupant(), nullptr);
    EXPECT_EQ(barrier->getReferenceCount(), 1u) << "let go once its cells are free";
    barrier->release();
}

TEST_F(BattleStepTest, AWoodenBoxCracksAndBreaksOneLookPerHit) {
    ASSERT_TRUE(start(101));
    BarrierOnPath* box = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 10);
    box->setPosition(centre(3, 1));
    map->addChild(box);
    EXPECT_EQ(box->hurt(4), 0);
    EXPECT_EQ(box->getLook(), 1) << "6 is (10 / 3) x 2";
    EXPECT_EQ(box->hurt(3), 0);
    EXPECT_EQ(box->getLook(), 2) << "3 is below 10 / 3";
    BarrierOnPath* second = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 10);
    map->addChild(second);
    second->hurt(8);
    EXPECT_EQ(second->getLook(), 1) << "one step per hit";
    second->hurt(1);
    EXPECT_EQ(second->getLook(), 2);
    EXPECT_EQ(second->hurt(5), 1);
    EXPECT_FALSE(second->isAlive());
    second->setTile(map->getEndTile());
    EXPECT_EQ(second->getCellsToEnd(map->getEndTile()), 0);
}

// Two blows of one step (two shells arriving together, a punch ending late) reach an object the
// first has already destroyed: the second changes nothing.
TEST_F(BattleStepTest, ADestroyedBarrierOrBoxTakesNoSecondBlow) {
    ASSERT_TRUE(start(102));
    step();
    ASSERT_FALSE(manager->getBarriers().empty());
    BaseBarrier* barrier = manager->getBarriers().front();
    ASSERT_GT(barrier->getGoldReward(), 0);
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int gold = utils->getBattleGold();
    const float life = static_cast<float>(barrier->getMaxLife());
    barrier->hurt(life);
    barrier->hurt(life);
    EXPECT_EQ(utils->getBattleGold(), gold + barrier->getGoldReward()) << "the reward is paid once";

    BarrierOnPath* box = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 10);
    box->setPosition(centre(3, 1));
    map->addChild(box);
    const ssize_t children = map->getChildrenCount();
    EXPECT_EQ(box->hurt(20), 1);
    EXPECT_EQ(box->hurt(20), 0) << "already broken";
    EXPECT_EQ(map->getChildrenCount(), children + 1) << "one burst";
}

// Level 102: a one-cell barrier on (6,0). The hit test run alone, so that the bullets stay where they are put.
TEST_F(BattleStepTest, APiercingBulletBreaksIntoRoadBoxesAndBarriersOnceEach) {
    ASSERT_TRUE(start(102));
    step();
    ASSERT_EQ(manager->getBarriers().size(), 1u);
    BaseBarrier* barrier = manager->getBarriers().front();
    BarrierOnPath* box = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 150);
    box->setPosition(centre(3, 3));
    map->addChild(box);
    manager->addPathBox(box);
    manager->checkBulletHits(GameManager::STEP_MS);
    EXPECT_EQ(manager->getBoxHintTimer(), GameManager::STEP_MS) << "a box that nobody shoots";
    BaseBullet* nail = BaseBullet::create(1, 1, 40, 0);
    BaseBullet* boomerang = BaseBullet::create(5, 1, 40, 0);
    ASSERT_NE(nail, nullptr);
    ASSERT_NE(boomerang, nullptr);
    nail->setPosition(box->getPosition());
    boomerang->setPosition(box->getPosition());
    manager->addBullet(nail);
    manager->addBullet(boomerang);
    manager->applyPendingLists();
    const float barrierLife = barrier->getLife();
    manager->checkBulletHits(GameManager::STEP_MS);
    EXPECT_EQ(box->getLife(), 110) << "only the piercing bullet breaks into it";
    EXPECT_EQ(manager->getBoxHintTimer(), 0) << "a box was hit";
    manager->checkBulletHits(GameManager::STEP_MS);
    EXPECT_EQ(box->getLife(), 110) << "once per bullet";
    EXPECT_EQ(barrier->getLife(), barrierLife);
    boomerang->setPosition(barrier->getPosition());
    manager->checkBulletHits(GameManager::STEP_MS);
    EXPECT_EQ(barrier->getLife(), barrierLife - 40);
    manager->checkBulletHits(GameManager::STEP_MS);
    EXPECT_EQ(barrier->getLife(), barrierLife - 40);
}

// The hand pointers of the battle tips: 7 (tag 11111) and 3 (tag 11122).
bool showsHand(GameLayer* layer, int tag) {
    return layer->getChildByTag(tag) != nullptr;
}

TEST_F(BattleStepTest, TheBoxHintPointsOnlyAtAWoodenBox) {
    ASSERT_TRUE(start(101));
    GameLayer* layer = runner->getLayer();
    BarrierOnPath* monkey = BarrierOnPath::create(PATH_BOX_MONKEY, 1, 1);
    monkey->setPosition(centre(3, 1));
    monkey->setTile(map->getTile(3, 1));
    map->addChild(monkey);
    manager->addPathBox(monkey);
    step(322);
    EXPECT_EQ(manager->getBoxHintTimer(), 322 * GameManager::STEP_MS);
    step();
    EXPECT_EQ(manager->getBoxHintTimer(), 0) << "past 10 s";
    EXPECT_FALSE(showsHand(layer, 11111)) << "a monkey is never pointed at";
    BarrierOnPath* wooden = BarrierOnPath::create(PATH_BOX_WOODEN, 1, 100);
    wooden->setPosition(centre(5, 1));
    wooden->setTile(map->getTile(5, 1));
    map->addChild(wooden);
    manager->addPathBox(wooden);
    step(323);
    EXPECT_TRUE(showsHand(layer, 11111));
}

// Level 101: the road's last row runs right along row 5 to the standing character at (11,5).
TEST_F(BattleStepTest, AMonsterPointsTheHandAtTheCharacterThreeCellsAhead) {
    ASSERT_TRUE(start(101));
    GameLayer* layer = runner->getLayer();
    ASSERT_EQ(manager->getProtege()->getTile(), map->getTile(11, 5));
    struct Case {
        int x;
        bool tip;
    };
    // Heading for (7,5) the character is four cells on; for (8,5) the third; for (9,5) only two cells
    // follow the target, and the hint needs three.
    for (const Case& c : {Case{6, false}, Case{7, true}, Case{8, false}}) {
        SCOPED_TRACE(c.x);
        addMonster(BLOB, c.x, 5);
        EXPECT_EQ(showsHand(layer, 11122), c.tip);
        layer->removeChildByTag(11122);
    }
}

// Level 114 has a boss that sleeps until the waves wake it.
TEST_F(BattleStepTest, TheBossHintCountsWhileTheBossSleepsUnlessItIsTheTarget) {
    ASSERT_TRUE(start(114));
    BaseMonster* boss = manager->getBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->getState(), MONSTER_STATE_DORMANT);
    step(322);
    EXPECT_EQ(manager->getBossHintTimer(), 322 * GameManager::STEP_MS);
    step();
    EXPECT_EQ(manager->getBossHintTimer(), 0) << "past 10 s the hint shows and the count starts again";
    step();
    EXPECT_EQ(manager->getBossHintTimer(), GameManager::STEP_MS);
    boss->setSelected();
    step();
    EXPECT_EQ(manager->getBossHintTimer(), 0) << "the player has it as the target";
}

TEST_F(BattleStepTest, AFallingGiftBoxYieldsOnlyToTheKingsStrike) {
    ASSERT_TRUE(start(107));
    GiftBox* box = manager->createGiftBox(1004, 1.0f);
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->getMaxLife(), 85);
    EXPECT_LE(box->getMaxLife(), 115);
    box->setTile(map->getRoadTiles().front());
    map->addChild(box);
    EXPECT_TRUE(box->isFalling());
    EXPECT_GE(box->getPositionY(), map->getRoadTiles().front()->getCentre().y + 640);
    EXPECT_EQ(box->hurt(static_cast<float>(box->getMaxLife()) + 998), 0);
    EXPECT_TRUE(box->isAlive());
    box->hurt(static_cast<float>(box->getMaxLife()) + 999);
    EXPECT_FALSE(box->isAlive());
    EXPECT_EQ(map->getRoadTiles().front()->getKind(), TILE_KIND_ROAD) << "its cell is road again";
}

TEST_F(BattleStepTest, AGiftBoxLandsOnItsCellAndThenTakesHits) {
    ASSERT_TRUE(start(107));
    GiftBox* box = manager->createGiftBox(1004, 1.0f);
    TiledDate* cell = map->getRoadTiles()[3];
    box->setTile(cell);
    map->addChild(box);
    for (int i = 0; i < 200 && box->isFalling(); ++i) {
        box->updateState(31);
    }
    EXPECT_FALSE(box->isFalling());
    EXPECT_EQ(box->getPosition(), cell->getCentre());
    EXPECT_EQ(box->hurt(10), 10);
    EXPECT_EQ(box->getLife(), static_cast<float>(box->getMaxLife() - 10));
}

TEST_F(BattleStepTest, GradesFollowBarriersAndTheUnhurtCharacter) {
    ASSERT_TRUE(start(101));
    EXPECT_EQ(manager->getGrade(), 4) << "no barriers, unhurt";
    manager->getProtege()->hurt(1);
    EXPECT_EQ(manager->getGrade(), 3);
    ASSERT_TRUE(start(114));
    step();
    ASSERT_FALSE(manager->getBarriers().empty());
    EXPECT_EQ(manager->getGrade(), 2);
}
