// A sprite button that reports the touch-down at once and the click at release, wherever the touch
// ends; receivers tell a long press from a tap by the two events. Press effects as ZyButton's,
// except that type 4 is opacity 200.
#pragma once

#include "ZySpriteButton.h"

#include "cocos2d.h"

class ZyLongClickButton;

typedef void (cocos2d::Ref::*SEL_ZyLongClickHandler)(ZyLongClickButton* button);
#define zylongclick_selector(_SELECTOR) static_cast<SEL_ZyLongClickHandler>(&_SELECTOR)

class ZyLongClickButton : public ZySpriteButton {
public:
    static ZyLongClickButton* create(const char* file);

    ZyLongClickButton();

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Both callbacks go to one target: the last one given.
    void setTouchDownCallback(cocos2d::Ref* target, SEL_ZyLongClickHandler selector);
    void setClickCallback(cocos2d::Ref* target, SEL_ZyLongClickHandler selector);

    void showPressedEffect();
    void showNormalEffect();

private:
    void callBack(SEL_ZyLongClickHandler selector);

    SEL_ZyLongClickHandler m_touchDownSelector;
    SEL_ZyLongClickHandler m_clickSelector;
};
