// The command line of the desktop executable.
#pragma once

#include "OptionHelp.h"

#include <functional>
#include <string>

struct HostOptions {
    std::string bundle;   // resources (001.zpk and the files beside it)
    std::string writable; // saved data; "" when it is not given and no home folder is found
    bool headless = false;
    unsigned long frames = 0; // 0: run until the window closes
    bool ipad = false;
    std::string screenshot;
    // The maker's servers ("host" or "host:port"); empty: none (TDGAME_SERVER when not given).
    std::string server;
    // How the sandbox store answers purchases: "ask" the player (the default with a window),
    // "bought" (the default headless), "cancelled", "failed", "no_product", "request_error".
    std::string store;
    // --level ID: that level's battle opens at start instead of the logo screen (0: the logo).
    int level = 0;
    // --screen ID: that screen opens at start instead of the logo (1 main menu, 2 chapter pictures, 3
    // level choice; 0: the logo).
    int screen = 0;
    // --chapter-intro: the level choice offers a chapter's unlock (stars, play time or purchase).
    bool chapterIntro = false;
    // The simulated ad networks: "fill=N,delay=S,failure=N,video=S,close=S" (any subset).
    std::string ads;
    // Timed input to replay (see InputScript), and whether to print the report at exit.
    std::string input;
    bool report = false;
    // --kill-at POINT[@N]: a test hook; the process ends with SIGKILL when the game passes the point
    // (kelno::passKillPoint), as a killed process would end there.
    std::string killAt;
    // --exit-race MS: a test hook; each worker thread starts its work MS late and the process stays MS
    // longer at the very end of its exit, after its static destructors, so that a worker that outlives
    // the game loop meets what exit destroyed (0: off).
    long exitRaceMillis = 0;
    // --hold-at N: a test hook; the main thread stops for good at frame N, as a display driver that
    // never returns would hold it (0: off).
    unsigned long holdAtFrame = 0;
    bool help = false;
};

enum class ParseResult { Run, Help, Error };

// Reads argv into options; on Error, error names the problem. exeDir is the executable's folder
// (the bundle default is "bundle" beside it, else "../bundle", where the build puts it).
ParseResult parseHostOptions(int argc, char** argv, const std::string& exeDir, HostOptions& options,
                             std::string& error);

const char* hostUsage();
// The --help text: the usage and a line for each option.
std::string hostHelp();
// Every option the parser knows, with its line of help.
const cli::OptionTable& hostOptionTable();

// The desktop's folder for a user's data: $XDG_DATA_HOME/tdgame when that is an absolute path (a
// relative one is ignored, as the base-directory rules say: it would name another folder from each
// working folder), else $HOME/.local/share/tdgame, with the home folder of the user's account entry
// when HOME is unset, empty or relative; "" when no absolute home folder is found.
std::string defaultWritableFolder();
// The same from the given settings (null when unset) and the account's home folder.
std::string writableFolderFrom(const char* xdgDataHome, const char* home,
                               const std::function<std::string()>& homeOfAccount);
