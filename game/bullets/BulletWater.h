// The water jet's drop (code 2): the default homing flight, 20 points per step. Its effect values
// (slow factor and slow time in milliseconds) are set by its tower and applied by the target's onHitBy.
#pragma once

#include "BaseBullet.h"

class BulletWater : public BaseBullet {
public:
    void initView() override;
};
