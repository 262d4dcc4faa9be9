#include "CsvReader.h"

#include "kelno/core/Log.h"
#include "platform/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

// Splits at every separator, keeping empty pieces but not the one after a final separator.
std::vector<std::string> splitListCell(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == '|') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

// The number as atoi reads it; false for one beyond an int's range (strtoll reads the same prefix
// as atoi, and tells a number beyond its own range by ERANGE).
bool readInt(const std::string& text, int& value) {
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) {
        value = 0;
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// The number as atof reads it; false for one no float holds (beyond its range, an infinity, not a
// number). A number too small to tell from 0 reads as the float nearest it.
bool readFloat(const std::string& text, float& value) {
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(parsed) || std::fabs(parsed) > static_cast<double>(FLT_MAX)) {
        value = 0;
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

// Hands a number that did not read to the caller, or names it in the log when no caller asked.
void reportOutOfRange(const std::string& text, std::string* outOfRange) {
    if (outOfRange == nullptr) {
        kelno::logTag("CsvReader", "the number \"%s\" is beyond the range of the tables' numbers; it reads as 0",
                      text.c_str());
    } else if (outOfRange->empty()) {
        *outOfRange = text;
    }
}

} // namespace

CsvRows readCsvFile(const std::string& path) {
    CsvRows rows;
    for (NumberedRow& row : readCsvText(cocos2d::FileUtils::getInstance()->getStringFromFile(path))) {
        rows.push_back(std::move(row.cells));
    }
    return rows;
}

std::vector<NumberedRow> readCsvText(const std::string& text) {
    std::vector<NumberedRow> rows;
    std::size_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Empty lines are no rows, as splitByChar drops empty pieces.
        if (end > start) {
            rows.push_back({line, parseCsvLine(text.substr(start, end - start))});
        }
        start = end + 1;
    }
    return rows;
}

std::vector<std::string> splitByChar(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

CsvRow parseCsvLine(const std::string& rawLine) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    CsvRow fields;
    std::size_t position = 0;
    while (position < line.size()) {
        std::string field;
        const std::size_t end =
            line[position] == '"' ? parseQuotedField(line, position, field) : parsePlainField(line, position, field);
        fields.push_back(field);
        position = end + 1;
    }
    return fields;
}

std::size_t parseQuotedField(const std::string& line, std::size_t quote, std::string& out) {
    const std::size_t length = line.size();
    // The quote is one of the line's last two characters (or past its end): an empty field.
    // Written without length - 1 so that an empty line cannot wrap around.
    if (quote + 2 >= length) {
        return quote + 1;
    }
    // The line's last character is never part of a quoted field: a field that runs into it ends
    // just before it, where a well-formed line has its closing quote.
    std::size_t index = quote + 1;
    while (index < length - 1) {
        if (line[index] == '"') {
            return index;
        }
        out += line[index];
        ++index;
    }
    return length - 1;
}

std::size_t parsePlainField(const std::string& line, std::size_t start, std::string& out) {
    if (start >= line.size()) {
        return line.size();
    }
    std::size_t end = line.find(',', start);
    if (end == std::string::npos) {
        end = line.size();
    }
    out.append(line, start, end - start);
    return end;
}

int cellToInt(const std::string& text, std::string* outOfRange) {
    int value = 0;
    if (!readInt(text, value)) {
        reportOutOfRange(text, outOfRange);
    }
    return value;
}

float cellToFloat(const std::string& text, std::string* outOfRange) {
    float value = 0;
    if (!readFloat(text, value)) {
        reportOutOfRange(text, outOfRange);
    }
    return value;
}

std::vector<int> parseIntList(const std::string& text, std::string* outOfRange) {
    std::vector<int> values;
    for (const std::string& piece : splitListCell(text)) {
        values.push_back(cellToInt(piece, outOfRange));
    }
    return values;
}

std::vector<float> parseFloatList(const std::string& text, std::string* outOfRange) {
    std::vector<float> values;
    for (const std::string& piece : splitListCell(text)) {
        values.push_back(cellToFloat(piece, outOfRange));
    }
    return values;
}

std::vector<int> parseCountList(const std::string& text, std::string* outOfRange) {
    std::vector<int> values;
    for (const std::string& piece : splitListCell(text)) {
        const std::size_t underscore = piece.find('_');
        const int id = cellToInt(piece.substr(0, underscore), outOfRange);
        int count = underscore == std::string::npos ? id : cellToInt(piece.substr(underscore + 1), outOfRange);
        if (count > MAX_COUNT_PER_PIECE) {
            kelno::logTag("CsvReader", "count list piece \"%s\" asks for %d entries; %d kept", piece.c_str(), count,
                          MAX_COUNT_PER_PIECE);
            count = MAX_COUNT_PER_PIECE;
        }
        for (int i = 0; i < count; ++i) {
            values.push_back(id);
        }
    }
    return values;
}

int truncatedToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return INT_MAX;
    }
    if (value <= -2147483649.0) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool isWholeNumber(const std::string& text) {
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (digits >= text.size() || text.size() - digits > 9) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool intToString(int value, std::string& text) {
    std::ostringstream stream;
    stream << value;
    text = stream.str();
    return true;
}

bool stringToInt(const std::string& text, int& value) {
    return readInt(text, value);
}
