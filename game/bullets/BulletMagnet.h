// The magnet's beam (code 4): one beam per tower, held on the target and stretched to reach it;
// the tower turns it, shows it while it has a target and hides it otherwise. The hit test hurts
// the beam's own target on every step in which the beam is alive and visible, without an overlap
// test, so the beam never moves, aims or ends by itself.
#pragma once

#include "BaseBullet.h"

class BulletMagnet : public BaseBullet {
public:
    // Beam length at scale 1 along -x.
    static constexpr float UNIT_LENGTH = 170.0f;
    // Where the end piece sits at x scale 1 (a little beyond the beam's tip).
    static constexpr float END_PIECE_DISTANCE = 180.0f;

    BulletMagnet();

    void initView() override;
    void step() override {}
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    // Stores the target; a target stretches the beam to its aim point. The beam never aims.
    void setTarget(BaseItems* target) override;

    // The level and the beam's scale (0.8, 0.9, 1.0).
    void setLevel(int level);

    cocostudio::Armature* getEndArmature() const { return _endArmature; }
    float getUnitLength() const { return _unitLength; }

private:
    cocostudio::Armature* _endArmature;
    float _unitLength;
};
