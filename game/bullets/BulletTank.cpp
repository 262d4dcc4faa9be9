/*
 * Gives the tank shell its armature and takes its hit rectangle from that armature.
 */
#include "BulletTank.h"

void BulletTank::initView() {
    _armature = addArmature("tangke", _animationName, false);
    takeHitRectFromArmature();
}
