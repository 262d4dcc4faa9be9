// Wave spawning on maps of the built bundle with wave tables of the test's own: the spawn schedule of
// id groups, wave succession, the end of the waves, extra waves, unknown ids, the second route, drop
// groups and the gift boxes of a gift-box level.
#include "BattleTestSupport.h"

#include "BaseMonster.h"
#include "GameManager.h"
#include "GiftBox.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TiledObject.h"

#include <set>

using battletest::BattleWorldTest;

namespace {

WaveInfo makeWave(int number, std::vector<int> ids, std::vector<float> scales, std::vector<float> intervals,
                  float delay, int route = 1) {
    WaveInfo wave;
    wave.wave = number;
    wave.monsters = std::move(ids);
    wave.bloodScales = std::move(scales);
    wave.intervals = std::move(intervals);
    wave.delay = delay;
    wave.route = route;
    wave.valid = true;
    return wave;
}

LevelWaves route1(std::vector<WaveInfo> waves) {
    LevelWaves tables;
    for (const WaveInfo& wave : waves) {
        tables.route1Waves[wave.wave] = wave;
    }
    return tables;
}

class WaveSpawnTest : public BattleWorldTest {
protected:
    // Steps until `count` monsters have been spawned; the step number of each spawn.
    std::vector<int> spawnSteps(int count, int limit = 2000) {
        std::vector<int> steps;
        size_t seen = manager->getMonsters().size();
        for (int i = 1; i <= limit && static_cast<int>(steps.size()) < count; ++i) {
            step();
            for (size_t n = seen; n < manager->getMonsters().size(); ++n) {
                steps.push_back(i);
            }
            seen = manager->getMonsters().size();
        }
        return steps;
    }

    std::vector<int> lives() const {
        std::vector<int> result;
        for (BaseMonster* monster : manager->getMonsters()) {
            result.push_back(monster->getMaxLife());
        }
        return result;
    }
};

} // namespace

TEST_F(WaveSpawnTest, GroupsOfIdsTakeTheirScaleAndIntervalAfterTheWaveDelay) {
    ASSERT_TRUE(start(101, route1({makeWave(1, {1001, 1001, 1001, 1002, 1002}, {1, 2}, {1, 0.5f}, 3.0f)})));
    // 97 steps (3007 ms) before the first; 1 s (33 steps) between the bats; the first cat still waits
    // the bats' second; then 0.5 s (17 steps).
    EXPECT_EQ(spawnSteps(5), (std::vector<int>{97, 130, 163, 196, 213}));
    EXPECT_EQ(lives(), (std::vector<int>{60, 60, 60, 160, 160}));
    EXPECT_EQ(manager->getMonsters().back()->getPreviousTile(), map->getFirstStart());
}

TEST_F(WaveSpawnTest, AnIdThatComesBackTakesNewValuesAgain) {
    ASSERT_TRUE(start(101, route1({makeWave(1, {1001, 1001, 1002, 1001, 1001}, {1, 2, 3}, {0.1f}, 0.1f)})));
    spawnSteps(5);
    EXPECT_EQ(lives(), (std::vector<int>{60, 60, 160, 180, 180}));
}

TEST_F(WaveSpawnTest, TheNextWaveWaitsUntilEveryMonsterIsDeadAndTheLastOneWins) {
    ASSERT_TRUE(start(101, route1({makeWave(1, {1004}, {1}, {0.5f}, 0.1f), makeWave(2, {1004}, {1}, {0.5f}, 0.1f)})));
    EXPECT_EQ(manager->getTotalWaves(), 2);
    EXPECT_EQ(manager->getCurrentWave(), 1);
    spawnSteps(1);
    step(50);
    EXPECT_EQ(manager->getCurrentWave(), 1) << "a monster of wave 1 still walks";
    manager->killAll();
    step();
    EXPECT_EQ(manager->getCurrentWave(), 2);
    spawnSteps(1);
    manager->killAll();
    EXPECT_EQ(step(), 1) << "the dead leave the list at the start of the step that finds the waves done";
    EXPECT_EQ(manager->getResult(), 1);
    EXPECT_EQ(step(), 0) << "after a result the steps do nothing";
}

TEST_F(WaveSpawnTest, EmptyWaveTablesWinAtTheFirstStep) {
    ASSERT_TRUE(start(101, LevelWaves()));
    EXPECT_EQ(manager->getTotalWaves(), 0);
    EXPECT_EQ(step(), 1);
}

