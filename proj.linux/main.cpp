// Process entry of the desktop game: reads the command line, points the services at the bundle and
// writable folders, routes the engine's file access through the pack-aware layer and hands over to
// the host, which runs the one application object below.
#include "AppDelegate.h"
#include "HostOptions.h"
#include "LinuxHost.h"
#include "Zy_Utils.h"

#include "kelno/core/AudioPaths.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/KillPoint.h"
#include "kelno/core/ZpFileCache.h"

#include "cocos2d.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The game's application object, built before main as the engine expects.
AppDelegate s_appDelegate;

std::string executableFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        self = std::filesystem::absolute(argv0, error);
    }
    return self.parent_path().string();
}

} // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    switch (parseHostOptions(argc, argv, executableFolder(argv[0]), options, error)) {
    case ParseResult::Help:
        std::printf("%s\n", hostUsage());
        return 0;
    case ParseResult::Error:
        std::fprintf(stderr, "tdgame: %s\n%s\n", error.c_str(), hostUsage());
        return 2;
    case ParseResult::Run:
        break;
    }
    if (options.headless && !options.screenshot.empty()) {
        // Nothing is drawn without a window; SDL_VIDEODRIVER=offscreen gives one without a display.
        std::fprintf(stderr, "tdgame: --screenshot needs a window, not --headless\n%s\n", hostUsage());
        return 2;
    }

    std::error_code made;
    std::filesystem::create_directories(options.writable, made);
    if (made) {
        std::fprintf(stderr, "tdgame: cannot create the writable folder %s: %s\n", options.writable.c_str(),
                     made.message().c_str());
        return 1;
    }
    kelno::EngineFileUtils::installFor(options.bundle, options.writable);
    ZpFileCache::removeLeftoverCopies();
    kelno::installAudioPathResolver();

    if (!options.killAt.empty()) {
        kelno::setKillPoint(options.killAt);
    }
    AppDelegate::setStartLevel(options.level);
    AppDelegate::setStartScreen(options.screen);
    Zy_Utils::setChapterIntroSwitch(options.chapterIntro);
    LinuxHost::setDeviceModel(options.ipad ? "iPad" : "Linux");
    LinuxHost host(options);
    return host.run();
}
