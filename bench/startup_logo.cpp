// Start-up time to the first frame of the logo screen, headless: from a fresh process (paths set, the
// engine's file access routed through the resource package) through the application's launch to the
// end of the first frame, in which the logo scene enters; the logo's armature preload runs on later
// ticks and does not hold that frame. Each run is a fresh child process on a fresh writable folder;
// the figures of every run and their median are printed against the 300 ms target.
//
// Needs the bundle: build the "bundle" target first; it is looked for beside the build's bench folder
// (<build>/bundle), or where STARTUP_BENCH_BUNDLE points. STARTUP_BENCH_RUNS sets the number of runs.
#include "BenchBundle.h"
#include "AppDelegate.h"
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

// One start-up in this (child) process: milliseconds to the end of the logo's first frame, or a
// negative number when the logo did not come.
double startOnce(const std::string& bundle, const std::string& writable) {
    const auto start = std::chrono::steady_clock::now();
    kelno::EngineFileUtils::installFor(bundle, writable);
    kelno::installAudioPathResolver();

    AppDelegate application;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(cocos2d::GLViewHeadless::create("startup", cocos2d::Size(1136, 640)));
    if (!application.applicationDidFinishLaunching()) {
        return -1;
    }
    director->mainLoop(1.0f / 60);
    const auto end = std::chrono::steady_clock::now();
    cocos2d::Scene* scene = director->getRunningScene();
    const bool logoShown = scene != nullptr && dynamic_cast<LogoLayer*>(scene->getChildByTag(LayerManager::SCREEN_TAG));
    if (!logoShown) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double runChild(const std::string& bundle, int index) {
    const std::string writable =
        (std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()) + "-" +
                                                   std::to_string(index)))
            .string();
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    int channel[2];
    if (pipe(channel) != 0) {
        return -1;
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
        const double ms = startOnce(bundle, writable);
        const ssize_t written = write(channel[1], &ms, sizeof ms);
        _exit(written == sizeof ms ? 0 : 2);
    }
    close(channel[1]);
    double ms = -1;
    const ssize_t got = read(channel[0], &ms, sizeof ms);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(writable);
    return got == sizeof ms ? ms : -1;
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
    std::printf("first frame of the logo screen, headless, fresh process and writable folder:\n");
    for (int i = 0; i < runs; ++i) {
        const double ms = runChild(bundle, i);
        if (ms < 0) {
            std::printf("  run %d: the logo screen did not come\n", i + 1);
            return 1;
        }
        figures.push_back(ms);
        std::printf("  run %d: %.1f ms\n", i + 1, ms);
    }
    std::sort(figures.begin(), figures.end());
    const double median = figures[figures.size() / 2];
    std::printf("median %.1f ms, slowest %.1f ms (target %.0f ms): %s\n", median, figures.back(), TARGET_MS,
                median <= TARGET_MS ? "within" : "OVER");
    return 0;
}
