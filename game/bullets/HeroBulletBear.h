// The bear's ground shake (code 23), Vastokrag's partner attack: an invisible circle around the
// hero, its level being the radius. Started by the hero's shot and stopped at the end of its
// attack movement, it hurts every object within the circle once in between.
#pragma once

#include "BaseBullet.h"

class HeroBulletBear : public BaseBullet {
public:
    bool init(int code, int level, int damage) override;
    void step() override {}
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    // The circle of the level's radius around the bear's screen position against the shape.
    bool overlaps(const CollisionQuad& shape) override;
    // Shown with an empty hit list; the pass window stays closed, so the hit test never stops it.
    void start() override;
    // Hidden with an empty hit list.
    void stop() override;
};
