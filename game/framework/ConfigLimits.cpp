#include "ConfigLimits.h"

#include "ConfigData.h"
#include "CsvReader.h"

#include <algorithm>
#include <cstdlib>

namespace {

// What a checked cell holds: one whole number, a list "a|b|c" of at least one, or the same of
// decimal numbers ("0.25", "10|5"; no exponent).
enum class Shape { Number, List, Decimal, DecimalList };

struct CheckedColumn {
    std::size_t column;
    const char* name;
    Shape shape;
    int least; // 1 for a single price that 0 would make free
    int most;
    // A row may end before this column (the reader then takes 0, which grants nothing).
    bool mayBeAbsent;
};

constexpr int MOST = ConfigLimits::MAX_VALUE;

// Which rows the game reads: rows whose first cell is an id (others skipped), or every row, or
// only the first (the game settings: only the first row is answered).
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
         {{5, "continuePrice", Shape::Number, 1, MOST, false},
          {6, "powerPrice", Shape::Number, 1, MOST, false},
          {2, "researchPrices (research stages)", Shape::List, 0, MOST, false},
          {7, "list7 (shop gem amounts)", Shape::List, 0, MOST, false},
          {9, "list9 (gift pack items and counts)", Shape::List, 0, MOST, false},
          {11, "list11 (gift pack items and counts)", Shape::List, 0, MOST, false},
          {12, "list12 (starter pack items and counts)", Shape::List, 0, MOST, false},
          {14, "list14 (before-battle offers)", Shape::List, 0, MOST, false},
          {16, "list16 (shop pig-coin amounts)", Shape::List, 0, MOST, false},
          {17, "list17 (gift pack items and counts)", Shape::List, 0, MOST, false}}},
        {"Config/GameLevel.csv",
         Rows::WithId,
         {{1, "mode (3: gift boxes, for an entry price)", Shape::Number, 0, MOST, false},
          {2, "startGold", Shape::Number, 0, MOST, false},
          {4, "rewards", Shape::List, 0, MOST, false},
          {5, "rewardCurrency (1 pig coins, 0 gems)", Shape::Number, 0, 1, false},
          {12, "entryPrice", Shape::Number, 0, MOST, false},
          {13, "giftThresholds", Shape::DecimalList, 0, MOST, true},
          {14, "giftFactors (reward multipliers)", Shape::DecimalList, 0, MOST, true}}},
        {"Config/Monster.csv", Rows::WithId, {{8, "gold", Shape::Number, 0, MOST, true}}},
        {"Config/Tower.csv",
         Rows::WithId,
         {{4, "cost", Shape::List, 0, MOST, false}, {8, "refund", Shape::List, 0, MOST, false}}},
        {"Config/Barrier.csv",
         Rows::WithId,
         {{3, "gold", Shape::Number, 0, MOST, false}, {4, "diamonds", Shape::Number, 0, MOST, false}}},
        {"Config/TowerUpgrade.csv",
         Rows::WithId,
         {{5, "list5 (pig-coin research prices)", Shape::List, 0, MOST, false},
          {8, "list8 (gem research prices)", Shape::List, 0, MOST, false}}},
        {"Config/LoginAward.csv",
         Rows::WithId,
         {{1, "type (what is given)", Shape::Number, 0, MOST, false}, {2, "amount", Shape::Number, 0, MOST, false}}},
        {"Config/LotteryConfig.csv",
         Rows::WithId,
         {{1, "probability", Shape::Decimal, 0, 1, false}, {3, "amount", Shape::Number, 0, MOST, false}}},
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

bool pieceInRange(const CheckedColumn& column, const std::string& piece) {
    const bool decimal = column.shape == Shape::Decimal || column.shape == Shape::DecimalList;
    return decimal ? decimalInRange(piece, column.least, column.most) : wholeInRange(piece, column.least, column.most);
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

std::string cellProblem(const CheckedColumn& column, const CsvRow& cells) {
    if (column.column >= cells.size()) {
        return column.mayBeAbsent ? std::string() : "has no cell";
    }
    const std::string& cell = cells[column.column];
    const bool list = column.shape == Shape::List || column.shape == Shape::DecimalList;
    if (list ? listInRange(column, cell) : pieceInRange(column, cell)) {
        return std::string();
    }
    const bool decimal = column.shape == Shape::Decimal || column.shape == Shape::DecimalList;
    const std::string kind = decimal ? "number" : "whole number";
    const std::string range = "from " + std::to_string(column.least) + " to " + std::to_string(column.most);
    return "holds \"" + cell + "\", not " +
           (list ? "a list of " + kind + "s (a|b|c) each " + range : "a " + kind + " " + range);
}

// The cell as a message may show it: printable, and short.
std::string excerpt(const std::string& cell) {
    std::string text = cell.substr(0, 24);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c < 0x20 || c > 0x7e; }, '?');
    return text;
}

