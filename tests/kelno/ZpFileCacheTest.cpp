// Mounting packages, reads through the cache and the copies of packaged sounds for the audio engine.
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/ZpFileCache.h"

#include "platform/HeldFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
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

// Permissions do not bind the super-user, so a test of a folder this process cannot write into takes
// another user's identity for its file accesses while the object lives (the file-system ids, of this
// thread only) and gives that user the folder it works in. Anyone else stays who they are.
class FilesAsAnotherUser {
public:
    explicit FilesAsAnotherUser(const std::string& folder) {
        if (::geteuid() != 0) {
            m_taken = true;
            return;
        }
        if (::chown(folder.c_str(), NOBODY, NOBODY) != 0) {
            return;
        }
        ::setfsgid(NOBODY);
        ::setfsuid(NOBODY);
        m_switched = true;
        // An id that cannot be taken answers the ids in force, unchanged.
        m_taken = ::setfsuid(static_cast<uid_t>(-1)) == NOBODY;
    }
    ~FilesAsAnotherUser() {
        if (m_switched) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    FilesAsAnotherUser(const FilesAsAnotherUser&) = delete;
    FilesAsAnotherUser& operator=(const FilesAsAnotherUser&) = delete;
    bool taken() const { return m_taken; }

private:
    static constexpr uid_t NOBODY = 65534;
    bool m_switched = false;
    bool m_taken = false;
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

// Copies are new files, never reached through a link: a copies folder that is a link to another folder
// or a plain file, a list of copies that is a link to the preferences, or a link put into the run's
// folder under a copy's name is not the run's own. Nothing is written into or through it, and the run's
// end leaves it as it is (so does the next start, but for the link in the copies folder, whose name
// goes). A copy whose name a link has taken goes into the run's own folder instead.
TEST_F(PackageCache, CopiesAreNewFilesNeverReachedThroughALink) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool duringRun; // planted after the run's first copy
        std::function<void(const std::string& folder, const std::string& other)> plant;
        const char* planted;          // what is planted, below the writable folder
        bool goesAtStart;             // a name in the copies folder, which the next start removes
        bool copiedElsewhere = false; // the copy goes into the run's own folder
    };
    const std::vector<Case> cases = {
        {"a copies folder that is a link to another folder", false,
         [](const std::string& folder, const std::string& other) {
             fs::create_directory_symlink(other, folder + "/sound-copies");
         },
         "sound-copies", false},
        {"a copies folder that is a plain file", false,
         [](const std::string& folder, const std::string&) { writeFile(folder + "/sound-copies", "the player's"); },
         "sound-copies", false},
        {"a list that is a link to the preferences", false,
         [](const std::string& folder, const std::string&) {
             fs::create_symlink("KelnoPrefs.xml", folder + "/" + ZpFileCache::COPIES_LIST);
         },
         ZpFileCache::COPIES_LIST, false},
        {"a link to the preferences put into the run's folder", true,
         [](const std::string& folder, const std::string&) {
             fs::create_symlink("../KelnoPrefs.xml", folder + "/sound-copies/click.wav");
         },
         "sound-copies/click.wav", true, true},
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

        const std::string own = "sound-copies." + std::to_string(::getpid());
        const std::string copy = cache()->extractFile("click.wav");
        EXPECT_EQ(copy, c.copiedElsewhere ? folder.file(own + "/click.wav") : "");
        if (c.copiedElsewhere) {
            EXPECT_EQ(readFile(copy), "click");
        }
        ZpFileCache::destroyInstance();
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file(own))));
        EXPECT_EQ(fs::symlink_status(folder.file(c.planted)).type(), planted);
        ZpFileCache::removeLeftoverCopies();
        EXPECT_EQ(readFile(folder.file("KelnoPrefs.xml")), "prefs");
        EXPECT_EQ(readFile(other.file("click.wav")), "other's");
        EXPECT_EQ(fs::symlink_status(folder.file(c.planted)).type(),
                  c.goesAtStart ? fs::file_type::not_found : planted);
        EXPECT_FALSE(fileExists(folder.file("sound-copies/sound_mp3_battle_Win.mp3")));
    }
}

