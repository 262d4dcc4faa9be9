// Scrambled save values: round trips, the stored bytes, defaults, damaged values, flushing, and the
// defaults of the save keys as the game reads them.
#include "FrameworkFixture.h"

#include "SaveData.h"
#include "SaveKeys.h"
#include "XorCodec.h"
#include "Zy_Utils.h"

#include "base/UserDefaultFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SaveDataTest : public fwtest::FrameworkTest {
protected:
    SaveData* save() { return SaveData::getInstance(); }
    std::string stored(const char* key) { return cocos2d::UserDefault::getInstance()->getStringForKey(key, "<none>"); }
    // The value of key as the file on disk holds it, unscrambled; "<none>" when the file has none.
    std::string onDisk(const char* key) { return fwtest::savedOnDisk(*writable, key); }
};

TEST_F(SaveDataTest, IntegersRoundTrip) {
    for (int value : {0, 1, -5, 50, 101, 20260314, INT_MAX, INT_MIN}) {
        save()->setIntegerForKey("k1", value);
        EXPECT_EQ(save()->getIntegerForKey("k1", 7), value);
    }
    save()->setIntegerForKey("k1", -5);
    EXPECT_EQ(save()->getStringForKey("k1", "x"), "-5");
}

TEST_F(SaveDataTest, TextsRoundTripAndAreStoredScrambled) {
    save()->setStringForKey("k37", "20260314");
    EXPECT_EQ(save()->getStringForKey("k37", ""), "20260314");
    // Each byte XOR the low byte of the key table entry i mod 8 (9, 3, 27, 14, 5, 31, 17, 2).
    const std::string expected = {'2' ^ 9, '0' ^ 3, '2' ^ 27, '6' ^ 14, '0' ^ 5, '3' ^ 31, '1' ^ 17, '4' ^ 2};
    EXPECT_EQ(stored("k37"), expected);
}

TEST_F(SaveDataTest, BytesThatScrambleToZeroAreKept) {
    // "\t" XOR 9 and "\x03" XOR 3 are zero bytes in the store; the text still reads back whole.
    const std::string text = "\t\x03tail";
    save()->setStringForKey("note", text);
    EXPECT_EQ(save()->getStringForKey("note", ""), text);
    EXPECT_EQ(stored("note").size(), text.size());
}

TEST_F(SaveDataTest, AbsentAndEmptyValuesReadAsTheDefault) {
    EXPECT_EQ(save()->getIntegerForKey("never", 42), 42);
    EXPECT_EQ(save()->getStringForKey("never", "dflt"), "dflt");
    save()->setStringForKey("empty", "");
    EXPECT_EQ(save()->getStringForKey("empty", "dflt"), "dflt");
    EXPECT_EQ(save()->getIntegerForKey("empty", 9), 9);
    EXPECT_EQ(stored("empty"), "");
}

TEST_F(SaveDataTest, ValuesThatAreNotNumbersReadAsTheDefault) {
    save()->setStringForKey("k1", "abc");
    EXPECT_EQ(save()->getIntegerForKey("k1", 50), 50);
    save()->setStringForKey("k1", "12abc");
    EXPECT_EQ(save()->getIntegerForKey("k1", 50), 12);
    save()->setStringForKey("k1", "  -7");
    EXPECT_EQ(save()->getIntegerForKey("k1", 50), -7);
    // A value damaged in the store itself: other keys are untouched.
    save()->setIntegerForKey("k18", 4);
    cocos2d::UserDefault::getInstance()->setStringForKey("k1", "\x7f\x7f");
    EXPECT_EQ(save()->getIntegerForKey("k1", 50), 50);
    EXPECT_EQ(save()->getIntegerForKey("k18", 10), 4);
}

