/*
 * Builds headless battles from the built bundle for the gtest suites, and skips or fails when
 * 001.zpk is absent or a battle cannot be built. startBattle puts the bundle folder into the
 * options and returns a started runner, or null after recording a failure. BattleWorldTest starts
 * battles in which the test places monsters and towers itself and advances them by battle steps.
 * BattleSceneTest enters the scene, drives engine frames through the headless harness and taps at
 * world positions. Each fixture owns one runner and resets it before building another and in
 * TearDown.
 */
#include "BattleTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace battletest {

std::string bundleDir() {
    const std::string dir = TDGAME_BUNDLE_DIR;
    // The configured folder counts only when 001.zpk exists inside it; otherwise the empty string
    // is returned, which the SetUp methods and REQUIRE_BUNDLE treat as "skip".
    return std::filesystem::exists(std::filesystem::path(dir) / "001.zpk") ? dir : std::string();
}

std::unique_ptr<BattleRunner> startBattle(BattleOptions options) {
    // Any bundleDir the caller set is overwritten, so every battle built here uses the built
    // bundle.
    options.bundleDir = bundleDir();
    auto runner = std::make_unique<BattleRunner>(options);
    if (!runner->start()) {
        // The runner is dropped on failure, so callers get null and must check it before use.
        ADD_FAILURE() << "battle of level " << options.level << " not built: " << runner->error();
        return nullptr;
    }
    return runner;
}

std::unique_ptr<BattleRunner> startBattle(int level, const std::vector<TowerOrder>& towers, unsigned int seed) {
    BattleOptions options;
    options.level = level;
    options.towers = towers;
    options.seed = seed;
    return startBattle(options);
}

} // namespace battletest

#include "BaseFort.h"
#include "BaseMonster.h"
#include "GameManager.h"
#include "MapLayer.h"

namespace battletest {

LevelWaves oneWave(int monsterId, int count, float interval, float delay) {
    WaveInfo wave;
    wave.wave = 1;
    // The list holds count copies of the same id, while only one scale and one interval entry are
    // set whatever count is.
    wave.monsters.assign(static_cast<std::size_t>(count), monsterId);
    wave.bloodScales = {1.0f};
    wave.intervals = {interval};
    wave.delay = delay;
    wave.route = 1;
    wave.valid = true;
    LevelWaves waves;
    // The wave is stored under key 1 of route1Waves, matching wave.wave and wave.route.
    waves.route1Waves[1] = wave;
    return waves;
}

LevelWaves idleWaves() {
    // At 0.02 s per step, the single monster 1004 appears only after 4,320,000 steps.
    return oneWave(1004, 1, 0.5f, 86400.0f);
}

void BattleWorldTest::SetUp() {
    if (bundleDir().empty()) {
        GTEST_SKIP() << "build/bundle/001.zpk is missing: build the bundle target";
    }
}

void BattleWorldTest::TearDown() {
    runner.reset();
}

bool BattleWorldTest::start(int level, std::optional<LevelWaves> waves, const std::vector<TowerOrder>& towers) {
    BattleOptions options;
    options.level = level;
    options.waves = std::move(waves);
    options.towers = towers;
    options.levelRow = levelRow;
    runner.reset(); // a battle's end resets the shared state: it must come before the next one starts
    runner = startBattle(options);
    if (!runner) {
        return false;
    }
    // Both pointers are read only after a successful start, so they come from the new battle.
    manager = GameManager::getInstance();
    map = runner->getMap();
    return true;
}

BaseMonster* BattleWorldTest::addMonster(int id, int x, int y, float bloodScale) {
    BaseMonster* monster = manager->createMonster(id, bloodScale, 0);
    if (monster == nullptr) {
        ADD_FAILURE() << "no monster " << id;
        return nullptr;
    }
    // The monster is aimed at the end tile, parented to the map for drawing, and registered with
    // the manager so that battle steps move it.
    monster->setTile(map->getTile(x, y), map->getEndTile());
    map->addChild(monster);
    manager->addMonster(monster);
    return monster;
}

BaseFort* BattleWorldTest::addTower(int type, int x, int y) {
    // The position passed holds cell indices, not map coordinates.
    BaseFort* tower = map->buildTower(cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y)), type, 0, 1);
    // EXPECT_NE lets the test go on, so the caller still receives null when the cell is taken.
    EXPECT_NE(tower, nullptr) << "tower " << type << " at " << x << "," << y;
    return tower;
}

