/*
 * Turns about its centre toward the target and fires one nail per attack. The sound plays only
 * when shootBullet reports that a nail was fired.
 */
#include "TowerNails.h"

#include "BaseBullet.h"

void TowerNails::update(int ms) {
    BaseFort::update(ms);
    turnToTarget(0);
}

int TowerNails::fire(float angle) {
    turnAndAttack(angle, 0);
    return 0;
}

void TowerNails::shoot() {
    if (shootBullet(BULLET_NAILS, cocos2d::Vec2::ZERO, false, BaseBullet::BULLET_Z_ORDER)) {
        playSound("sound/mp3/tower/Pin.mp3");
    }
}
