// Tuku's shot (code 15): homing at 15 points per step with a 60 x 60 hit square; its art faces
// right (-a).
#pragma once

#include "BaseBullet.h"

class HeroBulletTuku : public BaseBullet {
public:
    void initView() override;
    void aim() override;
};
