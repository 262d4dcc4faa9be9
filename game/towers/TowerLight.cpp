/*
 * Keeps one beam, made on the first attack and reused after that. fire turns the lamp and replays
 * the beam at the lamp's rotation, and shoot starts the beam. upgrade brings the beam's damage up
 * to the new level, and onExit drops the pointer so a later attack makes a fresh beam.
 */
#include "TowerLight.h"

#include "BulletLight.h"

TowerLight::TowerLight() : _beam(nullptr) {}

void TowerLight::update(int ms) {
    BaseFort::update(ms);
    if (_currentAction != FORT_ACTION_ATTACK) {
        turnToTarget(0);
    }
}

int TowerLight::fire(float angle) {
    turnAndAttack(angle, 0);
    if (!_beam) {
        const int damage = getBulletDamage();
        _beam = static_cast<BulletLight*>(BaseBullet::create(BULLET_LIGHT, _level, damage, _strengthTier));
        if (!_beam) {
            return 0;
        }
        keepBullet(_beam);
        launch(_beam, cocos2d::Vec2::ZERO, BaseBullet::BULLET_Z_ORDER);
    }
    // Without a main armature the beam takes 180 − angle, so an angle of 30 gives 150.
    _beam->setRotation(_mainArmature ? _mainArmature->getRotation() : 180.0f - angle);
    _beam->replay();
    return 0;
}

void TowerLight::shoot() {
    if (_beam) {
        _beam->start();
        playSound("sound/mp3/tower/Bulb.mp3");
    }
}

void TowerLight::upgrade() {
    BaseFort::upgrade();
    if (_beam) {
        _beam->setDamage(getBulletDamage());
    }
}

void TowerLight::onExit() {
    _beam = nullptr;
    BaseFort::onExit();
}
