#pragma once
// Fixtures of the drawing tests: the fixture folder as resource root, a fresh sprite-frame cache,
// and a file layer that serves names from memory the way the resource package does.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "cocos2d.h"

namespace drawtest {

inline std::string fixtureDir() { return std::string(TDGAME_TEST_DATA_DIR) + "/draw/"; }

/** Reads a fixture file whole. */
inline std::string readFixture(const std::string& name) {
    cocos2d::Data data = cocos2d::FileUtils::getInstance()->getDataFromFile(fixtureDir() + name);
    return std::string(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

/** A file layer that answers some names from memory (a packaged name is its own full path). */
class MemoryFileUtils : public cocos2d::FileUtils {
public:
    std::map<std::string, std::string> files;
    mutable std::map<std::string, int> reads;

    Status getContents(const std::string& filename, cocos2d::ResizableBuffer* buffer) override {
        auto it = files.find(filename);
        if (it == files.end())
            return FileUtils::getContents(filename, buffer);
        ++reads[filename];
        if (it->second.empty())
            return Status::NotExists;
        buffer->resize(it->second.size());
        std::copy(it->second.begin(), it->second.end(), static_cast<char*>(buffer->buffer()));
        return Status::OK;
    }
    std::string fullPathForFilename(const std::string& filename) const override {
        if (files.count(filename))
            return filename;
        return FileUtils::fullPathForFilename(filename);
    }
    bool isFileExist(const std::string& filename) const override {
        return files.count(filename) > 0 || FileUtils::isFileExist(filename);
    }
    long getFileSize(const std::string& filename) override {
        auto it = files.find(filename);
        return it != files.end() ? static_cast<long>(it->second.size()) : FileUtils::getFileSize(filename);
    }
};

/** A headless engine with the fixture folder as resource root. */
class HeadlessDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(fixtureDir());
        cocos2d::FileUtils::getInstance()->setSearchPaths({});
        harness = std::make_unique<cocos2d::HeadlessHarness>();
    }
    void TearDown() override {
        harness.reset();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }
    /** Installs a memory file layer on top of the fixture folder and returns it. */
    MemoryFileUtils* installMemoryFiles() {
        auto* memory = new MemoryFileUtils();
        cocos2d::FileUtils::setDelegate(memory);
        return memory;
    }
    cocos2d::Director* director() { return harness->director(); }
    cocos2d::TextureCache* textures() { return harness->director()->getTextureCache(); }

    std::unique_ptr<cocos2d::HeadlessHarness> harness;
};

} // namespace drawtest
