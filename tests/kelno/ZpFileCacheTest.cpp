// Mounting packages, reads through the cache and the copies of packaged sounds for the audio engine.
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/ZpFileCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

using namespace testsupport;

namespace {

class PackageCache : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        bundlePackage("001.zpk", {{"sound/mp3/battle/Win.mp3", noise(9000), true},
                                  {"click.wav", "click", false},
                                  {"UserDefault.xml", "packaged", false},
                                  {"empty.mp3", "", false},
                                  {"Config/Tower.csv", text(5000), true}});
        cache()->addPackage("001.zpk");
    }
    ZpFileCache* cache() { return ZpFileCache::getInstance(); }
    // Where the copy of a member flattened to this name is written.
    std::string copyOf(const std::string& flatName) const {
        return documents.path() + "/" + ZpFileCache::COPIES_FOLDER + "/" + flatName;
    }
};

} // namespace

TEST_F(PackageCache, ReadsMembersWhole) {
    EXPECT_TRUE(cache()->hasFile("Config/Tower.csv"));
    EXPECT_EQ(cache()->getFileSize("Config/Tower.csv"), 5000u);
    EXPECT_EQ(cache()->getString("config\\tower.csv"), text(5000));
    std::string buffer(5000, '\0');
    EXPECT_EQ(cache()->getData("Config/Tower.csv", reinterpret_cast<unsigned char*>(&buffer[0]), buffer.size()), 5000u);
    EXPECT_EQ(buffer, text(5000));
    EXPECT_EQ(cache()->getData("Config/Tower.csv", reinterpret_cast<unsigned char*>(&buffer[0]), 4999), 0u);
}

TEST_F(PackageCache, AbsentAndEmptyMembersGiveNothing) {
    for (const char* name : {"absent.txt", "empty.mp3"}) {
        EXPECT_EQ(cache()->getFileSize(name), 0u) << name;
        EXPECT_EQ(cache()->getString(name), "") << name;
        unsigned char byte;
        EXPECT_EQ(cache()->getData(name, &byte, 1), 0u) << name;
        EXPECT_EQ(cache()->extractFile(name), "") << name;
    }
    EXPECT_FALSE(cache()->hasFile("absent.txt"));
    EXPECT_TRUE(cache()->hasFile("empty.mp3"));
}

TEST_F(PackageCache, MountingTheSameNameAgainKeepsTheFirstPackage) {
    // A new file under the old name (the mounted one stays open on the old file).
    buildPackage(bundle.file("new.zpk"), {{"click.wav", "other", false}});
    std::filesystem::rename(bundle.file("new.zpk"), bundle.file("001.zpk"));
    cache()->addPackage("001.zpk");
    EXPECT_EQ(cache()->getString("click.wav"), "click");
    EXPECT_TRUE(cache()->hasFile("Config/Tower.csv"));
}

TEST_F(PackageCache, MissingOrCorruptPackagesAreNotMounted) {
    ZpFileCache::destroyInstance();
    bundleFile("bad.zpk", "this is not a package at all, not even its header....................................."
                          "............................................................");
    testing::internal::CaptureStdout();
    cache()->addPackage("missing.zpk");
    cache()->addPackage("bad.zpk");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("the resource package missing.zpk is not found"), std::string::npos) << log;
    EXPECT_NE(log.find("bad.zpk does not open as a package"), std::string::npos) << log;
    EXPECT_FALSE(cache()->hasFile("click.wav"));
    cache()->addPackage("001.zpk");
    EXPECT_TRUE(cache()->hasFile("click.wav"));
}

TEST_F(PackageCache, ExtractedCopyIsWrittenOncePerRunUnderAFlatName) {
    const std::string path = cache()->extractFile("sound/mp3/battle/Win.mp3");
    EXPECT_EQ(path, copyOf("sound_mp3_battle_Win.mp3"));
    EXPECT_EQ(readFile(path), noise(9000));
    // The second use hands out the same path without writing again.
    std::filesystem::remove(path);
    EXPECT_EQ(cache()->extractFile("sound/mp3/battle/Win.mp3"), path);
    EXPECT_FALSE(fileExists(path));

    const std::string click = cache()->extractFile("click.wav");
    EXPECT_EQ(click, copyOf("click.wav"));
    EXPECT_EQ(readFile(click), "click");
    // The copies go when the cache goes, and so does their folder.
    ZpFileCache::destroyInstance();
    EXPECT_FALSE(fileExists(click));
    EXPECT_FALSE(std::filesystem::exists(documents.file(ZpFileCache::COPIES_FOLDER)));
}

