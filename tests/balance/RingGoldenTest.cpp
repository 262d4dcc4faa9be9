// What a player sees of the two rings on level 101's map: the build ring over the free spot (5, 4)
// with its tower buttons and prices, and the upgrade ring over the nail gun on (3, 2) with its range,
// upgrade price and refund. The battle is drawn as battlesim's screenshot draws it and compared
// with the reference image; TDGAME_UPDATE_GOLDEN=1 writes the reference instead.
#include "BaseFort.h"
#include "BattleRunner.h"
#include "BattleScreenshot.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TowerGradeItem.h"
#include "Zy_Utils.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

USING_NS_CC;

namespace {

const std::string kGolden = std::string(TDGAME_SOURCE_DIR) + "/tests/balance/data/rings_golden.png";

// Waves that never come: nothing walks into the picture.
LevelWaves quietWaves() {
    WaveInfo wave;
    wave.wave = 1;
    wave.monsters = {1004};
    wave.bloodScales = {1.0f};
    wave.intervals = {1.0f};
    wave.delay = 86400.0f;
    wave.route = 1;
    wave.valid = true;
    LevelWaves waves;
    waves.route1Waves[1] = wave;
    return waves;
}

int pixelsOff(Image& a, Image& b) {
    const int channels = a.hasAlpha() ? 4 : 3;
    const int total = a.getWidth() * a.getHeight();
    int off = 0;
    for (int i = 0; i < total; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(a.getData()[i * channels + c] - b.getData()[i * channels + c]) > 6) {
                ++off;
                break;
            }
        }
    }
    return off;
}

TEST(RingGoldenTest, TheBuildRingAndTheUpgradeRingOnTheMapMatchTheirReferenceImage) {
    if (!std::filesystem::exists(std::filesystem::path(TDGAME_BUNDLE_DIR) / "001.zpk")) {
        GTEST_SKIP() << "the resource package has not been built";
    }
    BattleOptions options;
    options.bundleDir = TDGAME_BUNDLE_DIR;
    options.level = 101;
    options.towers = {TowerOrder{1, 3, 2}};
    options.waves = quietWaves();
    BattleRunner runner(options);
    ASSERT_TRUE(runner.start()) << runner.error();
    // The build movements end; the gold affords the first button and not the upgrade.
    for (int i = 0; i < 100; ++i) {
        runner.frame();
    }
    Zy_Utils::getInstance()->setBattleGold(110);
    MapLayer* map = runner.getMap();
    const Vec2 spot = MapLayer::cellCentre(5, 4) + map->getScreenOffset();
    runner.tapScreen(spot.x, spot.y);
    ASSERT_NE(map->getChildByTag(200), nullptr) << "the build ring did not open";
    auto* tower = dynamic_cast<BaseFort*>(map->getTile(3, 2)->getOccupant());
    ASSERT_NE(tower, nullptr);
    map->addChild(TowerGradeItem::create(tower), TowerGradeItem::RING_Z_ORDER);
    runner.frame();

    // The process's own picture: two runs of this test at once (two builds' suites) never share one.
    const std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("rings-golden-actual-" + std::to_string(::getpid()) + ".png");
    std::string error;
    if (!battletools::writeBattleScreenshot(shot.string(), error)) {
        if (error.find("no OpenGL") != std::string::npos) {
            GTEST_SKIP() << error;
        }
        FAIL() << error;
    }
    const char* update = std::getenv("TDGAME_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::copy_file(shot, kGolden, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(shot);
        GTEST_SKIP() << "reference image written to " << kGolden;
    }
    Image actual;
    Image golden;
    ASSERT_TRUE(actual.initWithImageFile(shot.string()));
    ASSERT_TRUE(golden.initWithImageFile(kGolden)) << "no reference image: run with TDGAME_UPDATE_GOLDEN=1";
    ASSERT_EQ(actual.getWidth(), golden.getWidth());
    ASSERT_EQ(actual.getHeight(), golden.getHeight());
    const int total = actual.getWidth() * actual.getHeight();
    const int off = pixelsOff(actual, golden);
    EXPECT_LE(off, total / 500) << off << " of " << total << " pixels differ; the picture: " << shot.string();
    // A picture that matches is not kept; one that does not stays for the reader of the failure.
    if (off <= total / 500) {
        std::filesystem::remove(shot);
    }
}

} // namespace
