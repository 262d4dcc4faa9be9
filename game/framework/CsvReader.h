// Reads the comma-separated tables under "Config/" into rows of text fields and converts cells.
// The rules are those of the tables as authored, quirks included: a quoted field is followed by an
// empty field when a "," comes right after its closing quote, and there is no quote escaping.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;
using CsvRows = std::vector<CsvRow>;

// Every non-empty line of the file as a row (the header row included). A missing file gives no rows.
// The file's text is what the engine's file access gives: it ends at the first zero byte.
CsvRows readCsvFile(const std::string& path);

// A row of a table's text with the number of the line it stands on (from 1, blank lines counted).
struct NumberedRow {
    std::size_t line;
    CsvRow cells;
};
// The rows readCsvFile reads from a file of this text, with their lines.
std::vector<NumberedRow> readCsvText(const std::string& text);

// The pieces between separators; empty pieces are dropped.
std::vector<std::string> splitByChar(const std::string& text, char separator);

CsvRow parseCsvLine(const std::string& line);
// Both readers append the field to out and return the index the next field starts after.
std::size_t parseQuotedField(const std::string& line, std::size_t quote, std::string& out);
std::size_t parsePlainField(const std::string& line, std::size_t start, std::string& out);

// Numbers are read as the C library's atoi and atof read them (leading blanks, a sign, what follows
// up to the first character that is not part of the number; a cell without one is 0), except that a
// number beyond the range of its type is never wrapped or narrowed into it: it reads as 0. A
// conversion given outOfRange puts the first such cell or list piece there (when it is still empty)
// for its caller to name; one not given it logs the cell itself.
int cellToInt(const std::string& text, std::string* outOfRange = nullptr);
float cellToFloat(const std::string& text, std::string* outOfRange = nullptr);

// Cells of the form a|b|c; an empty cell is an empty list, an empty piece reads as 0.
std::vector<int> parseIntList(const std::string& text, std::string* outOfRange = nullptr);
std::vector<float> parseFloatList(const std::string& text, std::string* outOfRange = nullptr);
// Cells of the form id_count|id_count: each id repeated count times, at most MAX_COUNT_PER_PIECE times
// (a larger count is cut to it, with a log line).
std::vector<int> parseCountList(const std::string& text, std::string* outOfRange = nullptr);
// A damaged cell must not be able to ask for billions of entries; no table comes near this.
constexpr int MAX_COUNT_PER_PIECE = 10000;

// A number computed from table cells (a product, a sum) as the whole number the game keeps:
// truncated toward zero, a value beyond an int's range the range's end (its conversion would be
// undefined, and could come out as a number of the other sign), not a number 0.
int truncatedToInt(double value);

// A whole decimal int as the tables write ids: at most 9 digits with an optional sign, nothing else.
bool isWholeNumber(const std::string& text);

// Always true.
bool intToString(int value, std::string& text);
// False (and 0) only for a number beyond an int's range.
bool stringToInt(const std::string& text, int& value);
