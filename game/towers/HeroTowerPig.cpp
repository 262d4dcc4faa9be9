/*
 * Porcello's tower. Its initArmature rebuilds both armatures in any mode. Hero shots are made and
 * aimed here directly and are handed to GameManager only on the battle screen. After the change of
 * form, one kept tiger bullet is launched from the muzzle, and each shot then only retargets it.
 * onExit clears the tiger pointer before the base exit and then marks the tiger dead.
 */
#include "HeroTowerPig.h"

#include "CsvReader.h"
#include "GameManager.h"
#include "HeroBulletTiger.h"
#include "LayerManager.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {
bool isBattleScreenCurrent() {
    return LayerManager::getInstance()->getLayerType() == LayerManager::SCREEN_BATTLE;
}
} // namespace

HeroTowerPig::HeroTowerPig() : _tigerBullet(nullptr) {}

void HeroTowerPig::initArmature() {
    // The pig makes both armatures every time and plays its build movement in any mode.
    _pedestal = nullptr;
    makeArmatures(0);
    bindArmatureEvents(_mainArmature, false);
    playAction(FORT_ACTION_BUILD);
    // Reset on each initArmature, so an earlier tiger pointer is dropped.
    _muzzleDistance = MUZZLE_DISTANCE;
    _tigerBullet = nullptr;
    Zy_Utils::getInstance()->playVoice(buildVoiceOf(_type).c_str(), false, 100, 1);
    BaseFort::initArmature();
    if (_partnerArmature) {
        _partnerArmature->setScaleX(-1);
    }
}

Vec2 HeroTowerPig::muzzleFor(float /*a*/, int action) const {
    if (action == FORT_ACTION_ATTACK) {
        const bool mirrored = _mainArmature && _mainArmature->getScaleX() < 0;
        return Vec2(mirrored ? -28.0f : 28.0f, -25.0f);
    }
    return Vec2(10, 0);
}

void HeroTowerPig::shoot() {
    if (_maxSkill) {
        return;
    }
    if (isPartnerForm()) {
        if (_tigerBullet) {
            _tigerBullet->setTarget(_target);
            playAttackSound();
        }
        return;
    }
    if (!_target || !_target->isAlive()) {
        return;
    }
    BaseBullet* bullet = BaseBullet::createDefault(BULLET_HERO_PIG, _level, heroDamage());
    if (!bullet) {
        return;
    }
    bullet->setPosition(getPosition() + _muzzleOffset);
    bullet->setTarget(_target);
    // First-attack shots sit at the bullet layer, and second-attack shots one below the tower.
    bullet->setLocalZOrder(_currentAction == FORT_ACTION_ATTACK ? BaseBullet::BULLET_Z_ORDER : zOrderBelowTower(1));
    if (isBattleScreenCurrent()) {
        GameManager::getInstance()->addBullet(bullet);
    }
    playAttackSound();
}

void HeroTowerPig::onPartnerForm() {
    if (!isBattleScreenCurrent()) {
        return;
    }
    // The tiger's damage comes from levelEntry of the damage column at 2, not from the current
    // level as in heroDamage.
    const int damage = truncatedToInt((1 + _researchBonus) * levelEntry(_towerInfo.damage, 2));
    _tigerBullet = static_cast<HeroBulletTiger*>(BaseBullet::createDefault(BULLET_TIGER, 1, damage));
    if (_tigerBullet) {
        keepBullet(_tigerBullet);
        launch(_tigerBullet, _muzzleOffset, 0);
    }
}

void HeroTowerPig::onExit() {
    HeroBulletTiger* tiger = _tigerBullet;
    // The pointer is cleared before BaseFort::onExit runs, and the tiger is then marked dead
    // through the saved copy.
    _tigerBullet = nullptr;
    BaseFort::onExit();
    if (tiger) {
        tiger->setAlive(false);
    }
}
