// Minobor's shot (code 13): homing at 20 points per step; it slows the monster it hits by the tower's
// factor and time (effect values 1 and 2).
#pragma once

#include "BaseBullet.h"

class HeroBulletMinobor : public BaseBullet {
public:
    void initView() override;
};
