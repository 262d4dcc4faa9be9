/*
 * Percent-encodes strings for embedding and decodes such escapes back into raw bytes.
 */
#include "base/PercentEscape.h"

namespace cocos2d {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string percentEscape(const std::string& raw) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (unsigned char c : raw) {
        // Printable ASCII passes unchanged except %, <, >, & and both quote marks; spaces, control
        // bytes and bytes 0x7F and up become %XX in upper-case hex, so a space becomes %20 and
        // byte 0xE9 becomes %E9.
        bool plain = c > 0x20 && c < 0x7F && c != '%' && c != '<' && c != '>' && c != '&' && c != '"' && c != '\'';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// Returns false when a % is not followed by two hex digits, as with a trailing "%4" or "%G1",
// leaving out holding what was decoded so far. Both hex cases are accepted, and '+' stays a plus.
bool percentUnescape(const char* text, size_t length, std::string& out) {
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        int high = i + 1 < length ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 && i + 2 < length ? hexValue(text[i + 2]) : -1;
        if (low < 0)
            return false;
        out += static_cast<char>((high << 4) | low);
        i += 2;
    }
    return true;
}

bool percentUnescape(const std::string& text, std::string& out) {
    return percentUnescape(text.data(), text.size(), out);
}

} // namespace cocos2d
