/*
 * Homes like the base bullet with a 60 by 60 hit square, but never turns.
 */
#include "HeroBulletMonkey.h"

USING_NS_CC;

void HeroBulletMonkey::initView() {
    initHomingView("volodrin", 20.0f, false);
    setHitRect(Rect(-30, -30, 60, 60));
}

void HeroBulletMonkey::aim() {
    const float rotation = getRotation();
    // The base aim may turn the bullet; the saved rotation is put back.
    BaseBullet::aim();
    setRotation(rotation);
}
