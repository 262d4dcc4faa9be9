// Battle steps per second with 200 monsters, 40 towers and 300 bullets, headless.
//
// A two-route level of the built bundle is filled with 200 monsters that cannot die (a blood scale of a
// million) and that queue before a blocked road cell, 40 towers that fire shells stand on the free
// spots, and before every measured step the flying bullets are topped up to 300 (outside the timing).
// BM_BattleStep measures GameManager::update alone (spawner, bullets, monsters, towers, hit test);
// BM_BattleFrameAndStep adds the engine frame of 0.02 s that the battle tick rides on (actions and
// armatures, whose frame events fire the towers' shells).
//
// Needs the bundle: build the "bundle" target first; it is looked for beside the build's bench folder
// (<build>/bundle), or where BATTLE_BENCH_BUNDLE points.
#include "BenchBundle.h"
#include <benchmark/benchmark.h>

#include "BaseBullet.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "BattleRunner.h"
#include "GameManager.h"
#include "MapLayer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int kMonsters = 200;
constexpr int kTowers = 40;
constexpr int kBullets = 300;
constexpr int kLevel = 106;

// A battle with the monsters spawned and queued and the towers standing; null when it cannot be built.
std::unique_ptr<BattleRunner> buildBattle(benchmark::State& state) {
    BattleOptions options;
    options.bundleDir = benchBundleDir("BATTLE_BENCH_BUNDLE");
    options.level = kLevel;
    WaveInfo wave;
    wave.wave = 1;
    wave.monsters.assign(kMonsters / 2, 1004);
    wave.bloodScales = {1000000.0f};
    wave.intervals = {0.05f};
    wave.delay = 0;
    wave.valid = true;
    LevelWaves waves;
    wave.route = 1;
    waves.route1Waves[1] = wave;
    wave.route = 2;
    waves.otherWaves[1] = wave;
    options.waves = waves;
    auto runner = std::make_unique<BattleRunner>(options);
    if (!runner->start()) {
        state.SkipWithError(("battle not built: " + runner->error()).c_str());
        return nullptr;
    }
    MapLayer* map = runner->getMap();
    // Queue the monsters before the cell ahead of the end.
    TiledDate* end = map->getEndTile();
    if (end != nullptr && !end->getPredecessors().empty()) {
        end->getPredecessors().front()->setBlocked(true);
    }
    int towers = 0;
    const int types[] = {1, 2, 7};
    for (int x = 0; x < 13 && towers < kTowers; ++x) {
        for (int y = 0; y < 7 && towers < kTowers; ++y) {
            TiledDate* cell = map->getTile(x, y);
            if (cell != nullptr && cell->getKind() == TILE_KIND_FREE &&
                map->buildTower(cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y)), types[towers % 3], 0, 1) !=
                    nullptr) {
                ++towers;
            }
        }
    }
    GameManager* manager = GameManager::getInstance();
    for (int i = 0; i < 2000 && runner->getAliveMonsters() < kMonsters; ++i) {
        runner->step();
    }
    state.counters["monsters"] = runner->getAliveMonsters();
    state.counters["towers"] = static_cast<double>(manager->getTowers().size());
    return runner;
}

// Tops the flying bullets up to kBullets: nail shells from the towers at the monsters.
void topUpBullets() {
    GameManager* manager = GameManager::getInstance();
    const auto& monsters = manager->getMonsters();
    const auto& towers = manager->getTowers();
    if (monsters.empty() || towers.empty()) {
        return;
    }
    int flying = static_cast<int>(manager->getPendingBullets().size());
    for (BaseBullet* bullet : manager->getBullets()) {
        flying += (bullet != nullptr && bullet->isAlive()) ? 1 : 0;
    }
    for (int i = flying; i < kBullets; ++i) {
        BaseBullet* bullet = BaseBullet::create(1, 1, 1, 0);
        if (bullet == nullptr) {
            return;
        }
        BaseFort* tower = towers[static_cast<size_t>(i) % towers.size()];
        bullet->setPosition(tower->getPosition());
        bullet->setLocalZOrder(154);
        bullet->setTarget(monsters[static_cast<size_t>(i) % monsters.size()]);
        manager->addBullet(bullet);
    }
}

void report(benchmark::State& state) {
    state.counters["bullets"] = static_cast<double>(GameManager::getInstance()->getBullets().size());
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A rate of iterations / 1e9 per second, inverted: nanoseconds per step.
    state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1e9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BattleStep(benchmark::State& state) {
    auto runner = buildBattle(state);
    if (!runner) {
        return;
    }
    GameManager* manager = GameManager::getInstance();
    for (auto _ : state) {
        topUpBullets();
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(manager->update());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    report(state);
}

void BM_BattleFrameAndStep(benchmark::State& state) {
    auto runner = buildBattle(state);
    if (!runner) {
        return;
    }
    for (auto _ : state) {
        topUpBullets();
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(runner->step());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    report(state);
}

} // namespace

// Timed by hand around the step alone: the bullet top-up before it is not measured.
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond)->Iterations(3000)->UseManualTime();
BENCHMARK(BM_BattleFrameAndStep)->Unit(benchmark::kMicrosecond)->Iterations(3000)->UseManualTime();

BENCHMARK_MAIN();
