// Base of most full screens and panels: a DelegatorLayer with the touch mixin. It registers no
// touch listener itself; subclasses call addTouchListener when they want touches.
#pragma once

#include "DelegatorLayer.h"
#include "TouchListener.h"

class BaseLayer : public DelegatorLayer, public TouchListener {
public:
    // Both bases declare the touch handlers; these answer for both.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
};