// Whatever a run that did not end leaves of its copies (killed at any moment of its start, its play or
// its end; or a folder restored from a copy without its dot files), the next start cleans it up and
// that run has its sounds. A link or a second name of the player's file in the copies folder goes by
// its name: the file it leads to or shares stays as it is. A folder in the copies folder is not the
// game's to remove: it stays, with the copies folder, and the run's copies go beside it.
TEST_F(PackageCache, WhatARunThatDidNotEndLeftIsCleanedUpAndTheNextRunHasItsSounds) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool folder;                    // a copies folder is there
        std::vector<const char*> files; // in it
        bool list;                      // a list is there, naming the copies
        bool subfolder;                 // the copies folder holds a folder
    };
    const std::vector<Case> cases = {
        {"copies and no list (restored without dot files, or an earlier version killed at its end)",
         true,
         {"sound_mp3_battle_Win.mp3", "click.wav"},
         false,
         false},
        {"an empty copies folder and no list (an earlier version killed between the two at its end)",
         true,
         {},
         false,
         false},
        {"a list and no copies folder (killed before its first copy)", false, {}, true, false},
        {"a list and an empty copies folder", true, {}, true, false},
        {"a link and a second name of the preferences among the copies",
         true,
         {"sound_mp3_battle_Win.mp3", "@link", "@second"},
         false,
         false},
        {"a folder among the copies", true, {"click.wav"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        ZpFileCache::destroyInstance();
        kelno::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        writeFile(folder.file("KelnoPrefs.xml"), "prefs");
        std::string list;
        if (c.folder) {
            fs::create_directory(folder.file("sound-copies"));
        }
        for (const std::string name : c.files) {
            if (name == "@link") {
                fs::create_symlink("../KelnoPrefs.xml", folder.file("sound-copies/prefs-link"));
            } else if (name == "@second") {
                fs::create_hard_link(folder.file("KelnoPrefs.xml"), folder.file("sound-copies/prefs-second"));
            } else {
                writeFile(folder.file("sound-copies/" + name), "a copy of an earlier run");
                list += "sound-copies/" + name + "\n";
            }
        }
        if (c.subfolder) {
            writeFile(folder.file("sound-copies/kept/inner.txt"), "the player's");
        }
        if (c.list) {
            writeFile(folder.file(ZpFileCache::COPIES_LIST), list);
        }

        testing::internal::CaptureStdout();
        ZpFileCache::removeLeftoverCopies();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file(ZpFileCache::COPIES_LIST))));
        EXPECT_EQ(fs::exists(folder.file("sound-copies")), c.subfolder);
        EXPECT_EQ(log.find("holds 1 entries that are no sound copies") != std::string::npos, c.subfolder) << log;

        // Three runs in a row, each with its sounds.
        for (int run = 0; run < 3; ++run) {
            cache()->addPackage("001.zpk");
            const std::string win = cache()->extractFile("sound/mp3/battle/Win.mp3");
            EXPECT_EQ(win, copyOf("sound_mp3_battle_Win.mp3").replace(0, documents.path().size(), folder.path()));
            EXPECT_EQ(readFile(win), noise(9000));
            EXPECT_EQ(readFile(cache()->extractFile("click.wav")), "click");
            ZpFileCache::destroyInstance();
            ZpFileCache::removeLeftoverCopies();
        }
        EXPECT_EQ(readFile(folder.file("KelnoPrefs.xml")), "prefs");
        EXPECT_EQ(fs::hard_link_count(folder.file("KelnoPrefs.xml")), 1u);
        EXPECT_EQ(fs::exists(folder.file("sound-copies/kept/inner.txt")), c.subfolder);
    }
}

