// The sprite button of every screen and dialog: a press effect chosen per button (opacity, scale
// up, scale down, grey shader, or a pressed frame) and a target/member-function callback when a
// touch that began inside is released inside. It keeps its own swallowing touch listener.
#pragma once

#include "ZySpriteButton.h"

#include "cocos2d.h"

class ZyButton;

typedef void (cocos2d::Ref::*SEL_ZyButtonHandler)(ZyButton* button);
#define zybutton_selector(_SELECTOR) static_cast<SEL_ZyButtonHandler>(&_SELECTOR)

class ZyButton : public ZySpriteButton {
public:
    static ZyButton* create(const char* file);
    // pressed may be null; with it the press swaps frames instead of the effect.
    static ZyButton* createWithSpriteFrame(cocos2d::SpriteFrame* normal, cocos2d::SpriteFrame* pressed);
    static ZyButton* createWithSpriteFrameName(const char* normalName, const char* pressedName);

    ZyButton();
    ~ZyButton() override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void setCallback(cocos2d::Ref* target, SEL_ZyButtonHandler selector);
    // Stored; a running button registers its listener again (the value does not reach the dispatcher).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // The scale the effects return to; children keep their size.
    void setButtonScale(float scaleX, float scaleY);

    void showPressedEffect();
    void showNormalEffect();
    void setGrayShader(bool grey);
    void invokeCallback();

private:
    bool initWithFrames(cocos2d::SpriteFrame* normal, cocos2d::SpriteFrame* pressed);

    SEL_ZyButtonHandler m_selector;
    cocos2d::SpriteFrame* m_normalFrame;
    cocos2d::SpriteFrame* m_pressedFrame;
};
