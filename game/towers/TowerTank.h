// Type 0: the tank turns its barrel to the target and fires one shell per attack from its muzzle,
// which moves out as the tower grows (20, 26 and 33 points at levels 1 to 3).
#pragma once

#include "BaseFort.h"

class TowerTank : public BaseFort {
public:
    // The muzzle distance of a level.
    static int muzzleDistanceOf(int level);

    TowerTank();
    void initArmature() override;
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;

    int getMuzzleDistance() const { return _muzzleDistance; }

private:
    int _muzzleDistance;
};
