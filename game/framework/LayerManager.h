// Switches the game between its full screens by id: builds the screen's layer, puts it alone into
// a new scene (z 1, tag 22) and has the Director replace the running scene. Entering a battle
// applies the level's entry rule (power, or the price of a gift-box level) first.
#pragma once

#include "cocos2d.h"

#include <functional>

class LayerManager {
public:
    enum ScreenId {
        SCREEN_LOGO = 0,
        SCREEN_MAIN = 1,
        SCREEN_SELECT = 2,
        SCREEN_CHOOSE = 3,
        SCREEN_BATTLE = 4,
        SCREEN_EMPTY = 7,
    };
    // The screen layer's place in its scene.
    static constexpr int SCREEN_Z_ORDER = 1;
    static constexpr int SCREEN_TAG = 22;

    static LayerManager* getInstance();

    virtual ~LayerManager() = default;
    virtual int getLayerType();
    virtual void setLayerType(int type);

    // 1 when the running scene was replaced, 0 when the id is unknown, the entry rule refused or
    // the screen could not be built (nothing changes then).
    int changeLayer(int id, int arg);
    int showChooseLayer();
    int restartLevel();
    int backToChoose();
    // The current screen's layer; null before the first switch. It stays alive until the next
    // switch, also when another scene has replaced its own.
    cocos2d::Layer* getCurrentLayer() const { return m_currentLayer; }

    // Test hook: builds the screen instead of the screen classes (null = the screen's init failed).
    using ScreenBuilder = std::function<cocos2d::Layer*(int id, int arg)>;
    void setScreenBuilder(ScreenBuilder builder) { m_screenBuilder = std::move(builder); }
    // Back to the state at process start (tests).
    void reset();

private:
    LayerManager() = default;

    bool passBattleEntryRule();
    cocos2d::Layer* buildScreen(int id, int arg);

    int m_layerType = 0;
    cocos2d::Layer* m_currentLayer = nullptr;
    ScreenBuilder m_screenBuilder;
};