TEST_F(WaveSpawnTest, AWalkingEscortLevelRunsExtraWavesInstead) {
    ASSERT_TRUE(
        start(110, route1({makeWave(1, {1004}, {1.5f}, {0.5f}, 0.1f), makeWave(2, {1004}, {2.5f}, {0.5f}, 0.1f)})));
    spawnSteps(1);
    manager->killAll();
    spawnSteps(1); // wave 2 starts (its base for extra waves: the scale route 1 used last, 1.5) and spawns
    ASSERT_EQ(manager->getCurrentWave(), 2);
    manager->killAll();
    EXPECT_EQ(step(), 0);
    const WaveInfo& extra = manager->getRouteWave(1);
    EXPECT_EQ(manager->getExtraWaveCount(), 1);
    ASSERT_EQ(extra.monsters.size(), 15u);
    EXPECT_GE(extra.monsters.front(), 2001);
    EXPECT_LE(extra.monsters.front(), 2006);
    EXPECT_EQ(extra.value2, 2);
    ASSERT_EQ(extra.bloodScales.size(), 1u);
    EXPECT_NEAR(extra.bloodScales.front(), 1.5f * GameManager::extraWaveFactor(1), 1e-5);
    EXPECT_EQ(extra.intervals, std::vector<float>{0.8f});
    EXPECT_EQ(manager->getCurrentWave(), 2) << "an extra wave changes neither the wave number nor the tables";
    spawnSteps(1);
    EXPECT_EQ(manager->getRouteWave(1).monsters.size(), 14u);
}

TEST_F(WaveSpawnTest, ExtraWaveFactorRisesToItsTopAndFallsBelowZero) {
    EXPECT_NEAR(GameManager::extraWaveFactor(1), 1.0342f, 1e-4);
    EXPECT_NEAR(GameManager::extraWaveFactor(11), 1.1202f, 1e-4);
    EXPECT_GT(GameManager::extraWaveFactor(22), 1.0f);
    EXPECT_NEAR(GameManager::extraWaveFactor(23), 0.9858f, 1e-4);
    EXPECT_NEAR(GameManager::extraWaveFactor(47), -0.0606f, 1e-4);
}

TEST_F(WaveSpawnTest, AnUnknownIdSpawnsNothingAndIsUsedUp) {
    ASSERT_TRUE(start(101, route1({makeWave(1, {999999, 1004}, {1}, {0.1f}, 0.1f)})));
    step(4);
    EXPECT_TRUE(manager->getMonsters().empty());
    EXPECT_EQ(manager->getRouteWave(1).monsters, std::vector<int>{1004});
    spawnSteps(1);
    EXPECT_EQ(manager->getMonsters().size(), 1u);
}

TEST_F(WaveSpawnTest, RouteTwoSpawnsAtTheSecondStart) {
    LevelWaves tables = route1({makeWave(1, {1001}, {1}, {0.5f}, 0.5f)});
    tables.otherWaves[1] = makeWave(1, {1004}, {1}, {0.5f}, 0.1f, 2);
    ASSERT_TRUE(start(106, tables));
    ASSERT_NE(map->getSecondStart(), map->getFirstStart());
    EXPECT_EQ(spawnSteps(1), std::vector<int>{4});
    EXPECT_EQ(manager->getMonsters().front()->getPreviousTile(), map->getSecondStart());
    EXPECT_EQ(spawnSteps(1), std::vector<int>{13});
    EXPECT_EQ(manager->getMonsters().back()->getPreviousTile(), map->getFirstStart());
}

TEST_F(WaveSpawnTest, ADropGroupFallsOnBalloonsDuringItsWave) {
    ASSERT_TRUE(start(103, std::nullopt));
    ASSERT_EQ(manager->getDropGroups().size(), 1u);
    TiledObject* group = manager->getDropGroups().front();
    const int wave = group->getDropWave();
    const int count = group->getDropMonsterCount();
    TiledDate* cell = map->getTile(group->getColumn(), group->getRow());
    const int roadSteps = map->getGrid().roadStepsTo(cell);
    ASSERT_GT(count, 0);
    for (int i = 0; i < 40000 && !manager->getDropGroups().empty(); ++i) {
        step();
        if (manager->getCurrentWave() < wave) {
            manager->killAll();
        }
    }
    ASSERT_TRUE(manager->getDropGroups().empty()) << "the group fired";
    EXPECT_EQ(manager->getCurrentWave(), wave);
    int onBalloons = 0;
    for (BaseMonster* monster : manager->getMonsters()) {
        if (monster->isOnBalloon()) {
            ++onBalloons;
            EXPECT_GE(monster->getRoadSteps(), roadSteps);
            EXPECT_GT(monster->getPositionY(), 490.0f) << "they start above the map";
        }
    }
    EXPECT_EQ(onBalloons, count);
}

