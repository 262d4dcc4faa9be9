/*
 * Flies the boomerang on half an ellipse from its start point out to the throw distance and back.
 * start clears the hit list and calls aim, which fixes the axis, start point and heading. After
 * that, each step moves the long-axis position by a fixed amount, flips the step at the far end
 * and calls stop at the near end, which hands control back to the tower.
 */
#include "BulletBoomerang.h"

#include "BaseFort.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

BulletBoomerang::BulletBoomerang()
    : _active(0), _axis(0), _range(0), _along(0), _alongStep(0), _heading(0), _tower(nullptr) {}

void BulletBoomerang::initView() {
    _active = 0;
    _axis = 0;
    _range = 0;
    _alongStep = 0;
    _along = 0;
    _heading = 0;
    _tower = nullptr;
    _armature = addArmature("huixuanbiao", _animationName, false);
    setLevel(_level);
    takeHitRectFromArmature();
    if (_armature) {
        _armature->setScale(0.8f);
    }
}

void BulletBoomerang::setLevel(int level) {
    _level = level;
    if (_armature) {
        _armature->setScale(level == 1 ? 0.8f : (level == 2 ? 0.9f : 1.0f));
    }
}

void BulletBoomerang::setTarget(BaseItems* target) {
    _target = target;
    if (target) {
        _targetPoint = target->getPosition();
    }
}

void BulletBoomerang::start() {
    _active = 1;
    _hitList.clear();
    setVisible(true);
    aim();
}

void BulletBoomerang::aim() {
    _axis = _range;
    _startPoint = getPosition();
    const Vec2 toTarget = _targetPoint - _startPoint;
    _heading = std::atan2(toTarget.y, toTarget.x);
    _alongStep = ALONG_STEP;
    // The flight begins at the near end of the axis. For example, range 210 gives a half axis of
    // 105, so along starts at -105, where flightPoint gives exactly the start point.
    _along = -_axis / 2;
}

Vec2 BulletBoomerang::ellipsePoint(float t) const {
    const float a = _axis / 2;
    // b2 is the square of the half short axis: a² less (0.9a)², that is 0.19a². With a = 105 the
    // curve runs about 45.8 points off the axis at t = 0.
    const float b2 = a * a - (SHORT_AXIS_FACTOR * a) * (SHORT_AXIS_FACTOR * a);
    // Rounding can put t a hair beyond the axis' end; the flight is then on the axis.
    const float share = a > 0 ? std::max(0.0f, 1.0f - t * t / (a * a)) : 0.0f;
    float y = std::sqrt(share * b2);
    if (_alongStep < 0) {
        y = -y;
    }
    // Rotating about (-a, 0) keeps the near end fixed. Once flightPoint adds half the axis, the
    // near end sits on the start point and the far end lies a whole axis away along the heading.
    return Vec2(t, y).rotateByAngle(Vec2(-a, 0), _heading);
}

Vec2 BulletBoomerang::flightPoint(float t) const {
    return _startPoint + Vec2(_axis / 2, 0) + ellipsePoint(t);
}

void BulletBoomerang::step() {
    if (!isVisible()) {
        return;
    }
    const float a = _axis / 2;
    const float next = _along + _alongStep;
    if (next <= -a) {
        stop();
    } else if (next > a) {
        const float oldStep = _alongStep;
        _alongStep = -_alongStep;
        _along -= oldStep;
        setPosition(flightPoint(_along));
    } else {
        _along = next;
        setPosition(flightPoint(next));
    }
}

void BulletBoomerang::stop() {
    _active = 0;
    setVisible(false);
    setPosition(_startPoint);
    _hitList.clear();
    if (_tower) {
        _tower->reback();
    }
}

int BulletBoomerang::getActive() {
    return _active;
}
void BulletBoomerang::setActive(int active) {
    _active = active;
}
