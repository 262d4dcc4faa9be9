// Property-tree readers for XML and JSON texts from outside (stored server replies, the
// preferences file, bundle files). They behave like boost's read_xml / read_json, and throw the
// same parser errors, but first refuse a text nested deeper than cocos2d::MAX_DOCUMENT_DEPTH: the
// property-tree parsers recurse once per level and a deeply nested text would overflow the stack.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace kelno {

// Throws boost::property_tree::xml_parser_error for a text that is too deep or does not parse.
// flags are read_xml's (0: the default parse).
void readXml(const std::string& text, boost::property_tree::ptree& tree, int flags = 0);
// Reads the whole file first; a file that cannot be read throws like a text that does not parse.
void readXmlFile(const std::string& path, boost::property_tree::ptree& tree, int flags = 0);
// Throws boost::property_tree::json_parser_error for a text that is too deep or does not parse.
void readJson(const std::string& text, boost::property_tree::ptree& tree);

// A property tree keeps an element's attributes and comments beside its child elements, under the
// names "<xmlattr>" and "<xmlcomment>": true for a name that is neither.
bool isChildElement(const std::string& name);

} // namespace kelno