// A copies folder this run cannot write into (another user's: a run of the super-user, killed while it
// played, leaves one with its copies in it) is left as it is, and the run's copies go into a folder of
// the run's own, removed at its end; what a killed run of this player left in such a folder (a copy, a
// link to the preferences) is removed by the next start, the link by its name. Run after run has its
// sounds.
TEST_F(PackageCache, ACopiesFolderThisRunCannotWriteIntoGivesTheRunAFolderOfItsOwn) {
    namespace fs = std::filesystem;
    const std::string others = documents.file(ZpFileCache::COPIES_FOLDER);
    writeFile(others + "/click.wav", "another user's");
    ASSERT_EQ(::chmod(others.c_str(), 0555), 0);
    // Writable again at the end, for the folder to be removed by a user whom permissions bind.
    struct WritableAgain {
        std::string path;
        ~WritableAgain() { ::chmod(path.c_str(), 0755); }
    } writableAgain{others};
    // Each run mounts the package again, as that user.
    ASSERT_EQ(::chmod(bundle.path().c_str(), 0755), 0);
    FilesAsAnotherUser player(documents.path());
    if (!player.taken()) {
        GTEST_SKIP() << "the super-user cannot take another user's identity here, and permissions do not bind it";
    }
    writeFile(documents.file("KelnoPrefs.xml"), "prefs");
    writeFile(documents.file("sound-copies.4242/sound_mp3_battle_Win.mp3"), "a killed run's copy");
    fs::create_symlink("../KelnoPrefs.xml", documents.file("sound-copies.4242/prefs-link"));
    writeFile(documents.file(ZpFileCache::COPIES_LIST), "sound-copies.4242/sound_mp3_battle_Win.mp3\n");

    testing::internal::CaptureStdout();
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 2);
    const std::string startLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(startLog.find("this run's copies go into a folder of its own"), std::string::npos) << startLog;
    EXPECT_EQ(startLog.find("no sound copy"), std::string::npos) << startLog;
    EXPECT_FALSE(fs::exists(fs::symlink_status(documents.file("sound-copies.4242"))));

    const std::string own = "sound-copies." + std::to_string(::getpid());
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        cache()->addPackage("001.zpk");
        testing::internal::CaptureStdout();
        const std::string click = cache()->extractFile("click.wav");
        const std::string win = cache()->extractFile("sound/mp3/battle/Win.mp3");
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(click, documents.file(own + "/click.wav"));
        EXPECT_EQ(readFile(click), "click");
        EXPECT_TRUE(readFile(win) == noise(9000)) << win;
        EXPECT_NE(log.find("sound-copies cannot be written by this run (Permission denied); its sound copies go into " +
                           documents.file(own)),
                  std::string::npos)
            << log;
        EXPECT_EQ(readFile(documents.file(ZpFileCache::COPIES_LIST)),
                  own + "/click.wav\n" + own + "/sound_mp3_battle_Win.mp3\n");
        ZpFileCache::destroyInstance();
        EXPECT_FALSE(fs::exists(documents.file(own)));
        EXPECT_FALSE(fileExists(documents.file(ZpFileCache::COPIES_LIST)));
        EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 0);
    }
    EXPECT_EQ(readFile(others + "/click.wav"), "another user's");
    EXPECT_EQ(readFile(documents.file("KelnoPrefs.xml")), "prefs");
}

