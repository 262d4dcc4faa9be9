// Type 12, La Lune: shoots homing shots in her own form; her partner, the crane Pyrelle, flies
// straight through everything in the target's direction for the level's flight distance.
#pragma once

#include "HeroTower.h"

class HeroTowerLune : public HeroTower {
public:
    void shoot() override;

protected:
    int partnerThreshold() const override { return FORT_STATE_PARTNER; }
    int attackActionFor(float a) const override;
    cocos2d::Vec2 muzzleFor(float a, int action) const override;
    void afterStep() override;
};
