#include "SaveRanges.h"

#include "AppDelegate.h"
#include "SaveData.h"
#include "SaveKeys.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include <algorithm>
#include <climits>

std::vector<SaveRanges::Range> SaveRanges::all() {
    std::vector<Range> ranges = {
        // Balances and counts: never below zero, any size above (sums stop at the maximum).
        {"k1", 0, INT_MAX},  // gems
        {"k42", 0, INT_MAX}, // pig coins
        {"k21", 0, INT_MAX}, // keys
        {"k23", 0, INT_MAX}, // king items
        {"k18", 0, INT_MAX}, // power
        {"k28", 0, INT_MAX}, // start of the power refill, in seconds of uptime
        {"k33", 0, INT_MAX}, // gems spent in all
        // What a win and a spin owe: an amount below zero would be taken from a balance at the start
        // that pays it.
        {savekey::OWED_LEVEL_REWARD, 0, INT_MAX},
        {savekey::OWED_LOTTERY_AMOUNT, 0, INT_MAX},
        // Sound switches: off or on.
        {"k2", 0, 1},
        {"k3", 0, 1},
        {"k4", 0, 1},
        // Level progress: a level of the six chapters, and the level that carries the new-level look.
        {"k17", Zy_Utils::FIRST_LEVEL, Zy_Utils::MAX_UNLOCKED_LEVEL},
        {"k41", 0, Zy_Utils::MAX_NEW_LEVEL_MARK},
        // Seconds left of the gift countdown.
        {"k26", 0, AppDelegate::GIFT_COUNTDOWN_SECONDS},
    };
    for (const std::string& key : savekey::everyLevel("s%d")) {
        ranges.push_back({key, 0, Zy_Utils::MAX_LEVEL_STARS});
    }
    for (const std::string& key : savekey::everyLevel("k45_%d")) {
        ranges.push_back({key, 0, INT_MAX}); // plays today
    }
    // The day's videos left: at most what a new day gives.
    for (const savekey::DailyCounter& counter : savekey::dailyCounters()) {
        ranges.push_back({counter.key, 0, counter.value});
    }
    return ranges;
}

int SaveRanges::holdAll() {
    SaveData* save = SaveData::getInstance();
    int changed = 0;
    for (const Range& range : all()) {
        int stored = 0;
        if (!save->readStoredInteger(range.key.c_str(), stored)) {
            continue; // absent or not a number: its readers take their default
        }
        const int held = std::min(std::max(stored, range.lowest), range.highest);
        if (held != stored) {
            kelno::logTag("SaveData", "the saved \"%s\" was %d, outside %d..%d; it is now %d", range.key.c_str(),
                          stored, range.lowest, range.highest, held);
            save->setIntegerForKey(range.key.c_str(), held);
            ++changed;
        }
    }
    return changed;
}
