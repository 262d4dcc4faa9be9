/*
 * Armed by each setTarget call and disarmed by each hit, so it strikes once per arming.
 */
#include "HeroBulletTiger.h"

HeroBulletTiger::HeroBulletTiger() : _armed(false) {}

bool HeroBulletTiger::init(int code, int level, int damage) {
    _armed = false;
    return BaseBullet::init(code, level, damage);
}

void HeroBulletTiger::remove(const cocos2d::Vec2& /*hitPoint*/) {
    _armed = false;
}

void HeroBulletTiger::setTarget(BaseItems* target) {
    BaseBullet::setTarget(target);
    // Armed only after the base has taken the target.
    _armed = true;
}
