/*
 * Hits within a circle whose radius is the level; start and stop both empty the hit list.
 */
#include "HeroBulletBear.h"

#include "CollisionQuad.h"

bool HeroBulletBear::init(int code, int level, int damage) {
    // Hides the bullet and drops the hit list left from an earlier use before the base init runs.
    stop();
    return BaseBullet::init(code, level, damage);
}

bool HeroBulletBear::overlaps(const CollisionQuad& shape) {
    return shape.intersectsCircle(BaseItems::getNodeScreenPosition(this), static_cast<float>(_level));
}

void HeroBulletBear::start() {
    _hitList.clear();
    setVisible(true);
}

void HeroBulletBear::stop() {
    setVisible(false);
    _hitList.clear();
}
