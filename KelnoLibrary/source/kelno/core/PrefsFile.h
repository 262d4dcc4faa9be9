// The text of the preferences file "KelnoPrefs.xml" and the bounds of what the store holds: a
// handful of keys, the largest of them a stored server reply of at most a megabyte. A file past the
// bounds was not written by the services (three million elements took half a minute to read at
// every start); it is not taken.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace kelno {

class PrefsFile {
public:
    // A file larger than this is not read at all (two replies of the largest size, escaped).
    static constexpr std::size_t MAX_FILE_BYTES = 8 * 1024 * 1024;
    // A file with more elements inside its top element than this is not taken; the services keep
    // five keys, one element each.
    static constexpr std::size_t MAX_ELEMENTS = 1000;
    // A value longer than the largest server reply the services keep is dropped.
    static constexpr std::size_t MAX_VALUE_BYTES = 1024 * 1024;

    struct Reading {
        boost::property_tree::ptree tree;
        // Keys whose values the store cannot hold (longer than MAX_VALUE_BYTES, or with a zero
        // byte), described for the log.
        std::vector<std::string> dropped;
        // Why the text does not parse; the tree is then empty.
        std::string problem;
        // More elements than MAX_ELEMENTS: the tree is empty.
        bool tooManyElements = false;
        std::size_t elementsFound = 0;
    };

    // Reads the text of a preferences file. Never throws: what cannot be taken is in the result.
    static Reading read(const std::string& text);
    // The text of a preferences file that holds the tree (UTF-8 XML, no indentation).
    static std::string write(const boost::property_tree::ptree& tree);
    // Why the store cannot hold the value; empty when it can. It holds values not longer than
    // MAX_VALUE_BYTES and without a zero byte (the reader takes "&#;" for one, but a zero byte
    // written into the file ends what the next start reads of it, and with that every preference).
    static std::string unfitReason(const std::string& value);
};

} // namespace kelno
