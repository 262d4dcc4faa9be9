// The save store's durable writes at start-up and the time to the first frame, headless.
//
// The first start of a day sets a hundred-odd daily values. Writes are grouped: none reaches the
// disk before the first frame, and the store is written once at the frame's end (a temporary file
// synced and renamed over the store, then its folder synced). Two launches are measured, each in a
// process of its own: a first start ever (no store yet) and a returning player's first start of a
// new day (a store of about 200 values from the day before). Each prints the fsync and rename calls
// made before the first frame and during it (the services' preferences and advertising id are files
// of their own, each save of the preferences two fsync and a rename), and the milliseconds from the
// launch to the end of the first frame.
//
// Needs the bundle: build the "bundle" target first; it is looked for beside the build's bench folder
// (<build>/bundle), or where STARTUP_BENCH_BUNDLE points.
#include "BenchBundle.h"
#include "AppDelegate.h"
#include "SaveKeys.h"
#include "Zy_Utils.h"

#include "kelno/core/EngineFileUtils.h"

#include "cocos2d.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::atomic<int> s_fsyncs{0};
std::atomic<int> s_renames{0};
// The files renamed into place, by name, in order.
std::string s_renamed;

// A store as a player leaves it after some days: progress of two chapters, yesterday's counters.
void writeYesterdaysStore() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    for (const std::string& key : savekey::everyLevel("s%d")) {
        utils->setIntegerForKey(key.c_str(), 3);
    }
    for (const std::string& key : savekey::everyLevel("k35_%d")) {
        utils->setIntegerForKey(key.c_str(), 2);
    }
    utils->setStringForKey("k37", "19990101");
    cocos2d::UserDefault::getInstance()->flush();
    Zy_Utils::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
}

// One launch into the first frame; prints its figures.
int launch(const char* name, bool returningPlayer) {
    char pattern[] = "/tmp/startup-bench-XXXXXX";
    const char* writable = mkdtemp(pattern);
    if (writable == nullptr) {
        return 1;
    }
    const std::string bundle = benchBundleDir("STARTUP_BENCH_BUNDLE");
    if (!std::filesystem::exists(bundle + "/001.zpk")) {
        std::fprintf(stderr, "startup_saves: no bundle at %s (build the bundle target)\n", bundle.c_str());
        return 1;
    }
    cocos2d::HeadlessHarness harness;
    kelno::EngineFileUtils::installFor(bundle, writable);
    if (returningPlayer) {
        writeYesterdaysStore();
    }
    AppDelegate app;
    s_fsyncs = 0;
    s_renames = 0;
    s_renamed.clear();
    const auto start = std::chrono::steady_clock::now();
    if (!app.applicationDidFinishLaunching()) {
        return 1;
    }
    const int fsyncsBefore = s_fsyncs.exchange(0);
    const int renamesBefore = s_renames.exchange(0);
    const std::string renamedBefore = s_renamed;
    s_renamed.clear();
    harness.step();
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s:\n  before the first frame: %d fsync, %d rename (%s )\n  in the first frame:     %d fsync, %d "
                "rename (%s )\n  %.1f ms from the launch to the end of the first frame\n",
                name, fsyncsBefore, renamesBefore, renamedBefore.c_str(), s_fsyncs.load(), s_renames.load(),
                s_renamed.c_str(), millis);
    std::fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    return 0;
}

int inOwnProcess(const char* name, bool returningPlayer) {
    const pid_t child = fork();
    if (child == 0) {
        std::_Exit(launch(name, returningPlayer));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

// Every durable step of the process passes here and is counted.
extern "C" int fsync(int fd) {
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++s_fsyncs;
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    ++s_renames;
    s_renamed += " " + std::filesystem::path(to).filename().string();
    return real(from, to);
}

int main() {
    int failures = inOwnProcess("first start ever", false);
    failures += inOwnProcess("returning player, new day", true);
    return failures == 0 ? 0 : 1;
}
