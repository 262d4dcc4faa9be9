// Replacing a file durably: the new bytes are synced before they take the old file's place and the
// folder after; a failed write leaves the old file whole and nothing beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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
