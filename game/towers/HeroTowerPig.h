// Type 11, Porcello: shoots homing shots in its own form; its partner, the tiger Brakomar, strikes
// the target directly through one tiger strike it keeps for the rest of the battle.
#pragma once

#include "HeroTower.h"

class HeroBulletTiger;

class HeroTowerPig : public HeroTower {
public:
    HeroTowerPig();
    void initArmature() override;
    void shoot() override;
    void onExit() override;

    HeroBulletTiger* getTigerBullet() const { return _tigerBullet; }

protected:
    bool restartsAttack() const override { return true; }
    cocos2d::Vec2 muzzleFor(float a, int action) const override;
    void onPartnerForm() override;

private:
    HeroBulletTiger* _tigerBullet;
};
