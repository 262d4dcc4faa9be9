#include "HeroBulletPig.h"

// Builds a homing view from the porcello art at 25 points per step.
void HeroBulletPig::initView() {
    initHomingView("porcello", 25.0f, true);
}
