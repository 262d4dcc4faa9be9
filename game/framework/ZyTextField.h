// A one-line text input that opens the keyboard when tapped inside its touch area and closes it
// when a touch lands outside. The area is the touch size placed around the node-space origin by
// the anchor point.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"

#include <string>

class ZyTextField : public cocos2d::TextFieldTTF, public TouchListener {
public:
    static ZyTextField* create(const std::string& text, const std::string& fontName, float fontSize);

    ZyTextField();

    virtual cocos2d::Size getTouchSize();
    virtual void setTouchSize(const cocos2d::Size& size);

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

private:
    bool isInTouchArea(cocos2d::Touch* touch) const;

    cocos2d::Size m_touchSize;
};
