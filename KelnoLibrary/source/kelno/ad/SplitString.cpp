/*
 * Splits a text by searching for each separator from just past the previous one, so two
 * occurrences never overlap.
 */
#include "kelno/ad/SplitString.h"

namespace kelno {

std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, found - start));
        // For example, with "aa" in "aaa", the cut at index 0 resumes at 2, which gives "" and
        // "a".
        start = found + separator.size();
    }
}

} // namespace kelno
