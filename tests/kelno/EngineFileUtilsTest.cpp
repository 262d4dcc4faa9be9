// The engine's file access answered by the pack-aware file layer.
#include "ServicesFixture.h"

#include "kelno/core/AudioPaths.h"
#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/ZpFileCache.h"

#include "audio/SimpleAudioEngine.h"
#include "renderer/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

// A minimal property list whose top-level dictionary has an empty frames entry and a name of
// "sheet", which the sheet test reads back.
const char* const PLIST = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict/><key>name</key><string>sheet</string></dict></plist>
)";

class EngineFiles : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The engine singleton is dropped first, so the root path and the install below act on a
        // new instance.
        cocos2d::FileUtils::destroyInstance();
        bundleFile("on_disk.txt", "disk text");
        bundleFile("zero.txt", "");
        // The members of 001.zpk have no file in the bundle; empty.bin has length 0 for the
        // contents-status test.
        bundlePackage("001.zpk", {{"images/gamelayer/gamelayer.plist", PLIST, true},
                                  {"strings/string.txt", text(3000), true},
                                  {"empty.bin", "", false},
                                  {"sound/mp3/battle/Win.mp3", noise(2000), false}});
        engine()->setDefaultResourceRootPath(bundle.path());
        // After this, cocos2d::FileUtils::getInstance() returns a kelno::EngineFileUtils, as the
        // first test checks.
        kelno::EngineFileUtils::install();
        // The start-up's search-path step: the engine's own list set again, which reaches the layer.
        engine()->setSearchPaths(engine()->getSearchPaths());
        // Mounts 001.zpk in the cache that the tests below read packaged members from.
        ZpFileCache::getInstance()->addPackage("001.zpk");
    }
    void TearDown() override {
        // The installed engine singleton is destroyed before the base teardown, so it does not
        // carry into the next test.
        cocos2d::FileUtils::destroyInstance();
        ServicesFixture::TearDown();
    }
    cocos2d::FileUtils* engine() { return cocos2d::FileUtils::getInstance(); }
};

} // namespace

TEST_F(EngineFiles, TheLayerHoldsTheEnginesSearchPathsAndTheEmptyRoot) {
    EXPECT_NE(dynamic_cast<kelno::EngineFileUtils*>(engine()), nullptr);
    // The layer's list is the engine's list plus an empty root. That empty root is what lets a
    // packaged member's full path be its bare name, as the next test shows.
    EXPECT_EQ(kelno::FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{bundle.path() + "/", ""}));
    EXPECT_EQ(engine()->getSearchPaths(), (std::vector<std::string>{bundle.path() + "/"}));
}

TEST_F(EngineFiles, EngineReadersFindPackagedMembersThatNoFileHolds) {
    // The member is not a file in the bundle, so every answer below has to come from the package.
    EXPECT_FALSE(fileExists(bundle.file("strings/string.txt")));
    EXPECT_EQ(engine()->getStringFromFile("strings/string.txt"), text(3000));
    EXPECT_EQ(engine()->getDataFromFile("strings/string.txt").getSize(), 3000);
    const cocos2d::ValueMap sheet = engine()->getValueMapFromFile("images/gamelayer/gamelayer.plist");
    ASSERT_EQ(sheet.count("name"), 1u);
    EXPECT_EQ(sheet.at("name").asString(), "sheet");
    // A packaged member's full path is its own name, while the bundle file below gets the bundle
    // prefix.
    EXPECT_EQ(engine()->fullPathForFilename("strings/string.txt"), "strings/string.txt");
    EXPECT_TRUE(engine()->isFileExist("strings/string.txt"));
    EXPECT_EQ(engine()->getFileSize("strings/string.txt"), 3000);
    // Files outside the package still come from the bundle.
    EXPECT_EQ(engine()->getStringFromFile("on_disk.txt"), "disk text");
    EXPECT_EQ(engine()->fullPathForFilename("on_disk.txt"), bundle.path() + "/on_disk.txt");
}

TEST_F(EngineFiles, ContentsStatuses) {
    std::string buffer = "untouched";
    EXPECT_EQ(engine()->getContents("", &buffer), cocos2d::FileUtils::Status::NotExists);
    EXPECT_EQ(engine()->getContents("missing.txt", &buffer), cocos2d::FileUtils::Status::NotExists);
    // A size of -1 (status unreadable) leaves the buffer alone.
    EXPECT_EQ(engine()->getFileSize("/no/such/file"), -1);
    EXPECT_EQ(engine()->getContents("/no/such/file", &buffer), cocos2d::FileUtils::Status::NotExists);
    EXPECT_EQ(buffer, "untouched");
    // Files of length 0 exist but have no contents, packaged or not.
    for (const char* name : {"zero.txt", "empty.bin"}) {
        EXPECT_TRUE(engine()->isFileExist(name)) << name;
        EXPECT_EQ(engine()->getContents(name, &buffer), cocos2d::FileUtils::Status::NotExists) << name;
    }
    // The vector<char> overload is checked as well, on a plain bundle file.
    std::vector<char> bytes;
    EXPECT_EQ(engine()->getContents("on_disk.txt", &bytes), cocos2d::FileUtils::Status::OK);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "disk text");
    EXPECT_EQ(engine()->getContents("strings/string.txt", &buffer), cocos2d::FileUtils::Status::OK);
    EXPECT_EQ(buffer, text(3000));
}

TEST_F(EngineFiles, AudioPlaysPackagedSoundsFromTheirCopyAndOthersFromTheBundle) {
    bundleFile("sound/mp3/click.mp3", "click");
    // A packaged sound is written out under the documents folder's COPIES_FOLDER, with the slashes
    // of its name turned into underscores, so the audio engine gets a real file.
    const std::string win = kelno::resolveEngineAudioPath("sound/mp3/battle/Win.mp3");
    EXPECT_EQ(win, documents.path() + "/" + ZpFileCache::COPIES_FOLDER + "/sound_mp3_battle_Win.mp3");
    EXPECT_EQ(readFile(win), noise(2000));
    // Resolving again gives the same path.
    EXPECT_EQ(kelno::resolveEngineAudioPath("sound/mp3/battle/Win.mp3"), win);
    EXPECT_EQ(kelno::resolveEngineAudioPath("sound/mp3/click.mp3"), bundle.path() + "/sound/mp3/click.mp3");
    // A name found neither in a package nor in the bundle gives an empty string.
    EXPECT_EQ(kelno::resolveEngineAudioPath("sound/mp3/none.mp3"), "");
}

TEST_F(EngineFiles, AnImageNamedInsideThePackageLoadsThoughNoFileHoldsIt) {
    // A 3 x 2 picture encoded as PNG, stored only in a package mounted after the first one.
    std::vector<unsigned char> pixels(3 * 2 * 4, 0xFF);
    auto* source = new cocos2d::Image();
    ASSERT_TRUE(source->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 3, 2, 8));
    const std::vector<unsigned char> png = source->encodePNG(false);
    source->release();
    ASSERT_FALSE(png.empty());
    // The PNG bytes go into a second package, 002.zpk, in the bundle directory, and no
    // images/logo.png file is written.
    buildPackage(bundle.file("002.zpk"), {{"images/logo.png", std::string(png.begin(), png.end()), true}});
    ZpFileCache::getInstance()->addPackage("002.zpk");
    EXPECT_FALSE(fileExists(bundle.file("images/logo.png")));

    auto* image = new cocos2d::Image();
    EXPECT_TRUE(image->initWithImageFile("images/logo.png"));
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    image->release();
}

TEST_F(EngineFiles, TheAudioEnginePlaysPackagedSoundsFromOneCopyPerRun) {
    using CocosDenshion::AudioCall;
    using CocosDenshion::SimpleAudioEngine;
    bundleFile("sound/mp3/click.mp3", "click");
    // While silent, nothing is played, but each call is recorded with its resolved path for
    // getCalls below.
    SimpleAudioEngine::setSilent(true);
    // Sends the audio engine's path lookups through the resolver tested above;
    // setPathResolver(nullptr) at the end undoes it.
    kelno::installAudioPathResolver();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->clearCallRecord();
    const std::string copy = documents.path() + "/" + ZpFileCache::COPIES_FOLDER + "/sound_mp3_battle_Win.mp3";

    audio->playEffect("sound/mp3/battle/Win.mp3");
    ASSERT_TRUE(fileExists(copy));
    // Removing the copy shows that the second play reuses the path resolved in this run instead of
    // writing the copy again.
    std::filesystem::remove(copy);
    audio->playEffect("sound/mp3/battle/Win.mp3");
    EXPECT_FALSE(fileExists(copy)) << "the copy is written once per run";
    audio->playBackgroundMusic("sound/mp3/click.mp3", true);
    audio->preloadBackgroundMusic("sound/mp3/battle/Win.mp3");
    audio->preloadEffect("sound/mp3/click.mp3");

    const std::vector<AudioCall> plays = audio->getCalls(AudioCall::Kind::PLAY_EFFECT);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].resolvedPath, copy);
    EXPECT_EQ(plays[1].resolvedPath, copy);
    EXPECT_EQ(audio->getCalls(AudioCall::Kind::PLAY_MUSIC).at(0).resolvedPath, bundle.path() + "/sound/mp3/click.mp3");
    EXPECT_EQ(audio->getCalls(AudioCall::Kind::PRELOAD_MUSIC).at(0).resolvedPath, copy);
    EXPECT_EQ(audio->getCalls(AudioCall::Kind::PRELOAD_EFFECT).at(0).resolvedPath,
              bundle.path() + "/sound/mp3/click.mp3");

    // Unloading a sound never played still writes its copy, so the path matches a later play.
    ZpFileCache::destroyInstance();
    ZpFileCache::getInstance()->addPackage("001.zpk");
    audio->unloadEffect("sound/mp3/battle/Win.mp3");
    EXPECT_TRUE(fileExists(copy));
    EXPECT_EQ(audio->getCalls(AudioCall::Kind::UNLOAD_EFFECT).at(0).resolvedPath, copy);

    // The resolver is cleared and the engine ended, so later tests see neither.
    SimpleAudioEngine::setPathResolver(nullptr);
    SimpleAudioEngine::end();
}