// A copies folder the run may write into but where a copy's name is taken by what the start could not
// remove: another user's copy in a folder of mode 1777 (where each removes only their own: a run of the
// super-user killed while it played in a folder anyone may write into), or a folder of the player's
// named like a copy. The copies made there before stay there; that copy and the later ones go into the
// run's own folder. Every copy is named in the list, all go at the run's end, the run says how many it
// made, and what is not the run's stays as it was.
TEST_F(PackageCache, ACopyWhoseNameIsTakenInTheCopiesFolderGoesIntoAFolderOfTheRunsOwn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool anotherUsers; // the name is another user's file in a folder of mode 1777; else a folder
    };
    const Case cases[] = {{"a folder of the player's named like a copy", false},
                          {"another user's copy in a folder of mode 1777", true}};
    // Each run mounts the package again, as that user.
    ASSERT_EQ(::chmod(bundle.path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsers && ::geteuid() != 0) {
            // Only the super-user makes a file of another user's.
            continue;
        }
        TempDir folder;
        ZpFileCache::destroyInstance();
        kelno::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
        const std::string others = folder.file("sound-copies/sound_mp3_battle_Win.mp3");
        if (c.anotherUsers) {
            writeFile(others, "another user's");
            ASSERT_EQ(::chmod(folder.file("sound-copies").c_str(), 01777), 0);
        } else {
            fs::create_directories(others);
        }
        // The super-user removes anyone's names: the run is the player's, whom the folder's mode binds.
        std::optional<FilesAsAnotherUser> player;
        if (c.anotherUsers) {
            player.emplace(folder.path());
            if (!player->taken()) {
                GTEST_SKIP() << "the super-user cannot take another user's identity here";
            }
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 0);
        cache()->addPackage("001.zpk");
        const std::string click = cache()->extractFile("click.wav");
        const std::string win = cache()->extractFile("sound/mp3/battle/Win.mp3");
        const std::string save = cache()->extractFile("UserDefault.xml");
        const std::string list = readFile(folder.file(ZpFileCache::COPIES_LIST));
        ZpFileCache::destroyInstance();
        const std::string log = testing::internal::GetCapturedStdout();

        const std::string own = "sound-copies." + std::to_string(::getpid());
        EXPECT_EQ(click, folder.file("sound-copies/click.wav"));
        EXPECT_EQ(win, folder.file(own + "/sound_mp3_battle_Win.mp3"));
        EXPECT_EQ(save, folder.file(own + "/UserDefault.xml"));
        for (const std::string& copy : {click, win, save}) {
            const std::string line = copy.empty() ? "(none)" : copy.substr(folder.path().size() + 1);
            EXPECT_NE(list.find(line + "\n"), std::string::npos) << line << "\n" << list;
        }
        // A folder in the copies folder is left, and copies go beside it, as long as their names are free.
        EXPECT_EQ(log.find("this run's copies go beside them (into a folder of its own once a copy's name is taken)") !=
                      std::string::npos,
                  c.anotherUsers)
            << log;
        EXPECT_NE(log.find("sound-copies/sound_mp3_battle_Win.mp3 cannot be made by this run (File exists"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("sound copies made in this run: 3 (removed at its end)\n"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file(own))));
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.file("sound-copies/click.wav"))));
        EXPECT_FALSE(fileExists(folder.file(ZpFileCache::COPIES_LIST)));
        if (c.anotherUsers) {
            EXPECT_EQ(readFile(others), "another user's");
        } else {
            EXPECT_TRUE(fs::is_directory(others));
        }
    }
}

