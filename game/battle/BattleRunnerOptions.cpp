// battlesim's command line: towers, taps, actions and the run's limits.
#include "BattleRunner.h"

#include "BaseFort.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace {

// Accepts a whole decimal number within [min, max] and nothing after it; on failure value is left
// unchanged. Example: "12x" stops strtol at 'x', so *end is not the terminator and the call fails;
// "0" against min 1 fails the range check.
bool parseNumber(const std::string& text, long min, long max, long& value) {
    // Needed because strtol on "" leaves end at the terminator, so "" would otherwise parse as 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < min || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

// Reads the arguments in pairs: every option except --trace uses the next argument as its value,
// and i skips past it. Repeated scalar options keep the last value, while --tower, --tap and --at
// append. trace and options keep any changes already made when a later argument fails. The first
// problem returns false and sets error.
bool BattleRunner::parseArguments(const std::vector<std::string>& args, BattleOptions& options, bool& trace,
                                  std::string& error) {
    bool levelGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // The value is taken before the option is known, so a final --trace still works while
        // every other option needs a following argument.
        const std::string value = hasValue ? args[i + 1] : std::string();
        long number = 0;
        if (arg == "--trace") {
            trace = true;
            continue;
        }
        if (!hasValue) {
            error = "bad argument \"" + arg + "\"";
            return false;
        }
        ++i;
        if (arg == "--bundle") {
            options.bundleDir = value;
        } else if (arg == "--level" && parseNumber(value, 1, 100000, number)) {
            options.level = static_cast<int>(number);
            levelGiven = true;
        } else if (arg == "--max-steps" && parseNumber(value, 1, 100000000, number)) {
            options.maxSteps = static_cast<int>(number);
        } else if (arg == "--seed" && parseNumber(value, 0, 4294967295L, number)) {
            options.seed = static_cast<unsigned int>(number);
        } else if (arg == "--tower") {
            TowerOrder order;
            if (!parseTower(value, order)) {
                error = "bad tower \"" + value + "\" (TYPE@X,Y[:LEVEL])";
                return false;
            }
            options.towers.push_back(order);
        } else if (arg == "--tap") {
            PlayerAction tap;
            if (!parseCell(value, tap.x, tap.y)) {
                error = "bad tap \"" + value + "\" (X,Y)";
                return false;
            }
            options.actions.push_back(tap);
        } else if (arg == "--at") {
            PlayerAction action;
            if (!parseAction(value, action)) {
                error = "bad action \"" + value +
                        "\" (STEP:tap:X,Y, STEP:speed:1|2, STEP:pause, STEP:resume, STEP:king, STEP:upgrade:X,Y, "
                        "STEP:sell:X,Y, STEP:build:TYPE@X,Y, STEP:ultimate:H)";
                return false;
            }
            options.actions.push_back(action);
        } else {
            error = "bad argument \"" + arg + " " + value + "\"";
            return false;
        }
    }
    // --level is the only required option; it is checked after the loop, so it may appear
    // anywhere.
    if (!levelGiven) {
        error = "no --level";
        return false;
    }
    // Orders the actions by step, and stable_sort keeps those with equal steps in command-line
    // order. Example: "--at 5:resume --at 2:king --at 5:pause" runs king, resume, pause.
    std::stable_sort(options.actions.begin(), options.actions.end(),
                     [](const PlayerAction& a, const PlayerAction& b) { return a.step < b.step; });
    return true;
}

// Reads "X,Y" as two ints joined by a comma. The >> operator skips whitespace, so " 3 , 4 "
// passes; negative numbers pass as well. Any further non-space character fails: "3,4,5" and "3;4"
// are rejected. On failure x and y are not written.
bool BattleRunner::parseCell(const std::string& text, int& x, int& y) {
    int column = 0;
    int row = 0;
    char comma = 0;
    char extra = 0;
    std::istringstream in(text);
    if (!(in >> column >> comma >> row) || comma != ',' || (in >> extra)) {
        return false;
    }
    x = column;
    y = row;
    return true;
}

