// The power shop: opened at z 222 when a power spend exceeds the power. Its refill countdown
// follows the level choice's rule; once power is 5 or more the refill clock stops.
#pragma once

#include "BaseDialogLayer.h"
#include "MessageDelegator.h"

#include <string>

class BuyPowerLayer : public BaseDialogLayer, public MessageDelegator {
public:
    static BuyPowerLayer* create();

    bool init(int unused) override;
    void onEnter() override;
    void onExit() override;
    void onMessage(int id) override;

    void onPowerTick(float dt);
    // Closes the dialog; ignored while it is already closing.
    void close();

    const std::string& getPowerCountdownText() const { return m_powerCountdownText; }

private:
    std::string m_powerCountdownText;
};
