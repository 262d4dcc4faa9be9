/*
 * Byte-level text helpers. They trim blanks and lower-case ASCII, encode Base64 three bytes at a
 * time, and count and slice UTF-8 by stepping from lead byte to lead byte through a table built at
 * compile time. They also format a local date.
 */
#include "kelno/core/TextUtils.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace kelno {

namespace {

const char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Length of the sequence that each byte starts.
constexpr std::array<unsigned char, 256> makeUtf8LeadTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Bytes below 0xC0, ASCII and continuation bytes alike, count as one-byte characters, as
        // do 0xFE and 0xFF; so each stray continuation byte counts once.
        table[b] = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : b < 0xFE ? 6 : 1;
    }
    return table;
}
constexpr std::array<unsigned char, 256> UTF8_LEAD = makeUtf8LeadTable();

// Byte offset of character index within text of byteLength bytes (byteLength when beyond).
std::size_t utf8Offset(const char* text, std::size_t byteLength, int index) {
    std::size_t pos = 0;
    for (int i = 0; i < index && pos < byteLength; ++i) {
        // The walk can step past byteLength when the last sequence is cut short, so the result is
        // clamped to the end.
        pos += UTF8_LEAD[static_cast<unsigned char>(text[pos])];
    }
    return pos < byteLength ? pos : byteLength;
}

} // namespace

std::string trimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string asciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string base64Encode(const std::string& bytes) {
    std::string out;
    // Twice the size is more than the 4 characters per 3 bytes need.
    out.reserve(bytes.size() * 2);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    // Written as i + 2 < size so that nothing underflows for texts under 3 bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        out += BASE64_ALPHABET[in[i] >> 2];
        out += BASE64_ALPHABET[((in[i] & 0x03) << 4) | (in[i + 1] >> 4)];
        out += BASE64_ALPHABET[((in[i + 1] & 0x0F) << 2) | (in[i + 2] >> 6)];
        out += BASE64_ALPHABET[in[i + 2] & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two characters and "==": "M" (0x4D) gives T from 19 and Q from 16, so
    // "TQ==".
    if (rest == 1) {
        out += BASE64_ALPHABET[in[i] >> 2];
        out += BASE64_ALPHABET[(in[i] & 0x03) << 4];
        out += "==";
    } else if (rest == 2) {
        out += BASE64_ALPHABET[in[i] >> 2];
        out += BASE64_ALPHABET[((in[i] & 0x03) << 4) | (in[i + 1] >> 4)];
        out += BASE64_ALPHABET[(in[i + 1] & 0x0F) << 2];
        out += '=';
    }
    return out;
}

int utf8Length(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // A sequence cut short by the end of the text still counts once; the walk never passes the end.
    const std::size_t byteLength = std::strlen(text);
    int count = 0;
    for (std::size_t pos = 0; pos < byteLength; pos += UTF8_LEAD[static_cast<unsigned char>(text[pos])]) {
        ++count;
    }
    return count;
}

std::string utf8Substr(const char* text, int start, int end) {
    const int length = utf8Length(text);
    // A null or empty text has length 0, so any start at 0 or above gives the empty string.
    if (text == nullptr || start >= length) {
        return {};
    }
    // Indexes before the first character select nothing of their own.
    start = start < 0 ? 0 : start;
    // "aéb" has length 3; start 1 and end 2 give byte offsets 1 and 3, so the two bytes of "é"
    // come out. An end at or below start gives nothing.
    const int stop = end < length ? end : length;
    if (stop <= start) {
        return {};
    }
    const std::size_t byteLength = std::strlen(text);
    const std::size_t from = utf8Offset(text, byteLength, start);
    const std::size_t to = utf8Offset(text, byteLength, stop);
    return std::string(text + from, to - from);
}

std::string formatLocalDate(std::time_t moment) {
    std::tm local{};
    // localtime_r fills the caller's struct, so calls on different threads do not share the static
    // result of localtime.
    localtime_r(&moment, &local);
    char text[40];
    std::snprintf(text, sizeof(text), "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string getTodayString() {
    return formatLocalDate(std::time(nullptr));
}

} // namespace kelno
