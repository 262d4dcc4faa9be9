/*
 * Gives a node-driving action its target and the standard per-frame hooks, and adds two concrete
 * actions built on them. The base class stores the target in startWithTarget and clears it in
 * stop. Its default clone, reverse, step and update only log, and its isDone reports finished at
 * once. Speed owns an inner interval action and scales each frame's time before passing it on.
 * Follow is the other concrete action. Each frame, it moves its target so that a followed node
 * stays at the window's centre, clamped so the view does not leave an optional world rectangle.
 */
#include "2d/Action.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "base/Director.h"

namespace cocos2d {

// An action starts with no target and with INVALID_TAG, so a lookup by tag cannot match it until a
// tag is set.
Action::Action() : _originalTarget(nullptr), _target(nullptr), _tag(Action::INVALID_TAG), _flags(0) {}

Action::~Action() {}

std::string Action::description() const {
    return "<Action | Tag = " + std::to_string(_tag) + ">";
}

// Logs and returns nullptr, so a caller copying a class that does not override this must handle a
// null result.
Action* Action::clone() const {
    CCLOG("Action::clone: this action class does not copy itself");
    return nullptr;
}

Action* Action::reverse() const {
    CCLOG("Action::reverse: this action class has no reverse");
    return nullptr;
}

// Sets both targets, while stop clears only _target, so _originalTarget still names the node after
// the action has stopped.
void Action::startWithTarget(Node* aTarget) {
    _originalTarget = _target = aTarget;
}

void Action::stop() {
    _target = nullptr;
}

// The base action has no duration of its own, so it counts as finished at once.
bool Action::isDone() const {
    return true;
}

void Action::step(float dt) {
    CC_UNUSED_PARAM(dt);
    CCLOG("Action::step: override me");
}

void Action::update(float time) {
    CC_UNUSED_PARAM(time);
    CCLOG("Action::update: override me");
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    CCLOG("FiniteTimeAction::reverse: this action class has no reverse");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::clone() const {
    CCLOG("FiniteTimeAction::clone: this action class does not copy itself");
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Speed

Speed::Speed() : _speed(0.0), _innerAction(nullptr) {}

// Balances the retain taken in initWithAction or setInnerAction, so Speed owns one reference to
// its inner action.
Speed::~Speed() {
    CC_SAFE_RELEASE(_innerAction);
}

// When the action is null, init fails, the object is deleted and nullptr is returned; on success
// the result is autoreleased.
Speed* Speed::create(ActionInterval* action, float speed) {
    Speed* ret = new (std::nothrow) Speed();
    if (ret && ret->initWithAction(action, speed)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (action == nullptr)
        return false;
    action->retain();
    _innerAction = action;
    _speed = speed;
    return true;
}

Speed* Speed::clone() const {
    if (_innerAction)
        return Speed::create(_innerAction->clone(), _speed);
    return nullptr;
}

void Speed::startWithTarget(Node* target) {
    if (target && _innerAction) {
        Action::startWithTarget(target);
        _innerAction->startWithTarget(target);
    }
}

void Speed::stop() {
    if (_innerAction)
        _innerAction->stop();
    Action::stop();
}

// Scales the elapsed time before the inner action sees it: with _speed 2 and a frame dt of 0.016,
// the inner action advances by 0.032.
void Speed::step(float dt) {
    _innerAction->step(dt * _speed);
}

bool Speed::isDone() const {
    return _innerAction->isDone();
}

Speed* Speed::reverse() const {
    if (_innerAction)
        return Speed::create(_innerAction->reverse(), _speed);
    return nullptr;
}

// Does nothing when the same action is passed again; otherwise it retains the new action (nullptr
// allowed) and releases the old one.
void Speed::setInnerAction(ActionInterval* action) {
    if (_innerAction != action) {
        CC_SAFE_RETAIN(action);
        CC_SAFE_RELEASE(_innerAction);
        _innerAction = action;
    }
}

// ---------------------------------------------------------------------------------------------
// Follow

Follow::Follow()
    : _followedNode(nullptr), _boundarySet(false), _boundaryFullyCovered(false), _leftBoundary(0.0),
      _rightBoundary(0.0), _topBoundary(0.0), _bottomBoundary(0.0) {}

Follow::~Follow() {
    CC_SAFE_RELEASE(_followedNode);
}

Follow* Follow::create(Node* followedNode, const Rect& rect) {
    Follow* follow = new (std::nothrow) Follow();
    if (follow && follow->initWithTarget(followedNode, rect)) {
        follow->autorelease();
        return follow;
    }
    delete follow;
    return nullptr;
}

Follow* Follow::clone() const {
    return Follow::create(_followedNode, _worldRect);
}

Follow* Follow::reverse() const {
    return clone();
}

bool Follow::initWithTarget(Node* followedNode, const Rect& rect) {
    if (followedNode == nullptr)
        return false;
    followedNode->retain();
    _followedNode = followedNode;
    _worldRect = rect;
    // A Rect::ZERO rect means no bounds, and step then centres the followed node without clamping.
    _boundarySet = !rect.equals(Rect::ZERO);
    _boundaryFullyCovered = false;

    Size winSize = Director::getInstance()->getWinSize();
    _fullScreenSize.set(winSize.width, winSize.height);
    _halfScreenSize = _fullScreenSize * 0.5f;

    if (_boundarySet) {
        // Example with a 480x320 window and rect (0,0,960,640): left = -480, right = 0, bottom =
        // -320, top = 0, so the target's x stays in [-480, 0] and its y in [-320, 0].
        _leftBoundary = -((rect.origin.x + rect.size.width) - _fullScreenSize.x);
        _rightBoundary = -rect.origin.x;
        _topBoundary = -rect.origin.y;
        _bottomBoundary = -((rect.origin.y + rect.size.height) - _fullScreenSize.y);
        // A rect narrower than the window gives left > right, and both collapse to their midpoint.
        // For a width of 240 in a 480 window, left is 240 and right is 0, so both become 120.
        if (_rightBoundary < _leftBoundary)
            _rightBoundary = _leftBoundary = (_leftBoundary + _rightBoundary) / 2;
        if (_topBoundary < _bottomBoundary)
            _topBoundary = _bottomBoundary = (_topBoundary + _bottomBoundary) / 2;
        // When both axes have collapsed, the clamp would always give the same point, so step skips
        // moving the target.
        if ((_topBoundary == _bottomBoundary) && (_leftBoundary == _rightBoundary))
            _boundaryFullyCovered = true;
    }
    return true;
}

void Follow::step(float dt) {
    CC_UNUSED_PARAM(dt);
    if (_boundarySet) {
        if (_boundaryFullyCovered)
            return;
        // Half the window minus the node's position puts the node at the screen centre. With a
        // 480x320 window, a node at (100,100) gives (140,60), which the bounds example above
        // clamps to (0,0).
        Vec2 tempPos = _halfScreenSize - _followedNode->getPosition();
        _target->setPosition(std::min(std::max(tempPos.x, _leftBoundary), _rightBoundary),
                             std::min(std::max(tempPos.y, _bottomBoundary), _topBoundary));
    } else {
        _target->setPosition(_halfScreenSize - _followedNode->getPosition());
    }
}

// Follow has no duration; it keeps running until the followed node is no longer running.
bool Follow::isDone() const {
    return !_followedNode->isRunning();
}

void Follow::stop() {
    _target = nullptr;
    Action::stop();
}

} // namespace cocos2d
