// Replacing a file durably: the new bytes are synced before they take the old file's place and the
// folder after; a failed write leaves the old file whole and nothing beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "SyncTrace.h"
#include "TempFolder.h"
#include "platform/DurableFile.h"

using enginetest::TempFolder;

TEST(DurableFileTest, NewBytesAreSyncedThenRenamedThenTheFolderSynced) {
    TempFolder folder;
    const std::string path = folder.write("store.xml", "old");
    synctrace::Trace trace;
    ASSERT_TRUE(cocos2d::replaceFileDurably(path, std::string(100000, 'n')));
    EXPECT_EQ(trace.steps(), synctrace::durableReplacement(path));
    EXPECT_EQ(folder.read("store.xml"), std::string(100000, 'n'));
    EXPECT_FALSE(folder.exists("store.xml.tmp"));
    // A first write makes the file; an empty content is a file of no bytes.
    ASSERT_TRUE(cocos2d::replaceFileDurably(folder.path() + "fresh.xml", ""));
    EXPECT_TRUE(folder.exists("fresh.xml"));
    EXPECT_EQ(std::filesystem::file_size(folder.path() + "fresh.xml"), 0u);
}

TEST(DurableFileTest, AFailedWriteLeavesTheOldFileWholeAndTellsWhy) {
    TempFolder folder;
    const std::string path = folder.write("store.xml", "old bytes");
    // Nothing can be written beside the file.
    std::filesystem::create_directory(path + ".tmp");
    synctrace::Trace trace;
    errno = 0;
    EXPECT_FALSE(cocos2d::replaceFileDurably(path, "new bytes"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(trace.steps().empty());
    EXPECT_EQ(folder.read("store.xml"), "old bytes");

    // The file's place cannot take the new one: the temporary file goes again.
    const std::string occupied = folder.path() + "occupied";
    std::filesystem::create_directory(occupied);
    folder.write("occupied/inside", "x");
    EXPECT_FALSE(cocos2d::replaceFileDurably(occupied, "new bytes"));
    EXPECT_EQ(folder.read("occupied/inside"), "x");
    EXPECT_FALSE(folder.exists("occupied.tmp"));
}

// Files kept aside take the first free name of .bad, .bad.2, ...: an earlier one is never replaced.
TEST(DurableFileTest, FilesKeptAsideNeverReplaceAnEarlierOne) {
    TempFolder folder;
    const std::string path = folder.path() + "store.xml";
    EXPECT_EQ(cocos2d::keepCopyAside(path, "first"), path + ".bad");
    EXPECT_EQ(cocos2d::keepCopyAside(path, "second"), path + ".bad.2");
    folder.write("store.xml", "moved");
    EXPECT_EQ(cocos2d::moveAside(path), path + ".bad.3");
    EXPECT_FALSE(folder.exists("store.xml"));
    EXPECT_EQ(folder.read("store.xml.bad"), "first");
    EXPECT_EQ(folder.read("store.xml.bad.2"), "second");
    EXPECT_EQ(folder.read("store.xml.bad.3"), "moved");
    // Nothing to move, or no folder to copy into: no name.
    EXPECT_EQ(cocos2d::moveAside(path), "");
    EXPECT_EQ(cocos2d::keepCopyAside(folder.path() + "missing/store.xml", "x"), "");
}

// A copy kept aside is durable, name and all, before the caller goes on to remove or replace the
// original.
TEST(DurableFileTest, ACopyKeptAsideIsSyncedWithItsFolder) {
    TempFolder folder;
    const std::string path = folder.write("store.xml", "damaged");
    synctrace::Trace trace;
    ASSERT_EQ(cocos2d::keepCopyAside(path, "damaged"), path + ".bad");
    EXPECT_EQ(trace.steps(), (std::vector<std::string>{"fsync " + synctrace::normal(path + ".bad"),
                                                       "fsync " + synctrace::normal(folder.path())}));
}

// A temporary file that a run which did not end left (or anyone put there) under the name a
// replacement writes first is never written through: a link to a file elsewhere, or a second name of
// one, keeps that file as it was, and the file replaced is a plain file of its own with the new bytes.
TEST(DurableFileTest, ALeftoverTemporaryFileIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        void (*plant)(const std::string& temporary, const std::string& outside);
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const std::string& temporary, const std::string& outside) { fs::create_symlink(outside, temporary); }},
        {"a second name of a file elsewhere",
         [](const std::string& temporary, const std::string& outside) { fs::create_hard_link(outside, temporary); }},
        {"a link to a file not there yet",
         [](const std::string& temporary, const std::string& outside) {
             fs::remove(outside);
             fs::create_symlink(outside, temporary);
         }},
        {"a file half written",
         [](const std::string& temporary, const std::string&) { std::ofstream(temporary) << "<half"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TempFolder elsewhere;
        const std::string path = folder.write("UserDefault.xml", "old");
        const std::string outside = elsewhere.write("notes.txt", "the player's notes");
        c.plant(path + ".tmp", outside);
        const bool wasThere = fs::exists(outside);

        ASSERT_TRUE(cocos2d::replaceFileDurably(path, "new save"));
        EXPECT_EQ(folder.read("UserDefault.xml"), "new save");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
        EXPECT_EQ(fs::exists(outside), wasThere);
        if (wasThere) {
            EXPECT_EQ(elsewhere.read("notes.txt"), "the player's notes");
        }
    }
}

// A file that goes by other names too (a backup of the folder made with cp -al) is only ever replaced,
// moved or unnamed by the writers: the backup's file keeps its bytes. A writer that appends makes
// the name a copy of its own first; a link of that name is left alone.
TEST(DurableFileTest, AFileOfOtherNamesKeepsItsBytesUnderThem) {
    namespace fs = std::filesystem;
    TempFolder folder;
    TempFolder backup;
    for (const char* name : {"store.xml", "aside.xml", "gone.xml", "appended.log"}) {
        folder.write(name, std::string(name) + " as backed up");
        fs::create_hard_link(folder.path() + name, backup.path() + name);
    }
    ASSERT_TRUE(cocos2d::replaceFileDurably(folder.path() + "store.xml", "new"));
    EXPECT_EQ(cocos2d::keepCopyAside(folder.path() + "aside.xml", "copy"), folder.path() + "aside.xml.bad");
    EXPECT_EQ(cocos2d::moveAside(folder.path() + "aside.xml"), folder.path() + "aside.xml.bad.2");
    EXPECT_TRUE(cocos2d::removeFileDurably(folder.path() + "gone.xml"));

    const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(cocos2d::keepOwnCopy(fd, "appended.log", 1024));
    EXPECT_EQ(fs::hard_link_count(folder.path() + "appended.log"), 1u);
    std::ofstream(folder.path() + "appended.log", std::ios::app) << " and more";
    fs::create_symlink(backup.path() + "store.xml", folder.path() + "link.log");
    errno = 0;
    EXPECT_FALSE(cocos2d::keepOwnCopy(fd, "link.log", 1024));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(fs::is_symlink(folder.path() + "link.log"));
    ::close(fd);

    EXPECT_EQ(folder.read("store.xml"), "new");
    EXPECT_EQ(folder.read("aside.xml.bad.2"), "aside.xml as backed up");
    EXPECT_FALSE(folder.exists("gone.xml"));
    EXPECT_EQ(folder.read("appended.log"), "appended.log as backed up and more");
    for (const char* name : {"store.xml", "aside.xml", "gone.xml", "appended.log"}) {
        EXPECT_EQ(backup.read(name), std::string(name) + " as backed up") << name;
    }
}
