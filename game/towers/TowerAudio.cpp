/*
 * The bell tower makes one sound-wave bullet on its first fire and keeps it. Fire starts the
 * attack animation only while that wave is idle, and shoot starts the wave toward a live target.
 * Upgrade pushes the new range, damage and attack speed into the existing wave.
 */
#include "TowerAudio.h"

#include "BulletSoundWave.h"
#include "GameManager.h"

TowerAudio::TowerAudio() : _wave(nullptr) {}

bool TowerAudio::init(int type, int mode) {
    if (!BaseFort::init(type, mode)) {
        return false;
    }
    // The ring's pulse, not the bell's swing, sets the pace of the attack.
    computeAttackSpeed("bullet");
    return true;
}

int TowerAudio::fire(float /*angle*/) {
    if (!_mainArmature) {
        return 0;
    }
    if (!_wave) {
        const int damage = getBulletDamage();
        _wave = static_cast<BulletSoundWave*>(BaseBullet::create(BULLET_SOUND_WAVE, _level, damage, _strengthTier));
        if (!_wave) {
            return 0;
        }
        _wave->setRadius(getRangeOfLevel());
        _wave->setAnimationSpeed(_attackSpeed);
        keepBullet(_wave);
        launch(_wave, cocos2d::Vec2::ZERO, BaseBullet::BULLET_Z_ORDER);
    }
    // A pulse still playing, or an attack action that does not start, skips this fire; the return
    // is 0 on every path.
    if (_wave->isPlaying() || !playAction(FORT_ACTION_ATTACK)) {
        return 0;
    }
    showPedestal();
    _wave->play();
    return 0;
}

void TowerAudio::shoot() {
    if (!_target || !_target->isAlive() || !_wave) {
        return;
    }
    _wave->start();
    playSound("sound/mp3/tower/Bell.mp3");
    _wave->setTarget(_target);
}

void TowerAudio::upgrade() {
    BaseFort::upgrade();
    computeAttackSpeed("bullet");
    if (_wave) {
        _wave->setRadius(getRangeOfLevel());
        _wave->setDamage(getBulletDamage());
        _wave->setAnimationSpeed(_attackSpeed);
    }
}

void TowerAudio::onExit() {
    _wave = nullptr;
    BaseFort::onExit();
}
