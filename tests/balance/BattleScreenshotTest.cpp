// The picture of a running battle: an offscreen window takes the headless view's place for one frame
// and the battle goes on headless afterwards.
#include "BattleScreenshot.h"
#include "BattleRunner.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

namespace {

TEST(BattleScreenshotTest, WritesThePhoneSizedPictureOfTheBattleAndTheBattleGoesOn) {
    if (!std::filesystem::exists(std::filesystem::path(TDGAME_BUNDLE_DIR) / "001.zpk")) {
        GTEST_SKIP() << "the resource package has not been built";
    }
    BattleOptions options;
    options.bundleDir = TDGAME_BUNDLE_DIR;
    options.level = 101;
    options.towers = {TowerOrder{1, 3, 2}};
    BattleRunner runner(options);
    ASSERT_TRUE(runner.start()) << runner.error();
    for (int i = 0; i < 200; ++i) {
        runner.step();
    }
    // The process's own file: two runs of this test at once (two builds' suites) never share one.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("balance-screenshot-test-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(file);
    std::string error;
    if (!battletools::writeBattleScreenshot(file.string(), error)) {
        if (error.find("no OpenGL") != std::string::npos) {
            GTEST_SKIP() << error;
        }
        FAIL() << error;
    }
    cocos2d::Image* image = new cocos2d::Image();
    ASSERT_TRUE(image->initWithImageFile(file.string()));
    EXPECT_EQ(image->getWidth(), 1136);
    EXPECT_EQ(image->getHeight(), 640);
    // Background, road and towers: many colours, not one cleared screen.
    std::set<std::tuple<int, int, int>> colours;
    const int channels = image->hasAlpha() ? 4 : 3;
    for (int y = 0; y < image->getHeight(); y += 16) {
        for (int x = 0; x < image->getWidth(); x += 16) {
            const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * channels;
            colours.insert({p[0], p[1], p[2]});
        }
    }
    EXPECT_GT(colours.size(), 20u);
    image->release();
    std::filesystem::remove(file);

    // The headless view is back: the battle steps on.
    const int steps = runner.getSteps();
    runner.step();
    EXPECT_EQ(runner.getSteps(), steps + 1);
}

} // namespace
