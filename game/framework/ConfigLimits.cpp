#include "ConfigLimits.h"

#include "BaseFort.h"
#include "ConfigData.h"
#include "CsvReader.h"
#include "HeroDetailLayer.h"
#include "LotteryLayer.h"
#include "MapRoad.h"
#include "TowerDetailLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// What a checked cell holds: one whole number, a list "a|b|c" of at least one, the same of decimal
// numbers ("0.25", "10|5"; no exponent), or a list whose numbers are the battle's own (a tower's
// damage by level) and are only counted.
enum class Shape { Number, List, Decimal, DecimalList, Entries };

struct CheckedColumn {
    std::size_t column;
    const char* name;
    Shape shape;
    int least; // 1 for a single price that 0 would make free
    int most;
    // A row may end before this column (the reader then takes 0, which grants nothing).
    bool mayBeAbsent;
    // The fewest entries of a list that the game reads by their place (the shop's fourth gem pack,
    // a pack's three items and three counts, a tower's three levels): an entry the list lacks reads
    // as 0, a pack paid for and never given. 0: any count the shape allows.
    std::size_t entries = 0;
    // Read only in the level rows of this mode (column 1); 0: in every row.
    int onlyInMode = 0;
    // An empty cell is no list at all, which the game takes as meant (a wave without gift-box chances).
    bool mayBeEmpty = false;
};

constexpr int MOST = ConfigLimits::MAX_VALUE;

// Which rows the game reads: rows whose first cell is an id (others skipped), or every row, or
// only the first (the game settings: only the first row is answered).
enum class Rows { WithId, All, FirstOnly };

// A number the battle reads from a cell, or from each entry of a list: it must read whole as the
// game's reader reads it (strtod; a whole column as strtoll does) to a finite number that a float
// holds, from least to most. The reader takes a number it cannot hold ("inf", "-INF", "infinity",
// "nan", "nan(1)", "1e39", "0x1p200") as 0: a tower's damage or range of 0 loses level 101, a
// monster's speed of 0 never arrives.
struct NumberColumn {
    std::size_t column;
    const char* name;
    bool list;
    double least;
    double most;
    // An empty cell takes the game's own default (a wave's interval 0.5 s, its delay 3 s).
    bool mayBeEmpty = false;
    // A row may end before this column: the game then takes its default, or the row's length is
    // held to the cells it reads on its own. Not so where a default of 0 would stall the battle.
    bool mayBeAbsent = true;
    // Read only in the level rows of this mode (column 1); 0: in every row.
    int onlyInMode = 0;
    // Read as a whole number (strtoll): digits with an optional sign.
    bool whole = false;
    // 0 as written passes too (a gift box's speed: it stands where it is put).
    bool orZero = false;
    // The least itself is refused too: the number must lie above it (a range of 0 reaches nothing).
    bool above = false;
    // A count list, "id_count|id_count" (a wave's monsters): each piece an id and a count, both whole
    // numbers, the count from least to most. The game's reader takes a piece without its "_" as that
    // many monsters of the id (a lone "1001" as 1001 bats), an empty piece or a count below 1 as none.
    bool counts = false;
};

struct CheckedTable {
    const char* name;
    Rows rows;
    std::vector<CheckedColumn> columns;
    std::vector<NumberColumn> numbers = {};
    // The rows the game reads by their place, where it reads that many and no other count; 0: any.
    std::size_t exactRows = 0;
    const char* rowsReason = "";
};

// Any number a float holds: a column held to this alone is held to be finite.
constexpr double ANY = FLT_MAX;
// The longest wait a battle takes from a table, in seconds: between two monsters of a wave, before a
// wave's first, the escort's dizzy times, a hero's skill on the monsters. The shipped tables wait 12
// seconds at most; ten minutes leaves any sane edit its room, and a wave interval of 1e20 seconds
// (a float holds it) would hold the next monster back for ever: a battle that never ends.
constexpr double LONGEST_WAIT = 600;
// A monster's and the walking escort's speed, in cells per 50 ms as the tables write it: the battle
// moves it speed * 70 / 50 points a step of 31 ms (the escort 0.9 of that), 0.645 cells a second at
// speed 1. At 0.1 the longest road the 13 x 7 grid holds (91 cells) takes under 25 minutes (the
// escort under 27); slower, and at 0 (which "inf" and "nan" read as), a monster or the escort may
// never arrive, and a battle that waits for them never ends. At 100 a walker already passes two
// cells a step and lands on each cell it reaches; only numbers near a float's end lie beyond. The
// shipped walkers' speeds are 0.5 to 1.5 (the escort's 0.5). A monster's speed of 0 as written is
// the gift boxes' (they stand, and a gift level's clock ends the level): it passes in the monster
// table, and a monster that any other level's waves bring to walk is held to the bounds
// (walkerProblem); "inf" and "nan", which read as 0 unseen, are refused as not finite.
constexpr double SLOWEST = 0.1;
constexpr double FASTEST = 100;
// A tower's attack interval in milliseconds: the timer must pass it before each attack, so a tower
// of 0 or below would attack every step (and the planes' step, 18000 / interval, divides by it), and
// one past the longest wait never attacks within a battle. The shipped intervals are 31 to 2000.
constexpr double LONGEST_INTERVAL = LONGEST_WAIT * 1000;

