// A sprite button that reports the touch-down at once and the click at release, wherever the touch
// ends; receivers tell a long press from a tap by the two events. Press effects as ZyButton's,
// except that type 4 is opacity 200.
#pragma once

#include "cocos2d.h"

class ZyLongClickButton;

typedef void (cocos2d::Ref::*SEL_ZyLongClickHandler)(ZyLongClickButton* button);
#define zylongclick_selector(_SELECTOR) static_cast<SEL_ZyLongClickHandler>(&_SELECTOR)

class ZyLongClickButton : public cocos2d::Sprite {
public:
    static ZyLongClickButton* create(const char* file);

    ZyLongClickButton();

    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void registerTouchListener();

    void onEnter() override;
    void onExit() override;

    void setTouchDownCallback(cocos2d::Ref* target, SEL_ZyLongClickHandler selector);
    void setClickCallback(cocos2d::Ref* target, SEL_ZyLongClickHandler selector);
    void setEffectType(int type) { m_effectType = type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    void setTouchEnabled(bool enabled);

    void showPressedEffect();
    void showNormalEffect();

private:
    bool isInside(cocos2d::Touch* touch) const;
    void removeTouchListener();

    GLubyte m_effectValue;
    int m_effectType;
    bool m_pressed;
    bool m_enabled;
    bool m_touchEnabled;
    int m_touchPriority;
    cocos2d::EventListenerTouchOneByOne* m_listener;
    cocos2d::Ref* m_target;
    SEL_ZyLongClickHandler m_touchDownSelector;
    SEL_ZyLongClickHandler m_clickSelector;
    float m_baseScaleX;
    float m_baseScaleY;
};
