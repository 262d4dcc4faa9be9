// Type 13, Minobor: shoots slowing shots in his own form; his partner, the deer Nivadra, shoots
// chilling shots from fixed points around it.
#pragma once

#include "HeroTower.h"

class HeroTowerMinobor : public HeroTower {
public:
    void shoot() override;

protected:
    int partnerThreshold() const override { return FORT_STATE_PARTNER; }
    cocos2d::Vec2 muzzleFor(float a, int action) const override;
    void afterStep() override { breatheWithoutTarget(); }
};