// A number no int holds was never written by the game: it reads as the default, not as a clamped
// balance of two billion coins, and the cached balance follows.
TEST_F(SaveDataTest, NumbersOutOfTheIntRangeReadAsTheDefault) {
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999", "+4294967296"}) {
        save()->setStringForKey("k1", text);
        EXPECT_EQ(save()->getIntegerForKey("k1", 50), 50) << text;
    }
    save()->setStringForKey("k1", "+2147483647");
    EXPECT_EQ(save()->getIntegerForKey("k1", 50), INT_MAX);
    save()->setStringForKey("k1", "99999999999");
    Zy_Utils::destroyInstance();
    EXPECT_EQ(Zy_Utils::getInstance()->getCoins(), 50);
}

// The fullest save the game writes (every level played, every reward, tower, hero and piece, every
// value as long as an int gets) stays far inside the bounds of the store, and reads back whole.
TEST_F(SaveDataTest, TheFullestSaveIsFarInsideTheStoresBounds) {
    std::vector<std::string> keys;
    for (const char* pattern : {"s%d", "k45_%d", "k35_%d", "k21_%d", "m2_%d", "m3_%d", "k_p_%d"}) {
        const std::vector<std::string> levelKeys = savekey::everyLevel(pattern);
        keys.insert(keys.end(), levelKeys.begin(), levelKeys.end());
    }
    for (int id = 0; id < 100; ++id) {
        keys.push_back(savekey::format("k43_%d", id));
    }
    for (int id = 0; id <= 120; id = id == 20 ? 111 : id + 1) { // tower types and heroes
        for (const char* pattern : {"t%d", "hl%d", "k__%d", "HeroTowerDisplayState%d"}) {
            keys.push_back(savekey::format(pattern, id));
        }
    }
    for (int id = 1; id <= 12; ++id) {
        keys.push_back(savekey::format("k24_%d", id));
        keys.push_back(savekey::format("tl%d", id));
    }
    for (int id = 1; id <= 50; ++id) { // every single key k1 .. k50, k_1 .. k_10 and more
        keys.push_back(savekey::format("k%d", id));
        keys.push_back(savekey::format("k_%d", id));
    }
    for (const savekey::DailyCounter& counter : savekey::dailyCounters()) {
        keys.push_back(counter.key);
    }
    for (const std::string& key : keys) {
        save()->setIntegerForKey(key.c_str(), INT_MIN);
    }
    ASSERT_TRUE(save()->flush());
    const std::string file = writable->read("UserDefault.xml");
    const size_t entries = cocos2d::UserDefault::getInstance()->getKeys().size();
    EXPECT_LT(entries * 8, cocos2d::UserDefaultFile::kMaxEntries) << entries << " entries";
    EXPECT_LT(file.size() * 8, cocos2d::UserDefaultFile::kMaxFileBytes) << file.size() << " bytes";
    cocos2d::UserDefault::destroyInstance();
    for (const std::string& key : keys) {
        EXPECT_EQ(save()->getIntegerForKey(key.c_str(), 0), INT_MIN) << key;
    }
}

// Writes are grouped into one durable write at the end of the frame; flush() writes at once.
TEST_F(SaveDataTest, WritesReachTheFileAtTheEndOfTheFrameOrAtAFlush) {
    runEmptyScene();
    save()->setIntegerForKey("k21", 3);
    save()->setIntegerForKey("k23", 8);
    EXPECT_EQ(onDisk("k21"), "<none>");
    runFrames(1);
    EXPECT_EQ(onDisk("k21"), "3");
    EXPECT_EQ(onDisk("k23"), "8");
    save()->setIntegerForKey("k21", 4);
    EXPECT_TRUE(save()->flush());
    EXPECT_EQ(onDisk("k21"), "4");
}

