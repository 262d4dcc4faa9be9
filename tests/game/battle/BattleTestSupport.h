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

#include "SimpleAudioEngine.h"

class BaseFort;
class BaseMonster;
class GameLayer;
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
    // A level row the next start plays in place of the bundle's (the map is still the row's).
    std::optional<LevelInfo> levelRow;
};

// A BattleWorldTest whose battle of level 101 (idle waves) has started before each test.
class Level101Test : public BattleWorldTest {
protected:
    void SetUp() override;
};

// The first child of the class, or null.
template <typename T>
T* childOf(cocos2d::Node* parent) {
    for (cocos2d::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The battle scene of a level, entered through the screen switcher and driven frame by frame.
class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The battle of the level entered and built (no countdown yet); a new player's tutorial keys
    // unless tutorialDone.
    bool enter(int level, std::optional<LevelWaves> waves = idleWaves(), bool tutorialDone = true);
    // Entered and run to the level start.
    bool start(int level, std::optional<LevelWaves> waves = idleWaves());
    // Engine frames of 0.02 s (each one battle tick).
    void frames(int n);
    // A tap on a HUD button of the scene, where the player's finger would press it.
    void press(int tag);
    // A tap on the centre of a map cell.
    void tapCell(int x, int y);
    cocos2d::Node* title() const;
    // The index of the first recorded audio call of the kind whose path ends with the name; -1 when none.
    static int audioIndex(CocosDenshion::AudioCall::Kind kind, const std::string& name);
    bool resultScreenShown() const;

    // Set before enter: the battle on a tablet's screen (960 x 640) instead of a phone's.
    bool tablet = false;
    std::unique_ptr<BattleRunner> runner;
    GameLayer* layer = nullptr;
    MapLayer* map = nullptr;
};

} // namespace battletest
