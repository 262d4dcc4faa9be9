// The tiger strike (code 20), Porcello's partner attack: one invisible strike that the pig keeps
// for the battle. Each shot of the pig arms it on the target, and the next hit test strikes that
// target wherever it stands; then it waits for the next shot.
#pragma once

#include "BaseBullet.h"

class HeroBulletTiger : public BaseBullet {
public:
    HeroBulletTiger();
    bool init(int code, int level, int damage) override;
    void step() override {}
    // The strike has landed: disarmed until the next shot.
    void remove(const cocos2d::Vec2& hitPoint) override;
    // Arms the strike on the target.
    void setTarget(BaseItems* target) override;
    bool isArmed() const { return _armed; }

private:
    bool _armed;
};