// Columns are counted from 0 as the tables' readers count them. The lists' counts are those the
// game reads by place: the shop's gem packs (entries 3 and 4 of column 7) and pig-coin packs (2 and
// 3 of column 16), the gift and starter packs' three items and three counts, the six before-battle
// offers (the gold, life and damage bonuses are entries 4 to 6), a level's reward and its two goal
// bonuses, a tower's cost, damage, interval, range, refund and effects for each of its three levels,
// and a walking escort's first, second and last dizzy times.
const std::vector<CheckedTable>& checkedTables() {
    static const std::vector<CheckedTable> tables = {
        {"Config/GameConfig_ios.csv",
         Rows::FirstOnly,
         {{5, "continuePrice", Shape::Number, 1, MOST, false},
          {6, "powerPrice", Shape::Number, 1, MOST, false},
          {2, "researchPrices (research stages)", Shape::List, 0, MOST, false},
          {7, "list7 (shop gem amounts)", Shape::List, 0, MOST, false, 4},
          {9, "list9 (gift pack items and counts)", Shape::List, 0, MOST, false, 6},
          {11, "list11 (gift pack items and counts)", Shape::List, 0, MOST, false, 6},
          {12, "list12 (starter pack items and counts)", Shape::List, 0, MOST, false, 6},
          {14, "list14 (before-battle offers)", Shape::List, 0, MOST, false, 6},
          {16, "list16 (shop pig-coin amounts)", Shape::List, 0, MOST, false, 3},
          {17, "list17 (gift pack items and counts)", Shape::List, 0, MOST, false, 6}}},
        {"Config/GameLevel.csv",
         Rows::WithId,
         {{1, "mode (3: gift boxes, for an entry price)", Shape::Number, 0, MOST, false},
          {2, "startGold", Shape::Number, 0, MOST, false},
          {4, "rewards", Shape::List, 0, MOST, false, 3},
          {5, "rewardCurrency (1 pig coins, 0 gems)", Shape::Number, 0, 1, false},
          {11, "walkTimes (the escort's dizzy times)", Shape::Entries, 0, 0, false, 3, 2},
          {12, "entryPrice", Shape::Number, 0, MOST, false},
          {13, "giftThresholds", Shape::DecimalList, 0, MOST, true},
          {14, "giftFactors (reward multipliers)", Shape::DecimalList, 0, MOST, true}},
         {// Tower types, each one the game makes and the tower table has (levelTowersProblem).
          {3, "towers (the tower types offered; 0 an empty slot)", true, -ANY, ANY, false, true, 0, true},
          // A barrier's life is its own times this, truncated: at 0 or below every barrier of the level
          // would fall at the first blow, its gold and gems paid for nothing. The shipped scales are 1 to 3.5.
          {8, "barrierScale", false, 0, ANY, false, true, 0, false, false, true},
          {9, "newTower (the tower type newly offered; -1 none)", false, -ANY, ANY, false, true, 0, true},
          {10, "walkSpeed (the escort's speed)", false, SLOWEST, FASTEST, false, false, 2},
          {11, "walkTimes (the escort's dizzy times, seconds)", true, 0, LONGEST_WAIT, false, true, 2}}},
        {"Config/Monster.csv",
         Rows::WithId,
         {{8, "gold", Shape::Number, 0, MOST, true}},
         {{5, "blood", false, -ANY, ANY},
          {6, "speed", false, SLOWEST, FASTEST, false, true, 0, false, true},
          // Whole numbers as the game reads them ("inf" would read as 0). A negative damage would give the
          // escorted character life, a negative energy drain the heroes' bars; a damage of 0 stands for
          // the gift boxes, which walk nowhere (a monster that walks needs 1: walkerProblem).
          {7, "damage (the escorted character's life it takes)", false, 0, ANY, false, true, 0, true},
          {9, "energy (shared out to the heroes for a kill)", false, 0, ANY, false, true, 0, true}}},
        {"Config/Tower.csv",
         Rows::WithId,
         {{4, "cost", Shape::List, 0, MOST, false, 3},
          {5, "damage", Shape::Entries, 0, 0, false, 3},
          {6, "interval", Shape::Entries, 0, 0, false, 3},
          {7, "range", Shape::Entries, 0, 0, false, 3},
          {8, "refund", Shape::List, 0, MOST, false, 3},
          {9, "effect1", Shape::Entries, 0, 0, false, 3},
          {10, "effect2", Shape::Entries, 0, 0, false, 3}},
         {// Every tower kind, the heroes too, hurts with its level's damage truncated to a whole number:
          // below 1 its bullets hurt nothing. The shipped damages are 1 to 80.
          {5, "damage", true, 1, ANY},
          {6, "interval (ms)", true, 1, LONGEST_INTERVAL, false, true, 0, true},
          // A target is in range when its hit rectangle meets the circle of the range: at 0 or below no
          // monster ever is. The shipped ranges are 1.5 to 3.5 cells.
          {7, "range", true, 0, ANY, false, true, 0, false, false, true},
          {9, "effect1", true, -ANY, ANY},
          {10, "effect2", true, -ANY, ANY},
          {14, "time (seconds of a hero's skill)", false, 0, LONGEST_WAIT},
          {17, "value17", false, -ANY, ANY},
          {18, "value18", false, -ANY, ANY}}},
        {"Config/Barrier.csv",
         Rows::WithId,
         {{3, "gold", Shape::Number, 0, MOST, false}, {4, "diamonds", Shape::Number, 0, MOST, false}},
         // Truncated to a whole number as the game reads it: below 1 the barrier falls at the first blow,
         // its gold and gems paid for nothing. The shipped lives are 200 to 1500.
         {{2, "life", false, 1, ANY}}},
        {"Config/TowerUpgrade.csv",
         Rows::WithId,
         {{5, "list5 (pig-coin research prices)", Shape::List, 0, MOST, false},
          {8, "list8 (gem research prices)", Shape::List, 0, MOST, false}},
         {{3, "damageBonus", true, -ANY, ANY}, {4, "energyBonus", true, -ANY, ANY}}},
        {"Config/LoginAward.csv",
         Rows::WithId,
         {{1, "type (what is given)", Shape::Number, 0, MOST, false}, {2, "amount", Shape::Number, 0, MOST, false}}},
        {"Config/LotteryConfig.csv",
         Rows::WithId,
         {{1, "probability", Shape::Decimal, 0, 1, false}, {3, "amount", Shape::Number, 0, MOST, false}},
         {},
         LotteryLayer::SECTORS,
         "the lottery's wheel has 6 sectors, and a spin grants the sector of the row it lands on: a row beyond them "
         "grants nothing for the keys spent, and a sector without one gives 0"},
        {"Config/LevelReward.csv",
         Rows::All,
         {{1, "chapter", Shape::Number, 0, MOST, false},
          {2, "type (1 gems, else pig coins)", Shape::Number, 0, MOST, false},
          {3, "amount", Shape::Number, 0, MOST, false},
          {4, "stars", Shape::Number, 0, MOST, false},
          {5, "condition", Shape::Number, 0, MOST, false}}},
    };
    return tables;
}

