#include "ConstantSpeedRotateTo.h"

ConstantSpeedRotateTo* ConstantSpeedRotateTo::create(float duration, float angle) {
    auto* action = new (std::nothrow) ConstantSpeedRotateTo();
    if (action != nullptr && action->initWithDuration(duration, angle, angle)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

void ConstantSpeedRotateTo::update(float time) {
    cocos2d::RotateTo::update(time);
}
