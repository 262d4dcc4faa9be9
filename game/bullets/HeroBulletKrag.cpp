/*
 * Draws a beam that stays still and stretches its armature from the bullet to the target point on
 * each step.
 */
#include "HeroBulletKrag.h"

USING_NS_CC;

HeroBulletKrag::HeroBulletKrag() : _finished(false) {}

void HeroBulletKrag::initView() {
    _finished = false;
    _armature = addArmature("vastokrag", "bullet", false);
    // No movement until aim finds a target.
    _speed = Vec2::ZERO;
    setHitRect(Rect(-5, -5, 10, 10));
}

void HeroBulletKrag::aim() {
    float angle = 0;
    if (!sightTarget(angle)) {
        return;
    }
    setRotation(-angle);
    _speed = Vec2(5, 0);
    if (_armature) {
        // Only x is stretched: a target point 332 points away gives scale 2 along the beam.
        _armature->setScale(getPosition().distance(_targetPoint) / ART_LENGTH, 1);
    }
}

void HeroBulletKrag::step() {
    aim();
    // A lost target ends the beam: it is marked finished and no longer alive.
    if (!_target) {
        _finished = true;
        setAlive(false);
    }
}

void HeroBulletKrag::remove(const Vec2& /*hitPoint*/) {
    // It stays alive, so it keeps following its target after the hit.
    _finished = true;
}

void HeroBulletKrag::setBeamScale(float x, float y) {
    if (_armature) {
        _armature->setScale(x, y);
    }
}