// Every other table the game reads is a level's wave file: its gift-box chances (a key's, then a
// diamond's) are chances like the lottery's, read only where the cell is not empty.
const CheckedTable& waveTable() {
    static const CheckedTable waves = {
        "",
        Rows::WithId,
        {{7, "gift-box chances (key|diamond)", Shape::DecimalList, 0, 1, true, 0, 0, true}},
        // A wave's count of a monster from 1 (below, none come) to what the game's reader keeps of one
        // piece (MAX_COUNT_PER_PIECE: "1004_2000000000" brings 10000, not what it says); the shipped
        // counts are 1 to 16. An empty cell is a wave of no monster: the battle goes on to the next
        // (a wave table of none at all is not entered). The ids are the monster table's
        // (missingMonsterProblem).
        {{1, "monsters", false, 1, MAX_COUNT_PER_PIECE, true, true, 0, true, false, false, true},
         {3, "bloodScales", true, -ANY, ANY},
         {4, "intervals (seconds)", true, 0, LONGEST_WAIT, true},
         {5, "delay (seconds)", false, 0, LONGEST_WAIT, true},
         // The battle has two routes: 1 sets out from the map's first start, any other number from its
         // second, so that a 99 or a -1 would walk the second route unseen. A wave of route 2 needs a
         // second start on its map (routeProblem). An empty cell is route 1.
         {6, "route (1: from the first start, 2: from the second)", false, 1, 2, true, true, 0, true}}};
    return waves;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with an optional minus sign, nothing else (no blanks, no "+", no exponent, no fraction),
// from least to most.
bool wholeInRange(const std::string& text, int least, int most) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits >= text.size() || text.size() - digits > 7 ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(), isDigit)) {
        return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= least && value <= most;
}

// Digits with an optional minus sign and an optional fraction ("0.25", ".5"; no blanks, no "+", no
// exponent), from least to most.
bool decimalInRange(const std::string& text, int least, int most) {
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    const std::size_t wholeEnd = point == std::string::npos ? text.size() : point;
    const std::size_t wholeDigits = wholeEnd - sign;
    const std::size_t fractionDigits = point == std::string::npos ? 0 : text.size() - point - 1;
    if (wholeEnd < sign || wholeDigits + fractionDigits == 0 || wholeDigits > 7 || fractionDigits > 15 ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign),
                     text.begin() + static_cast<std::ptrdiff_t>(wholeEnd), isDigit) ||
        (point != std::string::npos &&
         !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(point) + 1, text.end(), isDigit))) {
        return false;
    }
    const double value = std::strtod(text.c_str(), nullptr);
    return value >= least && value <= most;
}

bool isDecimal(Shape shape) {
    return shape == Shape::Decimal || shape == Shape::DecimalList;
}

bool isList(Shape shape) {
    return shape == Shape::List || shape == Shape::DecimalList || shape == Shape::Entries;
}

bool pieceInRange(const CheckedColumn& column, const std::string& piece) {
    return isDecimal(column.shape) ? decimalInRange(piece, column.least, column.most)
                                   : wholeInRange(piece, column.least, column.most);
}

// Each piece between "|" (an empty piece, as in "1||2" or "1|", included).
bool listInRange(const CheckedColumn& column, const std::string& text) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('|', start);
        if (!pieceInRange(column, text.substr(start, end == std::string::npos ? std::string::npos : end - start))) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

// Whether the game reads a column of this mode in this row: some level columns only in the rows of
// one mode (0: in every row).
bool readInMode(int onlyInMode, const CsvRow& cells) {
    return onlyInMode == 0 || (cells.size() > 1 && std::atoi(cells[1].c_str()) == onlyInMode);
}

bool readsColumn(const CheckedColumn& column, const CsvRow& cells) {
    return readInMode(column.onlyInMode, cells);
}

// The pieces of a list as the game's reader splits it: at every "|", an empty piece kept ("1||2")
// except after a last "|".
std::vector<std::string> listPieces(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == '|') {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    if (pieces.back().empty()) {
        pieces.pop_back();
    }
    return pieces;
}

// The number the game takes from a piece, when its reader reads the piece whole and the number is
// one it keeps: a whole one (strtoll) in an int, another (strtod, as the reader) finite and within a
// float, rounded to the float the game keeps.
bool readsAsNumber(const NumberColumn& column, const std::string& piece, double& value) {
    if (column.whole) {
        value = std::strtod(piece.c_str(), nullptr);
        return isWholeNumber(piece);
    }
    char* end = nullptr;
    const double parsed = std::strtod(piece.c_str(), &end);
    if (end == piece.c_str() || end != piece.c_str() + piece.size() || !std::isfinite(parsed) ||
        std::fabs(parsed) > static_cast<double>(FLT_MAX)) {
        return false;
    }
    value = static_cast<double>(static_cast<float>(parsed));
    return true;
}

std::string boundText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool inBounds(const NumberColumn& column, double value) {
    return (value >= column.least && value <= column.most && !(column.above && value == column.least)) ||
           (column.orZero && value == 0);
}

// " from 0.1 to 100", " above 0", " of at least 1": the bounds as a message gives them ("" for none).
std::string boundsText(const NumberColumn& column) {
    const bool low = column.least > -ANY;
    const bool high = column.most < ANY;
    std::string text;
    if (low) {
        text = (column.above ? " above " : high ? " from " : " of at least ") + boundText(column.least);
    }
    if (high) {
        text += (!low ? " up to " : column.above ? " and up to " : " to ") + boundText(column.most);
    }
    return text;
}

// A piece of a count list as the game's reader should take it: "id_count", both whole numbers, the
// count in the column's bounds.
bool countPieceInBounds(const NumberColumn& column, const std::string& piece) {
    const std::size_t underscore = piece.find('_');
    if (underscore == std::string::npos || !isWholeNumber(piece.substr(0, underscore))) {
        return false;
    }
    const std::string count = piece.substr(underscore + 1);
    return isWholeNumber(count) && inBounds(column, std::strtod(count.c_str(), nullptr));
}

