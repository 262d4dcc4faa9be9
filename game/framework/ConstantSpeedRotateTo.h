// A rotate-to at constant speed, the same angle on x and y.
#pragma once

#include "cocos2d.h"

class ConstantSpeedRotateTo : public cocos2d::RotateTo {
public:
    static ConstantSpeedRotateTo* create(float duration, float angle);
    void update(float time) override;
};
