// The escort-failure dialog (the battle adds it at z 165 with the battle pause on) when monsters
// have used up the escorted character's life: revive it for gems, or for free after a rewarded
// video; after a five-second countdown a close button gives up, and the level is lost as usual.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"

class ZyButton;

class ProtegeGameOverLayer : public cocos2d::Layer, public TouchListener {
public:
    enum ButtonTag { TAG_GEMS = 2, TAG_VIDEO = 3, TAG_GIVE_UP = 5 };
    static constexpr int COUNTDOWN_SECONDS = 5;
    // The escorted character's life after each way of continuing.
    static constexpr int LIFE_AFTER_GEMS = 10;
    static constexpr int LIFE_AFTER_VIDEO = 1;
    static constexpr const char* VIDEO_POSITION = "level_fail_mfzs";

    static ProtegeGameOverLayer* create();

    ProtegeGameOverLayer();
    ~ProtegeGameOverLayer() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onButton(ZyButton* button);

    void onCountdownTick(float dt);
    void onVideoResult(int status, int result);

    int getCountdown() const { return m_countdown; }
    bool isWaiting() const { return m_waiting; }

private:
    void revive(int life);

    bool m_waiting;
    int m_countdown;
    cocos2d::Label* m_countdownLabel;
    cocos2d::EventListenerCustom* m_shopClosedListener;
};
