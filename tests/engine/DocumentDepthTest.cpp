// Nesting bounds of the XML and JSON texts the engine reads: the scan that measures them, and the
// readers that refuse a text nested too deep instead of overflowing the stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TempFolder.h"
#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

USING_NS_CC;
using namespace enginetest;

namespace {

// Concatenates count copies of part; a count of zero gives an empty string.
std::string repeat(const std::string& part, int count) {
    std::string out;
    out.reserve(part.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out += part;
    return out;
}

std::string nestedXml(int depth) {
    // Each <a> adds one level, so depth 3 gives <a><a><a></a></a></a> after the declaration.
    return "<?xml version=\"1.0\"?>" + repeat("<a>", depth) + repeat("</a>", depth);
}

std::string nestedJson(int depth) {
    // Each {"a":[ pair adds two levels; an odd depth puts {} innermost as the last level, an even
    // one a plain 1. Depth 5 is two pairs around {}, five levels; depth 4 is two pairs around 1,
    // four levels.
    return repeat("{\"a\":[", depth / 2) + (depth % 2 ? "{}" : "1") + repeat("]}", depth / 2);
}

// One scan case: which scanner to use, the text, the bound, and whether the text is expected to
// stay within it.
struct DepthCase {
    const char* name;
    bool json;
    std::string text;
    int maxDepth;
    bool within;
};

// Lets gtest print a case by its name instead of its text, which for the deep cases runs to many
// thousands of characters.
void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << c.name;
}

class Depth : public ::testing::TestWithParam<DepthCase> {};

} // namespace

// Elements (XML) or arrays and objects (JSON) count; siblings, self-closing tags, markup inside
// comments, CDATA, processing instructions, declarations, quoted values and strings do not.
TEST_P(Depth, CountsOnlyNesting) {
    const DepthCase& c = GetParam();
    // Both scanners take a pointer and a length, so the text needs no terminating null.
    const bool within = c.json ? isJsonDepthWithin(c.text.data(), c.text.size(), c.maxDepth)
                               : isXmlDepthWithin(c.text.data(), c.text.size(), c.maxDepth);
    EXPECT_EQ(within, c.within);
}

