// Helpers of the battle tests: the built bundle and headless battles through BattleRunner.
#pragma once

#include "BattleRunner.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace battletest {

// The folder of the built "001.zpk" (empty when the bundle has not been built).
std::string bundleDir();

// A started battle of a level of the built bundle, with the given towers; null (and a failed
// expectation) when it cannot be built.
std::unique_ptr<BattleRunner> startBattle(int level, const std::vector<TowerOrder>& towers = {}, unsigned int seed = 1);
std::unique_ptr<BattleRunner> startBattle(BattleOptions options);

} // namespace battletest

// Skips the test when the bundle has not been built (the build's "bundle" target makes it).
#define REQUIRE_BUNDLE()                                                                                               \
    do {                                                                                                               \
        if (battletest::bundleDir().empty()) {                                                                         \
            GTEST_SKIP() << "build/bundle/001.zpk is missing: build the bundle target";                                \
        }                                                                                                              \
    } while (0)

#include <gtest/gtest.h>

#include "cocos2d.h"

class BaseFort;
class BaseMonster;
class GameManager;
class MapLayer;
class TiledDate;

namespace battletest {

// One wave on the first route: count monsters of the id at scale 1, interval seconds apart, the
// first one delay seconds after the start.
LevelWaves oneWave(int monsterId, int count, float interval, float delay = 0.5f);
// Waves that never spawn (one monster after a delay of a day), so that a battle keeps running
// untouched while a test puts its own objects on the map.
LevelWaves idleWaves();

// A battle of a level of the built bundle in which the test places monsters and towers itself.
class BattleWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the level's battle (idle waves unless others are given) with the towers ordered; false
    // when it cannot be built.
    bool start(int level, std::optional<LevelWaves> waves = idleWaves(), const std::vector<TowerOrder>& towers = {});
    // A monster of the id standing on cell (x, y), walking towards the next cell, in the live list.
    BaseMonster* addMonster(int id, int x, int y, float bloodScale = 1.0f);
    // A tower of the type on the free cell (x, y), queued (it joins the live list at the next step).
    BaseFort* addTower(int type, int x, int y);
    // n battle steps (each with its engine frame of 0.02 s); the last result.
    int step(int n = 1);
    // Only the engine frames (actions, armatures), no battle step.
    void frames(int n);
    // The cell's centre in map coordinates.
    static cocos2d::Vec2 centre(int x, int y);

    std::unique_ptr<BattleRunner> runner;
    GameManager* manager = nullptr;
    MapLayer* map = nullptr;
};

// A BattleWorldTest whose battle of level 101 (idle waves) has started before each test.
class Level101Test : public BattleWorldTest {
protected:
    void SetUp() override;
};

} // namespace battletest
