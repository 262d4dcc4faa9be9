/*
 * Scales x and y along the fifth power of elapsed time, so the scaling starts slowly and finishes
 * fast.
 */
#include "ConstantSpeedScaleTo.h"

#include "TwoPhaseCreate.h"

ConstantSpeedScaleTo* ConstantSpeedScaleTo::create(float duration, float scale) {
    return createAutoreleasedWith<ConstantSpeedScaleTo>(
        [&](ConstantSpeedScaleTo& action) { return action.initWithDuration(duration, scale); });
}

void ConstantSpeedScaleTo::update(float time) {
    if (_target == nullptr) {
        return;
    }
    // Halfway (time 0.5), eased is 0.03125, so only about 3% of the change has been applied.
    const float eased = time * time * time * time * time;
    _target->setScaleX(_startScaleX + _deltaX * eased);
    _target->setScaleY(_startScaleY + _deltaY * eased);
    // Z is set to its end value from the first step, without easing.
    _target->setScaleZ(_endScaleZ);
}
