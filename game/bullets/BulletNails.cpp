/*
 * Gives the nail its armature and a hit box taken from it.
 */
#include "BulletNails.h"

void BulletNails::initView() {
    _armature = addArmature("dingzi", _animationName, false);
    takeHitRectFromArmature();
}
