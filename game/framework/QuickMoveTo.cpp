#include "QuickMoveTo.h"

#include <cmath>

USING_NS_CC;

QuickMoveTo* QuickMoveTo::create(float duration, const Vec2& position) {
    auto* action = new (std::nothrow) QuickMoveTo();
    if (action != nullptr && action->initWithDuration(duration, position)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

void QuickMoveTo::update(float time) {
    if (_target == nullptr) {
        return;
    }
    // Movement that other actions gave the target since the last step is kept.
    const Vec3 current = _target->getPosition3D();
    _startPosition = _startPosition + (current - _previousPosition);
    const Vec3 position = _startPosition + _positionDelta * std::sqrt(time);
    _target->setPosition3D(position);
    _previousPosition = position;
}
