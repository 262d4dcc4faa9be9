/*
 * Holds a fixed beam strip that the hit test uses only while armed. start arms it and clears the
 * hit list, and stop disarms it. getHitQuad rebuilds the rotated strip on every call.
 */
#include "BulletLight.h"

USING_NS_CC;

BulletLight::BulletLight() : _armed(false) {}

void BulletLight::initView() {
    _armed = false;
    // The beam's movements are always numbered: bullet1 for the first variant.
    _animationName = "bullet" + std::to_string(_variant + 1);
    _armature = addArmature("dengpao", _animationName, false);
    setHitRect(Rect(-830, -5, 800, 10));
}

void BulletLight::setLevelScale() {
    if (_armature) {
        _armature->setScale(levelScale(_level));
    }
}

void BulletLight::replay() {
    if (_armature) {
        _armature->getAnimation()->play(_animationName);
    }
}

void BulletLight::start() {
    _hitList.clear();
    _started = true;
    _armed = true;
}

void BulletLight::stop() {
    _started = false;
    _armed = false;
    _hitList.clear();
}

CollisionQuad* BulletLight::getHitQuad() {
    if (!_hitQuad) {
        // The quad is made on first use and then reused. Its corners are recomputed from the
        // current rotation and screen position on each call.
        _hitQuad = std::make_unique<CollisionQuad>();
    }
    // Node rotation is clockwise in degrees, hence the minus sign before the corners are turned
    // counterclockwise.
    const float angle = CC_DEGREES_TO_RADIANS(-getRotation());
    const Vec2 screen = getScreenPosition();
    const Rect& rect = getHitRectangle();
    auto place = [&](float x, float y) { return Vec2(x, y).rotateByAngle(Vec2::ZERO, angle) + screen; };
    _hitQuad->setCorners(place(rect.getMinX(), rect.getMinY()), place(rect.getMaxX(), rect.getMinY()),
                         place(rect.getMaxX(), rect.getMaxY()), place(rect.getMinX(), rect.getMaxY()));
    return _hitQuad.get();
}

bool BulletLight::overlaps(const CollisionQuad& shape) {
    if (!_armed) {
        return false;
    }
    return getHitQuad()->intersectsQuad(shape);
}
