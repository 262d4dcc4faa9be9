/*
 * Sets the shell's 30-point step and art. Removal moves it to the hit point before the splash, so
 * the splash is centred there.
 */
#include "BulletCannon.h"

#include "GameManager.h"

USING_NS_CC;

void BulletCannon::initView() {
    _baseSpeed = Vec2(STEP_LENGTH, 0);
    _armature = addArmature("dapao", _animationName, false);
    takeHitRectFromArmature();
}

void BulletCannon::remove(const Vec2& hitPoint) {
    setPosition(hitPoint);
    GameManager::getInstance()->splashDamage(this);
    BaseBullet::remove(hitPoint);
}