bool BattleRunner::parseAction(const std::string& text, PlayerAction& action) {
    // STEP, from 0 to 100000000, comes before the first colon. The rest splits at the first ':' or
    // space into a name and a value. Example: "12:build:3@4,5" gives step 12, name "build" and
    // value "3@4,5".
    const size_t colon = text.find(':');
    long step = 0;
    if (colon == std::string::npos || !parseNumber(text.substr(0, colon), 0, 100000000, step)) {
        return false;
    }
    const std::string rest = text.substr(colon + 1);
    const size_t split = rest.find_first_of(": ");
    const std::string name = rest.substr(0, split);
    const std::string value = split == std::string::npos ? std::string() : rest.substr(split + 1);
    PlayerAction parsed;
    parsed.step = static_cast<int>(step);
    long number = 0;
    if (name == "tap" || name == "upgrade" || name == "sell") {
        parsed.kind = name == "tap"       ? PlayerAction::TAP
                      : name == "upgrade" ? PlayerAction::UPGRADE
                                          : PlayerAction::SELL;
        if (!parseCell(value, parsed.x, parsed.y)) {
            return false;
        }
    } else if (name == "build") {
        TowerOrder order;
        // A build takes level 1 only: "3@4,5:2" parses as a tower but is rejected here.
        if (!parseTower(value, order) || order.level != 1) {
            return false;
        }
        parsed.kind = PlayerAction::BUILD;
        parsed.type = order.type;
        parsed.x = order.x;
        parsed.y = order.y;
    } else if (name == "ultimate") {
        parsed.kind = PlayerAction::ULTIMATE;
        if (!parseNumber(value, BaseFort::FIRST_HERO_TYPE, BaseFort::LAST_TYPE, number)) {
            return false;
        }
        // The hero number must lie within BaseFort::FIRST_HERO_TYPE to LAST_TYPE and is carried in
        // x.
        parsed.x = static_cast<int>(number);
    } else if (name == "speed") {
        parsed.kind = PlayerAction::SPEED;
        if (!parseNumber(value, 1, 2, number)) {
            return false;
        }
        // The speed, 1 or 2, is carried in x.
        parsed.x = static_cast<int>(number);
    } else {
        static const std::pair<const char*, PlayerAction::Kind> plain[] = {
            {"pause", PlayerAction::PAUSE}, {"resume", PlayerAction::RESUME}, {"king", PlayerAction::KING}};
        auto found = std::find_if(std::begin(plain), std::end(plain),
                                  [&name](const auto& entry) { return name == entry.first; });
        // Plain names take no value: "7:pause" passes, while "7:pause:x" or "7:pause " fails
        // because a separator was found.
        if (found == std::end(plain) || split != std::string::npos) {
            return false;
        }
        parsed.kind = found->second;
    }
    // action is written only once every part has parsed.
    action = parsed;
    return true;
}

// Reads "TYPE@X,Y" with an optional ":LEVEL" from 1 to 3; the level defaults to 1. Example:
// "4@2,3:2" gives type 4 at (2,3), level 2. "4@2,3:" fails because no level can be read, and
// "4@2,3 9" fails because '9' is not ':'.
bool BattleRunner::parseTower(const std::string& text, TowerOrder& order) {
    int type = 0;
    int x = 0;
    int y = 0;
    int level = 1;
    char at = 0;
    char comma = 0;
    char colon = 0;
    std::istringstream in(text);
    if (!(in >> type >> at >> x >> comma >> y) || at != '@' || comma != ',') {
        return false;
    }
    if (in >> colon) {
        if (colon != ':' || !(in >> level) || level < 1 || level > 3) {
            return false;
        }
        char extra = 0;
        if (in >> extra) {
            return false;
        }
    }
    order = TowerOrder{type, x, y, level};
    return true;
}
