// The logo screen: the logo covers the screen at once, the shared armature files load one per tick,
// and the main menu follows on the tick after the last file.
#include "ScreenFixture.h"

#include "LayerManager.h"
#include "LogoLayer.h"
#include "MainLayer.h"

#include "cocostudio/CocoStudio.h"

namespace {

using screentest::ScreenTest;

class LogoLayerTest : public ScreenTest {};

TEST_F(LogoLayerTest, TheMainMenuFollowsOnTheTwentyFourthTick) {
    runEmptyScene();
    enterScreen(LayerManager::SCREEN_LOGO, -1);
    auto* logo = currentScreen<LogoLayer>();
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(logo->getPreloadList().size(), 23u);
    EXPECT_EQ(logo->getPreloadList().front(), "animation/tongyong/tongyong.ExportJson");
    EXPECT_EQ(logo->getPreloadList().back(), "animation/herotower/volodrin/volodrin.ExportJson");
    harness->step(); // a new timer starts counting at its first frame
    EXPECT_EQ(logo->getPreloadIndex(), 0u);
    for (std::size_t tick = 1; tick <= 23; ++tick) {
        harness->step(LogoLayer::PRELOAD_INTERVAL);
        EXPECT_EQ(logo->getPreloadIndex(), tick);
        EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_LOGO) << tick;
    }
    harness->step(LogoLayer::PRELOAD_INTERVAL);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_MAIN);
    runFrames(1);
    EXPECT_NE(currentScreen<MainLayer>(), nullptr);
}

TEST_F(LogoLayerTest, TheLogoCoversTheScreenWhateverItsShape) {
    useBuiltBundle();
    runEmptyScene();
    enterScreen(LayerManager::SCREEN_LOGO, -1);
    auto* logo = currentScreen<LogoLayer>();
    ASSERT_NE(logo, nullptr);
    ASSERT_FALSE(logo->getChildren().empty());
    cocos2d::Node* picture = logo->getChildren().front();
    const cocos2d::Rect box = picture->getBoundingBox();
    if (picture->getContentSize().width == 0) {
        GTEST_SKIP() << "the resource set has no logo picture yet";
    }
    EXPECT_LE(box.getMinX(), 0.5f);
    EXPECT_LE(box.getMinY(), 0.5f);
    EXPECT_GE(box.getMaxX(), 1135.5f);
    EXPECT_GE(box.getMaxY(), 639.5f);
}

} // namespace
