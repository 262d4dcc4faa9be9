// The boomerang (code 5): one per tower, thrown along half an ellipse towards its target and back.
// It leaves the tower, runs out on one side of the line towards the target to the far end at the
// throw distance and comes back on the other side, hurting each object on its way once per throw
// (it pierces, and a hit does not end it). When it is back it tells its tower (BaseFort::reback).
#pragma once

#include "BaseBullet.h"

class BulletBoomerang : public BaseBullet {
public:
    // Distance moved along the ellipse's long axis per battle step, out and back.
    static constexpr float ALONG_STEP = 15.75f;
    // Half short axis = half long axis * sqrt(1 - 0.9^2).
    static constexpr float SHORT_AXIS_FACTOR = 0.9f;

    BulletBoomerang();

    void initView() override;
    void step() override;
    void remove(const cocos2d::Vec2& /*hitPoint*/) override {}
    // Starts a flight from the current position towards the target point.
    void aim() override;
    // Stores the target and takes its position as the target point; does not aim.
    void setTarget(BaseItems* target) override;
    // The throw: flying, hit list emptied, shown, then aimed. The pass window stays closed, so the
    // hit test never stops the flight.
    void start() override;
    // Back home: idle, hidden, at the start point, hit list emptied; the tower is told.
    void stop() override;

    // Added operations. Active: 0 idle, -1 reserved by the tower for its next throw, 1 flying.
    virtual int getActive();
    virtual void setActive(int active);

    void setLevel(int level);
    void setTower(BaseFort* tower) { _tower = tower; }
    void leaveTower() override { _tower = nullptr; }
    // The throw distance of the next flight, in cells (70 points each).
    void setRange(float cells) { _range = cells * 70.0f; }
    // The point of the flight at the distance t along the long axis (from -axis/2 to +axis/2),
    // relative to the flight's start point shifted by half the axis.
    cocos2d::Vec2 ellipsePoint(float t) const;

    BaseFort* getTower() const { return _tower; }
    float getRange() const { return _range; }
    float getAxis() const { return _axis; }
    float getAlong() const { return _along; }
    float getAlongStep() const { return _alongStep; }
    float getHeading() const { return _heading; }
    const cocos2d::Vec2& getStartPoint() const { return _startPoint; }

private:
    cocos2d::Vec2 flightPoint(float t) const;

    int _active;
    cocos2d::Vec2 _startPoint;
    float _axis;
    float _range;
    float _along;
    float _alongStep;
    float _heading;
    BaseFort* _tower;
};
