#include "HeroBulletLune.h"

// Builds a homing view from the lalune art at 20 points per step.
void HeroBulletLune::initView() {
    initHomingView("lalune", 20.0f, false);
}
