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

std::string repeat(const std::string& part, int count) {
    std::string out;
    out.reserve(part.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        out += part;
    return out;
}

std::string nestedXml(int depth) {
    return "<?xml version=\"1.0\"?>" + repeat("<a>", depth) + repeat("</a>", depth);
}

std::string nestedJson(int depth) {
    return repeat("{\"a\":[", depth / 2) + (depth % 2 ? "{}" : "1") + repeat("]}", depth / 2);
}

struct DepthCase {
    const char* name;
    std::string text;
    int maxDepth;
    bool within;
};

void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlDepth : public ::testing::TestWithParam<DepthCase> {};
class JsonDepth : public ::testing::TestWithParam<DepthCase> {};

} // namespace

TEST_P(XmlDepth, CountsOnlyNestedElements) {
    const DepthCase& c = GetParam();
    EXPECT_EQ(isXmlDepthWithin(c.text.data(), c.text.size(), c.maxDepth), c.within);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentDepth, XmlDepth,
    ::testing::Values(DepthCase{"AtTheBound", nestedXml(3), 3, true}, DepthCase{"OneBeyond", nestedXml(4), 3, false},
                      DepthCase{"SiblingsDoNotAddUp", "<r>" + repeat("<a></a><b/>", 50) + "</r>", 2, true},
                      DepthCase{"SelfClosingDoNotNest", "<r>" + repeat("<a x='1'/>", 10) + "</r>", 1, true},
                      DepthCase{"TagsInCommentsAndCdata", "<r><!-- <a><a><a> --><![CDATA[<a><a><a>]]><?pi <a><a>?></r>",
                                1, true},
                      DepthCase{"QuotedGreaterThan", "<r><a t=\"x>y\" u='/>'><b/></a></r>", 3, true},
                      DepthCase{"QuotedGreaterThanStillNests", "<r><a t=\"/>\"><b></b></a></r>", 2, false},
                      DepthCase{"DoctypeSubset", "<!DOCTYPE r [<!ELEMENT r ANY>]><r><a/></r>", 1, true},
                      DepthCase{"UnclosedTagsNest", repeat("<a>", 200), 100, false},
                      DepthCase{"FiftyThousandLevels", nestedXml(50000), MAX_DOCUMENT_DEPTH, false}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST_P(JsonDepth, CountsOnlyNestedContainers) {
    const DepthCase& c = GetParam();
    EXPECT_EQ(isJsonDepthWithin(c.text.data(), c.text.size(), c.maxDepth), c.within);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentDepth, JsonDepth,
    ::testing::Values(DepthCase{"AtTheBound", nestedJson(4), 4, true}, DepthCase{"OneBeyond", nestedJson(5), 4, false},
                      DepthCase{"SiblingsDoNotAddUp", "[" + repeat("[1],{},", 100) + "[]]", 2, true},
                      DepthCase{"BracketsInStrings", "{\"a\":\"[[[{{{\",\"b\":\"\\\"[[\"}", 1, true},
                      DepthCase{"EscapedQuoteKeepsTheString", "[\"\\\"[[[\"]", 1, true},
                      DepthCase{"FiftyThousandLevels", repeat("[", 50000), MAX_DOCUMENT_DEPTH, false}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

namespace {

struct ReaderCase {
    const char* name;
    std::function<bool(const std::string& text, TempFolder& folder)> readsSomething;
    std::function<std::string(int depth)> nested;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class DeepDocuments : public ::testing::TestWithParam<ReaderCase> {
protected:
    TempFolder folder;
};

std::string deepPlist(int depth) {
    return "<plist><dict><key>k</key>" + repeat("<array>", depth) + repeat("</array>", depth) + "</dict></plist>";
}

std::string deepTmx(int depth) {
    return "<map version=\"1.0\" orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
           "tileheight=\"8\">" +
           repeat("<objectgroup>", depth) + repeat("</objectgroup>", depth) + "</map>";
}

std::string deepLayout(int depth) {
    return "{\"widgetTree\":{\"classname\":\"Panel\",\"options\":{},\"children\":[" + nestedJson(depth) + "]}}";
}

std::string deepArmature(int depth) {
    return "{\"armature_data\":[" + nestedJson(depth) + "]}";
}

} // namespace

// Each reader reads a document of ordinary depth and refuses the same document nested fifty
// thousand levels deep, as it refuses any malformed one: nothing read, no crash.
TEST_P(DeepDocuments, AreRefusedLikeMalformedOnes) {
    const ReaderCase& c = GetParam();
    EXPECT_TRUE(c.readsSomething(c.nested(3), folder)) << "a shallow document reads";
    EXPECT_FALSE(c.readsSomething(c.nested(50000), folder));
}

INSTANTIATE_TEST_SUITE_P(
    DocumentDepth, DeepDocuments,
    ::testing::Values(ReaderCase{"PropertyList",
                                 [](const std::string& text, TempFolder&) {
                                     return !FileUtils::getInstance()
                                                 ->getValueMapFromData(text.data(), static_cast<int>(text.size()))
                                                 .empty();
                                 },
                                 deepPlist},
                      ReaderCase{"TmxMap",
                                 [](const std::string& text, TempFolder& folder) {
                                     TMXMapInfo* info = TMXMapInfo::createWithXML(text, folder.path());
                                     return info != nullptr && !info->getObjectGroups().empty();
                                 },
                                 deepTmx},
                      ReaderCase{"Layout",
                                 [](const std::string& text, TempFolder& folder) {
                                     const std::string path = folder.write("layout.json", text);
                                     return cocostudio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str()) !=
                                            nullptr;
                                 },
                                 deepLayout},
                      ReaderCase{"Armature",
                                 [](const std::string& text, TempFolder&) {
                                     cocostudio::DataInfo info;
                                     info.filename = "deep.ExportJson";
                                     return cocostudio::DataReaderHelper::addDataFromJsonCache(text, &info);
                                 },
                                 deepArmature}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });
