// Start-up time to the first frame of the logo screen, headless: from a fresh process (the resource
// package checked as tdgame checks it, paths set, the engine's file access routed through the
// package) through the application's launch to the end of the first frame, in which the logo scene
// enters; the logo's armature preload runs on later ticks and does not hold that frame. Each run is a
// fresh child process on a fresh writable folder; the figures of every run (and the package check's
// share) and their median are printed against the 300 ms target.
//
// Needs the bundle: build the "bundle" target first; it is looked for beside the build's bench folder
// (<build>/bundle), or where STARTUP_BENCH_BUNDLE points. STARTUP_BENCH_RUNS sets the number of runs.
#include "BenchBundle.h"
#include "AppDelegate.h"
#include "ResourcePackageCheck.h"
#include "LayerManager.h"
#include "LogoLayer.h"

#include "kelno/core/AudioPaths.h"
#include "kelno/core/EngineFileUtils.h"

#include "cocos2d.h"
#include "platform/GLViewHeadless.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double TARGET_MS = 300;

struct Figures {
    double total; // ms to the end of the logo's first frame; negative when it did not come
    double check; // ms of the resource package's check at its start
};

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One start-up in this (child) process.
Figures startOnce(const std::string& bundle, const std::string& writable) {
    const auto start = std::chrono::steady_clock::now();
    if (!ResourcePackageCheck::problemWith(bundle + "/001.zpk").empty()) {
        return {-1, 0};
    }
    const double check = msSince(start);
    kelno::EngineFileUtils::installFor(bundle, writable);
    kelno::installAudioPathResolver();

    AppDelegate application;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(cocos2d::GLViewHeadless::create("startup", cocos2d::Size(1136, 640)));
    if (!application.applicationDidFinishLaunching()) {
        return {-1, check};
    }
    director->mainLoop(1.0f / 60);
    const double total = msSince(start);
    cocos2d::Scene* scene = director->getRunningScene();
    const bool logoShown = scene != nullptr && dynamic_cast<LogoLayer*>(scene->getChildByTag(LayerManager::SCREEN_TAG));
    return {logoShown ? total : -1, check};
}

Figures runChild(const std::string& bundle, int index) {
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()) + "-" +
                                                   std::to_string(index)))
            .string();
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    int channel[2];
    if (pipe(channel) != 0) {
        return {-1, 0};
    }
    // What this process has printed must not be printed again by the child.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The game's own log lines are not the benchmark's output.
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(3);
        }
        const Figures figures = startOnce(bundle, writable);
        const ssize_t written = write(channel[1], &figures, sizeof figures);
        _exit(written == sizeof figures ? 0 : 2);
    }
    close(channel[1]);
    Figures figures{-1, 0};
    const ssize_t got = read(channel[0], &figures, sizeof figures);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(writable);
    return got == sizeof figures ? figures : Figures{-1, 0};
}

} // namespace

int main() {
    const std::string bundle = benchBundleDir("STARTUP_BENCH_BUNDLE");
    if (!std::filesystem::exists(bundle + "/001.zpk")) {
        std::fprintf(stderr, "startup_logo: no resource package in %s (build the bundle target)\n", bundle.c_str());
        return 1;
    }
    const char* runsText = std::getenv("STARTUP_BENCH_RUNS");
    const int runs = std::max(1, runsText != nullptr ? std::atoi(runsText) : 7);
    std::vector<double> figures;
    std::vector<double> checks;
    std::printf("first frame of the logo screen, headless, fresh process and writable folder:\n");
    for (int i = 0; i < runs; ++i) {
        const Figures run = runChild(bundle, i);
        if (run.total < 0) {
            std::printf("  run %d: the logo screen did not come\n", i + 1);
            return 1;
        }
        figures.push_back(run.total);
        checks.push_back(run.check);
        std::printf("  run %d: %.1f ms (package check %.2f ms)\n", i + 1, run.total, run.check);
    }
    std::sort(figures.begin(), figures.end());
    std::sort(checks.begin(), checks.end());
    const double median = figures[figures.size() / 2];
    std::printf("median %.1f ms, slowest %.1f ms (target %.0f ms): %s; the package check's median %.2f ms\n", median,
                figures.back(), TARGET_MS, median <= TARGET_MS ? "within" : "OVER", checks[checks.size() / 2]);
    return 0;
}
