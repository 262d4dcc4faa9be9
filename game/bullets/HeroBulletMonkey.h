// The monkey (code 24), Tuku's partner attack: homing at 20 points per step without turning, with a
// 60 x 60 hit square; it lifts the monster it hits for the tower's lift time (effect value 1).
#pragma once

#include "BaseBullet.h"

class HeroBulletMonkey : public BaseBullet {
public:
    void initView() override;
    // Follows the target like any homing bullet, keeping its own rotation.
    void aim() override;
};
