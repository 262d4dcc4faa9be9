// The preferences store "KelnoPrefs.xml": first run, typed reads, saves, and damaged files.
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/PrefsFile.h"

#include "engine/SyncTrace.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace testsupport;

namespace {

class PrefsStore : public ServicesFixture {
protected:
    std::string prefsPath() const { return documents.file("KelnoPrefs.xml"); }
    // A new run: the store is read from the file again.
    kelno::Prefs* restart() {
        kelno::Prefs::destroyInstance();
        return kelno::Prefs::getInstance();
    }
};

} // namespace

TEST_F(PrefsStore, FirstRunHasNoFileAndWritesNothingUntilSaved) {
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    EXPECT_EQ(prefs->getInt("VideoDay", 0), 0);
    EXPECT_EQ(prefs->getString("MMChnl", "none"), "none");
    EXPECT_TRUE(prefs->setInt("VideoDay", 20240305));
    EXPECT_FALSE(fileExists(prefsPath()));
    EXPECT_EQ(kelno::Prefs::makeKey("VideoDay"), "root.VideoDay");
}

TEST_F(PrefsStore, SavedValuesComeBackAndUnsavedOnesAreLost) {
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    prefs->setInt("VideoDay", 20240305);
    prefs->setInt64("GiftCtrlStartTimeMills", 1712345678901LL);
    prefs->setString("MMChnl", "<response><audit>1</audit></response> & more");
    prefs->save();
    prefs->setInt("VideoDayOpenNum", 3);

    const std::string file = readFile(prefsPath());
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << file;
    EXPECT_NE(file.find("<root><VideoDay>20240305</VideoDay>"), std::string::npos) << file;
    EXPECT_NE(file.find("&lt;response&gt;"), std::string::npos) << file;

    prefs = restart();
    EXPECT_EQ(prefs->getInt("VideoDay", 0), 20240305);
    EXPECT_EQ(prefs->getInt64("GiftCtrlStartTimeMills", 0), 1712345678901LL);
    EXPECT_EQ(prefs->getString("MMChnl", ""), "<response><audit>1</audit></response> & more");
    EXPECT_EQ(prefs->getInt("VideoDayOpenNum", -1), -1);
}

TEST_F(PrefsStore, ValuesThatDoNotConvertAnswerTheDefaultAndStay) {
    writeFile(prefsPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<root><VideoDay>tomorrow</VideoDay><Big>99999999999</Big></root>");
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    EXPECT_EQ(prefs->getInt("VideoDay", 7), 7);
    EXPECT_EQ(prefs->getString("VideoDay", ""), "tomorrow");
    EXPECT_EQ(prefs->getInt("Big", 5), 5);
    EXPECT_EQ(prefs->getInt64("Big", 5), 99999999999LL);
}

// A truncated file, and one nested fifty thousand levels deep (it would overflow the reader's
// stack at every start), are malformed alike: kept aside, removed, the store empty, a fresh file at
// the next save.
TEST_F(PrefsStore, MalformedFilesAreKeptAsideAndTheNextSaveWritesAFreshOne) {
    std::string open, close;
    for (int i = 0; i < 50000; ++i) {
        open += "<a>";
        close += "</a>";
    }
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><VideoDay>";
    const std::string malformedFiles[] = {head + "2024", head + "1</VideoDay>" + open + close + "</root>"};
    for (const std::string& malformed : malformedFiles) {
        writeFile(prefsPath(), malformed);
        kelno::Prefs* prefs = restart();
        EXPECT_FALSE(fileExists(prefsPath())) << malformed.substr(0, 80);
        EXPECT_EQ(prefs->getInt("VideoDay", 0), 0) << malformed.substr(0, 80);
        prefs->setInt("VideoDay", 2);
        prefs->save();
        EXPECT_EQ(restart()->getInt("VideoDay", 0), 2) << malformed.substr(0, 80);
    }
    EXPECT_EQ(readFile(prefsPath() + ".bad"), malformedFiles[0]);
    EXPECT_EQ(readFile(prefsPath() + ".bad.2"), malformedFiles[1]);
}

namespace {

// A preferences file holding VideoDay 7, the MMChnl text and count empty elements more.
std::string prefsOf(const std::string& channel, std::size_t count) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><VideoDay>7</VideoDay><MMChnl>" + channel +
                       "</MMChnl>";
    for (std::size_t i = 0; i < count; ++i) {
        text += "<k" + std::to_string(i) + "/>";
    }
    return text + "</root>";
}

} // namespace