// In XmlQuotedGreaterThan, r, a and b make three levels: the > and /> inside quotes neither end
// the tag nor self-close it, and in the next case t="/>" likewise leaves a open, so three levels
// exceed 2. Two hundred unclosed tags count as two hundred levels. In JsonSiblingsDoNotAddUp each
// [1] and {} sits at level 2 inside the outer array.
INSTANTIATE_TEST_SUITE_P(
    DocumentDepth, Depth,
    ::testing::Values(DepthCase{"XmlAtTheBound", false, nestedXml(3), 3, true},
                      DepthCase{"XmlOneBeyond", false, nestedXml(4), 3, false},
                      DepthCase{"XmlSiblingsDoNotAddUp", false, "<r>" + repeat("<a></a><b/>", 50) + "</r>", 2, true},
                      DepthCase{"XmlSelfClosingDoNotNest", false, "<r>" + repeat("<a x='1'/>", 10) + "</r>", 1, true},
                      DepthCase{"XmlTagsInCommentsAndCdata", false,
                                "<r><!-- <a><a><a> --><![CDATA[<a><a><a>]]><?pi <a><a>?></r>", 1, true},
                      DepthCase{"XmlQuotedGreaterThan", false, "<r><a t=\"x>y\" u='/>'><b/></a></r>", 3, true},
                      DepthCase{"XmlQuotedGreaterThanStillNests", false, "<r><a t=\"/>\"><b></b></a></r>", 2, false},
                      DepthCase{"XmlDoctypeSubset", false, "<!DOCTYPE r [<!ELEMENT r ANY>]><r><a/></r>", 1, true},
                      DepthCase{"XmlUnclosedTagsNest", false, repeat("<a>", 200), 100, false},
                      DepthCase{"XmlFiftyThousandLevels", false, nestedXml(50000), MAX_DOCUMENT_DEPTH, false},
                      DepthCase{"JsonAtTheBound", true, nestedJson(4), 4, true},
                      DepthCase{"JsonOneBeyond", true, nestedJson(5), 4, false},
                      DepthCase{"JsonSiblingsDoNotAddUp", true, "[" + repeat("[1],{},", 100) + "[]]", 2, true},
                      DepthCase{"JsonBracketsInStrings", true, "{\"a\":\"[[[{{{\",\"b\":\"\\\"[[\"}", 1, true},
                      DepthCase{"JsonEscapedQuoteKeepsTheString", true, "[\"\\\"[[[\"]", 1, true},
                      DepthCase{"JsonFiftyThousandLevels", true, repeat("[", 50000), MAX_DOCUMENT_DEPTH, false}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

namespace {

// A reader under test: readsSomething parses the text, through a file in the folder where the
// reader needs one, and says whether anything was read; nested builds its document at a given
// depth.
struct ReaderCase {
    const char* name;
    std::function<bool(const std::string& text, TempFolder& folder)> readsSomething;
    std::function<std::string(int depth)> nested;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

// Each test instance gets its own temporary folder for readers that read from paths.
class DeepDocuments : public ::testing::TestWithParam<ReaderCase> {
protected:
    TempFolder folder;
};

// The arrays nest under plist and dict, so depth 3 gives five levels of elements counting plist.
std::string deepPlist(int depth) {
    return "<plist><dict><key>k</key>" + repeat("<array>", depth) + repeat("</array>", depth) + "</dict></plist>";
}

std::string deepTmx(int depth) {
    // Nests objectgroup elements in a one-tile map; a shallow map reads with at least one object
    // group.
    return "<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
           "tileheight=\"8\">" +
           repeat("<objectgroup>", depth) + repeat("</objectgroup>", depth) + "</map>";
}

std::string deepLayout(int depth) {
    // The nested JSON is the only child in the root panel's children array.
    return "{\"widgetTree\":{\"classname\":\"Panel\",\"options\":{},\"children\":[" + nestedJson(depth) + "]}}";
}

std::string deepArmature(int depth) {
    // The nested JSON is the only entry of armature_data.
    return "{\"armature_data\":[" + nestedJson(depth) + "]}";
}

} // namespace

// Each reader reads a document of ordinary depth and refuses the same document nested fifty
// thousand levels deep, as it refuses any malformed one: nothing read, no crash.
TEST_P(DeepDocuments, AreRefusedLikeMalformedOnes) {
    const ReaderCase& c = GetParam();
    // The shallow read shows the reader and the shape of its document work, so the deep case tests
    // depth alone.
    EXPECT_TRUE(c.readsSomething(c.nested(3), folder)) << "a shallow document reads";
    EXPECT_FALSE(c.readsSomething(c.nested(50000), folder));
}

INSTANTIATE_TEST_SUITE_P(
    DocumentDepth, DeepDocuments,
    ::testing::Values(ReaderCase{"PropertyList",
                                 [](const std::string& text, TempFolder&) {
                                     // An empty value map counts as nothing read.
                                     return !FileUtils::getInstance()
                                                 ->getValueMapFromData(text.data(), static_cast<int>(text.size()))
                                                 .empty();
                                 },
                                 deepPlist},
                      ReaderCase{"TmxMap",
                                 [](const std::string& text, TempFolder& folder) {
                                     // A refused map gives either no info or one with no object
                                     // groups.
                                     TMXMapInfo* info = TMXMapInfo::createWithXML(text, folder.path());
                                     return info != nullptr && !info->getObjectGroups().empty();
                                 },
                                 deepTmx},
                      ReaderCase{"Layout",
                                 [](const std::string& text, TempFolder& folder) {
                                     // The layout reader takes a path, so the text is first
                                     // written to the temporary folder.
                                     const std::string path = folder.write("layout.json", text);
                                     return cocostudio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str()) !=
                                            nullptr;
                                 },
                                 deepLayout},
                      ReaderCase{"Armature",
                                 [](const std::string& text, TempFolder&) {
                                     cocostudio::DataInfo info;
                                     // The reader takes the text from memory; the info only
                                     // carries a file name with the .ExportJson extension.
                                     info.filename = "deep.ExportJson";
                                     // Its boolean result is taken as whether anything was read.
                                     return cocostudio::DataReaderHelper::addDataFromJsonCache(text, &info);
                                 },
                                 deepArmature}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });
