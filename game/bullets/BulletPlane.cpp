/*
 * Moves a plane through its states: start sets it climbing, step grows the radius to the orbit and
 * then circles, and stop switches it to a last lap. After the last lap, step shrinks the radius
 * until land parks the plane and tells the tower. Every active step advances the angle by the same
 * amount and places the plane on a circle round the centre taken from the tower.
 */
#include "BulletPlane.h"

#include "BaseFort.h"

#include <algorithm>

USING_NS_CC;

BulletPlane::BulletPlane()
    : _state(PLANE_PARKED), _angle(0), _radius(0), _step(DEFAULT_STEP), _hitEnabled(false), _orbitRadius(0),
      _active(false), _tower(nullptr), _lapLeft(FULL_LAP) {}

bool BulletPlane::init(int code, int level, int damage, int variant) {
    _lapLeft = FULL_LAP;
    _hitEnabled = false;
    _state = PLANE_PARKED;
    _radius = 0;
    _angle = 0;
    _active = false;
    _orbitRadius = 0;
    _step = DEFAULT_STEP;
    return BaseBullet::init(code, level, damage, variant);
}

void BulletPlane::initView() {
    _armature = addArmature("feiji", _animationName, false);
    setHitRect(Rect(-15, -15, 30, 30));
    setVisible(false);
}

void BulletPlane::setTower(BaseFort* tower) {
    _tower = tower;
    if (tower) {
        // The centre is copied once here, so the orbit does not follow a later move of the tower.
        _centre = tower->getPosition();
    }
}

void BulletPlane::setActive(bool active) {
    _active = active;
    setVisible(active);
    if (!active) {
        // Parked planes are not stepped, so they could not tell later whether what they hit still
        // exists; the next flight starts with an empty list.
        _hitList.clear();
    }
}

void BulletPlane::setLevelScale() {
    if (_armature) {
        _armature->setScale(levelScale(_level));
    }
}

void BulletPlane::start() {
    _active = true;
    setVisible(true);
    _state = PLANE_CLIMBING;
}

void BulletPlane::stop() {
    // States of zero or below (circling, last lap, coming in, parked) go to a fresh last lap; a
    // climbing plane first finishes its climb.
    _state = _state <= 0 ? PLANE_LAST_LAP : PLANE_CLIMBING_THEN_BACK;
    _lapLeft = FULL_LAP;
}

void BulletPlane::step() {
    if (!_active) {
        return;
    }
    if (_state == PLANE_CLIMBING || _state == PLANE_CLIMBING_THEN_BACK) {
        // With step 10 and orbit 100, the radius grows to 90 over nine steps, then the tenth step
        // snaps it to 100 and turns hits on.
        if (_radius + _step < _orbitRadius) {
            _radius += _step;
            _hitEnabled = false;
        } else if (_state == PLANE_CLIMBING) {
            _hitEnabled = true;
            _radius = _orbitRadius;
            _state = PLANE_CIRCLING;
        } else {
            // A recalled plane goes to its last lap from wherever its climb reached, with hits
            // still off.
            _state = PLANE_LAST_LAP;
        }
    } else if (_state == PLANE_LAST_LAP) {
        // At step 10 the lap counter falls from 360 to 10 after 35 steps, and the 36th step starts
        // the descent.
        if (_lapLeft - _step > 0) {
            _lapLeft -= _step;
        } else {
            _state = PLANE_COMING_IN;
            _lapLeft = FULL_LAP;
        }
    } else if (_state < 0) {
        if (_radius - _step > 0) {
            _radius -= _step;
        } else {
            land();
        }
    }
    _angle += _step;
    setPosition(_centre + Vec2(_radius, 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(_angle)));
    // The remainder takes the sign of 90 - angle, as the art's rotation expects.
    setRotation(static_cast<float>(static_cast<int>(90.0f - _angle) % 360));
    // Items the plane has left drop out of the hit list, so the same object can be hit again on a
    // later pass.
    dropPassedHits();
}

// Runs in the middle of step, so the rest of that step still advances the angle and places the
// parked plane at the centre.
void BulletPlane::land() {
    _radius = 0;
    _state = PLANE_CIRCLING;
    setActive(false);
    if (_tower) {
        _tower->reback();
    }
}

void BulletPlane::dropPassedHits() {
    const CollisionQuad own = *getHitQuad();
    _hitList.erase(std::remove_if(_hitList.begin(), _hitList.end(),
                                  [&own](BaseItems* item) {
                                      // Null, dead and no-longer-overlapping items are removed.
                                      return !item || !item->isAlive() || !item->getHitQuad()->intersectsBounds(own);
                                  }),
                   _hitList.end());
}

CollisionQuad* BulletPlane::getHitQuad() {
    if (_hitEnabled) {
        return BaseBullet::getHitQuad();
    }
    // While hits are off, a quad with all four corners at the screen origin serves as the plane's
    // hit area.
    _collapsedQuad.setCorners(Vec2::ZERO, Vec2::ZERO, Vec2::ZERO, Vec2::ZERO);
    return &_collapsedQuad;
}

int BulletPlane::getState() {
    return _state;
}
void BulletPlane::setState(int state) {
    _state = state;
}
float BulletPlane::getAngle() {
    return _angle;
}
void BulletPlane::setAngle(float angle) {
    _angle = angle;
}
float BulletPlane::getRadius() {
    return _radius;
}
void BulletPlane::setRadius(float radius) {
    _radius = radius;
}
float BulletPlane::getStep() {
    return _step;
}
void BulletPlane::setStep(float step) {
    _step = step;
}
bool BulletPlane::getHitEnabled() {
    return _hitEnabled;
}
void BulletPlane::setHitEnabled(bool enabled) {
    _hitEnabled = enabled;
}

void BulletPlane::leaveTower() {
    _tower = nullptr;
    setActive(false);
}