// A member named like a file of the player's is copied into the copies' own folder, never over it.
TEST_F(PackageCache, ACopyNeverTakesTheNameOfThePlayersFile) {
    writeFile(documents.file("UserDefault.xml"), "save");
    const std::string path = cache()->extractFile("UserDefault.xml");
    EXPECT_EQ(path, copyOf("UserDefault.xml"));
    EXPECT_EQ(readFile(path), "packaged");
    ZpFileCache::destroyInstance();
    EXPECT_EQ(readFile(documents.file("UserDefault.xml")), "save");
}

// A run that does not end (a crash, a kill) leaves its copies behind; the next start removes them,
// and nothing else of the writable folder.
TEST_F(PackageCache, CopiesLeftByARunThatDidNotEndAreRemovedAtTheNextStart) {
    ASSERT_NE(cache()->extractFile("sound/mp3/battle/Win.mp3"), "");
    ASSERT_NE(cache()->extractFile("click.wav"), "");
    writeFile(documents.file("UserDefault.xml"), "save");
    writeFile(documents.file("other.mp3"), "not a copy");
    // The folder as the run left it, before its end would have removed the copies.
    TempDir crashed;
    std::filesystem::copy(documents.path(), crashed.path(), std::filesystem::copy_options::recursive);
    ZpFileCache::destroyInstance();

    kelno::FileUtils::getInstance()->setWritablePath(crashed.path() + "/");
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 2);
    EXPECT_FALSE(std::filesystem::exists(crashed.file(ZpFileCache::COPIES_FOLDER)));
    EXPECT_FALSE(fileExists(crashed.file(ZpFileCache::COPIES_LIST)));
    EXPECT_EQ(readFile(crashed.file("UserDefault.xml")), "save");
    EXPECT_EQ(readFile(crashed.file("other.mp3")), "not a copy");
    // A clean end leaves nothing to remove.
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 0);
    EXPECT_FALSE(fileExists(documents.file(ZpFileCache::COPIES_LIST)));
}

// The list of copies removes sound copies only: the copies folder's files and the copies an earlier
// version wrote beside the save ("sound_..."). A line naming anything else (the save, the store's
// purchases, the folder's lock, a path elsewhere) is logged and its file left as it is; so is a line
// naming a copy through a copies folder that is a link.
TEST_F(PackageCache, TheListOfCopiesRemovesNothingButSoundCopies) {
    struct Case {
        const char* line;
        const char* file; // the file the line would reach, made before the start
        bool removed;
    };
    const Case cases[] = {
        {"sound-copies/sound_mp3_battle_Win.mp3", "sound-copies/sound_mp3_battle_Win.mp3", true},
        {"sound_mp3_battle_Lose.mp3", "sound_mp3_battle_Lose.mp3", true},
        {"UserDefault.xml", "UserDefault.xml", false},
        {"SandboxStore.txt", "SandboxStore.txt", false},
        {".folder-lock", ".folder-lock", false},
        {"KelnoPrefs.xml", "KelnoPrefs.xml", false},
        {"click.wav", "click.wav", false},
        {"sub/sound_inner.mp3", "sub/sound_inner.mp3", false},
        {"sound-copies/../SandboxStore.txt", "SandboxStore.txt", false},
        {"sound-copies/sub/inner.mp3", "sound-copies/sub/inner.mp3", false},
        {"..", "", false},
        {"sound-copies", "", false},
    };
    std::filesystem::create_directories(documents.file("sound-copies/sub"));
    std::filesystem::create_directories(documents.file("sub"));
    std::string list;
    for (const Case& c : cases) {
        list += std::string(c.line) + "\n";
        if (*c.file != '\0' && !fileExists(documents.file(c.file))) {
            writeFile(documents.file(c.file), c.file);
        }
    }
    writeFile(documents.file(ZpFileCache::COPIES_LIST), list);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 2);
    const std::string log = testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        if (*c.file != '\0') {
            EXPECT_EQ(fileExists(documents.file(c.file)), !c.removed) << c.line;
        }
        EXPECT_EQ(log.find(std::string(" names ") + c.line + ", which is no sound copy") == std::string::npos,
                  c.removed)
            << c.line << "\n"
            << log;
    }
    EXPECT_FALSE(fileExists(documents.file(ZpFileCache::COPIES_LIST)));
}

