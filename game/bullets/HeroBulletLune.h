// La Lune's shot (code 12): homing at 20 points per step, its art facing right (-a).
#pragma once

#include "BaseBullet.h"

class HeroBulletLune : public BaseBullet {
public:
    void initView() override;
};
