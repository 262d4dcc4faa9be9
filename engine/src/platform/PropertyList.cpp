// FileUtils' property-list reading and writing (XML plists: dict, array, string, integer, real,
// true, false).
#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

#include "base/DocumentDepth.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

// Declared ahead because parseDict and parseArray recurse through it for nested values.
Value parseValue(const tinyxml2::XMLElement* element);

// A value is the first element after its key, and the loop then continues after that value.
// Elements that are not keys are skipped, a key with no text becomes the empty key, and a later
// duplicate key replaces the earlier one. For example,
// <key>a</key><integer>3</integer><key>b</key> gives {a: 3}, because the trailing key has no value
// and ends the loop.
ValueMap parseDict(const tinyxml2::XMLElement* dict) {
    ValueMap map;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::string(key->Name()) != "key")
            continue;
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value)
            break;
        map[key->GetText() ? key->GetText() : ""] = parseValue(value);
        key = value;
    }
    return map;
}

ValueVector parseArray(const tinyxml2::XMLElement* array) {
    ValueVector vector;
    for (const tinyxml2::XMLElement* item = array->FirstChildElement(); item; item = item->NextSiblingElement())
        vector.push_back(parseValue(item));
    return vector;
}

// Any element name not matched below, string included, becomes a string of its text. Integer text
// that does not parse gives 0, and real values come back as double.
Value parseValue(const tinyxml2::XMLElement* element) {
    std::string name = element->Name();
    const char* text = element->GetText();
    if (name == "dict")
        return Value(parseDict(element));
    if (name == "array")
        return Value(parseArray(element));
    if (name == "integer")
        return Value(text ? atoi(text) : 0);
    if (name == "real")
        return Value(text ? atof(text) : 0.0);
    if (name == "true")
        return Value(true);
    if (name == "false")
        return Value(false);
    return Value(text ? text : "");
}

// Null or empty data and documents that fail the depth check are refused before tinyxml2 parses
// them. The optional plist wrapper is stepped over, and its first element must be named expected.
// The returned element belongs to doc and lives only as long as it.
const tinyxml2::XMLElement* plistRoot(tinyxml2::XMLDocument& doc, const char* data, size_t size, const char* expected) {
    if (data == nullptr || size == 0 || !checkXmlDepth(data, size, "property list") ||
        doc.Parse(data, size) != tinyxml2::XML_SUCCESS)
        return nullptr;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root && std::string(root->Name()) == "plist")
        root = root->FirstChildElement();
    if (root && std::string(root->Name()) == expected)
        return root;
    return nullptr;
}

void writeValue(tinyxml2::XMLPrinter& printer, const Value& value);

// Keys are sorted so the written order does not depend on the map's iteration order.
void writeMap(tinyxml2::XMLPrinter& printer, const ValueMap& map) {
    std::vector<std::string> keys;
    for (const auto& item : map)
        keys.push_back(item.first);
    std::sort(keys.begin(), keys.end());
    printer.OpenElement("dict");
    for (const auto& key : keys) {
        printer.OpenElement("key");
        printer.PushText(key.c_str());
        printer.CloseElement();
        writeValue(printer, map.at(key));
    }
    printer.CloseElement();
}

// Unsigned and byte values are written as integer and float as real, so they read back as int and
// double. Types not listed here, a null value included, become string elements.
void writeValue(tinyxml2::XMLPrinter& printer, const Value& value) {
    switch (value.getType()) {
    case Value::Type::MAP:
        writeMap(printer, value.asValueMap());
        break;
    case Value::Type::VECTOR:
        printer.OpenElement("array");
        for (const auto& item : value.asValueVector())
            writeValue(printer, item);
        printer.CloseElement();
        break;
    case Value::Type::INTEGER:
    case Value::Type::UNSIGNED:
    case Value::Type::BYTE:
        printer.OpenElement("integer");
        printer.PushText(value.asString().c_str());
        printer.CloseElement();
        break;
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        printer.OpenElement("real");
        printer.PushText(value.asString().c_str());
        printer.CloseElement();
        break;
    case Value::Type::BOOLEAN:
        printer.OpenElement(value.asBool() ? "true" : "false");
        printer.CloseElement();
        break;
    default:
        printer.OpenElement("string");
        printer.PushText(value.asString().c_str());
        printer.CloseElement();
        break;
    }
}

// Writes an XML header, then the DOCTYPE and a version-1.0 plist element around the value.
bool writePlist(FileUtils* fileUtils, const Value& root, const std::string& fullPath) {
    tinyxml2::XMLPrinter printer;
    printer.PushHeader(false, true);
    printer.PushUnknown("DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    writeValue(printer, root);
    printer.CloseElement();
    // CStrSize counts the terminating NUL, hence the -1; the result is whatever writeStringToFile
    // returns.
    return fileUtils->writeStringToFile(std::string(printer.CStr(), printer.CStrSize() - 1), fullPath);
}

} // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) {
    Data data = getDataFromFile(filename);
    if (data.isNull())
        return ValueMap();
    // The size is narrowed to int here and treated as 0 if it comes out negative, which yields an
    // empty map.
    return getValueMapFromData(reinterpret_cast<const char*>(data.getBytes()), static_cast<int>(data.getSize()));
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = plistRoot(doc, filedata, filesize > 0 ? filesize : 0, "dict");
    if (!root)
        return ValueMap();
    return parseDict(root);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) {
    Data data = getDataFromFile(filename);
    tinyxml2::XMLDocument doc;
    // No null check is needed here: plistRoot refuses null or empty data and an empty vector comes
    // back.
    const tinyxml2::XMLElement* root =
        plistRoot(doc, reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()), "array");
    if (!root)
        return ValueVector();
    return parseArray(root);
}

// Same as writeValueMapToFile.
bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) {
    return writePlist(this, Value(dict), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) {
    return writePlist(this, Value(vecData), fullPath);
}

} // namespace cocos2d
