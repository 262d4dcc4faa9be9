// A fresh game world for the screen tests (the framework fixture) with a level table of six
// chapters, stand-in pictures for the sprite frames the screens ask for (the art of the built
// resource set is checked by the golden images) and taps on nodes where the player sees them.
#pragma once

#include "framework/FrameworkFixture.h"

#include "cocos2d.h"

#include <string>
#include <vector>

namespace screentest {

class ScreenTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "Config/GameLevel.csv" with every level of the six chapters: mode 0 but for the listed
    // levels, reward list 10|5|7, reward currency 0 (pig coins for the listed levels).
    struct LevelRow {
        int id;
        int mode;
        int currency;
        std::string towers;  // "1|2"
        int newTower;        // -1 none
        int entryPrice;
    };
    void writeLevels(const std::vector<LevelRow>& special = {});
    // Every sprite frame name asked for gets a stand-in of this size (100 x 60 unless told).
    void standInFrame(const std::string& name, float width = 100, float height = 60);
    void standInFrames(const std::vector<std::string>& names, float width = 100, float height = 60);

    template <typename T>
    T* currentScreen() {
        return dynamic_cast<T*>(LayerManager_current());
    }
    static cocos2d::Layer* LayerManager_current();
    // Switches to the screen and runs the frame in which its scene enters.
    void enterScreen(int id, int arg);

    cocos2d::Texture2D* standInTexture();

    // The node's box in the screen's space, and whether two boxes share more than an edge.
    static cocos2d::Rect worldRect(cocos2d::Node* node);
    static bool overlap(const cocos2d::Rect& a, const cocos2d::Rect& b);
    std::vector<std::string> effectsPlayed() const;

private:
    cocos2d::Texture2D* m_texture = nullptr;
};

} // namespace screentest
