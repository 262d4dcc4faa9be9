// The deer's shot (code 22), Minobor's partner attack: homing at 25 points per step, facing right;
// it chills the monster it hits by the tower's two effect values.
#pragma once

#include "BaseBullet.h"

class HeroBulletDeer : public BaseBullet {
public:
    void initView() override;
};
