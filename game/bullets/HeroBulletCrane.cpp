/*
 * Flies a straight line fixed by the first setTarget call, ending its level in points from the
 * launch point.
 */
#include "HeroBulletCrane.h"

USING_NS_CC;

HeroBulletCrane::HeroBulletCrane() : _launched(false) {}

bool HeroBulletCrane::init(int code, int level, int damage) {
    _launched = false;
    return BaseBullet::init(code, level, damage);
}

void HeroBulletCrane::initView() {
    // The speed along +x, which setTarget turns toward the target.
    _baseSpeed = Vec2(STEP_LENGTH, 0);
    _armature = addArmature("pyrelle", "bullet", false);
    setHitRect(Rect(-15, -15, 30, 30));
}

void HeroBulletCrane::setTarget(BaseItems* target) {
    if (_launched) {
        return;
    }
    // Set before the null check, so a launch without a target still uses up the launch.
    _launched = true;
    _target = target;
    if (!target) {
        return;
    }
    const float angle = BaseItems::getAngle(getPosition(), target->getPosition());
    const float radians = CC_DEGREES_TO_RADIANS(angle);
    setRotation(-angle);
    _speed = _baseSpeed.rotateByAngle(Vec2::ZERO, radians);
    // The end point lies level points along the same line; level 300 at angle 90 puts it 300
    // points straight above the launch point.
    _targetPoint = getPosition() + Vec2(static_cast<float>(_level), 0).rotateByAngle(Vec2::ZERO, radians);
}
