/*
 * Parses and writes the preferences XML with boost property tree. read parses through readXml and
 * turns a thrown error into problem. It then counts the elements under each top-level node and
 * empties the tree past MAX_ELEMENTS. Otherwise it drops every value unfitReason rejects and lists
 * each one in dropped. Prefs uses unfitReason both here and before accepting a new string.
 */
#include "kelno/core/PrefsFile.h"

#include "kelno/core/BoundedParse.h"

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>

namespace kelno {

namespace {

using boost::property_tree::ptree;

// Every element below the node; the depth is bounded by the reader, so the recursion is too.
std::size_t countElements(const ptree& node) {
    // Counts only the children that isChildElement accepts, together with everything below them.
    std::size_t count = 0;
    for (const auto& child : node) {
        if (isChildElement(child.first)) {
            count += 1 + countElements(child.second);
        }
    }
    return count;
}

// Drops the values below the node that the store cannot hold, naming each by its path.
void dropUnfit(ptree& node, const std::string& path, std::vector<std::string>& dropped) {
    // Iterates by hand because erase returns the next iterator. The children of a dropped node are
    // not visited.
    for (auto child = node.begin(); child != node.end();) {
        // For example, child "score" under path "root" becomes "root.score".
        const std::string childPath = path.empty() ? child->first : path + "." + child->first;
        const std::string reason = PrefsFile::unfitReason(child->second.data());
        if (!reason.empty()) {
            dropped.push_back(childPath + " (" + reason + ")");
            child = node.erase(child);
            continue;
        }
        dropUnfit(child->second, childPath, dropped);
        ++child;
    }
}

} // namespace

PrefsFile::Reading PrefsFile::read(const std::string& text) {
    Reading reading;
    try {
        readXml(text, reading.tree);
    } catch (const std::exception& error) {
        reading.problem = error.what();
        // Cleared so that a partly parsed tree is never used.
        reading.tree.clear();
        return reading;
    }
    // The top elements themselves are not counted. For example, <root><a/><b/></root> counts 2.
    for (const auto& top : reading.tree) {
        reading.elementsFound += countElements(top.second);
    }
    if (reading.elementsFound > MAX_ELEMENTS) {
        reading.tooManyElements = true;
        reading.tree.clear();
        return reading;
    }
    dropUnfit(reading.tree, "", reading.dropped);
    return reading;
}

std::string PrefsFile::write(const boost::property_tree::ptree& tree) {
    std::ostringstream text;
    boost::property_tree::write_xml(text, tree,
                                    boost::property_tree::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
    return text.str();
}

std::string PrefsFile::unfitReason(const std::string& value) {
    // The size is checked first, so a long value is reported by its size even if it also holds a
    // zero byte.
    if (value.size() > MAX_VALUE_BYTES) {
        return std::to_string(value.size()) + " bytes, more than " + std::to_string(MAX_VALUE_BYTES);
    }
    if (value.find('\0') != std::string::npos) {
        return "a zero byte, which the file cannot hold";
    }
    return {};
}

} // namespace kelno
