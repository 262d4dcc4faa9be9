/*
 * Turns its barrel about a muzzle distance that starts at the level 1 value and is recomputed
 * after each upgrade. It fires one shell per attack from the muzzle offset.
 */
#include "TowerTank.h"

#include "BaseBullet.h"

namespace {
constexpr int LEVEL_ONE_MUZZLE = 20;
}

int TowerTank::muzzleDistanceOf(int level) {
    // Level 2 gives 20 × 0.8 / 0.6 = 26.67, truncated to 26. Level 3 gives 20 × 1.0 / 0.6 = 33.33,
    // truncated to 33.
    return static_cast<int>(LEVEL_ONE_MUZZLE * (0.6f + 0.2f * static_cast<float>(level - 1)) / 0.6f);
}

TowerTank::TowerTank() : _muzzleDistance(0) {}

void TowerTank::initArmature() {
    _muzzleDistance = LEVEL_ONE_MUZZLE;
    buildStandardArmatures(armatureNameOf(_type));
    // The barrel starts pointing up.
    turnTo(90, static_cast<float>(_muzzleDistance));
    BaseFort::initArmature();
}

void TowerTank::update(int ms) {
    BaseFort::update(ms);
    turnToTarget(static_cast<float>(_muzzleDistance));
}

int TowerTank::fire(float angle) {
    turnAndAttack(angle, static_cast<float>(_muzzleDistance));
    return 0;
}

void TowerTank::shoot() {
    // The shell keeps the battle manager's z order.
    shootBullet(BULLET_TANK, _muzzleOffset, false, 0);
}

void TowerTank::upgrade() {
    BaseFort::upgrade();
    _muzzleDistance = muzzleDistanceOf(_level);
    keepFacing(static_cast<float>(_muzzleDistance));
}
