// The boxing glove (code 6): one per tower, on a spring. Each shot punches the glove straight
// towards the target up to the tower's reach, 30 points per step, and pulls it back; one punch hurts
// its target once, by the hit test when the glove overlaps it or else at the punch's end. Effect
// value 1 is the stun chance and value 2 the stun time. The glove moves in the bullet's own space:
// the bullet is turned to 180 - a, so the glove goes out along -x.
#pragma once

#include "BaseBullet.h"

class BulletFist : public BaseBullet {
public:
    // Glove movement per battle step.
    static constexpr float PUNCH_STEP = 30.0f;
    // Spring length at x scale 1.
    static constexpr float SPRING_LENGTH = 100.0f;
    // The spring's x scale at rest (a flat spring, not 0, which the art cannot show).
    static constexpr float SPRING_REST_SCALE = 0.01f;

    BulletFist();

    // The level argument is the punch reach in points.
    bool init(int code, int level, int damage, int variant) override;
    void initView() override;
    void step() override;
    // The glove has hit: once per punch it turns back.
    void remove(const cocos2d::Vec2& hitPoint) override;
    // Starts a punch at the target; ignored while a punch is under way. Null (the battle dropping
    // the target) only makes the glove forget it: the punch goes on and ends on nothing.
    void setTarget(BaseItems* target) override;
    // The glove's box (not rotated) against the shape's bounding box; nothing while returning.
    bool overlaps(const CollisionQuad& shape) override;

    // Added operation: the glove is back home; the tower is told (BaseFort::reback).
    virtual void onRetracted();

    void setTower(BaseFort* tower) { _tower = tower; }
    void leaveTower() override { _tower = nullptr; }
    // The level and the glove's scale (0.8, 0.9, 1.0).
    void setLevel(int level);

    BaseFort* getTower() const { return _tower; }
    int getReach() const { return _reach; }
    bool isPunching() const { return _punching; }
    bool isReturning() const { return _returning; }
    cocostudio::Armature* getSpringArmature() const { return _springArmature; }
    // The glove's position in the bullet's parent's orientation, relative to the bullet.
    cocos2d::Vec2 getGloveOffset() const;

private:
    cocos2d::Vec2 _homePoint;
    bool _punching;
    bool _returning;
    cocostudio::Armature* _springArmature;
    BaseFort* _tower;
    int _reach;
    // Where the glove is when there is no glove armature to carry the position.
    cocos2d::Vec2 _glovePoint;
};
