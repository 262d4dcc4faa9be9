// A move-to that starts fast and slows down (square root of t); stackable like the engine's moves.
#pragma once

#include "cocos2d.h"

class QuickMoveTo : public cocos2d::MoveTo {
public:
    static QuickMoveTo* create(float duration, const cocos2d::Vec2& position);
    void update(float time) override;
};