// The start empties and removes every folder a run made of its own for its copies, sound-copies.<pid>
// (one game runs on the folder at a time, so each is a leftover): by names only, never following a
// link. A name of that kind that is a link (to a folder of the player's) or a file, a name of another
// kind, and a folder inside such a folder (with the folder then) are left as they are.
TEST_F(PackageCache, TheStartRemovesTheCopiesFoldersOfRunsOfTheirOwnAndNothingElse) {
    namespace fs = std::filesystem;
    TempDir players;
    writeFile(players.file("notes.txt"), "the player's notes");
    writeFile(documents.file("sound-copies.4242/click.wav"), "a killed run's copy");
    fs::create_symlink(players.file("notes.txt"), documents.file("sound-copies.4242/notes-link"));
    writeFile(documents.file("sound-copies.17/kept/inner.txt"), "the player's");
    writeFile(documents.file("sound-copies.17/click.wav"), "a killed run's copy");
    fs::create_directory_symlink(players.path(), documents.file("sound-copies.18"));
    writeFile(documents.file("sound-copies.19"), "a file of the player's");
    writeFile(documents.file("sound-copies.old/click.wav"), "the player's");
    writeFile(documents.file("sound-copies./click.wav"), "the player's");

    testing::internal::CaptureStdout();
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 3);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("sound-copies.17 holds 1 entries that are no sound copies"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(fs::symlink_status(documents.file("sound-copies.4242"))));
    EXPECT_EQ(readFile(documents.file("sound-copies.17/kept/inner.txt")), "the player's");
    EXPECT_FALSE(fileExists(documents.file("sound-copies.17/click.wav")));
    EXPECT_TRUE(fs::is_symlink(documents.file("sound-copies.18")));
    EXPECT_EQ(readFile(players.file("notes.txt")), "the player's notes");
    EXPECT_EQ(readFile(documents.file("sound-copies.19")), "a file of the player's");
    EXPECT_EQ(readFile(documents.file("sound-copies.old/click.wav")), "the player's");
    EXPECT_EQ(readFile(documents.file("sound-copies./click.wav")), "the player's");
}

// A list of copies that also goes by another name (the folder backed up with cp -al, after a run that
// did not end or while one runs) is read and its name removed at the start, and made a file of the
// game's own before a line goes into it: the backup's list never changes, and the run has its sounds.
TEST_F(PackageCache, AListOfCopiesWithAnotherNameIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    TempDir backup;
    const std::string list = documents.file(ZpFileCache::COPIES_LIST);
    const std::string backedUp = "sound-copies/sound_mp3_battle_Win.mp3\nsound_mp3_earlier.mp3\n";
    writeFile(list, backedUp);
    writeFile(documents.file("sound_mp3_earlier.mp3"), "an earlier version's copy");
    fs::create_hard_link(list, backup.file(ZpFileCache::COPIES_LIST));

    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 1);
    EXPECT_FALSE(fileExists(list));
    EXPECT_FALSE(fileExists(documents.file("sound_mp3_earlier.mp3")));
    EXPECT_EQ(readFile(backup.file(ZpFileCache::COPIES_LIST)), backedUp);

    // During the run: the list gets a second name after its first line.
    ASSERT_NE(cache()->extractFile("sound/mp3/battle/Win.mp3"), "");
    fs::create_hard_link(list, backup.file("while-running"));
    const std::string first = readFile(list);
    EXPECT_EQ(readFile(cache()->extractFile("click.wav")), "click");
    EXPECT_EQ(readFile(backup.file("while-running")), first);
    EXPECT_EQ(readFile(list), first + "sound-copies/click.wav\n");
    EXPECT_EQ(fs::hard_link_count(list), 1u);
    EXPECT_EQ(readFile(backup.file(ZpFileCache::COPIES_LIST)), backedUp);
}

// The copies go into the writable folder the process holds: its path pointed at another folder right
// after the check that lets the first copy go ahead (a second game may hold that one) takes none.
TEST_F(PackageCache, CopiesGoIntoTheHeldFolderWhenThePathIsSwappedRightAfterItsCheck) {
    namespace fs = std::filesystem;
    TempDir base;
    testsupport::FolderSwappedAfterEachCheck swapped(base);
    ASSERT_TRUE(swapped.held());
    const std::string path = cache()->extractFile("click.wav");
    EXPECT_EQ(path, base.file("link") + "/sound-copies/click.wav");
    EXPECT_EQ(readFile(base.file("one/sound-copies/click.wav")), "click");
    EXPECT_TRUE(fs::is_empty(base.file("two")));
    ZpFileCache::destroyInstance();
    EXPECT_TRUE(fs::is_empty(base.file("one")));
    EXPECT_TRUE(fs::is_empty(base.file("two")));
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
