// Names of the save keys. Per-id keys are formed with "%d" of the id ("s101" holds the stars of
// level 101).
#pragma once

#include <string>
#include <vector>

namespace savekey {

// Formats a per-id key such as "s%d" or "k45_%d".
std::string format(const char* pattern, int id);

// Every level id of the game, chapter by chapter: 101-114, 201-214, ... 601-614.
constexpr int FIRST_CHAPTER = 1;
constexpr int LAST_CHAPTER = 6;
constexpr int LEVELS_PER_CHAPTER = 14;

// The per-level key of the pattern for every level id, in that order.
std::vector<std::string> everyLevel(const char* pattern);

// A day's allowance of rewarded videos: the counter's key and the value a new day gives it.
struct DailyCounter {
    const char* key;
    int value;
};
// Every daily counter, in the order the new-day reset sets them.
const std::vector<DailyCounter>& dailyCounters();

} // namespace savekey
