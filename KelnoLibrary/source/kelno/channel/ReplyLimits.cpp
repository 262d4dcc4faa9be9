#include "kelno/channel/ReplyLimits.h"

#include "kelno/core/Log.h"

#include <cstring>

namespace kelno {

namespace {

// Position after the first occurrence of the terminator at or after from; npos when none.
std::size_t skipPast(const std::string& text, std::size_t from, const char* terminator) {
    const std::size_t found = text.find(terminator, from);
    return found == std::string::npos ? std::string::npos : found + std::strlen(terminator);
}

// Position after the '>' that ends the tag starting at from, quotes taken into account; npos when
// the tag does not end. selfClosing tells whether the tag ended in "/>".
std::size_t endOfTag(const std::string& text, std::size_t from, bool& selfClosing) {
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = i > from && text[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string::npos;
}

} // namespace

int xmlNestingDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string::npos) {
            break;
        }
        if (text.compare(open, 4, "<!--") == 0) {
            i = skipPast(text, open + 4, "-->");
        } else if (text.compare(open, 9, "<![CDATA[") == 0) {
            i = skipPast(text, open + 9, "]]>");
        } else if (text.compare(open, 2, "<?") == 0) {
            i = skipPast(text, open + 2, "?>");
        } else if (text.compare(open, 2, "<!") == 0) {
            i = skipPast(text, open + 2, ">");
        } else if (text.compare(open, 2, "</") == 0) {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(text, open + 2, ">");
        } else {
            bool selfClosing = false;
            i = endOfTag(text, open + 1, selfClosing);
            if (!selfClosing) {
                ++depth;
                deepest = depth > deepest ? depth : deepest;
            }
        }
    }
    return deepest;
}

bool isReplyWithinLimits(const std::string& text, const char* tag, const char* what) {
    if (text.size() > MAX_REPLY_BYTES) {
        logTag(tag, "%s of %zu bytes is larger than %zu and is not read", what, text.size(), MAX_REPLY_BYTES);
        return false;
    }
    const int depth = xmlNestingDepth(text);
    if (depth > MAX_REPLY_DEPTH) {
        logTag(tag, "%s nests elements %d deep (more than %d) and is not read", what, depth, MAX_REPLY_DEPTH);
        return false;
    }
    return true;
}

} // namespace kelno
