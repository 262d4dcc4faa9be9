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
CsvRows readCsvFile(const std::string& path);

// The pieces between separators; empty pieces are dropped.
std::vector<std::string> splitByChar(const std::string& text, char separator);

CsvRow parseCsvLine(const std::string& line);
// Both readers append the field to out and return the index the next field starts after.
std::size_t parseQuotedField(const std::string& line, std::size_t quote, std::string& out);
std::size_t parsePlainField(const std::string& line, std::size_t start, std::string& out);

// Cells of the form a|b|c; an empty cell is an empty list, an empty piece reads as 0.
std::vector<int> parseIntList(const std::string& text);
std::vector<float> parseFloatList(const std::string& text);
// Cells of the form id_count|id_count: each id repeated count times.
std::vector<int> parseCountList(const std::string& text);

int cellToInt(const std::string& text);
float cellToFloat(const std::string& text);

// Always true; the conversions never report a failure.
bool intToString(int value, std::string& text);
bool stringToInt(const std::string& text, int& value);
