// A paper plane of the plane tower (code 9): the tower keeps one plane per level, spaced evenly on
// one orbit, and drives them. A launched plane climbs out to the orbit (hitting nothing), circles
// the tower hitting what it meets, and when called back flies one more lap and comes in; when it
// has landed it tells its tower (BaseFort::reback). Radius and angle change by the same step per
// battle step (18000 / the tower's attack interval: degrees and points).
#pragma once

#include "BaseBullet.h"

// Plane states.
enum PlaneState {
    PLANE_COMING_IN = -1,
    PLANE_LAST_LAP = -2,
    PLANE_PARKED = -3, // after init, before the first launch
    PLANE_CIRCLING = 0,
    PLANE_CLIMBING = 1,
    PLANE_CLIMBING_THEN_BACK = 2, // called back while still climbing
};

class BulletPlane : public BaseBullet {
public:
    static constexpr float DEFAULT_STEP = 10.0f;
    static constexpr float FULL_LAP = 360.0f;

    BulletPlane();

    bool init(int code, int level, int damage, int variant) override;
    void initView() override;
    void step() override;
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    void aim() override {}
    // The plane's hit quad while it can hit; otherwise a quad collapsed at the screen origin.
    CollisionQuad* getHitQuad() override;
    // Launch: flying, shown, climbing. The pass window stays closed: the hit test never stops it.
    void start() override;
    // Call back: a circling plane flies its last lap, a climbing one climbs on and then does.
    void stop() override;

    // Added operations, in slot order.
    virtual int getState();
    virtual void setState(int state);
    virtual float getAngle();
    virtual void setAngle(float angle);
    virtual float getRadius();
    virtual void setRadius(float radius);
    virtual float getStep();
    virtual void setStep(float step);
    virtual bool getHitEnabled();
    virtual void setHitEnabled(bool enabled);

    // The armature's scale by level (0.8, 0.9, 1.0).
    void setLevelScale();
    // Flying or parked; a parked plane is hidden and forgets what it hit.
    void setActive(bool active);
    // The owner, whose position is the centre of the orbit.
    void setTower(BaseFort* tower);
    void leaveTower() override;
    void setOrbitRadius(float radius) { _orbitRadius = radius; }

    bool isActive() const { return _active; }
    float getOrbitRadius() const { return _orbitRadius; }
    float getLapLeft() const { return _lapLeft; }
    const cocos2d::Vec2& getCentre() const { return _centre; }
    BaseFort* getTower() const { return _tower; }

private:
    void land();
    void dropPassedHits();

    int _state;
    float _angle;
    float _radius;
    float _step;
    bool _hitEnabled;
    float _orbitRadius;
    bool _active;
    BaseFort* _tower;
    cocos2d::Vec2 _centre;
    float _lapLeft;
    CollisionQuad _collapsedQuad;
};