// Inside a batch the grants' own writes wait: everything changed in it reaches the disk in the one
// durable write that closes the outermost batch.
TEST_F(SaveDataTest, ABatchWritesEverythingInItAtItsEnd) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    ASSERT_TRUE(save()->flush());
    {
        Zy_Utils::SaveBatch outer;
        utils->addCoins(10, 1);
        {
            Zy_Utils::SaveBatch inner;
            utils->addKeys(2, 0);
            EXPECT_TRUE(inner.close());
        }
        utils->setIntegerForKey("k47", 12);
        EXPECT_EQ(onDisk("k1"), "<none>");
        EXPECT_EQ(onDisk("k21"), "<none>");
        EXPECT_TRUE(outer.close());
        EXPECT_EQ(onDisk("k1"), "60");
        EXPECT_EQ(onDisk("k21"), "8");
        EXPECT_EQ(onDisk("k47"), "12");
    }
    // A batch that goes out of scope closes too; afterwards grants are on disk at once again.
    {
        Zy_Utils::SaveBatch batch;
        utils->addKing(1, 0);
        EXPECT_EQ(onDisk("k23"), "<none>");
    }
    EXPECT_EQ(onDisk("k23"), "3");
    utils->addKing(1, 0);
    EXPECT_EQ(onDisk("k23"), "4");
}

// A batch whose durable write fails can be undone: every value it changed reads as before it (a
// value it added is gone), the cached balances follow, changes made before the batch stay pending
// and reach the disk with the next write that succeeds, and nothing of the batch does. (A folder
// where the save's temporary copy is to be written makes its writes fail, also for the super-user.)
TEST_F(SaveDataTest, ABatchWhoseWriteFailsCanBeUndone) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setIntegerForKey("k21", 4);
    ASSERT_TRUE(save()->flush());
    const std::string blocker = writable->path() + "/UserDefault.xml.tmp";
    ASSERT_EQ(::mkdir(blocker.c_str(), 0755), 0);
    utils->setIntegerForKey("k23", 7); // before the batch, not yet on disk
    {
        Zy_Utils::SaveBatch batch;
        utils->addCoins(60, 1);
        utils->setIntegerForKey("k21", 9);
        utils->setStringForKey("k47", "a-1");
        EXPECT_FALSE(batch.closeOrUndo());
    }
    EXPECT_EQ(utils->getCoins(), 50);
    EXPECT_EQ(stored("k1"), "<none>");
    EXPECT_EQ(utils->getIntegerForKey("k21", 0), 4);
    EXPECT_EQ(stored("k47"), "<none>");
    EXPECT_EQ(utils->getIntegerForKey("k23", 0), 7);
    ::rmdir(blocker.c_str());
    ASSERT_TRUE(save()->flush());
    EXPECT_EQ(onDisk("k23"), "7");
    EXPECT_EQ(onDisk("k21"), "4");
    EXPECT_EQ(onDisk("k1"), "<none>");
    EXPECT_EQ(onDisk("k47"), "<none>");
}

// What the player is given or buys is on disk before the operation returns, without waiting for
// the end of the frame.
struct GrantCase {
    const char* name;
    std::function<void(Zy_Utils*)> grant;
    const char* key;
    const char* stored;
};

