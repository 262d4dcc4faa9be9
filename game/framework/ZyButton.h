// The sprite button of every screen and dialog: a press effect chosen per button (opacity, scale
// up, scale down, grey shader, or a pressed frame) and a target/member-function callback when a
// touch that began inside is released inside. It keeps its own swallowing touch listener.
#pragma once

#include "cocos2d.h"

class ZyButton;

typedef void (cocos2d::Ref::*SEL_ZyButtonHandler)(ZyButton* button);
#define zybutton_selector(_SELECTOR) static_cast<SEL_ZyButtonHandler>(&_SELECTOR)

class ZyButton : public cocos2d::Sprite {
public:
    enum EffectType {
        EFFECT_OPACITY = 1,
        EFFECT_SCALE_UP = 2,
        EFFECT_SCALE_DOWN = 3,
        EFFECT_GREY = 4,
    };

    static ZyButton* create(const char* file);
    // pressed may be null; with it the press swaps frames instead of the effect.
    static ZyButton* createWithSpriteFrame(cocos2d::SpriteFrame* normal, cocos2d::SpriteFrame* pressed);
    static ZyButton* createWithSpriteFrameName(const char* normalName, const char* pressedName);

    ZyButton();
    ~ZyButton() override;

    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void registerTouchListener();

    void onEnter() override;
    void onExit() override;

    void setCallback(cocos2d::Ref* target, SEL_ZyButtonHandler selector);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setEffectType(int type) { m_effectType = type; }
    void setEffectValue(GLubyte value) { m_effectValue = value; }
    // The scale the effects return to; children keep their size.
    void setButtonScale(float scaleX, float scaleY);

    void showPressedEffect();
    void showNormalEffect();
    void setGrayShader(bool grey);
    void invokeCallback();

    bool isPressed() const { return m_pressed; }
    cocos2d::EventListenerTouchOneByOne* getTouchListener() const { return m_listener; }

private:
    bool initWithFrames(cocos2d::SpriteFrame* normal, cocos2d::SpriteFrame* pressed);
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
    SEL_ZyButtonHandler m_selector;
    float m_baseScaleX;
    float m_baseScaleY;
    cocos2d::SpriteFrame* m_normalFrame;
    cocos2d::SpriteFrame* m_pressedFrame;
};
