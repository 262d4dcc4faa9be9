// Texts from outside read into property trees: ordinary ones read as boost's readers read them, and
// ones nested too deep are refused with the readers' own parse errors, also by the services that
// keep server replies and read bundle files.
#include "kelno/core/BoundedParse.h"
#include "kelno/channel/MMChnl.h"
#include "kelno/pay/FeeInfo.h"

#include "base/DocumentDepth.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeat(const std::string& part, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += part;
    }
    return out;
}

// depth elements (or containers) around one value, wrapped in what the reader expects at the top.
std::string deepXml(const std::string& top, int depth) {
    return "<" + top + "><ok>1</ok>" + repeat("<a>", depth) + repeat("</a>", depth) + "</" + top + ">";
}

} // namespace

TEST(BoundedParse, ReadsXmlAndJsonOfOrdinaryDepth) {
    boost::property_tree::ptree tree;
    kelno::readXml(deepXml("root", cocos2d::MAX_DOCUMENT_DEPTH - 1), tree);
    EXPECT_EQ(tree.get<int>("root.ok"), 1);
    boost::property_tree::ptree json;
    kelno::readJson("{\"a\":{\"b\":[1,2]},\"s\":\"[[[\"}", json);
    EXPECT_EQ(json.get<std::string>("s"), "[[[");
}

TEST(BoundedParse, RefusesTooDeepTextsWithTheParseErrors) {
    boost::property_tree::ptree tree;
    EXPECT_THROW(kelno::readXml(deepXml("root", cocos2d::MAX_DOCUMENT_DEPTH), tree),
                 boost::property_tree::xml_parser_error);
    EXPECT_THROW(kelno::readXml(deepXml("root", 50000), tree), boost::property_tree::xml_parser_error);
    EXPECT_THROW(kelno::readJson(repeat("[", 50000), tree), boost::property_tree::json_parser_error);
    EXPECT_THROW(kelno::readXmlFile("/nonexistent/KelnoPrefs.xml", tree), boost::property_tree::xml_parser_error);
}

TEST(BoundedParse, StoredRepliesAndFeeFilesNestedTooDeepDoNotLoad) {
    kelno::MMChnl channel;
    EXPECT_TRUE(channel.parse(deepXml("response", 3)));
    EXPECT_FALSE(channel.parse(deepXml("response", 50000)));
    const std::string fees = "<data><feeinfo><ID>11</ID><price>1500</price></feeinfo>";
    EXPECT_EQ(kelno::pay::readFeeInfo(fees + "</data>")->getPrice(11), 1500);
    EXPECT_EQ(kelno::pay::readFeeInfo(fees + repeat("<a>", 50000) + repeat("</a>", 50000) + "</data>")->getPrice(11),
              0);
}
