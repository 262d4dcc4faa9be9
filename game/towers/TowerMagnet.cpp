/*
 * Runs its own targeting at each step in place of BaseFort::update. update finds a target, fire
 * aims the armature and moves the beam to the muzzle, and shoot makes the beam once and points it
 * at the target. Losing the target only hides the beam, and the same beam shows again when a
 * target returns.
 */
#include "TowerMagnet.h"

#include "BulletMagnet.h"
#include "GameManager.h"

TowerMagnet::TowerMagnet() : _beam(nullptr) {}

void TowerMagnet::initArmature() {
    buildStandardArmatures(armatureNameOf(_type));
    turnTo(90, MUZZLE_DISTANCE);
    BaseFort::initArmature();
}

void TowerMagnet::update(int /*ms*/) {
    if (!_mainArmature) {
        return;
    }
    _target = GameManager::getInstance()->findTarget(this);
    if (!_target) {
        if (_beam && _beam->isVisible()) {
            _beam->setVisible(false);
        }
        if (_currentAction == FORT_ACTION_ATTACK) {
            playAction(FORT_ACTION_BREATH);
        }
        return;
    }
    // This runs only on entering the attack, so the movement and its sound do not restart at every
    // step.
    if (_currentAction != FORT_ACTION_ATTACK) {
        playAction(FORT_ACTION_ATTACK);
        playSound("sound/mp3/tower/Magnet.mp3");
    }
    fire(angleTo(_target));
    shoot();
}

int TowerMagnet::fire(float angle) {
    turnTo(angle, MUZZLE_DISTANCE);
    showPedestal();
    if (_beam) {
        _beam->setRotation(_mainArmature ? _mainArmature->getRotation() : 0);
        _beam->setPosition(getPosition() + _muzzleOffset);
    }
    return 0;
}

void TowerMagnet::shoot() {
    if (!_target || !_target->isAlive()) {
        return;
    }
    if (!_beam) {
        const int damage = getBulletDamage();
        _beam = static_cast<BulletMagnet*>(BaseBullet::create(BULLET_MAGNET, _level, damage, _strengthTier));
        if (!_beam) {
            return;
        }
        // fire ran before this beam existed, so the first beam takes the armature's rotation here.
        _beam->setRotation(_mainArmature ? _mainArmature->getRotation() : 0);
        keepBullet(_beam);
        launch(_beam, _muzzleOffset, BaseBullet::BULLET_Z_ORDER);
    }
    _beam->setTarget(_target);
    _beam->setVisible(true);
}

void TowerMagnet::upgrade() {
    BaseFort::upgrade();
    // Keeps the current direction at the muzzle distance after the base upgrade.
    keepFacing(MUZZLE_DISTANCE);
    if (_beam) {
        _beam->setDamage(getBulletDamage());
    }
}

void TowerMagnet::onExit() {
    _beam = nullptr;
    BaseFort::onExit();
}
