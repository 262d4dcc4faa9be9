// The cover of the battle scene while it builds itself (the battle adds it at z 4, tag 123): an
// opaque black screen, the looping loading animation and one tip drawn from "strings/tips.xml".
#pragma once

#include "cocos2d.h"

#include <string>

class LoadingLayer : public cocos2d::Layer {
public:
    static constexpr int TIP_COUNT = 30;
    static constexpr int CONTENT_Z = 23;

    static LoadingLayer* create();

    bool init() override;

    const std::string& getTip() const { return m_tip; }

private:
    std::string m_tip;
};
