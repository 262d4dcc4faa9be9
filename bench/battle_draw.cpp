// Draw calls of a battle frame, counted by the batching renderer (the same headless and with GL):
// the whole battle (background, map, objects, HUD) and the map's own tile layers alone, whose target
// is 8 calls or fewer. One level of each chapter, its battle started and run for 10 s of battle.
//
// Needs the bundle: build the "bundle" target first; it is looked for beside the build's bench folder
// (<build>/bundle), or where BATTLE_BENCH_BUNDLE points.
#include <benchmark/benchmark.h>

#include "BattleRunner.h"
#include "GameLayer.h"
#include "MapLayer.h"

#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <cstdlib>
#include <filesystem>

USING_NS_CC;

namespace {

std::string bundleDir() {
    if (const char* env = std::getenv("BATTLE_BENCH_BUNDLE")) {
        return env;
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("bundle") : (exe.parent_path().parent_path() / "bundle").string();
}

// The draw calls of one frame.
ssize_t drawCalls(BattleRunner& runner) {
    runner.getHarness()->step(0);
    return Director::getInstance()->getRenderer()->getDrawnBatches();
}

void BM_BattleDrawCalls(benchmark::State& state) {
    BattleOptions options;
    options.bundleDir = bundleDir();
    options.level = static_cast<int>(state.range(0));
    BattleRunner runner(options);
    if (!runner.start()) {
        state.SkipWithError(("battle not built: " + runner.error()).c_str());
        return;
    }
    for (int i = 0; i < 500; ++i) {
        runner.step();
    }
    for (auto _ : state) {
        runner.getHarness()->step(0);
    }
    state.counters["battle_draw_calls"] = static_cast<double>(drawCalls(runner));
    // The map's own layers: every other node of the scene and of the map hidden for one frame.
    GameLayer* layer = runner.getLayer();
    MapLayer* map = runner.getMap();
    std::vector<Node*> hidden;
    auto hide = [&hidden](Node* node) {
        if (node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
    };
    for (Node* child : layer->getChildren()) {
        if (child != map) {
            hide(child);
        }
    }
    for (Node* child : map->getChildren()) {
        if (dynamic_cast<TMXLayer*>(child) == nullptr) {
            hide(child);
        }
    }
    state.counters["map_layer_draw_calls"] = static_cast<double>(drawCalls(runner));
    for (Node* node : hidden) {
        node->setVisible(true);
    }
}

} // namespace

BENCHMARK(BM_BattleDrawCalls)
    ->Arg(101)
    ->Arg(207)
    ->Arg(306)
    ->Arg(410)
    ->Arg(514)
    ->Arg(614)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
