// The battle's upgrade menu, opened from the pause menu's restart button once level 104 is
// unlocked (and by the pause-time gift dialogs): tower research and the hero screen over the
// paused battle, restart, and back to the level choice through its close button.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

class ZyButton;

class UpgradeMenuLayer : public BaseDialogLayer, public TouchListener {
public:
    enum ButtonTag { TAG_RESEARCH = 1, TAG_HEROES = 2, TAG_RESTART = 3, TAG_BACK = 4 };
    static constexpr int SCREEN_Z = 2;

    static UpgradeMenuLayer* create();

    void onEnter() override;
    void onExit() override;
    virtual bool init();
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onButton(ZyButton* button);

private:
    bool init(int unused) override;
};
