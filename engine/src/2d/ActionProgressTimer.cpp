/*
 * Animates a ProgressTimer's percentage linearly over the action's duration. Both classes set
 * _from + (_to - _from) * time in update. ProgressTo reads _from from the timer when it starts,
 * while ProgressFromTo fixes it at creation. On a target that is not a ProgressTimer, update
 * changes nothing.
 */
#include "2d/ActionProgressTimer.h"

#include "2d/ProgressTimer.h"

namespace cocos2d {

ProgressTo* ProgressTo::create(float duration, float percent) {
    ProgressTo* progressTo = new (std::nothrow) ProgressTo();
    if (progressTo && progressTo->initWithDuration(duration, percent)) {
        progressTo->autorelease();
        return progressTo;
    }
    // Reached when allocation or init fails; deleting null is a no-op.
    delete progressTo;
    return nullptr;
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const {
    return ProgressTo::create(_duration, _to);
}

// There is no reverse, because the start value comes from the target only when the action starts.
ProgressTo* ProgressTo::reverse() const {
    CCLOG("ProgressTo has no reverse");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // For any other target _from is left as it was, and update changes nothing either.
    if (auto timer = dynamic_cast<ProgressTimer*>(target))
        _from = timer->getPercentage();
}

void ProgressTo::update(float time) {
    if (auto timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    ProgressFromTo* progressFromTo = new (std::nothrow) ProgressFromTo();
    if (progressFromTo && progressFromTo->initWithDuration(duration, fromPercentage, toPercentage)) {
        progressFromTo->autorelease();
        return progressFromTo;
    }
    delete progressFromTo;
    return nullptr;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    _to = toPercentage;
    _from = fromPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return ProgressFromTo::create(_duration, _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    // Swaps the endpoints: 20→80 reverses to 80→20.
    return ProgressFromTo::create(_duration, _to, _from);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
}

void ProgressFromTo::update(float time) {
    if (auto timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

} // namespace cocos2d
