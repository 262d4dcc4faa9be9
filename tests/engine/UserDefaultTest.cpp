#include <gtest/gtest.h>

#include "TempFolder.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace enginetest;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(folder.path());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }
    /** Drops the instance so that the next one reads the file. */
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    TempFolder folder;
};

std::string allBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s;
}

struct ByteCase {
    const char* name;
    std::string value;
};

class UserDefaultBytes : public UserDefaultTest, public ::testing::WithParamInterface<ByteCase> {};

} // namespace

// Save values are XOR-scrambled text: any byte must come back exactly, after a restart too.
TEST_P(UserDefaultBytes, RoundTripsThroughTheFile) {
    const std::string& value = GetParam().value;
    UserDefault::getInstance()->setStringForKey("k", value);
    UserDefault::getInstance()->flush();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("k"), value);
    EXPECT_EQ(reopen()->getStringForKey("k", "default"), value);
}

INSTANTIATE_TEST_SUITE_P(
    UserDefault, UserDefaultBytes,
    ::testing::Values(ByteCase{"Empty", ""}, ByteCase{"Digits", "123456"}, ByteCase{"BlanksAtBothEnds", "  12 3  "},
                      ByteCase{"XmlSpecials", "<a>&amp;\"'</a>"},
                      ByteCase{"ScrambledRange", " !\"#$%&'()*+,-./0123456789:;<=>?"},
                      ByteCase{"ZeroBytes", std::string("\0a\0\0b\0", 6)},
                      ByteCase{"ControlBytes", "\x01\x02\t\n\r\x1f\x7f"}, ByteCase{"HighBytes", "\xff\xfe\x80\xc3("},
                      ByteCase{"EscapeLookalike", "%41%zz%"}, ByteCase{"Every256Bytes", allBytes()}),
    [](const ::testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

TEST_F(UserDefaultTest, KeysKeepEveryByteToo) {
    std::string key = "k35_101 <&>";
    UserDefault::getInstance()->setIntegerForKey(key.c_str(), 7);
    EXPECT_EQ(reopen()->getIntegerForKey(key.c_str(), 0), 7);
}

TEST_F(UserDefaultTest, TypedAccessorsAndDefaults) {
    auto ud = UserDefault::getInstance();
    EXPECT_FALSE(ud->getBoolForKey("GoComment"));
    EXPECT_TRUE(ud->getBoolForKey("GoComment", true));
    EXPECT_EQ(ud->getIntegerForKey("absent", 42), 42);
    EXPECT_EQ(ud->getStringForKey("absent", "dflt"), "dflt");
    ud->setBoolForKey("GoComment", false);
    ud->setIntegerForKey("i", -2147483647 - 1);
    ud->setFloatForKey("f", 0.1f);
    ud->setDoubleForKey("d", 1.0 / 3);
    Data data;
    const unsigned char bytes[] = {0, 1, 2, 255};
    data.copy(bytes, sizeof(bytes));
    ud->setDataForKey("data", data);

    ud = reopen();
    EXPECT_FALSE(ud->getBoolForKey("GoComment", true));
    EXPECT_EQ(ud->getIntegerForKey("i"), -2147483647 - 1);
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud->getDoubleForKey("d"), 1.0 / 3);
    Data back = ud->getDataForKey("data");
    ASSERT_EQ(back.getSize(), 4);
    EXPECT_EQ(back.getBytes()[3], 255);

    ud->deleteValueForKey("i");
    EXPECT_EQ(reopen()->getIntegerForKey("i", 5), 5);
}

TEST_F(UserDefaultTest, EverySetIsOnDiskWithoutATemporaryLeftOver) {
    UserDefault::getInstance()->setStringForKey("PlayGameSecondTime", "123");
    EXPECT_TRUE(folder.exists("UserDefault.xml"));
    EXPECT_FALSE(folder.exists("UserDefault.xml.tmp"));
    EXPECT_NE(folder.read("UserDefault.xml").find("123"), std::string::npos);
    EXPECT_TRUE(UserDefault::getInstance()->flush());
}

TEST_F(UserDefaultTest, DamagedFileReadsAsEmptyAndIsKeptAside) {
    const std::string damaged[] = {
        "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\">1</entry>", // cut short
        "garbage \x01\x02",
        "<?xml version=\"1.0\"?><other/>",
    };
    for (const auto& content : damaged) {
        UserDefault::destroyInstance();
        folder.write("UserDefault.xml", content);
        auto ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getStringForKey("a", "empty"), "empty") << content;
        EXPECT_EQ(folder.read("UserDefault.xml.bad"), content);
        ud->setStringForKey("b", "2"); // the store works again
        EXPECT_EQ(reopen()->getStringForKey("b"), "2");
    }
}

// One entry that does not decode must not cost the player every other saved value.
TEST_F(UserDefaultTest, AnEntryThatDoesNotDecodeIsSkippedAndTheRestKept) {
    const std::string content = "<?xml version=\"1.0\"?><userDefaultRoot>"
                                "<entry key=\"coins\">50</entry>"
                                "<entry key=\"a\">%G1</entry>"
                                "<entry>no key</entry>"
                                "<entry key=\"level\">%31%30%35</entry>"
                                "</userDefaultRoot>";
    UserDefault::destroyInstance();
    folder.write("UserDefault.xml", content);
    auto ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getStringForKey("coins"), "50");
    EXPECT_EQ(ud->getStringForKey("level"), "105");
    EXPECT_EQ(ud->getStringForKey("a", "empty"), "empty");
    EXPECT_EQ(folder.read("UserDefault.xml.bad"), content) << "the file as read is kept";
    ud->setStringForKey("b", "2");
    auto again = reopen();
    EXPECT_EQ(again->getStringForKey("coins"), "50");
    EXPECT_EQ(again->getStringForKey("b"), "2");
}

TEST_F(UserDefaultTest, UnwritableFolderFailsWithoutLosingTheValueInMemory) {
    UserDefault::destroyInstance();
    FileUtils::getInstance()->setWritablePath(folder.path() + "missing/folder/");
    auto ud = UserDefault::getInstance();
    ud->setStringForKey("k", "v");
    EXPECT_EQ(ud->getStringForKey("k"), "v");
    EXPECT_FALSE(ud->flush());
}
