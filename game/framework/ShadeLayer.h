// An invisible layer that swallows every touch while the game waits (a purchase, a redeem request,
// a scene build). Callers add it over the running screen and remove it when the wait is over.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"

class ShadeLayer : public cocos2d::LayerColor, public TouchListener {
public:
    static ShadeLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Both bases declare the began handler; every touch is claimed.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
};
