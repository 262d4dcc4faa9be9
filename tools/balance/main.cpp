// balance --bundle DIR [--level ID]... [--chapter N]... [--quick] [--need] [--share S|curve[*F]]
//         [--types T,T,...] [--any-tower] [--no-hero] [--max-steps N] [--seed N] [--screenshots DIR] [--trace]
//
// Checks levels against the balance rules: each level's battle with no towers of the player's must be
// lost, and with the automatic placement it must be won at real prices. The placement buys towers in
// the rotation 1, 1, 7, 2 and then the other kinds the level offers, each on the free spot that
// covers the most road (road near the end and merge points counting more), from the start gold and
// the gold earned in the battle; once three stand it keeps as many upgrades as towers (of the tower
// that covers the most road), and once ten stand it places the chapter's hero, with gold to spare, and presses its button
// whenever the bar is full (change of form, then ultimates). Prints one line per level and a last
// line "checked N levels, F failed".
// Without --level or --chapter every level 101 to 614 is checked; --quick checks one level of each
// mode in each chapter. --need also finds the smallest share of the gold with which the placement
// still wins (a difficulty figure); --trace prints the defended battle's waves and purchases. For
// tuning: --share S plays with a share S of the gold (towers and upgrades cost price / S; "curve":
// each level's curve share, "curve*F" F times it), --types the tower types the placement may buy,
// --any-tower buys them whether the level offers them or not, --no-hero leaves the hero out.
// Exit status 0 when every level passes, 1 when one fails, 2 for a usage error.
#include "BalanceCheck.h"
#include "OptionHelp.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const USAGE =
    "usage: balance --bundle DIR [--level ID]... [--chapter N]... [--quick] [--need] [--share S|curve[*F]]"
    " [--types T,T,...] [--any-tower] [--no-hero] [--max-steps N] [--seed N] [--screenshots DIR]"
    " [--trace]";

// Every option, with its line of --help: the loop in main knows no option that is not here.
const cli::OptionTable OPTIONS = {
    {"--bundle", "DIR", "the resource folder (needed)"},
    {"--level", "ID", "check that level (again for more; default: all 84 levels)"},
    {"--chapter", "N", "check the 14 levels of chapter N (1 to 6)"},
    {"--quick", "", "check one level of each mode in each chapter (the test subset)"},
    {"--need", "", "also print the smallest share of the gold with which the placement still wins"},
    {"--share", "S|curve[*F]",
     "tuning: play with a share S of the gold (0.05 to 20; towers and upgrades cost "
     "price / S), or each level's difficulty curve share (times F)"},
    {"--types", "T,T,...", "tuning: the tower types the placement may buy"},
    {"--any-tower", "", "tuning: buy those types whether the level offers them or not"},
    {"--no-hero", "", "tuning: leave the hero out"},
    {"--max-steps", "N", "battle steps before a battle counts as undecided (default 60000)"},
    {"--seed", "N", "the battles' random seed (default 1)"},
    {"--screenshots", "DIR", "write each defended battle as it ends to DIR/level<ID>.png"},
    {"--trace", "", "print the defended battle's waves and purchases"},
    {"--help", "", "print this help and exit (also -h)"},
};

void usage(std::ostream& out) {
    out << USAGE << "\n";
}

bool parseInt(const std::string& text, long min, long max, long& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || parsed < min || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseShare(const std::string& text, double& share) {
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(parsed >= 0.05 && parsed <= 20)) {
        return false;
    }
    share = parsed;
    return true;
}

bool parseTypes(const std::string& text, std::vector<int>& types) {
    types.clear();
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long type = 0;
        if (!parseInt(item, 0, 15, type)) {
            return false;
        }
        types.push_back(static_cast<int>(type));
    }
    return !types.empty();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    balance::CheckOptions options;
    std::vector<int> levels;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << cli::helpText(USAGE,
                                       "Plays each level twice headless and prints one line per level: with no "
                                       "towers of the player's it must be lost; with an automatic placement at "
                                       "real prices it must be won.",
                                       OPTIONS);
            return 0;
        }
        if (cli::findOption(OPTIONS, arg) == nullptr) {
            const std::string next = i + 1 < args.size() ? args[i + 1] : std::string();
            std::cerr << "balance: bad argument \"" << arg << (next.empty() ? "" : " " + next) << "\"\n";
            usage(std::cerr);
            return 2;
        }
        if (arg == "--quick") {
            const std::vector<int> quick = balance::BalanceCheck::representativeLevels();
            levels.insert(levels.end(), quick.begin(), quick.end());
            continue;
        }
        if (arg == "--trace") {
            options.trace = &std::cout;
            continue;
        }
        if (arg == "--any-tower") {
            options.anyTower = true;
            continue;
        }
        if (arg == "--no-hero") {
            options.hero = false;
            continue;
        }
        if (arg == "--need") {
            options.measureNeed = true;
            continue;
        }
        const std::string value = i + 1 < args.size() ? args[++i] : std::string();
        long number = 0;
        if (arg == "--bundle" && !value.empty()) {
            options.bundleDir = value;
        } else if (arg == "--screenshots" && !value.empty()) {
            options.screenshotDir = value;
        } else if (arg == "--level" && parseInt(value, 101, 699, number)) {
            levels.push_back(static_cast<int>(number));
        } else if (arg == "--chapter" && parseInt(value, 1, 6, number)) {
            for (int n = 1; n <= 14; ++n) {
                levels.push_back(static_cast<int>(number) * 100 + n);
            }
        } else if (arg == "--share" && value == "curve") {
            options.goldShare = 0;
        } else if (arg == "--share" && value.rfind("curve*", 0) == 0 &&
                   parseShare(value.substr(6), options.curveFactor)) {
            options.goldShare = 0;
        } else if (arg == "--share" && parseShare(value, options.goldShare)) {
        } else if (arg == "--max-steps" && parseInt(value, 1, 10000000, number)) {
            options.maxSteps = static_cast<int>(number);
        } else if (arg == "--seed" && parseInt(value, 0, 4294967295L, number)) {
            options.seed = static_cast<unsigned int>(number);
        } else if (arg == "--types" && parseTypes(value, options.firingTypes)) {
        } else {
            std::cerr << "balance: bad argument \"" << arg << (value.empty() ? "" : " " + value) << "\"\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (options.bundleDir.empty()) {
        std::cerr << "balance: no --bundle\n";
        usage(std::cerr);
        return 2;
    }
    if (levels.empty()) {
        levels = balance::BalanceCheck::allLevels();
    }
    const balance::BalanceCheck check(options);
    int failed = 0;
    for (int level : levels) {
        const balance::LevelVerdict verdict = check.check(level);
        failed += verdict.ok() ? 0 : 1;
        std::cout << verdict.line() << std::endl;
    }
    std::cout << "checked " << levels.size() << " levels, " << failed << " failed" << std::endl;
    return failed == 0 ? 0 : 1;
}