std::string numberProblem(const NumberColumn& column, const CsvRow& cells) {
    if (column.column >= cells.size()) {
        return column.mayBeAbsent ? std::string() : "has no cell";
    }
    const std::string& cell = cells[column.column];
    if (column.mayBeEmpty && cell.empty()) {
        return std::string();
    }
    const bool several = column.list || column.counts;
    const std::vector<std::string> pieces = several ? listPieces(cell) : std::vector<std::string>{cell};
    const std::string bounds = boundsText(column);
    for (const std::string& piece : pieces) {
        double value = 0;
        if (column.counts ? countPieceInBounds(column, piece)
                          : readsAsNumber(column, piece, value) && inBounds(column, value)) {
            continue;
        }
        if (column.counts) {
            return "holds \"" + cell + "\", not a list of pieces id_count (a monster's id and how many of it come, " +
                   "whole numbers) each with a count" + bounds;
        }
        const std::string kind = column.whole ? "whole number" : "finite number";
        const std::string what =
            column.list ? "a list of " + kind + "s (a|b|c)" + (bounds.empty() ? "" : " each") : "a " + kind;
        return "holds \"" + cell + "\", not " + (column.orZero ? "0 or " : "") + what +
               (bounds.empty() ? "; the game reads a number it cannot hold as 0" : bounds);
    }
    return std::string();
}

std::string cellProblem(const CheckedColumn& column, const CsvRow& cells) {
    if (column.column >= cells.size()) {
        return column.mayBeAbsent ? std::string() : "has no cell";
    }
    const std::string& cell = cells[column.column];
    if (column.shape == Shape::Entries || (column.mayBeEmpty && cell.empty())) {
        return std::string();
    }
    const bool list = isList(column.shape);
    if (list ? listInRange(column, cell) : pieceInRange(column, cell)) {
        return std::string();
    }
    const std::string kind = isDecimal(column.shape) ? "number" : "whole number";
    const std::string range = "from " + std::to_string(column.least) + " to " + std::to_string(column.most);
    return "holds \"" + cell + "\", not " +
           (list ? "a list of " + kind + "s (a|b|c) each " + range : "a " + kind + " " + range);
}

// The entries the game reads from a list cell: its pieces between "|", where a last empty one adds
// none.
std::size_t entriesOf(const CsvRow& cells, std::size_t column) {
    std::string beyondRange;
    return column < cells.size() ? parseFloatList(cells[column], &beyondRange).size() : 0;
}

const char* const READ_AS_0 = "those it lacks would read as 0";

// "" when the list in the column has the entries needed; otherwise what the game would miss (why it
// reads that many, and what it takes for those the list lacks).
std::string shortListProblem(const CsvRow& cells, std::size_t column, std::size_t needed, const std::string& reason,
                             const char* lacking = READ_AS_0) {
    const std::size_t entries = entriesOf(cells, column);
    if (entries >= needed) {
        return std::string();
    }
    const std::string cell = column < cells.size() ? cells[column] : std::string();
    return "holds \"" + cell + "\", " + std::to_string(entries) + (entries == 1 ? " entry" : " entries") +
           ", and the game reads " + std::to_string(needed) + reason + "; " + lacking;
}

// The cell as a message may show it: printable, and short.
std::string excerpt(const std::string& cell) {
    std::string text = cell.substr(0, 24);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c < 0x20 || c > 0x7e; }, '?');
    return text;
}

// What is wrong with a table: its rows (missing, skipped, short), or a value in a cell.
enum class Found { Reading, Value, Number };
struct Finding {
    Found kind = Found::Reading;
    std::string detail;
};

// "Config/Tower.csv line 5 (id 3)": where a message about a row points.
std::string rowPlace(const std::string& table, const CheckedTable& checked, const NumberedRow& row) {
    const std::string id = checked.rows == Rows::WithId ? " (id " + row.cells[0] + ")" : std::string();
    return table + " line " + std::to_string(row.line) + id;
}

std::string columnPlace(std::size_t column, const char* name) {
    return "column " + std::to_string(column) + " (" + name + ")";
}

Finding valueProblem(const std::string& table, const CheckedTable& checked, const NumberedRow& row) {
    for (const CheckedColumn& column : checked.columns) {
        const std::string problem = readsColumn(column, row.cells) ? cellProblem(column, row.cells) : std::string();
        if (!problem.empty()) {
            return {Found::Value,
                    rowPlace(table, checked, row) + ": " + columnPlace(column.column, column.name) + " " + problem};
        }
    }
    for (const NumberColumn& column : checked.numbers) {
        const std::string problem =
            readInMode(column.onlyInMode, row.cells) ? numberProblem(column, row.cells) : std::string();
        if (!problem.empty()) {
            return {Found::Number,
                    rowPlace(table, checked, row) + ": " + columnPlace(column.column, column.name) + " " + problem};
        }
    }
    return {};
}

// A list whose count another list of the same row sets: a level's gift multipliers, one for each of
// its box-count thresholds (a threshold without one multiplies by 1; the thresholds set the places
// read, so more multipliers than thresholds are never read), and the research lists. Tower research
// runs through the levels of its damage bonuses, each sold for the pig-coin price of its level
// except the two grade steps, sold for the gem prices; the lab's purchase goes by the prices, so the
// bonuses are counted against the levels the prices sell as well (soldLevelsProblem). A hero's
// research (its type, its second form's type + 100) runs through the levels of its pig-coin prices
// alone, each giving the damage and energy bonus of its level: bonuses beyond the prices are never
// read. A tower's own lists are read by its level, 1 to 3 (the column counts above).
struct PairedList {
    std::size_t column;
    const char* name;
    std::size_t countedBy;
    const char* countedName;
    const char* lacking = READ_AS_0;
};

const PairedList GIFT_FACTORS = {14, "giftFactors", 13, "giftThresholds",
                                 "a threshold without one would multiply the boxes by 1"};
