// Mounting packages, reads through the cache and the copies of packaged sounds for the audio engine.
#include "ServicesFixture.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/ZpFileCache.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

class PackageCache : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        bundlePackage("001.zpk", {{"sound/mp3/battle/Win.mp3", noise(9000), true},
                                  {"click.wav", "click", false},
                                  {"empty.mp3", "", false},
                                  {"Config/Tower.csv", text(5000), true}});
        cache()->addPackage("001.zpk");
    }
    ZpFileCache* cache() { return ZpFileCache::getInstance(); }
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
    EXPECT_EQ(path, documents.path() + "/sound_mp3_battle_Win.mp3");
    EXPECT_EQ(readFile(path), noise(9000));
    // The second use hands out the same path without writing again.
    std::filesystem::remove(path);
    EXPECT_EQ(cache()->extractFile("sound/mp3/battle/Win.mp3"), path);
    EXPECT_FALSE(fileExists(path));

    const std::string click = cache()->extractFile("click.wav");
    EXPECT_EQ(click, documents.path() + "/click.wav");
    EXPECT_EQ(readFile(click), "click");
    // The copies go when the cache goes.
    ZpFileCache::destroyInstance();
    EXPECT_FALSE(fileExists(click));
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
    for (const auto& entry : std::filesystem::directory_iterator(documents.path())) {
        std::filesystem::copy(entry.path(), std::filesystem::path(crashed.path()) / entry.path().filename());
    }
    // Lines that are no plain name of the folder itself are not followed.
    writeFile(crashed.file(ZpFileCache::COPIES_LIST),
              readFile(crashed.file(ZpFileCache::COPIES_LIST)) + "sub/inner.mp3\n..\n\n");
    std::filesystem::create_directory(crashed.file("sub"));
    writeFile(crashed.file("sub/inner.mp3"), "inner");
    ZpFileCache::destroyInstance();

    kelno::FileUtils::getInstance()->setWritablePath(crashed.path() + "/");
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 2);
    EXPECT_FALSE(fileExists(crashed.file("sound_mp3_battle_Win.mp3")));
    EXPECT_FALSE(fileExists(crashed.file("click.wav")));
    EXPECT_FALSE(fileExists(crashed.file(ZpFileCache::COPIES_LIST)));
    EXPECT_EQ(readFile(crashed.file("UserDefault.xml")), "save");
    EXPECT_EQ(readFile(crashed.file("other.mp3")), "not a copy");
    EXPECT_EQ(readFile(crashed.file("sub/inner.mp3")), "inner");
    // A clean end leaves nothing to remove.
    EXPECT_EQ(ZpFileCache::removeLeftoverCopies(), 0);
    EXPECT_FALSE(fileExists(documents.file(ZpFileCache::COPIES_LIST)));
}

TEST_F(PackageCache, CopyThatCannotBeWrittenGivesNoPath) {
    kelno::FileUtils::getInstance()->setWritablePath(documents.path() + "/no/such/folder/");
    EXPECT_EQ(cache()->extractFile("click.wav"), "");
}

TEST_F(PackageCache, AudioPathIsTheCopyOrElseTheEnginesFullPath) {
    auto enginePath = [](const std::string& path) { return "/engine/" + path; };
    EXPECT_EQ(kelno::resolveAudioPath("click.wav", enginePath), documents.path() + "/click.wav");
    EXPECT_EQ(kelno::resolveAudioPath("sound/other.mp3", enginePath), "/engine/sound/other.mp3");
}
