// Every resource the game loads on its main road, from start-up through the logo's preloading, the
// main menu, the chapter pictures and the level choice into the first battle, is in the built
// resource set: a name the code asks for that the package lacks (a picture, an armature, a sound) is
// reported, whatever the build.
#include "FrameworkFixture.h"

#include "AppDelegate.h"
#include "LayerManager.h"
#include "Zy_Utils.h"

#include "audio/SimpleAudioEngine.h"
#include "base/ResourceLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LoadedResourcesTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        cocos2d::setMissingResourceObserver(
            [this](const std::string& kind, const std::string& name) { missing.push_back(kind + " " + name); });
    }
    void TearDown() override {
        cocos2d::setMissingResourceObserver(nullptr);
        FrameworkTest::TearDown();
    }
    std::string missingList() const {
        std::string out;
        for (const std::string& name : missing) {
            out += name + "\n";
        }
        return out;
    }
    std::vector<std::string> missing;
};

TEST_F(LoadedResourcesTest, TheRoadFromStartToTheFirstBattleFindsEveryResource) {
    useBuiltBundle();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The logo preloads every armature of the menus, then opens the main menu.
    runFor(1.5f);
    ASSERT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_MAIN);
    const int road[] = {LayerManager::SCREEN_SELECT, LayerManager::SCREEN_CHOOSE, LayerManager::SCREEN_BATTLE};
    for (int screen : road) {
        Zy_Utils::getInstance()->setCurLevel(101);
        ASSERT_EQ(LayerManager::getInstance()->changeLayer(screen, 1), 1) << screen;
        runFor(1.0f);
        EXPECT_EQ(LayerManager::getInstance()->getLayerType(), screen);
    }
    EXPECT_TRUE(missing.empty()) << missingList();
    // The road asks for music and effects, so the check above covers sounds too.
    using Kind = CocosDenshion::AudioCall::Kind;
    CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    EXPECT_FALSE(audio->getCalls(Kind::PLAY_MUSIC).empty());
    EXPECT_GT(audio->getCalls(Kind::PRELOAD_EFFECT).size(), 20u);
}

} // namespace
