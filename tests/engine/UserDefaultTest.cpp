#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "base/UserDefaultFile.h"

#include "EngineTestSupport.h"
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

// A burst of sets costs one durable write, at the end of the frame; flush() writes at once.
TEST_F(UserDefaultTest, TheSetsOfAFrameReachTheFileTogetherAtItsEnd) {
    RunningScene running;
    auto ud = UserDefault::getInstance();
    for (int i = 0; i < 100; ++i)
        ud->setIntegerForKey(("k35_" + std::to_string(i)).c_str(), i);
    EXPECT_FALSE(folder.exists("UserDefault.xml")) << "nothing is written before the frame ends";
    running.harness.step();
    ASSERT_TRUE(folder.exists("UserDefault.xml"));
    EXPECT_FALSE(folder.exists("UserDefault.xml.tmp"));
    EXPECT_NE(folder.read("UserDefault.xml").find("k35_99\">99<"), std::string::npos);

    ud->setStringForKey("PlayGameSecondTime", "123");
    EXPECT_EQ(folder.read("UserDefault.xml").find("123"), std::string::npos);
    EXPECT_TRUE(ud->flush());
    EXPECT_NE(folder.read("UserDefault.xml").find("123"), std::string::npos) << "flush writes at once";
}

// Every damaged file is kept beside the store, each under a name of its own.
TEST_F(UserDefaultTest, EachDamagedFileReadsAsEmptyAndIsKeptInACopyOfItsOwn) {
    const std::string damaged[] = {
        "garbage \x01\x02",
        "<?xml version=\"1.0\"?><other/>",
        "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"a\">1</en",
    };
    const char* copies[] = {"UserDefault.xml.bad", "UserDefault.xml.bad.2", "UserDefault.xml.bad.3"};
    for (int i = 0; i < 3; ++i) {
        UserDefault::destroyInstance();
        folder.write("UserDefault.xml", damaged[i]);
        auto ud = UserDefault::getInstance();
        EXPECT_EQ(ud->getStringForKey("a", "empty"), "empty") << damaged[i];
        ud->setStringForKey("b", "2"); // the store works again
        EXPECT_EQ(reopen()->getStringForKey("b"), "2");
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(folder.read(copies[i]), damaged[i]) << copies[i];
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

namespace {

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    std::vector<std::string> lostKeys;
};

void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

class UserDefaultDamage : public UserDefaultTest, public ::testing::WithParamInterface<DamageCase> {};

// The position of the line that holds the entry of key in the store's text.
size_t lineOf(const std::string& text, const std::string& key) {
    return text.find("<entry key=\"" + key + "\">");
}

} // namespace

// A file that does not read as a whole (cut off, a damaged byte) keeps every intact entry: only
// the damaged lines are skipped, each named in the log, and the next frame writes a clean store.
TEST_P(UserDefaultDamage, OnlyTheDamagedEntriesAreLost) {
    auto ud = UserDefault::getInstance();
    for (int i = 0; i < 107; ++i)
        ud->setIntegerForKey(("k" + std::to_string(i)).c_str(), 1000 + i);
    ASSERT_TRUE(ud->flush());
    UserDefault::destroyInstance();
    std::string text = folder.read("UserDefault.xml");
    GetParam().damage(text);
    folder.write("UserDefault.xml", text);

    testing::internal::CaptureStderr();
    ud = UserDefault::getInstance();
    const std::string log = testing::internal::GetCapturedStderr();
    int kept = 0;
    for (int i = 0; i < 107; ++i) {
        const std::string key = "k" + std::to_string(i);
        const bool lost = std::count(GetParam().lostKeys.begin(), GetParam().lostKeys.end(), key) > 0;
        EXPECT_EQ(ud->getIntegerForKey(key.c_str(), -1), lost ? -1 : 1000 + i) << key;
        kept += lost ? 0 : 1;
    }
    EXPECT_EQ(kept, 107 - static_cast<int>(GetParam().lostKeys.size()));
    for (const std::string& key : GetParam().lostKeys)
        EXPECT_NE(log.find("<entry key=\"" + key + "\""), std::string::npos) << "the log names " << key << "\n" << log;
    EXPECT_EQ(folder.read("UserDefault.xml.bad"), text);

    RunningScene running;
    running.harness.step();
    EXPECT_EQ(reopen()->getIntegerForKey("k0", -1), 1000);
    EXPECT_FALSE(folder.exists("UserDefault.xml.bad.2")) << "the rewritten store reads whole";
}

INSTANTIATE_TEST_SUITE_P(
    UserDefault, UserDefaultDamage,
    ::testing::Values(
        // The keys are stored in byte order: "k99" is the last entry of the file.
        DamageCase{"CutShort", [](std::string& text) { text.resize(text.size() - 25); }, {"k99"}},
        DamageCase{"DamagedByteInTheMiddle", [](std::string& text) { text[lineOf(text, "k5") + 17] = '<'; }, {"k5"}},
        DamageCase{"TwoLinesRunTogether",
                   [](std::string& text) {
                       const size_t at = lineOf(text, "k51");
                       text.erase(at - 7, 7); // "entry>\n" of the line before
                   },
                   {"k50", "k51"}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

namespace {

// A store file as the store writes it, with one entry.
std::string storeWith(const std::string& key, const std::string& value) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n<entry key=\"" + key + "\">" + value +
           "</entry>\n</userDefaultRoot>\n";
}

// What a run does with a store it cannot read: defaults, writes kept in memory, nothing written
// over the file (the same file, same size, same time). Exits 0 when it behaves so.
void runOnAStoreThatCannotBeRead(const std::string& path) {
    struct stat before {};
    struct stat after {};
    bool ok = ::stat(path.c_str(), &before) == 0;
    auto ud = UserDefault::getInstance();
    ok = ok && ud->getIntegerForKey("coins", 50) == 50;
    ud->setIntegerForKey("coins", 60);
    ok = ok && ud->getIntegerForKey("coins", 0) == 60;
    ok = ok && !ud->flush();
    UserDefault::destroyInstance();
    ok = ok && ::stat(path.c_str(), &after) == 0 && after.st_ino == before.st_ino && after.st_size == before.st_size &&
         after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    std::exit(ok ? 0 : 1);
}

} // namespace

// A store that exists but cannot be read is never taken for a first run: it stays untouched, and
// the next start that can read it finds every value.
TEST_F(UserDefaultTest, AFileThatCannotBeReadIsLeftUntouched) {
    const std::string content = storeWith("coins", "5000");
    const std::string path = folder.write("UserDefault.xml", content);
    UserDefault::destroyInstance();
    ::chmod(folder.path().c_str(), 0777);
    ::chmod(path.c_str(), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Permissions do not hold for the super-user: the run takes another user's identity.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::exit(2);
            runOnAStoreThatCannotBeRead(path);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(folder.read("UserDefault.xml"), content);
    EXPECT_FALSE(folder.exists("UserDefault.xml.bad"));
    EXPECT_EQ(reopen()->getIntegerForKey("coins", 50), 5000);
}

TEST_F(UserDefaultTest, AFolderInPlaceOfTheFileIsLeftUntouched) {
    folder.write("UserDefault.xml/inside", "x");
    UserDefault::destroyInstance();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runOnAStoreThatCannotBeRead(folder.path() + "UserDefault.xml"), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.read("UserDefault.xml/inside"), "x");
    EXPECT_FALSE(folder.exists("UserDefault.xml.bad"));
}

TEST_F(UserDefaultTest, UnwritableFolderFailsWithoutLosingTheValueInMemory) {
    UserDefault::destroyInstance();
    FileUtils::getInstance()->setWritablePath(folder.path() + "missing/folder/");
    auto ud = UserDefault::getInstance();
    ud->setStringForKey("k", "v");
    EXPECT_EQ(ud->getStringForKey("k"), "v");
    EXPECT_FALSE(ud->flush());
}

namespace {

// A store text of count entries "k0".."kN" with value "1", one entry "coins" of the value, and one
// entry of the extra key when there is one.
std::string storeOf(size_t count, const std::string& coins, const std::string& extraKey = "") {
    std::map<std::string, std::string> values;
    for (size_t i = 0; i < count; ++i)
        values["k" + std::to_string(i)] = "1";
    values["coins"] = coins;
    if (!extraKey.empty())
        values[extraKey] = "1";
    return UserDefaultFile::write(values);
}

struct BoundCase {
    const char* name;
    std::string content;
    // What "coins" reads as (50 when the store was not taken) and "k0" (-1 when absent).
    int coins;
    int k0;
};

void PrintTo(const BoundCase& bound, std::ostream* out) {
    *out << bound.name;
}

class UserDefaultBounds : public UserDefaultTest, public ::testing::WithParamInterface<BoundCase> {};

} // namespace

// A store the game cannot have written (too large, too many entries, an over-long value) costs
// neither a slow start nor slow saves: it is not taken, or its over-long values are dropped, and the
// file as it was is kept aside.
TEST_P(UserDefaultBounds, AStorePastTheBoundsIsKeptAsideAndNotTaken) {
    const BoundCase& bound = GetParam();
    folder.write("UserDefault.xml", bound.content);
    testing::internal::CaptureStderr();
    auto ud = UserDefault::getInstance();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ud->getIntegerForKey("coins", 50), bound.coins);
    EXPECT_EQ(ud->getIntegerForKey("k0", -1), bound.k0);
    EXPECT_NE(log.find("UserDefault.xml.bad"), std::string::npos) << log;
    EXPECT_TRUE(folder.read("UserDefault.xml.bad") == bound.content) << "the file as it was is kept";
    // The end of the first frame, then the next start: the store it finds reads whole.
    UserDefault::flushPending();
    ud = reopen();
    EXPECT_FALSE(folder.exists("UserDefault.xml.bad.2")) << "the next start keeps no second copy";

    ud->setIntegerForKey("b", 2);
    ASSERT_TRUE(ud->flush());
    EXPECT_LT(folder.read("UserDefault.xml").size(), 100 * 1024u);
    EXPECT_EQ(reopen()->getIntegerForKey("b", 0), 2);
    EXPECT_FALSE(folder.exists("UserDefault.xml.bad.2")) << "the new store reads whole";
}

INSTANTIATE_TEST_SUITE_P(
    UserDefault, UserDefaultBounds,
    ::testing::Values(
        BoundCase{"LargerThanAStoreHolds", storeOf(3, std::string(UserDefaultFile::kMaxFileBytes, '7')), 50, -1},
        BoundCase{"MoreEntriesThanAStoreHolds", storeOf(UserDefaultFile::kMaxEntries, "5000"), 50, -1},
        BoundCase{"AnOverLongValue", storeOf(3, std::string(UserDefaultFile::kMaxValueBytes + 1, '7')), 50, 1},
        BoundCase{"AnOverLongKey", storeOf(3, "5000", std::string(UserDefaultFile::kMaxKeyBytes + 1, 'k')), 5000, 1}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// Writes past the bounds are refused with a log line; what the store held stays.
TEST_F(UserDefaultTest, TheStoreRefusesToGrowPastItsBounds) {
    auto ud = UserDefault::getInstance();
    ud->setStringForKey("note", "short");
    ud->setStringForKey("note", std::string(UserDefaultFile::kMaxValueBytes + 1, 'x'));
    EXPECT_EQ(ud->getStringForKey("note"), "short");
    ud->setStringForKey(std::string(UserDefaultFile::kMaxKeyBytes + 1, 'k').c_str(), "1");
    EXPECT_EQ(ud->getKeys().size(), 1u);
    for (size_t i = 1; i < UserDefaultFile::kMaxEntries; ++i)
        ud->setIntegerForKey(("k" + std::to_string(i)).c_str(), 1);
    ud->setIntegerForKey("one-more", 1);
    EXPECT_EQ(ud->getIntegerForKey("one-more", -1), -1);
    ud->setIntegerForKey("k1", 2); // a value already held still changes
    EXPECT_EQ(ud->getIntegerForKey("k1", -1), 2);
    ASSERT_TRUE(ud->flush());
    EXPECT_EQ(reopen()->getKeys().size(), UserDefaultFile::kMaxEntries);
}