class GrantTest : public SaveDataTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantTest, IsOnDiskAtOnce) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    ASSERT_TRUE(save()->flush());
    GetParam().grant(utils);
    EXPECT_EQ(onDisk(GetParam().key), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    SaveData, GrantTest,
    ::testing::Values(GrantCase{"Coins", [](Zy_Utils* u) { u->addCoins(10, 0); }, "k1", "60"},
                      GrantCase{"SetCoins", [](Zy_Utils* u) { u->setCoins(7); }, "k1", "7"},
                      GrantCase{"PigCoins", [](Zy_Utils* u) { u->addPigCoins(5, 1); }, "k42", "55"},
                      GrantCase{"Keys", [](Zy_Utils* u) { u->addKeys(2, 0); }, "k21", "8"},
                      GrantCase{"King", [](Zy_Utils* u) { u->addKing(1, 0); }, "k23", "3"},
                      GrantCase{"Power", [](Zy_Utils* u) { u->addPower(-1); }, "k18", "9"},
                      GrantCase{"Level", [](Zy_Utils* u) { u->unlockLevel(105); }, "k17", "105"},
                      GrantCase{"Stars", [](Zy_Utils* u) { u->setLevelStars(101, 3); }, "s101", "3"},
                      GrantCase{"Chapter", [](Zy_Utils* u) { u->setChapterUnlocked(2, 1); }, "tl2", "1"},
                      GrantCase{"Hero", [](Zy_Utils* u) { u->setHeroUnlocked(12, 1); }, "hl12", "1"},
                      GrantCase{"HeroSlot", [](Zy_Utils* u) { u->setHeroSlotOpen(13, 1); }, "k__13", "1"},
                      GrantCase{"Research", [](Zy_Utils* u) { u->setTowerLevel(3, 4); }, "t3", "4"}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, TheCodecIsItsOwnInverse) {
    char text[] = "hello, world 123";
    const int keys[] = {9, 3, 27, 14, 5, 31, 17, 2};
    XorCodec::getInstance()->encode(text, keys, 8);
    EXPECT_NE(std::string(text), "hello, world 123");
    XorCodec::getInstance()->decode(text, keys, 8);
    EXPECT_EQ(std::string(text), "hello, world 123");
    // Only the low byte of a key entry is used.
    char wide[] = "ab";
    const int wideKeys[] = {0x109, 0x7703};
    XorCodec::getInstance()->encode(wide, wideKeys, 2);
    EXPECT_EQ(wide[0], 'a' ^ 9);
    EXPECT_EQ(wide[1], 'b' ^ 3);
}

// The defaults the game reads for a fresh save, through Zy_Utils's named accessors.
TEST_F(SaveDataTest, AFreshSaveReadsTheKeyTablesDefaults) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    EXPECT_EQ(utils->getCoins(), 50);
    EXPECT_EQ(utils->getPigCoins(), 50);
    EXPECT_EQ(utils->getKeys(), 6);
    EXPECT_EQ(utils->getKingCount(), 2);
    EXPECT_EQ(utils->getPower(), 10);
    EXPECT_EQ(utils->isPowerUnlimited(), 0);
    EXPECT_EQ(utils->getMaxLevel(), 101);
    EXPECT_EQ(utils->getCurLevel(), 101);
    EXPECT_EQ(utils->getNewLevelMark(), 102);
    EXPECT_EQ(utils->getLevelStars(101), 0);
    EXPECT_EQ(utils->getTowerLevel(3), 0);
    EXPECT_EQ(utils->isHeroUnlocked(12), 0);
    EXPECT_EQ(utils->isHeroUnlocked(11), 1);
    EXPECT_EQ(utils->isHeroSlotOpen(11), 1);
    EXPECT_EQ(utils->isHeroSlotOpen(12), 0);
    EXPECT_EQ(utils->getHeroDisplayState(12), 0);
    EXPECT_EQ(utils->getVideoCount("k36"), 0);
    // The sound switches are written back at construction, on.
    for (const char* key : {"k2", "k3", "k4"}) {
        EXPECT_NE(stored(key), "<none>") << key;
        EXPECT_EQ(utils->getIntegerForKey(key, 0), 1) << key;
    }
    EXPECT_EQ(utils->getIntegerForKey("agree", 1), 1);
    EXPECT_EQ(utils->getIntegerForKey("k26", 1800), 1800);
}

TEST_F(SaveDataTest, CachedBalancesSurviveARestart) {
    Zy_Utils::getInstance()->setCoins(123);
    Zy_Utils::getInstance()->setPigCoins(7);
    Zy_Utils::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    EXPECT_EQ(Zy_Utils::getInstance()->getCoins(), 123);
    EXPECT_EQ(Zy_Utils::getInstance()->getPigCoins(), 7);
}

} // namespace
