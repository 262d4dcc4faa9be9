// Porcello's shot (code 11): homing at 25 points per step, its art looping and facing left (180 - a).
#pragma once

#include "BaseBullet.h"

class HeroBulletPig : public BaseBullet {
public:
    void initView() override;
};
