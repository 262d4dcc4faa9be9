#include "HeroBulletMinobor.h"

// Builds a homing view from the minobor art at 20 points per step.
void HeroBulletMinobor::initView() {
    initHomingView("minobor", 20.0f, false);
}