const PairedList TOWER_RESEARCH_PRICES = {5, "list5 (pig-coin research prices)", 3, "damageBonus"};
const PairedList HERO_RESEARCH[] = {{3, "damageBonus", 5, "list5 (pig-coin research prices)"},
                                    {4, "energyBonus", 5, "list5 (pig-coin research prices)"}};

bool isHeroResearch(int id) {
    return BaseFort::isHeroType(id) || BaseFort::isHeroType(id - HeroDetailLayer::PARTNER_OFFSET);
}

std::string pairedProblem(const CsvRow& cells, const PairedList& list) {
    const std::size_t needed = entriesOf(cells, list.countedBy);
    const std::string problem =
        shortListProblem(cells, list.column, needed,
                         ", one for each entry of " + columnPlace(list.countedBy, list.countedName), list.lacking);
    return problem.empty() ? problem : columnPlace(list.column, list.name) + " " + problem;
}

// Whether the tower lab sells research level+1 to a tower at this level, by the lab's own guards:
// a grade step (levels 3 and 7) while its gem price is there, any other level while its pig-coin
// price is (the button's face shows the top once the bonuses run out, but the purchase itself asks
// only for the price).
bool labSellsTowerLevel(std::size_t level, std::size_t pigCoinPrices, std::size_t gemPrices) {
    if (level == static_cast<std::size_t>(TowerDetailLayer::FIRST_GRADE_STEP)) {
        return gemPrices > 0;
    }
    if (level == static_cast<std::size_t>(TowerDetailLayer::SECOND_GRADE_STEP)) {
        return gemPrices > 1;
    }
    return level < pigCoinPrices;
}

// The highest research level the lab sells a tower, one level after another from 0.
std::size_t towerResearchTop(const CsvRow& cells) {
    const std::size_t pigCoinPrices = entriesOf(cells, 5);
    const std::size_t gemPrices = entriesOf(cells, 8);
    std::size_t level = 0;
    while (labSellsTowerLevel(level, pigCoinPrices, gemPrices)) {
        ++level;
    }
    return level;
}

// The gem prices a tower's research reads: one for each grade step below the top of its damage
// bonuses (a grade step at the top itself would sell a level beyond them).
std::string gradeStepProblem(const CsvRow& cells) {
    const std::size_t levels = entriesOf(cells, 3);
    std::size_t steps = 0;
    for (const int step : {TowerDetailLayer::FIRST_GRADE_STEP, TowerDetailLayer::SECOND_GRADE_STEP}) {
        steps += levels > static_cast<std::size_t>(step) ? 1 : 0;
    }
    const std::string problem =
        shortListProblem(cells, 8, steps, ", one for each grade step that the levels of column 3 (damageBonus) pass");
    return problem.empty() ? problem : columnPlace(8, "list8 (gem research prices)") + " " + problem;
}

// The other way round: a bonus for every level the lab sells. A tower at a research level reads the
// bonus of that level; one the list lacks is 0, and the level bought would take its bonus away.
std::string soldLevelsProblem(const CsvRow& cells) {
    const std::string problem = shortListProblem(
        cells, 3, towerResearchTop(cells),
        ", one for each research level the lab sells by the prices of column 5 (pig coins) and column 8 (gems, "
        "the grade steps at levels 3 and 7)",
        "a level bought beyond them would read its bonus as 0");
    return problem.empty() ? problem : columnPlace(3, "damageBonus") + " " + problem;
}

std::string pairedListsProblem(const std::string& table, const CsvRow& cells) {
    if (table == "Config/GameLevel.csv") {
        return std::atoi(cells[1].c_str()) == 3 ? pairedProblem(cells, GIFT_FACTORS) : std::string();
    }
    if (table != "Config/TowerUpgrade.csv") {
        return std::string();
    }
    if (!isHeroResearch(std::atoi(cells[0].c_str()))) {
        for (const std::string& problem :
             {pairedProblem(cells, TOWER_RESEARCH_PRICES), gradeStepProblem(cells), soldLevelsProblem(cells)}) {
            if (!problem.empty()) {
                return problem;
            }
        }
        return std::string();
    }
    for (const PairedList& list : HERO_RESEARCH) {
        const std::string problem = pairedProblem(cells, list);
        if (!problem.empty()) {
            return problem;
        }
    }
    return std::string();
}

// A list with fewer entries than the game reads from it by their place.
Finding entriesProblem(const std::string& table, const CheckedTable& checked, const NumberedRow& row) {
    for (const CheckedColumn& column : checked.columns) {
        if (column.entries == 0 || !readsColumn(column, row.cells) || column.column >= row.cells.size()) {
            continue;
        }
        const std::string problem = shortListProblem(row.cells, column.column, column.entries, std::string());
        if (!problem.empty()) {
            return {Found::Reading,
                    rowPlace(table, checked, row) + ": " + columnPlace(column.column, column.name) + " " + problem};
        }
    }
    const std::string paired = pairedListsProblem(table, row.cells);
    return paired.empty() ? Finding() : Finding{Found::Reading, rowPlace(table, checked, row) + ": " + paired};
}

// A row the game skips or reads in part; then a checked cell that is not whole or not in its range,
// then a list shorter than the game reads. The row has cells where rows start with an id (a row of
// none is a blank line there).
Finding rowProblem(const std::string& table, const TableShape& shape, const CheckedTable& checked,
                   const NumberedRow& row) {
    const std::string at = table + " line " + std::to_string(row.line);
    // Where rows start with an id, the game skips one whose first cell is not a whole number.
    if (shape.rowsStartWithId && !isWholeNumber(row.cells[0])) {
        return {Found::Reading,
                at + ": the row does not start with an id (\"" + excerpt(row.cells[0]) + "\"), and the game skips it"};
    }
    const Finding value = valueProblem(table, checked, row);
    if (!value.detail.empty()) {
        return value;
    }
    if (row.cells.size() < shape.requiredColumns) {
        return {Found::Reading, at + ": the row has " + std::to_string(row.cells.size()) +
                                    " cells, and the game reads " + std::to_string(shape.requiredColumns) +
                                    "; those it lacks would read as 0"};
    }
    return entriesProblem(table, checked, row);
}