// A copies folder that is a link is not followed, and one that is a plain file is not removed.
TEST_F(PackageCache, ACopiesFolderThatIsALinkOrAFileIsLeftAlone) {
    for (const bool link : {true, false}) {
        const std::string copies = documents.file(ZpFileCache::COPIES_FOLDER);
        writeFile(documents.file("UserDefault.xml"), "save");
        if (link) {
            std::filesystem::create_directory_symlink(".", copies);
        } else {
            writeFile(copies, "the player's");
        }
        writeFile(documents.file(ZpFileCache::COPIES_LIST), "sound-copies/UserDefault.xml\n");
        EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 0) << link;
        EXPECT_EQ(readFile(documents.file("UserDefault.xml")), "save") << link;
        if (link) {
            EXPECT_TRUE(std::filesystem::is_symlink(copies));
        } else {
            EXPECT_EQ(readFile(copies), "the player's");
        }
        std::filesystem::remove(copies);
    }
}

// Copies are new files in a folder the run made: a copies folder there before the run's first copy (one
// holding a link to the preferences, a link to another folder, a plain file), a list of copies that is
// a link or a second name of the preferences, or a file put into the run's folder under a copy's name
// is not the run's own. Nothing is written into or through it, and none of it is removed, at the
// run's end or at the next start.
TEST_F(PackageCache, CopiesAreNewFilesInAFolderTheRunMade) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool duringRun; // planted after the run's first copy
        std::function<void(const std::string& folder, const std::string& other)> plant;
        const char* planted; // what is planted, below the writable folder
    };
    const std::vector<Case> cases = {
        {"a copies folder holding a link to the preferences", false,
         [](const std::string& folder, const std::string&) {
             fs::create_directory(folder + "/sound-copies");
             fs::create_symlink("../KelnoPrefs.xml", folder + "/sound-copies/click.wav");
         },
         "sound-copies/click.wav"},
        {"a copies folder that is a link to another folder", false,
         [](const std::string& folder, const std::string& other) {
             fs::create_directory_symlink(other, folder + "/sound-copies");
         },
         "sound-copies"},
        {"a copies folder that is a plain file", false,
         [](const std::string& folder, const std::string&) { writeFile(folder + "/sound-copies", "the player's"); },
         "sound-copies"},
        {"a list that is a link to the preferences", false,
         [](const std::string& folder, const std::string&) {
             fs::create_symlink("KelnoPrefs.xml", folder + "/" + ZpFileCache::COPIES_LIST);
         },
         ZpFileCache::COPIES_LIST},
        {"a list that is a second name of the preferences", false,
         [](const std::string& folder, const std::string&) {
             fs::create_hard_link(folder + "/KelnoPrefs.xml", folder + "/" + ZpFileCache::COPIES_LIST);
         },
         ZpFileCache::COPIES_LIST},
        {"a link to the preferences put into the run's folder", true,
         [](const std::string& folder, const std::string&) {
             fs::create_symlink("../KelnoPrefs.xml", folder + "/sound-copies/click.wav");
         },
         "sound-copies/click.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        TempDir other;
        ZpFileCache::destroyInstance();
        kelno::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        cache()->addPackage("001.zpk");
        writeFile(folder.file("KelnoPrefs.xml"), "prefs");
        writeFile(other.file("click.wav"), "other's");
        if (c.duringRun) {
            ASSERT_NE(cache()->extractFile("sound/mp3/battle/Win.mp3"), "");
        }
        c.plant(folder.path(), other.path());
        const fs::file_type planted = fs::symlink_status(folder.file(c.planted)).type();

        EXPECT_EQ(cache()->extractFile("click.wav"), "");
        ZpFileCache::destroyInstance();
        ZpFileCache::removeLeftoverCopies();
        EXPECT_EQ(readFile(folder.file("KelnoPrefs.xml")), "prefs");
        EXPECT_EQ(readFile(other.file("click.wav")), "other's");
        EXPECT_EQ(fs::symlink_status(folder.file(c.planted)).type(), planted);
        EXPECT_FALSE(fileExists(folder.file("sound-copies/sound_mp3_battle_Win.mp3")));
    }
}

TEST_F(PackageCache, CopyThatCannotBeWrittenGivesNoPath) {
    kelno::FileUtils::getInstance()->setWritablePath(documents.path() + "/no/such/folder/");
    EXPECT_EQ(cache()->extractFile("click.wav"), "");
}

TEST_F(PackageCache, AudioPathIsTheCopyOrElseTheEnginesFullPath) {
    auto enginePath = [](const std::string& path) { return "/engine/" + path; };
    EXPECT_EQ(kelno::resolveAudioPath("click.wav", enginePath), copyOf("click.wav"));
    EXPECT_EQ(kelno::resolveAudioPath("sound/other.mp3", enginePath), "/engine/sound/other.mp3");
}
