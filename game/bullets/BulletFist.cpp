/*
 * Drives the glove's punch. setTarget turns the bullet towards the target and sets an outward
 * speed. step moves the glove armature inside the bullet and stretches the spring to match. remove
 * flips the speed once, and onRetracted resets the glove and tells the tower. The target point and
 * the glove offset are both in the parent's orientation, while the speed is in the bullet's own
 * space.
 */
#include "BulletFist.h"

#include "BaseFort.h"
#include "BaseMonster.h"

USING_NS_CC;

BulletFist::BulletFist() : _punching(false), _returning(false), _springArmature(nullptr), _tower(nullptr), _reach(0) {}

bool BulletFist::init(int code, int level, int damage, int variant) {
    // The level argument doubles as the reach in points; the base init still receives it as the
    // level.
    _reach = level;
    return BaseBullet::init(code, level, damage, variant);
}

void BulletFist::initView() {
    _tower = nullptr;
    _homePoint = Vec2::ZERO;
    _glovePoint = Vec2::ZERO;
    _punching = false;
    _returning = false;
    _animationName = "bullet" + std::to_string(_variant + 1) + "_1";
    _springArmature = addArmature("quantou", "bullet1_2", false);
    if (_springArmature) {
        _springArmature->setScaleX(SPRING_REST_SCALE);
    }
    _armature = addArmature("quantou", _animationName, false);
    // A fixed 60 by 60 box centred on the glove, which overlaps uses without rotating it.
    setHitRect(Rect(-30, -30, 60, 60));
}

void BulletFist::setLevel(int level) {
    _level = level;
    if (_armature) {
        _armature->setScale(level == 1 ? 0.8f : (level == 2 ? 0.9f : 1.0f));
    }
}

Vec2 BulletFist::getGloveOffset() const {
    const Vec2 glove = _armature ? _armature->getPosition() : _glovePoint;
    // Node rotation is clockwise in degrees, so rotating by minus that angle, in radians, maps the
    // glove from the bullet's space into the parent's orientation.
    return glove.rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(-getRotation()));
}

void BulletFist::setTarget(BaseItems* target) {
    if (!target) {
        // The battle drops the target of every bullet when the object leaves its lists: the glove
        // forgets it (the node is freed soon after) and its punch goes on, ending on nothing.
        _target = nullptr;
        return;
    }
    if (_punching) {
        return;
    }
    _punching = true;
    _returning = false;
    _target = target;
    _homePoint = Vec2::ZERO;
    Vec2 point = target->getPosition();
    if (target->getKind() == ITEM_KIND_MONSTER) {
        point = static_cast<BaseMonster*>(target)->getAimPoint();
    }
    if (_springArmature) {
        _springArmature->setScaleX(SPRING_REST_SCALE);
    }
    const float angle = BaseItems::getAngle(getPosition(), point);
    setRotation(180.0f - angle);
    _speed = Vec2(-PUNCH_STEP, 0);
    // With rotation 180 - angle, a glove at (-d, 0) in the bullet's space maps through
    // getGloveOffset to d along the angle. For example, reach 150 at angle 90 gives the target
    // point (0, 150), which is where a glove 150 points out lands.
    _targetPoint = Vec2(static_cast<float>(_reach), 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(angle));
}

void BulletFist::step() {
    if (!_punching) {
        return;
    }
    const Vec2 glove = getGloveOffset();
    const float stepLength = _speed.length();
    if (_returning) {
        if (_homePoint.distance(glove) < stepLength) {
            onRetracted();
            return;
        }
    } else if (_targetPoint.distance(glove) < stepLength) {
        // remove comes first, so the glove is already returning and overlaps reports nothing for
        // the rest of this punch.
        remove(Vec2::ZERO);
        if (_target) {
            _target->hurt(static_cast<float>(_damage));
            _target->onHitBy(this);
        }
        return;
    }
    _glovePoint = (_armature ? _armature->getPosition() : _glovePoint) + _speed;
    if (_armature) {
        _armature->setPosition(_glovePoint);
    }
    if (_springArmature) {
        // The spring spans home to glove, so a glove 60 points out gives x scale 0.6.
        _springArmature->setScaleX(_homePoint.distance(getGloveOffset()) / SPRING_LENGTH);
    }
}

void BulletFist::remove(const Vec2& /*hitPoint*/) {
    if (_returning) {
        return;
    }
    _returning = true;
    // Reversing the speed makes step carry the glove back home. The returning guard stops a second
    // hit from flipping it outward again.
    _speed = -_speed;
}

bool BulletFist::overlaps(const CollisionQuad& shape) {
    if (_returning) {
        return false;
    }
    const Vec2 centre = getGloveOffset() + getScreenPosition();
    const Rect& rect = getHitRectangle();
    const CollisionQuad glove = CollisionQuad::fromRect(
        Rect(centre.x + rect.getMinX(), centre.y + rect.getMinY(), rect.size.width, rect.size.height));
    return glove.intersectsBounds(shape);
}

void BulletFist::onRetracted() {
    _punching = false;
    _glovePoint = _homePoint;
    if (_armature) {
        _armature->setPosition(_homePoint);
    }
    if (_springArmature) {
        _springArmature->setPosition(_homePoint);
        _springArmature->setScaleX(SPRING_REST_SCALE);
    }
    if (_tower) {
        // The glove is hidden only when a tower owns it.
        setVisible(false);
        _tower->reback();
    }
}
