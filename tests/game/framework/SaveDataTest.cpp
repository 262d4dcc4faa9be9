// Scrambled save values: round trips, the stored bytes, defaults, damaged values, flushing, and the
// defaults of the save keys as the game reads them.
#include "FrameworkFixture.h"

#include "SaveData.h"
#include "XorCodec.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class SaveDataTest : public fwtest::FrameworkTest {
protected:
    SaveData* save() { return SaveData::getInstance(); }
    std::string stored(const char* key) { return cocos2d::UserDefault::getInstance()->getStringForKey(key, "<none>"); }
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

TEST_F(SaveDataTest, EveryWriteReachesTheFileAtOnce) {
    save()->setIntegerForKey("k21", 3);
    EXPECT_NE(writable->read("UserDefault.xml").find("k21"), std::string::npos);
    save()->setIntegerForKey("k23", 8);
    EXPECT_NE(writable->read("UserDefault.xml").find("k23"), std::string::npos);
    // A new store reads both back from the file.
    cocos2d::UserDefault::setDelegate(nullptr);
    EXPECT_EQ(save()->getIntegerForKey("k21", 6), 3);
    EXPECT_EQ(save()->getIntegerForKey("k23", 2), 8);
}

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