int BattleWorldTest::step(int n) {
    int result = 0;
    for (int i = 0; i < n; ++i) {
        // Only the last step's result is kept; with n of 0 nothing runs and 0 is returned.
        result = runner->step();
    }
    return result;
}

void BattleWorldTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        runner->frame();
    }
}

cocos2d::Vec2 BattleWorldTest::centre(int x, int y) {
    return MapLayer::cellCentre(x, y);
}

void Level101Test::SetUp() {
    BattleWorldTest::SetUp();
    // GTEST_SKIP only leaves the base SetUp, so IsSkipped is checked here before level 101 is
    // started.
    if (!IsSkipped()) {
        ASSERT_TRUE(start(101));
    }
}

} // namespace battletest

#include "GameLayer.h"
#include "GameOverLayer.h"
#include "ZyButton.h"

#include "platform/HeadlessHarness.h"

namespace battletest {

void BattleSceneTest::SetUp() {
    if (bundleDir().empty()) {
        GTEST_SKIP() << "build/bundle/001.zpk is missing: build the bundle target";
    }
}

void BattleSceneTest::TearDown() {
    runner.reset();
}

bool BattleSceneTest::enter(int level, std::optional<LevelWaves> waves, bool tutorialDone) {
    BattleOptions options;
    options.bundleDir = bundleDir();
    options.level = level;
    options.waves = std::move(waves);
    options.tutorialDone = tutorialDone;
    options.tablet = tablet;
    runner.reset();
    // The runner is kept even when enter fails, so error() stays readable after the failure.
    runner = std::make_unique<BattleRunner>(options);
    if (!runner->enter()) {
        ADD_FAILURE() << runner->error();
        return false;
    }
    layer = runner->getLayer();
    map = runner->getMap();
    return true;
}

bool BattleSceneTest::start(int level, std::optional<LevelWaves> waves) {
    if (!enter(level, std::move(waves))) {
        return false;
    }
    // start runs on the runner that enter built and is reached only when enter succeeded.
    const bool started = runner->start();
    EXPECT_TRUE(started) << runner->error();
    return started;
}

void BattleSceneTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Frames go through the harness clock, so scheduled updates and touches run as in the app.
        runner->getHarness()->step(BattleRunner::FRAME_SECONDS);
    }
}

void BattleSceneTest::press(int tag) {
    ZyButton* button = layer->getHudButton(tag);
    ASSERT_NE(button, nullptr) << "button " << tag;
    // The button's position is in its parent's space; converting it to world space makes the tap
    // land where the button is drawn.
    runner->getHarness()->tap(button->getParent()->convertToWorldSpace(button->getPosition()));
}

void BattleSceneTest::tapCell(int x, int y) {
    runner->getHarness()->tap(map->convertToWorldSpace(MapLayer::cellCentre(x, y)));
}

cocos2d::Node* BattleSceneTest::title() const {
    return layer->getChildByTag(GameLayer::TITLE_BAR_TAG);
}

int BattleSceneTest::audioIndex(CocosDenshion::AudioCall::Kind kind, const std::string& name) {
    const auto& record = CocosDenshion::SimpleAudioEngine::getInstance()->getCallRecord();
    for (size_t i = 0; i < record.size(); ++i) {
        const std::string& path = record[i].path;
        // Suffix match; for example, path "sfx/boom.mp3" and name "boom.mp3" compare from index 4.
        // The size check keeps the subtraction from underflowing.
        if (record[i].kind == kind && path.size() >= name.size() &&
            path.compare(path.size() - name.size(), name.size(), name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool BattleSceneTest::resultScreenShown() const {
    // Only direct children of the running scene are searched.
    return childOf<GameOverLayer>(cocos2d::Director::getInstance()->getRunningScene()) != nullptr;
}

} // namespace battletest
