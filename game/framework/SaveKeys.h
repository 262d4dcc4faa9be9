// Names of the save keys. Per-id keys are formed with "%d" of the id ("s101" holds the stars of
// level 101).
#pragma once

#include <string>
#include <vector>

namespace savekey {

// Formats a per-id key such as "s%d" or "k45_%d".
std::string format(const char* pattern, int id);

// Durable records of what the player has paid for or earned and not yet received, or received
// once: each is written in the same durable write as the payment or the goods it speaks of.

// The store transactions whose purchase has been granted (text: their ids separated by ",", the
// newest last, at most GRANTED_PURCHASES_KEPT): a transaction the store delivers again (the game
// stopped before it told the store it was finished, or an older copy of the store's file was put
// back) is then finished without a second grant. The bound keeps the save small (an id is about 30
// bytes, 16 KB for the whole list) and is far more than a player buys, so that in practice every
// granted transaction is remembered.
constexpr const char* GRANTED_PURCHASES = "k47";
constexpr int GRANTED_PURCHASES_KEPT = 512;

// The level reward won and not yet paid out (the pending reward; 0 none) and its currency (1 pig
// coins, else gems): saved with the win's stars, paid by the level choice's after-win chain or, when
// the game stopped first, at the next start.
constexpr const char* OWED_LEVEL_REWARD = "k48";
constexpr const char* OWED_LEVEL_REWARD_CURRENCY = "k49";

// The lottery prize a paid spin owes (its sector 0 to 5, -1 none) and the sector's amount: saved
// with the spin's payment, granted when the wheel stops or, when the game stopped first, at the
// next start.
constexpr const char* OWED_LOTTERY_SECTOR = "k50";
constexpr const char* OWED_LOTTERY_AMOUNT = "k51";

// The redeem receipts whose code has been granted (text: their ids separated by ",", the newest
// last, at most GRANTED_REDEEM_CODES_KEPT): a receipt left behind after its grant was saved is
// removed without a second grant.
constexpr const char* GRANTED_REDEEM_CODES = "k52";
constexpr int GRANTED_REDEEM_CODES_KEPT = 16;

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
