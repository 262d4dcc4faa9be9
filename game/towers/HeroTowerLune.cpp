/*
 * La Lune's tower. Her own shots and the crane's both go through shootHeroBullet. She shoots
 * nothing while transforming, and she goes back to breathing when the target is gone, except
 * during the change of form.
 */
#include "HeroTowerLune.h"

#include "BaseBullet.h"
#include "CsvReader.h"

USING_NS_CC;

int HeroTowerLune::attackActionFor(float a) const {
    // A target straight to the right counts as below her.
    return a == 0.0f ? FORT_ACTION_ATTACK : HeroTower::attackActionFor(a);
}

// The angle is ignored; only the first attack mirrors its offset with the facing.
Vec2 HeroTowerLune::muzzleFor(float /*a*/, int action) const {
    if (action == FORT_ACTION_ATTACK) {
        const bool mirrored = _mainArmature && _mainArmature->getScaleX() < 0;
        return Vec2(mirrored ? -28.0f : 28.0f, -20.0f);
    }
    return Vec2(10, 0);
}

void HeroTowerLune::afterStep() {
    if (_state != FORT_STATE_TRANSFORMING) {
        breatheWithoutTarget();
    }
}

void HeroTowerLune::shoot() {
    if (_maxSkill || _state == FORT_STATE_TRANSFORMING) {
        return;
    }
    // The second attack's shot is drawn behind the tower.
    const int z = _currentAction == FORT_ACTION_ATTACK2 ? zOrderBelowTower(1) : BaseBullet::BULLET_Z_ORDER + 1;
    // The crane's level is its flight distance.
    BaseBullet* bullet = isPartnerForm() ? shootHeroBullet(BULLET_CRANE, truncatedToInt(getEffect1OfLevel()), false, z)
                                         : shootHeroBullet(BULLET_HERO_LUNE, _level, false, z);
    if (bullet) {
        playAttackSound();
    }
}
