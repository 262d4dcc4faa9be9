// A scale-to that starts slowly and ends fast (t to the fifth power).
#pragma once

#include "cocos2d.h"

class ConstantSpeedScaleTo : public cocos2d::ScaleTo {
public:
    static ConstantSpeedScaleTo* create(float duration, float scale);
    void update(float time) override;
};
