// Vastokrag's beam (code 14): drawn from the hero's muzzle to its target and following it. It hurts
// its target once (at the first hit test, without an overlap test) and stays drawn on it until the
// target dies or leaves the battle; then it disappears.
#pragma once

#include "BaseBullet.h"

class HeroBulletKrag : public BaseBullet {
public:
    // The beam's length at armature scale 1, as it follows its target.
    static constexpr float ART_LENGTH = 166.0f;

    HeroBulletKrag();
    void initView() override;
    void step() override;
    // The hit: the beam is spent but stays on its target.
    void remove(const cocos2d::Vec2& hitPoint) override;
    void aim() override;
    // The armature's scale (the hero stretches the new beam to its target).
    void setBeamScale(float x, float y);
    // Spent: it has hit or lost its target, and hits nothing more.
    bool isFinished() const { return _finished; }

private:
    bool _finished;
};
