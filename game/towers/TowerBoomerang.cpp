/*
 * The boomerang tower makes its single boomerang on demand and coordinates it through its active
 * flag: 0 is idle, -1 is reserved by fire for the current target, and any other nonzero value is
 * out. Fire reserves the boomerang and starts the throw pose, and shoot throws a reserved
 * boomerang from the tower's position. The attackover frame event is swallowed so the pose holds
 * until reback plays the catch.
 */
#include "TowerBoomerang.h"

#include "BulletBoomerang.h"

TowerBoomerang::TowerBoomerang() : _boomerang(nullptr) {}

void TowerBoomerang::initArmature() {
    buildStandardArmatures(armatureNameOf(_type));
    turnTo(90, 0);
    BaseFort::initArmature();
}

void TowerBoomerang::update(int ms) {
    BaseFort::update(ms);
    turnToTarget(0);
}

bool TowerBoomerang::makeBoomerang() {
    if (_boomerang) {
        return true;
    }
    const int damage = getBulletDamage();
    _boomerang = static_cast<BulletBoomerang*>(BaseBullet::create(BULLET_BOOMERANG, _level, damage, _strengthTier));
    if (!_boomerang) {
        return false;
    }
    _boomerang->setVisible(false);
    _boomerang->setTower(this);
    _boomerang->setRange(getEffect1OfLevel());
    keepBullet(_boomerang);
    launch(_boomerang, cocos2d::Vec2::ZERO, BaseBullet::BULLET_Z_ORDER);
    return true;
}

int TowerBoomerang::fire(float /*angle*/) {
    // A return of 1 means no attack began this step; 0 means the throw pose started.
    if (!_mainArmature || !makeBoomerang()) {
        return 1;
    }
    // Out (or reserved for a throw): try again on the next step.
    if (_boomerang->getActive() != 0) {
        return 1;
    }
    if (!_target || !_target->isAlive()) {
        return 1;
    }
    _boomerang->setActive(-1);
    _boomerang->setTarget(_target);
    playAction(FORT_ACTION_ATTACK);
    showPedestal();
    return 0;
}

void TowerBoomerang::shoot() {
    if (!_boomerang || _boomerang->getActive() != -1) {
        return;
    }
    _boomerang->setPosition(getPosition());
    _boomerang->start();
    playSound("sound/mp3/tower/PBoomerang.mp3");
}

void TowerBoomerang::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex,
                                  int currentIndex) {
    // The tower holds its throw pose until the boomerang is back.
    if (event != "attackover") {
        BaseFort::onFrameEvent(bone, event, originIndex, currentIndex);
    }
}

void TowerBoomerang::reback() {
    playAction(FORT_ACTION_REBACK);
}

void TowerBoomerang::upgrade() {
    BaseFort::upgrade();
    // An upgrade makes the boomerang if there is none yet, then pushes the new level's range and
    // damage into it.
    if (makeBoomerang()) {
        _boomerang->setRange(getEffect1OfLevel());
        _boomerang->setDamage(getBulletDamage());
    }
}

void TowerBoomerang::onExit() {
    _boomerang = nullptr;
    BaseFort::onExit();
}
