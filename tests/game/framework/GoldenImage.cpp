#include "GoldenImage.h"

#include "cocos2d.h"
#include "platform/desktop/GLViewImpl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

USING_NS_CC;

namespace fwtest {

namespace {

constexpr int CHANNEL_TOLERANCE = 6;
// At most one pixel in this many may differ beyond the tolerance.
constexpr int PIXELS_PER_DIFFERENCE = 500;

} // namespace

void compareWithGolden(const std::string& dataDir, const std::string& name) {
    Director* director = Director::getInstance();
    GLView* headless = director->getOpenGLView();
    const Size design(1136, 640);
    GLViewImpl* window = GLViewImpl::createWithRect("golden", Rect(Vec2::ZERO, design));
    if (window == nullptr) {
        GTEST_SKIP() << "no OpenGL ES 2 window here";
    }
    headless->retain();
    director->setOpenGLView(window);
    window->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FIXED_HEIGHT);
    // The process's own picture: two runs of one test at once (two builds' suites on one machine) never
    // read each other's, nor one half written.
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("golden-" + std::to_string(::getpid()) + "-" + name);
    bool written = false;
    window->requestScreenshot(shot.string(), [&written](bool ok, const std::string&) { written = ok; });
    director->mainLoop(0.0f);
    director->setOpenGLView(headless);
    headless->release();
    ASSERT_TRUE(written) << "cannot write " << shot;

    const char* update = std::getenv("TDGAME_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(dataDir);
        std::filesystem::copy_file(shot, dataDir + name, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(shot);
        GTEST_SKIP() << "reference image written to " << dataDir + name;
    }
    Image actual;
    Image golden;
    ASSERT_TRUE(actual.initWithImageFile(shot.string()));
    ASSERT_TRUE(golden.initWithImageFile(dataDir + name)) << "no reference image: run with TDGAME_UPDATE_GOLDEN=1";
    ASSERT_EQ(actual.getWidth(), golden.getWidth());
    ASSERT_EQ(actual.getHeight(), golden.getHeight());
    const int channels = actual.hasAlpha() ? 4 : 3;
    const int goldenChannels = golden.hasAlpha() ? 4 : 3;
    const int total = actual.getWidth() * actual.getHeight();
    int off = 0;
    for (int i = 0; i < total; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(actual.getData()[i * channels + c] - golden.getData()[i * goldenChannels + c]) >
                CHANNEL_TOLERANCE) {
                ++off;
                break;
            }
        }
    }
    EXPECT_LE(off, total / PIXELS_PER_DIFFERENCE) << off << " of " << total << " pixels differ; the picture: " << shot;
    // A picture that matches is not kept; one that does not stays for the reader of the failure.
    if (off <= total / PIXELS_PER_DIFFERENCE) {
        std::filesystem::remove(shot);
    }
}

} // namespace fwtest