// The table's checks: its own where the game reads it under its own name, else a wave file's.
const CheckedTable& checkedTable(const std::string& table) {
    const auto found = std::find_if(checkedTables().begin(), checkedTables().end(),
                                    [&](const CheckedTable& candidate) { return table == candidate.name; });
    return found != checkedTables().end() ? *found : waveTable();
}

// The game's reader takes a double quote as the start of a quoted cell, with rules no table's
// author expects: a quoted cell followed by "," gains an empty cell after it (shifting every later
// column), text after the closing quote becomes a cell of its own, and an unclosed quote drops the
// line's last character ("1975525 reads as 197552). No table of the game holds one.
Finding quoteProblem(const std::string& table, const std::string& text) {
    const std::size_t quote = text.find('"');
    if (quote == std::string::npos) {
        return {};
    }
    const std::size_t lineStart = text.rfind('\n', quote);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const auto before = text.begin() + static_cast<std::ptrdiff_t>(quote);
    const auto line = std::count(text.begin(), before, '\n') + 1;
    const auto column = std::count(text.begin() + static_cast<std::ptrdiff_t>(from), before, ',');
    return {Found::Reading,
            table + " line " + std::to_string(line) + ": column " + std::to_string(column) +
                " holds a double quote (\"), which the game's CSV reader takes as quoting and would split "
                "the line otherwise than it is written; no table of the game holds one"};
}

// rowsRead, when given, takes the rows of a table that passes (for the checks across tables).
Finding tableProblem(const std::string& table, const std::string& text, std::vector<NumberedRow>* rowsRead = nullptr) {
    const Finding quoted = quoteProblem(table, text);
    if (!quoted.detail.empty()) {
        return quoted;
    }
    const TableShape shape = ConfigData::shapeOf(table);
    const CheckedTable& checked = checkedTable(table);
    std::vector<NumberedRow> rows = readCsvText(text);
    std::size_t kept = 0;
    // The first row is the header.
    for (auto row = rows.begin() + (rows.empty() ? 0 : 1); row != rows.end(); ++row) {
        // A line of a lone carriage return (a blank line with "\r\n" endings) holds no cell: a row the
        // game skips where rows start with an id. Elsewhere it is a row of zeros, and it is short.
        if (row->cells.empty() && shape.rowsStartWithId) {
            continue;
        }
        const Finding found = rowProblem(table, shape, checked, *row);
        if (!found.detail.empty()) {
            return found;
        }
        ++kept;
        if (checked.rows == Rows::FirstOnly) {
            break;
        }
    }
    if (kept == 0) {
        return {Found::Reading, table + " has no rows the game reads (it is empty, or holds only its header)"};
    }
    if (checked.exactRows != 0 && kept != checked.exactRows) {
        return {Found::Reading, table + " has " + std::to_string(kept) + " rows the game reads, and the game reads " +
                                    std::to_string(checked.exactRows) + ", one for each place: " + checked.rowsReason};
    }
    if (rowsRead != nullptr) {
        *rowsRead = std::move(rows);
    }
    return {};
}

const char* const LEVEL_TABLE = "Config/GameLevel.csv";
const char* const MONSTER_TABLE = "Config/Monster.csv";
const char* const TOWER_TABLE = "Config/Tower.csv";

// The tables read for the checks across tables: the rows of each by its name, and where each was
// found (for a message).
struct TablesRead {
    std::map<std::string, std::vector<NumberedRow>> rows;
    std::map<std::string, std::string> from;
};

// The rows the game keeps of a table whose rows start with an id (the header row left out).
std::vector<const NumberedRow*> idRows(const std::vector<NumberedRow>& rows) {
    std::vector<const NumberedRow*> kept;
    for (auto row = rows.begin() + (rows.empty() ? 0 : 1); row != rows.end(); ++row) {
        if (!row->cells.empty() && isWholeNumber(row->cells[0])) {
            kept.push_back(&*row);
        }
    }
    return kept;
}

// The row the game's lookup finds for each id: the first with it.
std::map<int, const NumberedRow*> rowsById(const std::vector<NumberedRow>& rows) {
    std::map<int, const NumberedRow*> found;
    for (const NumberedRow* row : idRows(rows)) {
        found.emplace(cellToInt(row->cells[0]), row);
    }
    return found;
}

// A level row as the checks across tables read it: its wave file as the game names it ("Config/"
// and column 7; "" when the row has none) and its map (column 6 in its theme's folder).
struct Level {
    const NumberedRow* row;
    int id;
    int mode;
    std::string waveFile;
    std::string mapFile;
};

std::vector<Level> levelsOf(const std::vector<NumberedRow>& rows) {
    std::vector<Level> levels;
    for (const NumberedRow* row : idRows(rows)) {
        const CsvRow& cells = row->cells;
        const int id = cellToInt(cells[0]);
        levels.push_back({row, id, cells.size() > 1 ? cellToInt(cells[1]) : 0,
                          cells.size() > 7 ? "Config/" + cells[7] : std::string(),
                          cells.size() > 6 ? ConfigData::mapFileOf(id, cells[6]) : std::string()});
    }
    return levels;
}

std::string levelPlace(const Level& level) {
    return std::string(LEVEL_TABLE) + " line " + std::to_string(level.row->line) + " (id " + level.row->cells[0] + ")";
}

// The wave file of each level row, once each.
std::vector<std::string> waveFiles(const std::vector<Level>& levels) {
    std::vector<std::string> files;
    for (const Level& level : levels) {
        if (!level.waveFile.empty() && std::find(files.begin(), files.end(), level.waveFile) == files.end()) {
            files.push_back(level.waveFile);
        }
    }
    return files;
}

// "Config/wave101.csv line 2 (id 1)": a wave row as a message names it (its id the wave number).
std::string waveRowPlace(const std::string& file, const NumberedRow& row) {
    return file + " line " + std::to_string(row.line) + " (id " + row.cells[0] + ")";
}

