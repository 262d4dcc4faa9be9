// Screen 1, the animated title screen. The play area in the middle opens the level choice while
// the user agreement is not refused ("agree" not 0); small buttons open the settings, the login
// award, the redeem code (channels in audit only) and the activity page. A tenth of a second after
// the first menu of a run it checks the day: a new day opens the free lottery spin and the login
// award. The back key quits the game.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <cstdint>

class ZyButton;

class MainLayer : public cocos2d::Layer, public TouchListener {
public:
    CREATE_FUNC(MainLayer);

    enum ButtonTag {
        TAG_SETTINGS = 200,
        TAG_LOGIN_AWARD = 300,
        TAG_REDEEM = 400,
        TAG_ACTIVITY = 600,
        TAG_PLATFORM_LOGIN = 999,
    };
    static constexpr int LOGIN_RED_POINT_TAG = 11;
    static constexpr int NETWORK_TIP_TAG = 100;
    // Presses closer together than this are dropped.
    static constexpr std::uint32_t BUTTON_GAP_MILLIS = 300;

    MainLayer();
    ~MainLayer() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

    void onButton(ZyButton* button);
    void checkDay(float dt);
    void watchLoginAward(float dt);
    void showNetworkTip();

    const cocos2d::Rect& getPlayArea() const { return m_playArea; }
    // The next menu counts as the first of the run again (tests).
    static void resetFirstDisplay();

private:
    bool isInPlayArea(cocos2d::Touch* touch) const;
    void showPlayLook(bool pressed);
    void startGame();
    void addTitleArmatures();
    void moveNewLevelBadge();
    void addNoticeStrip();
    void addLoginRedPoint();

    cocos2d::Rect m_playArea;
    cocostudio::Armature* m_playNormal;
    cocostudio::Armature* m_playPressed;
    cocos2d::EventListenerKeyboard* m_keyboardListener;
    std::uint32_t m_lastPressMillis;

    static bool s_dayChecked;
};
