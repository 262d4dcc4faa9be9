/*
 * The cannon tracks its target each step; fire turns and attacks, and shoot launches one centred
 * shell with its sound.
 */
#include "TowerCannon.h"

#include "BaseBullet.h"

void TowerCannon::update(int ms) {
    BaseFort::update(ms);
    turnToTarget(0);
}

int TowerCannon::fire(float angle) {
    turnAndAttack(angle, 0);
    return 0;
}

void TowerCannon::shoot() {
    if (shootBullet(BULLET_CANNON, cocos2d::Vec2::ZERO, true, BaseBullet::BULLET_Z_ORDER)) {
        playSound("sound/mp3/tower/Rocket1.mp3");
    }
}
