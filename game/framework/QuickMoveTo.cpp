/*
 * Moves its target with square-root easing on top of MoveTo's start and delta fields. Each step
 * re-bases the start on how far the target moved since the last step.
 */
#include "QuickMoveTo.h"

#include "TwoPhaseCreate.h"

#include <cmath>

USING_NS_CC;

QuickMoveTo* QuickMoveTo::create(float duration, const Vec2& position) {
    return createAutoreleasedWith<QuickMoveTo>(
        [&](QuickMoveTo& action) { return action.initWithDuration(duration, position); });
}

void QuickMoveTo::update(float time) {
    if (_target == nullptr) {
        return;
    }
    // Movement that other actions gave the target since the last step is kept.
    const Vec3 current = _target->getPosition3D();
    // Without this shift, another action moving the same target would be undone by the next step.
    _startPosition = _startPosition + (current - _previousPosition);
    // At a quarter of the duration, sqrt(0.25) = 0.5, so the target has already covered half of
    // the delta.
    const Vec3 position = _startPosition + _positionDelta * std::sqrt(time);
    _target->setPosition3D(position);
    _previousPosition = position;
}