// The ids a wave row brings (column 1, "id_count|id_count"), as the game's count list reads them.
std::vector<int> waveMonsterIds(const CsvRow& cells) {
    std::vector<int> ids;
    std::string ignored;
    for (const std::string& piece : listPieces(cells.size() > 1 ? cells[1] : std::string())) {
        ids.push_back(cellToInt(piece.substr(0, piece.find('_')), &ignored));
    }
    return ids;
}

// Each monster a level's waves bring has its row in the monster table: the spawner makes none of an
// id the table lacks (a log line, no more), and its wave comes without them (the bat's row removed,
// levels 102 and 105 would be easier without a word).
std::string missingMonsterProblem(const TablesRead& tables, const std::vector<Level>& levels) {
    const std::map<int, const NumberedRow*> monsters = rowsById(tables.rows.at(MONSTER_TABLE));
    for (const std::string& file : waveFiles(levels)) {
        const auto wave = tables.rows.find(file);
        if (wave == tables.rows.end()) {
            continue;
        }
        for (const NumberedRow* row : idRows(wave->second)) {
            for (const int id : waveMonsterIds(row->cells)) {
                if (monsters.count(id) == 0) {
                    return tables.from.at(file) +
                           " brings a monster the game does not have: " + waveRowPlace(file, *row) +
                           ": column 1 (monsters) holds \"" + row->cells[1] + "\", and " + MONSTER_TABLE +
                           " has no row for monster " + std::to_string(id) +
                           ": the battle would spawn none of it, and the wave would come without it";
                }
            }
        }
    }
    return std::string();
}

// A monster that a level's waves bring to walk its road (any level but a gift level, whose boxes
// stand where they are put) must arrive and must hurt. Below the slowest speed it never arrives, and
// the battle waits for it for ever; one that takes no life from the escorted character (or gives it
// some) lets every wave through, and the level is won without a tower built: its rewards paid for no
// play. The gift boxes' speed and damage of 0 stand in the monster table.
struct WalkerNeed {
    NumberColumn column;
    const char* otherwise;
};

const WalkerNeed WALKER_NEEDS[] = {
    {{6, "speed", false, SLOWEST, FASTEST}, "a speed below 0.1 never arrives (only a gift level's boxes stand)"},
    {{7, "damage", false, 1, ANY, false, true, 0, true},
     "a monster that takes no life from the escorted character lets every wave through, and the level is won "
     "without a tower built (only a gift level's boxes take none)"},
};

std::string walkerProblem(const TablesRead& tables, const std::vector<Level>& levels) {
    const std::map<int, const NumberedRow*> monsters = rowsById(tables.rows.at(MONSTER_TABLE));
    std::set<std::string> walked;
    for (const Level& level : levels) {
        if (level.mode != 3 && !level.waveFile.empty()) {
            walked.insert(level.waveFile);
        }
    }
    for (const std::string& file : walked) {
        const auto wave = tables.rows.find(file);
        if (wave == tables.rows.end()) {
            continue;
        }
        for (const NumberedRow* row : idRows(wave->second)) {
            for (const int id : waveMonsterIds(row->cells)) {
                const auto found = monsters.find(id);
                if (found == monsters.end()) {
                    continue;
                }
                const NumberedRow& monster = *found->second;
                for (const WalkerNeed& need : WALKER_NEEDS) {
                    const std::size_t column = need.column.column;
                    double value = 0;
                    if (column >= monster.cells.size() ||
                        (readsAsNumber(need.column, monster.cells[column], value) && inBounds(need.column, value))) {
                        continue;
                    }
                    return tables.from.at(MONSTER_TABLE) + " holds a number the battle cannot use: " + MONSTER_TABLE +
                           " line " + std::to_string(monster.line) + " (id " + std::to_string(id) +
                           "): " + columnPlace(column, need.column.name) + " holds \"" + monster.cells[column] +
                           "\", and " + file + " line " + std::to_string(row->line) +
                           " brings it to walk its road, where " + need.otherwise;
                }
            }
        }
    }
    return std::string();
}

// Why a level cannot offer a tower of the type: the game makes none of it (types 0 to 9 and 11 to
// 15 only), or the tower table has no row for it (a tower without damage, range or price: one that
// never hurts, built free). "" when it can.
std::string towerTypeProblem(int type, const std::map<int, const NumberedRow*>& towers) {
    if (BaseFort::armatureNameOf(type).empty()) {
        return "the game makes no tower of type " + std::to_string(type) + " (it makes types 0 to 9 and 11 to 15)";
    }
    if (towers.count(type) == 0) {
        return std::string(TOWER_TABLE) + " has no row for tower type " + std::to_string(type) +
               " (a tower without damage, range or price)";
    }
    return std::string();
}

// The tower types a level offers in its build ring (column 3; a 0 keeps its slot empty) and the one
// it newly offers (column 9, read where the row has it; -1 for none): a type the game cannot make
// builds nothing, and a level that offers only such types cannot be won.
std::string levelTowersProblem(const TablesRead& tables, const std::vector<Level>& levels) {
    const std::map<int, const NumberedRow*> towers = rowsById(tables.rows.at(TOWER_TABLE));
    for (const Level& level : levels) {
        const CsvRow& cells = level.row->cells;
        struct Offer {
            std::size_t column;
            const char* name;
            int none;
            const char* otherwise;
        };
        const Offer offers[] = {
            {3, "towers", 0, "its button in the build ring would build nothing of use"},
            {9, "newTower", -1, "the level would present a tower it cannot build"},
        };
        for (const Offer& offer : offers) {
            if (offer.column >= cells.size()) {
                continue;
            }
            for (const std::string& piece : listPieces(cells[offer.column])) {
                const int type = cellToInt(piece);
                const std::string problem = type == offer.none ? std::string() : towerTypeProblem(type, towers);
                if (!problem.empty()) {
                    return tables.from.at(LEVEL_TABLE) +
                           " offers a tower the game does not have: " + levelPlace(level) + ": " +
                           columnPlace(offer.column, offer.name) + " holds \"" + cells[offer.column] + "\", and " +
                           problem + ": " + offer.otherwise;
                }
            }
        }
    }
    return std::string();
}

