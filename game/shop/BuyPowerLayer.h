// The power dialog: three offers (3 power for gems, 5 power for a priced item, 1 power for a
// rewarded video) and, while power is below 5 at opening, the countdown to the next free point,
// which it advances itself while it is open. Opened by the level choice's power button and by a
// power spend that falls short.
#pragma once

#include "BaseDialogLayer.h"
#include "MessageDelegator.h"
#include "TouchListener.h"

#include "cocos2d.h"

class ZyButton;

class BuyPowerLayer : public BaseDialogLayer, public TouchListener, public MessageDelegator {
public:
    static constexpr int CLOSE_TAG = 3;
    static constexpr int BUY_TAG = 4;
    static constexpr int GEM_OFFER_TAG = 5;
    static constexpr int VIDEO_TAG = 6;
    static const char* const VIDEO_POSITION;

    static BuyPowerLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onMessage(int id) override;

    void onButton(ZyButton* sender);
    void onPayResult(int result, int tag, int payType);
    void onVideoResult(int status, int result);
    void tickRefill(float dt);

    // Null when power was 5 or more at opening.
    cocos2d::Label* getCountdownLabel() const { return m_countdown; }
    ZyButton* getBuyButton() const { return m_buyButton; }

private:
    ZyButton* addOffer(const char* frame, float x, int tag);
    void addDecoration(const char* frame, const cocos2d::Vec2& position);
    void close();
    void stopCountdown();

    ZyButton* m_buyButton;
    cocos2d::Label* m_countdown;
    cocos2d::Sprite* m_rightLabel;
};
