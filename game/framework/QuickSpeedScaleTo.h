// A scale-to that starts fast and slows down (square root of t).
#pragma once

#include "cocos2d.h"

class QuickSpeedScaleTo : public cocos2d::ScaleTo {
public:
    static QuickSpeedScaleTo* create(float duration, float scale);
    void update(float time) override;
};
