// Screen 0, the first screen after start-up: the logo over the whole screen and the splash ad,
// while the armature files that the menus and the battle share load one per tick; on the tick
// after the last file it moves on to the main menu by itself.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class LogoLayer : public cocos2d::Layer {
public:
    CREATE_FUNC(LogoLayer);

    LogoLayer();
    bool init() override;
    void onPreloadTick(float dt);

    static constexpr float PRELOAD_INTERVAL = 0.05f;
    // The armature files shared by the menus and the battle, in their loading order (a battle
    // entered without the logo screen loads them itself).
    static std::vector<std::string> sharedArmatureFiles();

    const std::vector<std::string>& getPreloadList() const { return m_preloadList; }
    std::size_t getPreloadIndex() const { return m_preloadIndex; }

private:
    std::vector<std::string> m_preloadList;
    std::size_t m_preloadIndex;
};
