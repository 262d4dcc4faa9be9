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

inline std::string fixtureDir() {
    return std::string(TDGAME_TEST_DATA_DIR) + "/draw/";
}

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

namespace drawtest {

/** The pixel of a frame at (x, y) in window pixels with y up (the engine's coordinates). */
inline cocos2d::Color4B framePixel(cocos2d::Image* image, int x, int yUp) {
    int y = image->getHeight() - 1 - yUp;
    const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return cocos2d::Color4B(p[0], p[1], p[2], p[3]);
}

/**
 * An engine drawing into an offscreen SDL window with a GL ES 2 context (SDL_VIDEODRIVER=offscreen).
 * Tests are skipped when no context can be made.
 */
class GLDrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    virtual cocos2d::Size windowSize() const { return cocos2d::Size(kWidth, kHeight); }

    void SetUp() override {
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(fixtureDir());
        cocos2d::FileUtils::getInstance()->setSearchPaths({});
        cocos2d::Size size = windowSize();
        view = cocos2d::GLViewImpl::createWithRect("draw test", cocos2d::Rect(cocos2d::Vec2::ZERO, size));
        if (!view)
            GTEST_SKIP() << "no OpenGL ES 2 context here";
        view->retain();
        cocos2d::Director* director = cocos2d::Director::getInstance();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(size.width, size.height, cocos2d::ResolutionPolicy::EXACT_FIT);
        director->setAnimationInterval(1.0f / 60);
    }
    void TearDown() override {
        if (cocos2d::Director::isCreated()) {
            cocos2d::Director::getInstance()->end();
            cocos2d::Director::getInstance()->mainLoop(0.0f);
        }
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        CC_SAFE_RELEASE_NULL(view);
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::FileUtils::destroyInstance();
    }

    /** Runs the scene (first call) or one more frame and returns that frame's pixels (rows from the top). */
    cocos2d::Image* renderFrame(cocos2d::Scene* scene = nullptr) {
        cocos2d::Director* director = cocos2d::Director::getInstance();
        if (scene) {
            if (director->getRunningScene())
                director->replaceScene(scene);
            else
                director->runWithScene(scene);
        }
        cocos2d::Image* captured = nullptr;
        view->requestFrameCapture([&captured](cocos2d::Image* image) {
            captured = image;
            CC_SAFE_RETAIN(captured); // survives the frame's autorelease pool
        });
        director->mainLoop(1.0f / 60);
        if (captured)
            captured->autorelease();
        return captured;
    }

    static cocos2d::Color4B pixelAt(cocos2d::Image* image, int x, int yUp) { return framePixel(image, x, yUp); }

    cocos2d::GLViewImpl* view = nullptr;
};

/** Colour channels equal within tolerance (alpha ignored: the window shows none). */
inline ::testing::AssertionResult colorNear(const cocos2d::Color4B& actual, const cocos2d::Color4B& expected,
                                            int tolerance = 2) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") expected ("
               << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

} // namespace drawtest
