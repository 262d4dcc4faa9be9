// A plain text panel with the identity of the device and the app, for support staff. The redeem-code
// dialog opens it when the hidden access code is entered; its "Close" entry removes it.
#pragma once

#include "cocos2d.h"

#include <string>

class AppInfoLayer : public cocos2d::Layer {
public:
    // The panel's tag on the running scene: the hidden access code's number.
    static constexpr int TAG = 58475847;
    static constexpr int Z_ORDER = 10000;
    static constexpr float SIZE = 400;

    CREATE_FUNC(AppInfoLayer);

    bool init() override;

    // Puts the panel on the running scene above everything, unless one is shown already.
    static void show(AppInfoLayer* panel);
    void close(cocos2d::Ref* sender);

    // One "name: value" line per identity field.
    static std::string identityText();
};
