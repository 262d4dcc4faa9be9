// The ad manager under a flooding ad configuration (25,000 video placements of one network, about
// 850 KB, as a server may have sent and the game stored): the time to read it (a few hundred
// placements of it are kept), and the time of one watchdog pass over N watched Unity video items
// with the network ready (each pass marks every video item ready again), for N up to what a
// configuration may hold. A pass grows with the items, not with their square.
#include "kelno/ad/ADManager.h"
#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Platform.h"
#include "kelno/core/Prefs.h"

#include "cocos2d.h"
#include "platform/GLViewHeadless.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string videoConfiguration(int placements) {
    std::string text = "<root><adsources><adsource agent=\"unity\" appid=\"u\">";
    for (int i = 0; i < placements; ++i) {
        text += "<placement type=\"video\" code=\"v" + std::to_string(i) + "\"/>";
    }
    return text + "</adsource></adsources><adpositions><adposition name=\"shop_mfzs\" type=\"video\" rate=\"100\" "
                  "agent=\"unity\" agentpecent=\"100\"/></adpositions></root>";
}

// The manager's log lines are not the benchmark's output.
class QuietStdout {
public:
    QuietStdout() : m_saved(dup(1)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
    }

private:
    int m_saved;
};

// A headless Director, folders of its own, and the watchdog thread's passes dropped: the benchmark
// runs the passes itself.
struct World {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ad-watchdog-bench-" + std::to_string(getpid()));

    World() {
        std::filesystem::create_directories(folder);
        kelno::Platform::setBundlePath(folder.string());
        kelno::Platform::setDocumentsPath(folder.string());
        cocos2d::Director::getInstance()->setOpenGLView(
            cocos2d::GLViewHeadless::create("ad-watchdog", cocos2d::Size(1136, 640)));
        cocos2d::Director::getInstance()->runWithScene(cocos2d::Scene::create());
        kelno::setMainThreadRunner([](std::function<void()>) {});
        kelno::ad::NetworkSettings settings;
        settings.delay = 0;
        kelno::ad::SimulatedAdNetwork::setDefaultSettings(settings);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A started manager whose configuration is read from the bundle's ConfigAD.xml.
    kelno::ad::ADManagerImplApple* start(const std::string& configuration) {
        kelno::ad::ADManagerImplApple::destroyInstance();
        kelno::Prefs::destroyInstance();
        kelno::FileUtils::destroyInstance();
        std::ofstream(folder / "ConfigAD.xml") << configuration;
        QuietStdout quiet;
        kelno::ad::ADManager::init();
        for (int i = 0; i < 4; ++i) {
            cocos2d::Director::getInstance()->mainLoop(1.0f / 60);
        }
        return kelno::ad::ADManagerImplApple::getInstance();
    }
};

World& world() {
    static World instance;
    return instance;
}

void BM_ReadFloodingConfiguration(benchmark::State& state) {
    const std::string text = videoConfiguration(25000);
    kelno::ad::ADManagerImplApple* manager = world().start(videoConfiguration(1));
    std::size_t kept = 0;
    for (auto _ : state) {
        kelno::ad::ADSourceList sources;
        kelno::ad::ADPositionList positions;
        int videoLimit = 0;
        QuietStdout quiet;
        benchmark::DoNotOptimize(manager->parseConfig(text, sources, positions, videoLimit));
        kept = sources.empty() ? 0 : sources[0]->placements.size();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["placements_kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_ReadFloodingConfiguration)->Unit(benchmark::kMillisecond);

void BM_WatchdogPass(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    kelno::ad::ADManagerImplApple* manager = world().start(videoConfiguration(items));
    if (!kelno::ad::SimulatedAdNetwork::get("unity")->isVideoReady() ||
        manager->getWatchedItems().size() != static_cast<std::size_t>(items)) {
        state.SkipWithError("the Unity items are not watched and ready");
        return;
    }
    for (auto _ : state) {
        manager->runWatchdogPass();
    }
    state.counters["watched"] = static_cast<double>(manager->getWatchedItems().size());
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WatchdogPass)
    ->Arg(50)
    ->Arg(100)
    ->Arg(kelno::ad::ADManagerImpl::MAX_PLACEMENTS)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
