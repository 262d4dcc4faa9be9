#include "ConfigLimits.h"

#include "CsvReader.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// What a checked cell holds: one number, or a list "a|b|c" of at least one.
enum class Shape { Number, List };

struct CheckedColumn {
    std::size_t column;
    const char* name;
    Shape shape;
    int least; // 1 for a single price that 0 would make free
    // A row may end before this column (the reader then takes 0, which grants nothing).
    bool mayBeAbsent;
};

// Which rows the game reads: rows whose first cell is an id (others skipped), or every row.
enum class Rows { WithId, All, FirstOnly };

struct CheckedTable {
    const char* name;
    Rows rows;
    std::vector<CheckedColumn> columns;
};

// Columns are counted from 0 as the tables' readers count them.
const std::vector<CheckedTable>& checkedTables() {
    static const std::vector<CheckedTable> tables = {
        {"Config/GameConfig_ios.csv",
         Rows::FirstOnly,
         {{5, "continuePrice", Shape::Number, 1, false},
          {6, "powerPrice", Shape::Number, 1, false},
          {7, "list7 (shop gem amounts)", Shape::List, 0, false},
          {9, "list9 (gift pack items and counts)", Shape::List, 0, false},
          {11, "list11 (gift pack items and counts)", Shape::List, 0, false},
          {12, "list12 (starter pack items and counts)", Shape::List, 0, false},
          {14, "list14 (before-battle offers)", Shape::List, 0, false},
          {16, "list16 (shop pig-coin amounts)", Shape::List, 0, false},
          {17, "list17 (gift pack items and counts)", Shape::List, 0, false}}},
        {"Config/GameLevel.csv",
         Rows::WithId,
         {{2, "startGold", Shape::Number, 0, false},
          {4, "rewards", Shape::List, 0, false},
          {12, "entryPrice", Shape::Number, 0, false}}},
        {"Config/Monster.csv", Rows::WithId, {{8, "gold", Shape::Number, 0, true}}},
        {"Config/Tower.csv", Rows::WithId, {{4, "cost", Shape::List, 0, false}, {8, "refund", Shape::List, 0, false}}},
        {"Config/Barrier.csv",
         Rows::WithId,
         {{3, "gold", Shape::Number, 0, false}, {4, "diamonds", Shape::Number, 0, false}}},
        {"Config/TowerUpgrade.csv",
         Rows::WithId,
         {{5, "list5 (pig-coin research prices)", Shape::List, 0, false},
          {8, "list8 (gem research prices)", Shape::List, 0, false}}},
        {"Config/LoginAward.csv", Rows::WithId, {{2, "amount", Shape::Number, 0, false}}},
        {"Config/LotteryConfig.csv", Rows::WithId, {{3, "amount", Shape::Number, 0, false}}},
        {"Config/LevelReward.csv", Rows::All, {{3, "amount", Shape::Number, 0, false}}},
    };
    return tables;
}

// Digits with an optional minus sign, nothing else (no blanks, no "+", no exponent, no fraction),
// from least to MAX_VALUE.
bool inRange(const std::string& text, int least) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits >= text.size() || text.size() - digits > 7 ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value >= least && value <= ConfigLimits::MAX_VALUE;
}

// Each piece between "|" (an empty piece, as in "1||2" or "1|", included).
bool listInRange(const std::string& text, int least) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('|', start);
        if (!inRange(text.substr(start, end == std::string::npos ? std::string::npos : end - start), least)) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

std::string cellProblem(const CheckedColumn& column, const CsvRow& cells) {
    if (column.column >= cells.size()) {
        return column.mayBeAbsent ? std::string() : "has no cell";
    }
    const std::string& cell = cells[column.column];
    const bool good = column.shape == Shape::Number ? inRange(cell, column.least) : listInRange(cell, column.least);
    if (good) {
        return std::string();
    }
    const std::string range = "from " + std::to_string(column.least) + " to " + std::to_string(ConfigLimits::MAX_VALUE);
    return "holds \"" + cell + "\", not " +
           (column.shape == Shape::Number ? "a whole number " + range
                                          : "a list of whole numbers (a|b|c) each " + range);
}

} // namespace

std::vector<std::string> ConfigLimits::tableNames() {
    std::vector<std::string> names;
    std::transform(checkedTables().begin(), checkedTables().end(), std::back_inserter(names),
                   [](const CheckedTable& table) { return std::string(table.name); });
    return names;
}

std::string ConfigLimits::problemWith(const std::string& table, const std::string& text) {
    const auto checked = std::find_if(checkedTables().begin(), checkedTables().end(),
                                      [&](const CheckedTable& candidate) { return table == candidate.name; });
    if (checked == checkedTables().end()) {
        return std::string();
    }
    // Lines as the reader takes them: blank ones dropped, the first one left the header.
    std::size_t start = 0;
    int lineNumber = 0;
    bool header = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        const CsvRow cells = parseCsvLine(line);
        // A line of a lone carriage return holds no cell: a row without an id, or a row of zeros that
        // grants nothing, except as the game configuration's row, whose prices would all read as 0.
        if ((cells.empty() && checked->rows != Rows::FirstOnly) ||
            (checked->rows == Rows::WithId && !isWholeNumber(cells[0]))) {
            continue;
        }
        const std::string row = checked->rows == Rows::WithId ? " (id " + cells[0] + ")" : std::string();
        for (const CheckedColumn& column : checked->columns) {
            const std::string problem = cellProblem(column, cells);
            if (!problem.empty()) {
                return table + " line " + std::to_string(lineNumber) + row + ": column " +
                       std::to_string(column.column) + " (" + column.name + ") " + problem;
            }
        }
        if (checked->rows == Rows::FirstOnly) {
            break;
        }
    }
    return std::string();
}
