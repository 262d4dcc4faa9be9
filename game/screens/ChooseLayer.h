// Screen 3, the level choice. Entered with -1 (ordinary entry), 0 (back after a won level) or 1
// (on to the next level). Its power countdown ticks every second while the power label shows and
// refills power by device uptime.
#pragma once

#include "BaseLayer.h"

#include <string>

class ChooseLayer : public BaseLayer {
public:
    static ChooseLayer* create(int arg);

    ChooseLayer();
    virtual bool init(int arg);

    // Close and reopen the ad position "banner" (dialogs over the level choice hide it).
    static void hideBanner();
    static void showBanner();

    void onPowerTick(float dt);

    int getEntryArg() const { return m_entryArg; }
    const std::string& getPowerCountdownText() const { return m_powerCountdownText; }
    bool isPowerCountdownShown() const { return m_powerCountdownShown; }

    static constexpr float POWER_TICK_INTERVAL = 1.0f;

private:
    using BaseLayer::init;

    int m_entryArg;
    std::string m_powerCountdownText;
    bool m_powerCountdownShown;
};
