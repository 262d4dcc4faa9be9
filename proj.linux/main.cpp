// Process entry of the desktop game: reads the command line, checks the resource package, takes the
// player's folder for this process alone, points the services at the bundle and writable folders,
// routes the engine's file access through the pack-aware layer and hands over to the host, which
// runs the one application object below.
#include "AppDelegate.h"
#include "EndSignals.h"
#include "GameEnd.h"
#include "HostOptions.h"
#include "LinuxHost.h"
#include "ResourcePackageCheck.h"
#include "StartProblem.h"
#include "Zy_Utils.h"

#include "kelno/core/AudioPaths.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FolderLock.h"
#include "kelno/core/KillPoint.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Workers.h"
#include "kelno/core/ZpFileCache.h"

#include "cocos2d.h"
#include "platform/HeldFolder.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

namespace {

// The game's application object, built before main as the engine expects.
AppDelegate s_appDelegate;

// Held until the process ends: the system lets it go however the process ends.
kelno::FolderLock s_folderLock;

const char* const PACKAGE_NAME = "001.zpk";

// --exit-race: how long the very end of exit lingers. A plain atomic, never destroyed: it is read
// after every static destructor has run.
std::atomic<long> s_exitLingerMillis{0};

// Runs before every static constructor of the program, so the pause it registers runs after every
// static destructor (they run in the reverse order of their registration).
__attribute__((constructor(101))) void registerExitLinger() {
    std::atexit([]() {
        const long millis = s_exitLingerMillis.load();
        if (millis > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(millis));
        }
    });
}

// Before every static constructor and any thread: a signal from here on asks the game to end (see
// EndSignals), also while it loads and checks its resources.
__attribute__((constructor(101))) void installEndSignals() {
    EndSignals::install();
}

std::string executableFolder(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        self = std::filesystem::absolute(argv0, error);
    }
    return self.parent_path().string();
}

// The message of a start on a folder the game cannot write: every save of the run would be lost, so
// the game does not run there, and the player is told how to give it another folder.
void showUnwritable(const HostOptions& options, const std::string& reason) {
    StartProblem::show("your progress cannot be saved: the folder " + options.writable + " cannot be written (" +
                           reason +
                           "). Start the game with --writable and a folder you can write, for example "
                           "--writable ~/tdgame-saves",
                       !options.headless);
}

