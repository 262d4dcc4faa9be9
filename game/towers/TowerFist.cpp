/*
 * The fist tower makes its glove bullet on its first fire and keeps it. Fire turns to the angle
 * and plays the attack only while the glove is idle and the target visible, and shoot shows the
 * glove and sends it at the target. The attackover event is swallowed so the punch pose holds, and
 * reback returns to breathing, which hides the glove.
 */
#include "TowerFist.h"

#include "BulletFist.h"
#include "CsvReader.h"

TowerFist::TowerFist() : _fist(nullptr) {}

bool TowerFist::playAction(int kind) {
    const bool played = BaseFort::playAction(kind);
    // The glove is hidden after the base has started the action, for either breathing action.
    if (_fist && (_currentAction == FORT_ACTION_BREATH || _currentAction == FORT_ACTION_BREATH2)) {
        _fist->setVisible(false);
    }
    return played;
}

int TowerFist::fire(float angle) {
    turnTo(angle, 0);
    if (!_fist) {
        const int reach = truncatedToInt(getRangeOfLevel());
        const int damage = getBulletDamage();
        // The glove's creation value is the truncated range; upgrade does not update it, and sets
        // effects, damage and level instead.
        _fist = static_cast<BulletFist*>(BaseBullet::create(BULLET_FIST, reach, damage, _strengthTier));
        if (_fist) {
            _fist->setEffectValue1(getEffect1OfLevel());
            _fist->setEffectValue2(getEffect2OfLevel());
            _fist->setVisible(false);
            _fist->setTower(this);
            keepBullet(_fist);
            launch(_fist, cocos2d::Vec2::ZERO, BaseBullet::BULLET_Z_ORDER);
        }
    }
    if (!_mainArmature || !_fist || _fist->isPunching()) {
        return 1;
    }
    if (_target && _target->isVisible()) {
        playAction(FORT_ACTION_ATTACK);
        return 0;
    }
    return 1;
}

void TowerFist::shoot() {
    if (!_fist) {
        return;
    }
    _fist->setVisible(true);
    _fist->setTarget(_target);
    showPedestal();
}

void TowerFist::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    // The tower holds its punch until the glove is back.
    if (event != "attackover") {
        BaseFort::onFrameEvent(bone, event, originIndex, currentIndex);
    }
}

void TowerFist::reback() {
    playAction(FORT_ACTION_BREATH);
}

void TowerFist::upgrade() {
    BaseFort::upgrade();
    if (_fist) {
        _fist->setEffectValue1(getEffect1OfLevel());
        _fist->setEffectValue2(getEffect2OfLevel());
        _fist->setDamage(getBulletDamage());
        _fist->setLevel(_level);
    }
}

void TowerFist::onExit() {
    _fist = nullptr;
    BaseFort::onExit();
}
