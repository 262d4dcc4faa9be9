/*
 * Scales its target with square-root easing on X and Y, using ScaleTo's start and delta fields.
 */
#include "QuickSpeedScaleTo.h"

#include "TwoPhaseCreate.h"

#include <cmath>

QuickSpeedScaleTo* QuickSpeedScaleTo::create(float duration, float scale) {
    return createAutoreleasedWith<QuickSpeedScaleTo>(
        [&](QuickSpeedScaleTo& action) { return action.initWithDuration(duration, scale); });
}

void QuickSpeedScaleTo::update(float time) {
    if (_target == nullptr) {
        return;
    }
    // At time 0.64 the eased value is 0.8, so 80% of the scale change is done.
    const float eased = std::sqrt(time);
    _target->setScaleX(_startScaleX + _deltaX * eased);
    _target->setScaleY(_startScaleY + _deltaY * eased);
    // Z is not eased; it is set to its end value on every step.
    _target->setScaleZ(_endScaleZ);
}