// A file the services cannot have written (too large, too many elements, a value past the largest
// reply) costs no slow start: it is not taken, or its over-long values are dropped, and the file as
// it was is kept aside.
TEST_F(PrefsStore, AFilePastTheBoundsIsKeptAsideAndNotTaken) {
    struct Case {
        const char* name;
        std::string text;
        int videoDay; // 0: the store is empty
        std::string channel;
    };
    const std::string longest(kelno::PrefsFile::MAX_VALUE_BYTES, 'c');
    const Case cases[] = {
        {"too large", prefsOf(std::string(kelno::PrefsFile::MAX_FILE_BYTES, 'c'), 0), 0, "none"},
        {"too many elements", prefsOf("c", kelno::PrefsFile::MAX_ELEMENTS), 0, "none"},
        {"an over-long value", prefsOf(longest + "c", 0), 7, "none"},
        {"the longest value", prefsOf(longest, kelno::PrefsFile::MAX_ELEMENTS - 3), 7, longest},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(prefsPath() + ".bad");
        writeFile(prefsPath(), c.text);
        kelno::Prefs* prefs = restart();
        EXPECT_EQ(prefs->getInt("VideoDay", 0), c.videoDay) << c.name;
        EXPECT_TRUE(prefs->getString("MMChnl", "none") == c.channel) << c.name;
        const bool taken = c.channel != "none";
        EXPECT_EQ(fileExists(prefsPath() + ".bad"), !taken) << c.name;
        if (!taken) {
            EXPECT_TRUE(readFile(prefsPath() + ".bad") == c.text) << c.name;
        }
        prefs->setInt("VideoDayOpenNum", 1);
        prefs->save();
        EXPECT_EQ(restart()->getInt("VideoDayOpenNum", 0), 1) << c.name;
    }
}

// The file is written again without the values it dropped, once they are kept aside: the next
// starts read it whole and keep no further copy.
TEST_F(PrefsStore, AFileWithDroppedValuesIsKeptAsideOnceAndWrittenAgainWithoutThem) {
    const std::string text = prefsOf(std::string(kelno::PrefsFile::MAX_VALUE_BYTES + 1, 'c'), 0);
    writeFile(prefsPath(), text);
    for (int start = 0; start < 3; ++start) {
        kelno::Prefs* prefs = restart();
        EXPECT_EQ(prefs->getInt("VideoDay", 0), 7) << start;
        EXPECT_EQ(prefs->getString("MMChnl", "none"), "none") << start;
    }
    EXPECT_TRUE(readFile(prefsPath() + ".bad") == text);
    EXPECT_FALSE(fileExists(prefsPath() + ".bad.2"));
    EXPECT_LT(readFile(prefsPath()).size(), 1000u);
}

TEST_F(PrefsStore, ThePreferencesRefuseToGrowPastTheirBounds) {
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    EXPECT_TRUE(prefs->setString("MMChnl", "short"));
    EXPECT_FALSE(prefs->setString("MMChnl", std::string(kelno::PrefsFile::MAX_VALUE_BYTES + 1, 'c')));
    EXPECT_EQ(prefs->getString("MMChnl", ""), "short");
    for (std::size_t i = 1; i < kelno::PrefsFile::MAX_ELEMENTS; ++i) {
        EXPECT_TRUE(prefs->setInt("k" + std::to_string(i), 1));
    }
    EXPECT_FALSE(prefs->setInt("one-more", 1));
    EXPECT_TRUE(prefs->setInt("k1", 2)); // a key already held still changes
    EXPECT_EQ(prefs->getInt("k1", 0), 2);
}