// A "dropMonster" object of the map on cell (x, y) (rows from the top), as the map hands it over.
TiledObject* dropGroup(int x, int y, int id, int count, int wave, int time) {
    cocos2d::ValueMap object;
    object["name"] = "dropMonster";
    object["x"] = static_cast<float>(x * 70);
    object["y"] = static_cast<float>((6 - y) * 70);
    object["width"] = 70.0f;
    object["height"] = 70.0f;
    object["dropMonsterId"] = id;
    object["dropMonsterCounts"] = count;
    object["dropMonsterWaves"] = wave;
    object["dropMonsterTime"] = time;
    return TiledObject::create(cocos2d::Value(object));
}

// The wave's only monster comes at step 17 (527 ms > 500 ms); the wave clock is then 1 and grows by 31.
TEST_F(WaveSpawnTest, ADropGroupIsAnnouncedAtARouteOneSpawnAndFallsOnceItsTimeHasPassed) {
    struct Case {
        int time;
        int fireStep;
        int warningAfterFirstSpawn;
    };
    // Time 0 falls in the very step of the first spawn (clock 1), so there is nothing to announce;
    // time 100 is announced by that spawn and falls when the clock is 125.
    for (const Case& c : {Case{0, 17, -1}, Case{100, 21, 1}}) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(start(101, battletest::oneWave(1004, 1, 0.5f)));
        ASSERT_EQ(map->getTile(4, 1)->getKind(), TILE_KIND_ROAD);
        manager->addDropGroup(dropGroup(4, 1, 1001, 2, 1, c.time));
        step();
        EXPECT_EQ(manager->getDropWarningWave(), -1) << "the first look at a group of the wave";
        step(15);
        EXPECT_TRUE(manager->getMonsters().empty());
        EXPECT_EQ(manager->getDropWarningWave(), -1) << "announced only in a step where route 1 spawns";
        int fired = 0;
        for (int i = 17; i <= 30 && fired == 0; ++i) {
            step();
            if (i == 17) {
                EXPECT_EQ(manager->getDropWarningWave(), c.warningAfterFirstSpawn);
            }
            if (manager->getDropGroups().empty()) {
                fired = i;
            }
        }
        EXPECT_EQ(fired, c.fireStep);
        ASSERT_EQ(manager->getMonsters().size(), 3u);
        BaseMonster* first = manager->getMonsters()[1];
        BaseMonster* second = manager->getMonsters()[2];
        EXPECT_TRUE(first->isOnBalloon());
        EXPECT_EQ(first->getMonsterInfo().id, 1001);
        // Along a level road the fall starts at 690 for both, one cell apart, each with its road steps.
        EXPECT_EQ(first->getLocalZOrder(), 156);
        EXPECT_EQ(first->getRoadSteps(), 4);
        EXPECT_EQ(second->getRoadSteps(), 5);
        EXPECT_EQ(first->getPositionX(), centre(4, 1).x);
        EXPECT_EQ(second->getPositionX(), centre(5, 1).x);
    }
}

TEST_F(WaveSpawnTest, GiftBoxesComeByTheCountOfBoxesStillStanding) {
    // Level 107: thresholds 10|5, multipliers 1|2 (checked below); waves of 5 ids, 1 s apart.
    LevelWaves tables;
    for (int n = 1; n <= 4; ++n) {
        tables.route1Waves[n] = makeWave(n, {1004, 1004, 1004, 1004, 1004}, {1}, {0.5f}, 1.0f);
    }
    ASSERT_TRUE(start(107, tables));
    ASSERT_TRUE(manager->isGiftBoxMode());
    ASSERT_EQ(manager->getLevelInfo().giftThresholds, (std::vector<float>{10, 5}));
    ASSERT_EQ(manager->getLevelInfo().giftFactors, (std::vector<float>{1, 2}));
    auto boxes = [this]() { return manager->getGiftBoxes().size() + manager->getPendingGiftBoxCount(); };
    step(41);
    EXPECT_EQ(boxes(), 0u);
    step(1); // 1302 ms > 1300: none standing, so the last multiplier: 2 x 5
    EXPECT_EQ(boxes(), 10u);
    step(33); // 10 standing: 10 is not below 10, 5 is: 2 x 5 again
    EXPECT_EQ(boxes(), 20u);
    step(33); // 20 standing: the first threshold already
    EXPECT_EQ(boxes(), 25u);
    EXPECT_EQ(manager->getGiftBoxesSpawned(), 25) << "the boxes dropped, not the 15 ids of their waves";
    std::set<TiledDate*> cells;
    for (GiftBox* box : manager->getGiftBoxes()) {
        cells.insert(box->getTile());
        EXPECT_EQ(box->getTile()->getKind(), TILE_KIND_GIFT_LANDED);
    }
    EXPECT_EQ(cells.size(), manager->getGiftBoxes().size()) << "no road cell twice in one drop";
}