// "column 0, row 1": a cell of the battle grid as a message names it (rows counted from the top).
std::string cellText(TiledDate* cell) {
    const cocos2d::Vec2 position = cell->getPosition();
    return "column " + std::to_string(static_cast<int>(position.x)) + ", row " +
           std::to_string(static_cast<int>(position.y));
}

// The folder of a file the package names ("images/themes/theme1" of ".../map101.tmx").
std::string folderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// A wave row of the level that names route 2 where its map has no second start: its monsters would
// set out from the first start instead (the battle's second start is then the first).
std::string routeProblem(const TablesRead& tables, const Level& level, const MapRoad& road) {
    const auto wave = tables.rows.find(level.waveFile);
    if (wave == tables.rows.end() || road.hasObject("start2")) {
        return std::string();
    }
    for (const NumberedRow* row : idRows(wave->second)) {
        const CsvRow& cells = row->cells;
        if (cells.size() > 6 && !cells[6].empty() && cellToInt(cells[6]) == 2) {
            return tables.from.at(level.waveFile) +
                   " names a route its level's map does not have: " + waveRowPlace(level.waveFile, *row) +
                   ": column 6 (route) holds \"2\", and " + level.mapFile + ", the map of " + levelPlace(level) +
                   ", has no second start (an object named \"start2\"): the wave's monsters would set out from the "
                   "first start instead";
        }
    }
    return std::string();
}

// Where the walk from a start stops short of the end: "" when it arrives.
std::string walkProblem(const TileGrid& grid, TiledDate* start, const char* which) {
    TiledDate* end = grid.getEndTile();
    TiledDate* stop = grid.walkEnd(start);
    if (stop == end) {
        return std::string();
    }
    return ": its road from the " + std::string(which) + " start (" + cellText(start) + ") " +
           (stop != nullptr ? "ends at " + cellText(stop) + ", short of" : "goes round in a loop and never reaches") +
           " the end (" + cellText(end) + "): the monsters of its waves would stand there for good, and the battle " +
           "would never end";
}

// Each level's map is there, reads as a map, and its road leads from each of its starts to its end
// as the battle lays it and a monster walks it (MapRoad, TileGrid): without a map the battle shows
// its HUD alone, and a road emptied or cut holds the monsters short of the end, a battle that never
// ends. A gift level's boxes land on its road cells and walk nowhere: its map need only read. A wave
// that names route 2 needs the map's second start.
std::string mapProblem(const ConfigLimits::TableReader& read, const TablesRead& tables, const Level& level) {
    if (level.mapFile.empty()) {
        return std::string();
    }
    const ConfigLimits::TableRead map = read(level.mapFile);
    const std::string named = ", the map that " + levelPlace(level) + " names in column 6 (mapFile),";
    if (map.from.empty()) {
        return "the map " + level.mapFile + ", which " + levelPlace(level) +
               " names in column 6 (mapFile), is missing: it is neither in the package nor beside it, and the "
               "battle would show its HUD alone";
    }
    MapRoad road;
    if (!road.read(map.text, folderOf(level.mapFile), level.mode == 2)) {
        return map.from + named + " does not read as a map (TMX), and the battle would show its HUD alone";
    }
    const std::string route = routeProblem(tables, level, road);
    if (!route.empty() || level.mode == 3) {
        return route;
    }
    const TileGrid& grid = road.grid();
    if (grid.getFirstStart() == nullptr) {
        return map.from + named +
               " has no start (an object named \"start\" or \"start1\" on its grid): the monsters of its waves "
               "would have nowhere to set out from, and the battle would never end";
    }
    if (grid.getEndTile() == nullptr) {
        return map.from + named +
               " has no end (an object named \"end\" on its grid): its road leads nowhere, and the battle would "
               "never end";
    }
    std::string walk = walkProblem(grid, grid.getFirstStart(), "first");
    if (walk.empty() && road.hasObject("start2")) {
        walk = walkProblem(grid, grid.getSecondStart(), "second");
    }
    return walk.empty() ? walk : map.from + named.substr(0, named.size() - 1) + walk;
}

// The line a text cut at its end stands on.
std::size_t lineAtEnd(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string readProblem(const std::string& table, const ConfigLimits::TableRead& read,
                        std::vector<NumberedRow>* rowsRead = nullptr) {
    if (read.from.empty()) {
        return "the table " + table + ", which the game reads, is missing: it is neither in the package nor beside it";
    }
    if (read.text.size() < read.size) {
        return read.from +
               " does not read whole as the game reads it: the game's text of it ends at a zero byte on line " +
               std::to_string(lineAtEnd(read.text)) + ", and the game reads nothing after it";
    }
    const Finding found = tableProblem(table, read.text, rowsRead);
    if (found.detail.empty()) {
        return std::string();
    }
    const char* const what[] = {
        " does not read whole as the game reads it: ", " holds a price, amount or reward the game cannot take: ",
        " holds a number the battle cannot use: "};
    return read.from + what[static_cast<int>(found.kind)] + found.detail;
}

} // namespace

std::string ConfigLimits::problemWithTables(const TableReader& read) {
    TablesRead tables;
    for (const std::string& table : ConfigData::tableFiles()) {
        const TableRead found = read(table);
        const std::string problem = readProblem(table, found, &tables.rows[table]);
        if (!problem.empty()) {
            return problem;
        }
        tables.from[table] = found.from;
    }
    const std::vector<Level> levels = levelsOf(tables.rows[LEVEL_TABLE]);
    for (const std::string& table : waveFiles(levels)) {
        const TableRead found = read(table);
        const std::string problem = readProblem(table, found, &tables.rows[table]);
        if (!problem.empty()) {
            return problem;
        }
        tables.from[table] = found.from;
    }
    for (const std::string& problem :
         {missingMonsterProblem(tables, levels), walkerProblem(tables, levels), levelTowersProblem(tables, levels)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    for (const Level& level : levels) {
        const std::string problem = mapProblem(read, tables, level);
        if (!problem.empty()) {
            return problem;
        }
    }
    return std::string();
}

std::string ConfigLimits::problemWith(const std::string& table, const std::string& text) {
    return tableProblem(table, text).detail;
}