// A zero byte written into the file would end what the next start reads of it: a text with one is
// not kept (and one that the reader made of "&#;" is dropped), so every other value survives.
TEST_F(PrefsStore, ATextWithAZeroByteIsNotKeptAndTheOtherValuesSurvive) {
    writeFile(prefsPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<root><MMChnl>reply&#;text</MMChnl><VideoDay>7</VideoDay></root>");
    kelno::Prefs* prefs = restart();
    EXPECT_EQ(prefs->getString("MMChnl", "none"), "none");
    EXPECT_EQ(prefs->getInt("VideoDay", 0), 7);
    EXPECT_TRUE(fileExists(prefsPath() + ".bad"));
    EXPECT_TRUE(prefs->setString("MMChnl", "first reply"));
    EXPECT_FALSE(prefs->setString("MMChnl", std::string("damaged\0reply", 14)));
    EXPECT_EQ(prefs->getString("MMChnl", ""), "first reply");
    prefs->save();
    prefs = restart();
    EXPECT_EQ(prefs->getString("MMChnl", ""), "first reply");
    EXPECT_EQ(prefs->getInt("VideoDay", 0), 7);
}

TEST_F(PrefsStore, ASaveIsDurableBeforeAndAfterItTakesTheFilesPlace) {
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    prefs->setInt("VideoDay", 1);
    synctrace::Trace trace;
    prefs->save();
    EXPECT_EQ(trace.steps(), synctrace::durableReplacement(prefsPath()));
}

TEST_F(PrefsStore, FailedSaveLeavesThePreviousFileWhole) {
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    prefs->setInt("VideoDay", 1);
    prefs->save();
    const std::string before = readFile(prefsPath());
    // Nothing can be written beside the file: the save fails quietly and the old file stays.
    std::filesystem::create_directory(prefsPath() + ".tmp");
    prefs->setInt("VideoDay", 2);
    prefs->save();
    EXPECT_EQ(readFile(prefsPath()), before);
    EXPECT_EQ(prefs->getInt("VideoDay", 0), 2);
    EXPECT_EQ(restart()->getInt("VideoDay", 0), 1);
}

namespace {

// A run on a preferences file it cannot read: an empty store, saves that change nothing, the file
// neither removed nor written over (same file, size and time). Exits 0 when it behaves so.
void runOnPrefsThatCannotBeRead(const std::string& path) {
    struct stat before {};
    struct stat after {};
    bool ok = ::stat(path.c_str(), &before) == 0;
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    ok = ok && prefs->getInt("VideoDay", 0) == 0;
    prefs->setInt("VideoDay", 9);
    prefs->save();
    ok = ok && prefs->getInt("VideoDay", 0) == 9;
    ok = ok && ::stat(path.c_str(), &after) == 0 && after.st_ino == before.st_ino && after.st_size == before.st_size &&
         after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    std::exit(ok ? 0 : 1);
}

} // namespace

// Only a missing file means a first run: one that is there but cannot be read may hold every value,
// and the next start that can read it finds them.
TEST_F(PrefsStore, AFileThatCannotBeReadIsLeftAsItIs) {
    kelno::Prefs* prefs = kelno::Prefs::getInstance();
    prefs->setInt("VideoDay", 1);
    prefs->save();
    const std::string saved = readFile(prefsPath());
    kelno::Prefs::destroyInstance();
    ::chmod(documents.path().c_str(), 0777);
    ::chmod(prefsPath().c_str(), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Permissions do not hold for the super-user: the run takes another user's identity.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::exit(2);
            runOnPrefsThatCannotBeRead(prefsPath());
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(prefsPath().c_str(), 0644);
    EXPECT_EQ(readFile(prefsPath()), saved);
    EXPECT_EQ(restart()->getInt("VideoDay", 0), 1);

    // A folder in its place is not read either, and stays as it was.
    std::filesystem::remove(prefsPath());
    writeFile(prefsPath() + "/inside", "x");
    kelno::Prefs::destroyInstance();
    EXPECT_EXIT(runOnPrefsThatCannotBeRead(prefsPath()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(prefsPath() + "/inside"), "x");
}