// Makes the writable folder when it is not there yet. Without a home folder there is no place the
// desktop would keep the player's data in, and a shared one (such as /tmp) would be anyone's to read
// and to swap: the game asks for a folder instead.
bool makeWritableFolder(const HostOptions& options) {
    if (options.writable.empty()) {
        StartProblem::show("there is no folder for your progress: XDG_DATA_HOME and HOME are not set to absolute "
                           "paths, and the system's account entry of this user (user id " +
                               std::to_string(getuid()) +
                               ") names no home folder. Start the game with --writable and a folder you can "
                               "write, for example --writable /path/to/tdgame-saves",
                           !options.headless);
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(options.writable, made);
    if (!made) {
        return true;
    }
    if (made == std::errc::permission_denied || made == std::errc::operation_not_permitted ||
        made == std::errc::read_only_file_system) {
        showUnwritable(options, made.message());
    } else {
        StartProblem::show("the writable folder " + options.writable + " cannot be made (" + made.message() +
                               "). Start the game with --writable and a folder you can write",
                           !options.headless);
    }
    return false;
}

// The player is told when the writable folder's path no longer leads to the folder this game locked:
// nothing more is saved in the run (see cocos2d::HeldFolder). The box waits for the main thread.
void holdWritableFolder(const HostOptions& options) {
    const bool window = !options.headless;
    cocos2d::HeldFolder::hold(options.writable, s_folderLock.folderDescriptor(), [window](const std::string& reason) {
        const std::string message = "your progress can no longer be saved: " + reason +
                                    ". Nothing more is saved in this run and no purchase is taken. Close the game and "
                                    "start it again";
        std::fprintf(stderr, "tdgame: %s\n", message.c_str());
        std::fflush(stderr);
        if (StartProblem::canShowBox(window)) {
            kelno::runOnMainThread([message]() { StartProblem::showBox(message); });
        }
    });
}

// Takes the writable folder for this process. Nothing else of the folder is read or written before
// it: a second game on the folder ends here, having changed nothing.
bool takeWritableFolder(const HostOptions& options) {
    std::string problem;
    switch (s_folderLock.take(options.writable, problem)) {
    case kelno::FolderLock::Result::Taken:
        if (!problem.empty()) {
            std::fprintf(stderr, "tdgame: %s\n", problem.c_str());
        }
        return true;
    case kelno::FolderLock::Result::InUse:
        StartProblem::show("the writable folder " + options.writable + " is in use by another tdgame (" + problem +
                               "); only one game runs on a player's folder at a time. Close the other game, "
                               "or start this one with another --writable folder.",
                           !options.headless);
        return false;
    case kelno::FolderLock::Result::Unwritable:
        showUnwritable(options, problem);
        return false;
    case kelno::FolderLock::Result::Unreadable:
        StartProblem::show("your progress cannot be kept: the folder " + options.writable +
                               " can be written but not read (" + problem +
                               "). The game reads its folder to keep it to itself and to make each save safe on "
                               "disk. Give it read permission (chmod u+r " +
                               options.writable +
                               "), or start the game with --writable and a folder you can read and write",
                           !options.headless);
        return false;
    case kelno::FolderLock::Result::Failed:
        StartProblem::show("the writable folder " + options.writable + " cannot be locked for this game: " + problem,
                           !options.headless);
        return false;
    }
    return false;
}

// A start on a package that does not open would read every table as empty: it ends before anything
// of the player's folder is read or written.
bool resourcesAreSound(const HostOptions& options) {
    const std::string problem = ResourcePackageCheck::problemWith(options.bundle + "/" + PACKAGE_NAME);
    if (problem.empty()) {
        return true;
    }
    StartProblem::show(problem + ". The game cannot start without its resources: install it again.", !options.headless);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // SDL would turn SIGINT and SIGTERM into a window's quit alone: it leaves them to EndSignals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    HostOptions options;
    std::string error;
    switch (parseHostOptions(argc, argv, executableFolder(argv[0]), options, error)) {
    case ParseResult::Help:
        std::fputs(hostHelp().c_str(), stdout);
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

    // From here on the end of the game, however it is asked for, comes within its bound.
    GameEnd::start();

    // The package first: a start that cannot go on leaves the player's folder as it found it.
    if (!resourcesAreSound(options)) {
        return 1;
    }
    if (!makeWritableFolder(options) || !takeWritableFolder(options)) {
        return 1;
    }
    holdWritableFolder(options);
    kelno::EngineFileUtils::installFor(options.bundle, options.writable);
    ZpFileCache::removeLeftoverCopies();
    kelno::installAudioPathResolver();

    if (!options.killAt.empty()) {
        kelno::setKillPoint(options.killAt);
    }
    if (options.exitRaceMillis > 0) {
        kelno::setWorkerStartDelay(std::chrono::milliseconds(options.exitRaceMillis));
        s_exitLingerMillis = options.exitRaceMillis;
    }
    AppDelegate::setStartLevel(options.level);
    AppDelegate::setStartScreen(options.screen);
    Zy_Utils::setChapterIntroSwitch(options.chapterIntro);
    LinuxHost::setDeviceModel(options.ipad ? "iPad" : "Linux");
    if (EndSignals::received() != 0) {
        // Asked to end while it started: nothing was begun that could be lost.
        std::printf("%s came before the game started: it does not start\n", EndSignals::nameOf(EndSignals::received()));
        EndSignals::endAsAsked();
    }
    LinuxHost host(options);
    // Ends the process by the signal that came, or without static destructors when a worker still runs
    // (a score upload in its network time-out, which they could meet) or the display is gone.
    return GameEnd::finish(host.run());
}
