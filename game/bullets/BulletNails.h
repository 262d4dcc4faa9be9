// The nail gun's nail (code 1): the default homing flight, 20 points per step.
#pragma once

#include "BaseBullet.h"

class BulletNails : public BaseBullet {
public:
    void initView() override;
};
