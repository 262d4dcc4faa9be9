/*
 * Each reader runs the raw text through cocos2d's XML or JSON depth check first, and only then
 * hands it to boost through a string stream. A refused text, and a file that cannot be opened,
 * become the same parser_error type that boost throws for bad syntax, so a single catch handles
 * every case.
 */
#include "kelno/core/BoundedParse.h"

#include "base/DocumentDepth.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

namespace kelno {

namespace {

const std::string TOO_DEEP = "nested deeper than " + std::to_string(cocos2d::MAX_DOCUMENT_DEPTH) + " levels";

} // namespace

void readXml(const std::string& text, boost::property_tree::ptree& tree, int flags) {
    if (!cocos2d::isXmlDepthWithin(text.data(), text.size())) {
        throw boost::property_tree::xml_parser_error(TOO_DEEP, "", 0);
    }
    std::istringstream stream(text);
    boost::property_tree::read_xml(stream, tree, flags);
}

void readXmlFile(const std::string& path, boost::property_tree::ptree& tree, int flags) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw boost::property_tree::xml_parser_error("cannot open file", path, 0);
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw boost::property_tree::xml_parser_error("cannot read file", path, 0);
    }
    readXml(text, tree, flags);
}

void readJson(const std::string& text, boost::property_tree::ptree& tree) {
    if (!cocos2d::isJsonDepthWithin(text.data(), text.size())) {
        throw boost::property_tree::json_parser_error(TOO_DEEP, "", 0);
    }
    std::istringstream stream(text);
    boost::property_tree::read_json(stream, tree);
}

bool isChildElement(const std::string& name) {
    // Example: for <a x="1"><b/></a> the children of a are "<xmlattr>" and "b", and only "b"
    // passes.
    return name != "<xmlattr>" && name != "<xmlcomment>";
}

} // namespace kelno
