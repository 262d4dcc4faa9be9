/*
 * Small string helpers for the readers and writers. They split, trim and join text, parse numbers
 * strictly and name the bad input in the exception, format numbers for tables, escape XML, encode
 * base64 and compress with zlib. Each function stands alone and keeps no state.
 */
#include "Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <zlib.h>

namespace assetgen {

// Keeps empty fields: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Unlike split, a run of spaces and tabs counts as one break, and leading or trailing blanks add
// no empty word.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string current;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!current.empty())
                words.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        words.push_back(current);
    return words;
}

std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks, or empty text, trims to "".
    if (begin == std::string::npos)
        return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare limits the span to the text's length, so a prefix longer than the text never
    // matches.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The whole text must be a number: "12x" and "" throw with the context. strtol still accepts
// leading whitespace and a sign.
int toInt(const std::string& text, const std::string& context) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        throw std::runtime_error(context + ": not an integer: '" + text + "'");
    return static_cast<int>(value);
}

// Same rule as toInt: "1.5e2" is accepted but "1.5 " is not.
double toDouble(const std::string& text, const std::string& context) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        throw std::runtime_error(context + ": not a number: '" + text + "'");
    return value;
}

std::string formatNumber(double value) {
    // Values within 1e-9 of an integer print without a point, e.g. 3.0000000001 gives "3".
    if (std::fabs(value - std::round(value)) < 1e-9)
        return std::to_string(static_cast<long long>(std::llround(value)));
    char buffer[64];
    // Other values get four decimals, then trailing zeros and a bare point are dropped: 2.25 gives
    // "2.2500", then "2.25".
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Escapes only &, <, > and the double quote. Every other byte is copied unchanged.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string base64(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each group of three bytes becomes four characters of six bits each. A 4-byte input gives one
    // group plus a one-byte tail.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    // One byte left gives two characters and "==". Two bytes left give three characters and one
    // "=". Either way the output length is a multiple of four.
    if (i + 1 == bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string zlibCompress(const std::string& bytes) {
    // compressBound gives the worst-case size, so one buffer is enough. Level 9 is zlib's
    // strongest, and the string is cut to the size compress2 reports.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

} // namespace assetgen
