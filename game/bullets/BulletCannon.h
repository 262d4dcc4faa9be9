// The cannon's shell (code 7): a homing flight of 30 points per step that explodes where it ends,
// by a hit or by arrival. Effect value 1 is the splash damage factor, value 2 the splash radius.
#pragma once

#include "BaseBullet.h"

class BulletCannon : public BaseBullet {
public:
    static constexpr float STEP_LENGTH = 30.0f;

    void initView() override;
    // Moves to the hit point, hurts what stands around it (the manager's area damage, which
    // leaves out the shell's own target) and ends.
    void remove(const cocos2d::Vec2& hitPoint) override;
};
