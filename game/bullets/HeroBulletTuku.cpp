/*
 * Homes at 15 points per step with a 60 by 60 hit square, facing its target point.
 */
#include "HeroBulletTuku.h"

USING_NS_CC;

void HeroBulletTuku::initView() {
    initHomingView("tuku", 15.0f, false);
    setHitRect(Rect(-30, -30, 60, 60));
}

void HeroBulletTuku::aim() {
    BaseBullet::aim();
    if (_target) {
        // Turned after the base aim so that it faces the target point.
        setRotation(-BaseItems::getAngle(getPosition(), _targetPoint));
    }
}
