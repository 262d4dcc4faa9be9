/*
 * Creates a rotate-to that aims x and y at the same angle; each step is cocos2d's own RotateTo
 * update, unchanged.
 */
#include "ConstantSpeedRotateTo.h"

#include "TwoPhaseCreate.h"

ConstantSpeedRotateTo* ConstantSpeedRotateTo::create(float duration, float angle) {
    return createAutoreleasedWith<ConstantSpeedRotateTo>(
        [&](ConstantSpeedRotateTo& action) { return action.initWithDuration(duration, angle, angle); });
}

void ConstantSpeedRotateTo::update(float time) {
    cocos2d::RotateTo::update(time);
}
