// battlesim --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--tap X,Y]... [--at STEP:ACTION]...
//           [--max-steps N] [--seed N] [--trace] [--screenshot FILE]
//
// Builds the level's battle headless, places the towers on the given cells (column X from the left,
// row Y from the top), taps the given cells once (which selects what stands there as the towers'
// target, as the player does to wake a dormant boss or to break a box on the road), does the
// player's actions at their steps (--at STEP:tap:X,Y, STEP:speed:1|2, STEP:pause, STEP:resume,
// STEP:king, STEP:upgrade:X,Y, STEP:sell:X,Y, STEP:build:TYPE@X,Y, STEP:ultimate:H; --tap X,Y is
// --at 0:tap:X,Y), runs
// 31 ms battle steps until the battle reports a result or the step limit is reached, and prints
// one final line:
//   result=R steps=S wave=W/T gold=G monsters=M
// R is the step's result (1 won, -1 the escorted character's life used up, -2 the boss reached it) or
// 0 at the limit. --trace prints one line per step before it. --screenshot draws the battle as it
// stands at the end, over its theme's background, into an offscreen window of 1136 x 640 and writes
// it as PNG (needs a GL ES 2 context: SDL_VIDEODRIVER=offscreen without a display).
// Towers are built and upgraded as the player does, through the build and upgrade rings (a hero by
// its type), paying their prices from the battle's gold; build and upgrade wait until the gold
// pays for them, ultimate:H presses hero H's button once the hero is ready (its change of form
// first, then its ultimate); waiting actions are tried again before each step, in order.
// Exit status 0 after a run, 1 when the battle cannot be built or the picture cannot be written, 2
// for a usage error or a refused order (a tower or upgrade the gold cannot pay, a type without a
// tower, a cell without one).
#include "BattleRunner.h"
#include "BattleScreenshot.h"
#include "OptionHelp.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: battlesim --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--tap X,Y]... [--at STEP:ACTION]..."
    " [--max-steps N] [--seed N] [--trace] [--screenshot FILE]";
const char* const ACTIONS = "  ACTION: tap:X,Y | speed:1 | speed:2 | pause | resume | king | upgrade:X,Y | sell:X,Y |"
                            " build:TYPE@X,Y | ultimate:H\n";

// Every option, with its line of --help: --screenshot is read here, the others by
// BattleRunner::parseArguments (a test holds this table to what both read).
const cli::OptionTable OPTIONS = {
    {"--bundle", "DIR", "the resource folder (needed)"},
    {"--level", "ID", "the level to play (needed)"},
    {"--tower", "TYPE@X,Y[:LEVEL]",
     "build a tower at the start, at its prices, on column X, row Y from the top, of LEVEL 1 to 3"},
    {"--tap", "X,Y", "tap a cell once at the start: --at 0:tap:X,Y"},
    {"--at", "STEP:ACTION", "do a player's action at a step (0: before the first); the actions are below"},
    {"--max-steps", "N", "the battle steps (31 ms each) before the run stops without a result (default 100000)"},
    {"--seed", "N", "the battle's random seed (default 1)"},
    {"--trace", "", "print a line per step"},
    {"--screenshot", "FILE", "write the battle as it ends to a PNG file (needs a GL context)"},
    {"--help", "", "print this help and exit (also -h)"},
};

// The actions of --at STEP:ACTION (the scene's own buttons and the rings), with their lines of --help.
const cli::OptionTable BATTLE_ACTIONS = {
    {"tap:X,Y", "", "tap a cell (selects what stands there as the towers' target)"},
    {"speed:1", "", "the speed button, to normal speed"},
    {"speed:2", "", "the speed button, to double speed"},
    {"pause", "", "the pause button"},
    {"resume", "", "the resume button"},
    {"king", "", "the king button (the scripted player owns a king item)"},
    {"build:TYPE@X,Y", "", "build a tower of that type on a cell, once the gold pays"},
    {"upgrade:X,Y", "", "upgrade the tower on a cell, once the gold pays"},
    {"sell:X,Y", "", "sell the tower on a cell"},
    {"ultimate:H", "", "hero H's change of form, then its ultimate, once the hero is ready"},
};

void usage(std::ostream& out) {
    out << USAGE << "\n" << ACTIONS;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << cli::helpText(USAGE,
                                       "Plays a level's battle headless with a scripted player and prints its "
                                       "result: result=R steps=S wave=W/T gold=G monsters=M.",
                                       OPTIONS)
                      << "\nactions:\n"
                      << cli::optionLines(BATTLE_ACTIONS);
            return 0;
        }
    }
    // The picture is this tool's own option; the rest are the battle runner's.
    std::string screenshot;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--screenshot") {
            if (i + 1 >= args.size()) {
                std::cerr << "battlesim: --screenshot needs a file\n";
                usage(std::cerr);
                return 2;
            }
            screenshot = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    }
    BattleOptions options;
    bool trace = false;
    std::string error;
    if (!BattleRunner::parseArguments(args, options, trace, error) || options.bundleDir.empty()) {
        std::cerr << "battlesim: " << (error.empty() ? "no --bundle" : error) << "\n";
        usage(std::cerr);
        return 2;
    }
    BattleRunner runner(options);
    if (!runner.start()) {
        std::cerr << "battlesim: " << runner.error() << "\n";
        return runner.isRefusal() ? 2 : 1;
    }
    runner.run([&runner, trace](int, int) {
        if (trace) {
            std::cout << runner.traceLine() << "\n";
        }
    });
    if (!runner.error().empty()) {
        std::cerr << "battlesim: step " << runner.getSteps() << ": " << runner.error() << "\n";
        return runner.isRefusal() ? 2 : 1;
    }
    std::cout << runner.summary() << std::endl;
    if (!screenshot.empty() && !battletools::writeBattleScreenshot(screenshot, error)) {
        std::cerr << "battlesim: " << error << "\n";
        return 1;
    }
    return 0;
}
