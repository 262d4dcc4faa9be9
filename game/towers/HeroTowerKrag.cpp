/*
 * Vastokrag's tower. In his own form each shot is a beam bullet stretched from the muzzle to the
 * target. After the change of form, one bear bullet is made, kept and launched, and each shot then
 * only retargets and starts it. The "attackover" frame event stops the bear, and onExit drops the
 * pointer to it.
 */
#include "HeroTowerKrag.h"

#include "CsvReader.h"
#include "HeroBulletBear.h"
#include "HeroBulletKrag.h"

USING_NS_CC;

namespace {
// The beam's length at scale 1 as the hero stretches it.
constexpr float BEAM_ART_LENGTH = 220.0f;
} // namespace

HeroTowerKrag::HeroTowerKrag() : _bearBullet(nullptr) {}

bool HeroTowerKrag::init(int type, int mode) {
    if (!HeroTower::init(type, mode)) {
        return false;
    }
    _bearBullet = nullptr;
    return true;
}

Vec2 HeroTowerKrag::muzzleFor(float a, int action) const {
    if (action == FORT_ACTION_ATTACK) {
        const bool mirrored = _mainArmature && _mainArmature->getScaleX() < 0;
        return Vec2(mirrored ? -25.0f : 25.0f, -15.0f);
    }
    // Other movements rotate the muzzle distance by the angle: with 20 and a = 90, the offset is
    // about (0, 20).
    return Vec2(static_cast<float>(_muzzleDistance), 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(a));
}

void HeroTowerKrag::shoot() {
    if (_maxSkill || !_target || !_target->isAlive()) {
        return;
    }
    if (isPartnerForm()) {
        // Without a bear, because it was never made or its creation failed, the partner form
        // shoots nothing.
        if (!_bearBullet) {
            return;
        }
        _bearBullet->setTarget(_target);
        _bearBullet->start();
        playAttackSound();
        return;
    }
    // The first attack's beam is drawn at the bullet layer, and the second attack's beam one below
    // the tower.
    const int z = _currentAction == FORT_ACTION_ATTACK ? BaseBullet::BULLET_Z_ORDER : zOrderBelowTower(1);
    // The cast relies on BULLET_HERO_KRAG creating a HeroBulletKrag.
    auto* beam = static_cast<HeroBulletKrag*>(shootHeroBullet(BULLET_HERO_KRAG, _level, false, z));
    if (beam) {
        const float length = beam->getPosition().distance(_target->getPosition());
        // A target 330 away from the beam gives a scale of 1.5.
        beam->setBeamScale(length / BEAM_ART_LENGTH, 1);
        playAttackSound();
    }
}

void HeroTowerKrag::onPartnerForm() {
    _bearBullet = static_cast<HeroBulletBear*>(
        BaseBullet::createDefault(BULLET_BEAR, truncatedToInt(getRangeOfLevel()), heroDamage()));
    if (_bearBullet) {
        keepBullet(_bearBullet);
        launch(_bearBullet, Vec2::ZERO, 0);
    }
}

void HeroTowerKrag::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex,
                                 int currentIndex) {
    // The bear's ground shake lasts from the shot to the end of the attack.
    if (event == "attackover" && _bearBullet) {
        _bearBullet->stop();
    }
    HeroTower::onFrameEvent(bone, event, originIndex, currentIndex);
}

void HeroTowerKrag::onExit() {
    _bearBullet = nullptr;
    HeroTower::onExit();
}
