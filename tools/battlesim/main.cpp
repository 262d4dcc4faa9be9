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

#include <iostream>
#include <string>
#include <vector>

namespace {

void usage(std::ostream& out) {
    out << "usage: battlesim --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--tap X,Y]... [--at STEP:ACTION]..."
           " [--max-steps N] [--seed N] [--trace] [--screenshot FILE]\n"
           "  ACTION: tap:X,Y | speed:1 | speed:2 | pause | resume | king | upgrade:X,Y | sell:X,Y |"
           " build:TYPE@X,Y | ultimate:H\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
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