// What is wrong with a table: its rows (missing, skipped, short), or a value in a cell.
struct Finding {
    bool value = false;
    std::string detail;
};

Finding valueProblem(const CheckedTable& checked, const NumberedRow& row) {
    const std::string id = checked.rows == Rows::WithId ? " (id " + row.cells[0] + ")" : std::string();
    for (const CheckedColumn& column : checked.columns) {
        const std::string problem = cellProblem(column, row.cells);
        if (!problem.empty()) {
            return {true, std::string(checked.name) + " line " + std::to_string(row.line) + id + ": column " +
                              std::to_string(column.column) + " (" + column.name + ") " + problem};
        }
    }
    return {};
}

// A row the game skips or reads in part; then a checked cell that is not whole or not in its range.
// The row has cells where rows start with an id (a row of none is a blank line there).
Finding rowProblem(const std::string& table, const TableShape& shape, const CheckedTable* checked,
                   const NumberedRow& row) {
    const std::string at = table + " line " + std::to_string(row.line);
    // Where rows start with an id, the game skips one whose first cell is not a whole number.
    if (shape.rowsStartWithId && !isWholeNumber(row.cells[0])) {
        return {false,
                at + ": the row does not start with an id (\"" + excerpt(row.cells[0]) + "\"), and the game skips it"};
    }
    const Finding value = checked != nullptr ? valueProblem(*checked, row) : Finding();
    if (!value.detail.empty()) {
        return value;
    }
    if (row.cells.size() < shape.requiredColumns) {
        return {false, at + ": the row has " + std::to_string(row.cells.size()) + " cells, and the game reads " +
                           std::to_string(shape.requiredColumns) + "; those it lacks would read as 0"};
    }
    return {};
}

const CheckedTable* checkedTable(const std::string& table) {
    const auto found = std::find_if(checkedTables().begin(), checkedTables().end(),
                                    [&](const CheckedTable& candidate) { return table == candidate.name; });
    return found != checkedTables().end() ? &*found : nullptr;
}

Finding tableProblem(const std::string& table, const std::string& text) {
    const TableShape shape = ConfigData::shapeOf(table);
    const CheckedTable* checked = checkedTable(table);
    const std::vector<NumberedRow> rows = readCsvText(text);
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
        if (checked != nullptr && checked->rows == Rows::FirstOnly) {
            break;
        }
    }
    if (kept == 0) {
        return {false, table + " has no rows the game reads (it is empty, or holds only its header)"};
    }
    return {};
}

// The wave file of each level row, as the game names it: "Config/" and the row's column 7.
std::vector<std::string> waveFiles(const std::string& levelText) {
    std::vector<std::string> files;
    const std::vector<NumberedRow> rows = readCsvText(levelText);
    for (auto row = rows.begin() + (rows.empty() ? 0 : 1); row != rows.end(); ++row) {
        if (row->cells.size() > 7 && isWholeNumber(row->cells[0]) &&
            std::find(files.begin(), files.end(), "Config/" + row->cells[7]) == files.end()) {
            files.push_back("Config/" + row->cells[7]);
        }
    }
    return files;
}

// The line a text cut at its end stands on.
std::size_t lineAtEnd(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string readProblem(const std::string& table, const ConfigLimits::TableRead& read) {
    if (read.from.empty()) {
        return "the table " + table + ", which the game reads, is missing: it is neither in the package nor beside it";
    }
    if (read.text.size() < read.size) {
        return read.from +
               " does not read whole as the game reads it: the game's text of it ends at a zero byte on line " +
               std::to_string(lineAtEnd(read.text)) + ", and the game reads nothing after it";
    }
    const Finding found = tableProblem(table, read.text);
    if (found.detail.empty()) {
        return std::string();
    }
    return read.from +
           (found.value ? " holds a price, amount or reward the game cannot take: "
                        : " does not read whole as the game reads it: ") +
           found.detail;
}

} // namespace

std::string ConfigLimits::problemWithTables(const TableReader& read) {
    std::string levels;
    for (const std::string& table : ConfigData::tableFiles()) {
        const TableRead found = read(table);
        const std::string problem = readProblem(table, found);
        if (!problem.empty()) {
            return problem;
        }
        if (table == "Config/GameLevel.csv") {
            levels = found.text;
        }
    }
    for (const std::string& table : waveFiles(levels)) {
        const std::string problem = readProblem(table, read(table));
        if (!problem.empty()) {
            return problem;
        }
    }
    return std::string();
}

std::string ConfigLimits::problemWith(const std::string& table, const std::string& text) {
    return tableProblem(table, text).detail;
}
