/*
 * Builds save-key names. format fills a pattern with one id, everyLevel does so for each level id
 * of the six chapters in order, and dailyCounters holds the counters' new-day values, built on
 * first use.
 */
#include "SaveKeys.h"

#include <cstdio>

namespace savekey {

// snprintf cuts a longer key to 63 bytes; the pattern must take exactly one int conversion.
std::string format(const char* pattern, int id) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, id);
    return key;
}

std::vector<std::string> everyLevel(const char* pattern) {
    std::vector<std::string> keys;
    for (int chapter = FIRST_CHAPTER; chapter <= LAST_CHAPTER; ++chapter) {
        for (int n = 1; n <= LEVELS_PER_CHAPTER; ++n) {
            // Chapter 2, level 3 gives id 203, so "s%d" yields "s203"; 6 x 14 = 84 keys in all.
            keys.push_back(format(pattern, chapter * 100 + n));
        }
    }
    return keys;
}

const std::vector<DailyCounter>& dailyCounters() {
    // A function-local static, built on the first call and kept, so the returned reference stays
    // valid.
    static const std::vector<DailyCounter> counters = {
        {"k36", 5},  {"k361", 5}, {"k362", 10}, {"k363", 5},  {"k364", 2},  {"k365", 2}, {"k366", 2},
        {"k367", 5}, {"k368", 5}, {"k369", 5},  {"k371", 10}, {"k370", 25}, {"k40", 0},
    };
    return counters;
}

} // namespace savekey
