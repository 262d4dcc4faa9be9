// The key dialog: three lottery keys for a rewarded video, five times a day. Opened when a key
// spend falls short.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include "cocos2d.h"

class ZyButton;

class BuyKeyLayer : public BaseDialogLayer, public TouchListener {
public:
    static constexpr int CLOSE_TAG = 1;
    static constexpr int FREE_TAG = 2;
    static const char* const COUNTER_KEY;
    static const char* const VIDEO_POSITION;

    static BuyKeyLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void onButton(ZyButton* sender);
    void onVideoResult(int status, int result);

private:
};
