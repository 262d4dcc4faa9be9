// The tank tower's shell (code 0): the default homing flight, 20 points per step.
#pragma once

#include "BaseBullet.h"

class BulletTank : public BaseBullet {
public:
    void initView() override;
};
