// What the game's two sprite buttons (ZyButton, ZyLongClickButton) share: the press-effect settings,
// the enabled flags, their own swallowing one-by-one touch listener (began, moved and ended bound to
// the four virtual operations below, registered while the button runs and touch is enabled), the
// strictly-inside test and the press looks 1 to 3.
#pragma once

#include "cocos2d.h"

class ZySpriteButton : public cocos2d::Sprite {
public:
    enum EffectType {
        EFFECT_OPACITY = 1,
        EFFECT_SCALE_UP = 2,
        EFFECT_SCALE_DOWN = 3,
        EFFECT_GREY = 4,
    };

    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) = 0;
    virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) = 0;
    virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) = 0;
    // Replaces the listener by a new one.
    virtual void registerTouchListener();

    void onEnter() override;
    void onExit() override;

    void setEffectType(int type) { m_effectType = type; }
    void setEffectValue(GLubyte value) { m_effectValue = value; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    bool isPressed() const { return m_pressed; }
    cocos2d::EventListenerTouchOneByOne* getTouchListener() const { return m_listener; }

protected:
    ZySpriteButton();

    // The touch in node space lies strictly inside (0, 0)-(content width, content height).
    bool isInside(cocos2d::Touch* touch) const;
    void removeTouchListener();
    // The pressed and normal looks of effect types 1 to 3; false (nothing done) for other types.
    bool showPressedLook();
    bool showNormalLook();

    GLubyte m_effectValue;
    int m_effectType;
    bool m_pressed;
    bool m_enabled;
    bool m_touchEnabled;
    int m_touchPriority;
    cocos2d::EventListenerTouchOneByOne* m_listener;
    cocos2d::Ref* m_target;
    float m_baseScaleX;
    float m_baseScaleY;
};