// Table numbers whose product with a count or with 1000 is beyond an int: a multiplier drops a box on
// every road cell (not on none, as a wrapped count would), and a delay waits (not at all, as a
// wrapped time would).
TEST_F(WaveSpawnTest, ProductsOfTableNumbersBeyondAnIntStayAtItsEnd) {
    LevelWaves gifts;
    gifts.route1Waves[1] = makeWave(1, {1004, 1004, 1004, 1004, 1004}, {1}, {0.5f}, 1.0f);
    ASSERT_TRUE(start(107, gifts));
    levelRow = manager->getLevelInfo();
    levelRow->giftFactors = {3e9f, 3e9f};
    ASSERT_TRUE(start(107, gifts));
    levelRow.reset();
    const std::size_t road = map->getRoadTiles().size();
    step(42);
    EXPECT_EQ(manager->getGiftBoxes().size() + manager->getPendingGiftBoxCount(), road);

    ASSERT_TRUE(start(101, route1({makeWave(1, {1001}, {1}, {1}, 3e9f)})));
    EXPECT_TRUE(spawnSteps(1, 300).empty()) << "a wait of 3e9 s came at once";
    ASSERT_TRUE(start(101, route1({makeWave(1, {1001, 1002}, {1}, {3e9f, 1}, 0.5f)})));
    EXPECT_EQ(spawnSteps(2, 300).size(), 1u) << "an interval of 3e9 s after the first monster came at once";
}

TEST_F(WaveSpawnTest, GiftWavesGoFromTheFirstToTheThirdAndRepeatTheLast) {
    LevelWaves tables;
    const int ids[] = {5, 2, 3, 1};
    for (int n = 1; n <= 4; ++n) {
        tables.route1Waves[n] = makeWave(n, std::vector<int>(static_cast<size_t>(ids[n - 1]), 1004), {1}, {0.5f}, 1.0f);
    }
    ASSERT_TRUE(start(107, tables));
    std::vector<int> spawned;
    step(42); // the first drop after 1300 ms, then one every 1000 ms (33 steps)
    spawned.push_back(manager->getGiftBoxesSpawned());
    for (int i = 0; i < 3; ++i) {
        step(33);
        spawned.push_back(manager->getGiftBoxesSpawned());
    }
    // Boxes dropped: 2 x 5 with none standing, 2 x 3 with 10 standing, then 1 x 1 twice (wave 2's
    // two ids would have made 4).
    EXPECT_EQ(spawned, (std::vector<int>{10, 16, 17, 18})) << "wave 2 is skipped, wave 4 comes again";
    EXPECT_EQ(manager->getCurrentWave(), 5);
}

// Level 114 has a boss.
TEST_F(WaveSpawnTest, ABossLevelRunsExtraWavesWhileTheBossLivesAndEndsWhenItDies) {
    ASSERT_TRUE(start(114, route1({makeWave(1, {1004}, {1}, {0.5f}, 0.1f)})));
    ASSERT_NE(manager->getBoss(), nullptr);
    spawnSteps(1);
    manager->killAll(); // a sleeping boss is spared
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(manager->getExtraWaveCount(), 1) << "the boss still lives";

    ASSERT_TRUE(start(
        114, route1({makeWave(1, {1004, 1004, 1004}, {1}, {0.5f}, 0.1f), makeWave(2, {1004}, {1}, {0.5f}, 0.1f)})));
    BaseMonster* boss = manager->getBoss();
    ASSERT_NE(boss, nullptr);
    spawnSteps(1);
    boss->hurt(static_cast<float>(boss->getMaxLife()) * 3);
    ASSERT_FALSE(boss->isAlive());
    step(10); // the boss is forgotten 0.1 s after its death
    EXPECT_EQ(manager->getBoss(), nullptr);
    EXPECT_TRUE(manager->getRouteWave(1).monsters.empty()) << "the rest of the wave is dropped";
    EXPECT_EQ(manager->getMonsters().size(), 1u);
    manager->killAll();
    EXPECT_EQ(step(), 1) << "won at the next wave's start, without its monsters";
    EXPECT_EQ(manager->getCurrentWave(), 2);
}
