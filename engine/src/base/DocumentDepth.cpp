/*
 * Guards parsers against deeply nested input by measuring nesting before a document is read: a
 * forward scan counts open elements or brackets and fails as soon as the count passes a limit. The
 * XML scan steps over comments, CDATA sections, processing instructions and declarations without
 * counting them. The JSON scan ignores brackets inside strings. The two check functions run these
 * scans with the declared default limit and log the source name when a document is refused.
 */
#include "base/DocumentDepth.h"

#include <cstring>

#include "base/ccMacros.h"

namespace cocos2d {

namespace {

// Position just past the first occurrence of terminator at or after from; length when absent.
std::size_t skipPast(const char* text, std::size_t length, std::size_t from, const char* terminator) {
    // The bound i + size <= length keeps memcmp inside the buffer; when there is no match the
    // result is length, which ends the caller's loop.
    const std::size_t size = std::strlen(terminator);
    for (std::size_t i = from; i + size <= length; ++i) {
        if (std::memcmp(text + i, terminator, size) == 0)
            return i + size;
    }
    return length;
}

bool startsWith(const char* text, std::size_t length, std::size_t at, const char* prefix) {
    const std::size_t size = std::strlen(prefix);
    return at + size <= length && std::memcmp(text + at, prefix, size) == 0;
}

// Scans a start tag or a declaration from just after its "<" to just past its ">", over quoted
// attribute values and, in a declaration such as <!DOCTYPE ...>, an internal subset in brackets
// with tags of its own; tells whether it closes itself ("/>").
std::size_t skipMarkup(const char* text, std::size_t length, std::size_t from, bool& selfClosing) {
    int brackets = 0;
    char quote = 0;
    // A '>' inside quotes or inside an unclosed '[' does not end the markup, so <a title='x>y'>
    // ends at its last '>'.
    for (std::size_t i = from; i < length; ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            // Only the character right before '>' decides: in <br/> it is '/', so the tag adds no
            // depth.
            selfClosing = i > from && text[i - 1] == '/';
            return i + 1;
        }
    }
    // Markup cut off before its '>' counts as not self-closing and moves the caller to the end.
    selfClosing = false;
    return length;
}

} // namespace

bool isXmlDepthWithin(const char* text, std::size_t length, int maxDepth) {
    // Null text is treated as within the limit, as is any text with no '<' at all.
    if (text == nullptr)
        return true;
    int depth = 0;
    std::size_t i = 0;
    while (i < length) {
        const char* open = static_cast<const char*>(std::memchr(text + i, '<', length - i));
        if (open == nullptr)
            break;
        i = static_cast<std::size_t>(open - text);
        // Longer prefixes are tested first, because "<!--" and "<![CDATA[" also start with "<!"
        // and would otherwise be taken as declarations.
        if (startsWith(text, length, i, "<!--")) {
            i = skipPast(text, length, i + 4, "-->");
        } else if (startsWith(text, length, i, "<![CDATA[")) {
            i = skipPast(text, length, i + 9, "]]>");
        } else if (startsWith(text, length, i, "<?")) {
            i = skipPast(text, length, i + 2, "?>");
        } else if (startsWith(text, length, i, "<!")) {
            bool ignored = false;
            i = skipMarkup(text, length, i + 2, ignored);
        } else if (startsWith(text, length, i, "</")) {
            // A closing tag never takes depth below zero, so stray closers cannot make room for
            // extra opens later.
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(text, length, i + 2, ">");
        } else {
            bool selfClosing = false;
            i = skipMarkup(text, length, i + 1, selfClosing);
            // Example with maxDepth 1: in <a><b/></a> the <a> makes depth 1, <b/> adds nothing and
            // </a> returns to 0, so the result is true; with maxDepth 0 the <a> already fails.
            if (!selfClosing && ++depth > maxDepth)
                return false;
        }
    }
    return true;
}

bool isJsonDepthWithin(const char* text, std::size_t length, int maxDepth) {
    if (text == nullptr)
        return true;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the character after it, so the quote in "\"" does not end the
            // string; an escape at the very end just ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Brackets of both kinds share one count: in {"a":[{"b":"]"}]} depth peaks at 3, and
            // the ']' inside the string is ignored.
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            depth = depth > 0 ? depth - 1 : 0;
        }
    }
    return true;
}

bool checkXmlDepth(const char* text, std::size_t length, const std::string& source) {
    // Called with the maxDepth default from the declaration; the message names the caller's source
    // and reports MAX_DOCUMENT_DEPTH.
    if (isXmlDepthWithin(text, length))
        return true;
    log("%s: XML nested deeper than %d elements; not read", source.c_str(), MAX_DOCUMENT_DEPTH);
    return false;
}

bool checkJsonDepth(const char* text, std::size_t length, const std::string& source) {
    // Same pattern as checkXmlDepth: true lets the caller go on parsing, and false means the
    // refusal has already been logged.
    if (isJsonDepthWithin(text, length))
        return true;
    log("%s: JSON nested deeper than %d levels; not read", source.c_str(), MAX_DOCUMENT_DEPTH);
    return false;
}

} // namespace cocos2d
