/*
 * Minobor's tower. One shoot path picks the hero bullet or the deer bullet by form and passes the
 * level's kind values. He goes back to breathing whenever the target is gone.
 */
#include "HeroTowerMinobor.h"

#include "BaseBullet.h"

USING_NS_CC;

Vec2 HeroTowerMinobor::muzzleFor(float a, int /*action*/) const {
    // From FORT_STATE_PARTNER the muzzle is fixed for each quadrant: a = 200 gives (-20, 25).
    if (_state >= FORT_STATE_PARTNER) {
        if (a > 90.0f && a < 180.0f) {
            return Vec2(-10, 25);
        }
        if (a >= 180.0f && a < 270.0f) {
            return Vec2(-20, 25);
        }
        if (a >= 270.0f) {
            return Vec2(30, 25);
        }
        return Vec2(10, 20);
    }
    return Vec2(static_cast<float>(_muzzleDistance), 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(a));
}

void HeroTowerMinobor::shoot() {
    if (_maxSkill) {
        return;
    }
    const int z = _currentAction == FORT_ACTION_ATTACK2 ? zOrderBelowTower(1) : BaseBullet::BULLET_Z_ORDER + 1;
    if (shootHeroBullet(isPartnerForm() ? BULLET_DEER : BULLET_HERO_MINOBOR, _level, true, z)) {
        playAttackSound();
    }
}
