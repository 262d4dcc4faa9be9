// The lamp's light beam (code 8): one beam per tower, turned with the tower and replayed on each
// shot. A shot arms it for one hit pass (start); the hit test stops it after that pass, so each
// shot damages every object under the strip once. The strip is 800 points long and 10 wide and
// starts 30 points from the bullet's origin along -x, towards the target once turned to 180 - a.
#pragma once

#include "BaseBullet.h"

class BulletLight : public BaseBullet {
public:
    BulletLight();

    void initView() override;
    void step() override {}
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    // The strip's corners rotated with the bullet and placed at its screen position.
    CollisionQuad* getHitQuad() override;
    // The rotated strip against the shape, only while armed.
    bool overlaps(const CollisionQuad& shape) override;
    void start() override;
    void stop() override;

    // The armature's scale by level (0.8, 0.9, 1.0).
    void setLevelScale();
    // Plays the beam's animation again.
    void replay();

    bool isArmed() const { return _armed; }

private:
    bool _armed;
};
