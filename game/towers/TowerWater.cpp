/*
 * Shares the tank's muzzle growth through TowerTank::muzzleDistanceOf, turning its barrel about
 * that distance and firing one water shot per attack. The sound plays only when a shot was fired.
 */
#include "TowerWater.h"

#include "BaseBullet.h"
#include "TowerTank.h"

TowerWater::TowerWater() : _muzzleDistance(0) {}

bool TowerWater::init(int type, int mode) {
    if (!BaseFort::init(type, mode)) {
        return false;
    }
    _muzzleDistance = TowerTank::muzzleDistanceOf(1);
    return true;
}

void TowerWater::initArmature() {
    buildStandardArmatures(armatureNameOf(_type));
    // The distance is not set yet: the muzzle starts at the centre.
    keepFacing(static_cast<float>(_muzzleDistance));
    BaseFort::initArmature();
}

void TowerWater::update(int ms) {
    BaseFort::update(ms);
    turnToTarget(static_cast<float>(_muzzleDistance));
}

int TowerWater::fire(float angle) {
    turnAndAttack(angle, static_cast<float>(_muzzleDistance));
    return 0;
}

void TowerWater::shoot() {
    if (shootBullet(BULLET_WATER, _muzzleOffset, true, BaseBullet::BULLET_Z_ORDER)) {
        playSound("sound/mp3/tower/Water.mp3");
    }
}

void TowerWater::upgrade() {
    BaseFort::upgrade();
    // Recomputed after the base upgrade from the level then held in _level, for example 26 at
    // level 2, and then handed to keepFacing.
    _muzzleDistance = TowerTank::muzzleDistanceOf(_level);
    keepFacing(static_cast<float>(_muzzleDistance));
}
