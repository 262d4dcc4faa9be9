/*
 * Gives the water drop its armature and takes its hit rectangle from that armature.
 */
#include "BulletWater.h"

void BulletWater::initView() {
    _armature = addArmature("shuipao", _animationName, false);
    takeHitRectFromArmature();
}
