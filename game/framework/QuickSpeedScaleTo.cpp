#include "QuickSpeedScaleTo.h"

#include <cmath>

QuickSpeedScaleTo* QuickSpeedScaleTo::create(float duration, float scale) {
    auto* action = new (std::nothrow) QuickSpeedScaleTo();
    if (action != nullptr && action->initWithDuration(duration, scale)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

void QuickSpeedScaleTo::update(float time) {
    if (_target == nullptr) {
        return;
    }
    const float eased = std::sqrt(time);
    _target->setScaleX(_startScaleX + _deltaX * eased);
    _target->setScaleY(_startScaleY + _deltaY * eased);
    _target->setScaleZ(_endScaleZ);
}
