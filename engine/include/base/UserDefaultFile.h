#pragma once
// The text of the store file "UserDefault.xml": one <entry key="KEY">VALUE</entry> line per value
// inside <userDefaultRoot>, key and value percent-escaped so that every byte is kept, and the bounds
// of what the store holds.
//
// A save with every level played and every hero and research owned holds under 1,000 entries of a
// few bytes each (about 40 KB of text); the bounds leave far more room than that, and keep a store that was
// not written by the game (a file of 100 MB, a million entries) from being read at every start and
// written again at every save.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace cocos2d {

class UserDefaultFile {
public:
    /** A file larger than this is not read at all. */
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    /** A file with more entries than this is not taken. */
    static constexpr size_t kMaxEntries = 10000;
    /** Entries with a longer key or value are dropped; the store refuses to hold them. */
    static constexpr size_t kMaxKeyBytes = 256;
    static constexpr size_t kMaxValueBytes = 64 * 1024;

    struct Reading {
        /** The entries taken. */
        std::map<std::string, std::string> values;
        /** Entries and lines that do not decode, described for the log. */
        std::vector<std::string> skipped;
        /** Entries whose key or value is over-long, described for the log. */
        std::vector<std::string> dropped;
        /** Why the text is not one whole document (its entries were then read line by line). */
        std::string problem;
        /** More entries than kMaxEntries: none is taken. */
        bool tooManyEntries = false;
        size_t entriesFound = 0;
    };

    /** Reads the text of a store file. Never fails: what cannot be taken is reported in the result. */
    static Reading read(const std::string& content);
    /** The text of a store file that holds the values. */
    static std::string write(const std::map<std::string, std::string>& values);
    /** True when the store may hold this key and value. */
    static bool fits(const std::string& key, const std::string& value);
    /** The start of a text as printable ASCII, for log lines. */
    static std::string excerpt(const std::string& text);
};

} // namespace cocos2d
