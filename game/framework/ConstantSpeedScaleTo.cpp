#include "ConstantSpeedScaleTo.h"

ConstantSpeedScaleTo* ConstantSpeedScaleTo::create(float duration, float scale) {
    auto* action = new (std::nothrow) ConstantSpeedScaleTo();
    if (action != nullptr && action->initWithDuration(duration, scale)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

void ConstantSpeedScaleTo::update(float time) {
    if (_target == nullptr) {
        return;
    }
    const float eased = time * time * time * time * time;
    _target->setScaleX(_startScaleX + _deltaX * eased);
    _target->setScaleY(_startScaleY + _deltaY * eased);
    _target->setScaleZ(_endScaleZ);
}
