// The crane (code 21), La Lune's partner attack: it flies straight at 25 points per step in the
// direction of the target it was launched at, for its level in points (the flight distance), and
// hurts everything it crosses once; its end hurts nobody.
#pragma once

#include "BaseBullet.h"

class HeroBulletCrane : public BaseBullet {
public:
    static constexpr float STEP_LENGTH = 25.0f;

    HeroBulletCrane();
    bool init(int code, int level, int damage) override;
    void initView() override;
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    // No homing: the line is fixed at launch.
    void aim() override {}
    // The launch: only the first call counts.
    void setTarget(BaseItems* target) override;
    bool isLaunched() const { return _launched; }

private:
    bool _launched;
};
