/*
 * Tuku fires from a muzzle point that circles his centre at the muzzle distance and is re-aimed at
 * the target after each step; each shot is his own bullet, or in partner form the monkey bullet
 * carrying the level's first effect value.
 */
#include "HeroTowerTuku.h"

#include "BaseBullet.h"

USING_NS_CC;

Vec2 HeroTowerTuku::muzzleFor(float a, int /*action*/) const {
    // Example: a distance of 40 at 90 degrees gives (0, 40).
    return Vec2(static_cast<float>(_muzzleDistance), 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(a));
}

void HeroTowerTuku::afterStep() {
    breatheWithoutTarget();
    if (_target) {
        _muzzleOffset = muzzleFor(angleTo(_target), FORT_ACTION_ATTACK);
    }
}

void HeroTowerTuku::shoot() {
    if (_maxSkill) {
        return;
    }
    const int z = _currentAction == FORT_ACTION_ATTACK2 ? zOrderBelowTower(2) : BaseBullet::BULLET_Z_ORDER + 1;
    BaseBullet* bullet = nullptr;
    if (isPartnerForm()) {
        bullet = shootHeroBullet(BULLET_MONKEY, _level, false, z);
        if (bullet) {
            bullet->setEffectValue1(getEffect1OfLevel());
        }
    } else {
        bullet = shootHeroBullet(BULLET_HERO_TUKU, _level, false, z);
    }
    if (bullet) {
        playAttackSound();
    }
}
