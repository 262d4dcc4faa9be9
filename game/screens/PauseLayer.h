// The battle's pause menu (the battle adds it at z 160 with the dialog pause on): resume, restart
// and back to the level choice. From level 104 on its restart button opens the upgrade menu
// instead. Effects and music pause while it is open.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

class ZyButton;

class PauseLayer : public BaseDialogLayer, public TouchListener {
public:
    enum ButtonTag { TAG_RESUME = 1, TAG_RESTART = 2, TAG_BACK = 3 };
    // From this highest level on, restart opens the upgrade menu.
    static constexpr int UPGRADE_MENU_FROM_LEVEL = 104;
    static constexpr int UPGRADE_MENU_Z = 160;
    // The battle HUD's nodes that resume restores.
    static constexpr int HUD_TAG = 1;
    static constexpr int HUD_PAUSE_BUTTON_TAG = 103;
    static constexpr int HUD_PAUSED_PICTURE_TAG = 223;

    static PauseLayer* create();

    void onEnter() override;
    void onExit() override;
    virtual bool init();
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onButton(ZyButton* button);

private:
    bool init(int unused) override;
};
