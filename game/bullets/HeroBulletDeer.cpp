/*
 * Builds a homing view from the nivadra art at 25 points per step.
 */
#include "HeroBulletDeer.h"

void HeroBulletDeer::initView() {
    initHomingView("nivadra", 25.0f, false);
}
