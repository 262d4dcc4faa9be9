// Type 15, Tuku: throws homing shots in his own form; his partner, the monkey Volodrin, throws a
// monkey that lifts the monster it hits into the air for the level's lift time.
#pragma once

#include "HeroTower.h"

class HeroTowerTuku : public HeroTower {
public:
    void shoot() override;

protected:
    bool restartsAttack() const override { return true; }
    cocos2d::Vec2 muzzleFor(float a, int action) const override;
    void afterStep() override;
};
