// Type 2: the water cannon turns its barrel to the target and fires one slowing water shot per
// attack from its muzzle (20, 26 and 33 points at levels 1 to 3), with the level's slow factor and
// slow time.
#pragma once

#include "BaseFort.h"

class TowerWater : public BaseFort {
public:
    TowerWater();
    bool init(int type, int mode) override;
    void initArmature() override;
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;

    int getMuzzleDistance() const { return _muzzleDistance; }

private:
    int _muzzleDistance;
};
