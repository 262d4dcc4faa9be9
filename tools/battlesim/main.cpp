// battlesim --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--max-steps N] [--seed N] [--trace]
//
// Builds the level's battle headless, places the towers on the given cells (column X from the left,
// row Y from the top), runs 31 ms battle steps until the battle reports a result or the step limit is
// reached, and prints one final line:
//   result=R steps=S wave=W/T gold=G monsters=M
// R is the step's result (1 won, -1 the escorted character's life used up, -2 the boss reached it) or
// 0 at the limit. --trace prints one line per step before it. Exit status 0 after a run, 1 when the
// battle cannot be built, 2 for a usage error.
#include "BattleRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

void usage(std::ostream& out) {
    out << "usage: battlesim --bundle DIR --level ID [--tower TYPE@X,Y[:LEVEL]]... [--max-steps N] [--seed N]"
           " [--trace]\n";
}

bool parseInt(const char* text, long min, long max, long& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < min || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    BattleOptions options;
    options.bundleDir.clear();
    options.level = 0;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (arg == "--trace") {
            trace = true;
        } else if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        } else if (arg == "--bundle" && hasValue) {
            options.bundleDir = argv[++i];
        } else if (arg == "--level" && hasValue && parseInt(argv[i + 1], 1, 100000, value)) {
            options.level = static_cast<int>(value);
            ++i;
        } else if (arg == "--max-steps" && hasValue && parseInt(argv[i + 1], 1, 100000000, value)) {
            options.maxSteps = static_cast<int>(value);
            ++i;
        } else if (arg == "--seed" && hasValue && parseInt(argv[i + 1], 0, 4294967295L, value)) {
            options.seed = static_cast<unsigned int>(value);
            ++i;
        } else if (arg == "--tower" && hasValue) {
            TowerOrder order;
            if (!BattleRunner::parseTower(argv[++i], order)) {
                std::cerr << "battlesim: bad tower \"" << argv[i] << "\" (TYPE@X,Y[:LEVEL])\n";
                return 2;
            }
            options.towers.push_back(order);
        } else {
            std::cerr << "battlesim: bad argument \"" << arg << "\"\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (options.bundleDir.empty() || options.level == 0) {
        usage(std::cerr);
        return 2;
    }
    BattleRunner runner(options);
    if (!runner.start()) {
        std::cerr << "battlesim: " << runner.error() << "\n";
        return 1;
    }
    runner.run([&runner, trace](int, int) {
        if (trace) {
            std::cout << runner.traceLine() << "\n";
        }
    });
    std::cout << runner.summary() << std::endl;
    return 0;
}
