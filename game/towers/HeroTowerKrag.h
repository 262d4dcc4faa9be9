// Type 14, Vastokrag: draws a beam on the target in his own form; his partner, the bear Granbark,
// shakes the ground around it, hurting every monster within its range once per attack.
#pragma once

#include "HeroTower.h"

class HeroBulletBear;

class HeroTowerKrag : public HeroTower {
public:
    HeroTowerKrag();
    bool init(int type, int mode) override;
    void shoot() override;
    void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) override;
    void onExit() override;

    HeroBulletBear* getBearBullet() const { return _bearBullet; }

protected:
    cocos2d::Vec2 muzzleFor(float a, int action) const override;
    void onPartnerForm() override;

private:
    HeroBulletBear* _bearBullet;
};
